// A dialog's last line of text as the X server shows it: Help > Readweaver Help on a computer whose
// desktop opener finds no program for web pages says which file it could not show, and the
// underscores of that file's name ("indx_project_window.html") are on the screen, in the lowest
// row of ink the alert's text has. The screen's font reaches a row below a line's box, and a box
// as high as its lines cut that row: the name read "indx project window.html".
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

bool WholeTextPixelIsInk(unsigned long pixel)
{
    const unsigned long red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    return red + green + blue < 3 * 110;
}

// The alert's text, left of its button: the lowest row holding ink and the longest run of ink
// along that row (an underscore is a run; the foot of a p or a j is a pixel or two).
struct LowestInkRow {
    int row = -1;
    int longestRun = 0;
};

LowestInkRow MeasureLowestInkRow(const std::vector<unsigned long>& pixels, int width, int height)
{
    LowestInkRow found;
    // Clear of the window's edges, and of the OK button at the right.
    const int left = 6, right = width - 110;
    for (int y = height - 4; y >= 4 && found.row < 0; --y) {
        int run = 0;
        for (int x = left; x < right; ++x) {
            run = WholeTextPixelIsInk(pixels[std::size_t(y * width + x)]) ? run + 1 : 0;
            found.longestRun = std::max(found.longestRun, run);
        }
        if (found.longestRun > 0)
            found.row = y;
    }
    return found;
}

class ReadweaverTextDrawnWhole : public ReadweaverToolProcess {};

TEST_F(ReadweaverTextDrawnWhole, TheHelpAlertsFileNameKeepsItsUnderscores)
{
    const NoBrowserOnPath path(folder_ / "bin");
    ASSERT_NO_FATAL_FAILURE(launchForTools("text-drawn-whole"));
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Help", "Readweaver Help")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "The help page could not be opened", 30s)) << readFile(log_);
    EXPECT_NE(readFile(log_).find("Readweaver Help/indx_project_window.html\""), std::string::npos) << readFile(log_);

    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    unsigned long alert = 0;
    ScreenPixels::Area area;
    LowestInkRow ink;
    // Until the alert is drawn: its text has ink, and the name's underscores are among it.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    do {
        std::this_thread::sleep_for(kLookPeriod);
        if (!alert)
            alert = screen.find("");
        if (alert && screen.place(alert, &area) && area.width > 120 && area.height > 20)
            ink = MeasureLowestInkRow(screen.pixels(area), area.width, area.height);
    } while (ink.longestRun < 5 && std::chrono::steady_clock::now() < deadline);
    screenshot("text-drawn-whole-1.png");
    ASSERT_NE(alert, 0u) << "no alert on the screen\n" << readFile(log_);
    EXPECT_GE(ink.row, 0) << "the alert's text";
    EXPECT_GE(ink.longestRun, 5) << "the underscores of the file's name, in the text's lowest row " << ink.row;

    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
