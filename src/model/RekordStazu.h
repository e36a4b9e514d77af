// A plain copy of a record's periods, cut at a day, and its totals by the
// calendar method (the collection's own arithmetic) or the anniversary method.
#pragma once

#include "model/Daty.h"
#include "model/StazPracy.h"

#include <QString>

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

// A period counted beside the employment periods, which may overlap them and
// each other: a second employment, a civil-law contract, sole trade, work
// abroad or another period the Labour Code counts into seniority.
struct TOkresDoliczany
{
    TDzien Od = 0;
    TDzien Do = 0;
    int Rodzaj = 0; // 1 to 5, see RekordStazu::NazwaRodzajuDoliczanego
    QString Platnik;
    QString Dokument;
    QString Uwagi;
    // The day the line's document was presented to the employer, when known.
    std::optional<TDzien> Przedlozono;
    bool operator==(const TOkresDoliczany&) const = default;
};

// Which days a total counts: the employment periods alone, with the parallel
// employments (extra lines of kind 1), or with every extra line.
enum class TPodstawaStazu
{
    psGlowna,
    psZatrudnienie,
    psWszystkie,
};

// The periods in the collection's order and the not-counted flags of kinds
// A, B and C (index 1 to 3; index 0 unused); the extra lines beside them.
struct TRekordStazu
{
    std::vector<TOkresStazu> Okresy;
    bool Niezaliczany[4] = {false, false, false, false};
    std::vector<TOkresDoliczany> Doliczane;

    bool NiezaliczanyRodzaj(int Typ) const { return Typ >= 1 && Typ <= 3 && Niezaliczany[Typ]; }
};

// A run of days, both ends included.
struct TOdcinekStazu
{
    TDzien Od = 0;
    TDzien Do = 0;
    bool operator==(const TOdcinekStazu&) const = default;
};

// What the calculation measures: the joined periods with their not-counted
// sub-periods cut out (the counted pieces, in order of days), and the
// sub-periods of each kind as the joined periods hold them.
struct TRozkladStazu
{
    std::vector<TOdcinekStazu> Zaliczone;
    std::vector<TOdcinekStazu> Rodzaje[4]; // kinds 1 to 3; index 0 unused
};

// Months and loose days of a list of runs, and how many runs made them.
struct TKwotaStazu
{
    std::int64_t Miesiecy = 0;
    std::int64_t Dni = 0;
    int Odcinkow = 0;
    bool operator==(const TKwotaStazu&) const = default;
};

// The total and the three kind totals by one method.
struct TSumyStazu
{
    TMetodaStazu Metoda = TMetodaStazu::msKalendarzowa;
    TKwotaStazu Ogolem, A, B, C;

    // Whole years of the total, folded by the method's rule.
    std::int64_t LataOgolem() const;
    bool operator==(const TSumyStazu&) const = default;
};

namespace RekordStazu {

// The collection's entries and flags as the calculation takes them: as they
// stand when sorted, disjoint and within the default bounds, otherwise as an
// ordered copy of the collection keeps them.
TRekordStazu Z(const TOkresyCzasowe& Okresy);

// The record as of day D: periods, sub-periods and extra lines that start
// after D are dropped, those that end after D end at D. Without D the record
// as it is.
TRekordStazu NaDzien(const TRekordStazu& Rekord, std::optional<TDzien> D);

// The collection cut the same way, as a new collection with the same
// not-counted flags, for the program's own calculation.
std::unique_ptr<TOkresyCzasowe> KopiaNaDzien(const TOkresyCzasowe& Okresy, TDzien D);

// The run from Od to Do (both included) by the anniversary method: the m-th
// anniversary of the day before Od is that day's number in the month m months
// later, or that month's last day, and always that month's last day when the
// day before Od is the last of its month (a run from the 1st); whole months
// are the last anniversary not after Do, loose days the rest. A reversed run
// gives zeros.
void ObliczRocznicowo(TDzien Od, TDzien Do, int& Miesiecy, int& Dni);

// Months and loose days of one run by the given method.
void Odcinek(TMetodaStazu Metoda, TDzien Od, TDzien Do, int& Miesiecy, int& Dni);

// Joins adjacent periods (a period beginning the day after the one before
// ends; reversed entries join nothing) and cuts the not-counted sub-periods
// out of each joined one. When two periods join, the second one's
// sub-periods come along only if none of them shares a day with those
// already there, as one nested collection merges into another.
TRozkladStazu Rozloz(const TRekordStazu& Rekord);

// Each run measured by the method and added up.
TKwotaStazu Sumuj(const std::vector<TOdcinekStazu>& Odcinki, TMetodaStazu Metoda);

// Folded into years, months and days. The calendar method always turns 30
// days into a month; by anniversaries a single run keeps its loose days, and
// only a sum of two or more runs turns 30 loose days into a month.
TLataMiesiaceDni Zloz(const TKwotaStazu& Kwota, TMetodaStazu Metoda);

// The total and the kind totals of the record by the method (the
// employment periods alone; the extra lines do not count here).
TSumyStazu Oblicz(const TRekordStazu& Rekord, TMetodaStazu Metoda);

// The days a basis counts, as stretches of days that follow day after day:
// the counted pieces of the employment periods united with the extra lines
// the basis takes, each day once.
std::vector<TOdcinekStazu> Odcinki(const TRekordStazu& Rekord, TPodstawaStazu Podstawa);

// The days of a basis that two or more of its runs cover (employment pieces
// and extra lines, or extra lines among themselves), as stretches: the days
// the basis counts once although several lines hold them.
std::vector<TOdcinekStazu> Nakladki(const TRekordStazu& Rekord, TPodstawaStazu Podstawa);

// The total of a basis by the method: each stretch one piece.
TKwotaStazu ObliczPodstawe(const TRekordStazu& Rekord, TPodstawaStazu Podstawa,
                           TMetodaStazu Metoda);

// Does the basis take extra lines of this kind?
bool Bierze(TPodstawaStazu Podstawa, int Rodzaj);

// "zatrudnienie równoległe", ... for kinds 1 to 5; empty for any other.
QString NazwaRodzajuDoliczanego(int Rodzaj);

} // namespace RekordStazu
