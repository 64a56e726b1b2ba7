// One base cell drawn onto the recording canvas for each rule of its background, face and text
// colour, read back from the painted rectangle and the drawn letter.
#include "Main/UIExtensions/BaseCells.h"

#include "Main/UIExtensions/ColorIndexes.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <vector>

#include <string>

namespace {

// The colour the port draws in for a QuickDraw colour constant.
RGBColor Constant(long quickDrawColor)
{
    RGBColor saved, color;
    // The constant is set and read back through the port, and the port's own colour is then
    // restored, so asking leaves later drawing as it was. A port must be current.
    GetForeColor(&saved);
    ForeColor(quickDrawColor);
    GetForeColor(&color);
    RGBForeColor(&saved);
    return color;
}

// Gives each test a visible window on a recording canvas, with the font, size and pen position
// from which the expected numbers below are worked out.
class BaseCells : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::SetScreenCanvas(&screen);
        Rect bounds{50, 50, 250, 450};
        // The title is a Pascal string: length 1, then W. The bounds above run top, left, bottom,
        // right, so the window is 200 high and 400 wide.
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        SetPort(GetWindowPort(window));
        TextFont(0);
        TextSize(10);
        // MoveTo takes the horizontal value first, while a Point lists the vertical one first:
        // this pen position is Point{30, 20} in the tests.
        MoveTo(20, 30);
        // Making the window may draw as well; clearing leaves the tests only their own operations
        // to count.
        screen.clear();
    }
    void TearDown() override
    {
        DisposeWindow(window);
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
};

// The box of one character at the pen in the port's font, stepped one width at a time; a cell of
// width 0 stays where it is.
TEST_F(BaseCells, CellsFollowThePenAndStepByTheirWidth)
{
    const struct {
        const char* name;
        SInt16 width;
        std::vector<SInt16> lefts; // after 0, 1 and 2 steps
    } cases[] = {{"nine pixels", 9, {20, 29, 38}}, {"width 0 stays", 0, {20, 20, 20}}};
    for (const auto& c : cases) {
        GlyphCell cell;
        InitGlyphCell(cell, Point{30, 20}, c.width);
        // The box spans the font's height about the baseline at 30: 8 above gives 22, 2 below
        // gives 32.
        EXPECT_EQ(cell.top, 30 - 8) << c.name; // the test font's ascent at 10 points
        EXPECT_EQ(cell.bottom, 30 + 2) << c.name;
        EXPECT_EQ(cell.baseline, 30) << c.name;
        for (std::size_t step = 0; step < c.lefts.size(); ++step) {
            // Checked before stepping: a width of 9 gives 20, then 29, then 38. The width stays
            // the same, so right moves along with left.
            EXPECT_EQ(cell.left, c.lefts[step]) << c.name << " step " << step;
            EXPECT_EQ(cell.right, c.lefts[step] + c.width) << c.name << " step " << step;
            NextGlyphCell(cell);
        }
    }
}

