// Text painted on the image canvas: the letters the layout measured are the letters that show.
// Screenshots of dialogs cut a letter off the right end of their texts ("Cance" for "Cancel",
// "OI" for "OK", a title "Nam"), because the painted font was wider than the width the text was
// measured and clipped to.
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

const Rect kImage{0, 0, 60, 300};

bool inked(const Platform::Canvas& canvas, SInt16 h, SInt16 v)
{
    RGBColor c = Platform::CanvasPixel(canvas, Point{v, h});
    return c.red < 0xC000 || c.green < 0xC000 || c.blue < 0xC000;
}

// Pixels that differ between two image canvases of kImage.
int differingPixels(const Platform::Canvas& a, const Platform::Canvas& b)
{
    int n = 0;
    for (SInt16 v = kImage.top; v < kImage.bottom; ++v)
        for (SInt16 h = kImage.left; h < kImage.right; ++h)
            n += Platform::CanvasPixel(a, Point{v, h}).red != Platform::CanvasPixel(b, Point{v, h}).red;
    return n;
}

struct TextCase {
    const char* name;
    const char* text;
    SInt16 size;
    Style face;
};

class CanvasText : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseRealFontMetrics(GetParam());
        image = Platform::NewImageCanvas(kImage);
        tee = std::make_unique<Platform::TeeCanvas>(recording, *image);
        OpenPort(&port);
        port.canvas = tee.get();
        SetPort(&port);
    }
    void TearDown() override
    {
        ClosePort(&port);
        Platform::ResetPlatformForTests();
    }

    Platform::RecordingCanvas recording;
    std::unique_ptr<Platform::Canvas> image;
    std::unique_ptr<Platform::TeeCanvas> tee;
    GrafPort port{};
};

const TextCase kCases[] = {
    {"button title", "Cancel", 0, normal},
    {"ends in a capital", "OK", 12, normal},
    {"ends in dots", "Assembly is running...", 12, normal},
    {"small", "Trim ends", 9, normal},
    {"bold", "Quality", 10, bold},
    {"wide letters", "WWWWMMMM", 12, normal},
};

TEST_P(CanvasText, TextShowsWholeWithinItsMeasuredWidth)
{
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Rect all = kImage;
        EraseRect(&all);
        recording.clear();
        TextSize(c.size);
        TextFace(c.face);
        const SInt16 length = SInt16(std::strlen(c.text));
        const SInt16 width = TextWidth(c.text, 0, length);
        MoveTo(10, 30);
        DrawText(c.text, 0, length);
        ASSERT_EQ(recording.count(Platform::DrawKind::Text), 1u);

        // The same operation painted with nothing clipping it: if any of the text lay outside
        // its measured box, the clipped picture lost it.
        Platform::DrawOp open = recording.ops.back();
        open.visible = {kImage};
        std::unique_ptr<Platform::Canvas> unclipped = Platform::NewImageCanvas(kImage);
        unclipped->draw(open);
        EXPECT_EQ(differingPixels(*image, *unclipped), 0) << "text painted beyond the " << width << " pixels measured";

        // And the text fills its width: the last letter is inked near the measured right end.
        int rightmost = -1;
        for (SInt16 h = kImage.left; h < kImage.right; ++h)
            for (SInt16 v = 10; v < 40; ++v)
                if (inked(*image, h, v))
                    rightmost = h;
        EXPECT_GE(rightmost, 10 + width - 4) << "measured " << width;
        EXPECT_LE(rightmost, 10 + width) << "no more than a smoothed edge past the measured width";
    }
}

TEST_P(CanvasText, StaticTextBoxShowsItsLastLetter)
{
    // A dialog's static text goes through TETextBox, one DrawText per line: its last letter was
    // cut to a stroke that looked like a caret.
    const char* text = "Name of the new OK";
    Rect box{10, 10, 30, 290};
    TextSize(0);
    const SInt16 width = TextWidth(text, 0, SInt16(std::strlen(text)));
    TETextBox(text, long(std::strlen(text)), &box, teFlushLeft);
    Platform::DrawOp drawn = recording.ops.back();
    ASSERT_EQ(drawn.kind, Platform::DrawKind::Text);
    drawn.visible = {kImage};
    std::unique_ptr<Platform::Canvas> unclipped = Platform::NewImageCanvas(kImage);
    unclipped->draw(drawn);
    int lastDot = -1, lastDotUnclipped = -1;
    for (SInt16 h = 0; h < kImage.right; ++h)
        for (SInt16 v = box.top; v < box.bottom; ++v) {
            if (inked(*image, h, v))
                lastDot = h;
            if (inked(*unclipped, h, v))
                lastDotUnclipped = h;
        }
    EXPECT_EQ(lastDot, lastDotUnclipped);
    EXPECT_GE(lastDot, box.left + width - 4);
}

