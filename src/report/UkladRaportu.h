// Layout: a template and its data sources turned into prepared pages.
#pragma once

#include "report/PrzygotowanyRaport.h"
#include "report/SzablonRaportu.h"
#include "report/ZrodloDanych.h"

#include <QDateTime>
#include <QFont>
#include <QList>

namespace Raport {

// The Qt font of a template font: sized in pixels, so one measure holds on
// the screen, a printer and a PDF alike.
QFont CzcionkaQt(const TCzcionka& Czcionka);

// Runs the template's bands over the data sources:
// - every page gets its page header at the top and its page footer at the
//   bottom; the report title comes first on the first page of each template
//   page, the summary after the last row;
// - a master row that does not fit goes to the next page, with the headers
//   marked ReprintOnNewPage printed again; its detail rows follow it;
// - a band taller than the page is put on a page of its own and clipped;
// - texts wrap (WordWrap) or are clipped inside their object, and nothing is
//   drawn outside the paper;
// - [TotalPages#] is filled in once the page count is known.
class TUkladRaportu
{
public:
    explicit TUkladRaportu(const TSzablonRaportu& Szablon);

    void DodajZrodlo(const TZrodloDanych& Zrodlo);
    void UstawWartosci(TWartoscZmiennej Wartosci) { FWartosci = std::move(Wartosci); }
    // The moment that [Date] and [Time] show; unset, the time of Przygotuj.
    void UstawChwile(const QDateTime& Chwila) { FChwila = Chwila; }
    // The pattern of [Date] ("dd-MM-yyyy" unless set).
    void UstawFormatDaty(const QString& Format) { FFormatDaty = Format; }

    TRaportPrzygotowany Przygotuj();

    // Limits that stop a data source whose cursor never reaches its end.
    static constexpr int kMaksWierszy = 2'000'000;
    static constexpr int kMaksStron = 100'000;

private:
    struct TGrupa;
    class TPrzebieg;

    const TSzablonRaportu& FSzablon;
    QList<TZrodloDanych> FZrodla;
    TWartoscZmiennej FWartosci;
    QDateTime FChwila;
    QString FFormatDaty = QStringLiteral("dd-MM-yyyy");
};

// Reads the template file Szablon, puts every data source at its first row
// and lays the report out. False with a Polish message naming the file when
// the template cannot be used. What the engine skips is in Wynik.Ostrzezenia,
// and on stderr unless WypiszOstrzezenia is false (a caller that reports
// them itself).
bool PrzygotujZPliku(const QString& Szablon, const QList<TZrodloDanych>& Zrodla,
                     TWartoscZmiennej Wartosci, TRaportPrzygotowany& Wynik, QString& Blad,
                     bool WypiszOstrzezenia = true);

} // namespace Raport
