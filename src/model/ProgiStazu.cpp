// Threshold days by bisection: the total as of a day never falls as the day moves on.
#include "model/ProgiStazu.h"

#include <algorithm>

namespace {

// The first day in [Od, Do] whose total reaches Lata years, when Do's does.
std::optional<TDzien> Szukaj(const TRekordStazu& Rekord, int Lata,
                             const ProgiStazu::TMiaraLat& Miara, TDzien Od, TDzien Do)
{
    const auto osiaga = [&](TDzien d) { return Miara(RekordStazu::NaDzien(Rekord, d), d) >= Lata; };
    // The total never falls, so if the last day falls short, every earlier day does too.
    if (Od > Do || !osiaga(Do))
        return std::nullopt;
    // Do always reaches Lata and every day before Od falls short, so the two meet at the first day
    // that reaches it. For [10, 17] with the threshold at 13: the middle 13 sets Do, then 11 and
    // 12 move Od to 12 and 13.
    while (Od < Do) {
        // The difference is taken in 64 bits, and rounding down keeps srodek below Do, so each
        // step shrinks the range.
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

TProgStazu Prog(const TRekordStazu& Rekord, int Lata, TMetodaStazu Metoda,
                TPodstawaStazu Podstawa)
{
    // The day is ignored because Szukaj hands over a record already cut there.
    return Prog(Rekord, Lata, Podstawa, [Metoda, Podstawa](const TRekordStazu& r, TDzien) {
        return RekordStazu::Zloz(RekordStazu::ObliczPodstawe(r, Podstawa, Metoda), Metoda).Lat;
    });
}

namespace {

// The line of the basis that ends last (an employment period wins a tie)
// and the first day of any line; reversed lines count for nothing, so they
// bound nothing either.
struct TGraniceProgu
{
    std::optional<TDzien> Poczatek, Koniec;
    bool Okres = false;
    std::size_t Indeks = 0;
};

TGraniceProgu Granice(const TRekordStazu& Rekord, TPodstawaStazu Podstawa)
{
    TGraniceProgu g;
    std::optional<std::size_t> ostatniOkres, ostatniDoliczany;
    for (std::size_t i = 0; i < Rekord.Okresy.size(); ++i) {
        const TOkresStazu& o = Rekord.Okresy[i];
        if (o.Od > o.Do)
            continue;
        g.Poczatek = std::min(g.Poczatek.value_or(o.Od), o.Od);
        if (!ostatniOkres || o.Do >= Rekord.Okresy[*ostatniOkres].Do)
            ostatniOkres = i;
    }
    for (std::size_t i = 0; i < Rekord.Doliczane.size(); ++i) {
        const TOkresDoliczany& d = Rekord.Doliczane[i];
        if (d.Od > d.Do || !RekordStazu::Bierze(Podstawa, d.Rodzaj))
            continue;
        g.Poczatek = std::min(g.Poczatek.value_or(d.Od), d.Od);
        if (!ostatniDoliczany || d.Do >= Rekord.Doliczane[*ostatniDoliczany].Do)
            ostatniDoliczany = i;
    }
    if (!ostatniOkres && !ostatniDoliczany)
        return g;
    g.Okres = ostatniOkres && (!ostatniDoliczany || Rekord.Okresy[*ostatniOkres].Do >=
                                                        Rekord.Doliczane[*ostatniDoliczany].Do);
    g.Indeks = g.Okres ? *ostatniOkres : *ostatniDoliczany;
    g.Koniec = g.Okres ? Rekord.Okresy[g.Indeks].Do : Rekord.Doliczane[g.Indeks].Do;
    return g;
}

} // namespace

TRekordStazu Dalej(const TRekordStazu& Rekord, TPodstawaStazu Podstawa)
{
    const TGraniceProgu g = Granice(Rekord, Podstawa);
    TRekordStazu dalej = Rekord;
    if (!g.Koniec)
        return dalej;
    if (g.Okres)
        dalej.Okresy[g.Indeks].Do = Daty::DzienMax;
    else
        dalej.Doliczane[g.Indeks].Do = Daty::DzienMax;
    return dalej;
}

TProgStazu Prog(const TRekordStazu& Rekord, int Lata, TPodstawaStazu Podstawa,
                const TMiaraLat& Miara, std::optional<TDzien> RosnieDo)
{
    TProgStazu p;
    p.Lata = Lata;
    const TGraniceProgu g = Granice(Rekord, Podstawa);
    if (!g.Koniec)
        return p;
    const TDzien koniec = *g.Koniec;
    // The record as it stands; a day within its lines is reached the same
    // way whether the last line goes on or not.
    const std::optional<TDzien> stoi =
        Szukaj(Rekord, Lata, Miara, *g.Poczatek, std::max(koniec, RosnieDo.value_or(koniec)));
    if ((stoi && *stoi <= koniec) || koniec >= Daty::DzienMax) {
        p.Data = stoi;
        return p;
    }
    // Past the lines' end the last line going on may reach it sooner than a
    // measure that still grows by itself (a school completed later).
    p.Data = Szukaj(Dalej(Rekord, Podstawa), Lata, Miara, koniec + 1,
                    stoi.value_or(Daty::DzienMax));
    p.Prognoza = p.Data.has_value() && p.Data != stoi;
    return p;
}

std::vector<TProgStazu> Progi(const TRekordStazu& Rekord, const std::vector<int>& Lata,
                              TMetodaStazu Metoda, TPodstawaStazu Podstawa)
{
    std::vector<TProgStazu> wynik;
    wynik.reserve(Lata.size());
    // Each threshold is searched on its own, so Lata needs no sorting and a repeated value gives a
    // repeated result.
    for (int n : Lata)
        wynik.push_back(Prog(Rekord, n, Metoda, Podstawa));
    return wynik;
}

} // namespace ProgiStazu
