// The readseq engine and the text formats around it: guesses, the writers' layouts and checksums,
// feature locations and tables, MSF, unformatted and unknown text, and Genentech files.
#include "Main/FileFormats/Formats/ReadseqEngine.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FeatureImport.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/LegacyMacFormats.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Writer tests pass letters through WriteSequenceAsText into a scratch file and compare the
// resulting text, so blanks and column widths count. Reader tests go the other way: the
// TextFormatTest fixture builds the registry, writes a text to a file and imports it through the
// driver, either with type 0 or with a format code that is given outright. The checksum, location,
// range and notice tests call their functions directly on values in memory. The MSF test relies on
// GcgChecksum for its expected text, so a wrong checksum has to be caught by the checksum test.
std::string Written(int format, const std::string& letters, const std::string& name,
                    const std::vector<FeatureImportRecord>& features = {}, bool circular = false,
                    const std::string& description = "")
{
    ScratchFolder folder;
    {
        StdFile file(folder / "out", "w", FourCC("TEXT"));
        (void)WriteSequenceAsText(file, letters.data(), std::int32_t(letters.size()), format, name, description, "",
                                  "Jan 01, 2000  12:00", features, circular);
        // The file is closed before it is read back, since text still waiting in a buffer would be
        // missing from the result.
        file.Close();
    }
    return ReadFile(folder / "out");
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(Readseq, GcgChecksum)
{
    // Each letter's code is multiplied by its place, counted from 1: 65 * 1 + 66 * 2 + 67 * 3 =
    // 398. Lower case is summed as upper case, so both spellings agree.
    EXPECT_EQ(GcgChecksum("abc", 3), 398);
    EXPECT_EQ(GcgChecksum("ABC", 3), 398);
    // The multiplier starts again after 57 characters.
    const std::string sixty(60, 'A');
    // Letters 58 to 60 are multiplied by 1, 2 and 3 again: 107445 + 390 = 107835, of which the
    // last four digits, 7835, remain.
    EXPECT_EQ(GcgChecksum(sixty.data(), 60), (65 * (57 * 58 / 2) + 65 * (1 + 2 + 3)) % 10000);
}

TEST(Readseq, GenBankLayout)
{
    // 120 letters fill two rows of 50 and leave 20 for the third. Each row starts with the number
    // of its first base, right-aligned in eight columns. The name is cut at its first blank, so
    // "my read" becomes "my".
    const std::string letters = Repeat("acgtacgtac", 12);
    const std::string text = Written(Readseq::kGenBank, letters, "my read", {}, true);
    const std::string row = " acgtacgtac acgtacgtac acgtacgtac acgtacgtac acgtacgtac";
    EXPECT_EQ(text, "LOCUS       my       120 bp    DNA     circular\n"
                    "DEFINITION  my, DNA 120 bases.\n"
                    "ORIGIN      \n"
                    "       1 " + row + "\n"
                    "      51 " + row + "\n"
                    "     101  acgtacgtac acgtacgtac\n//\n");
}

TEST(Readseq, PhylipPutsTheFirstLettersOnTheNameLine)
{
    // Of the 60 letters 50 fit on the name line; the other ten go on a second line, indented to
    // the column where the letters began.
    const std::string text = Written(Readseq::kPhylip, Repeat("ACGTA", 12), "sample name");
    EXPECT_EQ(text, "sample       ACGTAACGTA ACGTAACGTA ACGTAACGTA ACGTAACGTA ACGTAACGTA\n"
                    "             ACGTAACGTA\n");
}

TEST(Readseq, PearsonAndEmblHeaders)
{
    // Here a blank in the name turns into an underscore instead of ending the name, and the
    // description stops at the first carriage return, because the header has to stay on one line.
    EXPECT_EQ(Written(Readseq::kPearson, "ACGT", "a b", {}, false, "notes here\rmore"), ">a_b notes here\nACGT\n");
    EXPECT_EQ(Written(Readseq::kEMBL, "ACGT", "x"), "ID   x standard; DNA; 4 BP.\nDE   x\nSQ   Sequence 4 BP\n     ACGT\n//\n");
    // The check value follows from the letters: 65 * 1 + 67 * 2 + 71 * 3 + 84 * 4 = 748.
    EXPECT_EQ(Written(Readseq::kGCG, "ACGT", "x"),
              "x\n    x  Length: 4  Jan 01, 2000  12:00 Type: N   Check: 748  ..\n       1  ACGT\n\n");
}

TEST(Readseq, FeatureEntriesWrapLongTexts)
{
    FeatureImportRecord record;
    record.key = "CDS";
    record.SetLocation("complement(join(12..30,40..55))");
    // Fourteen words with their blanks make 70 characters. The last blank within the first 51 is
    // the one after the tenth word, at 50, so ten words go on the first line and four on the
    // second. The blanks at the break and before the closing quote are not written.
    const std::string value = Repeat("word ", 14);
    record.AddQualifier("note", value.substr(0, 70));
    const std::string text = Written(Readseq::kGenBank, "ACGT", "x", {record});
    // The value's first piece holds at most 55 - 4 = 51 characters and breaks after a blank.
    EXPECT_NE(text.find("     CDS             complement(join(12..30,40..55))\n"
                        "                     /note=\"word word word word word word word word word word\n"
                        "                     word word word word\"\n"),
              std::string::npos)
        << text;
}

struct LocationCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string location;
    std::vector<std::string> ranges;
    // True only when the complement encloses the whole location; a complement inside a join stays
    // in the text of its piece.
    bool complement;
};

