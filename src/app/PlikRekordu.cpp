// Record file operations of the main window.
#include "PlikRekordu.h"

#include "MainTenvik2kModule.h"
#include "OkresyCzasowe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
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

[[noreturn]] void BladZapisu(const QString& plik, const QString& powod)
{
    throw EPlikRekordu(
        QStringLiteral("Nie można zapisać pliku „%1”: %2.").arg(Natywna(plik), powod));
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

void CzytajDane(const TIniFile& ini, TDaneOsoby& dane)
{
    dane.Imie = ini.ReadString(kDane, QStringLiteral("Imie"), QString());
    dane.Nazwisko = ini.ReadString(kDane, QStringLiteral("Nazwisko"), QString());
    dane.Pesel = ini.ReadString(kDane, QStringLiteral("Pesel"), QString());
    dane.Identyf = ini.ReadString(kDane, QStringLiteral("Identyf"), QString());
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
    // One read of the file for the person and the periods.
    TIniUpdate odczyt(*FDataIni);
    TDaneOsoby dane;
    CzytajDane(*FDataIni, dane);
    Okresy.LoadFromINI(kMain, *FDataIni);
    odczyt.Commit();
    Dane = std::move(dane);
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
    TIniUpdate odczyt(*ini);
    TDaneOsoby dane;
    CzytajDane(*ini, dane);
    Okresy.LoadFromINI(kMain, *ini);
    odczyt.Commit();

    FDataIni = std::move(ini);
    FCurrFileDataName = FileName;
    Dane = std::move(dane);
    TSkutekPliku skutek;
    skutek.NazwaPliku = FileName;
    return skutek;
}

TSkutekPliku TPlikRekordu::ZapiszDoPliku(const QString& FileName, const TDaneOsoby& Dane,
                                         const TOkresyCzasowe& Okresy)
{
    ZapiszZmiany(Dane, Okresy);
    // Copying a file onto itself would first empty it.
    if (!TenSamPlik(FileName))
        KopiujBiezacyDo(FileName);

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

// The copy goes through a temporary file renamed over the target, so a
// failure leaves the target as it was.
void TPlikRekordu::KopiujBiezacyDo(const QString& FileName) const
{
    QFile zrodlo(FCurrFileDataName);
    if (!zrodlo.open(QIODevice::ReadOnly))
        BladOtwarcia(FCurrFileDataName, QStringLiteral("brak dostępu do odczytu"));
    const QByteArray bajty = zrodlo.readAll();
    if (zrodlo.error() != QFileDevice::NoError)
        BladOtwarcia(FCurrFileDataName, QStringLiteral("odczyt się nie powiódł"));
    zrodlo.close();

    QString cel = FileName;
    const QFileInfo dowiazanie(FileName);
    if (dowiazanie.isSymLink())
        cel = dowiazanie.symLinkTarget(); // keep the link, replace what it points at
    const QFileInfo info(cel);
    if (!info.absoluteDir().exists())
        BladZapisu(FileName, QStringLiteral("folder nie istnieje"));
    if (info.exists()) {
        if (info.isDir())
            BladZapisu(FileName, QStringLiteral("to jest folder"));
        constexpr auto kZapis = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        if (!info.isWritable() || !(info.permissions() & kZapis))
            BladZapisu(FileName, QStringLiteral("plik jest tylko do odczytu"));
    }
    QSaveFile plik(cel);
    if (!plik.open(QIODevice::WriteOnly))
        BladZapisu(FileName,
                   QStringLiteral("nie można utworzyć pliku (%1)").arg(plik.errorString()));
    if (plik.write(bajty) != bajty.size()) {
        const QString powod = plik.errorString();
        plik.cancelWriting();
        BladZapisu(FileName, QStringLiteral("zapis się nie powiódł (%1)").arg(powod));
    }
    bool zrzucony = plik.flush();
#ifdef Q_OS_UNIX
    zrzucony = zrzucony && ::fsync(plik.handle()) == 0;
#endif
    if (!zrzucony) {
        const QString powod = plik.errorString();
        plik.cancelWriting();
        BladZapisu(FileName, QStringLiteral("zapis się nie powiódł (%1)").arg(powod));
    }
    if (!plik.commit())
        BladZapisu(FileName, QStringLiteral("zapis się nie powiódł (%1)").arg(plik.errorString()));
}
