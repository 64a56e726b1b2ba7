// Golden images: each kind of window drawn through QPainter must match its PNG pixel for pixel.
// Set RW_UPDATE_GOLDENS=1 to write the images again after an intended change of the drawing.
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Draws windows and controls onto a small off-screen image and compares it with a stored PNG.
// SetUp puts a tee canvas in place of the screen, so the same drawing calls reach both a recording
// and the image. Each test then draws as a program would, inside BeginUpdate and EndUpdate, and
// ends with expectGolden. Screen bounds, canvas and font metrics are global settings, so they are
// set before any window is made and put back afterwards.
class GoldenImages : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        // Pixels need the real font's widths, or text would be clipped to the test font's.
        Platform::UseRealFontMetrics(true);
        // Must come before the image is made, since the image takes its size from the screen
        // bounds: 300 high, 420 wide.
        Platform::SetScreenBounds(Rect{0, 0, 300, 420});
        image = Platform::NewImageCanvas(Platform::ScreenBounds());
        tee = std::make_unique<Platform::TeeCanvas>(recording, *image);
        Platform::SetScreenCanvas(tee.get());
    }
    void TearDown() override
    {
        Platform::ResetPlatformForTests();
        // The fixture's canvases are destroyed after TearDown, so the screen must not keep
        // pointing at the tee.
        Platform::SetScreenCanvas(nullptr);
        Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
    }

    void expectGolden(const std::string& name)
    {
        std::string path = std::string(RW_TEST_DATA_DIR) + "/" + name + ".png";
        // Any value turns on writing, even 0 or an empty one, and then nothing is compared.
        if (std::getenv("RW_UPDATE_GOLDENS")) {
            ASSERT_TRUE(Platform::WriteCanvasPNG(*image, path));
            return;
        }
        std::string why;
        EXPECT_TRUE(Platform::CanvasMatchesPNG(*image, path, &why)) << name << ": " << why;
    }

    // All calls share one buffer, so a title is good only until the next call and two cannot be
    // used in one expression. With the length byte, 63 characters fit.
    static const unsigned char* title(const char* text)
    {
        static unsigned char buffer[64];
        buffer[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(buffer + 1, text, buffer[0]);
        return buffer;
    }

    // Members are destroyed in reverse order, so the tee goes before the two canvases it draws to.
    Platform::RecordingCanvas recording;
    std::unique_ptr<Platform::Canvas> image;
    std::unique_ptr<Platform::TeeCanvas> tee;
};

TEST_F(GoldenImages, DocumentWindowWithContentBehindAnother)
{
    Rect back{60, 20, 240, 260};
    WindowPtr document = NewWindow(nullptr, &back, title("Reads"), true, zoomDocProc, kFirstWindowOfClass, true, 0);
    SetPort(GetWindowPort(document));
    BeginUpdate(document);
    Rect cell{10, 10, 40, 120};
    PenSize(2, 2);
    FrameRect(&cell);
    // Back to a pen of one pixel, so the thick pen serves the frame alone and the line below is
    // thin.
    PenNormal();
    RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    Rect bar{50, 10, 60, 200};
    PaintRect(&bar);
    Rect oval{70, 10, 120, 80};
    PaintOval(&oval);
    MoveTo(10, 150);
    LineTo(200, 170);
    EndUpdate(document);
    DrawGrowIcon(document);
    // Overlaps the first window from 120 to 240 down and 180 to 260 across, so the image also
    // shows which window lies in front.
    Rect front{120, 180, 280, 400};
    WindowPtr other = NewWindow(nullptr, &front, title("Notes"), true, documentProc, kFirstWindowOfClass, true, 0);
    SetPort(GetWindowPort(other));
    BeginUpdate(other);
    Rect all{0, 0, 160, 220};
    RGBColor blue{0, 0, 0xFFFF};
    RGBForeColor(&blue);
    // The pattern mixes the blue foreground with the background colour, so the image covers
    // patterned fills as well as solid ones.
    FillRect(&all, &GrayPattern());
    EndUpdate(other);
    expectGolden("document_windows");
}

TEST_F(GoldenImages, DialogWithButtonsAndCheckBox)
{
    Rect bounds{40, 40, 200, 380};
    WindowPtr dialogWindow = NewWindow(nullptr, &bounds, title("Options"), true, movableDBoxProc, kFirstWindowOfClass, false, 0);
    SetPort(GetWindowPort(dialogWindow));
    BeginUpdate(dialogWindow);
    // The boxes are in the window's own coordinates, top and left first.
    Rect okBox{120, 250, 140, 320}, cancelBox{120, 160, 140, 230}, checkBox{20, 20, 36, 200}, radioBox{50, 20, 66, 200};
    NewControl(dialogWindow, &okBox, title("OK"), true, 0, 0, 1, pushButProc, 0);
    NewControl(dialogWindow, &cancelBox, title("Cancel"), true, 0, 0, 1, pushButProc, 0);
    // The three numbers after the visible flag are value, minimum and maximum, so 1 of 0 to 1
    // draws the box checked.
    NewControl(dialogWindow, &checkBox, title("Trim ends"), true, 1, 0, 1, checkBoxProc, 0);
    NewControl(dialogWindow, &radioBox, title("Quality"), true, 1, 0, 1, radioButProc, 0);
    // 280 wide and 16 high, so the scroll bar lies flat; its value of 40 in 0 to 100 puts the
    // thumb short of the middle.
    Rect bar{80, 20, 96, 300};
    NewControl(dialogWindow, &bar, nullptr, true, 40, 0, 100, scrollBarProc, 0);
    EndUpdate(dialogWindow);
    expectGolden("dialog_controls");
}

}  // namespace
