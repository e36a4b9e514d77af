// What a person's seniority entitles to on a day: the leave seniority with
// the school's credit and the leave of 20 or 26 days, the long-service
// allowance and the next jubilee award, on scales a site may change.
#pragma once

#include "model/ProgiStazu.h"
#include "model/RekordStazu.h"
#include "model/StazPracy.h"
#include "model/Wyksztalcenie.h"

#include <QStringList>
#include <optional>
#include <vector>

class IIniStore;

struct TNagrodaJubileuszowa
{
    int Lata = 0;
    int Procent = 0; // of the monthly pay
    bool operator==(const TNagrodaJubileuszowa&) const = default;
};

// The scales of the allowance and the awards ("data.ini", sections
// "Dodatek" and "Nagrody"). The allowance starts after Od years at Od
// percent (5 years, 5 %), grows by Krok percent each further year and stops
// at Max percent.
struct TSkaleUprawnien
{
    int DodatekOd = 5;
    int DodatekKrok = 1;
    int DodatekMax = 20;
    std::vector<TNagrodaJubileuszowa> Nagrody{{20, 75},  {25, 100}, {30, 150},
                                              {35, 200}, {40, 300}, {45, 400}};

    // Missing keys keep the defaults above. Under "Nagrody" a key is a number
    // of years (1 to 99) and its value the percentage; 0 takes that award out
    // of the scale. A value that is no whole number in range also keeps the
    // default, and Bledy, when given, receives a line in Polish for it
    // ("[Dodatek] Od=10 ; po 10 latach: ...").
    static TSkaleUprawnien Wczytaj(const IIniStore& Ini, QStringList* Bledy = nullptr);

    // The allowance after Lata whole years.
    int ProcentDodatku(std::int64_t Lata) const;

    bool operator==(const TSkaleUprawnien&) const = default;
};

// The entitlements on one day.
struct TUprawnienia
{
    TDzien NaDzien = 0;
    TLataMiesiaceDni StazUrlopowy;
    int WymiarUrlopu = 20; // days a year
    // 26 days reached in the day's calendar year after 1 January: 6 of them
    // come as supplementary leave.
    bool Uzupelniajacy = false;
    TProgStazu Dzien26; // the day the leave seniority reaches 10 years

    int Dodatek = 0;                      // percent paid on the day
    std::optional<int> NastepnyDodatek;   // percent of the next step, when it has a day
    TProgStazu ProgDodatku;               // the day the next step's right is reached
    std::optional<TDzien> WyplataDodatku; // the day it is paid from

    std::optional<TNagrodaJubileuszowa> Nagroda; // the next award, when it has a day
    TProgStazu ProgNagrody;
    // The extra lines put two or more award thresholds in the past that
    // without them lie ahead: only one award is due and the clerk decides.
    bool ProgPrzekroczony = false;
};

namespace Uprawnienia {

inline constexpr int kLataUrlopu26 = 10;

// The leave seniority of a record cut at day D (the record as given already
// cut there): the greater of the basis "all" with the school's days left out
// plus its credited years (from the day it was completed on), and the basis
// "all" as it is. The credit adds 12 months a year before the method's
// folding and is no piece of its own.
TLataMiesiaceDni StazUrlopowy(const TRekordStazu& NaDzien, TDzien D,
                              const std::optional<TWyksztalcenie>& Szkola, TMetodaStazu Metoda);

// The first day the leave seniority reaches 10 years, projected as the
// thresholds are.
TProgStazu Dzien26(const TRekordStazu& Rekord, const std::optional<TWyksztalcenie>& Szkola,
                   TMetodaStazu Metoda);

// The day a right reached on D is paid from: D when it is the first of a
// month, otherwise the first of the next month.
TDzien Wyplata(TDzien D);

// Everything above for the record (with its extra lines) on day NaDzien.
TUprawnienia Oblicz(const TRekordStazu& Rekord, const std::optional<TWyksztalcenie>& Szkola,
                    TDzien NaDzien, TMetodaStazu Metoda, const TSkaleUprawnien& Skale);

} // namespace Uprawnienia
