// ContigExpress projects through the registry: recognition, fragments with their edit history
// undone in the original data, contigs of copies, the problem report, refused files; and the
// feature records and their spans after the edits.
#include "FormatTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/FileFormats/Exchange/tests/ContigExpressText.h"
#include "Main/FileFormats/Formats/ContigExpressFileFormat.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Each test writes a project into its own scratch folder, imports it through the registry and
// compares the items and the notices.
class ContigExpressTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The format lists are shared by the whole process, so they are emptied before the
        // registry is built again. Notices left by an earlier test are drained too, because
        // several tests compare the complete list of notices.
        ClearFormatLists();
        BuildFileFormatRegistry();
        (void)TakeUserNotices();
    }
    // Type 0 names no format, so the driver has to recognise the file itself. A CException from
    // the import passes through to the caller, which RefusedFiles relies on.
    CAlignmentDataList Import(const std::string& text, const std::string& name = "project.cep")
    {
        WriteFile(folder / name, text);
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / name, items, nullptr, nullptr, 0);
        return items;
    }
    static CepText::Fragment Read(unsigned id, const std::string& name, const std::string& bases)
    {
        CepText::Fragment fragment;
        fragment.id = id;
        fragment.name = name;
        fragment.bases = bases;
        fragment.lite = true; // without a chromatogram record (a full fragment without one is reported)
        return fragment;
    }
    static std::vector<std::uint8_t> Codes(CPersistentAlignmentData& item)
    {
        // The codes come back with their 0x80 flag still set, which the edit history test reads.
        // An item of length zero skips the read, since the data pointer of an empty vector may be
        // null.
        std::vector<std::uint8_t> codes(std::size_t(item.GetLength(true)));
        if (!codes.empty())
            item.ReadBases(codes.data(), 0, std::int32_t(codes.size()), true);
        return codes;
    }
    static std::string OriginalLetters(CPersistentAlignmentData& item)
    {
        std::vector<std::uint8_t> codes = item.GetOriginalData()->ReadBases();
        // The codes are turned into letters in place, in the same buffer, so the vector can be
        // copied straight into a string afterwards.
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
        return std::string(codes.begin(), codes.end());
    }
    ScratchFolder folder;
};

} // namespace

TEST_F(ContigExpressTest, RecognisedByContentsAndName)
{
    // The name has no extension here, so only the contents can identify the project.
    const std::string project = CepText::Project(Read(1, "a", "ACGT").Text());
    WriteFile(folder / "plain", project);
    EXPECT_EQ(IdentifyFileType(folder / "plain"), FourCC(".cep"));
    // The extension is matched in capitals too. In the third file ".cep" stands in the middle of
    // the name and the contents are FASTA, so neither sign applies.
    WriteFile(folder / "upper.CEP", "obj|x\nend\n");
    EXPECT_EQ(IdentifyFileType(folder / "upper.CEP"), FourCC(".cep"));
    WriteFile(folder / "other.cep.txt", ">a\nACGT\n");
    EXPECT_NE(IdentifyFileType(folder / "other.cep.txt"), FourCC(".cep"));
}

