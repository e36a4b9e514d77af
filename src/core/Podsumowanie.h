// The seniority summary text and the per-period figures, shared by the main
// window, the printed report and the command-line tool.
#pragma once

#include "model/Daty.h"
#include "model/StazPracy.h"

#include <QString>
#include <QStringList>

class TOkresyCzasowe;

// PrzeliczNaLata over months and loose days.
TLataMiesiaceDni NaLata(int Miesiecy, int Dni);

// The four totals of a collection, folded into years.
struct TStazRekordu
{
    TLataMiesiaceDni Ogolem;
    TLataMiesiaceDni A;
    TLataMiesiaceDni B;
    TLataMiesiaceDni C;
};

// Runs ObliczStazPracy on the collection (with its own not-counted flags)
// and folds the totals.
TStazRekordu ObliczStaz(TOkresyCzasowe& Okresy);

// The totals the collection computed last, folded (no new computation).
TStazRekordu StazRekordu(const TOkresyCzasowe& Okresy);

// "Lat: 5 Miesięcy: 8 Dni: 0".
QString WierszLiczb(const TLataMiesiaceDni& Liczby);

// Computes the totals and returns the nine lines of the summary: "Ogółem",
// its figures, "w tym", then the name and figures of kinds A, B and C.
QStringList TekstPodsumowania(TOkresyCzasowe& Okresy, const QString& NazwaA, const QString& NazwaB,
                              const QString& NazwaC);
// The same nine lines from totals already folded.
QStringList TekstPodsumowania(const TStazRekordu& Staz, const QString& NazwaA,
                              const QString& NazwaB, const QString& NazwaC);

// Figures of one period from its own two dates: whole months split into
// years and months, and the loose days of its first and last month.
struct TLiczbyOkresu
{
    int Lat = 0;
    int Miesiecy = 0;
    int DniPrzed = 0;
    int DniPo = 0;
    int Dni = 0; // DniPrzed + DniPo, never folded into months
    bool operator==(const TLiczbyOkresu&) const = default;
};

TLiczbyOkresu LiczbyOkresu(TDzien DataOd, TDzien DataDo);
