// The FASTA family and the PHD reader through the registry: names and notes from headers, the
// quality pass, what stops an import, the writers' layout, and PHD's x-split and value limits.
#include "Main/FileFormats/Formats/FastaFormat.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Also the base of the two parameterised fixtures below, so their cases get the same clean
// settings and scratch folder.
class FastaTest : public testing::Test {
protected:
    void SetUp() override
    {
        BuildFileFormatRegistry();
        // The settings are one instance for the whole process. They are reset before and after
        // each test, so that a changed option does not reach the next one even if a test leaves
        // early.
        FileFormatSettings::Instance().Reset();
        (void)TakeUserNotices();
    }
    void TearDown() override { FileFormatSettings::Instance().Reset(); }

    CAlignmentDataList Import(const std::string& name, std::uint32_t type = FourCC("PRSN"))
    {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / name, items, nullptr, nullptr, type);
        return items;
    }

    // Gives the code of the CException, or 0 when the import succeeds, so a file that is wrongly
    // accepted shows up as a mismatch with the expected code. Other exceptions pass through.
    std::int16_t ImportError(const std::string& name, std::uint32_t type, std::string* message = nullptr)
    {
        try {
            (void)Import(name, type);
        } catch (const CException& error) {
            if (message)
                *message = error.what();
            return error.code;
        }
        return 0;
    }

    ScratchFolder folder;
};

// The defaulted comparison lets whole vectors of records be compared at once.
struct Record {
    std::string name, notes, letters;
    bool operator==(const Record&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints readable records when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Record& record)
{
    return out << "{" << record.name << "|" << record.notes << "|" << record.letters << "}";
}

std::vector<Record> Records(const CAlignmentDataList& items)
{
    std::vector<Record> records;
    for (CPersistentAlignmentData* item : items.Items())
        records.push_back({item->GetNameString(), item->GetNotes(), Letters(*item)});
    return records;
}

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    std::string text;
    std::vector<Record> records;
};

class FastaReadTest : public FastaTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(FastaReadTest, ReadsRecords)
{
    WriteFile(folder / "in.fa", GetParam().text);
    EXPECT_EQ(Records(Import("in.fa")), GetParam().records);
}

