// INI groups against the plain file work they stand for: writing 1,000
// sections of 4 keys in one group against writing the same bytes once through
// QSaveFile, and reading every key in a group against reading the file and
// splitting its lines. Each iteration times both, so "ratio" compares them
// under the same conditions.
#include "IniFile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSections = 1000;
constexpr int kKeys = 4;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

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

void Report(benchmark::State& state, double ours, double base)
{
    const double n = double(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["base_us"] = base / n * 1e6;
    state.counters["ratio"] = ours / base;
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

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// Writing the whole file through one group, into a new file.
void BM_WriteGroup(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zapis.ini");
    const QString plain = dir.filePath("plain.ini");
    {
        TIniFile ini(path);
        WriteAll(ini);
    }
    const QByteArray bytes = ReadBytes(path);
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        QFile::remove(path);
        auto t = Clock::now();
        TIniFile ini(path);
        WriteAll(ini);
        ours += Seconds(t);
        t = Clock::now();
        SaveBytes(plain, bytes);
        base += Seconds(t);
    }
    state.counters["bytes"] = double(bytes.size());
    Report(state, ours, base);
}

// A record saved again over itself: every old section erased, then written.
void BM_RewriteGroup(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zapis.ini");
    const QString plain = dir.filePath("plain.ini");
    {
        TIniFile ini(path);
        WriteAll(ini);
    }
    const QByteArray bytes = ReadBytes(path);
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        TIniFile ini(path);
        {
            TIniUpdate update(ini);
            for (const QString& s : ini.ReadSections()) {
                if (s.contains(QStringLiteral("Main")))
                    ini.EraseSection(s);
            }
            WriteAll(ini);
            update.Commit();
        }
        ours += Seconds(t);
        t = Clock::now();
        SaveBytes(plain, bytes);
        base += Seconds(t);
    }
    if (ReadBytes(path) != bytes)
        state.SkipWithError("the rewrite changed the bytes");
    Report(state, ours, base);
}

// Reading every key inside a group against reading and splitting the file.
void BM_LoadGroup(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("odczyt.ini");
    {
        TIniFile ini(path);
        WriteAll(ini);
    }
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        const TNames& n = Names();
        auto t = Clock::now();
        TIniFile ini(path);
        qsizetype total = 0;
        {
            TIniUpdate update(ini);
            for (int i = 0; i < kSections; ++i) {
                for (int j = 0; j < kKeys; ++j)
                    total += ini.ReadString(n.sections[i], n.keys[i][j], QString()).size();
            }
            update.Commit();
        }
        benchmark::DoNotOptimize(total);
        ours += Seconds(t);
        t = Clock::now();
        const QList<QByteArray> lines = ReadBytes(path).split('\n');
        benchmark::DoNotOptimize(lines.size());
        base += Seconds(t);
    }
    Report(state, ours, base);
}

// The parts of a load, alone: opening a file and parsing it ...
void BM_ParseOnly(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("odczyt.ini");
    {
        TIniFile ini(path);
        WriteAll(ini);
    }
    for (auto _ : state) {
        TIniFile ini(path);
        benchmark::DoNotOptimize(ini.SectionExists(QStringLiteral("x")));
    }
}

// ... the 4,000 reads of a group that has parsed already ...
void BM_ReadsOnly(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("odczyt.ini");
    {
        TIniFile ini(path);
        WriteAll(ini);
    }
    TIniFile ini(path);
    TIniUpdate update(ini);
    const TNames& n = Names();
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

// ... and the baseline on its own: reading the file and splitting its lines.
void BM_ReadAndSplit(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("odczyt.ini");
    {
        TIniFile ini(path);
        WriteAll(ini);
    }
    for (auto _ : state) {
        const QList<QByteArray> lines = ReadBytes(path).split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
}

} // namespace

BENCHMARK(BM_WriteGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
