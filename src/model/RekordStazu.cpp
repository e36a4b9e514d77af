// The seniority engine: a record's counted pieces and kind spans, measured
// and folded by either method; plain record copies and cutting at a day.
#include "model/RekordStazu.h"

#include "model/OkresyCzasowe.h"
#include "model/StazPracy.h"

#include <algorithm>
#include <climits>

namespace {

TDzien Dzien(TDateTime d)
{
    return Daty::Obetnij(d);
}

// The day with Dzien's day number K months after (Rok, Miesiac), or that
// month's last day when it is shorter.
std::int64_t Rocznica(std::int64_t Rok, int Miesiac, int Dzien, std::int64_t K)
{
    const std::int64_t indeks = Rok * 12 + (Miesiac - 1) + K;
    const std::int64_t rok = indeks >= 0 ? indeks / 12 : (indeks - 11) / 12;
    const int miesiac = int(indeks - rok * 12) + 1;
    const int dzien = std::min(Dzien, Daty::DniWMiesiacu(rok, miesiac));
    return *Daty::Zakoduj(rok, miesiac, dzien);
}

} // namespace

namespace RekordStazu {

TRekordStazu Z(const TOkresyCzasowe& Okresy)
{
    // Entries out of order, reversed or out of bounds (hand-edited files,
    // unchecked edits) are taken as the ordered inserts of a copy keep them.
    bool wprost = Okresy.UporzadkowaneWGranicach();
    for (int i = 0; wprost && i < Okresy.Count(); ++i) {
        if (const TOkresyCzasowe* pod = Okresy.PodajOkresCzasowy(i))
            wprost = pod->UporzadkowaneWGranicach();
    }
    std::unique_ptr<TOkresyCzasowe> kopia;
    if (!wprost) {
        kopia = std::make_unique<TOkresyCzasowe>();
        kopia->Assign(&Okresy);
    }
    const TOkresyCzasowe& zrodlo = kopia ? *kopia : Okresy;

    TRekordStazu r;
    r.Niezaliczany[1] = Okresy.ANiezaliczany();
    r.Niezaliczany[2] = Okresy.BNiezaliczany();
    r.Niezaliczany[3] = Okresy.CNiezaliczany();
    r.Okresy.reserve(std::size_t(zrodlo.Count()));
    for (int i = 0; i < zrodlo.Count(); ++i) {
        TDateTime od, doo;
        std::uint8_t typ;
        zrodlo.PodajZakres(i, od, doo, typ);
        TOkresStazu o{Dzien(od), Dzien(doo), typ, false, {}};
        if (const TOkresyCzasowe* pod = zrodlo.PodajOkresCzasowy(i)) {
            o.MaPodokresy = true;
            o.Podokresy.reserve(std::size_t(pod->Count()));
            for (int j = 0; j < pod->Count(); ++j) {
                pod->PodajZakres(j, od, doo, typ);
                o.Podokresy.push_back({Dzien(od), Dzien(doo), typ});
            }
        }
        r.Okresy.push_back(std::move(o));
    }
    return r;
}

TRekordStazu NaDzien(const TRekordStazu& Rekord, std::optional<TDzien> D)
{
    if (!D)
        return Rekord;
    TRekordStazu r;
    std::copy(std::begin(Rekord.Niezaliczany), std::end(Rekord.Niezaliczany), r.Niezaliczany);
    for (const TOkresStazu& o : Rekord.Okresy) {
        if (o.Od > *D)
            continue;
        TOkresStazu c{o.Od, std::min(o.Do, *D), o.Typ, o.MaPodokresy, {}};
        for (const TPodokresStazu& s : o.Podokresy) {
            if (s.Od <= *D)
                c.Podokresy.push_back({s.Od, std::min(s.Do, *D), s.Typ});
        }
        r.Okresy.push_back(std::move(c));
    }
    for (const TOkresDoliczany& d : Rekord.Doliczane) {
        if (d.Od > *D)
            continue;
        r.Doliczane.push_back(d);
        r.Doliczane.back().Do = std::min(d.Do, *D);
    }
    return r;
}

std::unique_ptr<TOkresyCzasowe> KopiaNaDzien(const TOkresyCzasowe& Okresy, TDzien D)
{
    auto kopia = std::make_unique<TOkresyCzasowe>();
    kopia->setANiezaliczany(Okresy.ANiezaliczany());
    kopia->setBNiezaliczany(Okresy.BNiezaliczany());
    kopia->setCNiezaliczany(Okresy.CNiezaliczany());
    kopia->Assign(&Okresy);
    const auto utnij = [D](TOkresyCzasowe& oc) {
        // From the end, so that deleting keeps the indexes still to visit.
        for (int i = oc.Count() - 1; i >= 0; --i) {
            TDateTime od, doo;
            std::uint8_t typ;
            oc.PodajZakres(i, od, doo, typ);
            if (Dzien(od) > D)
                oc.Delete(i);
            else if (Dzien(doo) > D)
                oc.UstawDatyMinMaxIndex(i, od, D);
        }
    };
    utnij(*kopia);
    for (int i = 0; i < kopia->Count(); ++i) {
        if (TOkresyCzasowe* pod = kopia->PodajOkresCzasowy(i))
            utnij(*pod);
    }
    return kopia;
}

void ObliczRocznicowo(TDzien Od, TDzien Do, int& Miesiecy, int& Dni)
{
    Miesiecy = Dni = 0;
    if (Od > Do)
        return;
    const std::int64_t e = std::int64_t(Od) - 1;
    Daty::TDataCywilna pe = Daty::Rozkoduj(TDzien(e));
    const Daty::TDataCywilna pt = Daty::Rozkoduj(Do);
    // A month counted from a month's last day ends on the last day of a
    // month, however long: 01-03..31-03 is one whole month.
    if (pe.dzien == Daty::DniWMiesiacu(pe.rok, pe.miesiac))
        pe.dzien = 31;
    // The anniversary in Do's month is the last one unless it falls after Do.
    std::int64_t m = (pt.rok * 12 + pt.miesiac) - (pe.rok * 12 + pe.miesiac);
    std::int64_t rocznica = Rocznica(pe.rok, pe.miesiac, pe.dzien, m);
    if (rocznica > Do) {
        --m;
        rocznica = Rocznica(pe.rok, pe.miesiac, pe.dzien, m);
    }
    Miesiecy = int(m);
    Dni = int(Do - rocznica);
}

void Odcinek(TMetodaStazu Metoda, TDzien Od, TDzien Do, int& Miesiecy, int& Dni)
{
    if (Metoda == TMetodaStazu::msRocznicowa) {
        ObliczRocznicowo(Od, Do, Miesiecy, Dni);
    } else {
        int przed = 0, po = 0;
        ObliczStazPomiedzyDatami(Od, Do, Miesiecy, Dni, przed, po);
    }
}

TRozkladStazu Rozloz(const TRekordStazu& Rekord)
{
    TRozkladStazu wynik;
    const auto odwrocony = [](const auto& e) { return e.Od > e.Do; };

    // Adjacent periods joined first, each joined period with its sub-periods
    // in order of date-from.
    struct TPolaczony
    {
        TDzien Od, Do;
        std::vector<TPodokresStazu> Pod;
        bool OdwroconyPod; // some sub-period is stored reversed
    };
    std::vector<TPolaczony> okresy;
    okresy.reserve(Rekord.Okresy.size());
    for (const TOkresStazu& o : Rekord.Okresy) {
        const bool dolacz = !okresy.empty() && std::int64_t(okresy.back().Do) + 1 == o.Od &&
                            !odwrocony(okresy.back()) && !odwrocony(o);
        const bool odwroconyPod = std::any_of(o.Podokresy.begin(), o.Podokresy.end(), odwrocony);
        if (!dolacz) {
            okresy.push_back({o.Od, o.Do, o.Podokresy, odwroconyPod});
            continue;
        }
        TPolaczony& cel = okresy.back();
        cel.Do = o.Do;
        if (o.Podokresy.empty())
            continue;
        // All of them or none: none when one shares a day with a sub-period
        // already there. Sorted, disjoint sub-periods are searched; a
        // reversed one (hand-edited file) makes it a plain scan.
        const bool zwykle = !cel.OdwroconyPod && !odwroconyPod;
        const auto zazebiony = [&](const TPodokresStazu& s) {
            if (zwykle) {
                const auto za =
                    std::partition_point(cel.Pod.begin(), cel.Pod.end(),
                                         [&](const TPodokresStazu& p) { return p.Do < s.Od; });
                return za != cel.Pod.end() && za->Od <= s.Do;
            }
            return std::any_of(cel.Pod.begin(), cel.Pod.end(), [&](const TPodokresStazu& p) {
                return TOkresyCzasowe::CzasyZazebione(s.Od, s.Do, p.Od, p.Do);
            });
        };
        if (std::any_of(o.Podokresy.begin(), o.Podokresy.end(), zazebiony))
            continue;
        const std::size_t bylo = cel.Pod.size();
        cel.Pod.insert(cel.Pod.end(), o.Podokresy.begin(), o.Podokresy.end());
        cel.OdwroconyPod = cel.OdwroconyPod || odwroconyPod;
        // Usually each lies inside its own period and they already follow on.
        if (bylo > 0 && cel.Pod[bylo - 1].Od > cel.Pod[bylo].Od)
            std::inplace_merge(
                cel.Pod.begin(), cel.Pod.begin() + std::ptrdiff_t(bylo), cel.Pod.end(),
                [](const TPodokresStazu& a, const TPodokresStazu& b) { return a.Od < b.Od; });
    }

    // Each joined period cut at its not-counted sub-periods: the running day
    // moves only past those, so counted sub-periods stay inside the pieces.
    for (const TPolaczony& e : okresy) {
        // A reversed entry (hand-edited file) counts for nothing, not even
        // its sub-periods' kinds.
        if (odwrocony(e))
            continue;
        std::int64_t r = e.Od;
        bool pominiety = false;
        for (const TPodokresStazu& p : e.Pod) {
            if (odwrocony(p))
                continue;
            if (Rekord.NiezaliczanyRodzaj(p.Typ)) {
                pominiety = true;
                // Clamped to the period and never moving back, so that a
                // sub-period lying outside its period cannot add days the
                // person did not work.
                const std::int64_t koniec = std::min<std::int64_t>(std::int64_t(p.Od) - 1, e.Do);
                if (r <= koniec)
                    wynik.Zaliczone.push_back({TDzien(r), TDzien(koniec)});
                r = std::max<std::int64_t>(r, std::int64_t(p.Do) + 1);
            }
            if (p.Typ >= 1 && p.Typ <= 3)
                wynik.Rodzaje[p.Typ].push_back({p.Od, p.Do});
        }
        if (!pominiety)
            wynik.Zaliczone.push_back({e.Od, e.Do});
        else if (r <= e.Do)
            wynik.Zaliczone.push_back({TDzien(r), e.Do});
    }
    return wynik;
}

TKwotaStazu Sumuj(const std::vector<TOdcinekStazu>& Odcinki, TMetodaStazu Metoda)
{
    TKwotaStazu k;
    for (const TOdcinekStazu& o : Odcinki) {
        int m = 0, d = 0;
        Odcinek(Metoda, o.Od, o.Do, m, d);
        k.Miesiecy += m;
        k.Dni += d;
    }
    k.Odcinkow = int(Odcinki.size());
    return k;
}

TLataMiesiaceDni Zloz(const TKwotaStazu& Kwota, TMetodaStazu Metoda)
{
    const auto nasyc = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, INT_MAX)); };
    TLataMiesiaceDni w{0, nasyc(Kwota.Miesiecy), nasyc(Kwota.Dni)};
    if (Metoda == TMetodaStazu::msKalendarzowa || Kwota.Odcinkow >= 2) {
        PrzeliczNaLata(w.Lat, w.Miesiecy, w.Dni);
    } else {
        // A single run by anniversaries: only its months fold into years.
        int bezDni = 0;
        PrzeliczNaLata(w.Lat, w.Miesiecy, bezDni);
    }
    return w;
}

