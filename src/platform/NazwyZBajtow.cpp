#include "platform/NazwyZBajtow.h"

#include <QFile>
#include <QHash>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

struct TNazwaBajtowa {
    int Fd = -1;
    QByteArray Bajty;  // the absolute real name (none for a file without one)
    QString Pokazanie; // the name to show
};

QHash<QString, TNazwaBajtowa>& Nazwy()
{
    static QHash<QString, TNazwaBajtowa> nazwy;
    return nazwy;
}

// The registered name Nazwa starts with, longest first ("/proc/self/fd/12"
// before "/proc/self/fd/1"), and the rest after it.
const TNazwaBajtowa* Zarejestrowana(const QString& Nazwa, QString* Reszta = nullptr)
{
    const QHash<QString, TNazwaBajtowa>& nazwy = Nazwy();
    if (nazwy.isEmpty())
        return nullptr;
    const TNazwaBajtowa* najdluzsza = nullptr;
    qsizetype dlugosc = 0;
    for (auto it = nazwy.cbegin(); it != nazwy.cend(); ++it) {
        if (it.key().size() > dlugosc && Nazwa.startsWith(it.key())) {
            najdluzsza = &it.value();
            dlugosc = it.key().size();
        }
    }
    if (najdluzsza && Reszta)
        *Reszta = Nazwa.mid(dlugosc);
    return najdluzsza;
}

} // namespace

bool NazwaNieJestTekstem(const QByteArray& Bajty)
{
    return QFile::encodeName(QFile::decodeName(Bajty)) != Bajty;
}

QString NazwaZBajtow(const QByteArray& Bajty, bool Tworzony)
{
    const QString tekst = QFile::decodeName(Bajty);
    if (!NazwaNieJestTekstem(Bajty))
        return tekst;
#ifdef Q_OS_LINUX
    // Non-blocking: a pipe of that name must not stop the program here.
    const int fd = ::open(Bajty.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT || !Tworzony)
            return tekst; // reported under its name as usual
        // A file still to be made (an output): a name of its own for these
        // bytes, so that it is created under them and two such names never
        // meet in one file. Every byte that is no text becomes a lone
        // surrogate U+DC80 + byte, which no decoded name holds.
        QString wlasna;
        for (qsizetype i = 0; i < Bajty.size();) {
            qsizetype j = i + 1;
            while (j <= Bajty.size() && j - i <= 4 &&
                   QFile::encodeName(QFile::decodeName(Bajty.mid(i, j - i))) != Bajty.mid(i, j - i))
                ++j;
            if (j > Bajty.size() || j - i > 4) {
                wlasna += QChar(char16_t(0xDC00 + static_cast<unsigned char>(Bajty[i])));
                ++i;
            } else {
                wlasna += QFile::decodeName(Bajty.mid(i, j - i));
                i = j;
            }
        }
        Nazwy().insert(wlasna, TNazwaBajtowa{-1, Bajty, tekst});
        return wlasna;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const QString nazwa = QStringLiteral("/proc/self/fd/%1").arg(fd);
    QByteArray prawdziwa(PATH_MAX, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(nazwa).constData(), prawdziwa.data(),
                                 size_t(prawdziwa.size()));
    prawdziwa.resize(n > 0 && n < prawdziwa.size() ? n : 0);
    if (prawdziwa.isEmpty())
        prawdziwa = Bajty;
    Nazwy().insert(nazwa, TNazwaBajtowa{fd, prawdziwa, QFile::decodeName(prawdziwa)});
    return nazwa;
#else
    return tekst;
#endif
}

QByteArray BajtyNazwy(const QString& Nazwa)
{
    QString reszta;
    if (const TNazwaBajtowa* n = Zarejestrowana(Nazwa, &reszta); n && !n->Bajty.isEmpty())
        return n->Bajty + QFile::encodeName(reszta);
    return QFile::encodeName(Nazwa);
}

QString NazwaDoPokazania(const QString& Nazwa)
{
    QString reszta;
    if (const TNazwaBajtowa* n = Zarejestrowana(Nazwa, &reszta))
        return n->Pokazanie + reszta;
    return Nazwa;
}

QString NazwaDeskryptora(int Fd, const QString& Pokazanie)
{
    const QString nazwa = QStringLiteral("/proc/self/fd/%1").arg(Fd);
    Nazwy().insert(nazwa, TNazwaBajtowa{Fd, QByteArray(), Pokazanie});
    return nazwa;
}

void PoZastapieniuPliku(const QString& Nazwa)
{
#ifdef Q_OS_LINUX
    const auto it = Nazwy().constFind(Nazwa);
    if (it == Nazwy().cend() || it->Bajty.isEmpty() || it->Fd < 0)
        return;
    // The old descriptor still reads the replaced file: it takes the new one.
    const int nowy = ::open(it->Bajty.constData(), O_RDONLY | O_CLOEXEC);
    if (nowy < 0)
        return;
    ::dup3(nowy, it->Fd, O_CLOEXEC);
    ::close(nowy);
#else
    Q_UNUSED(Nazwa);
#endif
}
