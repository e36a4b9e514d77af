// A person's highest completed school as a record keeps it (section
// [Wyksztalcenie]) and the years of work it is credited with for leave.
#pragma once

#include "model/Daty.h"
#include "model/OkresyDoliczane.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class IIniStore;

struct TWyksztalcenie
{
    int Poziom = 0; // 1 to 6, see Wyksztalcenie::NazwaPoziomu
    TDzien Od = 0;  // attended from
    TDzien Do = 0;  // completed on
    int Lata = 0;   // programme length in years; needed for levels 1 and 2, 0 when not given
    bool operator==(const TWyksztalcenie&) const = default;
};

namespace Wyksztalcenie {

inline const QString Sekcja = QStringLiteral("Wyksztalcenie");

// Highest and lowest programme length a file may give.
inline constexpr int kLataMin = 1;
inline constexpr int kLataMax = 9;

// The codes a record may give: 1 "zasadnicza (branżowa) szkoła zawodowa",
// 2 "średnia szkoła zawodowa", 3 "średnia szkoła ogólnokształcąca",
// 4 "szkoła policealna", 5 "szkoła wyższa", 6 the secondary vocational school
// for graduates of a basic one (added later, hence out of order).
inline constexpr int kPoziomMax = 6;
// The levels in the order a list shows them: 1, 2, 6, 3, 4, 5.
const QList<int>& Poziomy();

// The name of a level; empty for any other code.
QString NazwaPoziomu(int Poziom);

// Whether a school of this level needs its programme length (levels 1 and 2).
bool ZDlugosciaProgramu(int Poziom);

// Years of work the school is credited with for leave: the programme
// length up to 3 (level 1) or up to 5 (level 2), then 4, 6 and 8 years
// (levels 3 to 5); level 6 counts 5 years whatever its length.
int LataZaliczone(const TWyksztalcenie& Szkola);

// Why the school cannot be taken (Polish), with the key at fault and its
// value in Odrzucona, or nothing when it can.
std::optional<QString> Powod(const TWyksztalcenie& Szkola, TDzien Min, TDzien Max);

// The section of the file: nothing without it; a section that does not
// parse (unknown level, dates missing, reversed or outside [Min, Max], no
// programme length for levels 1 and 2) gives nothing too and says why in
// Odrzucona.
std::optional<TWyksztalcenie> Wczytaj(const IIniStore& Ini, TDzien Min, TDzien Max,
                                      std::optional<OkresyDoliczane::TOdrzucona>& Odrzucona);

// The same from the section's values, as Wartosc gives them by key (empty
// for a missing key).
std::optional<TWyksztalcenie> Parsuj(const std::function<QString(const QString& Klucz)>& Wartosc,
                                     TDzien Min, TDzien Max,
                                     std::optional<OkresyDoliczane::TOdrzucona>& Odrzucona);

// Writes the school into the section (keys "Poziom", "Od", "Do", then
// "Lata" when given), keeping the section where it stands in the file;
// without a school the section goes.
void Zapisz(IIniStore& Ini, const std::optional<TWyksztalcenie>& Szkola);

} // namespace Wyksztalcenie