TEST_P(CanvasText, TextPlayedFromAPictureShowsWhole)
{
    const Rect frame{0, 0, 60, 300};
    PicHandle picture = OpenPicture(&frame);
    ASSERT_NE(picture, nullptr);
    MoveTo(10, 30);
    DrawText("Cancel", 0, 6);
    ClosePicture();
    Rect all = kImage;
    EraseRect(&all);
    recording.clear();
    DrawPicture(picture, &frame);
    KillPicture(picture);
    ASSERT_FALSE(recording.ops.empty());
    Platform::DrawOp open = recording.ops.back();
    ASSERT_EQ(open.kind, Platform::DrawKind::Text);
    open.visible = {kImage};
    std::unique_ptr<Platform::Canvas> unclipped = Platform::NewImageCanvas(kImage);
    unclipped->draw(open);
    EXPECT_EQ(differingPixels(*image, *unclipped), 0);
}

// A text record in grayishTextOr (a static text that stands for a choice not open now) draws its
// letters dimmed: grey ink, none of it near black; the port's own mode is left as it was. Its
// letters were drawn black whatever the record's mode.
TEST_P(CanvasText, ATextRecordInGrayishTextOrDrawsItsLettersDimmed)
{
    const auto darkest = [this] {
        unsigned darkestRed = 0xFFFF;
        int ink = 0;
        for (SInt16 v = kImage.top; v < kImage.bottom; ++v)
            for (SInt16 h = kImage.left; h < kImage.right; ++h) {
                const RGBColor c = Platform::CanvasPixel(*image, Point{v, h});
                darkestRed = std::min<unsigned>(darkestRed, c.red);
                ink += c.red < 0xC000;
            }
        return std::pair<unsigned, int>{darkestRed, ink};
    };
    Rect box{10, 10, 40, 290};
    TEHandle te = TENew(&box, &box);
    ASSERT_NE(te, nullptr);
    TESetText("Example definition", 18, te);
    for (const SInt16 mode : {SInt16(srcOr), SInt16(grayishTextOr)}) {
        SCOPED_TRACE(mode);
        Rect all = kImage;
        EraseRect(&all);
        (**te).txMode = mode;
        TextMode(srcOr);
        TEUpdate(&box, te);
        const auto [darkestRed, ink] = darkest();
        EXPECT_GT(ink, 20) << "the letters are drawn";
        if (mode == grayishTextOr)
            EXPECT_GE(darkestRed, 0x6000u) << "dimmed letters have no near-black ink";
        else
            EXPECT_LT(darkestRed, 0x4000u) << "plain letters are black";
        EXPECT_EQ(port.txMode, srcOr) << "the port's mode is its own again";
    }
    TEDispose(te);
}

// A trace's 9-point letters: an antialiased G differed from C only by a faint grey column (its
// bar), so called G bases read as C on screen. At every small size, G has solid ink where C has
// none.
TEST_P(CanvasText, SmallGIsNoC)
{
    const auto solidInk = [](const Platform::Canvas& canvas, SInt16 h, SInt16 v) {
        RGBColor c = Platform::CanvasPixel(canvas, Point{v, h});
        return c.red < 0x6000;
    };
    for (const SInt16 size : {SInt16(9), SInt16(10)}) {
        std::unique_ptr<Platform::Canvas> letters[2];
        for (int i = 0; i < 2; ++i) {
            letters[i] = Platform::NewImageCanvas(kImage);
            port.canvas = letters[i].get();
            TextSize(size);
            TextFace(normal);
            MoveTo(10, 30);
            DrawText(i == 0 ? "G" : "C", 0, 1);
        }
        int onlyG = 0;
        for (SInt16 v = 10; v < 40; ++v)
            for (SInt16 h = 5; h < 30; ++h)
                onlyG += solidInk(*letters[0], h, v) && !solidInk(*letters[1], h, v);
        EXPECT_GE(onlyG, 2) << "size " << size;
    }
    port.canvas = tee.get();
}

// A fixed-pitch face measures a run of letters as that many times one letter: sequence
// panes lay bases out in cells one letter wide and draw a run as one text. Measured by its
// fractional advance a run of 60 Monaco letters at 9 would come out 25 pixels wider than its
// cells, and the letters would drift right of them. Proportional faces keep their own measure.
TEST_P(CanvasText, FixedPitchRunsAreAsWideAsTheirCells)
{
    const std::string run = "GAATTCGAATTCAGGCCTTTAAACCCGGGTTTAAACCCGGGATATATCGCGCGAATTCCA";
    for (const SInt16 font : {SInt16(kFontIDMonaco), SInt16(kFontIDCourier)})
        for (const SInt16 size : {SInt16(9), SInt16(10), SInt16(12)})
            for (const Style face : {Style(normal), Style(bold)}) {
                TextFont(font);
                TextSize(size);
                TextFace(face);
                const SInt16 cell = CharWidth('m');
                EXPECT_EQ(TextWidth(run.data(), 0, SInt16(run.size())), cell * SInt16(run.size()))
                    << "font " << font << " size " << size << " face " << int(face);
                EXPECT_EQ(CharWidth('A'), cell);
            }
    TextFont(systemFont);
    TextFace(normal);
}

INSTANTIATE_TEST_SUITE_P(Metrics, CanvasText, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "RealFonts" : "TestFont"; });

}  // namespace
