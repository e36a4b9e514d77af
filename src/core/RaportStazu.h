// The printed seniority report: the data sources of the template
// ("frxsrdtstOkresy", "frxsrdtstSubOkresy", then "frxsrdtstDoliczane" for the
// extra lines) with their cursor handlers, and the value of every variable
// the template may ask for.
#pragma once

#include "core/PlikRekordu.h"
#include "core/Podsumowanie.h"
#include "core/UstawieniaRodzajow.h"
#include "model/RekordStazu.h"
#include "report/PrzygotowanyRaport.h"
#include "report/ZrodloDanych.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class TOkresyCzasowe;

class TRaportStazu
{
public:
    // The cursors are the caller's (the main window's fields); the collection
    // must outlive this object.
    TRaportStazu(const TOkresyCzasowe& Okresy, int& iOkresyKursor, int& iSubOkresyKursor);
    ~TRaportStazu();

    // The day the report is as of ("Stan na dzień"): with a day the data
    // sources walk the periods cut at it (as the summary cuts them), without
    // one the whole record. Staz must hold the totals of the same day.
    void UstawStanNaDzien(std::optional<TDzien> Dzien);

    // The record's extra lines: walked by "frxsrdtstDoliczane" (cut at the
    // day, as the periods are) and totalled by the two bases it prints.
    void UstawDoliczane(const std::vector<TOkresDoliczany>& Doliczane);

    // What the variables show besides the periods: the person, the kind names
    // as the settings hold them now, and the totals of the last computation.
    TDaneOsoby Osoba;
    TUstawieniaRodzajow Rodzaje;
    TStazRekordu Staz;
    // The entitlements block, one line a row of the data source
    // "frxsrdtstUprawnienia" (variable "Uprawnienie"); without lines the
    // block is not printed. The day they are as of: "UprawnieniaNaDzien".
    QStringList Uprawnienia;
    QString UprawnieniaNaDzien;

    void frxsrdtstOkresyFirst();
    void frxsrdtstOkresyNext();
    void frxsrdtstOkresyPrior();
    bool frxsrdtstOkresyCheckEOF() const;
    void frxsrdtstSubOkresyFirst();
    void frxsrdtstSubOkresyNext();
    void frxsrdtstSubOkresyPrior();
    bool frxsrdtstSubOkresyCheckEOF() const;
    void frxsrdtstDoliczaneFirst();
    void frxsrdtstDoliczaneNext();
    void frxsrdtstDoliczanePrior();
    bool frxsrdtstDoliczaneCheckEOF() const;

    // The value of a variable: a text or an integer; an invalid QVariant when
    // the cursor has no row for it (printed empty); nothing for a name the
    // program does not know (left to the engine).
    std::optional<QVariant> frxReportGetValue(const QString& VarName) const;

    // The three data sources and the variables, as the report engine asks for
    // them (Raport::PrzygotujZPliku); they refer to this object.
    QList<Raport::TZrodloDanych> Zrodla();
    Raport::TWartoscZmiennej Wartosci() const;

private:
    const TOkresyCzasowe* Podokresy() const;
    void PrzeliczDoliczane();
    std::optional<QVariant> WartoscUprawnien(const QString& VarName) const;

    const TOkresyCzasowe& FZrodlo;
    std::unique_ptr<TOkresyCzasowe> FNaDzien; // the record cut at the day
    const TOkresyCzasowe* FOkresy;            // what the data sources walk
    std::optional<TDzien> FStanNaDzien;
    int& FOkresyKursor;
    int& FSubOkresyKursor;
    // The extra lines as given, those as of the day, their cursor and the
    // totals of the two bases as of the day.
    std::vector<TOkresDoliczany> FDoliczaneWszystkie;
    std::vector<TOkresDoliczany> FDoliczane;
    int FDoliczaneKursor = 0;
    TLataMiesiaceDni FZatrudnienie;
    TLataMiesiaceDni FLacznie;
    qsizetype FUprawnieniaKursor = 0;
};

// The one day a printed page is as of: the day asked for, else the end of
// the record's last period (the day its totals reach), else today.
TDzien DzienRaportu(const TOkresyCzasowe& Okresy, std::optional<TDzien> StanNaDzien);

// The template "rap.fr3" next to the program file (or in "../share/tenvik/"
// relative to it).
QString PlikSzablonuRaportu();
