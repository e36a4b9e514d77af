// Arbitrary bytes as a whole record: every section the program reads (the
// person, the periods, the extra lines, the school, the kind settings and
// the scales of the same bytes), every figure computed from them (the
// summary, both methods as of several days, the thresholds of every basis,
// the entitlements by the rules of the same bytes), then a save into a fresh file that must read
// back as it was written, and a second save that must give the same bytes.
#include "FuzzRekordu.h"
#include "core/PlikRekordu.h"
#include "core/Podsumowanie.h"
#include "core/StanStazu.h"
#include "core/UstawieniaRodzajow.h"
#include "model/OkresyCzasowe.h"
#include "model/RekordStazu.h"
#include "model/Uprawnienia.h"
#include "platform/IniFile.h"
#include "platform/Win1250.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

const char* const FuzzRekordu::kNazwa = "fuzz_caly_rekord";

namespace {

using namespace FuzzRekordu;

QByteArray Bajty(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        Blad("cannot read a file written");
    return f.readAll();
}

struct TRekord
{
    TDaneOsoby Dane;
    TOkresyCzasowe Okresy;
    TDoliczane Doliczane;
    TSzkola Szkola;
};

// Every figure the program shows or prints for the record.
void Oblicz(TRekord& r, const TUstawieniaRodzajow& ustawienia, const TSkaleUprawnien& skale,
            TZasadyUprawnien zasady)
{
    ustawienia.UstawFlagi(r.Okresy);
    if (TekstPodsumowania(r.Okresy, ustawienia.NazwaA, ustawienia.NazwaB, ustawienia.NazwaC)
            .size() != 9)
        Blad("the summary is not nine lines");
    TRekordStazu rekord = RekordStazu::Z(r.Okresy);
    rekord.Doliczane = r.Doliczane;
    // The first day there is, a day of today, and the end of the last period.
    std::vector<TDzien> dni{Daty::DzienMin, 45000};
    for (int i = 0; i < r.Okresy.Count(); ++i) {
        TDateTime od, doo;
        std::uint8_t typ;
        r.Okresy.PodajZakres(i, od, doo, typ);
        (void)LiczbyOkresu(Daty::Obetnij(od), Daty::Obetnij(doo));
        if (i == r.Okresy.Count() - 1)
            dni.push_back(Daty::Obetnij(doo));
    }
    for (const TMetodaStazu metoda : {TMetodaStazu::msKalendarzowa, TMetodaStazu::msRocznicowa}) {
        (void)StanStazu::Oblicz(r.Okresy, std::nullopt, metoda);
        (void)StanStazu::Progi(r.Okresy, metoda);
        (void)StanStazu::BlokiDoliczanych(rekord, metoda);
        for (const TPodstawaStazu podstawa :
             {TPodstawaStazu::psGlowna, TPodstawaStazu::psZatrudnienie,
              TPodstawaStazu::psWszystkie}) {
            (void)StanStazu::SumaPodstawy(rekord, podstawa, metoda);
            (void)StanStazu::Progi(r.Okresy, r.Doliczane, metoda, podstawa);
        }
        for (const TDzien d : dni) {
            (void)StanStazu::Oblicz(r.Okresy, d, metoda);
            zasady.Metoda = metoda;
            (void)StanStazu::WierszeUprawnien(
                Uprawnienia::Oblicz(rekord, r.Szkola, d, zasady, skale));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TWejscie wejscie = ZapiszWejscie(data, size);
    const QString& plik = wejscie.Plik;
    const QString& czysty = wejscie.Czysty;
    QFile::remove(plik + QStringLiteral(".bak"));

    TUstawieniaRodzajow ustawienia;
    TSkaleUprawnien skale;
    TZasadyUprawnien zasady;
    {
        TIniFile ini(plik);
        TIniUpdate odczyt(ini);
        ustawienia = TUstawieniaRodzajow::Wczytaj(ini);
        QStringList bledy;
        skale = TSkaleUprawnien::Wczytaj(ini, &bledy);
        zasady = TZasadyUprawnien::Wczytaj(ini, &bledy);
        odczyt.Commit();
    }
    TRekord r;
    try {
        TPlikRekordu(plik).Wczytaj(r.Dane, r.Okresy, &r.Doliczane, &r.Szkola);
    } catch (const EPlikRekordu&) {
        return 0; // not a record at all
    }
    Oblicz(r, ustawienia, skale, zasady);

    // Into a fresh file: what was written reads back the same, and a second
    // save of it gives the same bytes.
    TPlikRekordu nowy(czysty);
    try {
        nowy.ZapiszZmiany(r.Dane, r.Okresy, &r.Doliczane, &r.Szkola);
    } catch (const EIniError&) {
        if (QFile::exists(czysty))
            Blad("a failed write left a file behind");
        return 0; // a text Windows-1250 cannot hold
    }
    TRekord r2;
    if (!TPlikRekordu(czysty).Wczytaj(r2.Dane, r2.Okresy, &r2.Doliczane, &r2.Szkola).isEmpty())
        Blad("a record written leaves lines out when read back");
    if (Linie(r2.Okresy) != Linie(r.Okresy))
        Blad("the periods read back differ");
    const QByteArray pierwszy = Bajty(czysty);
    if (!(r2.Dane == r.Dane) && !CzytanyJakoUtf8(pierwszy))
        Blad("the person read back differs");
    if (r2.Doliczane.size() != r.Doliczane.size() || r2.Szkola != r.Szkola)
        Blad("the extra lines or the school read back differ");
    for (std::size_t i = 0; i < r.Doliczane.size(); ++i) {
        const TOkresDoliczany& a = r.Doliczane[i];
        const TOkresDoliczany& b = r2.Doliczane[i];
        if (a.Od != b.Od || a.Do != b.Do || a.Rodzaj != b.Rodzaj)
            Blad("an extra line read back differs");
        if ((a.Platnik != b.Platnik || a.Dokument != b.Dokument || a.Uwagi != b.Uwagi) &&
            !CzytanyJakoUtf8(pierwszy))
            Blad("the details of an extra line read back differ");
    }
    Oblicz(r2, ustawienia, skale, zasady);
    if (CzytanyJakoUtf8(pierwszy))
        return 0; // read back as other texts: a second save may differ or fail
    TPlikRekordu(czysty).ZapiszZmiany(r2.Dane, r2.Okresy, &r2.Doliczane, &r2.Szkola);
    if (Bajty(czysty) != pierwszy)
        Blad("a record saved again changed its bytes");
    return 0;
}
