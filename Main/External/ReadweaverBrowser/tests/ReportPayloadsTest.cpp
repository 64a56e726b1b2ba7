// The payload readers: the histogram and chromatogram text forms read back what the writer of the
// report makes (titles with blanks, empty titles, complemented reads), and damaged payloads (cut
// short, non-numbers, counts larger than the text could hold, trailing bytes) are refused with a
// message instead of looping or reserving memory by the count.
#include "Main/External/ReadweaverBrowser/ReportPayloads.h"

#include <gtest/gtest.h>

namespace {

using namespace Glancer;

// Each channel gets its own ramp, so a reader that swapped channels or shifted samples would fail
// the comparison. Channel 2 at sample 10, for example, holds 370 + 2000 = 2370.
ChromatogramRecord SampleRecord(QByteArray title, bool forward)
{
    ChromatogramRecord record;
    record.title = std::move(title);
    record.ceiling = 1200;
    record.variantIndex = 0;
    record.forward = forward;
    // The marks differ in letter case, position and flag. Position 321 lies one past the last
    // sample index, 320, and the called base sits at -3, so positions must survive outside the
    // trace window.
    record.editedBases = {BaseMark{'G', 160, false}, BaseMark{'a', 321, true}};
    record.calledBases = {BaseMark{'T', -3, false}};
    record.channels = QVector<QVector<std::uint16_t>>(4, QVector<std::uint16_t>(kChromatogramWindow, 0));
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < kChromatogramWindow; ++s)
            record.channels[c][s] = std::uint16_t((s * 37 + c * 1000) % 65536);
    return record;
}

TEST(ChromatogramPayload, TheWrittenFormReadsBackWhole)
{
    // The three titles cover blanks and digits inside a title, no title at all, and bytes that are
    // not valid UTF-8. The last one passes only if titles are handled as raw bytes.
    const QVector<ChromatogramRecord> records{SampleRecord("F1 Fragment base #12. Base 12 of 300", true),
                                              SampleRecord("", false), SampleRecord("\xFF \x01 x", true)};
    const QByteArray text = WriteChromatogramRecordList(records);
    // Read in order: 3 records, a title of 36 bytes, the title, ceiling 1200, variant 0, forward
    // 1, 2 edited bases, 1 called base, then 4 channels of 321 samples starting 0, 37. A blank
    // follows each field, which is why the text also ends in one.
    EXPECT_TRUE(text.startsWith("3 36 F1 Fragment base #12. Base 12 of 300 1200 0 1 2 G 160 0 a 321 1 1 T -3 0 4 321 0 37 "));
    EXPECT_TRUE(text.endsWith(' '));
    EXPECT_NE(text.indexOf(" 0 1200 0 0 2 G"), -1) << "an empty title is its length alone";
    const QVector<ChromatogramRecord> back = ReadChromatogramRecordList(text);
    // This must stop the test on a mismatch, because the loop below indexes three records.
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].title, records[i].title);
        EXPECT_EQ(back[i].ceiling, 1200);
        EXPECT_EQ(back[i].forward, records[i].forward);
        ASSERT_EQ(back[i].editedBases.size(), 2);
        EXPECT_EQ(back[i].editedBases[1].letter, 'a');
        EXPECT_EQ(back[i].editedBases[1].position, 321);
        EXPECT_TRUE(back[i].editedBases[1].flag);
        EXPECT_EQ(back[i].calledBases[0].position, -3);
        EXPECT_EQ(back[i].channels, records[i].channels);
    }
    EXPECT_TRUE(ReadChromatogramRecordList("0 ").isEmpty());
}

TEST(HistogramPayload, EntriesWithNamesMeasuredInBytes)
{
    // Here a blank comes before each field, not after it. The second name has length 5, so "F 2 2"
    // is taken whole and its digits are not mistaken for counts; the five counts 0 0 5 0 0 follow.
    const QVector<HistogramEntry> entries = ReadFrequencyHistogram(" 2 2 F1 3 1 0 2 1 5 F 2 2 0 0 5 0 0");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QByteArray("F1"));
    EXPECT_EQ(entries[0].counts, (std::array<std::uint32_t, 5>{3, 1, 0, 2, 1}));
    EXPECT_EQ(entries[1].name, QByteArray("F 2 2")) << "a name with blanks";
    EXPECT_EQ(entries[1].counts[2], 5u);
    EXPECT_TRUE(ReadFrequencyHistogram(" 0").isEmpty());
}

struct Damaged {
    const char* name;
    bool chromatogram;
    QByteArray text;
    const char* message;
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the case name.
std::ostream& operator<<(std::ostream& out, const Damaged& d) { return out << d.name; }

class DamagedPayloads : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedPayloads, AreRefusedWithAMessage)
{
    const Damaged& d = GetParam();
    // Only ReportPayloadError is caught. Another exception type leaves the body and GoogleTest
    // reports it as a failure, so the kind of error is checked as well as its text.
    try {
        if (d.chromatogram)
            (void)ReadChromatogramRecordList(d.text);
        else
            (void)ReadFrequencyHistogram(d.text);
        ADD_FAILURE() << "read without complaint";
    } catch (const ReportPayloadError& error) {
        EXPECT_NE(std::string(error.what()).find(d.message), std::string::npos) << error.what();
    }
}

// Each row breaks one rule and names a part of the message it must produce. In
// ChromatogramHugeValueCount the header announces one channel of 4000000 samples but only two
// follow; in ChromatogramValueTooLarge the sample 70000 exceeds the 16-bit limit of 65535. The
// case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Glancer, DamagedPayloads,
    testing::Values(Damaged{"HistogramCutShort", false, " 1 2 F1 3 1 0 2", "text ends"},
                    Damaged{"HistogramHugeCount", false, " 4294967295 1 A 0 0 0 0 0", "more than the text holds"},
                    Damaged{"HistogramNameLongerThanText", false, " 1 99 F1 0 0 0 0 0", "out of range"},
                    Damaged{"HistogramLetterForCount", false, " 1 1 A x 0 0 0 0", "no number for base count"},
                    Damaged{"HistogramTrailingBytes", false, " 0 junk", "bytes after the last entry"},
                    Damaged{"ChromatogramEmpty", true, "", "no number for record count"},
                    Damaged{"ChromatogramHugeRecordCount", true, "4000000000 ", "more than the text holds"},
                    Damaged{"ChromatogramHugeValueCount", true, "1 0 1200 0 1 0 0 1 4000000 1 2 ", "more than the text holds"},
                    Damaged{"ChromatogramValueTooLarge", true, "1 0 1200 0 1 0 0 1 1 70000 ", "trace value out of range"},
                    Damaged{"ChromatogramBadFlag", true, "1 0 1200 0 7 0 0 0 ", "forward is not 0 or 1"},
                    Damaged{"ChromatogramTitleLongerThanText", true, "1 30 abcdefghijklmnop", "title length out of range"},
                    Damaged{"ChromatogramNoBlank", true, "1 0 1200x 0 1 0 0 0 ", "a blank expected after ceiling"}),
    [](const testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

} // namespace
