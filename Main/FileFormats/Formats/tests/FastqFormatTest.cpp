// FASTQ: records, the three quality encodings chosen over the whole file, whole-or-nothing imports
// with the failing line named, the item limit, and pieces fed at any boundary.
#include "Main/FileFormats/Formats/FastqFormat.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/ItemLimit.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// A plain value copy of an imported item, so that expected records can be written as literals.
// Empty qualities mean the item has none, which differs from a list of zeros.
struct Read {
    std::string name, notes, letters;
    std::vector<int> qualities;
    bool operator==(const Read&) const = default;
};

// Lets a failed comparison print the record's fields in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Read& read)
{
    out << "{" << read.name << "|" << read.notes << "|" << read.letters << "|";
    for (int q : read.qualities)
        out << q << ",";
    return out << "}";
}

std::vector<Read> Reads(const std::vector<ItemData>& items)
{
    std::vector<Read> reads;
    for (const ItemData& item : items)
        reads.push_back({item->GetNameString(), item->GetNotes(), Letters(*item), Confidences(*item)});
    return reads;
}

// Hands over the whole text in the constructor, which parses it at once; the items can be read
// without further calls. The pieces test below uses the other constructor with Feed and Finish.
std::vector<Read> Parse(const std::string& text)
{
    FastqData data(text.data(), text.data() + text.size(), 1000);
    return Reads(data.Items());
}

struct FastqCase {
    const char* name;
    std::string text;
    std::vector<Read> reads;
};

class FastqParseTest : public testing::TestWithParam<FastqCase> {};

// Record boundaries follow the number of bases, not the first character of a line. With two bases
// waiting for values, the quality line "@I" is read as 31 and 40 and not as a new header. A last
// record with no qualities at all is accepted without confidences, and blank lines after the last
// record are ignored. Sequence and qualities may each run over several lines.
TEST_P(FastqParseTest, ReadsRecords)
{
    EXPECT_EQ(Parse(GetParam().text), GetParam().reads);
}

// In Phred33 the value is the character code less 33, so "!+5I" (33, 43, 53, 73) gives 0, 10, 20,
// 40. In Phred64 it is the code less 64, so "@JTh" gives the same values. A ";" is 59, which would
// be -5 there, and is raised to 0. Qualities may also be decimal numbers parted by blanks, tabs or
// line ends. In the letters "-", "." and ":" become gaps, x becomes N and u becomes T.
INSTANTIATE_TEST_SUITE_P(
    Fastq, FastqParseTest,
    testing::Values(
        FastqCase{"Phred33", "@r1 first\nACGT\n+\n!+5I\n", {{"r1", "first", "ACGT", {0, 10, 20, 40}}}},
        FastqCase{"Phred64", "@r1\nACGT\n+r1\n@JTh\n", {{"r1", "", "ACGT", {0, 10, 20, 40}}}},
        FastqCase{"SolexaClampedAtZero", "@r\nACGT\n+\n;@Jh\n", {{"r", "", "ACGT", {0, 0, 10, 40}}}},
        FastqCase{"HighQualityPhred33NotRead31TooLow", "@r\nACG\n+\nIIJ\n", {{"r", "", "ACG", {40, 40, 41}}}},
        FastqCase{"NumericQualities", "@r\nACGT\n+\n40 30\n 20\t0\n", {{"r", "", "ACGT", {40, 30, 20, 0}}}},
        FastqCase{"NumericOnePerLine", "@r\nA\n+\n40\n", {{"r", "", "A", {40}}}},
        FastqCase{"MultiLineSequenceAndQuality", "@r\nAC\nGT\n+\nII\nII\n", {{"r", "", "ACGT", {40, 40, 40, 40}}}},
        FastqCase{"QualityLineStartingWithAt", "@a\nAC\n+\n@I\n@b\nG\n+\nI\n",
                  {{"a", "", "AC", {31, 40}}, {"b", "", "G", {40}}}},
        FastqCase{"NameAndDescriptionKeepTrailingBlank", "@ NAME EXTRA WORDS \nA\n+\nI\n",
                  {{"NAME", "EXTRA WORDS ", "A", {40}}}},
        FastqCase{"GapsAndOddLetters", "@r\nAC-G.n:xu\n+\nIIIIIIIII\n", {{"r", "", "AC:G:N:NT", std::vector<int>(9, 40)}}},
        FastqCase{"RecordWithoutBases", "@e note\n\n+\n\n@f\nA\n+\nI\n", {{"e", "note", "", {}}, {"f", "", "A", {40}}}},
        FastqCase{"LastRecordWithoutQualities", "@r\nACG\n+\n", {{"r", "", "ACG", {}}}},
        FastqCase{"CrLfAndNoFinalLineEnd", "@r\r\nAC\r\n+\r\nII", {{"r", "", "AC", {40, 40}}}},
        FastqCase{"BlankLinesAfterTheLastRecord", "@r\nA\n+\nI\n\n\n", {{"r", "", "A", {40}}}}),
    [](const testing::TestParamInfo<FastqCase>& info) { return info.param.name; });

