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

TProgStazu Prog(const TRekordStazu& Rekord, int Lata, TPodstawaStazu Podstawa,
                const TMiaraLat& Miara, std::optional<TDzien> RosnieDo)
{
    TProgStazu p;
    p.Lata = Lata;
    // Reversed lines count for nothing, so they bound nothing either.
    std::optional<TDzien> poczatek, koniec;
    std::optional<std::size_t> ostatniOkres, ostatniDoliczany;
    for (std::size_t i = 0; i < Rekord.Okresy.size(); ++i) {
        const TOkresStazu& o = Rekord.Okresy[i];
        if (o.Od > o.Do)
            continue;
        poczatek = std::min(poczatek.value_or(o.Od), o.Od);
        // On equal ends the later entry in the list is kept.
        if (!ostatniOkres || o.Do >= Rekord.Okresy[*ostatniOkres].Do)
            ostatniOkres = i;
    }
    for (std::size_t i = 0; i < Rekord.Doliczane.size(); ++i) {
        const TOkresDoliczany& d = Rekord.Doliczane[i];
        // For psGlowna, Bierze refuses every kind, so no extra line bounds the search.
        if (d.Od > d.Do || !RekordStazu::Bierze(Podstawa, d.Rodzaj))
            continue;
        poczatek = std::min(poczatek.value_or(d.Od), d.Od);
        if (!ostatniDoliczany || d.Do >= Rekord.Doliczane[*ostatniDoliczany].Do)
            ostatniDoliczany = i;
    }
    // The employment period wins a tie.
    const bool okresOstatni =
        ostatniOkres &&
        (!ostatniDoliczany || Rekord.Okresy[*ostatniOkres].Do >= Rekord.Doliczane[*ostatniDoliczany].Do);
    if (!ostatniOkres && !ostatniDoliczany)
        return p;
    koniec = okresOstatni ? Rekord.Okresy[*ostatniOkres].Do : Rekord.Doliczane[*ostatniDoliczany].Do;
    const TDzien koniecSzukania = std::max(*koniec, RosnieDo.value_or(*koniec));
    // Nothing has been extended yet, so a day found here leaves Prognoza false.
    if ((p.Data = Szukaj(Rekord, Lata, Miara, *poczatek, koniecSzukania)))
        return p;
    // No day is left to project onto, and *koniec + 1 would pass the last one.
    if (*koniec >= Daty::DzienMax)
        return p;
    // Only a copy is extended, so the caller's record keeps its dates.
    TRekordStazu dalej = Rekord;
    if (okresOstatni)
        dalej.Okresy[*ostatniOkres].Do = Daty::DzienMax;
    else
        dalej.Doliczane[*ostatniDoliczany].Do = Daty::DzienMax;
    // Days up to koniec already fell short and are cut the same way in both records. The search
    // starts right after koniec even when RosnieDo is later, because with the line going on the
    // threshold may come before RosnieDo.
    p.Data = Szukaj(dalej, Lata, Miara, *koniec + 1, Daty::DzienMax);
    p.Prognoza = p.Data.has_value();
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
