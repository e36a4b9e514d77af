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
                                         "(sama liczba, bez dopisków); przyjęto %6")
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
        if (const std::optional<int> v =
                wartosc(kNagrody, QString::number(lata), 0, 9999, procent))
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

namespace Uprawnienia {

TLataMiesiaceDni StazUrlopowy(const TRekordStazu& NaDzien, TDzien D,
                              const std::optional<TWyksztalcenie>& Szkola, TMetodaStazu Metoda)
{
    const std::vector<TOdcinekStazu> odcinki =
        RekordStazu::Odcinki(NaDzien, TPodstawaStazu::psWszystkie);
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

TProgStazu Dzien26(const TRekordStazu& Rekord, const std::optional<TWyksztalcenie>& Szkola,
                   TMetodaStazu Metoda)
{
    return ProgiStazu::Prog(
        Rekord, kLataUrlopu26, TPodstawaStazu::psWszystkie,
        [&](const TRekordStazu& naDzien, TDzien d) {
            return StazUrlopowy(naDzien, d, Szkola, Metoda).Lat;
        },
        Szkola ? std::optional(Szkola->Do) : std::nullopt);
}

TDzien Wyplata(TDzien D)
{
    const Daty::TDataCywilna c = Daty::Rozkoduj(D);
    if (c.dzien == 1)
        return D;
    const int miesiac = c.miesiac % 12 + 1;
    return Daty::Zakoduj(c.rok + (miesiac == 1 ? 1 : 0), miesiac, 1).value_or(D);
}

TUprawnienia Oblicz(const TRekordStazu& Rekord, const std::optional<TWyksztalcenie>& Szkola,
                    TDzien NaDzien, TMetodaStazu Metoda, const TSkaleUprawnien& Skale)
{
    TUprawnienia u;
    u.NaDzien = NaDzien;
    const TRekordStazu naDzien = RekordStazu::NaDzien(Rekord, NaDzien);

    u.StazUrlopowy = StazUrlopowy(naDzien, NaDzien, Szkola, Metoda);
    u.Dzien26 = Dzien26(Rekord, Szkola, Metoda);
    if (u.StazUrlopowy.Lat >= kLataUrlopu26) {
        u.WymiarUrlopu = 26;
        const TDzien d = *u.Dzien26.Data; // reached by NaDzien, so it has a day
        const Daty::TDataCywilna c = Daty::Rozkoduj(d);
        u.Uzupelniajacy = c.rok == Daty::Rozkoduj(NaDzien).rok && !(c.miesiac == 1 && c.dzien == 1);
    }

    // A right reached on a day up to the first of this month is paid by now;
    // one reached later in the month is paid from the next.
    const std::int64_t lataWyplaty =
        Lata(RekordStazu::NaDzien(Rekord, PierwszyDzienMiesiaca(NaDzien)),
             TPodstawaStazu::psWszystkie, Metoda);
    u.Dodatek = Skale.ProcentDodatku(lataWyplaty);
    const std::int64_t lataNastepne =
        lataWyplaty < Skale.DodatekOd ? Skale.DodatekOd : lataWyplaty + 1;
    if (u.Dodatek < Skale.DodatekMax && Skale.ProcentDodatku(lataNastepne) > u.Dodatek) {
        u.ProgDodatku =
            ProgiStazu::Prog(Rekord, int(lataNastepne), Metoda, TPodstawaStazu::psWszystkie);
        if (u.ProgDodatku.Data) {
            u.NastepnyDodatek = Skale.ProcentDodatku(lataNastepne);
            u.WyplataDodatku = Wyplata(*u.ProgDodatku.Data);
        }
    }

    const std::int64_t lata = Lata(naDzien, TPodstawaStazu::psWszystkie, Metoda);
    const std::int64_t lataBezDoliczanych = Lata(naDzien, TPodstawaStazu::psGlowna, Metoda);
    int przekroczone = 0;
    for (const TNagrodaJubileuszowa& n : Skale.Nagrody) {
        if (n.Lata > lataBezDoliczanych && n.Lata <= lata)
            ++przekroczone;
    }
    const auto nastepna = std::find_if(Skale.Nagrody.begin(), Skale.Nagrody.end(),
                                       [&](const auto& n) { return n.Lata > lata; });
    if (nastepna != Skale.Nagrody.end()) {
        u.ProgNagrody =
            ProgiStazu::Prog(Rekord, nastepna->Lata, Metoda, TPodstawaStazu::psWszystkie);
        if (u.ProgNagrody.Data)
            u.Nagroda = *nastepna;
    }
    u.ProgPrzekroczony = przekroczone >= 2;
    return u;
}

} // namespace Uprawnienia
