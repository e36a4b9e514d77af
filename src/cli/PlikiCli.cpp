// File checks shared by the commands of tenvik-cli.
#include "PlikiCli.h"

#include "NazwyZBajtow.h"
#include "PlikRekordu.h"

#include <QFile>
#include <QFileInfo>


namespace PlikiCli {

QString NazwaZBajtow(const QByteArray& bajty)
{
    return ::NazwaZBajtow(bajty);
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
        Bledy.write(
            QStringLiteral("tenvik-cli: ostrzeżenie: plik „%1”: pominięto wiersz [%2] %3=%4: %5.\n")
                .arg(NazwaWKomunikacie(plik), NazwaWKomunikacie(l.Sekcja),
                     NazwaWKomunikacie(l.Klucz), NazwaWKomunikacie(l.Wartosc),
                     PowodPominiecia(l, linie))
                .toUtf8());
    }
}

} // namespace PlikiCli
