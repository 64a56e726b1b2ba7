// UW project import: a ".fil" list with its "working" and "archive" folders made in the test.
#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Lays out a small project on disk and imports its list file, whose entries name sequence files in
// the "working" folder. SetUp builds the registry and writes the reads; Import then writes the
// given list text as run.fil and imports it, so each test differs just in that text. Several
// usable entries become children of one contig, a single one comes in as a bare fragment, and
// unusable ones are left out.
class UwProjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
        // The folders must exist before the files below can be written into them.
        for (const char* sub : {"project", "working", "archive"})
            std::filesystem::create_directory(folder / sub);
        WriteFile(folder / "working/r1.seq", ">r1\nACGTACGT\n");
        WriteFile(folder / "working/r2.seq", ">r2\nGGGGCCCC\n");
        WriteFile(folder / "working/r3.seq", ">r3\nTTTT\n");
        // Lies beside "working", where "../outside" plus ".seq" would lead, so a followed path
        // would find a real sequence.
        WriteFile(folder / "outside.seq", ">x\nAAAA\n");
    }
    CAlignmentDataList Import(const std::string& list)
    {
        WriteFile(folder / "project/run.fil", list);
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / "project/run.fil", items, nullptr, nullptr, 0);
        return items;
    }
    ScratchFolder folder;
};

} // namespace

TEST_F(UwProjectTest, EntriesBecomeAContigAtTheirOffsets)
{
    // The entry "missing" has no file and drops out without disturbing the others. The length 480
    // given for r2 does not alter its 8 letters, and r3, which has no numbers, gets offset 0.
    CAlignmentDataList items = Import("NAME\tSTRAND OFFSET LENGTH\nr1 + 0 8\nmissing + 5 8\nr2 - 120 480\nr3 + \n\n\n\n");
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& contig = *items.GetAt(1);
    ASSERT_TRUE(contig.IsContig());
    EXPECT_EQ(contig.GetNameString(), "run.fil");
    ASSERT_EQ(contig.GetChildCount(), 3); // each is inserted first: r3, r2, r1
    EXPECT_EQ(contig.GetChildData(3)->GetNameString(), "r1");
    CPersistentAlignmentData& r2 = *contig.GetChildData(2);
    EXPECT_EQ(r2.GetNameString(), "r2");
    EXPECT_EQ(r2.GetOffset(), 120);
    EXPECT_TRUE(r2.IsComplemented());
    // GGGGCCCC is its own reverse complement, so the strand shows in IsComplemented and not in the
    // letters.
    EXPECT_EQ(Letters(r2), "GGGGCCCC");
    EXPECT_EQ(contig.GetChildData(1)->GetOffset(), 0);
}

TEST_F(UwProjectTest, OneEntryOtherHeadersAndNamesThatLeaveTheFolder)
{
    CAlignmentDataList one = Import("Name Strand Offset Length\nr3 + 7 4\n");
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_FALSE(one.GetAt(1)->IsContig());
    EXPECT_EQ(one.GetAt(1)->GetNameString(), "r3");

    // The first heading must be the name: upper case with a tab was accepted above, but "Title"
    // makes the whole list yield nothing.
    EXPECT_EQ(Import("Title Strand Offset Length\nr3 + 7 4\n").GetCount(), 0);
    // A tab before the mark is no mark.
    EXPECT_EQ(Import("Name Strand Offset Length\nr3\t+ 7 4\n").GetCount(), 0);
    // "../outside" is a path, not a name: never read.
    CAlignmentDataList escaped = Import("Name Strand Offset Length\n../outside + 0 4\nr3 + 99999999999 4\n");
    // Both entries fall away: the first for its path, the second because 99999999999 does not fit
    // a 32-bit offset.
    EXPECT_EQ(escaped.GetCount(), 0);
}
