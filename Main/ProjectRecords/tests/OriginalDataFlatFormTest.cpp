// The flat transfer form of original data: round trips of every kind, the tag directory's
// fallbacks, and damaged blocks.
#include "Main/ProjectRecords/OriginalDataFlatForm.h"

#include "Main/ProjectRecords/BaseCallPacking.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/ProjectRecords/TagDirectory.h"
#include "Main/ProjectRecords/TraceArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Text = CDBOriginalData::Text;

// Every byte starts as 0xEE, so a byte that WriteFlat leaves unwritten shows up as 0xEE rather
// than as a harmless zero. WriteFlat gets no size, so the block has to be exactly as long as
// GetFlatSize says; the two must agree.
std::vector<std::uint8_t> Flatten(const OriginalDataContent& content)
{
    std::vector<std::uint8_t> block(std::size_t(GetFlatSize(content)), 0xEE);
    WriteFlat(content, block.data());
    return block;
}

// Reads into a new content object, so a field the block does not carry keeps its default value and
// nothing is left over from an earlier read. An exception from ReadFlat passes straight to the
// caller.
OriginalDataContent Unflatten(const std::vector<std::uint8_t>& block)
{
    OriginalDataContent content;
    ReadFlat(content, block.data(), std::int32_t(block.size()));
    return content;
}

// StoreBaseCalls may change the kind it is given: kBases with codes that all fit comes back as
// kPackedBases. Compare results with content.fields.fDataKind, not with the kind argument. Both
// dates lie above 2,147,483,647, so a step that took them for signed 32-bit values would turn them
// negative.
OriginalDataContent WithBases(std::uint32_t kind, std::vector<std::uint8_t> codes)
{
    OriginalDataContent content;
    content.fields.fDataKind = kind;
    content.fields.fCreationDate = 3'700'000'000u;
    content.fields.fModificationDate = 3'700'000'500u;
    StoreBaseCalls(content.fields.fDataKind, content.fields.fBaseCount, content.fields.fHasBaseCount, content.bases,
                   codes.data(), std::int32_t(codes.size()));
    return content;
}

// Fills the scalar fields mostly with values that differ from each other, so that two fields
// swapped on the way through the flat form are noticed. The sizes have to agree: 24 trace bytes
// are four channels of three 2-byte samples. Array 0 holds the peak positions, one for each of the
// five calls, and arrays 1 to 4 hold the channels.
OriginalDataContent Chromatogram()
{
    OriginalDataContent content = WithBases(DataKind::kChromatogram, {1, 2, 4, 8, 0x81});
    OriginalDataScalarFields& f = content.fields;
    f.fTraceByteCount = 24;
    f.fSignalMax = 1500;
    f.fSignalMin = 2;
    f.fPeakMax = 1400;
    f.fPeakTenth = 1300;
    f.fPeakMean20 = 900;
    f.fPeakMean50 = 800;
    f.fSourceFormat = 2;
    f.fSpareByte = 32;
    f.fSpare1 = 1;
    f.fSpare4 = 4;
    f.fLane = 12;
    f.fHasLane = true;
    f.fLastDataPoint = 9000;
    f.fHasLastDataPoint = true;
    f.fBaseCount = 5;
    f.fHasBaseCount = true;
    f.fFirstBasePoint = 33;
    f.fHasFirstBasePoint = true;
    f.fAnalysisStart = 40;
    f.fHasAnalysisStart = true;
    f.fAnalysisEnd = 8800;
    f.fHasAnalysisEnd = true;
    f.fSignalStrength = {10, 20, 30, 40};
    f.fHasSignalStrength = {true, true, true, true};
    f.fNavg = 3;
    f.fHasNavg = true;
    f.fPeakSpacing = 11.5f;
    f.fHasPeakSpacing = true;
    content.TextOf(Text::kFileName) = "read.ab1";
    content.TextOf(Text::kSampleName) = "sample 7";
    content.TextOf(Text::kComment) = "a comment";
    content.TextOf(Text::kRunStartText) = "2003-04-05  06:07";
    content.TextOf(Text::kRunStopText) = "2003-04-05  08:09";
    content.TextOf(Text::kGelName) = "gel";
    content.TextOf(Text::kDye) = "DT3700POP7";
    content.TextOf(Text::kPrimer) = "BDv3";
    content.TextOf(Text::kCombFile) = "comb";
    content.TextOf(Text::kMachineName) = "machine";
    content.TextOf(Text::kCollectionSoftware) = "collector 2";
    content.TextOf(Text::kMatrixFile) = "matrix";
    content.TextOf(Text::kAnalysisSoftware) = "caller 5";
    const std::uint16_t peaks[] = {3, 8, 13, 18, 23};
    const std::uint16_t trace[] = {0, 100, 200};
    content.arrays[0] = TraceArrayEncode(peaks, 5);
    for (std::size_t channel = 1; channel < 5; ++channel)
        content.arrays[channel] = TraceArrayEncode(trace, 3);
    return content;
}

