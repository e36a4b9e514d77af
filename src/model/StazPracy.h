// Seniority arithmetic shared by the summary, the report and the command line.
#pragma once

#include "model/Daty.h"

// Months and days between two days (both included), with the days of a partial
// first month (DniPrzed) and of a partial last month (DniPo) apart.
// A reversed run gives zeros.
void ObliczStazPomiedzyDatami(TDzien DataOd, TDzien DataDo, int& Miesiecy, int& Dni, int& DniPrzed,
                              int& DniPo);

// Folds days into 30-day months and months into 12-month years.
void PrzeliczNaLata(int& Lat, int& Miesiecy, int& Dni);

// An amount folded into years, months below 12 and days (below 30, or up to
// 30 for a single run measured by anniversaries).
struct TLataMiesiaceDni
{
    int Lat = 0;
    int Miesiecy = 0;
    int Dni = 0;
    bool operator==(const TLataMiesiaceDni&) const = default;
};
