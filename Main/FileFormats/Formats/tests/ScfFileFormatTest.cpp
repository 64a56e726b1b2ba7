// The SCF formats through the registry: a trace io_lib wrote is recognised, imported into a
// fragment and exported again in both versions, which io_lib reads back with the same bases,
// peaks and samples.
#include "Main/FileFormats/Formats/ScfFileFormat.h"

#include "FormatTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Exchange/ScfFile.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// The tests write a trace file, import it through the driver into a fragment, export that through
// the format found by its code, and compare the result with the trace they started from. Traces
// come either from an installed converter or from Scf::Write, whose bytes are then patched to hold
// clip points. SetUp rebuilds the format lists and resets the settings, which are one shared
// instance, so that a test does not depend on what ran before it.
class ScfFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
    }

    // Decodes with Scf::Read directly and not through the import format, so an exported file is
    // judged apart from the import. A failed read is only recorded, and the caller then gets
    // whatever was filled in.
    Scf::Chromatogram ReadBack(const std::string& path)
    {
        std::vector<std::uint8_t> bytes = exchange_test::ReadBytes(path);
        Scf::Chromatogram chromatogram;
        EXPECT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, chromatogram), 0);
        return chromatogram;
    }

    ScratchFolder folder;
};

} // namespace

TEST_F(ScfFormatTest, TraceImportsAndExportsInBothVersions)
{
    const std::string trace = folder / "abiview.scf";
    // Everything below needs this trace, so the test ends here if the converter or its sample is
    // missing.
    ASSERT_EQ(exchange_test::RunTool({"convert_trace", "-out_format", "scf"}, "/usr/share/EMBOSS/test/data/abiview.abi",
                                     trace),
              0)
        << "convert_trace (staden-io-lib-utils) and emboss-test must be installed";
    Scf::Chromatogram original = ReadBack(trace);
    EXPECT_EQ(IdentifyFileType(trace), FourCC(".scf"));

    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), trace, items, nullptr, nullptr, 0);
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& fragment = *items.GetAt(1);
    EXPECT_EQ(fragment.GetNameString(), "abiview");
    // An uncalled base ('-') reads as N: the trace sets of code set 0 would take it for their gap.
    std::string expected = original.letters;
    std::replace(expected.begin(), expected.end(), '-', 'N');
    EXPECT_EQ(Letters(fragment), expected);
    ASSERT_TRUE(fragment.HasTracePositions());
    EXPECT_EQ(fragment.GetTracePositionAt(100, true), original.peaks[100]);
    // The fragment keeps the trace it came from; reverting and the SCF export below both depend on
    // it.
    ASSERT_NE(fragment.GetOriginalData(), nullptr);
    EXPECT_EQ(fragment.GetOriginalData()->GetDataKind(), DataKind::kChromatogram);
    EXPECT_TRUE(fragment.CanRevert());
    // The comment block of the trace arrives in the notes, one entry to a line, ended by a
    // carriage return.
    EXPECT_NE(fragment.GetNotes().find("LANE=14\r"), std::string::npos);

    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        const std::string path = folder / ("v" + std::to_string(version) + ".scf");
        FindExportFormat(version == 2 ? FourCC("SCF2") : FourCC("SCF3"))->ExportDataList(path, items);
        Scf::Chromatogram written = ReadBack(path);
        EXPECT_EQ(written.version, version);
        // Compared with the N letters and not with the original's "-", because the fragment has
        // held N since the import.
        EXPECT_EQ(written.letters, expected);
        EXPECT_EQ(written.peaks, original.peaks);
        EXPECT_EQ(written.channels, original.channels);
        Scf::CommentFields fields = Scf::ParseComments(written.commentBlock);
        EXPECT_EQ(fields.machine, "377XL # 95100791");
        EXPECT_EQ(fields.signal, (std::array<std::int16_t, 4>{421, 127, 112, 255}));
        // A reader that shares no code with the writer must accept the file too, in case
        // Scf::Write and Scf::Read agree on the same mistake.
        ASSERT_EQ(exchange_test::RunTool({"scf_dump", path}, "", path + ".dump"), 0) << "io_lib reads our file";
    }
}