class FeatureLocationTest : public testing::TestWithParam<LocationCase> {};

TEST_P(FeatureLocationTest, TakesTheLocationApart)
{
    FeatureImportRecord record;
    record.SetLocation(GetParam().location);
    EXPECT_EQ(record.ranges, GetParam().ranges);
    EXPECT_EQ(record.complement, GetParam().complement);
    // The full text is kept as it was given, next to the pieces cut from it.
    EXPECT_EQ(record.location, GetParam().location);
}

// An outer complement is taken off first and then the join, so "complement(join(1..2,4..5))" gives
// two plain pieces and the flag. A prefix without its closing bracket is left whole as a single
// piece, and a comma with nothing after it still yields an empty piece.
INSTANTIATE_TEST_SUITE_P(
    Features, FeatureLocationTest,
    testing::Values(LocationCase{"Complement", "complement(12..340)", {"12..340"}, true},
                    LocationCase{"ComplementPrefixAlone", "complement(", {"complement("}, false},
                    LocationCase{"Join", "join(1..10,20..30)", {"1..10", "20..30"}, false},
                    LocationCase{"Order", "order(5..9)", {"5..9"}, false},
                    LocationCase{"ComplementOfJoin", "complement(join(1..2,4..5))", {"1..2", "4..5"}, true},
                    LocationCase{"JoinOfComplement", "join(complement(1..3),5..9)", {"complement(1..3)", "5..9"}, false},
                    LocationCase{"TrailingCommaKeepsEmptyPiece", "join(1..2,)", {"1..2", ""}, false}),
    [](const testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

TEST(Features, RangeTextsAndSegments)
{
    BaseRangeList list{{{{1, 0, 0}, {10, 0, 0}}, {{20, 0, 0}, {30, 0, 0}}}, false};
    EXPECT_EQ(FormatPositionRangesText(list, 0, false), "1..10 20..30");
    EXPECT_EQ(FormatPositionRangesText(list, 1, false), "1 to 10, 20 to 30");
    // Reversing turns round both the order of the ranges and the two ends of each one: 1..10
    // 20..30 becomes 30..20 10..1.
    ReverseRangeListOrder(list);
    EXPECT_EQ(FormatPositionRangesText(list, 0, false), "30..20 10..1");
    EXPECT_EQ(FormatPositionRangesText(BaseRangeList{}, 0, false), "Empty Range");
    // A range whose ends are equal is written as one number, even in the style that joins the ends
    // with "to".
    BaseRangeList single{{{{1234, 0, 0}, {1234, 0, 0}}}, false};
    EXPECT_EQ(FormatPositionRangesText(single, 1, true), "1234");
    // Both ends belong to a segment, so 1-5 and 6-9 touch and become 1-9, while base 10 lies
    // uncovered before 11-12 and keeps that one apart.
    std::vector<Segment> segments{{1, 5}, {6, 9}, {11, 12}};
    MergeAdjacentSegments(segments);
    EXPECT_EQ(segments, (std::vector<Segment>{{1, 9}, {11, 12}}));
}

// Notices gather outside the test, so the result of the first TakeUserNotices call is dropped;
// otherwise headings left by other tests could spoil the counts.
TEST(Features, LogWritesEachHeadingOnce)
{
    (void)TakeUserNotices();
    FeatureImportProblems problems;
    FeatureImportRecord record;
    record.key = "CDS";
    record.SetLocation("join(1..2,bad)");
    problems.complexRanges.push_back(record);
    // A second kind of problem for the same file and sequence: the log then has two sections to
    // write, but may name the file and the sequence only once.
    problems.unrecognisedKeys.push_back({"odd_key", BaseRangeList{{{{5, 0, 0}, {9, 0, 0}}}, false}});
    LogFeatureImportProblems("f.gb", "seq1", problems, false, false);
    const std::vector<std::string> lines = TakeUserNotices();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "File:  f.gb"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Sequence:  seq1"), 1);
    // A complex range is logged with its location text as it stood in the file, whereas the
    // unrecognised key's range is formatted from its numbers as "5 to 9".
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RANGE:  join(1..2,bad)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RANGE:   5 to 9"), lines.end());
}

class TextFormatTest : public testing::Test {
protected:
    void SetUp() override { BuildFileFormatRegistry(); }
    // With type 0 the driver has to work out the format itself; any other value names it. An
    // exception from the import passes through to the test.
    CAlignmentDataList Import(const std::string& text, std::uint32_t type = 0)
    {
        WriteFile(folder / "in.txt", text);
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / "in.txt", items, nullptr, nullptr, type);
        return items;
    }
    int Guess(const std::string& text)
    {
        WriteFile(folder / "g.txt", text);
        StdFile file(folder / "g.txt");
        int skip = 0;
        const int number = GuessReadseqFormat(file, skip);
        // Kept in the fixture so that a test can check the number of skipped lines after the guess
        // has been returned.
        lastSkip = skip;
        return number;
    }
    int lastSkip = 0;
    ScratchFolder folder;
};

TEST_F(TextFormatTest, GuessesAndMailHeaders)
{
    EXPECT_EQ(Guess("From someone\nSubject: x\nTo: y\n\n>a\nACGT\n"), Readseq::kPearson);
    // The three header lines and the blank line after them are skipped, so the sequence starts at
    // ">a".
    EXPECT_EQ(lastSkip, 4);
    EXPECT_EQ(Guess("ID   x\nSQ   Sequence\n acgt\n//\n"), Readseq::kEMBL);
    // Both this text and the first one have a line starting with ">"; the "P1;" after it is what
    // sets NBRF apart from Pearson.
    EXPECT_EQ(Guess(">P1;x\ndescription\nACGT*\n"), Readseq::kNBRF);
    EXPECT_EQ(Guess("BEGIN_SEQUENCE r\n"), Readseq::kPhd);
    // No marker of any kind: two lines made up of nothing but base letters are enough for plain
    // sequence, while the prose below is not.
    EXPECT_EQ(Guess("ACGTACGTACGTACGTACGTACGT\nACGTACGTACGTACGTACGTAC\n"), Readseq::kPlain);
    EXPECT_EQ(Guess("Hello, world of text\n"), Readseq::kNone);
}

TEST_F(TextFormatTest, GenBankTopologyCarriesOverShortLocusLines)
{
    // The first LOCUS line has its topology as the sixth word. The second line has only two words
    // and so says nothing about topology, and the value read for A stays in force for B.
    CAlignmentDataList items =
        Import("LOCUS       A   4 bp  DNA  CIRCULAR\nORIGIN\n 1 acgt\n//\nLOCUS       B\nORIGIN\n 1 gg\n//\n");
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "A");
    EXPECT_EQ(items.GetAt(1)->GetTopology(), "circular");
    EXPECT_EQ(items.GetAt(2)->GetTopology(), "circular") << "a LOCUS line of five words keeps the flag";
    EXPECT_EQ(Letters(*items.GetAt(2)), "GG");
}

