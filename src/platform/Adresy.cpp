// Addresses of the maker with their built-in defaults.
#include "platform/Adresy.h"

#include "platform/AppConsts.h"
#include "platform/IniFile.h"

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
    if (adres.isEmpty() || adres.startsWith(QLatin1Char('-')) || adres.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype malpa = adres.indexOf(QLatin1Char('@'));
    if (malpa == 0 || malpa == adres.size() - 1)
        return false;
    for (const QChar c : adres) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char(',') || c == QLatin1Char('?'))
            return false;
    }
    return true;
}

} // namespace Adresy
