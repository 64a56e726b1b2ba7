// The ABI chromatogram import through the registry. Every ABI trace that Debian's
// packages ship is imported and compared with Biopython's reading of the same file (abi_oracle.py):
// bases, confidences, peaks and the four channels must be identical, and the files Biopython
// refuses are refused here with the import's codes. Small built files cover what the real ones do
// not: the peak-sharing merge, halved channels, the run information and its fallbacks.
#include "Main/FileFormats/Formats/ABIFileFormat.h"

#include "FormatTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/FileFormats/Exchange/tests/AbiBuilder.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Platform/DateTimeUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace FormatTest;

namespace {

std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <typename T>
std::vector<T> Numbers(const std::string& text)
{
    std::vector<T> values;
    std::istringstream in(text);
    long value;
    while (in >> value)
        values.push_back(T(value));
    return values;
}

std::map<std::string, std::string> ReadOracle(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            values[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return values;
}

std::string Text(CDBOriginalData& record, CDBOriginalData::Text which)
{
    char buffer[256] = {};
    record.GetText(which, buffer, sizeof buffer);
    return buffer;
}

std::vector<std::uint16_t> Channel(CDBOriginalData& record, int channel, std::int32_t count)
{
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(count));
    samples.resize(std::size_t(std::max(0, record.ReadTrace(channel, 0, count, samples.data()))));
    return samples;
}

class AbiImport : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
    }

    // The code of importing the file as an ABI trace, 0 when it imported (one item into `items`).
    std::int16_t Import(const std::string& path, CAlignmentDataList& items, std::uint32_t type = FourCC("ABI1"))
    {
        try {
            ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, type);
            return 0;
        } catch (const CException& failure) {
            return failure.code;
        }
    }

    HXCounted<CPersistentAlignmentData> ImportBuilt(const abi_test::Builder& builder, const std::string& name = "t.ab1")
    {
        const std::vector<std::uint8_t> bytes = builder.Build();
        WriteFile(folder / name, std::string(bytes.begin(), bytes.end()));
        CAlignmentDataList items;
        const std::int16_t code = Import(folder / name, items);
        EXPECT_EQ(code, 0);
        if (code != 0 || items.GetCount() != 1)
            return {};
        return HXCounted<CPersistentAlignmentData>::Share(items.GetAt(1));
    }

    ScratchFolder folder;
};

// The real traces: the code the import answers, whether the file's confidences pass the rule (at
// most four fifths below 2), and the base count.
struct RealTrace {
    const char* file;
    std::int16_t code;
    bool confidences;
    std::int32_t baseCount;
};

constexpr RealTrace kRealTraces[] = {
    {"310.ab1", 0, false, 868},              // 310: every PCON value is 0
    {"3100.ab1", 0, true, 795},              // 3100
    {"3730.ab1", 0, true, 1165},             // 3730, with ambiguity letters among the calls
    {"A6_1-DB3.ab1", 0, true, 839},
    {"empty.ab1", 0, false, 5},              // five N calls, confidences all 0
    {"no_smpl1.ab1", 0, true, 164},          // no SMPL entry
    {"nonascii_encoding.ab1", 0, true, 1076}, // texts outside ASCII
    {"abiview.abi", 0, false, 838},          // emboss-test's 377 trace: no PCON
    {"fake.ab1", Abi::kShortRead, false, 0}, // 26 bytes of text
    {"test.fsa", Abi::kMalformed, false, 0}, // a fragment-analysis run: no PBAS
    {"test_data", Abi::kShortRead, false, 0}, // a text file: its "directory" lies beyond the end
};

} // namespace

