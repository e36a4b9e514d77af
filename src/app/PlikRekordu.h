// The current record file of the main window: writing the record into it,
// opening another record file and saving the record under a new name.
#pragma once

#include "IniFile.h"

#include <QString>
#include <memory>

class TOkresyCzasowe;

// The person, as the four identification fields hold it (section "Dane").
struct TDaneOsoby
{
    QString Imie;     // "Imie"
    QString Nazwisko; // "Nazwisko"
    QString Pesel;    // "Pesel"
    QString Identyf;  // "Identyf"
    bool operator==(const TDaneOsoby&) const = default;
};

// What the main window shows after a successful open or save under a name.
struct TSkutekPliku
{
    QString NazwaPliku;                // the file-name label's new text
    bool WyczyscPlikEdytowany = true;  // PlikEdytowany = false
    bool WyczyscPlikPierwotny = false; // PlikPierwotny = false
};

// A record file that cannot be opened or copied; the message is Polish and
// names the file. Derives from EIniError so one handler shows every failure.
class EPlikRekordu : public EIniError
{
public:
    using EIniError::EIniError;
};

// Every operation either completes or throws EIniError (or EPlikRekordu) with
// nothing changed: the current file, the fields and the periods stay as they
// were, and no file is left half written.
class TPlikRekordu
{
public:
    explicit TPlikRekordu(const QString& FileName);
    ~TPlikRekordu();
    TPlikRekordu(const TPlikRekordu&) = delete;
    TPlikRekordu& operator=(const TPlikRekordu&) = delete;

    // The scratch record file: APPDATA_PATH + "temp.ini".
    static QString PlikTymczasowy();
    // Deletes the scratch file left by an earlier run; a failure is ignored.
    static void UsunPlikTymczasowy();

    const QString& CurrFileDataName() const { return FCurrFileDataName; }
    TIniFile& DataIni() { return *FDataIni; }

    // Reads the record of the current file (a missing file gives an empty
    // record).
    void Wczytaj(TDaneOsoby& Dane, TOkresyCzasowe& Okresy);

    // Writes the "Dane" keys and the periods into the current file as one
    // atomic replace.
    void ZapiszZmiany(const TDaneOsoby& Dane, const TOkresyCzasowe& Okresy);

    // Writes the record shown (Dane, Okresy) into the current file, then
    // makes FileName current and loads it into Dane and Okresy. A failed
    // write stops the open; a file that exists but cannot be read is refused.
    TSkutekPliku WczytajZPliku(const QString& FileName, TDaneOsoby& Dane, TOkresyCzasowe& Okresy);

    // Writes the record into the current file, copies that file byte for
    // byte onto FileName (atomically) and makes FileName current. Saving onto
    // the current file itself only writes the record. When the current file
    // cannot be written, the record alone is written into FileName.
    TSkutekPliku ZapiszDoPliku(const QString& FileName, const TDaneOsoby& Dane,
                               const TOkresyCzasowe& Okresy);

private:
    static bool ZapiszWprost(const QString& FileName, const TDaneOsoby& Dane,
                             const TOkresyCzasowe& Okresy);
    bool TenSamPlik(const QString& FileName) const;

    QString FCurrFileDataName;
    std::unique_ptr<TIniFile> FDataIni;
};