TEST_F(TextFormatTest, FastaThroughReadseqSplitsNotes)
{
    CAlignmentDataList items = Import(">r1, first read\nACGT\n>r2\nGG\n", FourCC("RDSQ"));
    ASSERT_EQ(items.GetCount(), 2);
    // The name ends at the comma, and what follows the comma and its blank goes to the notes.
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "r1");
    EXPECT_EQ(items.GetAt(1)->GetNotes(), "first read");
}

TEST_F(TextFormatTest, PhylipLookingTextHasNoImportFormat)
{
    WriteFile(folder / "in.txt", "hello\n");
    CAlignmentDataList items;
    try {
        ImportFileIntoDataList(GetImportExportState(), folder / "in.txt", items, nullptr, nullptr, FourCC("RDSQ"));
        // FAIL records the failure and returns, so the handler below sees only what the import
        // itself throws.
        FAIL();
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -8);
    }
}

TEST_F(TextFormatTest, UnknownTextKeepsSequenceLikeLines)
{
    CAlignmentDataList items =
        Import(">title\nACGT\n12 acgt acgt\n123456\nHello, world\nACGTACGTAC 12\n", FourCC("!FMT"));
    ASSERT_EQ(items.GetCount(), 1);
    // The title, the line of digits alone and the prose are dropped. "ACGT" gives 4 letters, "12
    // acgt acgt" loses its leading number and gives 8, and "ACGTACGTAC 12" gives 10 plus an N for
    // each digit after the letters, 24 in all.
    EXPECT_EQ(Letters(*items.GetAt(1)), "ACGTACGTACGTACGTACGTACNN");
}

