// The printed seniority report: the two data sources of the template
// ("frxsrdtstOkresy", "frxsrdtstSubOkresy") with their cursor handlers, and
// the value of every variable the template may ask for.
#pragma once

#include "PlikRekordu.h"
#include "Podsumowanie.h"
#include "PrzygotowanyRaport.h"
#include "UstawieniaRodzajow.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class TOkresyCzasowe;
namespace Raport {
class TUkladRaportu;
}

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

    // The value of a variable: a text or an integer; an invalid QVariant when
    // the cursor has no row for it (printed empty); nothing for a name the
    // program does not know (left to the engine).
    std::optional<QVariant> frxReportGetValue(const QString& VarName) const;

    // Hands both data sources and the variables to a layout.
    void Podlacz(Raport::TUkladRaportu& Uklad);

private:
    const TOkresyCzasowe* Podokresy() const;
    std::optional<QVariant> WartoscUprawnien(const QString& VarName) const;

    const TOkresyCzasowe& FZrodlo;
    std::unique_ptr<TOkresyCzasowe> FNaDzien; // the record cut at the day
    const TOkresyCzasowe* FOkresy;            // what the data sources walk
    std::optional<TDzien> FStanNaDzien;
    int& FOkresyKursor;
    int& FSubOkresyKursor;
    qsizetype FUprawnieniaKursor = 0;
};

// The template "rap.fr3" next to the program file (or in "../share/tenvik/"
// relative to it).
QString PlikSzablonuRaportu();

// Reads the template, sets both cursors to 0 and lays the report out. False
// with a Polish message naming the file when the template cannot be used.
// What the engine skips is in Wynik.Ostrzezenia, and on stderr unless
// WypiszOstrzezenia is false (a caller that reports them itself).
bool PrzygotujRaportStazu(const QString& Szablon, TRaportStazu& Dane,
                          Raport::TRaportPrzygotowany& Wynik, QString& Blad,
                          bool WypiszOstrzezenia = true);