TEST_F(ContigExpressTest, LooseFragmentThenContigOfCopies)
{
    CepText::Fragment loose = Read(3, "loose", "TTTT");
    loose.topology = "0";
    loose.comment = "kept as notes";
    // A contig member gives the fragment id, its offset, the positions of its gaps and whether it
    // is complemented. Fragments 1 and 2 are used by the contig, so only fragment 3 comes out as
    // an item of its own.
    const std::string text = CepText::Project(Read(1, "left", "ACGTAC").Text() + Read(2, "right", "GGCCA").Text() +
                                              loose.Text() +
                                              CepText::Contig("pair", {{1, 0, {2, 4}, false}, {2, 3, {}, true}}));
    CAlignmentDataList items = Import(text);
    ASSERT_EQ(items.GetCount(), 2);
    CPersistentAlignmentData& first = *items.GetAt(1);
    EXPECT_EQ(first.GetNameString(), "loose");
    EXPECT_EQ(first.GetNotes(), "kept as notes");
    // Topology "0" reads as circular; the fragments that keep the default read as linear.
    EXPECT_EQ(first.GetTopology(), "circular");
    CPersistentAlignmentData& contig = *items.GetAt(2);
    EXPECT_TRUE(contig.IsContig());
    EXPECT_EQ(contig.GetNameString(), "pair");
    ASSERT_EQ(contig.GetChildCount(), 2);
    CPersistentAlignmentData& left = *contig.GetChildData(1);
    // A gap at 2, then one at 4 of the lengthened copy.
    EXPECT_EQ(Letters(left), "AC:G:TAC");
    EXPECT_EQ(left.GetOffset(), 0);
    EXPECT_EQ(left.GetTopology(), "linear");
    CPersistentAlignmentData& right = *contig.GetChildData(2);
    // The copy is reverse complemented: GGCCA read backwards is ACCGG, whose complement is TGGCC.
    EXPECT_EQ(Letters(right), "TGGCC");
    EXPECT_TRUE(right.IsComplemented());
    EXPECT_EQ(right.GetOffset(), 3);
    // The contig ends where its furthest member ends: the left copy covers 0+8 with its two gaps
    // counted, the right one 3+5, so both give 8.
    EXPECT_EQ(contig.GetLength(false), 8);
    EXPECT_TRUE(TakeUserNotices().empty());
}

TEST_F(ContigExpressTest, EditHistoryIsUndoneForTheOriginalData)
{
    // Called ACGTAC; the user changed base 1 (was C), deleted "GT" (2-3), then inserted a base
    // before the last one.
    CepText::Fragment read = Read(5, "edited", "AGAGC");
    // The position 5 of the insertion still counts the two deleted bases: the new G ends up at
    // index 5-2=3 of AGAGC. The values 33 and 34 are the confidences of the deleted G and T.
    read.operations = CepText::Edit(1, 'C') + CepText::Delete("GT", 2, 3, {{1}, {1}, {1}, {1}}, {0}, {33, 34}) +
                      CepText::Insert(5, true);
    read.confidences = {10, 20, 30, 40, 50};
    CAlignmentDataList items = Import(CepText::Project(read.Text()));
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& item = *items.GetAt(1);
    EXPECT_EQ(Letters(item), "AGAGC");
    const std::vector<std::uint8_t> codes = Codes(item);
    // Bit 0x80 marks a base the user touched: the changed one at index 1 and the inserted one at
    // index 3. The deletion leaves no mark on its neighbours.
    const std::vector<bool> marked = {false, true, false, true, false};
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ((codes[i] & 0x80) != 0, marked[i]) << i;
    // The inserted base gets confidence 0 in place of the 40 given in the file, while the changed
    // base keeps its 20.
    EXPECT_EQ(Confidences(item), (std::vector<int>{10, 20, 30, 0, 50}));
    // Undoing the history takes out the inserted G, puts GT back at 2 and 3 and restores C at 1:
    // AGAGC, AGAC, AGGTAC, ACGTAC.
    EXPECT_EQ(OriginalLetters(item), "ACGTAC");
    EXPECT_FALSE(item.GetOriginalData()->HasTrace());
    std::vector<std::uint8_t> original(6);
    ASSERT_EQ(item.GetOriginalData()->GetDBRecord()->GetConfidenceCount(), 6);
    item.GetOriginalData()->GetDBRecord()->ReadConfidences(0, 6, original.data());
    // The confidences are undone along with the bases: 33 and 34 return with GT, and the value of
    // the inserted base disappears.
    EXPECT_EQ(original, (std::vector<std::uint8_t>{10, 20, 33, 34, 30, 50}));
}

