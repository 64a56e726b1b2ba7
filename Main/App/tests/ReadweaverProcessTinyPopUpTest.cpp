// The tiny pop-up of Project > Select Items Edited On… as the X server shows it: its box
// is 12 pixels from top line to bottom line and its label "Phrases" stands in letters a person
// can read (ink over 6 rows or more), not a 9-pixel box with a label of 3-pixel capitals.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// What the pop-up's part of the dialog shows: the longest run of dark pixels down one column (a
// side of the box), and how many rows hold dark pixels inside the box's left half (the label).
struct TinyPopUpInk {
    int tallestLine = 0;
    int labelRows = 0;
};

bool TinyPopUpPixelIsDark(unsigned long pixel)
{
    const unsigned long red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    return red + green + blue < 3 * 110;
}

TinyPopUpInk MeasureTinyPopUp(const std::vector<unsigned long>& pixels, int width, int height)
{
    TinyPopUpInk ink;
    int boxLeft = -1, boxTop = -1, boxBottom = -1;
    for (int x = 0; x < width; ++x) {
        int run = 0;
        for (int y = 0; y < height; ++y) {
            run = TinyPopUpPixelIsDark(pixels[std::size_t(y * width + x)]) ? run + 1 : 0;
            if (run > ink.tallestLine) {
                ink.tallestLine = run;
                if (boxLeft < 0 || x <= boxLeft + 1) {
                    boxLeft = x;
                    boxBottom = y;
                    boxTop = y - run + 1;
                }
            }
        }
    }
    if (boxLeft < 0)
        return ink;
    // Inside the frame: the rows between its top and bottom lines, from a little right of its left
    // side to the middle of the area (the title; the arrow lies at the right end).
    for (int y = boxTop + 1; y < boxBottom; ++y) {
        bool inked = false;
        for (int x = boxLeft + 2; x < width / 2 && !inked; ++x)
            inked = TinyPopUpPixelIsDark(pixels[std::size_t(y * width + x)]);
        ink.labelRows += inked ? 1 : 0;
    }
    return ink;
}

TEST_F(ReadweaverProcess, TheTinyPhrasesPopUpIsTwelvePixelsHighWithALabelThatReads)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("tiny-pop-up").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string title = "All Items Edited On";
    const std::string dialog = dialogFromMenu(window, "Project", "Select Items Edited On", title);
    ASSERT_FALSE(dialog.empty()) << readFile(log_);

    // The pop-up's item lies at (310, 51)-(425, 65) of the dialog's content; a few rows either way.
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const auto [x, y] = contentPoint(log_, title, 300, 44);
    const ScreenPixels::Area area{x, y, 130, 28};
    TinyPopUpInk ink;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    do {
        std::this_thread::sleep_for(300ms);
        ink = MeasureTinyPopUp(screen.pixels(area), area.width, area.height);
    } while ((ink.tallestLine < 12 || ink.labelRows < 6) && std::chrono::steady_clock::now() < deadline);
    screenshot("tiny-pop-up-1.png");
    EXPECT_GE(ink.tallestLine, 12) << "the box's sides, top line to bottom line";
    EXPECT_LE(ink.tallestLine, 14) << "a tiny pop-up, not a standard one";
    EXPECT_GE(ink.labelRows, 6) << "the label's letters";

    // Its menu still opens on a click and the dialog goes with Escape.
    clickAt(title, 330, 57);
    ASSERT_TRUE(waitForText(log_, "menu \"Phrases\" open")) << readFile(log_);
    const int closed = occurrences(log_, "menu \"Phrases\" closed without a choice");
    xdotool({"key", "Escape"});
    // The second Escape once the menu has closed and the program has gone back to the dialog.
    ASSERT_TRUE(waitForMore(log_, "menu \"Phrases\" closed without a choice", closed)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Phrases\" closed without a choice"));
    xdotool({"key", "Escape"});

    ASSERT_TRUE(windowGone(title)) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