TSumyStazu Oblicz(const TRekordStazu& Rekord, TMetodaStazu Metoda)
{
    const TRozkladStazu r = Rozloz(Rekord);
    TSumyStazu s;
    s.Metoda = Metoda;
    s.Ogolem = Sumuj(r.Zaliczone, Metoda);
    s.A = Sumuj(r.Rodzaje[1], Metoda);
    s.B = Sumuj(r.Rodzaje[2], Metoda);
    s.C = Sumuj(r.Rodzaje[3], Metoda);
    return s;
}

bool Bierze(TPodstawaStazu Podstawa, int Rodzaj)
{
    switch (Podstawa) {
    case TPodstawaStazu::psGlowna:
        return false;
    case TPodstawaStazu::psZatrudnienie:
        return Rodzaj == 1;
    case TPodstawaStazu::psWszystkie:
        return Rodzaj >= 1 && Rodzaj <= 5;
    }
    return false;
}

namespace {

// The runs a basis counts, before uniting: the counted pieces of the
// employment periods and the extra lines of the basis, in order of date-from.
std::vector<TOdcinekStazu> RunyPodstawy(const TRekordStazu& Rekord, TPodstawaStazu Podstawa)
{
    std::vector<TOdcinekStazu> wszystkie = Rozloz(Rekord).Zaliczone;
    for (const TOkresDoliczany& d : Rekord.Doliczane) {
        if (d.Od <= d.Do && Bierze(Podstawa, d.Rodzaj))
            wszystkie.push_back({d.Od, d.Do});
    }
    std::sort(wszystkie.begin(), wszystkie.end(),
              [](const TOdcinekStazu& a, const TOdcinekStazu& b) { return a.Od < b.Od; });
    return wszystkie;
}

} // namespace

