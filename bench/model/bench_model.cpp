// Ordered insert and seniority totals at growing sizes, against std::set as the
// n log n baseline measured in the same run.
#include "model/OkresyCzasowe.h"
#include "model/RekordStazu.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <numeric>
#include <random>
#include <set>

// Every allocation of the program counted, so that a benchmark can report
// allocations per period.
namespace {
long gAlokacje = 0;
}
void* operator new(std::size_t n)
{
    ++gAlokacje;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Periods of 5 days with a gap of 2 between them, in the order given.
std::vector<int> Starty(int n, bool losowo)
{
    std::vector<int> s(static_cast<std::size_t>(n));
    std::iota(s.begin(), s.end(), 0);
    for (int& v : s)
        v *= 7;
    if (losowo)
        std::shuffle(s.begin(), s.end(), std::mt19937(42));
    return s;
}

void Wstaw(benchmark::State& state, bool losowo)
{
    const auto starty = Starty(int(state.range(0)), losowo);
    for (auto _ : state) {
        TOkresyCzasowe oc;
        oc.setMaxDate(1e9);
        for (int s : starty)
            oc.DodajDaty(s, s + 4, 0);
        benchmark::DoNotOptimize(oc.Count());
    }
    state.SetComplexityN(state.range(0));
}

void BM_BaselineStdSet(benchmark::State& state)
{
    const auto starty = Starty(int(state.range(0)), true);
    for (auto _ : state) {
        std::set<std::pair<int, int>> s;
        for (int v : starty)
            s.emplace(v, v + 4);
        benchmark::DoNotOptimize(s.size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_InsertAscending(benchmark::State& state)
{
    Wstaw(state, false);
}

void BM_InsertRandom(benchmark::State& state)
{
    Wstaw(state, true);
}

// Every period of 8 days carries three sub-periods; a free day between periods.
void Seniority(benchmark::State& state, bool tylkoOdczyt)
{
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        const int s = 1 + i * 9;
        const int idx = oc.DodajDaty(s, s + 7, 0);
        auto* pod = new TOkresyCzasowe;
        pod->DodajDaty(s + 1, s + 1, 1);
        pod->DodajDaty(s + 3, s + 4, 2);
        pod->DodajDaty(s + 6, s + 6, 3);
        oc.UstawOkresCzasowy(pod, idx);
    }
    const long przed = gAlokacje;
    for (auto _ : state) {
        if (tylkoOdczyt) {
            benchmark::DoNotOptimize(RekordStazu::Z(oc).Okresy.size());
        } else {
            oc.ObliczStazPracy();
            benchmark::DoNotOptimize(oc.StazDni());
        }
    }
    state.counters["allocs/period"] =
        double(gAlokacje - przed) / double(state.iterations()) / double(n);
    state.SetComplexityN(state.range(0));
}

void BM_SeniorityWithSubPeriods(benchmark::State& state)
{
    Seniority(state, false);
}

// The floor: only reading the collection into the engine's plain record.
void BM_BaselineReadRecord(benchmark::State& state)
{
    Seniority(state, true);
}

// One chain of adjacent periods, every second one with a sub-period; the
// calculation joins them all into one.
void BM_SeniorityAdjacentChain(benchmark::State& state)
{
    TOkresyCzasowe oc;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        const int s = i * 9;
        const int idx = oc.DodajDaty(s, s + 8, 0);
        if (i % 2 == 0) {
            auto* pod = new TOkresyCzasowe;
            pod->DodajDaty(s + 2, s + 3, 3);
            oc.UstawOkresCzasowy(pod, idx);
        }
    }
    const long przed = gAlokacje;
    for (auto _ : state) {
        oc.ObliczStazPracy();
        benchmark::DoNotOptimize(oc.StazMiesiecy());
    }
    state.counters["allocs/period"] =
        double(gAlokacje - przed) / double(state.iterations()) / double(n);
    state.SetComplexityN(state.range(0));
}

} // namespace

#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(BM_BaselineStdSet) SIZES;
BENCHMARK(BM_InsertAscending) SIZES;
BENCHMARK(BM_InsertRandom) SIZES;
BENCHMARK(BM_SeniorityWithSubPeriods) SIZES;
BENCHMARK(BM_BaselineReadRecord) SIZES;
BENCHMARK(BM_SeniorityAdjacentChain) SIZES;

// Memory freed by one iteration stays with the process for the next, so that
// no variant pays the (virtualised, costly) page faults of fresh memory over
// and over; the same for the baseline.
int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
