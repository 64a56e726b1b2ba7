// Timings of the assembly import: a 30,000-read ACE file (300 contigs of 100 reads of 500 bases)
// parsed, and a 3,000-read one imported through the registry into items (without a project
// database the object store keeps every item in memory, and 30,000 reads with their original data
// exceed its budget). Name lookups go through a hash index, so both grow linearly with the reads.
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/FileFormats/Exchange/CafAceReader.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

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

const std::string& ThreeThousandReads()
{
    static const std::string text = MakeAce(30, 100, 500);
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

void ImportAce(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "rw-bench-3000.ace").string();
    std::ofstream(path, std::ios::binary) << ThreeThousandReads();
    ClearFormatLists();
    BuildFileFormatRegistry();
    for (auto _ : state) {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(items.GetCount());
    }
    std::filesystem::remove(path);
}
BENCHMARK(ImportAce)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
