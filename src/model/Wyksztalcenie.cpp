// Reading and writing a record's school; the years it is credited with.
#include "model/Wyksztalcenie.h"

#include "model/IIniStore.h"

#include <algorithm>

namespace {

const QString kPoziom = QStringLiteral("Poziom");
const QString kOd = QStringLiteral("Od");
const QString kDo = QStringLiteral("Do");
const QString kLata = QStringLiteral("Lata");

// A whole number of decimal digits only (no sign, no spaces).
std::optional<int> Liczba(const QString& tekst)
{
    if (tekst.isEmpty() || tekst.size() > 9 ||
        !std::all_of(tekst.begin(), tekst.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return tekst.toInt();
}

} // namespace

namespace Wyksztalcenie {

const QList<int>& Poziomy()
{
    static const QList<int> poziomy{1, 2, 6, 3, 4, 5};
    return poziomy;
}

bool ZDlugosciaProgramu(int Poziom)
{
    return Poziom == 1 || Poziom == 2;
}

QString NazwaPoziomu(int Poziom)
{
    switch (Poziom) {
    case 1:
        return QStringLiteral("zasadnicza (branżowa) szkoła zawodowa");
    case 2:
        return QStringLiteral("średnia szkoła zawodowa");
    case 3:
        return QStringLiteral("średnia szkoła ogólnokształcąca");
    case 4:
        return QStringLiteral("szkoła policealna");
    case 5:
        return QStringLiteral("szkoła wyższa");
    case 6:
        return QStringLiteral("średnia szkoła zawodowa dla absolwentów zasadniczych (branżowych) "
                              "szkół zawodowych");
    default:
        return QString();
    }
}

int LataZaliczone(const TWyksztalcenie& Szkola)
{
    switch (Szkola.Poziom) {
    case 1:
        return std::clamp(Szkola.Lata, 0, 3);
    case 2:
        return std::clamp(Szkola.Lata, 0, 5);
    case 3:
        return 4;
    case 4:
        return 6;
    case 5:
        return 8;
    case 6:
        return 5;
    default:
        return 0;
    }
}

std::optional<QString> Powod(const TWyksztalcenie& Szkola, TDzien Min, TDzien Max)
{
    if (NazwaPoziomu(Szkola.Poziom).isEmpty())
        return QStringLiteral("nieznany poziom wykształcenia %1").arg(Szkola.Poziom);
    if (Szkola.Od > Szkola.Do)
        return QStringLiteral("data ukończenia szkoły jest wcześniejsza niż data rozpoczęcia");
    if (Szkola.Od < Min || Szkola.Do > Max)
        return QStringLiteral("daty poza dozwolonym zakresem");
    if (ZDlugosciaProgramu(Szkola.Poziom) && (Szkola.Lata < kLataMin || Szkola.Lata > kLataMax))
        return QStringLiteral("brak długości programu nauczania (%1 do %2 lat) dla szkoły "
                              "zawodowej")
            .arg(kLataMin)
            .arg(kLataMax);
    return std::nullopt;
}

std::optional<TWyksztalcenie> Wczytaj(const IIniStore& Ini, TDzien Min, TDzien Max,
                                      std::optional<OkresyDoliczane::TOdrzucona>& Odrzucona)
{
    Odrzucona.reset();
    if (!Ini.SectionExists(Sekcja))
        return std::nullopt;
    return Parsuj([&](const QString& klucz) { return Ini.ReadString(Sekcja, klucz, QString()); },
                  Min, Max, Odrzucona);
}

std::optional<TWyksztalcenie> Parsuj(const std::function<QString(const QString& Klucz)>& Wartosc,
                                     TDzien Min, TDzien Max,
                                     std::optional<OkresyDoliczane::TOdrzucona>& Odrzucona)
{
    Odrzucona.reset();
    const auto odrzuc = [&](const QString& klucz, const QString& wartosc, const QString& powod) {
        Odrzucona = OkresyDoliczane::TOdrzucona{klucz, wartosc, powod};
        return std::nullopt;
    };
    TWyksztalcenie s;
    const QString poziom = Wartosc(kPoziom);
    const std::optional<int> p = Liczba(poziom);
    if (!p || NazwaPoziomu(*p).isEmpty())
        return odrzuc(kPoziom, poziom,
                      QStringLiteral("nieznany poziom wykształcenia (1 do %1)").arg(kPoziomMax));
    s.Poziom = *p;
    for (const auto& [klucz, pole] : {std::pair{kOd, &s.Od}, std::pair{kDo, &s.Do}}) {
        const QString tekst = Wartosc(klucz);
        const std::optional<int> dzien = Liczba(tekst);
        if (!dzien)
            return odrzuc(klucz, tekst, QStringLiteral("brak daty albo to nie jest numer dnia"));
        *pole = TDzien(*dzien);
    }
    const QString lata = Wartosc(kLata);
    if (!lata.isEmpty()) {
        const std::optional<int> l = Liczba(lata);
        if (!l || *l < kLataMin || *l > kLataMax) {
            return odrzuc(kLata, lata,
                          QStringLiteral("długość programu nauczania to %1 do %2 lat")
                              .arg(kLataMin)
                              .arg(kLataMax));
        }
        s.Lata = *l;
    }
    if (const std::optional<QString> powod = Powod(s, Min, Max)) {
        const bool oLata = s.Od <= s.Do && s.Od >= Min && s.Do <= Max;
        return odrzuc(oLata ? kLata : kDo, oLata ? lata : Wartosc(kDo), *powod);
    }
    return s;
}

void Zapisz(IIniStore& Ini, const std::optional<TWyksztalcenie>& Szkola)
{
    TIniUpdate zmiana(Ini);
    // A key to drop cannot be erased alone: the section is written anew then.
    const bool jest = Ini.SectionExists(Sekcja);
    if (jest &&
        (!Szkola || (Szkola->Lata == 0 && !Ini.ReadString(Sekcja, kLata, QString()).isEmpty())))
        Ini.EraseSection(Sekcja);
    if (Szkola) {
        Ini.WriteString(Sekcja, kPoziom, QString::number(Szkola->Poziom));
        Ini.WriteString(Sekcja, kOd, QString::number(Szkola->Od));
        Ini.WriteString(Sekcja, kDo, QString::number(Szkola->Do));
        if (Szkola->Lata > 0)
            Ini.WriteString(Sekcja, kLata, QString::number(Szkola->Lata));
    }
    zmiana.Commit();
}

} // namespace Wyksztalcenie
