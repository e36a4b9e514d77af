// Threshold days by bisection: the total as of a day never falls as the day moves on.
#include "ProgiStazu.h"

#include <algorithm>

namespace {

// The first day in [Od, Do] whose total reaches Lata years, when Do's does.
std::optional<TDzien> Szukaj(const TRekordStazu& Rekord, int Lata, TMetodaStazu Metoda, TDzien Od,
                             TDzien Do)
{
    const auto osiaga = [&](TDzien d) {
        return RekordStazu::Oblicz(RekordStazu::NaDzien(Rekord, d), Metoda).LataOgolem() >= Lata;
    };
    if (Od > Do || !osiaga(Do))
        return std::nullopt;
    while (Od < Do) {
        const TDzien srodek = TDzien(Od + (std::int64_t(Do) - Od) / 2);
        if (osiaga(srodek))
            Do = srodek;
        else
            Od = srodek + 1;
    }
    return Od;
}

} // namespace

namespace ProgiStazu {

const std::vector<int>& Standardowe()
{
    static const std::vector<int> lata{10, 20, 25, 30, 35, 40, 45};
    return lata;
}

TProgStazu Prog(const TRekordStazu& Rekord, int Lata, TMetodaStazu Metoda)
{
    TProgStazu p;
    p.Lata = Lata;
    // Reversed entries count for nothing, so they bound nothing either.
    std::optional<TDzien> poczatek;
    std::optional<std::size_t> ostatni;
    for (std::size_t i = 0; i < Rekord.Okresy.size(); ++i) {
        const TOkresStazu& o = Rekord.Okresy[i];
        if (o.Od > o.Do)
            continue;
        poczatek = std::min(poczatek.value_or(o.Od), o.Od);
        if (!ostatni || o.Do >= Rekord.Okresy[*ostatni].Do)
            ostatni = i;
    }
    if (!ostatni)
        return p;
    const TDzien koniec = Rekord.Okresy[*ostatni].Do;
    if ((p.Data = Szukaj(Rekord, Lata, Metoda, *poczatek, koniec)))
        return p;
    if (koniec >= Daty::DzienMax)
        return p;
    TRekordStazu dalej = Rekord;
    dalej.Okresy[*ostatni].Do = Daty::DzienMax;
    p.Data = Szukaj(dalej, Lata, Metoda, koniec + 1, Daty::DzienMax);
    p.Prognoza = p.Data.has_value();
    return p;
}

std::vector<TProgStazu> Progi(const TRekordStazu& Rekord, const std::vector<int>& Lata,
                              TMetodaStazu Metoda)
{
    std::vector<TProgStazu> wynik;
    wynik.reserve(Lata.size());
    for (int n : Lata)
        wynik.push_back(Prog(Rekord, n, Metoda));
    return wynik;
}

} // namespace ProgiStazu