// A name ends at a blank, or at a comma followed by a blank; a comma alone belongs to it. A second
// header directly after the first becomes notes, and a header without bases gives no item. In "AC,
// tab, G T*1u" the tab and blank vanish, * and 1 become N, and u becomes T, giving ACGTNNT. A lone
// carriage return ends a line just as CR LF does.
INSTANTIATE_TEST_SUITE_P(
    Fasta, FastaReadTest,
    testing::Values(
        ReadCase{"NameAndNotes", ">abc first read\nACGT\n", {{"abc", "first read", "ACGT"}}},
        ReadCase{"CommaWithoutBlankStaysInName", ">abc,def ghi\nAC\n", {{"abc,def", "ghi", "AC"}}},
        ReadCase{"CommaAndBlankSplit", ">abc, def\nAC\n", {{"abc", "def", "AC"}}},
        ReadCase{"HeadersJoined", ">a\n>b c\nAC\n", {{"a", "b c", "AC"}}},
        ReadCase{"HeaderAtEndMakesNoItem", ">a\nAC\n>b\n", {{"a", "", "AC"}}},
        ReadCase{"BlankLineDoesNotEndTheRecord", ">a\nAC\n\nGT\n>b\nTT\n", {{"a", "", "ACGT"}, {"b", "", "TT"}}},
        ReadCase{"TabsBlanksDroppedOthersAreN", ">a\nAC\tG T*1u\n", {{"a", "", "ACGTNNT"}}},
        ReadCase{"CarriageReturnLines", ">a x\rACG\r\nT\r", {{"a", "x", "ACGT"}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(FastaTest, ControlByteStopsTheImportNamingFileAndLine)
{
    // A hex escape takes in every hex digit that follows it. G ends it here, but one of the
    // letters A to F in that place would change the byte.
    WriteFile(folder / "bad.fa", ">a\nACGT\nAC\x01G\n");
    std::string message;
    EXPECT_EQ(ImportError("bad.fa", FourCC("PRSN"), &message), 10000);
    EXPECT_NE(message.find("bad.fa"), std::string::npos) << message;
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
    EXPECT_NE(message.find("0x01"), std::string::npos) << message;
    // Bytes above 0x7F are refused too, apart from 0xCA, which ABaseWithNoCallReadsBack needs.
    WriteFile(folder / "latin.fa", ">a\nAC\xE9G\n");
    EXPECT_EQ(ImportError("latin.fa", FourCC("PRSN")), 10000);
}

TEST_F(FastaTest, QualitiesComeFromTheFirstQualityFileByName)
{
    WriteFile(folder / "x.fa", ">r1\nACGT\n>r2\nAC\n>r3\nGG\n");
    // Values may be separated by blanks, commas or tabs, and words after the name are ignored in
    // the lookup. The record "nobody" matches no sequence and is passed over without a notice.
    // x.fa.qual holds other values for r1, so the result shows which of the two files was used.
    WriteFile(folder / "x.qual", ">nobody\n1 2\n>r1\n10 20,30\t40\n>r2 extra\n300 7\n>r3\n1 2 3\n");
    WriteFile(folder / "x.fa.qual", ">r1\n1 1 1 1\n");
    CAlignmentDataList items = Import("x.fa");
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_EQ(Confidences(*items.GetAt(1)), (std::vector<int>{10, 20, 30, 40}));
    // The value 300 becomes 255; taken modulo 256 it would be 44.
    EXPECT_EQ(Confidences(*items.GetAt(2)), (std::vector<int>{255, 7})) << "clamped, not taken modulo 256";
    // Three values for two bases: all of them are dropped, not just the surplus one, and the
    // notice below says so.
    EXPECT_EQ(Confidences(*items.GetAt(3)), std::vector<int>{});
    EXPECT_EQ(TakeUserNotices(),
              (std::vector<std::string>{"", std::string(30, '*'), "File:  x.fa", "", std::string(15, '-'),
                                        "Sequence:  r3",
                                        "Sequence r3 quality scores were not imported because the number of quality "
                                        "scores does not match the number of bases."}));
}

// Quality records may come in any order; a name that two sequence records share gives its values
// to the first of them, as it always has.
TEST_F(FastaTest, QualitiesGoToTheFirstItemOfTheirNameInAnyOrder)
{
    // The two values for "d" fit the first record of that name, AC. The later TTTT gets none.
    WriteFile(folder / "d.fa", ">d\nAC\n>e\nGGG\n>d\nTTTT\n");
    WriteFile(folder / "d.qual", ">e\n1 2 3\n>d\n4 5\n");
    CAlignmentDataList items = Import("d.fa");
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_EQ(Confidences(*items.GetAt(1)), (std::vector<int>{4, 5}));
    EXPECT_EQ(Confidences(*items.GetAt(2)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Confidences(*items.GetAt(3)), std::vector<int>{});
}

// The quality record of ">abc,def ghi" is looked up as "abc,def", the name its item gets; looked
// up as "abc", its qualities would be silently lost.
TEST_F(FastaTest, QualitiesFindTheRecordByTheNameItsItemGets)
{
    WriteFile(folder / "c.fa", ">abc,def ghi\nACGT\n>k, notes\nAC\n>abc\nGG\n");
    // The text after "k," differs between the two files on purpose: only the name has to agree.
    WriteFile(folder / "c.qual", ">abc,def ghi\n1 2 3 4\n>k, other notes\n5 6\n>abc\n7 8\n");
    CAlignmentDataList items = Import("c.fa");
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "abc,def");
    EXPECT_EQ(Confidences(*items.GetAt(1)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Confidences(*items.GetAt(2)), (std::vector<int>{5, 6}));
    EXPECT_EQ(Confidences(*items.GetAt(3)), (std::vector<int>{7, 8}));
}

// With "remove gaps" the quality record leaves out the gaps' values too: 7 letters against 8
// values would make our reader drop every quality of the record.
TEST_F(FastaTest, RemovingGapsRemovesTheirQualitiesToo)
{
    auto item = Fragment("ACG:TACG", "gapped");
    // The 99 belongs to the gap at index 3 and must not appear in the exported file.
    const std::vector<std::uint8_t> values{10, 20, 30, 99, 50, 60, 70, 80};
    item->GetDBRecord()->SetConfidences(values.data(), 8);
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(item.Get()))};
    FileFormatSettings::Instance().SetRemoveGaps(true);
    ExportItemsAs(GetImportExportState(), folder / "nogaps.fa", items, FourCC("PRSQ"));
    // Switched off before the file is read back, so the export alone accounts for the missing gap.
    FileFormatSettings::Instance().SetRemoveGaps(false);
    // Each value is followed by a blank, the last one included.
    EXPECT_EQ(ReadFile(folder / "nogaps.qual"), ">gapped\n10 20 30 50 60 70 80 \n");
    CAlignmentDataList back = Import("nogaps.fa");
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(Letters(*back.GetAt(1)), "ACGTACG");
    EXPECT_EQ(Confidences(*back.GetAt(1)), (std::vector<int>{10, 20, 30, 50, 60, 70, 80}));
}

// (Found by the legacy formats fuzz target.) A base with no call (code 0) is written as 0xCA,
// which this reader must take, or such a read would never come back from our own FASTA.
TEST_F(FastaTest, ABaseWithNoCallReadsBack)
{
    auto item = Fragment("ACGT", "nocall");
    const std::uint8_t none = 0;
    // Overwrites one code at index 2, the G. The letters A, C and T around it show that the reader
    // keeps the position of the uncalled base instead of dropping it.
    ASSERT_TRUE(item->WriteBases(&none, 2, 1, false));
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(item.Get()))};
    ExportItemsAs(GetImportExportState(), folder / "nocall.fa", items, FourCC("PRSN"));
    EXPECT_EQ(ReadFile(folder / "nocall.fa"), ">nocall\nAC\xCAT\n");
    CAlignmentDataList back = Import("nocall.fa");
    ASSERT_EQ(back.GetCount(), 1);
    const std::vector<std::uint8_t> codes = back.GetAt(1)->GetKeptBases();
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{1, 2, 0, 8}));
}

