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

// The employer the record is kept for, which sets the day from which the
// periods of kinds 2 to 5 count towards rights.
enum class TSektorPracodawcy
{
    spPubliczny, // a unit of the public-finance sector: from 01-01-2026
    spInny,      // any other employer: from 01-05-2026
};

// How a day of a right is found ("data.ini": [Uprawnienia] Metoda=rocznicowa
// or Metoda=kalendarzowa; [Pracodawca] Sektor=publiczny or Sektor=inny).
struct TZasadyUprawnien
{
    // The anniversary rule by default; the summary's arithmetic on request.
    TMetodaStazu Metoda = TMetodaStazu::msRocznicowa;
    TSektorPracodawcy Sektor = TSektorPracodawcy::spInny;

    // The first day the periods of kinds 2 to 5 give rights on.
    TDzien PoczatekRegul() const;
    // The last day a person employed on PoczatekRegul may present the
    // documents of those periods in (24 months).
    TDzien TerminDokumentow() const;

    // Missing keys keep the defaults; a value that is none of the words
    // keeps its default and is named in Bledy (Polish), when given.
    static TZasadyUprawnien Wczytaj(const IIniStore& Ini, QStringList* Bledy = nullptr);
    // "rocznicowa", "kalendarzowa": the value of Metoda, as the tables name it too.
    static QString NazwaMetody(TMetodaStazu Metoda);
    void Zapisz(IIniStore& Ini) const;

    bool operator==(const TZasadyUprawnien&) const = default;
};

// The entitlements on one day.
struct TUprawnienia
{
    TDzien NaDzien = 0;
    TZasadyUprawnien Zasady;
    // The days the rights count on NaDzien: every line from the rules' first
    // day, before it the employment periods and the parallel employments.
    TPodstawaStazu Podstawa = TPodstawaStazu::psWszystkie;
    // The record has lines of kinds 2 to 5 (the employer then matters).
    bool MaOkresy302 = false;
    // Lines presented after the deadline of an employment that covers the
    // rules' first day: left out of every right below.
    std::vector<TOkresDoliczany> PoTerminie;
    // The deadline for those documents, for a person employed on that day
    // whose record has such lines.
    std::optional<TDzien> TerminDokumentow;
    std::optional<TWyksztalcenie> Szkola;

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
    // An award the rules' first day made due (the highest, when it made
    // several due at once), named from that day until the next award's day.
    std::optional<TNagrodaJubileuszowa> NagrodaNalezna;
    TDzien DzienNaleznej = 0;
    // The extra lines put two or more award thresholds in the past that
    // without them lie ahead: only one award is due and the clerk decides.
    bool ProgPrzekroczony = false;
};

namespace Uprawnienia {

inline constexpr int kLataUrlopu26 = 10;

// The leave seniority of a record cut at day D (the record as given already
// cut there), counting the days of the basis: the greater of the basis with
// the school's days left out plus its credited years (from the day it was
// completed on), and the basis as it is. The credit adds 12 months a year
// before the method's folding and is no piece of its own.
TLataMiesiaceDni StazUrlopowy(const TRekordStazu& NaDzien, TDzien D,
                              const std::optional<TWyksztalcenie>& Szkola, TMetodaStazu Metoda,
                              TPodstawaStazu Podstawa = TPodstawaStazu::psWszystkie);

// The basis the rights count on day D: every line from the rules' first day,
// the employment periods with the parallel employments before it.
TPodstawaStazu PodstawaNaDzien(TDzien D, const TZasadyUprawnien& Zasady);

// The deadline for the documents of the periods of kinds 2 to 5 when an
// employment period of the record covers the rules' first day.
std::optional<TDzien> TerminDokumentow(const TRekordStazu& Rekord, const TZasadyUprawnien& Zasady);

// The first day the leave seniority reaches 10 years, over the lines taken
// to go on as the thresholds are: a projection only when the record as it
// stands does not reach it by that day.
TProgStazu Dzien26(const TRekordStazu& Rekord, const std::optional<TWyksztalcenie>& Szkola,
                   const TZasadyUprawnien& Zasady);

// The first day the years of the rights' basis reach Lata.
TProgStazu Prog(const TRekordStazu& Rekord, int Lata, const TZasadyUprawnien& Zasady);

// The day a right reached on D is paid from: D when it is the first of a
// month, otherwise the first of the next month.
TDzien Wyplata(TDzien D);

// Everything above for the record (with its extra lines) on day NaDzien.
TUprawnienia Oblicz(const TRekordStazu& Rekord, const std::optional<TWyksztalcenie>& Szkola,
                    TDzien NaDzien, const TZasadyUprawnien& Zasady, const TSkaleUprawnien& Skale);

} // namespace Uprawnienia
