// Edit latency, consensus and archive speed of contigs of 100 kb and 1 Mb with 10^3 and 10^5
// fragments of 500 bases (random reads with substitutions and gaps, a fixed seed).
//
//   build/bench/Model/ModelBenchmarks --benchmark_counters_tabular=true
#include "Model/ContigInsertionInterval.h"
#include "Model/ModelArchive.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

using namespace HXModel;
using HXUtilities::Intervals::Interval;

// Must stay below every contig length used here: makeContig takes a remainder by the difference,
// which would be a division by zero at equal lengths.
constexpr int kReadLength = 500;

// Cuts each read from one random reference, so overlapping reads mostly agree and the consensus
// has real columns to settle. Taking remainders of mt19937's own output, not a library
// distribution, keeps the data the same with any standard library.
std::unique_ptr<Contig> makeContig(int contigLength, int fragmentCount)
{
    std::mt19937 random(2026);
    std::string reference;
    for (int index = 0; index < contigLength; ++index)
        reference += "ACGT"[random() % 4];
    auto contig = std::make_unique<Contig>();
    for (int index = 0; index < fragmentCount; ++index) {
        // For 100,000 columns the remainder is by 99,500, so offsets run from 0 to 99,499 and the
        // last possible read ends at column 99,998, inside the reference.
        int const offset = static_cast<int>(random() % static_cast<unsigned>(contigLength - kReadLength));
        std::string letters = reference.substr(static_cast<std::size_t>(offset), kReadLength);
        // The first and last letters are left alone, so no read begins or ends with a gap.
        for (std::size_t position = 1; position + 1 < letters.size(); ++position) {
            // Rolls 0 and 1 redraw the letter (one time in four it comes out the same) and roll 2
            // makes a gap: about 10 redraws and 5 gaps in a read.
            unsigned const roll = random() % 100;
            if (roll < 2)
                letters[position] = "ACGT"[random() % 4];
            else if (roll < 3)
                letters[position] = '-';
        }
        // Trace-ordered peak indices and scores, as called reads have.
        std::vector<Base> bases;
        for (std::size_t position = 0; position < letters.size(); ++position) {
            Base base(BaseContainer(letters.substr(position, 1), true).at(0).code());
            // The last peak is 12 * 499 = 5,988, well within 16 bits; reads of more than 5,462
            // bases would wrap.
            base.peakIndex = static_cast<std::uint16_t>(12 * position);
            base.confidence = static_cast<std::uint8_t>(10 + random() % 50);
            bases.push_back(base);
        }
        BaseContainer container(bases, true);
        contig->push_back(*new Fragment(container), offset);
    }
    contig->calculateConsensus(ConsensusByPluralityMethod);
    return contig;
}

// Contigs are built once per shape and reused by every benchmark of that shape.
Contig& sharedContig(int contigLength, int fragmentCount)
{
    // The benchmark library may call a function several times while it settles the iteration
    // count, so the contigs must outlive a call. Changes a benchmark leaves behind are seen by the
    // later ones of that shape.
    static std::map<std::pair<int, int>, std::unique_ptr<Contig>> contigs;
    // A new key gets a null pointer, which marks the contig as still to be built.
    auto& slot = contigs[{contigLength, fragmentCount}];
    if (!slot)
        slot = makeContig(contigLength, fragmentCount);
    return *slot;
}

// The mean depth is fragments * 500 / columns: 5 and 500 reads at 100,000 columns, 0.5 and 50 at
// 1,000,000. The order of the arguments is what state.range(0) and state.range(1) rely on.
void shapes(benchmark::internal::Benchmark* benchmark)
{
    for (int length : {100'000, 1'000'000})
        for (int fragments : {1'000, 100'000})
            benchmark->Args({length, fragments});
    benchmark->ArgNames({"columns", "fragments"});
}

// One base changed in a fragment, then the consensus recalculated over that column, as the
// contig editor does after a keystroke.
void SingleBaseEdit(benchmark::State& state)
{
    Contig& contig = sharedContig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Fragment& fragment = *contig.fragments()[contig.fragmentCount() / 2];
    int const index = kReadLength / 2;
    int const column = fragment.contigOffset() + index;
    BaseCode codes[2] = {code_a, code_c};
    int flip = 0;
    for (auto _ : state) {
        // The flip comes before the look-up, so the codes go C, A, C and each pass after the first
        // really changes the base.
        fragment.setBaseCode(index, codes[flip ^= 1]);
        contig.calculateConsensusOverRange(Interval(column, column + 1), ConsensusByPluralityMethod);
    }
}
BENCHMARK(SingleBaseEdit)->Apply(shapes)->Unit(benchmark::kMillisecond);

// One gap column inserted into every fragment and the consensus, then undone.
void GapColumnInsertion(benchmark::State& state)
{
    Contig& contig = sharedContig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int const column = static_cast<int>(contig.size() / 2);
    for (auto _ : state) {
        auto undo = contig.insertGaps(ContigInsertionInterval(Interval(column, column + 1)));
        // Undoing inside the loop keeps the contig from growing by a column each pass, and puts
        // the undo in the measured time.
        undo();
    }
    state.SetLabel("insert and undo");
}
BENCHMARK(GapColumnInsertion)->Apply(shapes)->Unit(benchmark::kMillisecond);

void WholeConsensus(benchmark::State& state)
{
    Contig& contig = sharedContig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int const method = static_cast<int>(state.range(2));
    for (auto _ : state)
        contig.calculateConsensus(method);
    state.SetLabel(method == 1 ? "inclusivity" : method == 2 ? "plurality" : "confidence");
    // The contig is shared, so the plurality consensus it was built with is put back, outside the
    // timed loop.
    contig.calculateConsensus(ConsensusByPluralityMethod);
}
BENCHMARK(WholeConsensus)
    ->ArgsProduct({{100'000, 1'000'000}, {1'000, 100'000}, {1, 2, 3}})
    ->ArgNames({"columns", "fragments", "method"})
    ->Unit(benchmark::kMillisecond);

std::size_t baseCount(Contig const& contig)
{
    std::size_t count = 0;
    for (Fragment const* fragment : contig.fragments())
        count += fragment->size();
    return count;
}

void ArchiveWrite(benchmark::State& state)
{
    Contig& contig = sharedContig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = writeModelArchive(contig).size();
    // One size stands for every pass, since nothing changes the contig between writes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes_per_base"] = double(bytes) / double(baseCount(contig));
}
BENCHMARK(ArchiveWrite)->Args({100'000, 1'000})->Args({1'000'000, 1'000})->Unit(benchmark::kMillisecond);

void ArchiveRead(benchmark::State& state)
{
    Contig& contig = sharedContig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Written before the loop, so only reading is timed.
    std::string const text = writeModelArchive(contig);
    for (auto _ : state)
        benchmark::DoNotOptimize(readContigArchive(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes_per_base"] = double(text.size()) / double(baseCount(contig));
}
BENCHMARK(ArchiveRead)->Args({100'000, 1'000})->Args({1'000'000, 1'000})->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
