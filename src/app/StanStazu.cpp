// Seniority as of a day, by a method; threshold texts.
#include "StanStazu.h"

#include "OkresyCzasowe.h"

#include <algorithm>
#include <climits>

namespace {

// Clamps both totals to 0..INT_MAX before narrowing, so a negative sum becomes 0 and a huge one
// does not wrap.
TLataMiesiaceDni Zloz(std::int64_t Miesiecy, std::int64_t Dni)
{
    const auto nasyc = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, INT_MAX)); };
    return NaLata(nasyc(Miesiecy), nasyc(Dni));
}

} // namespace

namespace StanStazu {

TStazRekordu Oblicz(TOkresyCzasowe& Okresy, std::optional<TDzien> Dzien, TMetodaStazu Metoda)
{
    // Runs for both methods, though the result is returned just for the calendar one without a
    // day; it works on the caller's own non-const collection.
    const TStazRekordu calosc = ObliczStaz(Okresy);
    if (Metoda == TMetodaStazu::msKalendarzowa) {
        if (!Dzien)
            return calosc;
        // The cut is made on a copy, which lives until ObliczStaz returns.
        return ObliczStaz(*RekordStazu::KopiaNaDzien(Okresy, *Dzien));
    }
    const TSumyStazu s = RekordStazu::Oblicz(RekordStazu::NaDzien(RekordStazu::Z(Okresy), Dzien),
                                             TMetodaStazu::msRocznicowa);
    TStazRekordu w;
    w.Ogolem = Zloz(s.Miesiecy, s.Dni);
    w.A = Zloz(s.AMiesiecy, s.ADni);
    w.B = Zloz(s.BMiesiecy, s.BDni);
    w.C = Zloz(s.CMiesiecy, s.CDni);
    return w;
}

// The same total as Ogolem of the anniversary branch in Oblicz, but without ObliczStaz, so a const
// collection will do.
TLataMiesiaceDni Rocznicowo(const TOkresyCzasowe& Okresy, std::optional<TDzien> Dzien)
{
    const TSumyStazu s = RekordStazu::Oblicz(RekordStazu::NaDzien(RekordStazu::Z(Okresy), Dzien),
                                             TMetodaStazu::msRocznicowa);
    return Zloz(s.Miesiecy, s.Dni);
}

QString WierszRocznicowy(const TLataMiesiaceDni& Liczby)
{
    return QStringLiteral("Metodą rocznicową: %1 lat, %2 mies., %3 dni")
        .arg(Liczby.Lat)
        .arg(Liczby.Miesiecy)
        .arg(Liczby.Dni);
}

// A threshold without a date gives an empty text.
QString TekstProgu(const TProgStazu& Prog)
{
    if (!Prog.Data)
        return QString();
    QString t = QStringLiteral("%1 lat: %2").arg(Prog.Lata).arg(Daty::Formatuj(*Prog.Data));
    if (Prog.Prognoza)
        t += QStringLiteral(" (prognoza)");
    return t;
}

std::vector<TProgStazu> Progi(const TOkresyCzasowe& Okresy, TMetodaStazu Metoda)
{
    return ProgiStazu::Progi(RekordStazu::Z(Okresy), ProgiStazu::Standardowe(), Metoda);
}

std::optional<TMetodaStazu> MetodaZNazwy(const QString& Nazwa)
{
    if (Nazwa == u"calendar")
        return TMetodaStazu::msKalendarzowa;
    if (Nazwa == u"anniversary")
        return TMetodaStazu::msRocznicowa;
    return std::nullopt;
}

// Counts each excluded day of the period once, provided the subperiods come in order of Od. In a
// period of days 1 to 31, excluded 5-10 and 8-15 give 6, then 5 (from 11), so 11.
std::int64_t DniNiezaliczone(const TOkresStazu& Okres, const TRekordStazu& Rekord)
{
    std::int64_t dni = 0;
    std::int64_t doKtorego = std::int64_t(Okres.Od) - 1; // days up to here are counted already
    for (const TPodokresStazu& s : Okres.Podokresy) {
        if (!Rekord.NiezaliczanyRodzaj(s.Typ) || s.Od > s.Do)
            continue;
        const std::int64_t od = std::max<std::int64_t>({s.Od, Okres.Od, doKtorego + 1});
        const std::int64_t doo = std::min<std::int64_t>(s.Do, Okres.Do);
        // Empty when the subperiod lies outside the period or was counted already; doKtorego then
        // stays, so it never moves back.
        if (od <= doo) {
            dni += doo - od + 1;
            doKtorego = doo;
        }
    }
    return dni;
}

} // namespace StanStazu
