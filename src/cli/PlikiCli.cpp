// File checks shared by the commands of tenvik-cli.
#include "cli/PlikiCli.h"

#include "core/PlikRekordu.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace PlikiCli {

namespace {

QHash<QString, QString>& Nazwy()
{
    static QHash<QString, QString> nazwy;
    return nazwy;
}

} // namespace

QString NazwaZBajtow(const QByteArray& bajty)
{
    const QString tekst = QFile::decodeName(bajty);
    if (QFile::encodeName(tekst) == bajty)
        return tekst;
#ifdef Q_OS_LINUX
    // Non-blocking: a pipe of that name must not stop the program here.
    const int fd = ::open(bajty.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return tekst; // missing: reported under its name as usual
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const QString nazwa = QStringLiteral("/proc/self/fd/%1").arg(fd);
    Nazwy().insert(nazwa, tekst);
    return nazwa;
#else
    return tekst;
#endif
}

QString NazwaPliku(const QString& plik)
{
    return Nazwy().value(plik, plik);
}

QString NazwaWKomunikacie(const QString& plik)
{
    QString wynik = NazwaPliku(plik);
    for (QChar& c : wynik) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    }
    return wynik;
}

std::optional<QString> Nieczytelny(const QString& plik)
{
    if (!QFileInfo::exists(plik))
        return QStringLiteral("plik nie istnieje");
    return TPlikRekordu::PowodOdmowy(plik);
}

void OstrzezOPominietych(const QString& plik, const TPominiete& linie, QIODevice& Bledy)
{
    for (const TPominietaLinia& l : linie) {
        Bledy.write(
            QStringLiteral("tenvik-cli: ostrzeżenie: plik „%1”: pominięto wiersz [%2] %3=%4: %5.\n")
                .arg(NazwaWKomunikacie(plik), NazwaWKomunikacie(l.Sekcja),
                     NazwaWKomunikacie(l.Klucz), NazwaWKomunikacie(l.Wartosc),
                     PowodPominiecia(l, linie))
                .toUtf8());
    }
}

} // namespace PlikiCli
