// The extra lines of a record in its file: section [Doliczane] with one
// line per period and a section of details for each line that has any.
#pragma once

#include "model/RekordStazu.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class IIniStore;

namespace OkresyDoliczane {

inline const QString Sekcja = QStringLiteral("Doliczane");

// A line the load refused, and why, in Polish.
struct TOdrzucona
{
    QString Klucz;
    QString Wartosc;
    QString Powod;
    QString Sekcja; // a details section ("Doliczane0"); empty for the section itself
};

// The lines of the section in their order, read by their keys up to the
// first one missing; a line that does not parse, is reversed, has an unknown
// kind or lies outside [Min, Max] is refused and listed in Odrzucone, and so
// is the first missing key when "Count" promises more lines (the count sizes
// nothing). Przyjete, when given, receives for each key read whether its
// line was taken. A file without the section has no lines.
std::vector<TOkresDoliczany> Wczytaj(const IIniStore& Ini, TDzien Min, TDzien Max,
                                     std::vector<TOdrzucona>& Odrzucone,
                                     std::vector<bool>* Przyjete = nullptr);

// The names of the detail keys of a line, as a load reads them.
const QStringList& KluczeSzczegolow();

// The index k of a details section "Doliczane" + k as the load names it
// (decimal, no leading zero), or -1.
int IndeksSekcji(const QString& Nazwa);

// Why a line's value is refused (Polish), or nothing with the line parsed
// into Okres (its details untouched). An empty value is a line missing.
std::optional<QString> Powod(const QString& Wartosc, TDzien Min, TDzien Max,
                             TOkresDoliczany& Okres);

// Replaces the section and the details sections with the lines given;
// without lines nothing of them is left in the file.
void Zapisz(IIniStore& Ini, const std::vector<TOkresDoliczany>& Okresy);

// The line "from;to;kind" of a period.
QString Linia(const TOkresDoliczany& Okres);

// The section itself or one of its details sections ("Doliczane0", ...).
bool SekcjaDoliczanych(const QString& Nazwa);

} // namespace OkresyDoliczane
