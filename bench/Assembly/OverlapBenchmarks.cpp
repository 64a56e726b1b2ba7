// Timings of the Dirty Data comparison's stages on Sanger-like reads of 800 bases: the diagonal
// search and the band for unrelated pairs (almost every pair of a real group) and for truly
// overlapping ones, and a whole comparison of one read against a mix of both in two orientations,
// as a pass compares it. Run with --benchmark_repetitions on a busy machine and read the minimum.
#include "Main/Assembly/OverlapScoring.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bases = std::vector<std::uint8_t>;

constexpr std::uint8_t kCodes[4] = {1, 2, 4, 8}; // A, C, G, T
constexpr std::int32_t kReadLength = 800;

Bases Complement(const Bases& bases)
{
    Bases out(bases.rbegin(), bases.rend());
    for (std::uint8_t& code : out)
        code = code == 1 ? 8 : code == 8 ? 1 : code == 2 ? 4 : code == 4 ? 2 : code;
    return out;
}

// A read of the genome from `start`, with about 1.5 % substitutions, insertions and deletions.
Bases ReadOf(const Bases& genome, std::size_t start, std::mt19937& random)
{
    Bases read;
    for (std::size_t at = start; read.size() < std::size_t(kReadLength) && at < genome.size(); ++at) {
        const unsigned roll = random() % 1000;
        if (roll < 8)
            read.push_back(kCodes[random() % 4]);
        else if (roll < 11)
            continue; // deleted
        else
            read.push_back(genome[at]);
        if (roll >= 11 && roll < 15)
            read.push_back(kCodes[random() % 4]); // inserted
    }
    return read;
}

struct Reads {
    Bases first;
    std::vector<Bases> overlapping; // share 100 to 700 bases with the first read
    std::vector<Bases> unrelated;   // from another genome
};

const Reads& TheReads()
{
    static const Reads reads = [] {
        std::mt19937 random(20261217);
        Bases genome(20000);
        Bases other(20000);
        for (std::uint8_t& code : genome)
            code = kCodes[random() % 4];
        for (std::uint8_t& code : other)
            code = kCodes[random() % 4];
        Reads made;
        made.first = ReadOf(genome, 5000, random);
        for (int k = 0; k < 32; ++k) {
            const std::size_t shift = 100 + std::size_t(k) * 20;
            Bases read = ReadOf(genome, k % 2 == 0 ? 5000 + shift : 5000 - shift, random);
            made.overlapping.push_back(k % 4 < 2 ? read : Complement(read));
            made.unrelated.push_back(ReadOf(other, std::size_t(k) * 500, random));
        }
        return made;
    }();
    return reads;
}

void IndexFirst()
{
    const Bases& first = TheReads().first;
    if (!TheWordIndex().IsIndexOf(&first, false, std::int32_t(first.size())))
        (void)TheWordIndex().Build(first.data(), std::int32_t(first.size()), &first, false);
}

void FindDiagonals(benchmark::State& state, const std::vector<Bases>& seconds)
{
    IndexFirst();
    std::vector<std::int32_t> histogram;
    for (auto _ : state)
        for (const Bases& second : seconds) {
            std::int32_t diagonal = 0;
            std::int32_t density = 0;
            benchmark::DoNotOptimize(
                TheWordIndex().FindDiagonal(second.data(), std::int32_t(second.size()), diagonal, density, histogram));
            benchmark::DoNotOptimize(diagonal);
        }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(seconds.size()));
}

void AlignBands(benchmark::State& state, const std::vector<Bases>& seconds)
{
    IndexFirst();
    const Bases& first = TheReads().first;
    std::vector<std::int32_t> centres;
    std::vector<std::int32_t> histogram;
    for (const Bases& second : seconds) {
        std::int32_t diagonal = 0;
        std::int32_t density = 0;
        (void)TheWordIndex().FindDiagonal(second.data(), std::int32_t(second.size()), diagonal, density, histogram);
        centres.push_back(diagonal);
    }
    for (auto _ : state)
        for (std::size_t k = 0; k < seconds.size(); ++k)
            benchmark::DoNotOptimize(AlignOverlapInBandForMatch(centres[k], 100, first.data(), std::int32_t(first.size()),
                                                                seconds[k].data(), std::int32_t(seconds[k].size()), 20, 85));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(seconds.size()));
}

void BM_FindDiagonalUnrelated(benchmark::State& state) { FindDiagonals(state, TheReads().unrelated); }
void BM_FindDiagonalOverlapping(benchmark::State& state) { FindDiagonals(state, TheReads().overlapping); }
void BM_BandUnrelated(benchmark::State& state) { AlignBands(state, TheReads().unrelated); }
void BM_BandOverlapping(benchmark::State& state) { AlignBands(state, TheReads().overlapping); }

// One read against 64 others in both orientations of the second, one related in sixteen as in a
// group at 8x coverage of reads four times longer than the minimum useful overlap.
void BM_CompareDirtyDataMixed(benchmark::State& state)
{
    const Reads& reads = TheReads();
    std::vector<Bases> seconds;
    for (std::size_t k = 0; k < 64; ++k)
        seconds.push_back(k % 16 == 0 ? reads.overlapping[k / 16] : reads.unrelated[k % 32]);
    std::vector<Bases> complements;
    for (const Bases& second : seconds)
        complements.push_back(Complement(second));
    for (auto _ : state)
        for (std::size_t k = 0; k < seconds.size(); ++k) {
            std::int32_t best = 0;
            PairOverlap result;
            for (const Bases* second : {&seconds[k], &complements[k]})
                benchmark::DoNotOptimize(CompareDirtyData(reads.first.data(), std::int32_t(reads.first.size()), &reads.first,
                                                          false, second->data(), std::int32_t(second->size()), best, result));
        }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(seconds.size()));
}

BENCHMARK(BM_FindDiagonalUnrelated);
BENCHMARK(BM_FindDiagonalOverlapping);
BENCHMARK(BM_BandUnrelated);
BENCHMARK(BM_BandOverlapping);
BENCHMARK(BM_CompareDirtyDataMixed);

} // namespace

BENCHMARK_MAIN();
