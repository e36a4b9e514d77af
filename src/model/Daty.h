// Day numbers (days since 30-12-1899), the floating-point date type and the
// one place where dates are formatted and parsed as "dd-MM-yyyy".
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// A calendar day as a day count with the epoch 30-12-1899 (time part zero).
using TDateTime = double;
// The same day as a whole number; 01-01-2000 is 36526.
using TDzien = std::int32_t;

namespace Daty {

inline constexpr TDzien DzienMin = 0;      // 30-12-1899
inline constexpr TDzien DzienMax = 999999; // 25-11-4637
inline constexpr QStringView Wzorzec = u"dd-MM-yyyy";

struct TDataCywilna
{
    std::int64_t rok;
    int miesiac; // 1..12
    int dzien;   // 1..31
};

// Truncates toward zero; values beyond the 32-bit range saturate and NaN gives 0.
TDzien Obetnij(TDateTime data);

// Gregorian calendar (proleptic), valid for every 32-bit day number.
TDataCywilna Rozkoduj(TDzien dzien);
std::optional<TDzien> Zakoduj(std::int64_t rok, int miesiac, int dzien);
int DniWMiesiacu(std::int64_t rok, int miesiac);
bool RokPrzestepny(std::int64_t rok);

// "dd-MM-yyyy"; years outside 0..9999 are written with as many digits as they need.
QString Formatuj(TDzien dzien);
inline QString Formatuj(TDateTime data)
{
    return Formatuj(Obetnij(data));
}

// Strict: exactly two digits, "-", two digits, "-", four digits, a real date.
std::optional<TDzien> Parsuj(QStringView tekst);

// Today's day number, from one replaceable clock (tests fix it).
TDzien Dzisiaj();
void UstawDzisiaj(std::optional<TDzien> staly);

} // namespace Daty
