// The period list panel at 1,000, 10,000 and 100,000 periods: one "Dodaj"
// (accepted, then the period deleted again; and refused) against repainting
// the whole tree, the old cost of every change; and opening a record of
// 10,000 periods against loading the same record without a tree.
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "editor/OkresyTree.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Periods of 4 days with a gap of 4 between them (100,000 of them still
// end before the latest allowed day), so that a period fits into any gap.
constexpr int kStart = 1;
constexpr int kKrok = 8;

void Wypelnij(TOkresyCzasowe& oc, int n)
{
    for (int i = 0; i < n; ++i)
        oc.DodajDaty(kStart + kKrok * i, kStart + kKrok * i + 3, 0);
}

struct TPanel
{
    explicit TPanel(int n)
    {
        panel.reset(TfrmLista::CreateFrm(nullptr, true));
        panel->resize(471, 397);
        panel->show();
        Wypelnij(panel->Okresy(), n);
        QCoreApplication::processEvents();
    }
    // Dates typed into the fields as the user types them.
    void Wpisz(int od, int doo)
    {
        panel->medtOd->SetText(Daty::Formatuj(od));
        panel->medtDo->SetText(Daty::Formatuj(doo));
    }
    std::unique_ptr<TfrmLista> panel;
};

void BM_FullRepaint(benchmark::State& state)
{
    TPanel p(int(state.range(0)));
    if (p.panel->Okresy().Count() != state.range(0))
        state.SkipWithError("not every period was added");
    for (auto _ : state) {
        p.panel->Okresy().RepaintTree();
        QCoreApplication::processEvents();
    }
}

void BM_DodajAccepted(benchmark::State& state)
{
    const int n = int(state.range(0));
    TPanel p(n);
    const int srodek = kStart + kKrok * (n / 2) + 5; // a gap in the middle
    p.Wpisz(srodek, srodek + 1);
    for (auto _ : state) {
        p.panel->btnDodajClick();
        QCoreApplication::processEvents();
        state.PauseTiming();
        p.panel->Okresy().UsunZakres(n / 2 + 1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (p.panel->Okresy().Count() != n)
        state.SkipWithError("the list did not come back to its size");
}

void BM_DodajRefused(benchmark::State& state)
{
    const int n = int(state.range(0));
    TPanel p(n);
    const int srodek = kStart + kKrok * (n / 2);
    p.Wpisz(srodek + 2, srodek + 6); // shares days with a period
    for (auto _ : state) {
        p.panel->btnDodajClick();
        QCoreApplication::processEvents();
    }
}

QString gPlik;

void BM_LoadWithoutTree(benchmark::State& state)
{
    for (auto _ : state) {
        TIniFile ini(gPlik);
        TOkresyCzasowe oc;
        oc.LoadFromINI(QStringLiteral("Main"), ini);
        benchmark::DoNotOptimize(oc.Count());
    }
}

void BM_LoadIntoPanel(benchmark::State& state)
{
    TPanel p(0);
    for (auto _ : state) {
        TIniFile ini(gPlik);
        p.panel->Okresy().LoadFromINI(QStringLiteral("Main"), ini);
        QCoreApplication::processEvents();
    }
}

} // namespace

#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_FullRepaint) SIZES->Iterations(5);
BENCHMARK(BM_DodajAccepted) SIZES;
BENCHMARK(BM_DodajRefused) SIZES;
BENCHMARK(BM_LoadWithoutTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoPanel)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir katalog;
    gPlik = katalog.filePath(QStringLiteral("10000.tvk"));
    {
        TIniFile ini(gPlik);
        TOkresyCzasowe oc;
        Wypelnij(oc, 10000);
        oc.SaveToINI(QStringLiteral("Main"), ini);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