TEST_F(ContigExpressTest, TraceIsKeptWithTheOriginalBases)
{
    CepText::Fragment read = Read(1, "traced", "ACG");
    // A full fragment is needed here, since this one brings a chromatogram. It has one called
    // position for each of its three bases and four channels of equal length, so it passes the
    // checks that ProblemsAreReportedAndTheRestImported makes fail.
    read.lite = false;
    read.chromatogram = CepText::Chromatogram({4, 8, 12}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                                                           {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                           {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                           {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}});
    CAlignmentDataList items = Import(CepText::Project(read.Text()));
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& item = *items.GetAt(1);
    COriginalData& original = *item.GetOriginalData();
    EXPECT_EQ(original.GetDataKind(), DataKind::kChromatogram);
    EXPECT_EQ(original.GetSamplesPerChannel(), 14);
    EXPECT_EQ(original.ReadCalledPositions(), (std::vector<std::uint16_t>{4, 8, 12}));
    std::vector<std::uint16_t> channel(14);
    std::int32_t got = 0;
    // Channels are counted from 0, so 3 is the last list above, the one whose final sample is 9.
    // The number of samples read comes back in got.
    original.ReadTraceChannel(3, 0, 14, got, channel.data());
    EXPECT_EQ(got, 14);
    EXPECT_EQ(channel[13], 9);
    // Base index 2 is the third base, and its called position is 12.
    EXPECT_EQ(item.GetTracePositionAt(2, true), 12);
}

TEST_F(ContigExpressTest, ProblemsAreReportedAndTheRestImported)
{
    CepText::Fragment broken = Read(4, "broken", "ACGT");
    broken.topology = "2"; // the fragment breaks off after its identity
    CepText::Fragment shortTrace = Read(6, "short", "ACGT");
    shortTrace.lite = false;
    // Three called positions for four bases: the trace is kept and a warning is reported.
    shortTrace.chromatogram = CepText::Chromatogram({1, 2, 3}, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    CepText::Fragment noTrace = Read(8, "notrace", "AC");
    noTrace.lite = false;
    // The second channel has one sample where the others have two, so the chromatogram is refused,
    // but the bases are still imported.
    noTrace.chromatogram = CepText::Chromatogram({1}, {{1, 2}, {1}, {1, 2}, {1, 2}});
    // "lonely" names fragment 5, which exists, and 7, which does not; "ghost" names two absent
    // fragments. One absent id is enough to lose the contig, and the report words one id and
    // several ids differently.
    const std::string text = CepText::Project(broken.Text() + Read(5, "kept", "GGGG").Text() + shortTrace.Text() +
                                              noTrace.Text() + CepText::Contig("lonely", {{5, 0, {}, false}, {7, 2, {}, false}}) +
                                              CepText::Contig("ghost", {{9, 0, {}, false}, {12, 0, {}, false}}));
    CAlignmentDataList items = Import(text, "run 2.cep");
    // "kept" went into a contig that could not be built, so it is not imported on its own.
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "short");
    // The positions that are present stay usable: index 2 gives 3, the last of the three.
    EXPECT_EQ(items.GetAt(1)->GetTracePositionAt(2, true), 3);
    EXPECT_EQ(items.GetAt(2)->GetNameString(), "notrace");
    // The order of the notices is part of the check and is not the file's order: "notrace" is
    // reported before "short", although it follows it in the project. The contigs come last, and
    // the file name is shown without its extension.
    const std::vector<std::string> expected = {
        "", std::string(30, '*'), "File:  run 2",
        "", std::string(15, '-'), "Sequence:  broken", "",
        "The Zozezo Zizerur Fragment is invalid and was not imported.", "",
        "", std::string(15, '-'), "Sequence:  notrace", "",
        "The Zozezo Zizerur Chromatogram data is invalid and was not imported.", "",
        "", std::string(15, '-'), "Sequence:  short", "",
        "The Zozezo Zizerur Chromatogram data is inconsistent with it's base data.  Bases may not be properly aligned "
        "with their trace data.", "",
        "", std::string(15, '-'), "Sequence:  lonely could not be imported.", "",
        "Refers to the following aligned fragment id that could not be found: 7", "",
        "", std::string(15, '-'), "Sequence:  ghost could not be imported.", "",
        "Refers to the following aligned fragment ids that could not be found:", "9, 12", ""};
    EXPECT_EQ(TakeUserNotices(), expected);
}

TEST_F(ContigExpressTest, NothingUsable)
{
    CepText::Fragment first = Read(1, "one", "ACGT"), second = Read(2, "two", "ACGT");
    // Both fragments break off, so nothing is left to import. This ends in a notice and an empty
    // list, not in an exception.
    first.topology = second.topology = "2";
    CAlignmentDataList items = Import(CepText::Project(first.Text() + second.Text()), "empty.cep");
    EXPECT_EQ(items.GetCount(), 0);
    // Only the first broken fragment is reported; "two" does not appear before the closing line.
    const std::vector<std::string> expected = {
        "", std::string(30, '*'), "File:  empty", "", std::string(15, '-'), "Sequence:  one", "",
        "The Zozezo Zizerur Fragment is invalid and was not imported.", "",
        "The file \"empty\" does not contain any usable sequence data."};
    EXPECT_EQ(TakeUserNotices(), expected);
}

TEST_F(ContigExpressTest, RefusedFiles)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    CepText::Fragment outside = Read(1, "outside", "ACG");
    // The edit is at position 9 of a read with three bases, so it cannot be undone.
    outside.operations = CepText::Edit(9, 'T');
    // The first text opens an object that is not closed by an end line. Both cases must stop the
    // whole import, unlike the broken fragments above, which are left out one by one.
    const Case cases[] = {
        {"structure breaks off", CepText::Project(Read(1, "a", "ACGT").Text() + "obj|Dangling\n"), "breaks off"},
        {"edit outside the bases", CepText::Project(outside.Text()), "outside"},
    };
    for (const Case& c : cases) {
        try {
            Import(c.text);
            // Reached only when the import returns normally, which would mean that the file was
            // accepted.
            ADD_FAILURE() << c.name;
        } catch (const CException& failure) {
            EXPECT_EQ(failure.code, 10000) << c.name;
            EXPECT_NE(std::string(failure.message).find(c.message), std::string::npos) << c.name << ": " << failure.message;
        }
    }
}

