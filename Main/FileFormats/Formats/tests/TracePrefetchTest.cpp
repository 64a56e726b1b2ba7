// The trace prefetch of an import: a batch of files imported while a prefetch reads and
// packs their traces ahead must store exactly what the import stores reading each file itself,
// record byte for record byte, whatever the batch mixes in (real traces of every instrument, a
// loud trace whose channels are halved, a damaged trace, a text file, a path named twice); and
// the hand-over keeps to the import's order.
#include "Main/FileFormats/Formats/TracePrefetch.h"

#include "FormatTestSupport.h"
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/FileFormats/Exchange/tests/AbiBuilder.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/TracePrefetch_internal.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace FormatTest;

namespace {

// What one file's import gave: its code, and per fragment the original data record's flat form
// (every scalar, the bases, the five arrays as stored and the texts) and the fragment's bases.
struct PrefetchImported {
    std::int16_t code = 0;
    std::vector<std::string> records;
    std::vector<std::vector<std::uint8_t>> bases;
};

bool operator==(const PrefetchImported& a, const PrefetchImported& b)
{
    return a.code == b.code && a.records == b.records && a.bases == b.bases;
}

std::ostream& operator<<(std::ostream& out, const PrefetchImported& imported)
{
    return out << "code " << imported.code << ", " << imported.records.size() << " fragments";
}

PrefetchImported ImportForPrefetchTest(const std::string& path)
{
    PrefetchImported imported;
    CAlignmentDataList items;
    try {
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, 0);
    } catch (const CException& failure) {
        imported.code = failure.code;
    }
    for (std::int32_t index = 1; index <= items.GetCount(); ++index) {
        CPersistentAlignmentData& fragment = *items.GetAt(index);
        imported.bases.push_back(fragment.GetKeptBases());
        std::string flat;
        if (COriginalData* original = fragment.GetOriginalData()) {
            CDBOriginalData& record = *original->GetDBRecord();
            flat.assign(std::size_t(record.GetFlatSize()), '\0');
            record.WriteFlat(flat.data());
        }
        imported.records.push_back(flat);
    }
    return imported;
}

class TracePrefetchImport : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
        for (const char* name : {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1"}) {
            const std::string path = folder / name;
            ASSERT_EQ(exchange_test::RunTool({"gzip", "-dc", std::string(kBiopythonTraces) + name + ".gz"}, "", path), 0)
                << "python-biopython-doc must be installed";
            realTraces.push_back(path);
        }
    }

    static constexpr const char* kBiopythonTraces = "/usr/share/doc/python-biopython-doc/Tests/Abi/";
    ScratchFolder folder;
    std::vector<std::string> realTraces;
};

