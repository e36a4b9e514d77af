// A plain copy of a record's periods, cut at a day, and its totals by the
// calendar method (the collection's own arithmetic) or the anniversary method.
#pragma once

#include "Daty.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TOkresyCzasowe;

// How the length of one run of days is expressed in months and days.
enum class TMetodaStazu
{
    msKalendarzowa, // whole calendar months and the days of partial first and last months
    msRocznicowa,   // months from day-before-start to its monthly anniversaries, then loose days
};

struct TPodokresStazu
{
    TDzien Od = 0;
    TDzien Do = 0;
    int Typ = 0;
};

struct TOkresStazu
{
    TDzien Od = 0;
    TDzien Do = 0;
    int Typ = 0;
    // A period with a nested collection, even an empty one, keeps it here;
    // the calculation treats "none" and "empty" alike.
    bool MaPodokresy = false;
    std::vector<TPodokresStazu> Podokresy;
};

// The periods in the collection's order and the not-counted flags of kinds
// A, B and C (index 1 to 3; index 0 unused).
struct TRekordStazu
{
    std::vector<TOkresStazu> Okresy;
    bool Niezaliczany[4] = {false, false, false, false};

    bool NiezaliczanyRodzaj(int Typ) const { return Typ >= 1 && Typ <= 3 && Niezaliczany[Typ]; }
};

// The eight totals of the calculation, as months and loose days.
struct TSumyStazu
{
    std::int64_t Miesiecy = 0, Dni = 0;
    std::int64_t AMiesiecy = 0, ADni = 0;
    std::int64_t BMiesiecy = 0, BDni = 0;
    std::int64_t CMiesiecy = 0, CDni = 0;

    // Whole years of the total after folding 30 days to a month, 12 months to a year.
    std::int64_t LataOgolem() const { return (Miesiecy + Dni / 30) / 12; }
    bool operator==(const TSumyStazu&) const = default;
};

namespace RekordStazu {

// Reads the collection through its public interface, entries and flags.
TRekordStazu Z(const TOkresyCzasowe& Okresy);

// The record as of day D: periods and sub-periods that start after D are
// dropped, those that end after D end at D. Without D the record as it is.
TRekordStazu NaDzien(const TRekordStazu& Rekord, std::optional<TDzien> D);

// The collection cut the same way, as a new collection with the same
// not-counted flags, for the program's own calculation.
std::unique_ptr<TOkresyCzasowe> KopiaNaDzien(const TOkresyCzasowe& Okresy, TDzien D);

// The run from Od to Do (both included) by the anniversary method: the m-th
// anniversary of the day before Od is that day's number in the month m months
// later, or that month's last day; whole months are the last anniversary not
// after Do, loose days the rest. A reversed run gives zeros.
void ObliczRocznicowo(TDzien Od, TDzien Do, int& Miesiecy, int& Dni);

// Months and loose days of one run by the given method.
void Odcinek(TMetodaStazu Metoda, TDzien Od, TDzien Do, int& Miesiecy, int& Dni);

// The totals as the collection's calculation forms them: adjacent periods
// joined, the stretches between not-counted sub-periods summed, every
// sub-period added to its kind; each run measured by the method.
TSumyStazu Oblicz(const TRekordStazu& Rekord, TMetodaStazu Metoda);

} // namespace RekordStazu