TEST_F(BaseCells, BackgroundFaceAndTextColourByRule)
{
    // Fields not set below are zero, so yellow is black here. The others differ from one another,
    // so a fill in the wrong colour is noticed.
    BaseDrawColors colors{};
    colors.low = RGBColor{0x1000, 0, 0};
    colors.medium = RGBColor{0, 0x2000, 0};
    colors.high = RGBColor{0, 0, 0x3000};
    colors.highlight = RGBColor{0xFFFF, 0xFFFF, 0x0000}; // light: black text on it
    // Asked of the port once, since the drawn text is compared with the RGB values that the port
    // gives for these constants.
    const RGBColor white = Constant(whiteColor), black = Constant(blackColor);
    const RGBColor red = Constant(redColor), green = Constant(greenColor), blue = Constant(blueColor);
    const struct {
        const char* name;
        // In the fifth value 0x01, 0x02 and 0x04 mark high, medium and low confidence, 0x20 the
        // highlighter and 0x08 the search highlight. The first case sets 0x20 and 0x08 together,
        // and italic too: the search highlight wins and the italic is dropped. In the fourth value
        // 0x09 gives a bold small letter and 0x80 an underline.
        BaseCellAttributes attributes;
        RGBColor background;
        UInt8 face;
        RGBColor text;
        const char* letter;
    } cases[] = {
        {"search highlight wins, bold only", {'A', italic, 2, 0, 0x08 | 0x20, true}, colors.yellow, bold, red, "A"},
        {"highlighter colour", {'C', 0, 0, 0, 0x20, false}, colors.highlight, normal, black, "C"},
        {"display flag, colour index 0, no highlight: plain", {'G', 0, 0, 0, 0, true}, white, normal, black, "G"},
        {"display flag paints the colour index", {'T', 0, 4, 0, 0x01, true}, blue, normal, white, "T"},
        {"display flag, high confidence", {'A', 0, 0, 0, 0x01, true}, colors.high, normal, black, "A"},
        {"display flag, low confidence", {'A', 0, 0, 0, 0x04, true}, colors.low, normal, white, "A"},
        {"no display flag, low confidence, index 0: white text", {'A', 0, 0, 0, 0x04, false}, colors.low, normal, white, "A"},
        {"no display flag, medium confidence keeps the index colour", {'A', 0, 3, 0, 0x02, false}, colors.medium, normal, green, "A"},
        {"lower case and bold", {'A', 0, 0, 0x09, 0, false}, white, bold, black, "a"},
        {"underline", {'N', 0, 0, 0x80, 0, false}, white, underline, black, "N"},
    };
    GraphicDevice device;
    for (const auto& c : cases) {
        // Clearing for each case makes operation 0 its fill and operation 1 its letter.
        screen.clear();
        MoveTo(20, 30);
        GlyphCell cell;
        InitGlyphCell(cell, Point{30, 20}, 9);
        DrawBaseCell(c.attributes, cell, colors, device);
        // One fill and one letter, no more. The assertion also guards the two indexed reads that
        // follow.
        ASSERT_EQ(screen.ops.size(), 2u) << c.name;
        const Platform::DrawOp& fill = screen.ops[0];
        const Platform::DrawOp& text = screen.ops[1];
        EXPECT_EQ(fill.kind, Platform::DrawKind::PaintRect) << c.name;
        // The fill starts one pixel below the top of the cell, at 23 and not 22.
        EXPECT_EQ(fill.local.top, 30 - 8 + 1) << c.name;
        EXPECT_TRUE(RGBColorEqual(fill.fore, c.background)) << c.name;
        EXPECT_EQ(text.text, c.letter) << c.name;
        EXPECT_EQ(text.face, c.face) << c.name;
        EXPECT_TRUE(RGBColorEqual(text.fore, c.text)) << c.name;
        // The letter is centred in the 9 pixels, an odd remainder rounding to the right: a letter
        // 6 wide leaves 3, (3 + 1) / 2 is 2, so it starts at 22.
        EXPECT_EQ(text.local.left, 20 + (9 - CharWidth(c.letter[0]) + 1) / 2) << c.name;
    }
}

TEST_F(BaseCells, BitmapsTellWhetherAnythingWasDrawn)
{
    const struct {
        const char* name;
        char drawn; // 0: nothing drawn after the erase
        bool blank;
    } cases[] = {
        {"erased", 0, true},
        {"a space", ' ', true},
        {"a letter", 'W', false},
        {"a dot", '.', false},
    };
    for (const auto& c : cases) {
        HXBitMap bitmap(16, 16, true);
        // Until EndDrawing the bitmap's port is the current one, so the font and size must be set
        // inside the pair to apply to it.
        bitmap.BeginDrawing();
        Rect all{0, 0, 16, 16};
        EraseRect(&all);
        TextFont(0);
        TextSize(12);
        MoveTo(2, 12);
        // A space is drawn but sets no pixel, so the bitmap must still count as blank: the pixels
        // decide, not the calls made.
        if (c.drawn)
            DrawChar(c.drawn);
        bitmap.EndDrawing();
        EXPECT_EQ(bitmap.IsBlank(), c.blank) << c.name;
        EXPECT_EQ(GetQDPort(), GrafPtr(GetWindowPort(window))) << c.name << ": the port is given back";
    }
    // A set pixel in the last row and column is found too.
    HXBitMap corner(8, 8, true);
    corner.BeginDrawing();
    // The rectangle covers the single pixel in row 7, column 7 of the 8 by 8 bitmap. A scan that
    // stopped one row or column short would call it blank.
    Rect dot{7, 7, 8, 8};
    PaintRect(&dot);
    corner.EndDrawing();
    EXPECT_FALSE(corner.IsBlank());
}

} // namespace