// Two codes share a byte, so five codes need three bytes after the 20-byte head. Three bytes could
// hold five or six codes; the count at byte 12 settles which.
TEST(OriginalDataFlatForm, PackedBasesNameTheirCountInTheHead)
{
    const OriginalDataContent content = WithBases(DataKind::kBases, {1, 2, 4, 8, 15});
    ASSERT_EQ(content.fields.fDataKind, DataKind::kPackedBases);
    const auto block = Flatten(content);
    ASSERT_EQ(block.size(), 20u + 3);
    std::int32_t count = 0;
    // Copied out with memcpy because the block is a plain byte array with no promise of alignment
    // for a 32-bit read.
    std::memcpy(&count, block.data() + 12, 4);
    EXPECT_EQ(count, 5);
    const OriginalDataContent back = Unflatten(block);
    EXPECT_EQ(back.fields.fDataKind, DataKind::kPackedBases);
    EXPECT_EQ(back.fields.fBaseCount, 5);
    EXPECT_EQ(back.bases, content.bases);
    EXPECT_EQ(back.fields.fModificationDate, content.fields.fModificationDate);
}

TEST(OriginalDataFlatForm, EveryKindRoundTrips)
{
    struct Case {
        const char* name;
        OriginalDataContent content;
    };
    OriginalDataContent abi = Chromatogram();
    // The same content as the chromatogram case with a different kind, so both kinds are held to
    // the same arrays and trace byte count.
    abi.fields.fDataKind = DataKind::kAbiLegacyC;
    const Case cases[] = {
        {"PlainBases", WithBases(DataKind::kBases, {1, 0x82, 4})},
        {"ContigBases", WithBases(DataKind::kContigBases, {1, 2, 4, 8})},
        {"MacVector", WithBases(DataKind::kMacVector, {1, 2, 3})},
        {"Abi", abi},
        {"Chromatogram", Chromatogram()},
    };
    for (const Case& c : cases) {
        const OriginalDataContent back = Unflatten(Flatten(c.content));
        EXPECT_EQ(back.fields.fDataKind, c.content.fields.fDataKind) << c.name;
        EXPECT_EQ(back.bases, c.content.bases) << c.name;
        // The remaining kinds are built without arrays or a trace byte count, so the two checks
        // below apply to these two kinds alone.
        if (c.content.fields.fDataKind != DataKind::kChromatogram && c.content.fields.fDataKind != DataKind::kAbiLegacyC)
            continue;
        EXPECT_EQ(back.arrays, c.content.arrays) << c.name;
        EXPECT_EQ(back.fields.fTraceByteCount, 24) << c.name;
    }
}

