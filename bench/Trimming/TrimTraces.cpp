// Trims 10,000 traces (or the count given) with the default phase set and prints the time. Every
// trace is the 3730 chromatogram of Biopython's test data as the ABI reader gives it, with a few
// of its calls turned into N's and a few confidences lowered at random, so that no two are alike;
// each is a fragment item in memory, trimmed through the item as the project window's command does.
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/Trimming/MultiPhaseTrim.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    // The memory budget the application runs with (the library's default is for tests).
    NeoSetMemoryBudget(NeoStartupMemoryBudget());
    std::vector<std::uint8_t> bytes;
    if (gzFile file = gzopen("/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz", "rb")) {
        std::uint8_t buffer[65536];
        int got;
        while ((got = gzread(file, buffer, sizeof buffer)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        gzclose(file);
    }
    Abi::MemorySource source(bytes.data(), bytes.size());
    Abi::Trace trace;
    if (bytes.empty() || Abi::Read(source, trace) != 0 || !trace.confidencesAccepted) {
        std::fprintf(stderr, "python-biopython-doc's 3730 trace is not installed or not readable\n");
        return 1;
    }
    std::vector<std::uint8_t> codes = trace.letters;
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));

    std::mt19937 random(35);
    std::vector<HXCounted<CPersistentAlignment>> items;
    items.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n) {
        std::vector<std::uint8_t> bases = codes;
        std::vector<std::uint8_t> confidences = trace.confidences;
        for (int k = 0; k < 10; ++k) {
            bases[random() % bases.size()] = 15;
            confidences[random() % confidences.size()] = 5;
        }
        auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
        data->GetDBRecord()->SetBases(std::int32_t(bases.size()), bases.data());
        data->GetDBRecord()->SetTrimStart(0);
        data->GetDBRecord()->SetTrimmedLength(std::int32_t(bases.size()));
        data->GetDBRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
        items.push_back(HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get())));
    }

    const TrimPhaseSet phases;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long trimmed = 0;
    for (HXCounted<CPersistentAlignment>& item : items) {
        const TrimTotals totals = RunTrimPhases(phases, *item);
        trimmed += totals.fivePrime + totals.threePrime;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d traces of %zu bases trimmed in %.3f s (%ld bases trimmed)\n", count, codes.size(), seconds, trimmed);
    return 0;
}
