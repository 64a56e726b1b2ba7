// Interval sets grow by halving search and in-place vector edits; the parser and MD5 run over
// whole files of sequence signatures. Run with a Release build: build-release/bench/Utilities/UtilitiesBench
#include "Utilities/CompositeIntervalSet.h"
#include "Utilities/MD5.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using HXUtilities::CompositeIntervalSet;
using HXUtilities::Intervals::Interval;

// Inserting short random intervals into a set that already holds about members disjoint ones.
void insertIntoSet(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    CompositeIntervalSet base;
    for (int i = 0; i < members; ++i)
        base.push_back(Interval::makeSized(i * 10, 5));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> position(0, members * 10);
    for (auto _ : state) {
        state.PauseTiming();
        CompositeIntervalSet set = base;
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            set.insert(Interval::makeSized(position(random), 3));
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(insertIntoSet)->Arg(100)->Arg(10000)->Arg(1000000);

// Building a set member by member in ascending order, as the model collects gap blocks.
void buildInOrder(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CompositeIntervalSet set;
        for (int i = 0; i < members; ++i)
            set.insert(Interval::makeSized(i * 3, 2));
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(buildInOrder)->Arg(1000)->Arg(100000);

void parseInterval(benchmark::State& state)
{
    const std::string text = "[ 56820 , 56830 ]";
    for (auto _ : state)
        benchmark::DoNotOptimize(Interval::makeFromString(text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(parseInterval);

void md5Throughput(benchmark::State& state)
{
    std::string bytes(static_cast<std::size_t>(state.range(0)), '\0');
    std::mt19937 random(1321);
    for (char& byte : bytes)
        byte = "ACGT"[random() % 4];
    for (auto _ : state) {
        HXUtilities::MD5 md5;
        md5.update(bytes);
        benchmark::DoNotOptimize(md5.digest());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(md5Throughput)->Arg(1000)->Arg(1 << 20)->Arg(16 << 20);

} // namespace

BENCHMARK_MAIN();
