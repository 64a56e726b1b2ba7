// Vector NTI files: the line reader's records and feature blocks, the feature keys, the import with
// its reverse-complement companions, and feature records made into features.
#include "Main/FileFormats/Formats/VectorNtiFormat.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FeatureRecords.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

#include "Main/Features/CFeatureList.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Follows Vector NTI text from its numbered lines to finished features. ParseNti turns text into
// sequence records, whose feature blocks become import records with GenBank-style locations, and
// those become features with zero-based positions. The last test runs the whole path through the
// import driver, including the notices left for the user. A line is a number, a bar and a value;
// 212 opens a record, and 45 and 50 enclose a feature block.
std::vector<VectorNtiSequenceRecord> ParseNti(const std::string& text)
{
    std::vector<VectorNtiSequenceRecord> records;
    ParseVectorNtiText(text.c_str(), records);
    return records;
}

TEST(VectorNti, FeatureKeys)
{
    EXPECT_EQ(VectorNtiFeatureKeyName(4), "CDS");
    EXPECT_EQ(VectorNtiFeatureKeyName(0), "attenuator");
    // Numbers without a key give "Unknown", both inside the range, as 1 is, and past its end, as
    // 106 is after 105.
    EXPECT_EQ(VectorNtiFeatureKeyName(1), "Unknown");
    EXPECT_EQ(VectorNtiFeatureKeyName(106), "Unknown");
    EXPECT_EQ(VectorNtiFeatureKeyName(27), "Primer");
    EXPECT_EQ(VectorNtiFeatureKeyName(28), "primer_bind");
    EXPECT_EQ(VectorNtiFeatureKeyName(105), "snoRNA");
    EXPECT_EQ(VectorNtiFeatureKeyName(62), "mutation");
    EXPECT_EQ(VectorNtiFeatureKeyName(81), "allele");
}

TEST(VectorNti, RecordsAndFields)
{
    EXPECT_TRUE(ParseNti("").empty());
    // No 212 line has opened a record, so the name line has nothing to fill and is ignored.
    EXPECT_TRUE(ParseNti("207\r25|A\r").empty());
    auto records = ParseNti("212\r25|A\r209|ACG\r209|TTA\r212\r25|B\r");
    ASSERT_EQ(records.size(), 2u);
    // Successive 209 lines are appended: ACG and then TTA.
    EXPECT_EQ(records[0].sequence, "ACGTTA");
    EXPECT_EQ(records[1].sequence, "");
    // A record without a 27 line counts as linear, and nothing carries over from the record before
    // it.
    EXPECT_EQ(records[1].linear, 1);
    records = ParseNti("212\r25|A\r25|B\r27|0\r31|1\r25|\r 25|C\r34|note\r");
    // The later 25 line wins, but an empty value and a line that starts with a blank leave the
    // name at B.
    EXPECT_EQ(records[0].name, "B");
    EXPECT_EQ(records[0].linear, 0);
    EXPECT_TRUE(records[0].excludeFromImport);
    EXPECT_EQ(records[0].comment, "note");
    // Had "27|2 " been accepted in spite of its trailing blank, linear would be 1, as the clean
    // "27|2" below shows.
    records = ParseNti("212\r27|0\r27|x\r27|2 \r25| spaced\r");
    EXPECT_EQ(records[0].linear, 0) << "malformed integer lines are skipped";
    EXPECT_EQ(records[0].name, " spaced");
    records = ParseNti("212\r27|2\r");
    EXPECT_EQ(records[0].linear, 1);
}

TEST(VectorNti, FeatureBlocks)
{
    // The second 50 and the 51|7 stand outside a block and have no effect, so the next block does
    // not take key 7.
    auto records = ParseNti("212\r45\r51|4\r52|lacZ\r55|10\r56|300\r50\r50\r51|7\r45\r54|a|b\r286|/x=1||/y=2\r55|-3\r"
                         "56|99999999999\r50\r");
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].features.size(), 2u);
    const VectorNtiFeature& lacZ = records[0].features[0];
    EXPECT_EQ(lacZ.key, "CDS");
    EXPECT_EQ(lacZ.name, "lacZ");
    EXPECT_EQ(lacZ.start, 10);
    EXPECT_EQ(lacZ.end, 300);
    EXPECT_TRUE(lacZ.qualifiers.empty());
    const VectorNtiFeature& second = records[0].features[1];
    // The bar inside the 54 value splits the note over two entries, with the quotes around the
    // whole, while the double bar in the 286 line separates complete qualifiers.
    EXPECT_EQ(second.qualifiers, (std::vector<std::string>{"/note=\"a", "b\"", "/x=1", "/y=2"}));
    EXPECT_EQ(second.start, -3);
    EXPECT_EQ(second.end, 0) << "a value beyond 32 bits is skipped";
    // A block without its closing line adds nothing; the lines after it are record lines again.
    records = ParseNti("212\r45\r51|4\r25|Named\r");
    EXPECT_TRUE(records[0].features.empty());
    EXPECT_EQ(records[0].name, "Named");
    // The literal is split after the NUL because "\012" would be read as one octal escape, a line
    // feed.
    records = ParseNti("212\r25|A\r2\0" "12\r25|B\r");
    EXPECT_EQ(records.size(), 1u) << "a NUL ends the text";
}