std::vector<TOdcinekStazu> Odcinki(const TRekordStazu& Rekord, TPodstawaStazu Podstawa)
{
    // Runs that overlap or follow day after day make one stretch.
    std::vector<TOdcinekStazu> wynik;
    for (const TOdcinekStazu& o : RunyPodstawy(Rekord, Podstawa)) {
        if (!wynik.empty() && std::int64_t(o.Od) <= std::int64_t(wynik.back().Do) + 1)
            wynik.back().Do = std::max(wynik.back().Do, o.Do);
        else
            wynik.push_back(o);
    }
    return wynik;
}

std::vector<TOdcinekStazu> Nakladki(const TRekordStazu& Rekord, TPodstawaStazu Podstawa)
{
    // Walking the runs by date-from with the furthest end so far: a run that
    // starts on or before that end shares days with an earlier one.
    std::vector<TOdcinekStazu> wynik;
    std::optional<std::int64_t> koniec;
    for (const TOdcinekStazu& o : RunyPodstawy(Rekord, Podstawa)) {
        if (koniec && o.Od <= *koniec) {
            const TOdcinekStazu wspolne{o.Od, TDzien(std::min<std::int64_t>(o.Do, *koniec))};
            if (!wynik.empty() && std::int64_t(wspolne.Od) <= std::int64_t(wynik.back().Do) + 1)
                wynik.back().Do = std::max(wynik.back().Do, wspolne.Do);
            else
                wynik.push_back(wspolne);
        }
        koniec = std::max<std::int64_t>(koniec.value_or(o.Do), o.Do);
    }
    return wynik;
}

TKwotaStazu ObliczPodstawe(const TRekordStazu& Rekord, TPodstawaStazu Podstawa, TMetodaStazu Metoda)
{
    return Sumuj(Odcinki(Rekord, Podstawa), Metoda);
}

QString NazwaRodzajuDoliczanego(int Rodzaj)
{
    switch (Rodzaj) {
    case 1:
        return QStringLiteral("zatrudnienie równoległe");
    case 2:
        return QStringLiteral("umowa zlecenie, agencyjna lub o świadczenie usług");
    case 3:
        return QStringLiteral("działalność gospodarcza lub współpraca");
    case 4:
        return QStringLiteral("praca za granicą");
    case 5:
        return QStringLiteral("inny okres z art. 302¹ KP");
    default:
        return QString();
    }
}

} // namespace RekordStazu

std::int64_t TSumyStazu::LataOgolem() const
{
    return RekordStazu::Zloz(Ogolem, Metoda).Lat;
}