TEST_F(ScfFormatTest, ConfidencesClipsAndTheStrandSurviveTheRoundTrip)
{
    Scf::Chromatogram trace;
    trace.letters = "ACGTACGTAC";
    // The peaks lie at 5, 15 and so on up to 95, all inside the 100 points of each channel.
    for (int i = 0; i < 10; ++i)
        trace.peaks.push_back(std::uint16_t(5 + 10 * i));
    for (int channel = 0; channel < 4; ++channel) {
        trace.probabilities[std::size_t(channel)].assign(10, 0);
        for (int point = 0; point < 100; ++point)
            trace.channels[std::size_t(channel)].push_back(std::uint16_t(point * (channel + 1)));
    }
    for (int i = 0; i < 10; ++i)
        trace.probabilities[std::size_t(i % 4)][std::size_t(i)] = std::uint8_t(10 + i);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(Scf::Write(trace, 2, bytes), 0);
    // Version 2 carries clip points but no probabilities; put them in by hand.
    bytes[16 + 3] = 2; // left clip
    bytes[20 + 3] = 3; // right clip
    // The base records start right after the 128-byte header and take 12 bytes each: a four-byte
    // peak, then one probability for each channel. For base 2 the byte is 128 + 24 + 4 + 2 = 158,
    // and it gets 12.
    for (int i = 0; i < 10; ++i)
        bytes[std::size_t(128 + 12 * i + 4 + i % 4)] = std::uint8_t(10 + i);
    exchange_test::WriteBytes(folder / "clipped.scf", bytes);

    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), folder / "clipped.scf", items, nullptr, nullptr, 0);
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& fragment = *items.GetAt(1);
    // Two bases are clipped on the left and three on the right, which leaves bases 2 to 6 of the
    // ten.
    EXPECT_EQ(Letters(fragment), "GTACG");
    // The confidences still cover all ten bases, clipped ones included; trimming hides bases
    // without discarding their values.
    EXPECT_EQ(Confidences(fragment), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));

    // A complemented fragment is written in the strand it was read in, and stays complemented.
    fragment.ReverseComplementAll(*CAmbiguityMgr::Instance());
    ASSERT_TRUE(fragment.IsComplemented());
    FindExportFormat(FourCC("SCF3"))->ExportDataList(folder / "out.scf", items);
    // The export may turn the fragment back to write it, but has to leave it as it found it.
    EXPECT_TRUE(fragment.IsComplemented());
    EXPECT_EQ(Letters(fragment), "CGTAC");
    Scf::Chromatogram written = ReadBack(folder / "out.scf");
    // Only the trimmed bases are written, in the original strand, while the channels below come
    // out at full length.
    EXPECT_EQ(written.letters, "GTACG");
    EXPECT_EQ(written.channels, trace.channels);
    EXPECT_EQ(written.probabilities[2][0], 12); // G of base 2 keeps its confidence
}

// The clip points of a version-2 file become "Left Clip" and "Right Clip" trim features beside
// the trim itself; the import used to trim without them, so nothing showed where the clips were.
TEST_F(ScfFormatTest, ClipPointsOfVersionTwoBecomeTrimFeatures)
{
    Scf::Chromatogram trace;
    for (int i = 0; i < 500; ++i) {
        trace.letters += "ACGT"[i % 4];
        // 500 peaks, eight points apart, end at 4 + 8 * 499 = 3996, within the 4000 points given
        // to each channel.
        trace.peaks.push_back(std::uint16_t(4 + 8 * i));
    }
    for (int channel = 0; channel < 4; ++channel) {
        trace.probabilities[std::size_t(channel)].assign(500, 0);
        trace.channels[std::size_t(channel)].assign(4000, std::uint16_t(channel));
    }
    // The same clip bytes go into both versions; the import may act on them only in version 2.
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(Scf::Write(trace, version, bytes), 0);
        bytes[16 + 3] = 20; // left clip
        bytes[20 + 3] = 30; // right clip
        const std::string path = folder / ("clips" + std::to_string(version) + ".scf");
        exchange_test::WriteBytes(path, bytes);
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, 0);
        ASSERT_EQ(items.GetCount(), 1);
        CPersistentAlignmentData& fragment = *items.GetAt(1);
        CFeatureList& clips = *fragment.GetSecondaryFeatureList();
        if (version == 3) {
            // In version 3 the clip fields are ignored: all 500 bases stay and no features are
            // made.
            EXPECT_EQ(fragment.GetLength(false), 500);
            EXPECT_EQ(clips.Size(), 0);
            continue;
        }
        // 500 bases less 20 on the left and 30 on the right.
        EXPECT_EQ(fragment.GetLength(false), 450);
        EXPECT_EQ(fragment.GetTrimOffset(), 20);
        ASSERT_EQ(clips.Size(), 2);
        std::vector<HXCounted<CFeature>> features = clips.GetAllFeatures();
        // The order in which the list hands out its features is not relied on, so they are sorted
        // by start.
        std::sort(features.begin(), features.end(),
                  [](const auto& a, const auto& b) { return a->GetStart(true) < b->GetStart(true); });
        const struct {
            const char* name;
            std::int32_t start, end;
            // Positions count from 0 in the untrimmed read, since both features lie outside the
            // trimmed part: the left one covers 0 to 19, the right one the last 30 bases, 500 - 30
            // = 470 to 499.
            bool threePrime;
        } expected[] = {{"Left Clip", 0, 19, false}, {"Right Clip", 470, 499, true}};
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(features[i]->GetName(), expected[i].name);
            EXPECT_EQ(features[i]->GetKeyName(), "SCF");
            EXPECT_EQ(features[i]->GetStart(true), expected[i].start);
            EXPECT_EQ(features[i]->GetEnd(true), expected[i].end);
            EXPECT_EQ(features[i]->GetRecord().GetFlag4(), expected[i].threePrime);
        }
    }
}

TEST_F(ScfFormatTest, FragmentWithoutTraceIsRefusedAndLeavesNoFile)
{
    CAlignmentDataList items;
    // Built from letters alone, so it holds no original data for the export to draw on.
    auto fragment = Fragment("ACGT", "plain");
    items.Append(fragment.Get());
    try {
        FindExportFormat(FourCC("SCF3"))->ExportDataList(folder / "none.scf", items);
        FAIL() << "a fragment without trace data has nothing to write";
    } catch (const CException& failure) {
        EXPECT_EQ(failure.code, 10012);
    }
    // The refusal must also leave nothing on disk that could be taken for a finished export.
    EXPECT_FALSE(std::filesystem::exists(folder / "none.scf"));
}