TEST_F(AbiImport, RealTracesMatchBiopython)
{
    const std::string tests = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests";
    ASSERT_EQ(exchange_test::RunTool({"/usr/bin/python3", tests + "/abi_oracle.py", folder.Path()}, "", ""), 0)
        << "python3-biopython, python-biopython-doc and emboss-test must be installed";
    const std::string listed = ReadFile(folder / "list");
    for (const RealTrace& row : kRealTraces)
        EXPECT_NE(listed.find(std::string(row.file) + "\n"), std::string::npos) << row.file << " is not installed";

    for (const RealTrace& row : kRealTraces) {
        SCOPED_TRACE(row.file);
        const std::string path = folder / row.file;
        std::map<std::string, std::string> oracle = ReadOracle(path + ".oracle");
        CAlignmentDataList items;
        const std::int16_t code = Import(path, items);
        ASSERT_EQ(code, row.code);
        EXPECT_EQ(oracle.count("refused"), row.code != 0 ? 1u : 0u) << oracle["refused"];
        if (row.code != 0) {
            EXPECT_EQ(items.GetCount(), 0);
            continue;
        }
        // The signature alone picks the format, as the Import command does.
        EXPECT_EQ(IdentifyFileType(path), FourCC("ABI1"));
        ASSERT_EQ(items.GetCount(), 1);
        CPersistentAlignmentData& fragment = *items.GetAt(1);

        const std::vector<std::uint8_t> letters = FromHex(oracle["letters"]);
        const std::vector<std::uint16_t> peaks = Numbers<std::uint16_t>(oracle["peaks"]);
        ASSERT_EQ(std::int32_t(letters.size()), row.baseCount);
        // No real trace has two calls on one peak, so nothing merges and every value must match.
        for (std::size_t i = 1; i < peaks.size(); ++i)
            ASSERT_NE(peaks[i], peaks[i - 1]) << "shared peak at " << i;
        std::vector<std::uint8_t> codes = letters;
        (void)CAmbiguityMgr(nullptr, 1008).EncodeLetters(codes.data(), std::int32_t(codes.size()));
        EXPECT_EQ(fragment.GetKeptBases(), codes);

        std::vector<int> confidences;
        if (row.confidences)
            confidences = Numbers<int>(oracle["confidences"]);
        EXPECT_EQ(Confidences(fragment), confidences);

        ASSERT_TRUE(fragment.HasTracePositions());
        std::vector<std::uint16_t> stored;
        for (std::int32_t i = 0; i < row.baseCount; ++i)
            stored.push_back(fragment.GetTracePositionAt(i, true));
        EXPECT_EQ(stored, peaks);

        COriginalData* original = fragment.GetOriginalData();
        ASSERT_NE(original, nullptr);
        CDBOriginalData& record = *original->GetDBRecord();
        EXPECT_EQ(record.GetDataKind(), DataKind::kChromatogram);
        EXPECT_EQ(record.GetSourceFormat(), 2);
        EXPECT_EQ(original->ReadBases(), codes);
        std::vector<std::uint16_t> originalPeaks(peaks.size());
        record.ReadPeakPositions(originalPeaks.data(), 0, std::int32_t(peaks.size()));
        EXPECT_EQ(originalPeaks, peaks);

        // Channel i of A, C, G, T is the DATA entry whose place in FWO_ names that base.
        const std::string order = oracle["order"];
        ASSERT_EQ(order.size(), 4u);
        const std::int32_t sampleCount = original->GetSamplesPerChannel();
        for (int channel = 0; channel < 4; ++channel) {
            SCOPED_TRACE(channel);
            const std::size_t place = order.find("ACGT"[channel]);
            ASSERT_NE(place, std::string::npos);
            const std::vector<std::uint16_t> expected = Numbers<std::uint16_t>(oracle["DATA" + std::to_string(9 + place)]);
            ASSERT_LT(*std::max_element(expected.begin(), expected.end()), 32768) << "a trace that would be halved";
            EXPECT_EQ(std::int32_t(expected.size()), sampleCount);
            EXPECT_EQ(Channel(record, channel, sampleCount), expected);
        }

        auto expectText = [&](const char* key, CDBOriginalData::Text which) {
            const std::string hex = oracle[key];
            if (hex == "-")
                return;
            const std::vector<std::uint8_t> text = FromHex(hex);
            EXPECT_EQ(Text(record, which), std::string(text.begin(), text.end())) << key;
        };
        expectText("SMPL1", CDBOriginalData::Text::kSampleName);
        expectText("MCHN1", CDBOriginalData::Text::kMachineName);
        EXPECT_EQ(Text(record, CDBOriginalData::Text::kFileName), row.file);
    }
}

