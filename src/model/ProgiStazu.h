// The days on which a record's seniority reaches whole numbers of years: the
// leave threshold and the jubilee awards, found by bisection over days.
#pragma once

#include "model/RekordStazu.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TProgStazu
{
    int Lata = 0;
    // The first day the total as of that day reaches Lata years; none when the
    // record has no periods or the day would pass the last representable day.
    std::optional<TDzien> Data;
    // The day lies after the last period's end: reached only if that period goes on.
    bool Prognoza = false;
    bool operator==(const TProgStazu&) const = default;
};

namespace ProgiStazu {

// 10 (leave of 26 days) and 20, 25, 30, 35, 40, 45 (jubilee awards).
const std::vector<int>& Standardowe();

// The threshold day of Lata years of the basis. When the record as it
// stands falls short, the line of the basis that ends last is taken to go on
// (date-to moved forward; an employment period keeps its sub-periods and
// wins a tie with an extra line) and the day found is a projection.
TProgStazu Prog(const TRekordStazu& Rekord, int Lata, TMetodaStazu Metoda,
                TPodstawaStazu Podstawa = TPodstawaStazu::psGlowna);

// The whole years a measure gives the record cut at day D (the record as
// given already cut there). It must never fall as D moves on.
using TMiaraLat = std::function<std::int64_t(const TRekordStazu& NaDzien, TDzien D)>;

// Prog with the years taken from Miara in place of the basis's total; the
// basis still names the lines that bound the search and go on past the end.
// A measure that may still grow after every line has ended (a school's
// credit from the day it was completed) names the last such day in RosnieDo.
// The day found is the first one reached with the last line going on; it is
// a projection unless the record as it stands reaches it by then too.
TProgStazu Prog(const TRekordStazu& Rekord, int Lata, TPodstawaStazu Podstawa,
                const TMiaraLat& Miara, std::optional<TDzien> RosnieDo = std::nullopt);

// The record with the basis's line that ends last taken to go on to the
// last representable day (an employment period wins a tie and keeps its
// sub-periods); as it is without lines.
TRekordStazu Dalej(const TRekordStazu& Rekord, TPodstawaStazu Podstawa);

// Prog for each of Lata, in that order.
std::vector<TProgStazu> Progi(const TRekordStazu& Rekord, const std::vector<int>& Lata,
                              TMetodaStazu Metoda,
                              TPodstawaStazu Podstawa = TPodstawaStazu::psGlowna);

} // namespace ProgiStazu