TEST_F(TracePrefetchImport, BatchStoresWhatTheImportReadingEachFileStores)
{
    std::vector<std::string> paths;
    for (int round = 0; round < 3; ++round)
        for (const std::string& trace : realTraces) {
            const std::string copy = folder / ("r" + std::to_string(round) + "_" + trace.substr(trace.rfind('/') + 1));
            WriteFile(copy, ReadFile(trace));
            paths.push_back(copy);
        }
    // A trace whose channels reach 32768 is stored halved.
    abi_test::Builder loud = abi_test::SmallTrace();
    for (abi_test::Entry& entry : loud.entries)
        if (entry.tag == "DATA" && entry.number == 11) {
            std::vector<std::uint16_t> samples(24, 3);
            samples[20] = 40000;
            entry.data = abi_test::BigShorts(samples);
        }
    const std::vector<std::uint8_t> loudBytes = loud.Build();
    WriteFile(folder / "loud.ab1", std::string(loudBytes.begin(), loudBytes.end()));
    paths.insert(paths.begin() + 2, folder / "loud.ab1");
    // The first two bases on one peak (merged when stored), the last on the last sample, and
    // zero samples (passed over by the signal minimum) in the called region.
    abi_test::Builder shared = abi_test::SmallTrace();
    for (abi_test::Entry& entry : shared.entries) {
        if (entry.tag == "PLOC")
            entry.data = abi_test::BigShorts({3, 3, 10, 14, 23});
        if (entry.tag == "DATA" && entry.number == 9) {
            std::vector<std::uint16_t> samples(24, 0);
            samples[3] = 7;
            samples[12] = 9000;
            entry.data = abi_test::BigShorts(samples);
        }
    }
    const std::vector<std::uint8_t> sharedBytes = shared.Build();
    WriteFile(folder / "shared.ab1", std::string(sharedBytes.begin(), sharedBytes.end()));
    paths.insert(paths.begin() + 4, folder / "shared.ab1");
    // A trace cut short, which the import refuses with its code either way.
    WriteFile(folder / "cut.ab1", ReadFile(realTraces[2]).substr(0, 5000));
    paths.insert(paths.begin() + 6, folder / "cut.ab1");
    WriteFile(folder / "reads.fasta", ">one\nACGTACGTTGCA\n>two\nTTGACCA\n");
    paths.insert(paths.begin() + 8, folder / "reads.fasta");
    paths.insert(paths.begin() + 10, paths[9]);

    std::vector<PrefetchImported> alone;
    for (const std::string& path : paths)
        alone.push_back(ImportForPrefetchTest(path));
    std::vector<PrefetchImported> prefetched;
    {
        const TracePrefetch prefetch(paths);
        for (const std::string& path : paths)
            prefetched.push_back(ImportForPrefetchTest(path));
    }
    ASSERT_EQ(prefetched.size(), alone.size());
    for (std::size_t index = 0; index < paths.size(); ++index)
        EXPECT_EQ(prefetched[index], alone[index]) << paths[index];
    EXPECT_EQ(alone[4].code, 0) << "the trace of shared peaks";
    EXPECT_EQ(alone[4].records.size(), 1u) << "the trace of shared peaks";
    EXPECT_NE(alone[6].code, 0) << "the cut trace";
    EXPECT_EQ(alone[8].records.size(), 2u) << "the FASTA file";
}

// The hand-over: files in the import's order, a file passed over is dropped, the import never
// gets a trace for a file it went past, and a file that is not a trace has none.
TEST_F(TracePrefetchImport, HandsTracesOverInTheImportsOrder)
{
    WriteFile(folder / "reads.fasta", ">one\nACGT\n");
    const std::vector<std::string> paths{realTraces[0], folder / "reads.fasta", realTraces[1], realTraces[2],
                                         realTraces[3]};
    {
        const TracePrefetch prefetch(paths);
        EXPECT_EQ(TakePrefetchedTrace(folder / "elsewhere.ab1"), nullptr);
        std::unique_ptr<PrefetchedTrace> first = TakePrefetchedTrace(realTraces[0]);
        ASSERT_NE(first, nullptr);
        {
            EXPECT_EQ(first->trace.SampleCount(), 9826);
            EXPECT_FALSE(first->encodedChannels[3].empty());
            // The signal's extremes over the called region, the zero samples passed over.
            const Abi::Trace& trace = first->trace;
            ASSERT_TRUE(first->extremes.has_value());
            const std::int32_t from = trace.peaks[0];
            const std::int32_t to = std::min<std::int32_t>(trace.peaks[trace.letters.size() - 1], trace.SampleCount());
            std::uint16_t highest = 0, lowest = 65535;
            for (const std::vector<std::uint16_t>& channel : trace.channels)
                for (std::int32_t i = from; i < to; ++i) {
                    highest = std::max(highest, channel[std::size_t(i)]);
                    if (channel[std::size_t(i)] != 0)
                        lowest = std::min(lowest, channel[std::size_t(i)]);
                }
            EXPECT_EQ(first->extremes->first, from);
            EXPECT_EQ(first->extremes->last, to);
            EXPECT_EQ(first->extremes->maximum, highest);
            EXPECT_EQ(first->extremes->minimum, lowest);
        }
        EXPECT_EQ(TakePrefetchedTrace(folder / "reads.fasta"), nullptr);
        EXPECT_NE(TakePrefetchedTrace(realTraces[3]), nullptr); // passing over two
        EXPECT_EQ(TakePrefetchedTrace(realTraces[1]), nullptr);
        EXPECT_EQ(TakePrefetchedTrace(realTraces[3]), nullptr) << "taken once";
        {
            // An inner prefetch hides the outer one while it lives.
            const TracePrefetch inner({realTraces[2]});
            EXPECT_NE(TakePrefetchedTrace(realTraces[2]), nullptr);
        }
    }
    EXPECT_EQ(TakePrefetchedTrace(realTraces[0]), nullptr) << "no prefetch alive";
}

} // namespace
