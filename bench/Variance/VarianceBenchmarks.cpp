// The variance table over 1,000 samples of a 16,569-base mitochondrial genome: each sample is the
// whole genome with 20 to 60 substitutions and a few deletions drawn from 400 polymorphic sites
// (as a real population shares its variants), compared with the reference sequence in one contig,
// display information included. Budget: under 2 s to build, under 1 s to write its report.
//
//   build-release/bench/Variance/VarianceBenchmarks --benchmark_counters_tabular=true
#include "Main/Variance/CDifference.h"
#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/ReportFiles.h"
#include "Main/Variance/ReportXmlWriterSink.h"
#include "Main/Variance/VarianceTableReport.h"

#include "MitochondrialPopulation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace VarianceBench;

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

// Markup close to the report dialect's, built as the real writer builds it: one string a cell.
class PlainReportXml : public ReportXmlSink {
public:
    std::string DocumentStart(const std::string& title, std::int32_t) override { return "<ReadweaverReportXML><title>" + title + "</title>\n"; }
    std::string DocumentEnd() override { return "</ReadweaverReportXML>\n"; }
    std::string LineBreaks(std::int32_t count) override { return std::string(std::size_t(count), '\n'); }
    std::string TableStart(std::int32_t border, const std::string& width, bool, const std::string& title) override
    {
        return "<table border=\"" + std::to_string(border) + "\" width=\"" + width + "\" title=\"" + title + "\">\n";
    }
    std::string TableEnd() override { return "</table>\n"; }
    std::string RowTag(bool closing) override { return closing ? "</tr>\n" : "<tr>"; }
    std::string Cell(const std::string& text, const std::string& style, bool centered, std::int32_t colspan, std::int32_t wrap,
                     const std::string& width) override
    {
        return "<td style=\"" + style + "\"" + (centered ? " align=\"center\"" : "") + " colspan=\"" + std::to_string(colspan)
               + "\" forceWrapWidth=\"" + std::to_string(wrap) + "\" width=\"" + width + "\">" + text + "</td>";
    }
    std::string NumberCell(std::int32_t value, const std::string& style, bool centered, std::int32_t colspan, std::int32_t wrap,
                           const std::string& width) override
    {
        return Cell(std::to_string(value), style, centered, colspan, wrap, width);
    }
    std::string EncodeText(const std::string& text) override { return EscapeXmlText(text); }
};

void BM_HtmlVarianceTableReportOf1000MitochondrialSamples(benchmark::State& state)
{
    Population& population = ThePopulation();
    ComparisonOptions options;
    options.gatherDisplayInfo = true;
    CDifferenceCollection collection(population.reference.Get(), population.samples, options);
    const CVarianceAdapter table(collection);
    PlainReportXml xml;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("variance-bench-" + std::to_string(::getpid()) + ".xml");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        WriteReportFile(path, [&](std::ostream& out) { HtmlVarianceTableReport(table, 0, 1, xml).WriteReport(out); });
        bytes = std::int64_t(std::filesystem::file_size(path));
    }
    std::filesystem::remove(path);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_HtmlVarianceTableReportOf1000MitochondrialSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same report the way the program writes it for the viewer and the reports dialog: through
// the report XML builders, converted to the file's encoding and written whole to a scratch name,
// synced and renamed. The wall time is what the user waits; the CPU time leaves the disk out.
void BM_HtmlVarianceTableReportThroughTheReportWriter(benchmark::State& state)
{
    Population& population = ThePopulation();
    ComparisonOptions options;
    options.gatherDisplayInfo = true;
    CDifferenceCollection collection(population.reference.Get(), population.samples, options);
    const CVarianceAdapter table(collection);
    ReportXmlWriterSink xml;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("variance-bench-writer-" + std::to_string(::getpid()) + ".xml");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        if (WriteVarianceReportXml(Path(path.string()), [&](std::ostream& out) { HtmlVarianceTableReport(table, 0, 1, xml).WriteReport(out); }) != noErr)
            state.SkipWithError("the report was not written");
        bytes = std::int64_t(std::filesystem::file_size(path));
    }
    std::filesystem::remove(path);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_HtmlVarianceTableReportThroughTheReportWriter)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
