// Seniority as of a day and by a method, thresholds and the texts that show
// them, shared by the summary tab, the timeline and the command-line tool.
#pragma once

#include "core/Podsumowanie.h"
#include "model/ProgiStazu.h"
#include "model/RekordStazu.h"
#include "model/Uprawnienia.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TOkresyCzasowe;

namespace StanStazu {

// Runs the collection's own calculation (its totals stay those of the whole
// record, as the printed report reads them) and returns the engine's totals
// as of the day by the method, folded by the method's rule.
TStazRekordu Oblicz(TOkresyCzasowe& Okresy, std::optional<TDzien> Dzien, TMetodaStazu Metoda);

// The overall total by the anniversary method, folded, without touching the
// collection's totals.
TLataMiesiaceDni Rocznicowo(const TOkresyCzasowe& Okresy, std::optional<TDzien> Dzien);

// "Metodą rocznicową: 3 lat, 4 mies., 7 dni".
QString WierszRocznicowy(const TLataMiesiaceDni& Liczby);

// "10 lat: 30-07-2019", with " (prognoza)" for a projection; empty without a day.
QString TekstProgu(const TProgStazu& Prog);

// The standard thresholds of the record by the method.
std::vector<TProgStazu> Progi(const TOkresyCzasowe& Okresy, TMetodaStazu Metoda);

// The caption of a basis: "Ogółem" for the employment periods alone,
// "Zatrudnienie z okresami równoległymi", "Łącznie z okresami z art. 302¹ KP".
QString NazwaPodstawy(TPodstawaStazu Podstawa);

// The total of a basis for the record as given, folded by the method's rule.
TLataMiesiaceDni SumaPodstawy(const TRekordStazu& Rekord, TPodstawaStazu Podstawa,
                              TMetodaStazu Metoda);

// The two blocks that follow the nine lines when the record has extra lines:
// "Zatrudnienie z okresami równoległymi" and "Łącznie z okresami z art. 302¹
// KP", each with its figures, for the record as given (already cut at the
// as-of day); nothing without extra lines.
QStringList BlokiDoliczanych(const TRekordStazu& Rekord, TMetodaStazu Metoda);

// The standard thresholds of the record with its extra lines, by the basis.
std::vector<TProgStazu> Progi(const TOkresyCzasowe& Okresy,
                              const std::vector<TOkresDoliczany>& Doliczane,
                              TMetodaStazu Metoda, TPodstawaStazu Podstawa);

// "calendar" and "anniversary" (the command line's names).
std::optional<TMetodaStazu> MetodaZNazwy(const QString& Nazwa);

// "public" and "other" (the command line's names).
std::optional<TSektorPracodawcy> SektorZNazwy(const QString& Nazwa);

// "main", "employment" and "all" (the command line's names).
std::optional<TPodstawaStazu> PodstawaZNazwy(const QString& Nazwa);

// Days of a period that its not-counted sub-periods (by the collection's
// flags) leave out of the count, each day once.
std::int64_t DniNiezaliczone(const TOkresStazu& Okres, const TRekordStazu& Rekord);

// The entitlements as lines: "Staż urlopowy", its figures, the school and
// its credited years, "Wymiar urlopu: 20 dni", "Wymiar 26 dni od: ...",
// "Dodatek za wieloletnią pracę: P %", "Następny próg dodatku: Q % od ...",
// "Nagroda jubileuszowa należna: ..." (an award the rules' first day made
// due), "Nagroda jubileuszowa: N lat od ..., R %", the warning, the lines
// presented too late, then the basis, the employer (with lines of kinds 2
// to 5) and the rule the days were found by; each line that needs a day
// only when it has one.
QStringList WierszeUprawnien(const TUprawnienia& U);

// "arytmetyką podsumowania", "regułą rocznicową (art. 112 KC)".
QString NazwaMetodyDat(TMetodaStazu Metoda);
// "Daty uprawnień liczone regułą rocznicową (art. 112 KC)", ...
QString WierszMetodyDat(TMetodaStazu Metoda);
// "jednostka sektora finansów publicznych", "inny niż ...".
QString NazwaSektora(TSektorPracodawcy Sektor);

// "uwaga: próg przekroczony po doliczeniu okresów".
QString OstrzezenieOProgach();

// The day with " (prognoza)" when the threshold behind it is a projection.
QString DzienProgu(TDzien Dzien, bool Prognoza);

} // namespace StanStazu
