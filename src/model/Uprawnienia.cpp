// Entitlements from the seniority engine's totals and threshold days.
#include "model/Uprawnienia.h"

#include "model/IIniStore.h"

#include <algorithm>
#include <tuple>

namespace {

const QString kDodatek = QStringLiteral("Dodatek");
const QString kNagrody = QStringLiteral("Nagrody");

// A whole number of digits within [Min, Max], or nothing.
std::optional<int> Liczba(const QString& tekst, int Min, int Max)
{
    if (tekst.isEmpty() || tekst.size() > 4 ||
        !std::all_of(tekst.begin(), tekst.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int v = tekst.toInt();
    if (v < Min || v > Max)
        return std::nullopt;
    return v;
}

std::int64_t Lata(const TRekordStazu& NaDzien, TPodstawaStazu Podstawa, TMetodaStazu Metoda)
{
    return RekordStazu::Zloz(RekordStazu::ObliczPodstawe(NaDzien, Podstawa, Metoda), Metoda).Lat;
}

// The stretches with the days of [Od, Do] taken out.
std::vector<TOdcinekStazu> Bez(const std::vector<TOdcinekStazu>& Odcinki, TDzien Od, TDzien Do)
{
    std::vector<TOdcinekStazu> wynik;
    for (const TOdcinekStazu& o : Odcinki) {
        if (o.Do < Od || o.Od > Do) {
            wynik.push_back(o);
            continue;
        }
        if (o.Od < Od)
            wynik.push_back({o.Od, Od - 1});
        if (o.Do > Do)
            wynik.push_back({Do + 1, o.Do});
    }
    return wynik;
}

TDzien PierwszyDzienMiesiaca(TDzien D)
{
    const Daty::TDataCywilna c = Daty::Rozkoduj(D);
    return D - (c.dzien - 1);
}

} // namespace

TSkaleUprawnien TSkaleUprawnien::Wczytaj(const IIniStore& Ini, QStringList* Bledy)
{
    TSkaleUprawnien s;
    // A value that is there and does not read is told, never taken silently.
    const auto wartosc = [&](const QString& sekcja, const QString& klucz, int min, int max,
                             int domyslna) -> std::optional<int> {
        const QString tekst = Ini.ReadString(sekcja, klucz, QString());
        if (tekst.isEmpty())
            return std::nullopt;
        const std::optional<int> v = Liczba(tekst, min, max);
        if (!v && Bledy) {
            Bledy->append(QStringLiteral("[%1] %2=%3: to nie jest liczba całkowita od %4 do %5 "
                                         "(sama liczba, bez dopisków); obowiązuje wartość "
                                         "domyślna %6.")
                              .arg(sekcja, klucz, tekst)
                              .arg(min)
                              .arg(max)
                              .arg(domyslna));
        }
        return v;
    };
    const auto czytaj = [&](const QString& klucz, int& pole, int min, int max) {
        if (const std::optional<int> v = wartosc(kDodatek, klucz, min, max, pole))
            pole = *v;
    };
    czytaj(QStringLiteral("Od"), s.DodatekOd, 0, 99);
    czytaj(QStringLiteral("Krok"), s.DodatekKrok, 0, 100);
    czytaj(QStringLiteral("Max"), s.DodatekMax, 0, 100);
    if (!Ini.SectionExists(kNagrody))
        return s;
    std::vector<TNagrodaJubileuszowa> nagrody;
    for (int lata = 1; lata <= 99; ++lata) {
        const auto domyslna = std::find_if(s.Nagrody.begin(), s.Nagrody.end(),
                                           [&](const auto& n) { return n.Lata == lata; });
        int procent = domyslna != s.Nagrody.end() ? domyslna->Procent : 0;
        if (const std::optional<int> v = wartosc(kNagrody, QString::number(lata), 0, 9999, procent))
            procent = *v;
        if (procent > 0)
            nagrody.push_back({lata, procent});
    }
    s.Nagrody = std::move(nagrody);
    return s;
}

int TSkaleUprawnien::ProcentDodatku(std::int64_t Lata) const
{
    if (Lata < DodatekOd)
        return 0;
    return int(std::min<std::int64_t>(DodatekMax, DodatekOd + (Lata - DodatekOd) * DodatekKrok));
}

namespace {

const QString kUprawnienia = QStringLiteral("Uprawnienia");
const QString kMetoda = QStringLiteral("Metoda");
const QString kPracodawca = QStringLiteral("Pracodawca");
const QString kSektor = QStringLiteral("Sektor");

TDzien Dzien(int Rok, int Miesiac, int DzienMiesiaca)
{
    return *Daty::Zakoduj(Rok, Miesiac, DzienMiesiaca);
}

bool Okres302(const TOkresDoliczany& d)
{
    return d.Rodzaj >= 2 && d.Rodzaj <= 5;
}

} // namespace

TDzien TZasadyUprawnien::PoczatekRegul() const
{
    return Sektor == TSektorPracodawcy::spPubliczny ? Dzien(2026, 1, 1) : Dzien(2026, 5, 1);
}

TDzien TZasadyUprawnien::TerminDokumentow() const
{
    return Sektor == TSektorPracodawcy::spPubliczny ? Dzien(2027, 12, 31) : Dzien(2028, 4, 30);
}

TZasadyUprawnien TZasadyUprawnien::Wczytaj(const IIniStore& Ini, QStringList* Bledy)
{
    TZasadyUprawnien z;
    const auto blad = [&](const QString& sekcja, const QString& klucz, const QString& wartosc,
                          const QString& dozwolone) {
        if (Bledy) {
            Bledy->append(QStringLiteral("[%1] %2=%3: nieznana wartość (dozwolone: %4); "
                                         "obowiązuje wartość domyślna.")
                              .arg(sekcja, klucz, wartosc, dozwolone));
        }
    };
    const QString metoda = Ini.ReadString(kUprawnienia, kMetoda, QString()).trimmed();
    const QString kalendarzowa = NazwaMetody(TMetodaStazu::msKalendarzowa);
    const QString rocznicowa = NazwaMetody(TMetodaStazu::msRocznicowa);
    if (metoda.compare(kalendarzowa, Qt::CaseInsensitive) == 0)
        z.Metoda = TMetodaStazu::msKalendarzowa;
    else if (!metoda.isEmpty() && metoda.compare(rocznicowa, Qt::CaseInsensitive) != 0)
        blad(kUprawnienia, kMetoda, metoda, rocznicowa + QStringLiteral(", ") + kalendarzowa);
    const QString sektor = Ini.ReadString(kPracodawca, kSektor, QString()).trimmed();
    if (sektor.compare(u"publiczny", Qt::CaseInsensitive) == 0)
        z.Sektor = TSektorPracodawcy::spPubliczny;
    else if (!sektor.isEmpty() && sektor.compare(u"inny", Qt::CaseInsensitive) != 0)
        blad(kPracodawca, kSektor, sektor, QStringLiteral("publiczny, inny"));
    return z;
}

QString TZasadyUprawnien::NazwaMetody(TMetodaStazu Metoda)
{
    return Metoda == TMetodaStazu::msKalendarzowa ? QStringLiteral("kalendarzowa")
                                                  : QStringLiteral("rocznicowa");
}

void TZasadyUprawnien::Zapisz(IIniStore& Ini) const
{
    TIniUpdate zmiana(Ini);
    Ini.WriteString(kUprawnienia, kMetoda, NazwaMetody(Metoda));
    Ini.WriteString(kPracodawca, kSektor,
                    Sektor == TSektorPracodawcy::spPubliczny ? QStringLiteral("publiczny")
                                                             : QStringLiteral("inny"));
    zmiana.Commit();
}

namespace Uprawnienia {

TLataMiesiaceDni StazUrlopowy(const TRekordStazu& NaDzien, TDzien D,
                              const std::optional<TWyksztalcenie>& Szkola, TMetodaStazu Metoda,
                              TPodstawaStazu Podstawa)
{
    const std::vector<TOdcinekStazu> odcinki = RekordStazu::Odcinki(NaDzien, Podstawa);
    const TLataMiesiaceDni praca = RekordStazu::Zloz(RekordStazu::Sumuj(odcinki, Metoda), Metoda);
    if (!Szkola)
        return praca;
    TKwotaStazu zeSzkola = RekordStazu::Sumuj(Bez(odcinki, Szkola->Od, Szkola->Do), Metoda);
    if (D >= Szkola->Do)
        zeSzkola.Miesiecy += 12 * std::int64_t(Wyksztalcenie::LataZaliczone(*Szkola));
    const TLataMiesiaceDni szkola = RekordStazu::Zloz(zeSzkola, Metoda);
    const auto klucz = [](const TLataMiesiaceDni& l) {
        return std::tuple(l.Lat, l.Miesiecy, l.Dni);
    };
    return klucz(szkola) > klucz(praca) ? szkola : praca;
}

TPodstawaStazu PodstawaNaDzien(TDzien D, const TZasadyUprawnien& Zasady)
{
    return D < Zasady.PoczatekRegul() ? TPodstawaStazu::psZatrudnienie
                                      : TPodstawaStazu::psWszystkie;
}

std::optional<TDzien> TerminDokumentow(const TRekordStazu& Rekord, const TZasadyUprawnien& Zasady)
{
    const TDzien poczatek = Zasady.PoczatekRegul();
    const bool zatrudniony =
        std::any_of(Rekord.Okresy.begin(), Rekord.Okresy.end(),
                    [&](const TOkresStazu& o) { return o.Od <= poczatek && poczatek <= o.Do; });
    if (!zatrudniony)
        return std::nullopt;
    return Zasady.TerminDokumentow();
}

namespace {

// The record as the rights take it: without the lines of kinds 2 to 5
// presented after the deadline (none without one), which go to Pominiete.
TRekordStazu DoUprawnien(const TRekordStazu& Rekord, std::optional<TDzien> Termin,
                         std::vector<TOkresDoliczany>& Pominiete)
{
    if (!Termin)
        return Rekord;
    TRekordStazu r = Rekord;
    r.Doliczane.clear();
    for (const TOkresDoliczany& d : Rekord.Doliczane) {
        if (Okres302(d) && d.Przedlozono && *d.Przedlozono > *Termin)
            Pominiete.push_back(d);
        else
            r.Doliczane.push_back(d);
    }
    return r;
}

// Whole years of the rights' basis as of D (the record already cut there).
std::int64_t LataPraw(const TRekordStazu& NaDzien, TDzien D, const TZasadyUprawnien& Zasady)
{
    return Lata(NaDzien, PodstawaNaDzien(D, Zasady), Zasady.Metoda);
}

} // namespace

TProgStazu Dzien26(const TRekordStazu& Rekord, const std::optional<TWyksztalcenie>& Szkola,
                   const TZasadyUprawnien& Zasady)
{
    return ProgiStazu::Prog(
        Rekord, kLataUrlopu26, TPodstawaStazu::psWszystkie,
        [&](const TRekordStazu& naDzien, TDzien d) {
            return StazUrlopowy(naDzien, d, Szkola, Zasady.Metoda, PodstawaNaDzien(d, Zasady)).Lat;
        },
        // The measure grows by itself on the school's completion and on the
        // rules' first day.
        std::max(Szkola ? Szkola->Do : 0, Zasady.PoczatekRegul()));
}

TProgStazu Prog(const TRekordStazu& Rekord, int Lata, const TZasadyUprawnien& Zasady)
{
    return ProgiStazu::Prog(
        Rekord, Lata, TPodstawaStazu::psWszystkie,
        [&](const TRekordStazu& naDzien, TDzien d) { return LataPraw(naDzien, d, Zasady); },
        Zasady.PoczatekRegul());
}

TDzien Wyplata(TDzien D)
{
    const Daty::TDataCywilna c = Daty::Rozkoduj(D);
    if (c.dzien == 1)
        return D;
    const int miesiac = c.miesiac % 12 + 1;
    return Daty::Zakoduj(c.rok + (miesiac == 1 ? 1 : 0), miesiac, 1).value_or(D);
}

TUprawnienia Oblicz(const TRekordStazu& Zapis, const std::optional<TWyksztalcenie>& Szkola,
                    TDzien NaDzien, const TZasadyUprawnien& Zasady, const TSkaleUprawnien& Skale)
{
    TUprawnienia u;
    u.NaDzien = NaDzien;
    u.Zasady = Zasady;
    u.Szkola = Szkola;
    u.MaOkresy302 = std::any_of(Zapis.Doliczane.begin(), Zapis.Doliczane.end(), Okres302);
    // Without such lines both bases hold the same days.
    u.Podstawa = u.MaOkresy302 ? PodstawaNaDzien(NaDzien, Zasady) : TPodstawaStazu::psWszystkie;
    const std::optional<TDzien> termin = TerminDokumentow(Zapis, Zasady);
    if (u.MaOkresy302)
        u.TerminDokumentow = termin;
    const TRekordStazu Rekord = DoUprawnien(Zapis, termin, u.PoTerminie);
    const TRekordStazu naDzien = RekordStazu::NaDzien(Rekord, NaDzien);
    // The years of the rights' basis on a day, the last line taken to go on
    // (the same as the record's own up to its end).
    const TRekordStazu dalej = ProgiStazu::Dalej(Rekord, TPodstawaStazu::psWszystkie);
    const auto lataDnia = [&](TDzien d) {
        return LataPraw(RekordStazu::NaDzien(dalej, d), d, Zasady);
    };

    u.StazUrlopowy = StazUrlopowy(naDzien, NaDzien, Szkola, Zasady.Metoda, u.Podstawa);
    u.Dzien26 = Dzien26(Rekord, Szkola, Zasady);
    if (u.StazUrlopowy.Lat >= kLataUrlopu26) {
        u.WymiarUrlopu = 26;
        const TDzien d = *u.Dzien26.Data; // reached by NaDzien, so it has a day
        const Daty::TDataCywilna c = Daty::Rozkoduj(d);
        u.Uzupelniajacy = c.rok == Daty::Rozkoduj(NaDzien).rok && !(c.miesiac == 1 && c.dzien == 1);
    }

    // A right reached on a day up to the first of this month is paid by now;
    // one reached later in the month is paid from the next.
    const TDzien pierwszy = PierwszyDzienMiesiaca(NaDzien);
    const std::int64_t lataWyplaty =
        LataPraw(RekordStazu::NaDzien(Rekord, pierwszy), pierwszy, Zasady);
    u.Dodatek = Skale.ProcentDodatku(lataWyplaty);
    const std::int64_t lataNastepne =
        lataWyplaty < Skale.DodatekOd ? Skale.DodatekOd : lataWyplaty + 1;
    if (u.Dodatek < Skale.DodatekMax && Skale.ProcentDodatku(lataNastepne) > u.Dodatek) {
        u.ProgDodatku = Prog(Rekord, int(lataNastepne), Zasady);
        if (u.ProgDodatku.Data) {
            // The percentage paid from that day: the rules' first day may
            // bring several years at once.
            u.WyplataDodatku = Wyplata(*u.ProgDodatku.Data);
            u.NastepnyDodatek = Skale.ProcentDodatku(lataDnia(*u.WyplataDodatku));
        }
    }

    // Parallel employments count on every day: those that put thresholds
    // behind the employment periods' own. The lines of kinds 2 to 5 do so
    // on the rules' first day, below.
    const std::int64_t lata = LataPraw(naDzien, NaDzien, Zasady);
    const std::int64_t lataBezDoliczanych = Lata(naDzien, TPodstawaStazu::psGlowna, Zasady.Metoda);
    const std::int64_t lataZRownoleglymi =
        Lata(naDzien, TPodstawaStazu::psZatrudnienie, Zasady.Metoda);
    int przekroczone = 0;
    for (const TNagrodaJubileuszowa& n : Skale.Nagrody) {
        if (n.Lata > lataBezDoliczanych && n.Lata <= lataZRownoleglymi)
            ++przekroczone;
    }
    const auto nastepna = std::find_if(Skale.Nagrody.begin(), Skale.Nagrody.end(),
                                       [&](const auto& n) { return n.Lata > lata; });
    if (nastepna != Skale.Nagrody.end()) {
        u.ProgNagrody = Prog(Rekord, nastepna->Lata, Zasady);
        if (u.ProgNagrody.Data) {
            // Awards that fall due on one day: the highest is the one paid.
            const std::int64_t wtedy = lataDnia(*u.ProgNagrody.Data);
            int razem = 0;
            for (auto n = nastepna; n != Skale.Nagrody.end() && n->Lata <= wtedy; ++n) {
                u.Nagroda = *n;
                ++razem;
            }
            if (razem >= 2)
                przekroczone = std::max(przekroczone, razem);
        }
    }

    // Awards the rules' first day made due that the basis before it had not
    // reached by then: named from that day until the next award's day.
    const TDzien poczatek = Zasady.PoczatekRegul();
    if (u.MaOkresy302 && NaDzien >= poczatek) {
        const TRekordStazu wPoczatku = RekordStazu::NaDzien(Rekord, poczatek);
        const std::int64_t przed = Lata(wPoczatku, TPodstawaStazu::psZatrudnienie, Zasady.Metoda);
        const std::int64_t po = Lata(wPoczatku, TPodstawaStazu::psWszystkie, Zasady.Metoda);
        std::optional<TNagrodaJubileuszowa> nalezna;
        int razem = 0;
        for (const TNagrodaJubileuszowa& n : Skale.Nagrody) {
            if (n.Lata > przed && n.Lata <= po) {
                nalezna = n;
                ++razem;
            }
        }
        const auto potem = std::find_if(Skale.Nagrody.begin(), Skale.Nagrody.end(),
                                        [&](const auto& n) { return nalezna && n.Lata > po; });
        const std::optional<TDzien> koniecNaleznej =
            potem != Skale.Nagrody.end() ? Prog(Rekord, potem->Lata, Zasady).Data : std::nullopt;
        if (nalezna && (!koniecNaleznej || NaDzien < *koniecNaleznej)) {
            u.NagrodaNalezna = nalezna;
            u.DzienNaleznej = poczatek;
            if (razem >= 2)
                przekroczone = std::max(przekroczone, razem);
        }
    }
    u.ProgPrzekroczony = przekroczone >= 2;
    return u;
}

} // namespace Uprawnienia
