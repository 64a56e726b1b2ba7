// Colour icons: a 'cicn' read into its pixels and plotted into a recording port, scaled, with
// transparent pixels left alone and the selected look darker; resources that do not add up give
// no icon instead of reading past their end.
#include "Platform/UI/ColorIcons.h"

#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/tests/ColorIconBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a small icon in memory, plots it into a recording canvas and compares the recorded
// rectangles with ones worked out by hand. One sample feeds both tests: the first reads it whole,
// the second changes or shortens copies of it and expects a null handle each time. The fixture
// opens a port and joins it to the canvas before a test runs, so each plot leaves its rectangles
// in canvas.ops.
const std::vector<testicons::Colour> kColours = {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}};

// 4 x 4: left half red, right half green, the bottom row blue; the top-left pixel transparent.
std::vector<unsigned char> sample()
{
    return testicons::colorIconBytes(
        4, 4, kColours, [](int x, int y) { return y == 3 ? 2 : (x < 2 ? 0 : 1); }, [](int x, int y) { return x != 0 || y != 0; });
}

class ColorIcons : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        OpenPort(&port);
        port.canvas = &canvas;
        Rect all{0, 0, 100, 100};
        PortSize(100, 100);
        // This port belongs to no window that would give it a visible region, so it is set by hand
        // to the same 100 x 100 area as the clip.
        RectRgn(port.visRgn, &all);
        ClipRect(&all);
    }
    void TearDown() override
    {
        ClosePort(&port);
        Platform::ResetPlatformForTests();
    }
    GrafPort port{};
    Platform::RecordingCanvas canvas;
};

TEST_F(ColorIcons, PlottedScaledWithTheirColours)
{
    std::vector<unsigned char> bytes = sample();
    CIconHandle icon = Platform::ReadColorIcon(bytes.data(), bytes.size());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ((**icon).width, 4);
    EXPECT_FALSE((**icon).pixels[0].opaque);
    EXPECT_EQ((**icon).pixels[15].color.blue, 0xFFFF);

    struct Case {
        const char* name;
        IconTransformType transform;
        UInt16 full;
    } const cases[] = {{"plain", kTransformNone, 0xFFFF}, {"selected is darker", kTransformSelected, 0x7FFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.clear();
        Rect r{10, 20, 42, 52};
        // The 32 x 32 target makes each pixel 8 wide, and neighbours of one colour in a row share
        // a rectangle: 2 + 2 + 2 + 1 = 7. Row 3 starts at 10 + 3 x 8 = 34.
        ASSERT_EQ(PlotCIconHandle(&r, kAlignNone, c.transform, icon), noErr);
        // Row 0: red from x 1 (8 pixels each), then green; rows 1-2 red and green; row 3 one blue run.
        ASSERT_EQ(canvas.ops.size(), 7u);
        for (const auto& op : canvas.ops)
            EXPECT_EQ(op.kind, Platform::DrawKind::PaintRect);
        EXPECT_EQ(canvas.ops[0].local.left, 28) << "the transparent pixel is not drawn";
        EXPECT_EQ(canvas.ops[0].local.right, 36);
        EXPECT_EQ(canvas.ops[0].fore.red, c.full);
        EXPECT_EQ(canvas.ops[1].fore.green, c.full);
        EXPECT_EQ(canvas.ops[6].local.top, 34);
        EXPECT_EQ(canvas.ops[6].local.bottom, 42);
        EXPECT_EQ(canvas.ops[6].local.right, 52);
        EXPECT_EQ(canvas.ops[6].fore.blue, c.full);
    }
    RGBColor fore;
    GetForeColor(&fore);
    EXPECT_EQ(fore.red, 0) << "the port's colour is put back";
    EXPECT_EQ(PlotCIconHandle(nullptr, kAlignNone, kTransformNone, icon), paramErr);
    DisposeCIcon(icon);
}

TEST_F(ColorIcons, MalformedResourcesGiveNoIcon)
{
    std::vector<unsigned char> good = sample();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    auto with = [&good](std::size_t at, unsigned char value) {
        std::vector<unsigned char> b = good;
        b[at] = value;
        return b;
    };
    // Offsets follow from the builder: 82 bytes of records, 8 of mask, 8 of image, then the colour
    // table at 98. Byte 5 is the low half of the pixel map's row bytes, 13 the low half of its
    // right edge, 104 the high half of the table's last index, and 63 the low half of the mask's
    // right edge.
    std::vector<Case> cases = {
        {"empty", {}},
        {"records only", std::vector<unsigned char>(good.begin(), good.begin() + 82)},
        {"cut in the colour table", std::vector<unsigned char>(good.begin(), good.begin() + 82 + 16 + 10)},
        {"cut in the pixels", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"pixel size 3", with(33, 3)},
        {"rows too short for the pixels", with(5, 2)},
        {"empty bounds", with(13, 0)},
        {"colour count past the end", with(82 + 16 + 6, 0x7F)},
        {"mask of another size", with(50 + 13, 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::ReadColorIcon(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
}

}  // namespace