TEST_F(AbiImport, TruncatedRealTraceIsRefusedAtEveryCut)
{
    // emboss-test's trace is not compressed, so no oracle run is needed to get at it.
    const std::string whole = ReadFile("/usr/share/EMBOSS/test/data/abiview.abi");
    ASSERT_GT(whole.size(), 150000u) << "emboss-test must be installed";
    // Cuts in the header, in the data before the directory (which this file keeps at its end), and
    // in the directory itself.
    for (std::size_t cut : {0ul, 10ul, 29ul, 2000ul, 70000ul, 150306ul, 150320ul, 152000ul}) {
        SCOPED_TRACE(cut);
        WriteFile(folder / "cut.abi", whole.substr(0, cut));
        CAlignmentDataList items;
        EXPECT_EQ(Import(folder / "cut.abi", items), Abi::kShortRead);
        EXPECT_EQ(items.GetCount(), 0);
    }
}

TEST_F(AbiImport, WithoutPeaksTheBasesStayAndNoTraceIsStored)
{
    for (const char* missing : {"PLOC", "DATA"}) {
        SCOPED_TRACE(missing);
        auto fragment = ImportBuilt(abi_test::SmallTrace().Remove(missing, std::string(missing) == "DATA" ? 9 : 1));
        ASSERT_TRUE(fragment);
        EXPECT_EQ(Letters(*fragment), "ACGTA");
        EXPECT_EQ(Confidences(*fragment), (std::vector<int>{20, 30, 40, 50, 60}));
        CDBOriginalData& record = *fragment->GetOriginalData()->GetDBRecord();
        EXPECT_EQ(record.GetDataKind(), DataKind::kChromatogram);
        EXPECT_EQ(record.GetSourceFormat(), 2);
        EXPECT_EQ(record.GetTraceByteCount(), 0);
    }
}

TEST_F(AbiImport, BasesSharingAPeakMergeWithTheirLowestConfidence)
{
    abi_test::Builder builder = abi_test::SmallTrace();
    for (abi_test::Entry& entry : builder.entries) {
        if (entry.tag == "PBAS")
            entry.data = {'C', 'A', 'G', 'A', 'T'};
        if (entry.tag == "PLOC")
            entry.data = abi_test::BigShorts({2, 6, 6, 6, 14});
        if (entry.tag == "PCON")
            entry.data = {50, 30, 12, 40, 20};
    }
    auto fragment = ImportBuilt(builder);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(Letters(*fragment), "CRT"); // A|G is R
    EXPECT_EQ(Confidences(*fragment), (std::vector<int>{50, 12, 20}));
    EXPECT_EQ(fragment->GetTracePositionAt(1, true), 6);
    EXPECT_EQ(fragment->GetOriginalData()->GetCalledBaseCount(), 3);
}

TEST_F(AbiImport, LoudTraceIsHalvedAndStatisticsAreKept)
{
    abi_test::Builder builder = abi_test::SmallTrace();
    for (abi_test::Entry& entry : builder.entries)
        if (entry.tag == "DATA" && entry.number == 11) { // T, by FWO_ "GATC"
            std::vector<std::uint16_t> samples(24, 1);
            samples[14] = 130;
            samples[20] = 40000;
            entry.data = abi_test::BigShorts(samples);
        }
    auto fragment = ImportBuilt(builder);
    ASSERT_TRUE(fragment);
    CDBOriginalData& record = *fragment->GetOriginalData()->GetDBRecord();
    EXPECT_EQ(record.GetTraceByteCount(), 24 * 8);
    const std::vector<std::uint16_t> t = Channel(record, 3, 24);
    EXPECT_EQ(t[20], 20000);
    EXPECT_EQ(t[14], 65);
    EXPECT_EQ(Channel(record, 0, 24)[2], 50);
    // Over samples 2 to 17 (the first to the last peak), and over the five called peaks.
    EXPECT_EQ(record.GetSignalMax(), 65);
    EXPECT_EQ(record.GetSignalMin(), 50); // the background ones became zeros, which do not count
    EXPECT_EQ(record.GetPeakMax(), 70);
    EXPECT_EQ(record.GetPeakTenth(), 0); // fewer than ten peaks
    EXPECT_EQ(record.GetPeakMean20(), 0);
}

