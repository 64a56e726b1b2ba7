// The growable buffer, the icon mask hit test and the feature row layout.
#include "Main/FileFormats/Formats/FeatureRows.h"
#include "Main/FileFormats/Formats/GrowableBuffer.h"
#include "Main/FileFormats/Formats/IconMask.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace FormatTest;

namespace {

// Checks three unrelated helpers on data built inside each test. The buffer tests bracket their
// calls between Init and Free. The icon test writes its masks into a resource file in a scratch
// folder, because the hit test finds them by type and ID. The row tests build spans with Span and
// reduce a layout to start positions with Starts, so that a whole layout compares as nested lists,
// and the last test joins numbered parts back into one span.
TEST(GrowableBuffer, GrowsInSteps)
{
    GrowableBuffer buffer;
    buffer.Init(100);
    for (int i = 0; i < 150; ++i)
        buffer.AppendByte(std::uint8_t(i));
    // With a step of 100, 150 single bytes need two steps, so the capacity ends on 200 and not on
    // the byte count.
    EXPECT_EQ(buffer.capacity, 200);
    EXPECT_EQ(buffer.ByteCount(), 150);
    EXPECT_EQ(buffer.Data()[149], 149);
    // Taken before Clear so that the addresses can be compared: the 3 bytes that follow fit the
    // 200 kept, so nothing has to move.
    std::uint8_t* block = buffer.Data();
    buffer.Clear();
    buffer.AppendBytes("abc", 3);
    EXPECT_EQ(buffer.Data(), block) << "a cleared buffer keeps its block";
    buffer.Free();

    GrowableBuffer big;
    big.Init(100);
    const std::vector<std::uint8_t> bytes(500, 7);
    big.AppendBytes(bytes.data(), 500);
    // One append of five whole steps ends at exactly 500, with no spare step on top.
    EXPECT_EQ(big.capacity, 500);
    big.Free();
}

TEST(GrowableBuffer, ElementsPrependFirst)
{
    GrowableBuffer buffer;
    buffer.Init(16);
    // From here counts are in elements of 4 bytes: assigning two copies 8 bytes and leaves
    // values[2] to be prepended, giving 3, 1, 2.
    buffer.SetElementSize(4);
    const std::int32_t values[] = {1, 2, 3};
    buffer.AssignElements(values, 2);
    buffer.PrependElement(&values[2]);
    ASSERT_EQ(buffer.ElementCount(), 3);
    std::int32_t first = 0;
    // Copied out because the buffer hands back bytes, which need not be read in place as an int32.
    std::memcpy(&first, buffer.Data(), 4);
    EXPECT_EQ(first, 3);
    buffer.Free();
}

TEST(IconMask, TestsTheMaskBitOfThePoint)
{
    ScratchFolder folder;
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(folder / "icons", &spec);
    FSpCreateResFile(&spec, 0, 0, 0);
    const ResFileRefNum file = FSpOpenResFile(&spec, fsRdWrPerm);
    // A failed open returns -1. Going on would let AddResource write to whichever resource file is
    // current.
    ASSERT_GT(file, 0);
    // A 16 by 16 image takes 32 bytes, so the icon fills bytes 0 to 31 and its mask starts at byte
    // 32.
    Handle small = NewHandleClear(64);
    (*small)[32] = char(0x80); // the mask's top-left pixel: bit 256
    // The resource file owns the handle after this call, so the test never disposes of it; closing
    // the file releases it.
    AddResource(small, FourCC("SICN"), 200, nullptr);
    // A 32 by 32 image has 4 bytes a row and 128 in total, so row 2 of the mask begins at byte 128
    // + 8 = 136, where the lowest bit is column 7.
    Handle large = NewHandleClear(256);
    (*large)[128 + 4 * 2] = char(0x01); // row 2, column 7 of the mask
    AddResource(large, FourCC("ICN#"), 201, nullptr);
    // Rect runs top, left, bottom, right and Point is vertical first, so Point{12, 27} is row 12 -
    // 10 = 2, column 27 - 20 = 7.
    const Rect rectangle{10, 20, 42, 52};
    EXPECT_TRUE(IconMaskContainsPoint(FourCC("SICN"), 200, rectangle, Point{10, 20}));
    // The small mask is not stretched over the 32-pixel rectangle: at double size, column 21 would
    // still fall on the set pixel.
    EXPECT_FALSE(IconMaskContainsPoint(FourCC("SICN"), 200, rectangle, Point{10, 21}));
    EXPECT_FALSE(IconMaskContainsPoint(FourCC("SICN"), 200, rectangle, Point{10, 19})) << "left of the rectangle";
    EXPECT_FALSE(IconMaskContainsPoint(FourCC("SICN"), 200, rectangle, Point{9, 20})) << "above the rectangle";
    EXPECT_TRUE(IconMaskContainsPoint(FourCC("ICN#"), 201, rectangle, Point{12, 27}));
    EXPECT_FALSE(IconMaskContainsPoint(FourCC("ICN#"), 202, rectangle, Point{12, 27})) << "no such resource";
    EXPECT_FALSE(IconMaskContainsPoint(FourCC("cicn"), 200, rectangle, Point{10, 20}));
    CloseResFile(file);
}

FeatureSpan Span(std::int32_t start, std::int32_t end, bool reversed = false, const std::string& name = "")
{
    // The pair stays low to high even for a reversed span; the flag alone swaps what
    // GetStartPosition and GetEndPosition return.
    FeatureSpan span;
    span.name = name;
    span.ranges.pairs = {{start, end}};
    span.ranges.reversed = reversed;
    return span;
}

std::vector<std::vector<std::int32_t>> Starts(const FeatureRows& rows)
{
    std::vector<std::vector<std::int32_t>> starts;
    for (const auto& row : rows) {
        starts.emplace_back();
        for (const FeatureSpan& span : row)
            starts.back().push_back(GetStartPosition(span.ranges));
    }
    return starts;
}

TEST(FeatureRows, LayoutRules)
{
    FeatureRows rows;
    LayoutFeatureRows(rows, {});
    EXPECT_EQ(CountFeatureSpans(rows), 0u);
    // The same rows object is reused throughout, since a layout replaces what the previous one
    // left.
    LayoutFeatureRows(rows, {Span(10, 20), Span(21, 30)});
    EXPECT_EQ(Starts(rows), (std::vector<std::vector<std::int32_t>>{{10, 21}}));
    LayoutFeatureRows(rows, {Span(10, 20), Span(20, 30)});
    EXPECT_EQ(rows.size(), 2u) << "the end must be strictly before the next start";
    // In order of start, 1..100 takes the first row, 5..10 cannot follow 100 and opens a second,
    // and 20..30 fits there after 10.
    LayoutFeatureRows(rows, {Span(20, 30), Span(5, 10), Span(1, 100)});
    EXPECT_EQ(Starts(rows), (std::vector<std::vector<std::int32_t>>{{1}, {5, 20}}));
    LayoutFeatureRows(rows, {Span(1, 5), Span(1, 50)});
    EXPECT_EQ(GetEndPosition(rows[0][0].ranges), 50) << "the longer of equal starts comes first";
    const FeatureSpan reversed = Span(10, 50, true);
    EXPECT_EQ(GetStartPosition(reversed.ranges), 50);
    EXPECT_EQ(GetEndPosition(reversed.ranges), 10);
    // Without ranges there is no position to return, and what is thrown is a plain std::string,
    // which a handler for std::exception would not catch.
    EXPECT_THROW(GetStartPosition(PositionRanges{}), std::string);
}

TEST(FeatureRows, PartsJoinIntoOneSpan)
{
    FeatureSpan first = Span(1, 10, false, "exon [1]"), second = Span(20, 30, false, "exon [2]");
    // Parts belong together through equal range text as well as the name before the bracket.
    first.rangeText = second.rangeText = "join(1..10,20..30)";
    const std::vector<FeatureSpan> spans = CollectFeatureSpans({first, Span(5, 6, false, "alone"), second});
    ASSERT_EQ(spans.size(), 2u);
    // The joined span comes after "alone", although its first part was listed before it.
    EXPECT_EQ(spans[0].name, "alone");
    EXPECT_EQ(spans[1].name, "exon");
    EXPECT_EQ(spans[1].ranges.pairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 10}, {20, 30}}));

    // Parts that overlap or touch become one range; a blank after the bracket still makes a part,
    // and the strand stays only when every part has it.
    FeatureSpan a = Span(1, 10, true, "CDS [01]"), b = Span(8, 20, true, "CDS [02] "), c = Span(21, 25, false, "CDS [03]");
    a.rangeText = b.rangeText = c.rangeText = "join(1..10,8..20,21..25)";
    // 1..10 and 8..20 overlap into 1..20, and 21 directly follows 20, which gives 1..25. The third
    // part is not reversed, so the flag is dropped.
    const std::vector<FeatureSpan> cds = CollectFeatureSpans({a, b, c});
    ASSERT_EQ(cds.size(), 1u);
    EXPECT_EQ(cds[0].name, "CDS");
    EXPECT_EQ(cds[0].ranges.pairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 25}}));
    EXPECT_FALSE(cds[0].ranges.reversed);
    EXPECT_TRUE(FeatureHotSpotContains({Rect{0, 0, 10, 10}}, Point{5, 5}));
    EXPECT_FALSE(FeatureHotSpotContains({}, Point{5, 5}));
}

} // namespace
