// FASTQ import against a plain kseq-style line reader on the same file, and GenBank files of
// growing entry counts read through the readseq engine (one pass: the time per entry stays flat).
//
//   build/bench/Formats/FormatBenchmarks --benchmark_counters_tabular=true
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/FileFormats/Formats/FastqFormat.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/ReadseqEngine.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::string TempPath(const std::string& name)
{
    return "/tmp/rw-format-bench-" + std::to_string(::getpid()) + "-" + name;
}

// Makes the file outside the timed loops and keeps it while the same count is asked for, as
// repeated calls of one benchmark do. Only the latest count is kept: asking for 300,000 after
// 30,000 overwrites the same path.
const std::string& FastqFile(int reads)
{
    static std::string path;
    static int made = 0;
    if (made != reads) {
        path = TempPath("reads.fq");
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::mt19937 random(14);
        std::string bases(100, 'A'), qualities(100, 'I');
        for (int i = 0; i < reads; ++i) {
            for (char& c : bases)
                c = "ACGT"[random() % 4];
            // Qualities run from '!' (0) to 'I' (40) in the Phred+33 encoding.
            for (char& c : qualities)
                c = char('!' + random() % 41);
            std::fprintf(file, "@read%d lane 1\n%s\n+\n%s\n", i, bases.c_str(), qualities.c_str());
        }
        std::fclose(file);
        made = reads;
    }
    return path;
}

// The reference: a kseq-style reader that splits records into name, bases and qualities.
void BM_KseqStyleFastq(benchmark::State& state)
{
    const std::string& path = FastqFile(int(state.range(0)));
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "r");
        // getline allocates this buffer, grows it when needed and reuses it for later lines, so it
        // is freed once after the loop.
        char* line = nullptr;
        std::size_t capacity = 0;
        std::string name, bases, qualities;
        long records = 0, letters = 0;
        int part = 0;
        while (::getline(&line, &capacity, file) > 0) {
            switch (part) {
            case 0: name = line + 1; break;
            // The line still ends in its newline, so 101 characters count as 100 letters.
            case 1: bases = line; letters += long(bases.size()) - 1; break;
            case 3: qualities = line; ++records; break;
            default: break;
            }
            // Records are kept in step by counting lines, not by looking for '@': quality 31 is
            // written as '@' and may start a quality line.
            part = (part + 1) % 4;
        }
        std::free(line);
        std::fclose(file);
        benchmark::DoNotOptimize(records + letters);
    }
    // Counts reads, not passes: 10 iterations over 30,000 reads are 300,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole import: parse, items with their bases, original data and confidences.
void BM_FastqImport(benchmark::State& state)
{
    const std::string& path = FastqFile(int(state.range(0)));
    // The registry outlives a call, so it is built only if no earlier call or benchmark has filled
    // it.
    if (TextImportList().empty())
        BuildFileFormatRegistry();
    CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
    for (auto _ : state) {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, FourCC("fast"));
        benchmark::DoNotOptimize(items.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reader itself: 100 items kept, every record parsed and its qualities checked. Memory follows
// the records kept: the process's peak does not grow with the file (run it alone to read it).
void BM_FastqImportKeepingFew(benchmark::State& state)
{
    const std::string& path = FastqFile(int(state.range(0)));
    if (TextImportList().empty())
        BuildFileFormatRegistry();
    ProjectItemCapacity() = [] { return 100; };
    for (auto _ : state) {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, FourCC("fast"));
        (void)TakeUserNotices();
        benchmark::DoNotOptimize(items.GetCount());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 307,200 shows as 300 MiB. It is the peak of the whole
    // process and never falls, so whatever ran earlier counts too.
    state.counters["maxRssMiB"] = double(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Cached like FastqFile: one path, rewritten when the entry count changes.
const std::string& GenBankFile(int entries)
{
    static std::string path;
    static int made = 0;
    if (made != entries) {
        path = TempPath("entries.gb");
        std::FILE* file = std::fopen(path.c_str(), "w");
        for (int i = 0; i < entries; ++i) {
            std::fprintf(file, "LOCUS       E%d       120 bp    DNA     linear\nDEFINITION  entry %d.\n", i, i);
            std::fprintf(file, "FEATURES             Location/Qualifiers\n     CDS             1..90\n"
                               "                     /note=\"a note\"\nORIGIN\n");
            // Two lines of six blocks of ten make the 120 bases the LOCUS line declares, numbered
            // 1 and 61.
            for (int line = 0; line < 2; ++line)
                std::fprintf(file, "%9d acgtacgtac acgtacgtac acgtacgtac acgtacgtac acgtacgtac acgtacgtac\n",
                             line * 60 + 1);
            // This line ends an entry, which lets one file hold many.
            std::fprintf(file, "//\n");
        }
        std::fclose(file);
        made = entries;
    }
    return path;
}

// Opens and reads the whole file in each iteration, so the time includes opening it and filling a
// new vector.
void BM_GenBankEntries(benchmark::State& state)
{
    const std::string& path = GenBankFile(int(state.range(0)));
    for (auto _ : state) {
        StdFile file(path);
        std::vector<ReadseqSequence> sequences;
        (void)ReadseqReadAllSequences(file, 0, Readseq::kGenBank, sequences);
        benchmark::DoNotOptimize(sequences.size());
    }
    // Gives the entry count as N for the linear fit that Complexity asks for at registration.
    state.SetComplexityN(state.range(0));
    // The rate multiplies the entries by the iterations and divides by the time, and kInvert turns
    // it into seconds per entry: 1000 entries, 10 iterations and 0.05 s give 0.000005, or 5
    // microseconds.
    state.counters["usPerEntry"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
}

} // namespace

// 30,000 reads: within the project's item limit of 32,700.
BENCHMARK(BM_KseqStyleFastq)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
// The small file runs before the large one because the peak it reports can only rise.
BENCHMARK(BM_FastqImportKeepingFew)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastqImport)->Arg(30000)->Unit(benchmark::kMillisecond);
// Range takes both ends and the powers of the multiplier between them, so the counts are 625,
// 1024, 2048, 4096 and 5000, not doublings of 625.
BENCHMARK(BM_GenBankEntries)->RangeMultiplier(2)->Range(625, 5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
