// File checks shared by the commands of tenvik-cli.
#include "cli/PlikiCli.h"

#include "core/PlikRekordu.h"
#include "platform/NazwyZBajtow.h"
#include "platform/PowodBledu.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace PlikiCli {

QString NazwaZBajtow(const QByteArray& bajty)
{
    return ::NazwaZBajtow(bajty, true);
}

std::optional<QString> WczytajWejscie(QIODevice* Wejscie, QString& Nazwa)
{
    if (!Wejscie || !Wejscie->isReadable())
        return QStringLiteral("standardowe wejście jest zamknięte");
    // One byte over the limit is enough for the record check to refuse it.
    const qint64 limit = TPlikRekordu::kMaksRozmiar + 1;
    QByteArray bajty;
    char bufor[65536];
    while (bajty.size() < limit) {
        errno = 0;
        const qint64 n = Wejscie->read(bufor, qMin<qint64>(sizeof bufor, limit - bajty.size()));
        if (n < 0)
            return errno ? PowodSystemowy(errno) : Wejscie->errorString();
        if (n == 0)
            break;
        bajty.append(bufor, n);
    }
#ifdef Q_OS_LINUX
    const int fd = ::memfd_create("tenvik-cli-wejscie", MFD_CLOEXEC);
    if (fd < 0)
        return PowodSystemowy(errno);
    for (qsizetype zapisane = 0; zapisane < bajty.size();) {
        const ssize_t n =
            ::write(fd, bajty.constData() + zapisane, size_t(bajty.size() - zapisane));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int blad = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return PowodSystemowy(blad);
        }
        zapisane += n;
    }
    Nazwa = NazwaDeskryptora(fd, QStringLiteral("-"));
    return std::nullopt;
#else
    Q_UNUSED(Nazwa);
    return QStringLiteral("ten system nie pozwala czytać rekordu ze standardowego wejścia");
#endif
}

QString NazwaPliku(const QString& plik)
{
    return NazwaDoPokazania(plik);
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
        const QString co =
            l.Wczytano.isEmpty() ? QStringLiteral("pominięto") : QStringLiteral("przycięto");
        Bledy.write(
            QStringLiteral("tenvik-cli: ostrzeżenie: plik „%1”: %2 wiersz [%3] %4=%5: %6.\n")
                .arg(NazwaWKomunikacie(plik), co, NazwaWKomunikacie(l.Sekcja),
                     NazwaWKomunikacie(l.Klucz), NazwaWKomunikacie(l.Wartosc),
                     PowodPominiecia(l, linie))
                .toUtf8());
    }
}

} // namespace PlikiCli
