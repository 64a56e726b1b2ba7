// The chromatogram windows of the reports: their text form token for token, written and read back
// equal for any title bytes, damaged texts refused without reserving what they claim, and a
// window filled from a read made from a chromatogram.
#include "Main/Variance/ChromatogramRecords.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace HXModel;

// Pins the archive text of chromatogram records from both sides: oArchive writes a list into a
// string, and iArchive reads such a string back or leaves a reason in error(). The record built
// here feeds the exact-text test and the round trip, where it also serves as old content that a
// read must replace. The last test starts from a read instead, lets MakeChromatogramRecord append
// windows to a list, and sends that list through the same write and read.
ChromatogramRecord Example()
{
    ChromatogramRecord record;
    record.title = "F1 Fragment base #12. Base 12 of 300";
    record.ceiling = 1200;
    record.variantIndex = 0;
    record.editedBases = {{'G', 160, false}};
    return record;
}

// A list opens with its record count. A record then gives title length, title, ceiling, variant
// index, forward flag, edited marks, called marks and channels, and each of these three lists is
// led by its own count. A blank follows each token, the last one included.
TEST(ChromatogramArchive, TheTextFormTokenForToken)
{
    oArchive out;
    out.WriteChromatogramRecordList({Example()});
    // The 36 is the title's length in bytes, blanks included, which is what lets a reader find its
    // end. After the mark "G 160 0" come 0 for the empty called list and 4 for the channels.
    std::string expected = "1 36 F1 Fragment base #12. Base 12 of 300 1200 0 1 1 G 160 0 0 4 ";
    for (int channel = 0; channel < 4; ++channel) {
        expected += "321 ";
        for (int i = 0; i < 321; ++i)
            expected += "0 ";
    }
    EXPECT_EQ(out.str(), expected);

    // The expected text shows the defaults: ceiling -1, variant index -1 and forward set. Marks at
    // 321 and -4 lie outside samples 0 to 320 and are still written unchanged.
    ChromatogramRecord empty;
    empty.channels.clear();
    empty.calledBases = {{'A', 321, true}, {'c', -4, false}};
    oArchive second;
    second.WriteChromatogramRecordList({empty});
    EXPECT_EQ(second.str(), "1 0 -1 -1 1 0 2 A 321 1 c -4 0 0 ") << "an empty title is its length alone";
}

TEST(ChromatogramArchive, WrittenListsReadBackEqual)
{
    std::vector<ChromatogramRecord> records(3);
    records[0] = Example();
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(char(b));
    // The title holds a zero byte, line breaks and blanks, and ends in something that looks like
    // another number, so it survives only if the reader goes by the length and not by separators.
    records[1].title = bytes + " 12 trailing ";
    records[1].forward = false;
    records[1].calledBases = {{' ', 3, true}, {'-', 321, false}};
    // The 321 values run from 65000 to 65320, near the top of 16 bits without wrapping past 65535.
    std::iota(records[1].channels[2].begin(), records[1].channels[2].end(), std::uint16_t(65000));
    // Neither four channels nor 321 values are required: an empty channel and one of a single
    // value must come back as they are.
    records[2].channels = {{}, {7}};
    oArchive out;
    out.WriteChromatogramRecordList(records);
    std::vector<ChromatogramRecord> back = {Example()};
    iArchive in(out.str());
    ASSERT_TRUE(in.readChromatogramRecordList(back));
    EXPECT_EQ(back, records);

    // Records of seven one-digit numbers are the shortest the writer writes (found by the fuzz
    // target: the reader's bound of twenty bytes a record refused five of them).
    std::vector<ChromatogramRecord> shortest(5);
    for (ChromatogramRecord& record : shortest) {
        // The defaults of -1 take two characters, so they are set to 0 here. Each record is then
        // "0 0 0 1 0 0 0 ", 14 bytes, and five of them after "5 " make 72.
        record.ceiling = 0;
        record.variantIndex = 0;
        record.channels.clear();
    }
    oArchive shortOut;
    shortOut.WriteChromatogramRecordList(shortest);
    EXPECT_EQ(shortOut.str().size(), 2 + 5 * 14u);
    iArchive shortIn(shortOut.str());
    ASSERT_TRUE(shortIn.readChromatogramRecordList(back)) << shortIn.error();
    EXPECT_EQ(back, shortest);
}

