// Seniority as of a day, by a method; threshold texts.
#include "core/StanStazu.h"

#include "model/OkresyCzasowe.h"
#include "model/Wyksztalcenie.h"

#include <algorithm>
#include <climits>

namespace {

// "1 rok", "4 lata", "5 lat", "22 lata": the noun after a count of years.
QString LiczbaLat(int Lata)
{
    const int jednosci = Lata % 10;
    const int dziesiatki = Lata % 100 / 10;
    if (Lata == 1)
        return QStringLiteral("1 rok");
    if (jednosci >= 2 && jednosci <= 4 && dziesiatki != 1)
        return QStringLiteral("%1 lata").arg(Lata);
    return QStringLiteral("%1 lat").arg(Lata);
}

} // namespace

namespace StanStazu {

TStazRekordu Oblicz(TOkresyCzasowe& Okresy, std::optional<TDzien> Dzien, TMetodaStazu Metoda)
{
    // The collection's own totals stay those of the whole record.
    Okresy.ObliczStazPracy();
    const TSumyStazu s =
        RekordStazu::Oblicz(RekordStazu::NaDzien(RekordStazu::Z(Okresy), Dzien), Metoda);
    TStazRekordu w;
    w.Ogolem = RekordStazu::Zloz(s.Ogolem, Metoda);
    w.A = RekordStazu::Zloz(s.A, Metoda);
    w.B = RekordStazu::Zloz(s.B, Metoda);
    w.C = RekordStazu::Zloz(s.C, Metoda);
    return w;
}

TLataMiesiaceDni Rocznicowo(const TOkresyCzasowe& Okresy, std::optional<TDzien> Dzien)
{
    const TSumyStazu s = RekordStazu::Oblicz(RekordStazu::NaDzien(RekordStazu::Z(Okresy), Dzien),
                                             TMetodaStazu::msRocznicowa);
    return RekordStazu::Zloz(s.Ogolem, TMetodaStazu::msRocznicowa);
}

QString WierszRocznicowy(const TLataMiesiaceDni& Liczby)
{
    return QStringLiteral("Metodą rocznicową: %1 lat, %2 mies., %3 dni")
        .arg(Liczby.Lat)
        .arg(Liczby.Miesiecy)
        .arg(Liczby.Dni);
}

QString TekstProgu(const TProgStazu& Prog)
{
    if (!Prog.Data)
        return QString();
    return QStringLiteral("%1 lat: ").arg(Prog.Lata) + DzienProgu(*Prog.Data, Prog.Prognoza);
}

std::vector<TProgStazu> Progi(const TOkresyCzasowe& Okresy, TMetodaStazu Metoda)
{
    return ProgiStazu::Progi(RekordStazu::Z(Okresy), ProgiStazu::Standardowe(), Metoda);
}

QString NazwaPodstawy(TPodstawaStazu Podstawa)
{
    switch (Podstawa) {
    case TPodstawaStazu::psGlowna:
        return QStringLiteral("Ogółem");
    case TPodstawaStazu::psZatrudnienie:
        return QStringLiteral("Zatrudnienie z okresami równoległymi");
    case TPodstawaStazu::psWszystkie:
        break;
    }
    return QStringLiteral("Łącznie z okresami z art. 302¹ KP");
}

TLataMiesiaceDni SumaPodstawy(const TRekordStazu& Rekord, TPodstawaStazu Podstawa,
                              TMetodaStazu Metoda)
{
    return RekordStazu::Zloz(RekordStazu::ObliczPodstawe(Rekord, Podstawa, Metoda), Metoda);
}

QStringList BlokiDoliczanych(const TRekordStazu& Rekord, TMetodaStazu Metoda)
{
    if (Rekord.Doliczane.empty())
        return {};
    QStringList wiersze;
    for (const TPodstawaStazu p : {TPodstawaStazu::psZatrudnienie, TPodstawaStazu::psWszystkie})
        wiersze << NazwaPodstawy(p) << WierszLiczb(SumaPodstawy(Rekord, p, Metoda));
    return wiersze;
}

std::vector<TProgStazu> Progi(const TOkresyCzasowe& Okresy,
                              const std::vector<TOkresDoliczany>& Doliczane,
                              TMetodaStazu Metoda, TPodstawaStazu Podstawa)
{
    TRekordStazu r = RekordStazu::Z(Okresy);
    r.Doliczane = Doliczane;
    return ProgiStazu::Progi(r, ProgiStazu::Standardowe(), Metoda, Podstawa);
}

std::optional<TMetodaStazu> MetodaZNazwy(const QString& Nazwa)
{
    if (Nazwa == u"calendar")
        return TMetodaStazu::msKalendarzowa;
    if (Nazwa == u"anniversary")
        return TMetodaStazu::msRocznicowa;
    return std::nullopt;
}

std::optional<TSektorPracodawcy> SektorZNazwy(const QString& Nazwa)
{
    if (Nazwa == u"public")
        return TSektorPracodawcy::spPubliczny;
    if (Nazwa == u"other")
        return TSektorPracodawcy::spInny;
    return std::nullopt;
}

std::optional<TPodstawaStazu> PodstawaZNazwy(const QString& Nazwa)
{
    if (Nazwa == u"main")
        return TPodstawaStazu::psGlowna;
    if (Nazwa == u"employment")
        return TPodstawaStazu::psZatrudnienie;
    if (Nazwa == u"all")
        return TPodstawaStazu::psWszystkie;
    return std::nullopt;
}

std::int64_t DniNiezaliczone(const TOkresStazu& Okres, const TRekordStazu& Rekord)
{
    if (Okres.Od > Okres.Do)
        return 0;
    // The period alone through the engine: what its pieces leave out.
    TRekordStazu jeden;
    std::copy(std::begin(Rekord.Niezaliczany), std::end(Rekord.Niezaliczany), jeden.Niezaliczany);
    jeden.Okresy.push_back(Okres);
    std::int64_t dni = std::int64_t(Okres.Do) - Okres.Od + 1;
    for (const TOdcinekStazu& o : RekordStazu::Rozloz(jeden).Zaliczone)
        dni -= std::int64_t(o.Do) - o.Od + 1;
    return dni;
}

// Entitlements.

QString DzienProgu(TDzien Dzien, bool Prognoza)
{
    return Daty::Formatuj(Dzien) + (Prognoza ? QStringLiteral(" (prognoza)") : QString());
}

QString OstrzezenieOProgach()
{
    return QStringLiteral("uwaga: próg przekroczony po doliczeniu okresów");
}

QString NazwaMetodyDat(TMetodaStazu Metoda)
{
    return Metoda == TMetodaStazu::msKalendarzowa ? QStringLiteral("arytmetyką podsumowania")
                                                  : QStringLiteral("regułą rocznicową (art. 112 KC)");
}

QString NazwaSektora(TSektorPracodawcy Sektor)
{
    return Sektor == TSektorPracodawcy::spPubliczny
               ? QStringLiteral("jednostka sektora finansów publicznych")
               : QStringLiteral("inny niż jednostka sektora finansów publicznych");
}

QString WierszPodstawyUprawnien(const TUprawnienia& U)
{
    if (U.Podstawa == TPodstawaStazu::psWszystkie)
        return QStringLiteral("Podstawa: wszystkie okresy");
    return QStringLiteral("Podstawa: okresy zatrudnienia z równoległymi (okresy z art. 302¹ KP "
                          "liczą się od %1)")
        .arg(Daty::Formatuj(U.Zasady.PoczatekRegul()));
}

QString WierszMetodyDat(TMetodaStazu Metoda)
{
    return QStringLiteral("Daty uprawnień liczone ") + NazwaMetodyDat(Metoda);
}

QStringList WierszeUprawnien(const TUprawnienia& U)
{
    QStringList w{QStringLiteral("Staż urlopowy"), WierszLiczb(U.StazUrlopowy)};
    if (U.Szkola) {
        w << QStringLiteral("Szkoła: %1, ukończona %2: %3 do stażu urlopowego")
                 .arg(Wyksztalcenie::NazwaPoziomu(U.Szkola->Poziom))
                 .arg(Daty::Formatuj(U.Szkola->Do))
                 .arg(LiczbaLat(Wyksztalcenie::LataZaliczone(*U.Szkola)));
    }
    QString wymiar = QStringLiteral("Wymiar urlopu: %1 dni").arg(U.WymiarUrlopu);
    if (U.Uzupelniajacy)
        wymiar += QStringLiteral(", w tym 6 dni urlopu uzupełniającego");
    w << wymiar;
    if (U.Dzien26.Data) {
        w << QStringLiteral("Wymiar 26 dni od: ") +
                 DzienProgu(*U.Dzien26.Data, U.Dzien26.Prognoza);
    }
    w << QStringLiteral("Dodatek za wieloletnią pracę: %1 %").arg(U.Dodatek);
    if (U.NastepnyDodatek) {
        w << QStringLiteral("Następny próg dodatku: %1 % od %2")
                 .arg(*U.NastepnyDodatek)
                 .arg(DzienProgu(*U.WyplataDodatku, U.ProgDodatku.Prognoza));
    }
    if (U.NagrodaNalezna) {
        w << QStringLiteral("Nagroda jubileuszowa należna: %1 lat od %2, %3 %")
                 .arg(U.NagrodaNalezna->Lata)
                 .arg(Daty::Formatuj(U.DzienNaleznej))
                 .arg(U.NagrodaNalezna->Procent);
    }
    if (U.Nagroda) {
        w << QStringLiteral("Nagroda jubileuszowa: %1 lat od %2, %3 %")
                 .arg(U.Nagroda->Lata)
                 .arg(DzienProgu(*U.ProgNagrody.Data, U.ProgNagrody.Prognoza))
                 .arg(U.Nagroda->Procent);
    }
    if (U.ProgPrzekroczony)
        w << OstrzezenieOProgach();
    for (const TOkresDoliczany& d : U.PoTerminie) {
        w << QStringLiteral("Pominięty okres doliczany %1 – %2: dokument przedłożony %3, po "
                            "terminie %4")
                 .arg(Daty::Formatuj(d.Od), Daty::Formatuj(d.Do), Daty::Formatuj(*d.Przedlozono),
                      Daty::Formatuj(U.Zasady.TerminDokumentow()));
    }
    if (U.TerminDokumentow) {
        w << QStringLiteral("Termin przedłożenia dokumentów okresów z art. 302¹ KP: %1")
                 .arg(Daty::Formatuj(*U.TerminDokumentow));
    }
    w << WierszPodstawyUprawnien(U);
    if (U.MaOkresy302)
        w << QStringLiteral("Pracodawca: ") + NazwaSektora(U.Zasady.Sektor);
    w << WierszMetodyDat(U.Zasady.Metoda);
    return w;
}

} // namespace StanStazu