// The line is the one the error message must name, counted from 1.
struct BadCase {
    const char* name;
    std::string text;
    int line;
};

class FastqRefuseTest : public testing::TestWithParam<BadCase> {};

TEST_P(FastqRefuseTest, StopsNamingTheLine)
{
    const std::string& text = GetParam().text;
    try {
        // Parsing happens in the constructor, so the refusal is expected here and no item can be
        // fetched from a bad text.
        FastqData data(text.data(), text.data() + text.size(), 1000);
        FAIL() << "accepted";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10000);
        const std::string message = error.what();
        EXPECT_NE(message.find("The format of the FASTQ file is invalid. No sequence data was imported."),
                  std::string::npos);
        EXPECT_NE(message.find("line " + std::to_string(GetParam().line) + ")"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fastq, FastqRefuseTest,
    testing::Values(BadCase{"Empty", "", 1}, BadCase{"NoAtSign", ">r\nACGT\n", 1},
                    BadCase{"QualityLongerThanBases", "@r\nAC\n+\nIII\n", 4},
                    BadCase{"ThreeThenTwoForFour", "@r\nACGT\n+\nIII\nII\n", 5},
                    BadCase{"BlankInEncodedQuality", "@r\nACGT\n+\nII I\n", 4},
                    BadCase{"NumberAbove255", "@r\nAC\n+\n256 3\n", 4},
                    BadCase{"LetterZ", "@r\nACZT\n+\nIIII\n", 2},
                    BadCase{"FifthHeaderWithoutName",
                            "@a\nA\n+\nI\n@b\nA\n+\nI\n@c\nA\n+\nI\n@d\nA\n+\nI\n@  \nA\n+\nI\n", 17},
                    BadCase{"TruncatedQualities", "@r\nACGT\n+\nII", 1}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(Fastq, PiecesOfAnySizeReadTheSame)
{
    // The lines end in CR LF and the sequence is split over two lines, five and two letters,
    // matched by seven quality characters. These run from "5" to ">", values 20 to 29 in Phred33.
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "@read" + std::to_string(i) + " d\r\nACGTN\r\nAC\r\n+\r\n" + std::string(7, char('5' + i % 10)) + "\r\n";
    const std::vector<Read> whole = Parse(text);
    // Without this check two parses that both gave nothing would count as equal.
    ASSERT_EQ(whole.size(), 50u);
    // A piece of one byte parts each CR from its LF and breaks up names and qualities. A record
    // takes 33 or 34 bytes, so a piece of 64 spans the end of at least one record, except for a
    // shorter last piece.
    for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
        FastqData data(nullptr, 1000, "pieces");
        for (std::size_t at = 0; at < text.size(); at += piece)
            data.Feed(text.data() + at, text.data() + std::min(text.size(), at + piece));
        // Finish tells the parser that no more text follows; it comes after the last piece and
        // before the items are read.
        data.Finish();
        EXPECT_EQ(Reads(data.Items()), whole) << "piece " << piece;
    }
}

// The log block of one message, a line each.
std::vector<std::string> Block(const std::string& fileName, const std::string& message)
{
    // Tests compare this whole block with the notices taken, so an additional message fails them
    // as well as a wrong one.
    return {"", std::string(30, '*'), "FASTQ File:  " + fileName, "", message, ""};
}

class FastqImportTest : public testing::Test {
protected:
    void SetUp() override
    {
        BuildFileFormatRegistry();
        (void)TakeUserNotices();
    }
    // The capacity is a replaceable function shared by the whole process. Putting the real limit
    // back here keeps a lowered one from reaching later tests, even when an assertion ends a test
    // early.
    void TearDown() override { ProjectItemCapacity() = [] { return kProjectItemLimit; }; }

    // Type 0 leaves the choice of format to the lookup by name and contents; another value forces
    // that format.
    CAlignmentDataList Import(const std::string& name, std::uint32_t type = 0)
    {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / name, items, nullptr, nullptr, type);
        return items;
    }
    ScratchFolder folder;
};

TEST_F(FastqImportTest, FoundByNameOrFirstByte)
{
    // The extension is matched whatever its case. The copy named .txt has no telling name and is
    // recognised by its leading "@".
    WriteFile(folder / "reads.FASTQ", "@r\nAC\n+\nII\n");
    WriteFile(folder / "reads.txt", "@r\nAC\n+\nII\n");
    EXPECT_EQ(Import("reads.FASTQ").GetCount(), 1);
    EXPECT_EQ(IdentifyFileType(folder / "reads.txt"), FourCC("fast"));
    // Chosen by its name, a file that is not FASTQ imports nothing and says why in a notice.
    WriteFile(folder / "not.fq", ">r\nAC\n");
    EXPECT_EQ(Import("not.fq").GetCount(), 0);
    EXPECT_EQ(TakeUserNotices(),
              Block("not.fq", "The format of the FASTQ file is invalid. No sequence data was imported. A record "
                              "does not start with \"@\". (file not.fq, line 1)"));
}

TEST_F(FastqImportTest, ItemLimitKeepsTheFirstRecords)
{
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "@r" + std::to_string(i) + "\nA\n+\nI\n";
    WriteFile(folder / "three.fq", text);
    // Three records against a capacity of 1, 2 and 0 reach the three wordings: only the first, the
    // first 2, none. The number 32,700 in the message is fixed text and does not follow the
    // replaced capacity. Each comparison takes the notices away, so the next one starts from an
    // empty list.
    ProjectItemCapacity() = [] { return 1; };
    EXPECT_EQ(Import("three.fq").GetCount(), 1);
    EXPECT_EQ(TakeUserNotices(),
              Block("three.fq", "Exceeded the project limit of 32,700 items. Only the first sequence was imported."));
    ProjectItemCapacity() = [] { return 2; };
    EXPECT_EQ(Import("three.fq").GetCount(), 2);
    EXPECT_EQ(TakeUserNotices(),
              Block("three.fq", "Exceeded the project limit of 32,700 items. The first 2 sequences were imported."));
    ProjectItemCapacity() = [] { return 0; };
    EXPECT_EQ(Import("three.fq").GetCount(), 0);
    EXPECT_EQ(TakeUserNotices(),
              Block("three.fq", "Exceeded the project limit of 32,700 items. No sequence data was imported."));
}

// A record that cannot be read does not end the import with an alert: it is a notice
// under the file's name, the records before it are not added, and a read error still ends the
// import.
TEST_F(FastqImportTest, AnUnreadableRecordIsANoticeAndAddsNothing)
{
    WriteFile(folder / "bad.fq", "@a\nAC\n+\nII\n@b\nAC\n+\nIII\n");
    EXPECT_EQ(Import("bad.fq").GetCount(), 0);
    EXPECT_EQ(TakeUserNotices(), Block("bad.fq", "The format of the FASTQ file is invalid. No sequence data was "
                                                 "imported. A record has more quality values than bases. (file "
                                                 "bad.fq, line 8)"));
    // Chosen by type: the automatic choice takes no empty file.
    WriteFile(folder / "empty.fastq", "");
    EXPECT_EQ(Import("empty.fastq", FourCC("fast")).GetCount(), 0);
    EXPECT_EQ(TakeUserNotices(), Block("empty.fastq", "The format of the FASTQ file is invalid. No sequence data was "
                                                      "imported. The file holds no record. (file empty.fastq, line 1)"));
}

// A run of 3,000 reads used to stop with -108 after some 2,700: the new items stay resident in the
// project, which the store's 8 MB default budget cannot hold; the application's start-up budget
// (half the machine's memory) must.
TEST_F(FastqImportTest, ThreeThousandReadsIntoAProject)
{
    const std::size_t before = NeoGetMemoryBudget();
    NeoSetMemoryBudget(NeoStartupMemoryBudget());
    // Restores the budget when the test's scope is left, including by the early return of a failed
    // ASSERT. The budget is global, so it would otherwise stay raised for later tests.
    struct Restore {
        std::size_t bytes;
        ~Restore() { NeoSetMemoryBudget(bytes); }
    } restore{before};
    std::string text;
    // Ten bases and ten qualities, repeated 30 times, make reads of 300 bases, 900,000 in the
    // whole run.
    const std::string bases = "ACGTTGCAAC", qualities = "IIIII#####";
    for (int i = 0; i < 3000; ++i) {
        text += "@read" + std::to_string(i) + "\n";
        for (int j = 0; j < 30; ++j)
            text += bases;
        text += "\n+\n";
        for (int j = 0; j < 30; ++j)
            text += qualities;
        text += "\n";
    }
    WriteFile(folder / "run.fq", text);
    CAlignmentDataList items;
    // Unlike the other imports here, this one is given a project database, since the memory taken
    // by items kept in a project is what is under test.
    ImportFileIntoDataList(GetImportExportState(), folder / "run.fq", items, ScratchProjectDatabase(), nullptr, 0);
    ASSERT_EQ(items.GetCount(), 3000);
    // Items count from 1 and the read names from 0, so item 3000 is read2999. Checking the last
    // item shows that the end of the run arrived intact.
    EXPECT_EQ(items.GetAt(3000)->GetNameString(), "read2999");
    EXPECT_EQ(Letters(*items.GetAt(3000)).substr(0, 10), bases);
    EXPECT_TRUE(items.GetAt(3000)->HasConfidences());
}

} // namespace
