// Edit latency and consensus speed of contigs of 100 kb and 1 Mb with 10^3 and 10^4 fragments of
// 500 bases (random reads with substitutions and gaps, a fixed seed). The budget of a single-base
// edit with its consensus update is one screen frame, 16 ms. Also: joining two contigs, the
// ReAligner, the quality sort of a contig's children, and a project of 10^5 fragments opened from
// its file (with the peak resident memory and the bytes that the next save writes after one edit).
//
//   build-release/bench/ContigModel/ContigModelBenchmarks --benchmark_counters_tabular=true
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/ReAligner.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kReadLength = 500;
using Item = HXCounted<CPersistentAlignment>;

Item MakeContig(int contigLength, int fragmentCount, int readLength = kReadLength)
{
    CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
    std::mt19937 random(2026);
    std::vector<std::uint8_t> reference(static_cast<std::size_t>(contigLength));
    for (auto& code : reference)
        code = std::uint8_t(1u << (random() % 4));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    for (int index = 0; index < fragmentCount; ++index) {
        const int offset = static_cast<int>(random() % static_cast<unsigned>(contigLength - readLength));
        std::vector<std::uint8_t> codes(reference.begin() + offset, reference.begin() + offset + readLength);
        for (std::size_t position = 1; position + 1 < codes.size(); ++position) {
            const unsigned roll = random() % 100;
            if (roll < 2)
                codes[position] = std::uint8_t(1u << (random() % 4));
            else if (roll < 3)
                codes[position] = 16;
        }
        Item fragment = Item::Adopt(new CPersistentAlignment(nullptr, 3, false));
        CDBAlignment& record = *fragment->GetRecord();
        record.SetBases(readLength, codes.data());
        record.SetTrimmedLength(readLength);
        std::vector<std::uint8_t> confidences(static_cast<std::size_t>(readLength));
        for (auto& value : confidences)
            value = std::uint8_t(10 + random() % 50);
        record.SetConfidences(confidences.data(), readLength);
        std::vector<std::uint16_t> traces(static_cast<std::size_t>(readLength));
        for (int position = 0; position < readLength; ++position)
            traces[std::size_t(position)] = std::uint16_t(12 * position);
        record.SetTracePositions(traces.data(), readLength);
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

// The ReAligner over a contig of 10 kb with K reads of 500 bases whose gaps sit at random.
void Realign(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Item contig = MakeContig(10000, int(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(RealignContig(*contig, false, {}));
        state.PauseTiming();
        contig = Item();
        state.ResumeTiming();
    }
}
BENCHMARK(Realign)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The project window's quality order over a contig of 10 kb with K reads of 500 bases: the
// display lengths cached, then the children sorted and renumbered, as the names list does it.
// Between runs the children go back to their offset order, which is random in quality, so each
// run sorts from the same unsorted start.
void QualitySort(benchmark::State& state)
{
    Item& contig = CachedContig(10000, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        contig->SortChildren(&CPersistentAlignment::CompareOffsets, false, true);
        state.ResumeTiming();
        contig->CacheChildDisplayLengths();
        contig->SortChildren(&CPersistentAlignment::CompareQuality, false, true);
        benchmark::DoNotOptimize(contig->GetChild(1));
    }
}
BENCHMARK(QualitySort)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Two contigs of K/2 reads over the two halves of 20 kb, joined where they overlap.
void JoinTwoContigs(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
        Item whole = MakeContig(20000, int(state.range(0)));
        Item left = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        Item right = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        std::vector<CPersistentAlignment*> lefts, rights;
        for (std::int32_t index = 1; index <= whole->CountChildren(); ++index) {
            CPersistentAlignment* child = whole->GetChild(index);
            (child->GetData()->GetOffset() < 10000 ? lefts : rights).push_back(child);
        }
        whole->AdoptChildren(lefts, *left, false);
        whole->AdoptChildren(rights, *right, false);
        (void)left->GetChildExtent();
        (void)right->GetChildExtent();
        std::int32_t rightStart = 20000;
        for (CPersistentAlignment* child : rights)
            rightStart = std::min(rightStart, child->GetData()->GetOffset());
        right->ShiftChildren(-rightStart);
        (void)right->GetChildExtent();
        folder->AddChild(left.Get(), 100000, false);
        folder->AddChild(right.Get(), 100000, false);
        state.ResumeTiming();
        Item joined = Item::Adopt(folder->JoinContigs(*left, 0, *right, rightStart));
        benchmark::DoNotOptimize(joined.Get());
        state.PauseTiming();
        joined = Item();
        folder->ReleaseTree();
        state.ResumeTiming();
    }
}
BENCHMARK(JoinTwoContigs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

long WrittenBytes()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return 0;
}

// A project file with N fragments of 50 bases below the root folder, made once.
std::string LargeProject(int fragments)
{
    static std::map<int, std::string> made;
    std::string& path = made[fragments];
    if (!path.empty())
        return path;
    path = (std::filesystem::temp_directory_path() / ("rw-bench-" + std::to_string(::getpid()) + "-" + std::to_string(fragments) + ".rwp")).string();
    HXCounted<CProject> project;
    NewProject(TheProjectFactory(), project, -1);
    std::mt19937 random(5);
    std::vector<std::uint8_t> codes(50);
    for (int index = 0; index < fragments; ++index) {
        HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
        for (auto& code : codes)
            code = std::uint8_t(1u << (random() % 4));
        fragment->GetRecord()->SetBases(50, codes.data());
        fragment->GetRecord()->SetTrimmedLength(50);
        project->GetRootFolder()->AppendChild(fragment.Get(), false, false);
    }
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec);
    project->GetDatabase()->Save(&spec);
    return path;
}

void OpenLargeProject(benchmark::State& state)
{
    const std::string path = LargeProject(int(state.range(0)));
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec);
    long savedBytes = 0;
    for (auto _ : state) {
        HXCounted<CProject> project;
        bool readOnly = false;
        OpenProject(TheProjectFactory(), project, -1, spec, readOnly, false);
        benchmark::DoNotOptimize(project->GetRootFolder()->CountChildren());
        state.PauseTiming();
        // The next save after one edit in the middle of the tree.
        CPersistentAlignment* fragment = project->GetRootFolder()->GetChild(project->GetRootFolder()->CountChildren() / 2);
        fragment->SetBase(10, 1);
        const long before = WrittenBytes();
        project->GetDatabase()->Save(nullptr);
        savedBytes = WrittenBytes() - before;
        project = HXCounted<CProject>();
        state.ResumeTiming();
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
    state.counters["next_save_kB"] = double(savedBytes) / 1e3;
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1e3;
}
BENCHMARK(OpenLargeProject)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