TEST(OriginalDataFlatForm, ChromatogramKeepsItsFieldsThroughTheDirectory)
{
    const OriginalDataContent content = Chromatogram();
    const OriginalDataContent back = Unflatten(Flatten(content));
    const OriginalDataScalarFields& f = back.fields;
    EXPECT_EQ(f.fSignalMax, 1500);
    EXPECT_EQ(f.fPeakMean50, 800);
    EXPECT_EQ(f.fSpare4, 4);
    EXPECT_EQ(f.fLane, 12);
    EXPECT_EQ(f.fLastDataPoint, 9000);
    EXPECT_EQ(f.fAnalysisEnd, 8800); // the second 'AEPt' entry, not the last data point's
    EXPECT_EQ(f.fAnalysisStart, 40);
    EXPECT_EQ(f.fFirstBasePoint, 33);
    EXPECT_EQ(f.fSignalStrength, content.fields.fSignalStrength);
    EXPECT_EQ(f.fNavg, 3);
    // Exact comparison of a float works here because 11.5 has an exact binary form and is stored
    // without arithmetic.
    EXPECT_EQ(f.fPeakSpacing, 11.5f);
    EXPECT_EQ(f.fBaseCount, 5);
    for (const Text text : {Text::kFileName, Text::kSampleName, Text::kComment, Text::kRunStartText,
                            Text::kRunStopText, Text::kGelName, Text::kPrimer, Text::kCombFile, Text::kMachineName,
                            Text::kCollectionSoftware, Text::kMatrixFile, Text::kAnalysisSoftware})
        EXPECT_EQ(back.TextOf(text), content.TextOf(text)) << int(text);
    // The dye is kept out of the loop above because it does not come back as written: the primer
    // is added in braces, so "DT3700POP7" with primer "BDv3" reads as "DT3700POP7{BDv3}". The
    // primer itself still comes back as "BDv3".
    EXPECT_EQ(back.TextOf(Text::kDye), "DT3700POP7{BDv3}");
}

// A size of 0 is the answer for a kind with no flat form. On reading, an unknown kind is not an
// error either: the content stays at kNone and nothing is thrown. The 24-byte block is longer than
// the 20-byte head of a base block.
TEST(OriginalDataFlatForm, OtherKindsHaveNoFlatForm)
{
    OriginalDataContent none;
    EXPECT_EQ(GetFlatSize(none), 0);
    none.fields.fDataKind = DataKind::kScfLegacy;
    EXPECT_EQ(GetFlatSize(none), 0);
    std::vector<std::uint8_t> block(24, 0);
    std::memcpy(block.data(), "XXXX", 4);
    EXPECT_EQ(Unflatten(block).fields.fDataKind, DataKind::kNone);
}

// A chromatogram block with no bases and the given directory.
std::vector<std::uint8_t> BlockWithDirectory(const std::string& directory)
{
    // Lays out the kind at byte 0, the negated directory length at 68, the length itself at 72 and
    // the directory from 76. A 10-byte directory gives -10, then 10, in a block of 86 bytes. The
    // zeros in between stand for no bases.
    std::vector<std::uint8_t> block(76 + directory.size(), 0);
    const std::uint32_t kind = DataKind::kChromatogram;
    const auto length = std::int32_t(directory.size());
    const std::int32_t negated = -length;
    std::memcpy(block.data(), &kind, 4);
    std::memcpy(block.data() + 68, &negated, 4);
    std::memcpy(block.data() + 72, &length, 4);
    std::memcpy(block.data() + 76, directory.data(), directory.size());
    return block;
}

// AppendEntry returns the place for the value inside the directory string, so it must be filled
// before the next append, which may move the string's storage. The size of T becomes the entry's
// size; callers therefore spell out std::int16_t or std::int32_t, since a bare literal would make
// a 4-byte entry.
template <class T> void Entry(std::string& directory, const char (&tag)[5], std::int16_t number, T value)
{
    std::memcpy(AppendEntry(directory, FOUR_CHAR_CODE(tag), number, sizeof value), &value, sizeof value);
}

