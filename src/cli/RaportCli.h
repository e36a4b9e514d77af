// tenvik-cli report: a record's printed report written as PDF or RTF.
#pragma once

#include "core/PlikRekordu.h"
#include "core/UstawieniaRodzajow.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TOkresyCzasowe;

// Where the report goes and what lays it out.
struct TZamowienieRaportu
{
    QString Wynik;                 // the output file, replaced when it exists
    bool Pdf = true;               // otherwise RTF
    QString Szablon;               // empty: "rap.fr3" found next to the program
    std::optional<TDzien> NaDzien; // as the summary's "Stan na dzień"
    std::vector<TOkresDoliczany> Doliczane; // the record's extra lines
    // The entitlements block and its day; without lines it is not printed.
    QStringList Uprawnienia;
    QString UprawnieniaNaDzien;
};

// Lays the record out through the template and writes it. False with the
// reason in Komunikat (the template or the output file); the template's
// warnings go into Ostrzezenia. Needs a QGuiApplication.
bool ZapiszRaport(const TZamowienieRaportu& Zamowienie, const TDaneOsoby& Osoba,
                  TOkresyCzasowe& Okresy, const TUstawieniaRodzajow& Rodzaje,
                  QStringList& Ostrzezenia, QString& Komunikat);