TEST(VectorNti, FeatureRecordsAndFeatures)
{
    VectorNtiFeature forward;
    forward.key = "CDS";
    forward.name = "lacZ";
    forward.start = 10;
    forward.end = 300;
    VectorNtiFeature reverse = forward;
    reverse.complement = 1;
    VectorNtiFeature single = forward;
    single.start = single.end = 7;
    single.qualifiers = {"/gene=\"x\""};
    VectorNtiFeature joined = forward;
    joined.location = "join(1..10,20..30,40..50)";
    // Without qualifiers the name is kept as a label; the record that has a gene qualifier gets no
    // label.
    const std::vector<FeatureImportRecord> records = MakeFeatureImportRecords("m", {forward, reverse, single, joined});
    EXPECT_EQ(records[0].location, "10..300");
    EXPECT_EQ(records[1].location, "complement(10..300)");
    EXPECT_EQ(records[2].location, "7");
    EXPECT_EQ(records[0].qualifiers, (std::vector<std::pair<std::string, std::string>>{{"label", "lacZ"}}));
    EXPECT_EQ(records[2].qualifiers, (std::vector<std::pair<std::string, std::string>>{{"gene", "x"}}));
    const FeatureImportResult result = CreateFeaturesFromRecords(records);
    // Three features from the simple locations and three from the parts of the join.
    ASSERT_EQ(result.createdFeatures.size(), 6u);
    EXPECT_EQ(result.createdFeatures[0].name, "CDS");
    // GenBank positions count from 1 and include both ends, so 10..300 becomes 9 to 299, with the
    // end still included.
    EXPECT_EQ(result.createdFeatures[0].start, 9);
    EXPECT_EQ(result.createdFeatures[0].end, 299);
    EXPECT_TRUE(result.createdFeatures[1].complement);
    EXPECT_EQ(result.createdFeatures[2].start, 6);
    EXPECT_EQ(result.createdFeatures[3].name, "CDS [01]");
    EXPECT_EQ(result.createdFeatures[5].name, "CDS [03]");
    // Each part keeps the text of the whole location, by which parts can be recognised as
    // belonging together.
    EXPECT_EQ(result.createdFeatures[5].genbankRange, "join(1..10,20..30,40..50)");

    FeatureImportRecord reversed;
    reversed.SetLocation("complement(join(1..10,20..30,40..50))");
    // Under a complement the join is read from its far end, so the first feature created has the
    // highest number. The key is empty, which leaves a bare blank before the bracket.
    EXPECT_EQ(CreateFeaturesFromRecords({reversed}).createdFeatures[0].name, " [03]");
    FeatureImportRecord partial;
    partial.SetLocation("join(1..10,<20..30,>40..50)");
    const FeatureImportResult complex = CreateFeaturesFromRecords({partial, FeatureImportRecord{}});
    // Of the three parts just 1..10 has exact ends and can be placed. The two open ones list their
    // record a single time, and the empty record adds nothing to either list.
    EXPECT_EQ(complex.createdFeatures.size(), 1u);
    EXPECT_EQ(complex.complexRecords.size(), 1u) << "listed once";
}

TEST(VectorNti, ImportWithReverseComplementCompanion)
{
    BuildFileFormatRegistry();
    (void)TakeUserNotices();
    ScratchFolder folder;
    // The second record is marked as excluded, and its CGTT is the reverse complement of the first
    // record's AACG. The third is excluded too, so one item remains.
    WriteFile(folder / "mol.MA4", "212\r\n25|pUC\r\n27|0\r\n209|AACG\r\n34|a vector\r\n45\r\n51|4\r\n285|join(1..2,<3..4)\r\n50\r\n"
                                  "212\r\n25|pUC rc\r\n31|1\r\n209|CGTT\r\n212\r\n25|other\r\n31|1\r\n209|GG\r\n207\r\n");
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), folder / "mol.MA4", items, nullptr, nullptr, 0);
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "pUC");
    EXPECT_EQ(items.GetAt(1)->GetNotes(), "a vector");
    EXPECT_EQ(items.GetAt(1)->GetTopology(), "circular");
    EXPECT_EQ(Letters(*items.GetAt(1)), "CGTT") << "reverse-complemented for its companion";
    // The placeable part of the feature, turned over with the bases.
    const auto features = items.GetAt(1)->GetFeatureList()->GetAllFeatures();
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->GetName(), "CDS [01]");
    // The part 1..2 is 0 to 1 counted from zero; turning over 4 bases maps a position p to 3 - p,
    // which gives 2 to 3.
    EXPECT_EQ(features[0]->GetStart(true), 2);
    EXPECT_EQ(features[0]->GetEnd(true), 3);
    EXPECT_TRUE(features[0]->IsComplement());
    // Taking the notices also empties the list, so the comparison at the end sees just those of
    // the second import.
    const std::vector<std::string> notices = TakeUserNotices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), "RANGE:  join(1..2,<3..4)"), notices.end());

    // A name line without a 212 yields no record, and the import reports that through notices
    // instead of throwing.
    WriteFile(folder / "empty.ma4", "25|x\r\n");
    CAlignmentDataList none;
    ImportFileIntoDataList(GetImportExportState(), folder / "empty.ma4", none, nullptr, nullptr, 0);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(TakeUserNotices(),
              (std::vector<std::string>{"", "The file \"empty.ma4\" does not contain any usable sequence data."}));
}

} // namespace
