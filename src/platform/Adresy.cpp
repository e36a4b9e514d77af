// Addresses of the maker with their built-in defaults.
#include "platform/Adresy.h"

#include "platform/AppConsts.h"
#include "platform/IniFile.h"

#include <QRegularExpression>

namespace Adresy {

namespace {

QString Odczytaj(const char* klucz, const QString& domyslny)
{
    if (MainIni == nullptr)
        return domyslny;
    const QString wartosc =
        MainIni->ReadString(QString::fromLatin1(Sekcja), QString::fromLatin1(klucz), QString());
    return wartosc.isEmpty() ? domyslny : wartosc;
}

} // namespace

QString DomyslnaBazaWiedzy()
{
    return QStringLiteral("https://wiki.kelvaro.pl/");
}

QString DomyslnaSkrzynkaPomocy()
{
    return QStringLiteral("pomoc@kelvaro.pl");
}

QString DomyslnaStronaProduktu()
{
    return DomyslnaBazaWiedzy() + QStringLiteral("index.php?title=Tenvik");
}

QString DomyslnaStronaProducenta()
{
    return QStringLiteral("https://www.kelvaro.pl/");
}

QString BazaWiedzy()
{
    QString adres = Odczytaj("BazaWiedzy", DomyslnaBazaWiedzy());
    // The help pages are built as base + "index.php?title=...".
    if (!adres.endsWith(QLatin1Char('/')))
        adres += QLatin1Char('/');
    return adres;
}

QString SkrzynkaPomocy()
{
    const QString adres = Odczytaj("SkrzynkaPomocy", DomyslnaSkrzynkaPomocy());
    return PoprawnyAdresPoczty(adres) ? adres : DomyslnaSkrzynkaPomocy();
}

QString StronaProduktu()
{
    return Odczytaj("StronaProduktu", DomyslnaStronaProduktu());
}

QString StronaProducenta()
{
    return Odczytaj("StronaProducenta", DomyslnaStronaProducenta());
}

bool PoprawnyAdresPoczty(const QString& adres)
{
    // A plain address only, local@domain: nothing a mail program could take
    // as an option, a "mailto:" address with parameters (&attach=...) or a
    // name beside the address.
    static const QRegularExpression wzor(
        QStringLiteral("^[A-Za-z0-9_+](?:[A-Za-z0-9._+-]*[A-Za-z0-9_+-])?"
                       "@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*["
                       "A-Za-z0-9])?)*$"));
    return adres.size() <= 254 && !adres.contains(QStringLiteral("..")) &&
           wzor.match(adres).hasMatch();
}

} // namespace Adresy
