// Seniority arithmetic shared by the summary, the report and the command line.
#pragma once

#include "Daty.h"

// Months and days between two days (both included), with the days of a partial
// first month (DniPrzed) and of a partial last month (DniPo) apart.
// A reversed run gives zeros.
void ObliczStazPomiedzyDatami(TDzien DataOd, TDzien DataDo, int& Miesiecy, int& Dni, int& DniPrzed,
                              int& DniPo);

// Folds days into 30-day months and months into 12-month years.
void PrzeliczNaLata(int& Lat, int& Miesiecy, int& Dni);
