// Timings of the assembly import: a 30,000-read ACE file (300 contigs of 100 reads of 500 bases)
// parsed, and imported through the registry into items of a new project database, as the
// application imports. Name lookups go through a hash index, so both grow linearly with the reads.
//
// New items stay in memory until the project is saved (the store cannot page out records that
// were never written), about 3 KB of store memory a read with its bases, confidences and original
// data: the store's default budget of 8 MB holds about 2,700 such reads, so the benchmark raises it
// as an application importing large assemblies must.
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/FileFormats/Exchange/CafAceReader.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::string MakeAce(int contigs, int readsPerContig, int readLength)
{
    std::mt19937 random(11);
    const char* letters = "ACGT";
    auto bases = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += letters[random() % 4];
            if (i % 60 == 59)
                text += '\n';
        }
        return text + "\n";
    };
    std::string ace = "AS " + std::to_string(contigs) + " " + std::to_string(contigs * readsPerContig) + "\n\n";
    for (int c = 0; c < contigs; ++c) {
        const int length = readLength + (readsPerContig - 1) * 20;
        ace += "CO Contig" + std::to_string(c) + " " + std::to_string(length) + " " + std::to_string(readsPerContig) +
               " 0 U\n" + bases(length) + "\nBQ\n" + std::string(std::size_t(length), ' ') + "\n\n";
        for (int r = 0; r < readsPerContig; ++r)
            ace += "AF c" + std::to_string(c) + "r" + std::to_string(r) + (r % 2 ? " C " : " U ") +
                   std::to_string(1 + 20 * r) + "\n";
        ace += "\n";
        for (int r = 0; r < readsPerContig; ++r) {
            const std::string name = "c" + std::to_string(c) + "r" + std::to_string(r);
            ace += "RD " + name + " " + std::to_string(readLength) + " 0 0\n" + bases(readLength) + "\nQA 1 " +
                   std::to_string(readLength) + " 1 " + std::to_string(readLength) + "\nDS CHROMAT_FILE: " + name +
                   " PHD_FILE: " + name + ".phd.1 TIME: Thu Jan 1 00:00:00 2026\n\n";
        }
    }
    return ace;
}

const std::string& ThirtyThousandReads()
{
    static const std::string text = MakeAce(300, 100, 500);
    return text;
}

void ParseAce(benchmark::State& state)
{
    const std::string& text = ThirtyThousandReads();
    for (auto _ : state) {
        auto assembly = ParseCafText(text, false);
        benchmark::DoNotOptimize(assembly->RecordCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(ParseAce)->Unit(benchmark::kMillisecond);

// Import through the registry into a new project database, as the application imports.
void ImportAce(benchmark::State& state)
{
    const int contigs = int(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() / "rw-bench-import.ace").string();
    std::ofstream(path, std::ios::binary) << (contigs == 300 ? ThirtyThousandReads() : MakeAce(contigs, 100, 500));
    ClearFormatLists();
    BuildFileFormatRegistry();
    CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
    for (auto _ : state) {
        CHXNeoDatabase database(3);
        database.Create();
        database.MakeCurrent();
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, &database, nullptr, 0);
        benchmark::DoNotOptimize(items.GetCount());
        state.counters["storeBytes"] = double(NeoBytesInUse());
    }
    state.counters["reads"] = contigs * 100;
    std::filesystem::remove(path);
}
BENCHMARK(ImportAce)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
