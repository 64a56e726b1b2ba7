// The FASTA text parser's events and run boundaries, its fragment collector, and the aligned FASTA
// import with its whole-or-nothing rule.
#include "Main/FileFormats/Formats/FastaGrammar.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Flattens the callbacks into one list of strings, so a single equality check covers which events
// came, in what order and with what text. The parser's return value is dropped, so these cases say
// nothing about how far into the text it got.
std::vector<std::string> Events(const std::string& text)
{
    std::vector<std::string> events;
    FastaCallbacks callbacks;
    callbacks.onName = [&](const std::string& name) { events.push_back("name " + name); };
    callbacks.onDescription = [&](const std::string& text) { events.push_back("description " + text); };
    // The run arrives as a pair of pointers, first and one past the last, and is copied into a
    // string here. In the cases below "AC-GT" gives "bases AC", "other 1", "bases GT".
    callbacks.onBases = [&](std::pair<const char*, const char*> run) {
        events.push_back("bases " + std::string(run.first, run.second));
    };
    callbacks.onOther = [&](int count) { events.push_back("other " + std::to_string(count)); };
    callbacks.onRecordEnd = [&] { events.push_back("end"); };
    (void)ParseFastaText(text.data(), text.data() + text.size(), callbacks);
    return events;
}

struct EventCase {
    const char* name;
    std::string text;
    std::vector<std::string> events;
};

class FastaEventsTest : public testing::TestWithParam<EventCase> {};

TEST_P(FastaEventsTest, GivesTheEvents)
{
    EXPECT_EQ(Events(GetParam().text), GetParam().events);
}

// A text that does not begin with ">" yields no events, even if a header follows its first blank
// line. Digits and blanks split a run without being counted as other, while a gap or a non-base
// letter is counted: in MKLVE the letters M, K and V are ambiguity codes and pass as bases, L and
// E do not. The byte 0xC3 closes the record, so the GT after it is lost. A header cut off before
// its line end reports its name but no record end.
INSTANTIATE_TEST_SUITE_P(
    FastaGrammar, FastaEventsTest,
    testing::Values(
        EventCase{"Empty", "", {}}, EventCase{"LeadingBlankLine", "\n>a\nACGT\n", {}},
        EventCase{"NameDescriptionAndRuns", ">a b  c \nAC-GT\n",
                  {"name a", "description b  c ", "bases AC", "other 1", "bases GT", "end"}},
        EventCase{"DigitsAndSpacesSeparate", ">x\n1 acgtacgtac gtac\n21 gg\n",
                  {"name x", "bases acgtacgtac", "bases gtac", "bases gg", "end"}},
        EventCase{"HeaderInsideALine", ">x\nACGT>y\nGG\n", {"name x", "bases ACGT", "end", "name y", "bases GG", "end"}},
        EventCase{"HeaderWithoutLineEnd", ">x", {"name x"}}, EventCase{"HeaderWithoutName", ">\nACGT\n", {}},
        EventCase{"ByteAbove127StopsTheRecord", ">x\nAC\xC3GT\n", {"name x", "bases AC", "end"}},
        EventCase{"RecordsWithoutSequence", ">x\n\n\n>y\n", {"name x", "end", "name y", "end"}},
        EventCase{"ProteinLettersAreOther", ">p\nMKLVE\n",
                  {"name p", "bases MK", "other 1", "bases V", "other 1", "end"}}),
    [](const testing::TestParamInfo<EventCase>& info) { return info.param.name; });

// Leading gaps become the offset and trailing gaps vanish: "--acgt--" gives offset 2 and ACGT.
// Gaps between bases stay in the fragment as ":". A row of nothing but four gaps still makes an
// item, with offset 4 and no letters.
TEST(FastaData, RowsBecomeFragmentsWithOffsetsAndGaps)
{
    const std::string text = ">a b  c \nAC-GT\n>x\n--acgt--\n>g\n----\n";
    FastaData data(text.data(), text.data() + text.size());
    std::vector<ItemData> items = data.TakeItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetNameString(), "a");
    EXPECT_EQ(items[0]->GetNotes(), "b  c ");
    EXPECT_EQ(Letters(*items[0]), "AC:GT");
    EXPECT_EQ(items[1]->GetOffset(), 2);
    EXPECT_EQ(Letters(*items[1]), "ACGT");
    EXPECT_EQ(items[2]->GetOffset(), 4);
    EXPECT_EQ(Letters(*items[2]), "");
}

class AlignedFastaTest : public testing::Test {
protected:
    // The registry must exist before an import looks a format up. Taking the notices here discards
    // what an earlier test left, because a test below compares the whole list.
    void SetUp() override
    {
        BuildFileFormatRegistry();
        (void)TakeUserNotices();
    }
    // Passes the type .afa outright, so the aligned reader is used whatever the name or contents
    // would suggest.
    CAlignmentDataList Import(const std::string& name, const std::string& text)
    {
        WriteFile(folder / name, text);
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / name, items, nullptr, nullptr, FourCC(".afa"));
        return items;
    }
    ScratchFolder folder;
};

TEST_F(AlignedFastaTest, RowsBecomeOneContig)
{
    // The third row has two letters against eight in the others, so unequal rows are accepted and
    // the contig is as long as the furthest reach. Row two starts at offset 2 and has six letters,
    // which also ends at 8.
    CAlignmentDataList items = Import("rows.afa", ">r1\nACGT--AC\n>r2\n--GTCAAC\n>r3\nac\n");
    ASSERT_EQ(items.GetCount(), 1);
    // Items and children are counted from 1, and the count is asserted first so that this access
    // cannot run on an empty list.
    CPersistentAlignmentData& contig = *items.GetAt(1);
    ASSERT_TRUE(contig.IsContig());
    EXPECT_EQ(contig.GetNameString(), "rows");
    EXPECT_EQ(contig.GetLength(false), 8);
    ASSERT_EQ(contig.GetChildCount(), 3);
    EXPECT_EQ(Letters(*contig.GetChildData(1)), "ACGT::AC");
    EXPECT_EQ(contig.GetChildData(2)->GetOffset(), 2);
    EXPECT_EQ(Letters(*contig.GetChildData(2)), "GTCAAC");
    EXPECT_EQ(Letters(*contig.GetChildData(3)), "AC");
}

TEST_F(AlignedFastaTest, OneRecordIsAFragmentAndNoneANotice)
{
    // With a single record there is nothing to align, so no contig is made. The U is read as T.
    CAlignmentDataList one = Import("one.afa", ">r1\nACUT\n");
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_FALSE(one.GetAt(1)->IsContig());
    EXPECT_EQ(Letters(*one.GetAt(1)), "ACTT");
    // The leading blank line leaves no record, which is reported as a notice and not thrown. The
    // notice drops just the last extension, so "my.data.afa" appears as "my.data".
    CAlignmentDataList none = Import("my.data.afa", "\n>r1\nACGT\n");
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(TakeUserNotices(), std::vector<std::string>{"The file \"my.data\" does not contain any usable sequence data."});
}

TEST_F(AlignedFastaTest, ARowThatStopsTheParseRefusesTheFile)
{
    // The first record is complete, yet the control byte in the second one, on the fourth line
    // counted from 1, makes the import throw. FAIL returns from the test and throws nothing, so
    // the handler below cannot swallow it.
    try {
        (void)Import("bad.afa", ">r1\nACGT\n>r2\nAC\x01GT\n");
        FAIL();
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10000);
        EXPECT_NE(std::string(error.what()).find("line 4"), std::string::npos) << error.what();
    }
}

} // namespace