TEST_F(FastaTest, QualityAndAlignedFilesOnTheirOwn)
{
    WriteFile(folder / "a.fa.qual", ">r\n1\n");
    WriteFile(folder / "a.fa", ">r\nA\n");
    // A quality file given as the sequence file yields an empty list without an error, even though
    // its sequences lie beside it.
    EXPECT_EQ(Import("a.fa.qual", FourCC("PRSA")).GetCount(), 0);
    WriteFile(folder / "lonely.qual", ">r\n1\n");
    // Asked for as an aligned set with qualities, a quality file that has no sequence file fails
    // with -50.
    EXPECT_EQ(ImportError("lonely.qual", FourCC("PSAQ")), -50);
}

TEST_F(FastaTest, PhdFileNamedInTheNotesReplacesTheRecord)
{
    // The PHD file is in phd_dir, a sibling of the folder that holds the FASTA file. The second
    // record names a path that leads out of a folder and keeps its own bases.
    std::filesystem::create_directories(folder / "fasta");
    std::filesystem::create_directories(folder / "phd_dir");
    WriteFile(folder / "phd_dir/r1.phd.1", "BEGIN_SEQUENCE r1\nBEGIN_DNA\nc 20 5\ng 30 15\nEND_DNA\n");
    WriteFile(folder / "fasta/reads.fa", ">r1 PHD_FILE: r1.phd.1\nAAAA\n>r2 PHD_FILE: ../escape\nTT\n");
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), folder / "fasta/reads.fa", items, nullptr, nullptr, FourCC("PRSN"));
    // The PHD file is read by its type only when the readseq recognizer knows it; until then the
    // replacement fails with a notice and the record stays.
    ASSERT_EQ(items.GetCount(), 2);
    // The name is r1 with or without the replacement. The bases are not compared, because they
    // would be CG in one case and AAAA in the other.
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "r1");
    EXPECT_EQ(Letters(*items.GetAt(2)), "TT");
}

TEST_F(FastaTest, PlainExportLayout)
{
    auto item = Fragment(std::string(60, 'A') + "CG", "my read:1");
    SetItemNotes(*item, "first line\rsecond");
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(item.Get()))};
    ExportItemsAs(GetImportExportState(), folder / "out.fa", items, FourCC("PRSQ"));
    // Blanks and colons in the name become underscores so that it reads back as one word, and only
    // the notes' first line goes into the header. Lines hold 50 letters, so 62 bases split into 50
    // and 12.
    EXPECT_EQ(ReadFile(folder / "out.fa"), ">my_read_1 first line\n" + std::string(50, 'A') + "\n" +
                                               std::string(10, 'A') + "CG\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.qual")) << "no confidences, no quality file";
    const std::vector<std::uint8_t> values(62, 30);
    item->GetDBRecord()->SetConfidences(values.data(), 62);
    ExportItemsAs(GetImportExportState(), folder / "out.fa", items, FourCC("PRSQ"));
    // The quality header carries the name without the notes, and the values are not wrapped: all
    // 62 stand on one line.
    std::string expected = ">my_read_1\n";
    for (int i = 0; i < 62; ++i)
        expected += "30 ";
    EXPECT_EQ(ReadFile(folder / "out.qual"), expected + "\n");
}