TEST_F(TextFormatTest, UnformattedExportRunsItemsTogether)
{
    auto a = Fragment("ACGT", "a"), b = Fragment("TTGG", "b");
    // The export takes the alignments that own the data, not the data objects that Fragment
    // returns.
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(a.Get())),
                         HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(b.Get()))};
    ExportItemsAs(GetImportExportState(), folder / "u.txt", items, FourCC("!FMT"));
    // Neither names nor line ends are written, so nothing in the file shows where one item stops.
    EXPECT_EQ(ReadFile(folder / "u.txt"), "ACGTTTGG");
}

TEST_F(TextFormatTest, MsfGolden)
{
    auto contig = ItemData::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    auto r1 = Fragment("ACGTACGTAC", "r1");
    auto other = Fragment("GT:CAAGG", "long.name");
    // Eight letters from offset 4 end exactly at column 12, the contig's length, while r1 stops at
    // column 10. One row therefore needs padding in front and the other at its end.
    other->SetOffset(4);
    contig->AppendChild(r1.Get(), false, true);
    contig->AppendChild(other.Get(), false, true);
    contig->SetLength(12, false);
    const std::vector<std::uint8_t> consensus = Encode("ACGTACGTACGG");
    // The contig's own bases are the consensus; the checksum in the file's header line is taken
    // over them, not over the reads.
    contig->WriteBases(consensus.data(), 0, 12, false);
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(contig.Get()))};
    ExportItemsAs(GetImportExportState(), folder / "c.msf", items, FourCC("_MSF"));
    // Dots stand both for the padding and for the gap that the read holds as ":". Each row's
    // checksum covers all 12 columns, dots included.
    const std::string r1Row = "ACGTACGTAC..", otherRow = "....GT.CAAGG";
    char header[256], line1[256], line2[256];
    std::snprintf(header, sizeof header, "   MSF: 12  Type: N  Check:  %-4d   ..\n\n", GcgChecksum("ACGTACGTACGG", 12));
    std::snprintf(line1, sizeof line1, " Name: r1  Len:  12  Check:  %-4d  Weight:  1.0\n", GcgChecksum(r1Row.data(), 12));
    std::snprintf(line2, sizeof line2, " Name: long_name  Len:  12  Check:  %-4d  Weight:  1.0\n",
                  GcgChecksum(otherRow.data(), 12));
    // Rows are cut into groups of ten with a blank after each group, the last one too. The dot in
    // "long.name" is written as an underscore.
    EXPECT_EQ(ReadFile(folder / "c.msf"), std::string("PileUp\nReadweaver(tm) Export\n\n") + header + line1 + line2 +
                                              "\n//\n\n"
                                              "r1            ACGTACGTAC .. \n"
                                              "long_name     ....GT.CAA GG \n\n");
    // A read on its own is no alignment, so the export must throw, and it must not leave an empty
    // or half-written file.
    CAlignmentList fragment{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(r1.Get()))};
    EXPECT_THROW(ExportItemsAs(GetImportExportState(), folder / "f.msf", fragment, FourCC("_MSF")), CException);
    EXPECT_FALSE(std::filesystem::exists(folder / "f.msf"));
}

TEST_F(TextFormatTest, GenentechCommentsAndNotes)
{
    CAlignmentDataList items = Import("<title>\nACG<a>\nT\n", FourCC("GTCH"));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(Letters(*items.GetAt(1)), "ACGT");
    // Only the comment ahead of the letters reaches the notes; the "<a>" among the letters is left
    // out of both the sequence and the notes.
    EXPECT_EQ(items.GetAt(1)->GetNotes(), "title\r");
    // A comment that is not closed ends with its line: "a" goes to the notes, and "b>" on the next
    // line is read as sequence, where only the letter counts.
    CAlignmentDataList open = Import("<a\nb>\n", FourCC("GTCH"));
    EXPECT_EQ(Letters(*open.GetAt(1)), "B");
    EXPECT_EQ(open.GetAt(1)->GetNotes(), "a\r");
}

TEST_F(TextFormatTest, GenentechRecognition)
{
    // The call must return 0 for each text, the empty one included: not recognising a file is an
    // answer, not an error.
    auto recognised = [&](const std::string& text) {
        WriteFile(folder / "g", text);
        StdFile file(folder / "g");
        bool found = false;
        EXPECT_EQ(RecognizeGenentech(file, found), 0);
        return found;
    };
    EXPECT_TRUE(recognised("<title>\nACGT\n"));
    // The bracket must open the file or follow a single leading ">". One further along the line,
    // as in ";comment <x>", does not count.
    EXPECT_TRUE(recognised("><x>\nACGT\n"));
    EXPECT_FALSE(recognised(">fasta\nACGT\n"));
    EXPECT_FALSE(recognised(";comment <x>\n"));
    EXPECT_FALSE(recognised(""));
    WriteFile(folder / "in.txt", "<title>\nACGT\n");
    // The name ends in .txt, so the type has to come from the contents.
    EXPECT_EQ(IdentifyFileType(folder / "in.txt"), FourCC("GTCH"));
}

} // namespace