TEST(OriginalDataFlatFormDirectory, FallbacksAndSizeChecks)
{
    {
        std::string directory;
        // A lone 'AEPt' entry serves for both fields, so 700 appears as the last data point and as
        // the analysis end.
        Entry(directory, "AEPt", 1, std::int16_t(700));
        // Three 16-bit values make 6 bytes where four channels need 8. The entry is passed over as
        // a whole, so even channel 0 stays unset.
        Entry(directory, "S/N%", 1, std::array<std::int16_t, 3>{1, 2, 3});
        const auto f = Unflatten(BlockWithDirectory(directory)).fields;
        EXPECT_EQ(f.fLastDataPoint, 700);
        EXPECT_EQ(f.fAnalysisEnd, 700);
        EXPECT_FALSE(f.fHasSignalStrength[0]);
    }
    {
        std::string directory;
        // With no 'AEPt' entry the limits come from here: the first value, 15, is the analysis
        // start and the fourth, 5000, the analysis end. The last data point is then one less than
        // the end, 4999.
        Entry(directory, "LIMC", 1, std::array<std::int16_t, 4>{15, 0, 0, 5000});
        Entry(directory, "PPOS", 1, std::int16_t(21));
        Entry(directory, "NAVG", 1, std::int32_t(9)); // a 16-bit value must be 2 bytes
        const auto f = Unflatten(BlockWithDirectory(directory)).fields;
        EXPECT_EQ(f.fLastDataPoint, 4999);
        EXPECT_EQ(f.fAnalysisStart, 15);
        EXPECT_EQ(f.fAnalysisEnd, 5000);
        EXPECT_EQ(f.fFirstBasePoint, 21);
        EXPECT_FALSE(f.fHasNavg);
    }
    {
        std::string directory;
        // This entry supplies the last data point but, unlike a lone 'AEPt', does not stand in for
        // the analysis end.
        Entry(directory, "\xA4#pt", 1, std::int32_t(1234));
        const auto f = Unflatten(BlockWithDirectory(directory)).fields;
        EXPECT_EQ(f.fLastDataPoint, 1234);
        EXPECT_FALSE(f.fHasAnalysisEnd);
    }
    {
        std::string directory;
        char* text = AppendEntry(directory, FOUR_CHAR_CODE("CMNT"), 1, 4);
        // The length byte says 200 but three bytes follow, so the text is cut to those three. The
        // literal is split because a, b and c are hex digits and would otherwise be read as part
        // of the \xC8 escape.
        std::memcpy(text, "\xC8" "abc", 4); // a length byte larger than the entry
        EXPECT_EQ(Unflatten(BlockWithDirectory(directory)).TextOf(Text::kComment), "abc");
    }
}

TEST(OriginalDataFlatFormDirectory, DamagedBlocksAreRefused)
{
    OriginalDataContent content = Chromatogram();
    auto block = Flatten(content);
    auto truncated = block;
    // 100 bytes reach past the 76 that BlockWithDirectory places ahead of a directory, so the cut
    // falls in the data behind the head.
    truncated.resize(100);
    OriginalDataContent into;
    EXPECT_THROW(ReadFlat(into, truncated.data(), std::int32_t(truncated.size())), DamagedRecord);
    auto hugeBases = block;
    // Still positive as a signed 32-bit number, but only 15 below the largest. Adding a head size
    // to it in 32 bits would overflow, so a bounds check made that way could let it through.
    const std::int32_t huge = 0x7FFFFFF0;
    std::memcpy(hugeBases.data() + 4, &huge, 4);
    EXPECT_THROW(ReadFlat(into, hugeBases.data(), std::int32_t(hugeBases.size())), DamagedRecord);
    auto shortHead = std::vector<std::uint8_t>(block.begin(), block.begin() + 10);
    EXPECT_THROW(ReadFlat(into, shortHead.data(), std::int32_t(shortHead.size())), DamagedRecord);
}

TEST(RunDateText, FormatsAndParsesBack)
{
    // The date word holds the year in the upper 16 bits, then month and day in a byte each:
    // 2003-04-05 is 0x07D30405. The time word holds the hour in its top byte and the minute in the
    // next: 06:07 is 0x06070000. Two spaces separate date and time in the text.
    EXPECT_EQ(FormatRunDateText((2003u << 16) | (4u << 8) | 5u, (6u << 24) | (7u << 16)), "2003-04-05  06:07");
    std::uint32_t date = 0;
    std::uint32_t time = 0;
    EXPECT_TRUE(ParseRunDateText("2003-04-05  06:07", date, time));
    EXPECT_EQ(date, (2003u << 16) | (4u << 8) | 5u);
    EXPECT_EQ(time, (6u << 24) | (7u << 16));
    // Refused in turn: no text, a date without a time, a month of 13, and extra text after a
    // complete date and time. The whole text has to match, not just its beginning.
    for (const char* text : {"", "2003-04-05", "2003-13-05  06:07", "2003-04-05  06:07 PM"})
        EXPECT_FALSE(ParseRunDateText(text, date, time)) << text;
}

} // namespace
