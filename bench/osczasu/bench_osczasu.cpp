// Redrawing the timeline of 1,000 periods with 3 sub-periods each (one of
// them not counted, so hatched) and seven threshold marks, against the plain
// painting it stands for: clearing the same picture and filling one
// rectangle per period and sub-period. Each iteration times both, taking
// turns at going first; "ours_ms" is the redraw in milliseconds (it must stay
// under 50) and "ratio" compares it with the plain painting.
#include "app/OsCzasu.h"
#include "model/ProgiStazu.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Sekundy(Clock::time_point od)
{
    return std::chrono::duration<double>(Clock::now() - od).count();
}

// Periods of 20 days with a 5-day gap from 1960 on, each holding kinds A, B, C.
TRekordStazu Rekord(int okresow)
{
    TRekordStazu r;
    r.Niezaliczany[1] = true;
    for (int i = 0; i < okresow; ++i) {
        TOkresStazu o;
        o.Od = 21916 + 25 * i;
        o.Do = o.Od + 19;
        o.MaPodokresy = true;
        o.Podokresy = {{o.Od + 1, o.Od + 4, 1}, {o.Od + 6, o.Od + 9, 2}, {o.Od + 12, o.Od + 15, 3}};
        r.Okresy.push_back(o);
    }
    return r;
}

void BM_OsCzasu(benchmark::State& state)
{
    const int okresow = int(state.range(0));
    const TRekordStazu rekord = Rekord(okresow);
    TOsCzasu os;
    os.Ustaw(rekord,
             {QStringLiteral("Urlop bezpłatny"), QStringLiteral("Służba wojskowa"),
              QStringLiteral("Warunki szkodliwe")},
             ProgiStazu::Progi(rekord, ProgiStazu::Standardowe(), TMetodaStazu::msKalendarzowa));
    const QSize rozmiar(900, 300);
    const QRect obszar(QPoint(0, 0), rozmiar);
    os.resize(rozmiar);
    QImage obraz(rozmiar, QImage::Format_ARGB32_Premultiplied);

    const auto nasze = [&] {
        QPainter p(&obraz);
        os.Rysuj(p, obszar);
    };
    const auto bazowe = [&] {
        QPainter p(&obraz);
        p.fillRect(obszar, Qt::white);
        const double naDzien = 876.0 / (25.0 * okresow);
        for (int i = 0; i < okresow; ++i) {
            const double x = 12 + 25 * i * naDzien;
            p.fillRect(QRectF(x, 26, 20 * naDzien, 90), Qt::blue);
            for (int k = 0; k < 3; ++k)
                p.fillRect(QRectF(x + (1 + 5 * k) * naDzien, 60, 4 * naDzien, 56), Qt::red);
        }
    };

    double nasz = 0, baza = 0;
    bool naszPierwszy = true;
    for (auto _ : state) {
        for (int kolej = 0; kolej < 2; ++kolej) {
            const auto start = Clock::now();
            if ((kolej == 0) == naszPierwszy) {
                nasze();
                nasz += Sekundy(start);
            } else {
                bazowe();
                baza += Sekundy(start);
            }
        }
        naszPierwszy = !naszPierwszy;
        benchmark::DoNotOptimize(obraz.constBits());
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = nasz / n * 1e3;
    state.counters["base_ms"] = baza / n * 1e3;
    state.counters["ratio"] = nasz / baza;
}
BENCHMARK(BM_OsCzasu)->Arg(60)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Fonts and painting need the application object; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
