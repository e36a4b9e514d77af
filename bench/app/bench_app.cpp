// The whole record write and load for a record of 1,000 periods with 3
// sub-periods each, against the plain file work they stand for: writing the
// same bytes once through QSaveFile, and reading the file and splitting its
// lines. Each iteration times both, taking turns at going first, so "ratio"
// compares them under the same conditions (same disk, same cache state). The
// files go to TMPDIR: a folder on the disk the records live on gives the
// figures that count; TMPDIR=/dev/shm takes the disk's flushes out of both
// and leaves the work of the processor alone.
#include "core/PlikRekordu.h"
#include "model/IIniStore.h"
#include "model/OkresyCzasowe.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Sekundy(Clock::time_point od)
{
    return std::chrono::duration<double>(Clock::now() - od).count();
}

const TDaneOsoby kDane{QStringLiteral("Małgorzata"), QStringLiteral("Wiśniewska-Żak"),
                       QStringLiteral("72031512345"), QStringLiteral("ZUS/2019/44")};

// 1,000 periods of 30 days with a 10-day gap, each holding three sub-periods
// of kinds A, B and C.
void Wypelnij(TOkresyCzasowe& oc, int okresow)
{
    for (int i = 0; i < okresow; ++i) {
        const TDzien od = 20000 + 40 * i;
        const int idx = oc.DodajDaty(od, od + 29, 0);
        auto* pod = new TOkresyCzasowe;
        pod->DodajDaty(od + 1, od + 5, 1);
        pod->DodajDaty(od + 10, od + 15, 2);
        pod->DodajDaty(od + 20, od + 28, 3);
        oc.UstawOkresCzasowy(pod, idx);
    }
}

QByteArray Bajty(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(plik));
    return f.readAll();
}

void ZapiszBajty(const QString& plik, const QByteArray& bajty)
{
    QSaveFile out(plik);
    if (!out.open(QIODevice::WriteOnly) || out.write(bajty) != bajty.size() || !out.commit())
        qFatal("cannot write %s", qPrintable(plik));
}

// Times ours and the baseline, taking turns at going first, so that neither
// always runs on the caches and kernel state the other left behind.
template <typename Nasz, typename Baza>
void Naprzemian(bool& najpierwNasz, Nasz nasz, Baza baza, double& czasNasz, double& czasBaza)
{
    auto zmierz = [](auto f, double& czas) {
        const auto t = Clock::now();
        f();
        czas += Sekundy(t);
    };
    if (najpierwNasz) {
        zmierz(nasz, czasNasz);
        zmierz(baza, czasBaza);
    } else {
        zmierz(baza, czasBaza);
        zmierz(nasz, czasNasz);
    }
    najpierwNasz = !najpierwNasz;
}

void Raport(benchmark::State& state, double nasz, double baza, qsizetype bajtow)
{
    const double n = double(state.iterations());
    state.counters["ours_ms"] = nasz / n * 1e3;
    state.counters["base_ms"] = baza / n * 1e3;
    state.counters["ratio"] = nasz / baza;
    state.counters["bytes"] = double(bajtow);
}

// ZapiszZmiany over the file holding the record already (the usual case: the
// record is written again on every open, save and close).
void BM_ZapisRekordu(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString plik = dir.filePath("rekord.tvk");
    const QString zwykly = dir.filePath("zwykly.tvk");
    TOkresyCzasowe oc;
    Wypelnij(oc, int(state.range(0)));
    TPlikRekordu rekord(plik);
    rekord.ZapiszZmiany(kDane, oc);
    const QByteArray bajty = Bajty(plik);
    double nasz = 0;
    double baza = 0;
    bool najpierwNasz = true;
    for (auto _ : state) {
        Naprzemian(najpierwNasz, [&] { rekord.ZapiszZmiany(kDane, oc); },
                   [&] { ZapiszBajty(zwykly, bajty); }, nasz, baza);
    }
    if (Bajty(plik) != bajty)
        state.SkipWithError("the record write changed the bytes");
    Raport(state, nasz, baza, bajty.size());
}

// The same write into a file that does not exist yet (a first save).
void BM_ZapisRekorduNowy(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString plik = dir.filePath("rekord.tvk");
    const QString zwykly = dir.filePath("zwykly.tvk");
    TOkresyCzasowe oc;
    Wypelnij(oc, int(state.range(0)));
    TPlikRekordu(plik).ZapiszZmiany(kDane, oc);
    const QByteArray bajty = Bajty(plik);
    double nasz = 0;
    double baza = 0;
    bool najpierwNasz = true;
    for (auto _ : state) {
        QFile::remove(plik);
        Naprzemian(najpierwNasz, [&] { TPlikRekordu(plik).ZapiszZmiany(kDane, oc); },
                   [&] { ZapiszBajty(zwykly, bajty); }, nasz, baza);
    }
    Raport(state, nasz, baza, bajty.size());
}

