// The help texts of Assemble > Assembly Parameters… as the X server shows them: a text that does
// not fit one line wraps onto a second that is shown, so the sentences read whole. A text one line
// high would stop at "Bases that must agree in an" and "Handles are cut from fragment".
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// How many runs of inked rows, with blank rows between, the area shows: the lines of a text.
int HelpTextInkedLines(const std::vector<unsigned long>& pixels, int width, int height)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < height; ++y) {
        bool inked = false;
        for (int x = 0; x < width && !inked; ++x) {
            const unsigned long pixel = pixels[std::size_t(y * width + x)];
            inked = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 110;
        }
        if (inked && !inLine)
            ++lines;
        inLine = inked;
    }
    return lines;
}

TEST_F(ReadweaverProcess, TheAssemblyParameterHelpTextsWrapOntoLinesThatShow)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("assembly-help").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string title = "Assembly Parameters";
    const std::string dialog = dialogFromMenu(window, "Assemble", "Assembly Parameters", title);
    ASSERT_FALSE(dialog.empty()) << readFile(log_);

    struct HelpText {
        const char* text;
        int top, bottom; // the rows of the dialog's content where its lines stand
    };
    const HelpText texts[] = {
        {"Bases that must agree in an overlap.", 70, 104},
        // Below it, from row 342, the count of handles: only the rows above it are looked at.
        {"Handles are cut from fragment names.", 305, 330},
    };
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    screenshot("assembly-help-1.png");
    for (const HelpText& help : texts) {
        SCOPED_TRACE(help.text);
        const auto [x, y] = contentPoint(log_, title, 280, help.top);
        const ScreenPixels::Area area{x, y, 220, help.bottom - help.top};
        int lines = 0;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while ((lines = HelpTextInkedLines(screen.pixels(area), area.width, area.height)) < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(300ms); // the look period of this ten-second wait for the drawing
        EXPECT_EQ(lines, 2) << "the text's two lines";
    }

    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(title)) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
