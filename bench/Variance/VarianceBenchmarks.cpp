// The variance table over 1,000 samples of a 16,569-base mitochondrial genome: each sample is the
// whole genome with 20 to 60 substitutions and a few deletions drawn from 400 polymorphic sites
// (as a real population shares its variants), compared with the reference sequence in one contig,
// display information included. Budget: under 2 s to build, under 1 s to write its report.
//
//   build-release/bench/Variance/VarianceBenchmarks --benchmark_counters_tabular=true
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/Variance/CDifference.h"
#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/ReportFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Item = HXCounted<CPersistentAlignment>;
constexpr int kGenomeLength = 16569;
constexpr int kSamples = 1000;

Item Fragment(const std::vector<std::uint8_t>& codes, const std::string& name)
{
    Item item = Item::Adopt(new CPersistentAlignment(nullptr, 3, false));
    CPersistentAlignmentData& data = *item->GetData();
    data.GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    data.GetDBRecord()->SetTrimStart(0);
    data.GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    item->Rename(name, false);
    return item;
}

struct Population {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item reference;
    CAlignmentList samples;

    Population()
    {
        CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
        std::mt19937 random(16569);
        std::vector<std::uint8_t> genome(kGenomeLength);
        for (auto& code : genome)
            code = std::uint8_t(1u << (random() % 4));
        reference = Fragment(genome, "rCRS");
        contig->AddChild(reference.Get(), 100000, false);
        reference->SetAsReference(true);
        std::vector<int> sites(400);
        for (int& site : sites)
            site = int(random() % kGenomeLength);
        for (int s = 0; s < kSamples; ++s) {
            std::vector<std::uint8_t> sample = genome;
            const int variants = 20 + int(random() % 41);
            for (int v = 0; v < variants; ++v) {
                const int site = sites[random() % sites.size()];
                sample[std::size_t(site)] = v % 15 == 0 ? 16 : std::uint8_t(1u << ((random() % 3 + 1 + __builtin_ctz(genome[std::size_t(site)])) % 4));
            }
            Item item = Fragment(sample, "sample " + std::to_string(s + 1));
            contig->AddChild(item.Get(), 100000, false);
            samples.Append(item.Get());
        }
        (void)contig->GetChildExtent();
    }
};

Population& ThePopulation()
{
    static Population population;
    return population;
}

void BM_VarianceTableOf1000MitochondrialSamples(benchmark::State& state)
{
    Population& population = ThePopulation();
    ComparisonOptions options;
    options.gatherDisplayInfo = true;
    std::int64_t positions = 0;
    for (auto _ : state) {
        CDifferenceCollection collection(population.reference.Get(), population.samples, options);
        positions = collection.GetPositionCount();
        benchmark::DoNotOptimize(collection.GetDifferenceCount());
    }
    state.counters["positions"] = double(positions);
}
BENCHMARK(BM_VarianceTableOf1000MitochondrialSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DifferenceReportOf1000MitochondrialSamples(benchmark::State& state)
{
    Population& population = ThePopulation();
    ComparisonOptions options;
    CDifferenceCollection collection(population.reference.Get(), population.samples, options);
    const CVarianceAdapter table(collection);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("variance-bench-" + std::to_string(::getpid()) + ".txt");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        WriteReportFile(path, [&](std::ostream& out) { CDifferenceReport(table, CDifferenceReport::kWholeTable).Write(out); });
        bytes = std::int64_t(std::filesystem::file_size(path));
    }
    std::filesystem::remove(path);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DifferenceReportOf1000MitochondrialSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
