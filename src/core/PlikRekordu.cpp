// Record file operations of the main window.
#include "core/PlikRekordu.h"

#include "model/OkresyDoliczane.h"

#include "core/MainTenvik2kModule.h"
#include "model/OkresyCzasowe.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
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

// Refuses, before anything changes, what cannot be a record file.
void SprawdzPlik(const QString& plik)
{
    if (const std::optional<QString> powod = TPlikRekordu::PowodOdmowy(plik))
        BladOtwarcia(plik, *powod);
}

// A file with text but neither section is something else opened by mistake
// (a picture, a letter); saving the record into it would destroy it.
void SprawdzRekord(const TIniFile& ini)
{
    if (ini.SectionExists(kDane) || ini.SectionExists(kMain))
        return;
    if (QFileInfo(ini.FileName()).size() > 0) {
        BladOtwarcia(ini.FileName(),
                     QStringLiteral("to nie jest plik stażu pracy (nie ma w nim sekcji [Dane] "
                                    "ani [Main])"));
    }
}

// The number n of a name that is Prefix + n as the load forms it (decimal
// digits, no leading zero), given the length of Prefix; -1 for any other.
int NumerPo(QStringView Nazwa, qsizetype DlugoscPrefiksu)
{
    const QStringView cyfry = Nazwa.sliced(DlugoscPrefiksu);
    if (cyfry.isEmpty() || cyfry.size() > 9 || (cyfry.size() > 1 && cyfry.front() == u'0'))
        return -1;
    int n = 0;
    for (const QChar c : cyfry) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// What the next save would erase without writing it again: every key line
// of a section the save erases (see TOkresyCzasowe::SekcjaOkresow) that the
// load did not take into the record. The load reads each numbered key from
// the first section of its name and the first line of the key there, which
// are the first such line in the file; every other line (refused, after a gap
// in the keys, written twice, in a section nothing reads) is left out.
//
// Most records leave nothing out: every section of periods then holds just
// the lines the load took (and the main section its one "Count" line), which
// the number of key lines of each section tells without reading them.
TPominiete LinieBezPokrycia(const TIniFile& ini, TOkresyCzasowe::TWczytaneKlucze wczytane)
{
    const auto ileWzietych = [](const std::vector<bool>& klucze) {
        return int(std::count(klucze.begin(), klucze.end(), true));
    };
    const bool jestCount = !ini.ReadString(kMain, QStringLiteral("Count"), QString()).isEmpty();
    bool wszystkieWziete = true;
    ini.ForEachSection([&](const QString& sekcja, int linii, bool pierwsza) {
        if (!wszystkieWziete || linii == 0 || !TOkresyCzasowe::SekcjaOkresow(kMain, sekcja))
            return;
        int wziete = 0; // of the section's lines, the ones the load took
        if (pierwsza && sekcja.compare(kMain, Qt::CaseInsensitive) == 0) {
            wziete = ileWzietych(wczytane.Okresy) + (jestCount ? 1 : 0);
        } else if (pierwsza && sekcja.startsWith(kMain, Qt::CaseInsensitive)) {
            const int k = NumerPo(sekcja, kMain.size());
            if (k >= 0 && std::size_t(k) < wczytane.Podokresy.size())
                wziete = ileWzietych(wczytane.Podokresy[std::size_t(k)]);
        }
        wszystkieWziete = linii == wziete;
    });
    if (wszystkieWziete)
        return {};

    TPominiete wynik;
    ini.ForEachKeyLine([&](const QString& sekcja, const QString& klucz, const QString& wartosc) {
        if (!TOkresyCzasowe::SekcjaOkresow(kMain, sekcja))
            return; // the save leaves it alone
        std::vector<bool>* wziete = nullptr;
        if (sekcja.compare(kMain, Qt::CaseInsensitive) == 0) {
            if (klucz.compare(QStringLiteral("Count"), Qt::CaseInsensitive) == 0)
                return; // written anew, never read
            wziete = &wczytane.Okresy;
        } else if (sekcja.startsWith(kMain, Qt::CaseInsensitive)) {
            // A nested section "Main" + k holds the sub-periods of key "Main" + k.
            const int k = NumerPo(sekcja, kMain.size());
            if (k >= 0 && std::size_t(k) < wczytane.Podokresy.size())
                wziete = &wczytane.Podokresy[std::size_t(k)];
        }
        // Keys are the section's name + j, as the load forms them.
        const int j = wziete && klucz.startsWith(sekcja, Qt::CaseInsensitive)
                          ? NumerPo(klucz, sekcja.size())
                          : -1;
        if (j >= 0 && std::size_t(j) < wziete->size() && (*wziete)[std::size_t(j)]) {
            (*wziete)[std::size_t(j)] = false; // a later line of the key was not read
            return;
        }
        wynik.append({sekcja, klucz, wartosc});
    });
    return wynik;
}

// What the next save would erase of the extra lines without writing it
// again: every key line of their sections (see OkresyDoliczane::Zapisz) that
// the load neither took nor refused already. Przyjete tells, for each key
// the load read, whether its line was taken; of a line taken, its details
// section (the first of that name) gives its detail keys, once each. Lines
// with an empty value carry nothing and are not told.
TPominiete DoliczaneBezPokrycia(const TIniFile& ini, const std::vector<bool>& Przyjete)
{
    bool sa = false;
    ini.ForEachSection([&](const QString& sekcja, int linii, bool) {
        sa = sa || (linii > 0 && OkresyDoliczane::SekcjaDoliczanych(sekcja));
    });
    if (!sa)
        return {};
    const QString& glowna = OkresyDoliczane::Sekcja;
    std::vector<bool> linie(Przyjete.size(), true); // each key read, until its line is met
    const QStringList& nazwy = OkresyDoliczane::KluczeSzczegolow();
    std::vector<std::vector<bool>> szczegoly(Przyjete.size());
    for (std::size_t k = 0; k < Przyjete.size(); ++k)
        szczegoly[k].assign(std::size_t(nazwy.size()), Przyjete[k]);
    TPominiete wynik;
    ini.ForEachKeyLine([&](const QString& sekcja, const QString& klucz, const QString& wartosc) {
        if (!OkresyDoliczane::SekcjaDoliczanych(sekcja) || wartosc.isEmpty())
            return;
        if (sekcja.compare(glowna, Qt::CaseInsensitive) == 0) {
            if (klucz.compare(QStringLiteral("Count"), Qt::CaseInsensitive) == 0)
                return; // written anew
            const int j =
                klucz.startsWith(glowna, Qt::CaseInsensitive) ? NumerPo(klucz, glowna.size()) : -1;
            if (j >= 0 && std::size_t(j) < linie.size() && linie[std::size_t(j)]) {
                linie[std::size_t(j)] = false;
                return;
            }
        } else {
            const int k = OkresyDoliczane::IndeksSekcji(sekcja);
            qsizetype n = nazwy.size() - 1;
            while (n >= 0 && nazwy[n].compare(klucz, Qt::CaseInsensitive) != 0)
                --n;
            if (k >= 0 && std::size_t(k) < szczegoly.size() && n >= 0 &&
                szczegoly[std::size_t(k)][std::size_t(n)]) {
                szczegoly[std::size_t(k)][std::size_t(n)] = false;
                return;
            }
        }
        wynik.append({sekcja, klucz, wartosc});
    });
    return wynik;
}

// The sub-periods the load cut to their period, or left out as wholly
// outside it, are among the lines taken otherwise than written: each is
// told why, and what was taken in its place.
void OpiszPrzyciete(const std::vector<TOkresyCzasowe::TPrzycietyPodokres>& Przyciete,
                    TPominiete& Linie)
{
    for (const TOkresyCzasowe::TPrzycietyPodokres& p : Przyciete) {
        const QString sekcja = kMain + QString::number(p.Okres);
        const QString klucz = sekcja + QString::number(p.Podokres);
        const auto linia = std::find_if(Linie.begin(), Linie.end(), [&](const TPominietaLinia& l) {
            return l.Powod.isEmpty() && l.Sekcja.compare(sekcja, Qt::CaseInsensitive) == 0 &&
                   l.Klucz.compare(klucz, Qt::CaseInsensitive) == 0;
        });
        if (linia == Linie.end())
            continue; // cannot be: such a line is never taken as written
        const QString okres =
            Daty::Formatuj(p.OkresOd) + QStringLiteral(" – ") + Daty::Formatuj(p.OkresDo);
        if (p.Pominiety) {
            linia->Powod =
                p.Od > p.Do
                    ? QStringLiteral("kończy się przed swoim początkiem i wykracza poza swój "
                                     "okres zatrudnienia %1")
                          .arg(okres)
                    : QStringLiteral("leży w całości poza swoim okresem zatrudnienia %1")
                          .arg(okres);
            continue;
        }
        const TDzien od = std::max(p.Od, p.OkresOd);
        const TDzien doo = std::min(p.Do, p.OkresDo);
        linia->Wczytano = QStringLiteral("%1;%2;%3").arg(od).arg(doo).arg(p.Typ);
        linia->Powod = QStringLiteral("wykracza poza swój okres zatrudnienia %1; wczytano go "
                                      "jako %2 – %3")
                           .arg(okres, Daty::Formatuj(od), Daty::Formatuj(doo));
    }
}

// Whether the file holds a longer value under [Dane] / klucz than the read
// gave (a read stops at 2047 characters); the first such key counts.
bool WartoscObcieta(const QByteArray& bajty, const QString& klucz, const QString& wartosc)
{
    // A cut value may have lost blanks at the cut too: only a file too short
    // to hold a value that long needs no look.
    if (bajty.size() <= 2047)
        return false;
    bool wDane = false;
    for (qsizetype od = 0; od < bajty.size();) {
        qsizetype nl = bajty.indexOf('\n', od);
        if (nl < 0)
            nl = bajty.size();
        const QByteArrayView linia = QByteArrayView(bajty).sliced(od, nl - od).trimmed();
        od = nl + 1;
        if (linia.startsWith('[')) {
            const qsizetype koniec = linia.indexOf(']');
            wDane = koniec > 0 &&
                    linia.sliced(1, koniec - 1).trimmed().compare("dane", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype rowna = linia.indexOf('=');
        if (!wDane || rowna < 0)
            continue;
        const QString nazwa = QString::fromUtf8(linia.first(rowna).trimmed());
        if (nazwa.compare(klucz, Qt::CaseInsensitive) != 0)
            continue;
        const QByteArrayView surowa = linia.sliced(rowna + 1).trimmed();
        // In UTF-8 or in Windows-1250 (one byte a character).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString jakoUtf8 = utf8.decode(surowa);
        const qsizetype znakow = utf8.hasError() ? surowa.size() : jakoUtf8.size();
        return znakow > wartosc.size();
    }
    return false;
}

// The person and the periods, in one read of the file; returns the lines
// the read left out, and the bytes read into Bajty.
TPominiete CzytajRekord(TIniFile& ini, TDaneOsoby& Dane, TOkresyCzasowe& Okresy, QByteArray& Bajty,
                        TDoliczane* Doliczane, TSzkola* Szkola)
{
    TIniUpdate odczyt(ini);
    TDaneOsoby dane;
    dane.Imie = ini.ReadString(kDane, QStringLiteral("Imie"), QString());
    dane.Nazwisko = ini.ReadString(kDane, QStringLiteral("Nazwisko"), QString());
    dane.Pesel = ini.ReadString(kDane, QStringLiteral("Pesel"), QString());
    dane.Identyf = ini.ReadString(kDane, QStringLiteral("Identyf"), QString());
    TOkresyCzasowe::TWczytaneKlucze wczytane;
    Okresy.LoadFromINI(kMain, ini, &wczytane);
    const std::vector<TOkresyCzasowe::TPrzycietyPodokres> przyciete = std::move(wczytane.Przyciete);
    TPominiete pominiete = LinieBezPokrycia(ini, std::move(wczytane));
    OpiszPrzyciete(przyciete, pominiete);
    std::vector<OkresyDoliczane::TOdrzucona> odrzucone;
    std::vector<bool> przyjete;
    TDoliczane doliczane =
        OkresyDoliczane::Wczytaj(ini, Daty::Obetnij(Okresy.MinDate()),
                                 Daty::Obetnij(Okresy.MaxDate()), odrzucone, &przyjete);
    // A refused detail keeps the reason the load gave; a refused line's is
    // worked out again from its value.
    for (const OkresyDoliczane::TOdrzucona& o : odrzucone) {
        if (o.Sekcja.isEmpty())
            pominiete.append({OkresyDoliczane::Sekcja, o.Klucz, o.Wartosc});
        else
            pominiete.append({o.Sekcja, o.Klucz, o.Wartosc, QString(), o.Powod});
    }
    pominiete.append(DoliczaneBezPokrycia(ini, przyjete));
    // A school that does not parse goes whole: each of its lines is told.
    std::optional<OkresyDoliczane::TOdrzucona> szkolaOdrzucona;
    TSzkola szkola = Wyksztalcenie::Wczytaj(ini, Daty::Obetnij(Okresy.MinDate()),
                                            Daty::Obetnij(Okresy.MaxDate()), szkolaOdrzucona);
    if (szkolaOdrzucona) {
        for (const QString& klucz : ini.ReadSection(Wyksztalcenie::Sekcja))
            pominiete.append({Wyksztalcenie::Sekcja, klucz,
                              ini.ReadString(Wyksztalcenie::Sekcja, klucz, QString())});
    }
    QByteArray bajty = ini.Bytes();
    // A value cut on reading would be saved cut: told like a line left out.
    for (const auto& [klucz, wartosc] : {std::pair{QStringLiteral("Imie"), &dane.Imie},
                                         std::pair{QStringLiteral("Nazwisko"), &dane.Nazwisko},
                                         std::pair{QStringLiteral("Pesel"), &dane.Pesel},
                                         std::pair{QStringLiteral("Identyf"), &dane.Identyf}}) {
        if (WartoscObcieta(bajty, klucz, *wartosc))
            pominiete.append({kDane, klucz, wartosc->left(40) + QStringLiteral("…")});
    }
    odczyt.Commit();
    Dane = std::move(dane);
    Bajty = std::move(bajty);
    if (Doliczane)
        *Doliczane = std::move(doliczane);
    if (Szkola)
        *Szkola = std::move(szkola);
    return pominiete;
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

QString PowodPominiecia(const TPominietaLinia& Linia, const TPominiete& Wszystkie)
{
    if (!Linia.Powod.isEmpty())
        return Linia.Powod;
    if (Linia.Sekcja.compare(kDane, Qt::CaseInsensitive) == 0)
        return QStringLiteral("wartość ma ponad 2047 znaków; wczytano tylko jej początek");
    if (Linia.Sekcja.compare(OkresyDoliczane::Sekcja, Qt::CaseInsensitive) == 0) {
        TOkresDoliczany o;
        return OkresyDoliczane::Powod(Linia.Wartosc, Daty::DzienMin, Daty::DzienMax, o)
            .value_or(QStringLiteral("linia powtarza klucz, stoi po luce w numeracji kluczy "
                                     "albo ma klucz, którego program nie zna"));
    }
    if (OkresyDoliczane::SekcjaDoliczanych(Linia.Sekcja)) {
        for (const TPominietaLinia& l : Wszystkie) {
            if (l.Sekcja.compare(OkresyDoliczane::Sekcja, Qt::CaseInsensitive) == 0 &&
                l.Klucz.compare(Linia.Sekcja, Qt::CaseInsensitive) == 0)
                return QStringLiteral("szczegóły linii %1, która została pominięta").arg(l.Klucz);
        }
        return QStringLiteral("szczegóły bez swojej linii w [Doliczane], powtórzona sekcja lub "
                              "klucz albo klucz, którego program nie zna");
    }
    if (Linia.Sekcja.compare(Wyksztalcenie::Sekcja, Qt::CaseInsensitive) == 0) {
        // The section as the other lines left out of it give it.
        const auto wartosc = [&](const QString& klucz) {
            for (const TPominietaLinia& l : Wszystkie) {
                if (l.Sekcja.compare(Wyksztalcenie::Sekcja, Qt::CaseInsensitive) == 0 &&
                    l.Klucz.compare(klucz, Qt::CaseInsensitive) == 0)
                    return l.Wartosc;
            }
            return Linia.Klucz.compare(klucz, Qt::CaseInsensitive) == 0 ? Linia.Wartosc : QString();
        };
        std::optional<OkresyDoliczane::TOdrzucona> odrzucona;
        Wyksztalcenie::Parsuj(wartosc, Daty::DzienMin, Daty::DzienMax, odrzucona);
        return QStringLiteral("wykształcenie pominięte w całości: %1")
            .arg(odrzucona ? odrzucona->Powod : QStringLiteral("daty poza dozwolonym zakresem"));
    }
    for (const TPominietaLinia& okres : Wszystkie) {
        if (okres.Sekcja.compare(kMain, Qt::CaseInsensitive) == 0 &&
            okres.Klucz.compare(Linia.Sekcja, Qt::CaseInsensitive) == 0)
            return QStringLiteral("należy do okresu %1, który został pominięty").arg(okres.Klucz);
    }
    TOkresyCzasowe robocza;
    if (robocza.AddStringDates(Linia.Wartosc) < 0) {
        return QStringLiteral("to nie jest poprawny okres (oczekiwano: dzień od;dzień do;rodzaj, "
                              "liczby całkowite w dozwolonym zakresie)");
    }
    return QStringLiteral("okres nakłada się na wcześniej wczytany, powtarza klucz albo stoi "
                          "po luce w numeracji kluczy");
}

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

TPominiete TPlikRekordu::Wczytaj(TDaneOsoby& Dane, TOkresyCzasowe& Okresy, TDoliczane* Doliczane,
                                 TSzkola* Szkola)
{
    SprawdzPlik(FCurrFileDataName);
    TIniUpdate odczyt(*FDataIni); // one read of the file for the check and the load
    SprawdzRekord(*FDataIni);
    QByteArray bajty;
    TPominiete pominiete = CzytajRekord(*FDataIni, Dane, Okresy, bajty, Doliczane, Szkola);
    odczyt.Commit();
    ZapamietajStan(&bajty);
    UstawOdczytane(std::move(bajty), !pominiete.isEmpty());
    return pominiete;
}

std::optional<QString> TPlikRekordu::PowodOdmowy(const QString& FileName)
{
#ifdef Q_OS_UNIX
    // Links that point at each other: neither missing nor anything to read.
    struct stat st = {};
    if (::stat(QFile::encodeName(FileName).constData(), &st) != 0 && errno == ELOOP)
        return QStringLiteral("dowiązania symboliczne tworzą pętlę");
#endif
    const QFileInfo info(FileName);
    if (!info.exists())
        return std::nullopt;
    if (info.isDir())
        return QStringLiteral("to jest folder");
    // A device or a pipe could be read without end.
    if (!info.isFile())
        return QStringLiteral("to nie jest zwykły plik");
    if (info.size() > kMaksRozmiar) {
        return QStringLiteral("plik ma ponad %1 MB, to za dużo jak na zapis stażu pracy")
            .arg(kMaksRozmiar / (1024 * 1024));
    }
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("brak dostępu do odczytu");
    return std::nullopt;
}

void TPlikRekordu::UstawOdczytane(QByteArray Bajty, bool KopiaNalezna)
{
    FOdczytane = std::move(Bajty);
    FOryginal.reset();
    if (KopiaNalezna)
        ZachowajKopie();
}

void TPlikRekordu::ZachowajKopie()
{
    if (!FOryginal && !FOdczytane.isEmpty())
        FOryginal = FOdczytane;
}

void TPlikRekordu::ZapiszZmiany(const TDaneOsoby& Dane, const TOkresyCzasowe& Okresy,
                                const TDoliczane* Doliczane, const TSzkola* Szkola)
{
    // The lines the load left out go now: the file as it was read is kept
    // beside it first.
    if (FOryginal) {
        ReplaceFileAtomically(FCurrFileDataName + QStringLiteral(".bak"), *FOryginal);
        FOryginal.reset();
    }
    FOdczytane.clear(); // what is written from now on is the record's own
    TIniUpdate zmiana(*FDataIni);
    FDataIni->WriteString(kDane, QStringLiteral("Imie"), Dane.Imie);
    FDataIni->WriteString(kDane, QStringLiteral("Nazwisko"), Dane.Nazwisko);
    FDataIni->WriteString(kDane, QStringLiteral("Pesel"), Dane.Pesel);
    FDataIni->WriteString(kDane, QStringLiteral("Identyf"), Dane.Identyf);
    // The school keeps its place; the periods and the extra lines are written
    // anew at the end of the file, so a school added now stands before them
    // as it will after every later save.
    if (Szkola)
        Wyksztalcenie::Zapisz(*FDataIni, *Szkola);
    Okresy.SaveToINI(kMain, *FDataIni);
    if (Doliczane)
        OkresyDoliczane::Zapisz(*FDataIni, *Doliczane);
    zmiana.Commit();
    ZapamietajStan();
}

TSkutekPliku TPlikRekordu::WczytajZPliku(const QString& FileName, TDaneOsoby& Dane,
                                         TOkresyCzasowe& Okresy, TDoliczane* Doliczane,
                                         TSzkola* Szkola, bool ZapiszBiezacy)
{
    // Everything that can refuse the file comes before the shown record is
    // written away.
    SprawdzPlik(FileName);
    auto ini = std::make_unique<TIniFile>(FileName);
    SprawdzRekord(*ini);
    if (ZapiszBiezacy)
        ZapiszZmiany(Dane, Okresy, Doliczane, Szkola);

    TSkutekPliku skutek;
    QByteArray bajty;
    skutek.Pominiete = CzytajRekord(*ini, Dane, Okresy, bajty, Doliczane, Szkola);
    FDataIni = std::move(ini);
    FCurrFileDataName = FileName;
    ZapamietajStan(&bajty);
    UstawOdczytane(std::move(bajty), !skutek.Pominiete.isEmpty());
    skutek.NazwaPliku = FileName;
    return skutek;
}

TSkutekPliku TPlikRekordu::ZapiszDoPliku(const QString& FileName, const TDaneOsoby& Dane,
                                         const TOkresyCzasowe& Okresy, const TDoliczane* Doliczane,
                                         const TSzkola* Szkola)
{
    try {
        // A current file that another has changed meanwhile is not written
        // over: the record goes straight into the chosen file.
        if (!TenSamPlik(FileName) && ZmienionyPoza())
            throw EIniError(QStringLiteral("zmieniony przez inny program"));
        ZapiszZmiany(Dane, Okresy, Doliczane, Szkola);
        // Copying a file onto itself would first empty it.
        if (!TenSamPlik(FileName))
            ReplaceFileAtomically(FileName, CzytajBajty(FCurrFileDataName));
    } catch (const EIniError&) {
        // The current file may be the one that cannot be written (its folder
        // gone, its disk full): the record then goes straight into the chosen
        // file, so that it can still be saved somewhere.
        if (TenSamPlik(FileName) || !ZapiszWprost(FileName, Dane, Okresy, Doliczane, Szkola))
            throw;
    }

    FDataIni = std::make_unique<TIniFile>(FileName);
    FCurrFileDataName = FileName;
    ZapamietajStan();
    UstawOdczytane(QByteArray(), false); // the new file holds all there was
    TSkutekPliku skutek;
    skutek.NazwaPliku = FileName;
    skutek.WyczyscPlikPierwotny = true;
    return skutek;
}

TPlikRekordu::TStanPliku TPlikRekordu::Stan(const QString& FileName, const QByteArray* Bajty)
{
    TStanPliku stan;
#ifdef Q_OS_UNIX
    struct stat st = {};
    if (::stat(QFile::encodeName(FileName).constData(), &st) != 0)
        return stan;
    stan.Istnieje = true;
    stan.Rozmiar = st.st_size;
    stan.Czas = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stan.Urzadzenie = quint64(st.st_dev);
    stan.Wezel = quint64(st.st_ino);
#else
    const QFileInfo info(FileName);
    if (!info.exists())
        return stan;
    stan.Istnieje = true;
    stan.Rozmiar = info.size();
    stan.Czas = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    if (Bajty) {
        stan.Skrot = QCryptographicHash::hash(*Bajty, QCryptographicHash::Sha256);
    } else {
        QFile f(FileName);
        if (f.open(QIODevice::ReadOnly))
            stan.Skrot = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    return stan;
}

void TPlikRekordu::ZapamietajStan(const QByteArray* Bajty)
{
    FStan = Stan(FCurrFileDataName, Bajty);
}

bool TPlikRekordu::ZmienionyPoza() const
{
    if (!FStan)
        return false;
#ifdef Q_OS_UNIX
    struct stat st = {};
    const bool istnieje = ::stat(QFile::encodeName(FCurrFileDataName).constData(), &st) == 0;
    if (istnieje != FStan->Istnieje)
        return true;
    if (!istnieje)
        return false;
    if (qint64(st.st_size) != FStan->Rozmiar)
        return true;
#else
    const QFileInfo info(FCurrFileDataName);
    if (info.exists() != FStan->Istnieje)
        return true;
    if (!info.exists())
        return false;
    if (info.size() != FStan->Rozmiar)
        return true;
#endif
    // The same size: the content tells, also of a write in place within the
    // same tick of the clock (a record is small to read).
    return Stan(FCurrFileDataName, nullptr).Skrot != FStan->Skrot;
}

std::optional<QString> TPlikRekordu::PowodTylkoDoOdczytu(const QString& FileName)
{
    const QFileInfo info(FileName);
    // Without any write permission a file is read-only also for root, as
    // the replace takes it.
    constexpr QFile::Permissions kZapis = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & kZapis)))
        return QStringLiteral("plik jest tylko do odczytu");
    // A record is replaced whole through a new file beside it.
    const QFileInfo folder(info.absolutePath());
    if (folder.exists() && !folder.isWritable())
        return QStringLiteral("brak prawa zapisu w folderze %1")
            .arg(Natywna(folder.absoluteFilePath()));
    return std::nullopt;
}

void TPlikRekordu::SprawdzDoOtwarcia(const QString& FileName)
{
    SprawdzPlik(FileName);
    SprawdzRekord(TIniFile(FileName));
}

QString TPlikRekordu::NowyPlikOdzyskany()
{
    const QString poczatek =
        APPDATA_PATH + QStringLiteral("Odzyskany_") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (int n = 1; n <= 1000; ++n) {
        const QString nazwa =
            poczatek + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".tvk");
        // Its owner's alone, as every file made from a record; the replace
        // that fills it keeps the mode.
        QFile f(nazwa);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return nazwa;
        if (!f.exists())
            break; // not taken, just not creatable (a full disk, no permission)
    }
    throw EIniError(QStringLiteral("Nie można utworzyć pliku odzyskanych danych w folderze „%1”.")
                        .arg(Natywna(APPDATA_PATH)));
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

// The current file as it stands (its other sections too) with the record
// written over it, put in FileName's place as a whole through a scratch file
// of a unique name; false when that cannot be done either.
bool TPlikRekordu::ZapiszWprost(const QString& FileName, const TDaneOsoby& Dane,
                                const TOkresyCzasowe& Okresy, const TDoliczane* Doliczane,
                                const TSzkola* Szkola) const
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tenvik-XXXXXX"));
    if (!folder.isValid())
        return false;
    try {
        const QString roboczy = folder.filePath(QStringLiteral("rekord.tvk"));
        QByteArray biezacy;
        if (QFileInfo(FCurrFileDataName).isFile()) {
            try {
                biezacy = CzytajBajty(FCurrFileDataName);
            } catch (const EIniError&) {
                // gone or unreadable: the record alone
            }
        }
        // The ".bak" copy that was due keeps its bytes in the new file.
        if (FOryginal && biezacy.isEmpty())
            biezacy = *FOryginal;
        ReplaceFileAtomically(roboczy, biezacy);
        TPlikRekordu(roboczy).ZapiszZmiany(Dane, Okresy, Doliczane, Szkola);
        ReplaceFileAtomically(FileName, CzytajBajty(roboczy));
    } catch (const EIniError&) {
        return false;
    }
    return true;
}
