// INI groups against the plain file work they stand for, on a file of 1,000
// sections of 4 keys (about 100 kB): writing it through one group against
// writing the same bytes once through QSaveFile, saving it again over itself
// (every section erased and written anew, as a record save does), and reading
// every key inside a group against reading the file and splitting its lines.
// Each case is its own benchmark (so one does not disturb the other's memory);
// the ratios of the same run are printed at the end.
#include "platform/IniFile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kSections = 1000;
constexpr int kKeys = 4;

// The names and values, made once: the caller's formatting is not the INI
// layer's work.
struct TNames
{
    QStringList sections;
    QList<QStringList> keys;
    QList<QStringList> values;

    TNames()
    {
        for (int i = 0; i < kSections; ++i) {
            sections << QStringLiteral("Main%1").arg(i);
            keys.append(QStringList());
            values.append(QStringList());
            for (int j = 0; j < kKeys; ++j) {
                keys.back() << QStringLiteral("Main%1%2").arg(i).arg(j);
                values.back()
                    << QStringLiteral("%1;%2;%3").arg(36526 + 10 * i).arg(36530 + 10 * i).arg(j);
            }
        }
    }
};

const TNames& Names()
{
    static const TNames names;
    return names;
}

void WriteAll(TIniFile& ini)
{
    const TNames& n = Names();
    TIniUpdate update(ini);
    for (int i = 0; i < kSections; ++i) {
        for (int j = 0; j < kKeys; ++j)
            ini.WriteString(n.sections[i], n.keys[i][j], n.values[i][j]);
    }
    update.Commit();
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// A temporary folder holding the synthetic file as the INI layer writes it.
struct TFixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("rekord.ini"));
    QByteArray bytes;

    TFixture()
    {
        TIniFile ini(path);
        WriteAll(ini);
        bytes = ReadBytes(path);
    }
};

void BM_Write_Group(benchmark::State& state)
{
    TFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(f.path);
        state.ResumeTiming();
        TIniFile ini(f.path);
        WriteAll(ini);
    }
    if (ReadBytes(f.path) != f.bytes)
        state.SkipWithError("the group wrote other bytes");
    state.counters["bytes"] = double(f.bytes.size());
}

void BM_Write_QSaveFile(benchmark::State& state)
{
    TFixture f;
    for (auto _ : state) {
        QSaveFile out(f.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(f.bytes) != f.bytes.size() ||
            !out.commit())
            state.SkipWithError("QSaveFile failed");
    }
}

// A record saved again over itself: every old section erased, then written.
void BM_Rewrite_Group(benchmark::State& state)
{
    TFixture f;
    for (auto _ : state) {
        TIniFile ini(f.path);
        TIniUpdate update(ini);
        for (const QString& s : ini.ReadSections()) {
            if (s.contains(QStringLiteral("Main")))
                ini.EraseSection(s);
        }
        WriteAll(ini);
        update.Commit();
    }
    if (ReadBytes(f.path) != f.bytes)
        state.SkipWithError("the rewrite changed the bytes");
}

void BM_Load_Group(benchmark::State& state)
{
    TFixture f;
    const TNames& n = Names();
    for (auto _ : state) {
        TIniFile ini(f.path);
        TIniUpdate update(ini);
        qsizetype total = 0;
        for (int i = 0; i < kSections; ++i) {
            for (int j = 0; j < kKeys; ++j)
                total += ini.ReadString(n.sections[i], n.keys[i][j], QString()).size();
        }
        update.Commit();
        benchmark::DoNotOptimize(total);
    }
}

void BM_Load_ReadAndSplit(benchmark::State& state)
{
    TFixture f;
    for (auto _ : state) {
        const QList<QByteArray> lines = ReadBytes(f.path).split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
}

// The parts of a load: opening and parsing alone, and the 4,000 reads of a
// group that has parsed already.
void BM_Load_ParseOnly(benchmark::State& state)
{
    TFixture f;
    for (auto _ : state) {
        TIniFile ini(f.path);
        benchmark::DoNotOptimize(ini.SectionExists(QStringLiteral("x")));
    }
}

void BM_Load_ReadsOnly(benchmark::State& state)
{
    TFixture f;
    const TNames& n = Names();
    TIniFile ini(f.path);
    TIniUpdate update(ini);
    for (auto _ : state) {
        qsizetype total = 0;
        for (int i = 0; i < kSections; ++i) {
            for (int j = 0; j < kKeys; ++j)
                total += ini.ReadString(n.sections[i], n.keys[i][j], QString()).size();
        }
        benchmark::DoNotOptimize(total);
    }
    update.Commit();
}

// Keeps the real time of each benchmark (the median when repeated) to print
// the ratios of the run.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            fSeconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* what, const std::string& ours, const std::string& base) const
    {
        const auto a = fSeconds.find(ours);
        const auto b = fSeconds.find(base);
        if (a != fSeconds.end() && b != fSeconds.end() && b->second > 0)
            std::printf("ratio %-40s %6.2f\n", what, a->second / b->second);
    }

private:
    std::map<std::string, double> fSeconds;
};

} // namespace

BENCHMARK(BM_Write_Group)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_QSaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rewrite_Group)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Group)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_ReadAndSplit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_ReadsOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("write group / QSaveFile", "BM_Write_Group", "BM_Write_QSaveFile");
    reporter.PrintRatio("rewrite group / QSaveFile", "BM_Rewrite_Group", "BM_Write_QSaveFile");
    reporter.PrintRatio("load group / read and split", "BM_Load_Group", "BM_Load_ReadAndSplit");
    reporter.PrintRatio("parse only / read and split", "BM_Load_ParseOnly", "BM_Load_ReadAndSplit");
    benchmark::Shutdown();
    return 0;
}