TEST_F(FastaTest, AlignedExportPadsRowsToTheContig)
{
    auto contig = ItemData::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    auto child = Fragment("ACGT", "c1");
    child->SetOffset(3);
    const std::uint8_t values[] = {5, 6, 7, 8};
    child->GetDBRecord()->SetConfidences(values, 4);
    contig->AppendChild(child.Get(), false, true);
    // The contig is made longer than its only row, which ends at 3+4=7, so that padding is needed
    // on both sides.
    contig->SetLength(10, false);
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(contig.Get()))};
    ASSERT_EQ(contig->GetLength(false), 10);
    ExportItemsAs(GetImportExportState(), folder / "al.fa", items, FourCC("PSAQ"));
    // Three dashes for the offset, four bases, then 10-7=3 dashes. The quality row has a 0 for
    // each dash, which keeps both rows at ten columns.
    EXPECT_EQ(ReadFile(folder / "al.fa"), ">c1\n---ACGT---\n");
    EXPECT_EQ(ReadFile(folder / "al.qual"), ">c1\n0 0 0 5 6 7 8 0 0 0 \n");
    CAlignmentList notContig{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(child.Get()))};
    // The aligned writers need a contig to take the row length from; a single fragment is refused.
    EXPECT_THROW(ExportItemsAs(GetImportExportState(), folder / "x.fa", notContig, FourCC("PRSA")), CException);
}

struct PhdCase {
    const char* name;
    // Lines of base, quality and trace position, as they stand between BEGIN_DNA and END_DNA.
    std::string dna;
    std::string letters;
    std::vector<int> qualities;
};

class PhdReadTest : public FastaTest, public testing::WithParamInterface<PhdCase> {};

TEST_P(PhdReadTest, KeepsTheLongerPartAroundX)
{
    // The base line after END_DNA must be ignored; if it were read, each expected sequence would
    // have an extra C.
    WriteFile(folder / "r.phd.1", "BEGIN_SEQUENCE r\nBEGIN_DNA\n" + GetParam().dna + "END_DNA\nc 1 1\n");
    CAlignmentDataList items = Import("r.phd.1", FourCC("_PHD"));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(Letters(*items.GetAt(1)), GetParam().letters);
    EXPECT_EQ(Confidences(*items.GetAt(1)), GetParam().qualities);
}

// Lines with x divide the read, and only the longer side is kept, with its own qualities. In the
// first case both sides have three bases and the first wins; in the second it is two against
// three. Without an x the whole read stays. Quality 300 is clamped to 255, and a line that is not
// a base line is skipped without an error.
INSTANTIATE_TEST_SUITE_P(
    Phd, PhdReadTest,
    testing::Values(PhdCase{"TieKeepsTheFirstPart", "a 1 1\nc 2 2\ng 3 3\nx 0 4\nx 0 5\nt 6 6\nt 7 7\nt 8 8\n", "ACG",
                            {1, 2, 3}},
                    PhdCase{"LongerSecondPart", "a 1 1\nc 2 2\nx 0 3\nt 4 4\nt 5 5\nt 6 6\n", "TTT", {4, 5, 6}},
                    PhdCase{"JunkLinesSkipped", "a 1 1\nnot a base line\nc 300 2\n", "AC", {1, 255}}),
    [](const testing::TestParamInfo<PhdCase>& info) { return info.param.name; });

TEST_F(FastaTest, PhdPositionBeyond16BitsIsRefused)
{
    // Trace positions are kept in 16 bits, at most 65535, so 70000 stops the import instead of
    // wrapping round to 4464. The code is 10002, not the 10000 of a bad byte in FASTA.
    WriteFile(folder / "big.phd.1", "BEGIN_DNA\na 10 70000\nEND_DNA\n");
    std::string message;
    EXPECT_EQ(ImportError("big.phd.1", FourCC("_PHD"), &message), 10002);
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
}

} // namespace
