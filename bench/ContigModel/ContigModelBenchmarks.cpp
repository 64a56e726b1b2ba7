// Edit latency and consensus speed of contigs of 100 kb and 1 Mb with 10^3 and 10^4 fragments of
// 500 bases (random reads with substitutions and gaps, a fixed seed). The budget of a single-base
// edit with its consensus update is one screen frame, 16 ms.
//
//   build-release/bench/ContigModel/ContigModelBenchmarks --benchmark_counters_tabular=true
#include "Main/Assembly/ProjectConsensusMethod.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kReadLength = 500;
using Item = HXCounted<CPersistentAlignment>;

Item MakeContig(int contigLength, int fragmentCount)
{
    CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
    std::mt19937 random(2026);
    std::vector<std::uint8_t> reference(static_cast<std::size_t>(contigLength));
    for (auto& code : reference)
        code = std::uint8_t(1u << (random() % 4));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    for (int index = 0; index < fragmentCount; ++index) {
        const int offset = static_cast<int>(random() % static_cast<unsigned>(contigLength - kReadLength));
        std::vector<std::uint8_t> codes(reference.begin() + offset, reference.begin() + offset + kReadLength);
        for (std::size_t position = 1; position + 1 < codes.size(); ++position) {
            const unsigned roll = random() % 100;
            if (roll < 2)
                codes[position] = std::uint8_t(1u << (random() % 4));
            else if (roll < 3)
                codes[position] = 16;
        }
        Item fragment = Item::Adopt(new CPersistentAlignment(nullptr, 3, false));
        CDBAlignment& record = *fragment->GetRecord();
        record.SetBases(kReadLength, codes.data());
        record.SetTrimmedLength(kReadLength);
        std::vector<std::uint8_t> confidences(kReadLength);
        for (auto& value : confidences)
            value = std::uint8_t(10 + random() % 50);
        record.SetConfidences(confidences.data(), kReadLength);
        std::vector<std::uint16_t> traces(kReadLength);
        for (int position = 0; position < kReadLength; ++position)
            traces[std::size_t(position)] = std::uint16_t(12 * position);
        record.SetTracePositions(traces.data(), kReadLength);
        record.SetContigOffset(offset);
        contig->AppendChild(fragment.Get(), false, false);
    }
    contig->GetData()->RenumberChildren();
    (void)contig->GetChildExtent();
    return contig;
}

Item& CachedContig(int contigLength, int fragmentCount)
{
    static std::map<std::pair<int, int>, Item> contigs;
    Item& slot = contigs[{contigLength, fragmentCount}];
    if (!slot)
        slot = MakeContig(contigLength, fragmentCount);
    return slot;
}

void ContigArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({100000, 1000})->Args({1000000, 1000})->Args({1000000, 10000})->Unit(benchmark::kMillisecond);
}

// What the editor does for one typed base: change it with undo state, then recompute the consensus
// column it touches.
void SingleBaseEditWithConsensus(benchmark::State& state)
{
    Item& contig = CachedContig(int(state.range(0)), int(state.range(1)));
    SetProjectConsensusMethod(ConsensusMethod::kPlurality);
    std::mt19937 random(7);
    for (auto _ : state) {
        CPersistentAlignment* fragment = contig->GetChild(1 + int(random() % unsigned(contig->CountChildren())));
        const std::int32_t index = std::int32_t(random() % kReadLength);
        fragment->SetBase(index, std::uint8_t(1u << (random() % 4)));
        contig->GetData()->RecomputeConsensus(fragment->GetData()->GetOffset() + index, 1);
    }
}
BENCHMARK(SingleBaseEditWithConsensus)->Apply(ContigArguments);

void WholeConsensus(benchmark::State& state)
{
    Item& contig = CachedContig(int(state.range(0)), int(state.range(1)));
    SetProjectConsensusMethod(std::int16_t(state.range(2)));
    const std::int32_t length = contig->GetData()->GetStoredLength(false);
    for (auto _ : state)
        contig->GetData()->RecomputeConsensus(0, length);
    SetProjectConsensusMethod(0);
}
BENCHMARK(WholeConsensus)
    ->ArgsProduct({{1000000}, {10000}, {1, 2, 3, 4}})
    ->Args({100000, 1000, 2})
    ->Unit(benchmark::kMillisecond);

// One gap column in and out again in the middle of the contig.
void GapColumnInsertAndRemove(benchmark::State& state)
{
    Item& contig = CachedContig(int(state.range(0)), int(state.range(1)));
    const std::int32_t middle = contig->GetData()->GetStoredLength(false) / 2;
    for (auto _ : state) {
        contig->GetData()->InsertGapColumns(middle, 1);
        bool changed = false;
        contig->GetData()->DeleteBases(middle, 1, changed, false);
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
            CPersistentAlignmentData& child = *contig->GetChild(index)->GetData();
            const std::int32_t a = middle - child.GetOffset();
            if (a <= 0)
                child.SetOffset(child.GetOffset() - 1);
            else if (a < child.GetStoredLength(false))
                child.DeleteBases(a, 1, changed, false);
        }
    }
}
BENCHMARK(GapColumnInsertAndRemove)->Apply(ContigArguments);

} // namespace

BENCHMARK_MAIN();
