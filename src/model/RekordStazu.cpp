// Plain record copies, cutting at a day, and totals by either method.
#include "RekordStazu.h"

#include "OkresyCzasowe.h"
#include "StazPracy.h"

#include <algorithm>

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
    TRekordStazu r;
    r.Niezaliczany[1] = Okresy.ANiezaliczany();
    r.Niezaliczany[2] = Okresy.BNiezaliczany();
    r.Niezaliczany[3] = Okresy.CNiezaliczany();
    r.Okresy.reserve(std::size_t(Okresy.Count()));
    for (int i = 0; i < Okresy.Count(); ++i) {
        TDateTime od, doo;
        std::uint8_t typ;
        Okresy.PodajZakres(i, od, doo, typ);
        TOkresStazu o{Dzien(od), Dzien(doo), typ, false, {}};
        if (const TOkresyCzasowe* pod = Okresy.PodajOkresCzasowy(i)) {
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
    const Daty::TDataCywilna pe = Daty::Rozkoduj(TDzien(e));
    const Daty::TDataCywilna pt = Daty::Rozkoduj(Do);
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

TSumyStazu Oblicz(const TRekordStazu& Rekord, TMetodaStazu Metoda)
{
    // Adjacent periods joined first, as the calculation does on its copy.
    struct TPolaczony
    {
        TDzien Od, Do;
        std::vector<TPodokresStazu> Podokresy;
        bool MaPodokresy;
    };
    std::vector<TPolaczony> okresy;
    okresy.reserve(Rekord.Okresy.size());
    for (const TOkresStazu& o : Rekord.Okresy) {
        if (!okresy.empty() && std::int64_t(okresy.back().Do) + 1 == o.Od) {
            TPolaczony& cel = okresy.back();
            cel.Do = o.Do;
            if (o.MaPodokresy) {
                cel.MaPodokresy = true;
                cel.Podokresy.insert(cel.Podokresy.end(), o.Podokresy.begin(), o.Podokresy.end());
            }
            continue;
        }
        okresy.push_back({o.Od, o.Do, o.Podokresy, o.MaPodokresy});
    }

    TSumyStazu s;
    const auto dodaj = [Metoda](std::int64_t& m, std::int64_t& d, std::int64_t od,
                                std::int64_t doo) {
        int mm = 0, dd = 0;
        Odcinek(Metoda, TDzien(od), TDzien(doo), mm, dd);
        m += mm;
        d += dd;
    };
    for (const TPolaczony& e : okresy) {
        // Reversed entries (hand-edited files) count for nothing.
        if (e.Od > e.Do)
            continue;
        std::int64_t r = e.Od;
        bool pominiety = false;
        for (const TPodokresStazu& p : e.Podokresy) {
            if (p.Od > p.Do)
                continue;
            if (Rekord.NiezaliczanyRodzaj(p.Typ)) {
                pominiety = true;
                const std::int64_t koniec = std::min<std::int64_t>(std::int64_t(p.Od) - 1, e.Do);
                if (r <= koniec)
                    dodaj(s.Miesiecy, s.Dni, r, koniec);
                r = std::max<std::int64_t>(r, std::int64_t(p.Do) + 1);
            }
            switch (p.Typ) {
            case 1:
                dodaj(s.AMiesiecy, s.ADni, p.Od, p.Do);
                break;
            case 2:
                dodaj(s.BMiesiecy, s.BDni, p.Od, p.Do);
                break;
            case 3:
                dodaj(s.CMiesiecy, s.CDni, p.Od, p.Do);
                break;
            default:
                break;
            }
        }
        if (!pominiety)
            dodaj(s.Miesiecy, s.Dni, e.Od, e.Do);
        else if (r <= e.Do)
            dodaj(s.Miesiecy, s.Dni, r, e.Do);
    }
    return s;
}

} // namespace RekordStazu
