// The printed report of a record of 1,000 periods with 3 sub-periods each:
// reading "rap.fr3", laying the report out and painting it into a PDF,
// against drawing the same texts at the same places straight onto a
// QPdfWriter (the least any PDF of this report costs). Both write into
// memory; each iteration times both, taking turns at going first.
#include "core/RaportStazu.h"
#include "model/OkresyCzasowe.h"
#include "report/MalarzRaportu.h"
#include "report/UkladRaportu.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Each period starts 40 days after the last and covers 30 days, both ends counted: i = 1 gives
// 20040 to 20069, with sub-periods 20041-20045, 20050-20055 and 20060-20068. The sub-periods stay
// inside their period and apart from each other; keep that when changing the offsets.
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

// Starts again from the template file on every call, so reading and layout count towards "ours_ms"
// along with the painting. A failure ends the program through qFatal, so no time is reported for a
// half-made PDF.
QByteArray NaszPdf(TRaportStazu& dane, qsizetype& stron)
{
    Raport::TRaportPrzygotowany r;
    QString blad;
    if (!Raport::PrzygotujZPliku(QStringLiteral(TENVIK_SZABLON), dane.Zrodla(), dane.Wartosci(), r,
                                 blad))
        qFatal("%s", qPrintable(blad));
    stron = r.Strony.size();
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    if (!Raport::ZapiszPdf(r, b, blad))
        qFatal("%s", qPrintable(blad));
    return b.data();
}

// Every line of text of the report with its font and place, drawn as they
// are onto the pages of a QPdfWriter.
struct TTekst
{
    QFont Czcionka;
    QPointF Miejsce;
    QString Tekst;
};

// Gets fonts, places and texts ready made, so it pays for drawing and PDF output but for no
// layout.
QByteArray ProstyPdf(const QList<QList<TTekst>>& strony)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&b);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    // Places are in units of 1/96 inch and the device has 600 dots per inch, a factor of 6.25: x =
    // 96 lands on dot 600, one inch from the edge.
    p.scale(600 / 96.0, 600 / 96.0);
    for (qsizetype i = 0; i < strony.size(); ++i) {
        // The painter has already begun the first page; calling newPage for it too would leave a
        // blank sheet in front.
        if (i > 0)
            pdf.newPage();
        for (const TTekst& t : strony[i]) {
            p.setFont(t.Czcionka);
            p.drawText(t.Miejsce, t.Tekst);
        }
    }
    // Ending the painter writes the closing part of the PDF, so it must come before the buffer is
    // read.
    p.end();
    return b.data();
}

void BM_RaportPdf(benchmark::State& state)
{
    TOkresyCzasowe oc;
    Wypelnij(oc, int(state.range(0)));
    oc.ObliczStazPracy();
    int k = 0, s = 0;
    TRaportStazu dane(oc, k, s);
    dane.Osoba = {QStringLiteral("Małgorzata"), QStringLiteral("Wiśniewska-Żak"),
                  QStringLiteral("72031512345"), QStringLiteral("ZUS/2019/44")};
    dane.Staz = StazRekordu(oc);

    // One untimed layout supplies the texts for the baseline.
    Raport::TRaportPrzygotowany wzor;
    QString blad;
    Raport::PrzygotujZPliku(QStringLiteral(TENVIK_SZABLON), dane.Zrodla(), dane.Wartosci(), wzor,
                            blad);
    QList<QList<TTekst>> teksty;
    qsizetype linii = 0;
    for (const Raport::TStronaRaportu& st : wzor.Strony) {
        QList<TTekst> strona;
        for (const Raport::TElement& e : st.Elementy) {
            for (const Raport::TWierszTekstu& w : e.Wiersze)
                strona.append({Raport::CzcionkaQt(e.Czcionka), w.Poczatek, w.Tekst});
        }
        linii += strona.size();
        // A page without text is added as well, so both PDFs have the same number of pages.
        teksty.append(strona);
    }

    double nasz = 0, baza = 0;
    bool najpierwNasz = true;
    qsizetype stron = 0, bajtowNasz = 0, bajtowBaza = 0;
    for (auto _ : state) {
        const auto zmierz = [](auto f, double& czas) {
            const auto t = Clock::now();
            f();
            czas += std::chrono::duration<double>(Clock::now() - t).count();
        };
        const auto naszKrok = [&] { bajtowNasz = NaszPdf(dane, stron).size(); };
        const auto bazaKrok = [&] { bajtowBaza = ProstyPdf(teksty).size(); };
        if (najpierwNasz) {
            zmierz(naszKrok, nasz);
            zmierz(bazaKrok, baza);
        } else {
            zmierz(bazaKrok, baza);
            zmierz(naszKrok, nasz);
        }
        najpierwNasz = !najpierwNasz;
    }
    const double n = double(state.iterations());
    // The sums are in seconds over all iterations: 6 s in 20 iterations gives 300 ms.
    state.counters["ours_ms"] = nasz / n * 1e3;
    state.counters["base_ms"] = baza / n * 1e3;
    state.counters["ratio"] = nasz / baza;
    state.counters["pages"] = double(stron);
    state.counters["lines"] = double(linii);
    state.counters["ours_kB"] = bajtowNasz / 1024.0;
    state.counters["base_kB"] = bajtowBaza / 1024.0;
}

// The minimum time covers both sides, as each iteration runs the two of them.
BENCHMARK(BM_RaportPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object, which picks its platform when constructed; a
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