// Loading the record (person and periods, one read of the file) against
// reading the file and splitting its lines.
void BM_WczytanieRekordu(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString plik = dir.filePath("rekord.tvk");
    {
        TOkresyCzasowe oc;
        Wypelnij(oc, int(state.range(0)));
        TPlikRekordu(plik).ZapiszZmiany(kDane, oc);
    }
    double nasz = 0;
    double baza = 0;
    int ile = 0;
    bool najpierwNasz = true;
    for (auto _ : state) {
        Naprzemian(
            najpierwNasz,
            [&] {
                TDaneOsoby dane;
                TOkresyCzasowe oc;
                TPlikRekordu(plik).Wczytaj(dane, oc);
                ile = oc.Count();
            },
            [&] {
                const QList<QByteArray> linie = Bajty(plik).split('\n');
                benchmark::DoNotOptimize(linie.size());
            },
            nasz, baza);
    }
    if (ile != state.range(0))
        state.SkipWithError("the record did not load whole");
    Raport(state, nasz, baza, Bajty(plik).size());
}

// Where the time goes. A store in memory with exact names and no file: what
// the collection itself costs (forming or parsing the period lines, ordered
// inserts, key names) apart from the INI layer.
class TPamiecIni : public IIniStore
{
public:
    QString ReadString(const QString& s, const QString& k, const QString& def) const override
    {
        const auto it = fSekcje.constFind(s);
        return it == fSekcje.cend() ? def : it->value(k, def);
    }
    void WriteString(const QString& s, const QString& k, const QString& v) override
    {
        fSekcje[s].insert(k, v);
    }
    bool SectionExists(const QString& s) const override { return fSekcje.contains(s); }
    QStringList ReadSections() const override { return fSekcje.keys(); }
    void EraseSection(const QString& s) override { fSekcje.remove(s); }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void CancelUpdate() override {}

private:
    QHash<QString, QHash<QString, QString>> fSekcje;
};

void BM_ZapisSamaKolekcja(benchmark::State& state)
{
    TOkresyCzasowe oc;
    Wypelnij(oc, int(state.range(0)));
    for (auto _ : state) {
        TPamiecIni ini;
        oc.SaveToINI(QStringLiteral("Main"), ini);
        benchmark::DoNotOptimize(ini.SectionExists(QStringLiteral("Main")));
    }
}

void BM_WczytanieSamaKolekcja(benchmark::State& state)
{
    TPamiecIni ini;
    {
        TOkresyCzasowe oc;
        Wypelnij(oc, int(state.range(0)));
        oc.SaveToINI(QStringLiteral("Main"), ini);
    }
    for (auto _ : state) {
        TOkresyCzasowe oc;
        oc.LoadFromINI(QStringLiteral("Main"), ini);
        benchmark::DoNotOptimize(oc.Count());
    }
}

// The period lines alone: forming the 4,000 lines of the record, and parsing
// and inserting them again.
void BM_SameLinieFormowanie(benchmark::State& state)
{
    TOkresyCzasowe oc;
    Wypelnij(oc, int(state.range(0)));
    for (auto _ : state) {
        qsizetype dlugosc = 0;
        for (int i = 0; i < oc.Count(); ++i) {
            dlugosc += oc.GetStringDates(i).size();
            const TOkresyCzasowe* pod = oc.PodajOkresCzasowy(i);
            for (int j = 0; j < pod->Count(); ++j)
                dlugosc += pod->GetStringDates(j).size();
        }
        benchmark::DoNotOptimize(dlugosc);
    }
}

void BM_SameLinieParsowanie(benchmark::State& state)
{
    QStringList glowne;
    QList<QStringList> zawarte;
    {
        TOkresyCzasowe oc;
        Wypelnij(oc, int(state.range(0)));
        for (int i = 0; i < oc.Count(); ++i) {
            glowne << oc.GetStringDates(i);
            zawarte.append(QStringList());
            const TOkresyCzasowe* pod = oc.PodajOkresCzasowy(i);
            for (int j = 0; j < pod->Count(); ++j)
                zawarte.back() << pod->GetStringDates(j);
        }
    }
    for (auto _ : state) {
        TOkresyCzasowe oc;
        for (qsizetype i = 0; i < glowne.size(); ++i) {
            const int idx = oc.AddStringDates(glowne[i]);
            auto* pod = new TOkresyCzasowe;
            for (const QString& linia : zawarte[i])
                pod->AddStringDates(linia);
            oc.UstawOkresCzasowy(pod, idx);
        }
        benchmark::DoNotOptimize(oc.Count());
    }
}

} // namespace

BENCHMARK(BM_ZapisRekordu)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZapisRekorduNowy)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WczytanieRekordu)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZapisSamaKolekcja)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WczytanieSamaKolekcja)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameLinieFormowanie)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameLinieParsowanie)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
