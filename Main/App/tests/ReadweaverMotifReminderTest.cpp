// The motif manager's reminder as a person sees it: a read's window opened with a double click,
// Display > Motif Manager…, and the line under the entries ("Motifs are marked in the base displays
// while Show Motifs is on.") read off the X server. It stands while Display > Show Motifs is off,
// goes when the read's Display menu turns the switch on, and comes back when it is turned off.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverMotifReminder : public ReadweaverToolProcess {
protected:
    // Dark pixels of the reminder's line in the manager's window (its item lies from 10 to 490
    // across and 308 to 322 down in the window's content).
    int reminderInk()
    {
        const auto [left, top] = contentPoint(log_, "Motifs", 10, 308);
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return -1;
        int ink = 0;
        for (unsigned long pixel : screen.pixels(ScreenPixels::Area{left, top, 480, 14})) {
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            ink += r + g + b < 3 * 100;
        }
        return ink;
    }
    int settledInk() { return settledMeasure([this] { return reminderInk(); }); }
};

TEST_F(ReadweaverMotifReminder, TheReminderStandsOnlyWhileShowMotifsIsOff)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("motif-reminder", "read-1 one EcoRI site", "ACGTGAATTCAAGGTTACCA", editor));
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Motif Manager\u2026")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
    const int off = settledInk();
    screenshot("motif-reminder-1.png");
    // A line of some sixty letters, each some ten dark pixels.
    EXPECT_GT(off, 300) << "no reminder while Show Motifs is off";

    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Show Motifs")) << readFile(log_);
    const int on = settledInk();
    screenshot("motif-reminder-2.png");
    EXPECT_LT(on, 20) << "the reminder stays while Show Motifs is on (" << off << " dark pixels while off)";

    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Show Motifs")) << readFile(log_);
    const int offAgain = settledInk();
    EXPECT_GT(offAgain, 300) << "the reminder did not come back when Show Motifs went off";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