TEST(ContigExpressFeatures, ImportRecordOfAFeature)
{
    ContigExpress::Feature feature;
    feature.keyCode = 4;
    feature.location = "complement(10..20)";
    feature.note = "x";
    // The key code is looked up as a feature name, the complement(...) wrapper becomes a flag, and
    // the note becomes an ordinary qualifier named "note".
    const FeatureImportRecord record = MakeFeatureImportRecord(feature);
    EXPECT_EQ(record.key, "CDS");
    EXPECT_TRUE(record.complement);
    ASSERT_EQ(record.qualifiers.size(), 1u);
    EXPECT_EQ(record.qualifiers[0], (std::pair<std::string, std::string>{"note", "x"}));
    // A code without a name gives "Unknown" instead of failing. The cleared note adds no
    // qualifier, and "/label=abc" is split at the equals sign with its slash removed.
    feature.keyCode = 9999;
    feature.note.clear();
    feature.qualifiers = {"/label=abc"};
    const FeatureImportRecord unknown = MakeFeatureImportRecord(feature);
    EXPECT_EQ(unknown.key, "Unknown");
    EXPECT_EQ(unknown.qualifiers, (std::vector<std::pair<std::string, std::string>>{{"label", "abc"}}));
}

TEST(ContigExpressFeatures, SpansFollowTheEdits)
{
    using namespace ContigExpress;
    auto insert = std::make_shared<InsertOperation>();
    insert->position = 5;
    auto deletion = std::make_shared<DeleteOperation>();
    deletion->range = {10, 14};
    deletion->insertedBefore = 1;
    const std::vector<std::shared_ptr<const FragmentOperation>> operations = {insert, deletion};
    auto feature = [](std::int32_t start, std::int32_t end) {
        ImportedFeature f;
        f.start = start;
        f.end = end;
        return f;
    };
    // Both ends of a span are inclusive. The six spans lie before the insertion, around it, behind
    // it, across the start of the deletion, inside the deletion, and behind both edits.
    std::vector<ImportedFeature> features = {feature(0, 3), feature(2, 8), feature(6, 9), feature(9, 12),
                                             feature(10, 12), feature(13, 20)};
    FollowEdits(operations, features);
    // After the insertion at 5: (0,3) (2,9) (7,10) (10,13) (11,13) (14,21); the deletion removes 10-13.
    std::vector<std::pair<int, int>> spans;
    for (const ImportedFeature& f : features)
        spans.emplace_back(f.start, f.end);
    // A span touching the deletion is shortened, (7,10) to (7,9), and one behind it moves down by
    // four, (14,21) to (10,17). The two spans that lie wholly inside are removed from the list, so
    // callers must not expect the features to keep their indexes.
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 3}, {2, 9}, {7, 9}, {10, 17}}));
}
