// Arbitrary bytes as a record file: the INI reader, the settings keys, the
// record load, the totals and figures, the record write back into the same
// file, and a save into a fresh file that must read back as it was written.
#include "FuzzRekordu.h"
#include "core/PlikRekordu.h"
#include "core/Podsumowanie.h"
#include "core/UstawieniaRodzajow.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"
#include "platform/Win1250.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

const char* const FuzzRekordu::kNazwa = "fuzz_rekord";

namespace {

using namespace FuzzRekordu;

bool CzytanyJakoUtf8(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) && FuzzRekordu::CzytanyJakoUtf8(f.readAll());
}

void Czytaj(TIniFile& ini)
{
    // Every section and key the reader finds, as text, integer and flag, in
    // one look at the file (outside a group each read opens it again).
    TIniUpdate odczyt(ini);
    const QStringList sekcje = ini.ReadSections();
    for (const QString& s : sekcje) {
        if (!ini.SectionExists(s))
            Blad("a listed section does not exist");
        const QStringList klucze = ini.ReadSection(s);
        for (const QString& k : klucze) {
            if (ini.ReadString(s, k, QString()).size() > 2047)
                Blad("a value longer than 2047 characters");
            (void)ini.ReadInteger(s, k, 7);
            (void)ini.ReadBool(s, k, true);
        }
    }
    odczyt.Commit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TWejscie wejscie = ZapiszWejscie(data, size);
    const QString& plik = wejscie.Plik;
    const QString& czysty = wejscie.Czysty;

    {
        TIniFile ini(plik);
        Czytaj(ini);
        TUstawieniaRodzajow ustawienia;
        {
            TIniUpdate odczyt(ini);
            ustawienia = TUstawieniaRodzajow::Wczytaj(ini);
            odczyt.Commit();
        }

        TPlikRekordu rekord(plik);
        TDaneOsoby dane;
        TOkresyCzasowe okresy;
        try {
            rekord.Wczytaj(dane, okresy);
        } catch (const EPlikRekordu&) {
            // Not a record at all: refused, and the file stays as it was.
            QFile f(plik);
            if (!f.open(QIODevice::ReadOnly) ||
                f.readAll() != QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
                Blad("a refused file was changed");
            return 0;
        }
        ustawienia.UstawFlagi(okresy);
        if (TekstPodsumowania(okresy, ustawienia.NazwaA, ustawienia.NazwaB, ustawienia.NazwaC)
                .size() != 9)
            Blad("the summary is not nine lines");
        for (int i = 0; i < okresy.Count(); ++i) {
            TDateTime od, doo;
            std::uint8_t typ;
            okresy.PodajZakres(i, od, doo, typ);
            (void)LiczbyOkresu(Daty::Obetnij(od), Daty::Obetnij(doo));
            // A sub-period never lies past its period once loaded.
            if (const TOkresyCzasowe* pod = okresy.PodajOkresCzasowy(i)) {
                for (int j = 0; j < pod->Count(); ++j) {
                    TDateTime pOd, pDo;
                    pod->PodajZakres(j, pOd, pDo, typ);
                    for (const TDateTime d : {pOd, pDo}) {
                        if (d < od || d > doo)
                            Blad("a sub-period past its period");
                    }
                }
            }
        }

        // Back into the same file, keeping whatever else it holds.
        try {
            rekord.ZapiszZmiany(dane, okresy);
        } catch (const EIniError&) {
            // a text Windows-1250 cannot hold, or a line the file cannot take
        }

        // Into a fresh file: what was written must read back the same.
        bool zapisany = true;
        TPlikRekordu nowy(czysty);
        try {
            nowy.ZapiszZmiany(dane, okresy);
        } catch (const EIniError&) {
            zapisany = false;
        }
        if (zapisany) {
            TDaneOsoby dane2;
            TOkresyCzasowe okresy2;
            nowy.Wczytaj(dane2, okresy2);
            // Windows-1250 bytes that also form valid UTF-8 are read as UTF-8
            // (the rule that keeps files saved by modern editors readable), so
            // only there may the texts come back changed.
            if (!(dane2 == dane) && !CzytanyJakoUtf8(czysty))
                Blad("the person read back differs");
            if (Linie(okresy2) != Linie(okresy))
                Blad("the periods read back differ");
        } else if (QFile::exists(czysty)) {
            Blad("a failed write left a file behind");
        }
    }

    // Nothing outside the two files, no temporary left behind.
    const QStringList pliki =
        QDir(Folder().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& p : pliki) {
        if (p != QLatin1String("rekord.tvk") && p != QLatin1String("czysty.tvk") &&
            p != QLatin1String("rekord.tvk.bak"))
            Blad("a file written outside the given ones");
    }
    return 0;
}