TEST(ChromatogramArchive, DamagedTextsAreRefused)
{
    // The byte in a reason is the offset where the refused number starts, or where a blank was
    // looked for. In "1 0 1200x" the ceiling starts at byte 4 and its blank is missed at byte 8.
    struct Case {
        const char* name;
        std::string text;
        std::string reason; // what error() says, its byte included
    } cases[] = {
        {"empty", "", "no number for record count (byte 0)"},
        {"no space after the count", "1", "a blank expected after record count (byte 1)"},
        {"count beyond the text", "4000000000 ", "record count is more than the text holds (byte 0)"},
        {"title longer than the text", "1 90 abc ", "title length out of range (byte 2)"},
        {"mark count beyond the text", "1 0 -1 -1 1 99999999 ", "mark count is more than the text holds (byte 12)"},
        {"value above 16 bits", "1 0 -1 -1 1 0 0 1 1 70000 ", "trace value out of range (byte 20)"},
        {"negative count", "1 0 -1 -1 1 -2 ", "no number for mark count (byte 12)"},
        {"bool out of range", "1 0 -1 -1 2 0 0 0 ", "forward is not 0 or 1 (byte 10)"},
        {"broken off", "1 0 -1 -1 1 0 0 4 321 0 0 ", "value count is more than the text holds (byte 18)"},
        {"trailing bytes", "0 x", "bytes after the last record (byte 2)"},
        {"ceiling past 32 bits", "1 0 99999999999 -1 1 0 0 0 ", "ceiling out of range (byte 4)"},
        {"no blank after a ceiling", "1 0 1200x 0 1 0 0 0 ", "a blank expected after ceiling (byte 8)"},
    };
    for (const Case& c : cases) {
        // The list starts with two records, so finding it empty shows that a refused read also
        // drops what was there before.
        std::vector<ChromatogramRecord> records(2);
        iArchive in(c.text);
        EXPECT_FALSE(in.readChromatogramRecordList(records)) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
        EXPECT_EQ(in.error(), c.reason) << c.name;
    }
    std::vector<ChromatogramRecord> none(1);
    iArchive empty("0 ");
    EXPECT_TRUE(empty.readChromatogramRecordList(none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(empty.error(), "");
}

TEST(ChromatogramRecords, AWindowAroundAReadBase)
{
    // 4 samples a base, base i's peak at sample 4i + 2 in its own channel.
    std::string letters;
    for (int i = 0; i < 150; ++i)
        letters += "ACGT"[i % 4];
    HXCounted<CPersistentAlignment> read = ContigTest::ChromatogramItem(letters);
    read->Rename("F1", false);
    std::vector<ChromatogramRecord> records;
    // The window has 321 samples with the chosen base at index 160. Base 24 peaks at 98, so the
    // window would begin at -62; those 62 samples are filled with zeros, and base i lands at 4i +
    // 64.
    MakeChromatogramRecord(*read, 24, nullptr, records); // trace position 98: start 0, pad 62
    ASSERT_EQ(records.size(), 1u);
    const ChromatogramRecord& record = records[0];
    EXPECT_EQ(record.title, "F1 Fragment base #25. Base 25 of 150");
    EXPECT_TRUE(record.forward);
    EXPECT_EQ(record.variantIndex, 24);
    // Base 64 peaks at 258 and lands on 320, the last index of the window; base 65 at 262 would
    // land on 324 and is left out.
    ASSERT_EQ(record.editedBases.size(), 65u) << "bases 0 to 64: trace positions 2 to 258, up to 98 + 161";
    EXPECT_EQ(record.editedBases[24], (BaseMark{'A', 160, false}));
    EXPECT_EQ(record.editedBases[0].position, 2 - 98 + 160);
    EXPECT_EQ(record.calledBases, record.editedBases) << "nothing was edited";
    for (std::size_t i = 0; i < 62; ++i)
        EXPECT_EQ(record.channels[0][i], 0) << "padding " << i;
    EXPECT_EQ(record.channels[0][160], 1000) << "base 24 (A) peaks at the centre";
    EXPECT_EQ(record.channels[1][164], 1000) << "base 25 (C) four samples later";

    // Records are appended, which can move the vector's storage, so the reference taken to
    // records[0] must not be used from here on.
    MakeChromatogramRecord(*read, 140, nullptr, records); // trace 562: start 402, the trace ends at 600
    ASSERT_EQ(records.size(), 2u);
    // The variant index counts within the window's marks, not within the read: base 100 is the
    // first one marked, so base 140 has index 40.
    EXPECT_EQ(records[1].variantIndex, 140 - 100) << "the first marked base has trace position 402, the window's start";
    EXPECT_EQ(records[1].channels[0][320], 0) << "past the trace's end";

    // Index 150 is one past the last base and -1 is before the first; the plain item has a base 1
    // but no trace. All three calls must leave the list as it is.
    const std::size_t before = records.size();
    MakeChromatogramRecord(*read, 150, nullptr, records);
    MakeChromatogramRecord(*read, -1, nullptr, records);
    HXCounted<CPersistentAlignment> plain = ContigTest::ItemOf("ACGT");
    MakeChromatogramRecord(*plain, 1, nullptr, records);
    EXPECT_EQ(records.size(), before) << "no record outside the read or without a chromatogram";

    oArchive out;
    out.WriteChromatogramRecordList(records);
    std::vector<ChromatogramRecord> back;
    iArchive in(out.str());
    ASSERT_TRUE(in.readChromatogramRecordList(back));
    EXPECT_EQ(back, records);
}

} // namespace