TEST_F(AbiImport, RunInformationAndItsFallbacks)
{
    abi_test::Builder builder = abi_test::SmallTrace();
    builder.PString("SMPL", 1, "sample 7")
        .PString("CMNT", 1, "a comment")
        .PString("PDMF", 1, "Dye1{BigDye}")
        .PString("MCHN", 1, "machine")
        .PString("SVER", 1, "collect 2.0")
        .PString("SVER", 2, "call 5.1")
        .Word("RUND", 1, (1998u << 16) | (5u << 8) | 7u, 10)
        .Word("RUNT", 1, (13u << 24) | (45u << 16) | (12u << 8), 11)
        .Word("SPAC", 1, 0x41480000u, 7) // 12.5
        .Word("LANE", 1, 14u << 16, 4)
        .Shorts("LIMC", 1, {20, 0, 0, 9000, 0});
    auto fragment = ImportBuilt(builder, "run.ab1");
    ASSERT_TRUE(fragment);
    CDBOriginalData& record = *fragment->GetOriginalData()->GetDBRecord();
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kSampleName), "sample 7");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kComment), "a comment");
    EXPECT_EQ(fragment->GetNotes(), "a comment");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kDye), "Dye1");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kPrimer), "BigDye");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kMachineName), "machine");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kCollectionSoftware), "collect 2.0");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kAnalysisSoftware), "call 5.1");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kFileName), "run.ab1");
    // The run starts at 13:45:00 on 7 May 1998: the seconds of the time word are dropped.
    DateTimeRec start{};
    SecondsToDate(record.GetRunStartSeconds(), &start);
    EXPECT_EQ(std::vector<int>({start.year, start.month, start.day, start.hour, start.minute, start.second}),
              std::vector<int>({1998, 5, 7, 13, 45, 0}));
    EXPECT_NE(Text(record, CDBOriginalData::Text::kRunStartText).find("1998  13:45"), std::string::npos)
        << Text(record, CDBOriginalData::Text::kRunStartText);
    EXPECT_TRUE(Text(record, CDBOriginalData::Text::kRunStopText).empty()); // no RUND 2
    EXPECT_FLOAT_EQ(record.GetPeakSpacing(), 12.5f);
    EXPECT_EQ(record.GetLane(), 14);
    // No AEPt nor ASPt: LIMC's first and fourth values give the points.
    EXPECT_EQ(record.GetAnalysisStart(), 20);
    EXPECT_EQ(record.GetAnalysisEnd(), 9000);
    EXPECT_EQ(record.GetLastDataPoint(), 8999);
    // S/N% of 8 bytes: the signal strengths, and the four spare signal fields in file order.
    EXPECT_EQ(record.GetSignalStrength(0), 11);
    EXPECT_EQ(record.GetSignalStrength(3), 44);
    EXPECT_EQ(record.GetSpare1(), 11);
    EXPECT_EQ(record.GetSpare4(), 44);
}

TEST_F(AbiImport, PdmfWithoutBracesIsStoredWhole)
{
    abi_test::Builder builder = abi_test::SmallTrace();
    builder.PString("PDMF", 1, "KB_3730_POP7_BDTv3.mob");
    auto fragment = ImportBuilt(builder);
    ASSERT_TRUE(fragment);
    CDBOriginalData& record = *fragment->GetOriginalData()->GetDBRecord();
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kDye), "KB_3730_POP7_BDTv3.mob");
    EXPECT_EQ(Text(record, CDBOriginalData::Text::kPrimer), "");
    // Without LIMC or AEPt the trace point count is the sample count.
    EXPECT_EQ(record.GetLastDataPoint(), 24);
}

TEST_F(AbiImport, FewerPeaksThanBasesStoresNoPeaks)
{
    abi_test::Builder builder = abi_test::SmallTrace();
    for (abi_test::Entry& entry : builder.entries)
        if (entry.tag == "PLOC")
            entry.data = abi_test::BigShorts({2, 6, 10});
    auto fragment = ImportBuilt(builder);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(Letters(*fragment), "ACGTA");
    EXPECT_FALSE(fragment->HasTracePositions());
    EXPECT_EQ(fragment->GetOriginalData()->GetSamplesPerChannel(), 24);
}

TEST_F(AbiImport, CancelAtEachPollStops)
{
    // Three polls in the reader, one before the traces are stored and one before the run information.
    const std::vector<std::uint8_t> bytes = abi_test::SmallTrace().Build();
    Abi::MemorySource source(bytes.data(), bytes.size());
    for (int cancelAt = 0; cancelAt < 5; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        auto fragment =
            HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
        int asked = 0;
        EXPECT_EQ(ParseABIFile(source, "x", *fragment, [&] { return asked++ == cancelAt; }), -128);
    }
}
