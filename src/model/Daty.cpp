// Day numbers, the proleptic Gregorian calendar and the "dd-MM-yyyy" pattern.
#include "model/Daty.h"

#include <QDate>
#include <climits>
#include <cmath>

namespace Daty {

namespace {

// Day number of 01-01-1970, the epoch of the civil-date arithmetic below.
constexpr std::int64_t Dzien1970 = 25569;

std::optional<TDzien> g_staleDzisiaj;

bool CyfryAscii(QStringView tekst, qsizetype od, qsizetype ile, int& wynik)
{
    wynik = 0;
    for (qsizetype i = od; i < od + ile; ++i) {
        const char16_t c = tekst[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        wynik = wynik * 10 + (c - u'0');
    }
    return true;
}

} // namespace

TDzien Obetnij(TDateTime data)
{
    if (std::isnan(data))
        return 0;
    if (data >= 2147483647.0)
        return INT_MAX;
    if (data <= -2147483648.0)
        return INT_MIN;
    return static_cast<TDzien>(std::trunc(data));
}

bool RokPrzestepny(std::int64_t rok)
{
    return (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
}

int DniWMiesiacu(std::int64_t rok, int miesiac)
{
    static constexpr int dni[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (miesiac < 1 || miesiac > 12)
        return 0;
    if (miesiac == 2 && RokPrzestepny(rok))
        return 29;
    return dni[miesiac - 1];
}

TDataCywilna Rozkoduj(TDzien dzien)
{
    // Days-to-civil over 400-year eras; 64-bit so every 32-bit day number fits.
    const std::int64_t z = std::int64_t(dzien) - Dzien1970 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

std::optional<TDzien> Zakoduj(std::int64_t rok, int miesiac, int dzien)
{
    if (miesiac < 1 || miesiac > 12 || dzien < 1 || dzien > DniWMiesiacu(rok, miesiac))
        return std::nullopt;
    if (rok < -6000000 || rok > 6000000)
        return std::nullopt;
    const std::int64_t y = rok - (miesiac <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (miesiac > 2 ? miesiac - 3 : miesiac + 9) + 2) / 5 + dzien - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t wynik = era * 146097 + doe - 719468 + Dzien1970;
    if (wynik < INT_MIN || wynik > INT_MAX)
        return std::nullopt;
    return TDzien(wynik);
}

QString Formatuj(TDzien dzien)
{
    const TDataCywilna c = Rozkoduj(dzien);
    if (c.rok < 0 || c.rok > 9999)
        return QString::asprintf("%02d-%02d-%04lld", c.dzien, c.miesiac,
                                 static_cast<long long>(c.rok));
    // The usual years written digit by digit: a tree of many periods formats
    // two dates per row.
    const int r = int(c.rok);
    const char16_t znaki[10] = {char16_t(u'0' + c.dzien / 10),
                                char16_t(u'0' + c.dzien % 10),
                                u'-',
                                char16_t(u'0' + c.miesiac / 10),
                                char16_t(u'0' + c.miesiac % 10),
                                u'-',
                                char16_t(u'0' + r / 1000),
                                char16_t(u'0' + r / 100 % 10),
                                char16_t(u'0' + r / 10 % 10),
                                char16_t(u'0' + r % 10)};
    return QString(reinterpret_cast<const QChar*>(znaki), 10);
}

std::optional<TDzien> Parsuj(QStringView tekst)
{
    if (tekst.size() != 10 || tekst[2] != u'-' || tekst[5] != u'-')
        return std::nullopt;
    int d = 0, m = 0, r = 0;
    if (!CyfryAscii(tekst, 0, 2, d) || !CyfryAscii(tekst, 3, 2, m) || !CyfryAscii(tekst, 6, 4, r))
        return std::nullopt;
    if (r < 1)
        return std::nullopt;
    return Zakoduj(r, m, d);
}

TDzien Dzisiaj()
{
    if (g_staleDzisiaj)
        return *g_staleDzisiaj;
    return TDzien(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

void UstawDzisiaj(std::optional<TDzien> staly)
{
    g_staleDzisiaj = staly;
}

} // namespace Daty
