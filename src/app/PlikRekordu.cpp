// Record file operations of the main window.
#include "PlikRekordu.h"

#include "MainTenvik2kModule.h"
#include "OkresyCzasowe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString kDane = QStringLiteral("Dane");
const QString kMain = QStringLiteral("Main");

QString Natywna(const QString& plik)
{
    return QDir::toNativeSeparators(plik);
}

[[noreturn]] void BladOtwarcia(const QString& plik, const QString& powod)
{
    throw EPlikRekordu(
        QStringLiteral("Nie można otworzyć pliku „%1”: %2.").arg(Natywna(plik), powod));
}

// Refuses, before anything changes, a file that is there but cannot be read
// (it would load as an empty record). A missing file is an empty record.
void SprawdzOdczyt(const QString& plik)
{
    const QFileInfo info(plik);
    if (!info.exists())
        return;
    if (info.isDir())
        BladOtwarcia(plik, QStringLiteral("to jest folder"));
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        BladOtwarcia(plik, QStringLiteral("brak dostępu do odczytu"));
}

// The person and the periods, in one read of the file.
void CzytajRekord(TIniFile& ini, TDaneOsoby& Dane, TOkresyCzasowe& Okresy)
{
    TIniUpdate odczyt(ini);
    TDaneOsoby dane;
    dane.Imie = ini.ReadString(kDane, QStringLiteral("Imie"), QString());
    dane.Nazwisko = ini.ReadString(kDane, QStringLiteral("Nazwisko"), QString());
    dane.Pesel = ini.ReadString(kDane, QStringLiteral("Pesel"), QString());
    dane.Identyf = ini.ReadString(kDane, QStringLiteral("Identyf"), QString());
    Okresy.LoadFromINI(kMain, ini);
    odczyt.Commit();
    Dane = std::move(dane);
}

QByteArray CzytajBajty(const QString& plik)
{
    QFile zrodlo(plik);
    if (!zrodlo.open(QIODevice::ReadOnly))
        BladOtwarcia(plik, QStringLiteral("brak dostępu do odczytu"));
    const QByteArray bajty = zrodlo.readAll();
    if (zrodlo.error() != QFileDevice::NoError)
        BladOtwarcia(plik, QStringLiteral("odczyt się nie powiódł"));
    return bajty;
}

} // namespace

TPlikRekordu::TPlikRekordu(const QString& FileName)
    : FCurrFileDataName(FileName), FDataIni(std::make_unique<TIniFile>(FileName))
{
}

TPlikRekordu::~TPlikRekordu() = default;

QString TPlikRekordu::PlikTymczasowy()
{
    return APPDATA_PATH + QStringLiteral("temp.ini");
}

void TPlikRekordu::UsunPlikTymczasowy()
{
    QFile::remove(PlikTymczasowy());
}

void TPlikRekordu::Wczytaj(TDaneOsoby& Dane, TOkresyCzasowe& Okresy)
{
    CzytajRekord(*FDataIni, Dane, Okresy);
}

void TPlikRekordu::ZapiszZmiany(const TDaneOsoby& Dane, const TOkresyCzasowe& Okresy)
{
    TIniUpdate zmiana(*FDataIni);
    FDataIni->WriteString(kDane, QStringLiteral("Imie"), Dane.Imie);
    FDataIni->WriteString(kDane, QStringLiteral("Nazwisko"), Dane.Nazwisko);
    FDataIni->WriteString(kDane, QStringLiteral("Pesel"), Dane.Pesel);
    FDataIni->WriteString(kDane, QStringLiteral("Identyf"), Dane.Identyf);
    Okresy.SaveToINI(kMain, *FDataIni);
    zmiana.Commit();
}

TSkutekPliku TPlikRekordu::WczytajZPliku(const QString& FileName, TDaneOsoby& Dane,
                                         TOkresyCzasowe& Okresy)
{
    ZapiszZmiany(Dane, Okresy);
    SprawdzOdczyt(FileName);

    auto ini = std::make_unique<TIniFile>(FileName);
    CzytajRekord(*ini, Dane, Okresy);

    FDataIni = std::move(ini);
    FCurrFileDataName = FileName;
    TSkutekPliku skutek;
    skutek.NazwaPliku = FileName;
    return skutek;
}

TSkutekPliku TPlikRekordu::ZapiszDoPliku(const QString& FileName, const TDaneOsoby& Dane,
                                         const TOkresyCzasowe& Okresy)
{
    try {
        ZapiszZmiany(Dane, Okresy);
        // Copying a file onto itself would first empty it.
        if (!TenSamPlik(FileName))
            ReplaceFileAtomically(FileName, CzytajBajty(FCurrFileDataName));
    } catch (const EIniError&) {
        // The current file may be the one that cannot be written (its folder
        // gone, its disk full): the record then goes straight into the chosen
        // file, so that it can still be saved somewhere.
        if (TenSamPlik(FileName) || !ZapiszWprost(FileName, Dane, Okresy))
            throw;
    }

    FDataIni = std::make_unique<TIniFile>(FileName);
    FCurrFileDataName = FileName;
    TSkutekPliku skutek;
    skutek.NazwaPliku = FileName;
    skutek.WyczyscPlikPierwotny = true;
    return skutek;
}

bool TPlikRekordu::TenSamPlik(const QString& FileName) const
{
    const QFileInfo biezacy(FCurrFileDataName);
    const QFileInfo cel(FileName);
    if (!cel.exists())
        return false;
    if (biezacy == cel)
        return true;
#ifdef Q_OS_UNIX
    // Another hard link to the same file.
    struct stat a = {};
    struct stat b = {};
    if (::stat(QFile::encodeName(FCurrFileDataName).constData(), &a) == 0 &&
        ::stat(QFile::encodeName(FileName).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#endif
    return false;
}

// The record alone, written into a scratch file beside FileName and put in
// its place as a whole; false when that cannot be done either.
bool TPlikRekordu::ZapiszWprost(const QString& FileName, const TDaneOsoby& Dane,
                                const TOkresyCzasowe& Okresy)
{
    const QString roboczy = FileName + QStringLiteral(".zapis");
    QFile::remove(roboczy);
    try {
        TPlikRekordu(roboczy).ZapiszZmiany(Dane, Okresy);
        ReplaceFileAtomically(FileName, CzytajBajty(roboczy));
    } catch (const EIniError&) {
        QFile::remove(roboczy);
        return false;
    }
    QFile::remove(roboczy);
    return true;
}
