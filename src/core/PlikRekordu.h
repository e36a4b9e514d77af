// The current record file of the main window: writing the record into it,
// opening another record file and saving the record under a new name.
#pragma once

#include "model/RekordStazu.h"
#include "model/Wyksztalcenie.h"
#include "platform/IniFile.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TOkresyCzasowe;

// The extra lines of a record (section "Doliczane"); an operation given none
// leaves that section of the file as it is.
using TDoliczane = std::vector<TOkresDoliczany>;

// The person's school (section "Wyksztalcenie"), or none; an operation given
// no pointer leaves that section of the file as it is.
using TSzkola = std::optional<TWyksztalcenie>;

// The person, as the four identification fields hold it (section "Dane").
struct TDaneOsoby
{
    QString Imie;     // "Imie"
    QString Nazwisko; // "Nazwisko"
    QString Pesel;    // "Pesel"
    QString Identyf;  // "Identyf"
    bool operator==(const TDaneOsoby&) const = default;
};

// A line of a record file that loading left out (refused, unreadable, after a
// gap, written twice, in a section of its own that nothing reads) or took
// only in part (a sub-period cut to its period), and that the next save
// would therefore erase or write otherwise.
struct TPominietaLinia
{
    QString Sekcja;
    QString Klucz;
    QString Wartosc;
    // The period line the load took instead, when it took the line cut;
    // empty when it left the line out.
    QString Wczytano{};
    // Why, when the load told it (Polish); else PowodPominiecia works it out.
    QString Powod{};
    bool operator==(const TPominietaLinia&) const = default;
};
using TPominiete = QList<TPominietaLinia>;

// Why the load left the line out, in Polish; Wszystkie, the other lines the
// same load left out, tell a sub-period of a period left out.
QString PowodPominiecia(const TPominietaLinia& Linia, const TPominiete& Wszystkie = {});

// What the main window shows after a successful open or save under a name.
struct TSkutekPliku
{
    TPominiete Pominiete;              // of the file opened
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

    // Largest file taken as a record; anything bigger is refused unread.
    static constexpr qint64 kMaksRozmiar = 32 * 1024 * 1024;
    // Why FileName cannot be read as a record file (Polish, without the file
    // name): a folder, anything but a regular file, a file over kMaksRozmiar
    // or one without read access. Nothing for a readable file or a missing
    // one (an empty record).
    static std::optional<QString> PowodOdmowy(const QString& FileName);

    // Reads the record of the current file (a missing file gives an empty
    // record) and returns the lines it left out. Refuses (EPlikRekordu, with
    // Dane and Okresy untouched) a folder, anything but a regular file, a
    // file it cannot read, one over kMaksRozmiar, and one that is not empty
    // but has neither a "Dane" nor a "Main" section (not a record at all).
    // When lines were left out, the file as read is kept: the first write
    // into it saves it beside it as "<name>.bak" first.
    // Extra lines the load refuses are left out like any line; the others go
    // into Doliczane when given. A school section that does not parse is left
    // out with every line of it; the school goes into Szkola when given.
    TPominiete Wczytaj(TDaneOsoby& Dane, TOkresyCzasowe& Okresy, TDoliczane* Doliczane = nullptr,
                       TSzkola* Szkola = nullptr);

    // Keeps the current file as it is now for a ".bak" copy before the next
    // write (loading changed something that the write would not restore).
    void ZachowajKopie();

    // Whether the current file is no longer the one this object last read or
    // wrote: another window or program wrote, replaced or removed it. Told by
    // its size, and by its content when the size is the same.
    bool ZmienionyPoza() const;
    // Takes the current file as it stands now as the one read, without
    // reading the record (a new scratch record over another run's file).
    void PrzyjmijStan() { ZapamietajStan(); }

    // Why FileName could not take a write (Polish, without the file name): a
    // read-only file, a folder without write permission; nothing when it can.
    static std::optional<QString> PowodTylkoDoOdczytu(const QString& FileName);
    // Refuses (EPlikRekordu) what Wczytaj would refuse, reading nothing else.
    static void SprawdzDoOtwarcia(const QString& FileName);

    // A new, empty file "Odzyskany_<date>_<time>[_n].tvk" beside the scratch
    // file, created exclusively: two runs ending in the same second never get
    // the same name. Throws EIniError when none can be created.
    static QString NowyPlikOdzyskany();

    // Writes the "Dane" keys and the periods into the current file as one
    // atomic replace (after the ".bak" copy, when one is due).
    void ZapiszZmiany(const TDaneOsoby& Dane, const TOkresyCzasowe& Okresy,
                      const TDoliczane* Doliczane = nullptr, const TSzkola* Szkola = nullptr);

    // Writes the record shown (Dane, Okresy) into the current file, then
    // makes FileName current and loads it into Dane and Okresy. A file that
    // Wczytaj refuses, or a failed write, stops the open with nothing changed.
    // With ZapiszBiezacy false the caller has dealt with the current file
    // already and nothing is written.
    TSkutekPliku WczytajZPliku(const QString& FileName, TDaneOsoby& Dane, TOkresyCzasowe& Okresy,
                               TDoliczane* Doliczane = nullptr, TSzkola* Szkola = nullptr,
                               bool ZapiszBiezacy = true);

    // Writes the record into the current file, copies that file byte for
    // byte onto FileName (atomically) and makes FileName current. Saving onto
    // the current file itself only writes the record. When the current file
    // was changed by another (ZmienionyPoza) it is left as it is, and when it
    // cannot be written, its content as it stands (other sections included)
    // with the record written over it goes into FileName instead.
    TSkutekPliku ZapiszDoPliku(const QString& FileName, const TDaneOsoby& Dane,
                               const TOkresyCzasowe& Okresy, const TDoliczane* Doliczane = nullptr,
                               const TSzkola* Szkola = nullptr);

private:
    bool ZapiszWprost(const QString& FileName, const TDaneOsoby& Dane, const TOkresyCzasowe& Okresy,
                      const TDoliczane* Doliczane, const TSzkola* Szkola) const;
    bool TenSamPlik(const QString& FileName) const;

    // The bytes of the last load, and whether they must go to ".bak" first.
    void UstawOdczytane(QByteArray Bajty, bool KopiaNalezna);

    // The current file as this object last read or wrote it.
    struct TStanPliku
    {
        bool Istnieje = false;
        qint64 Rozmiar = 0;
        qint64 Czas = 0; // modification time, ns
        quint64 Urzadzenie = 0;
        quint64 Wezel = 0;
        QByteArray Skrot; // SHA-256 of the content
    };
    static TStanPliku Stan(const QString& FileName, const QByteArray* Bajty);
    // Remembers the current file as it stands now; Bajty, when given, are
    // its content as just read.
    void ZapamietajStan(const QByteArray* Bajty = nullptr);
    // Unknown until the first read or write: the file is then taken as is.
    std::optional<TStanPliku> FStan;

    QString FCurrFileDataName;
    std::unique_ptr<TIniFile> FDataIni;
    // The current file as the last load read it, until the first write.
    QByteArray FOdczytane;
    // The current file as read, while its ".bak" copy is still due.
    std::optional<QByteArray> FOryginal;
};
