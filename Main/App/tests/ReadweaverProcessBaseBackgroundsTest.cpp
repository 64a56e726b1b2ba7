// Display > Alternative Base Drawing outside the contig's rows: a coloured base is a letter of its
// colour on white while it is off and a white letter on a cell of its colour while it is on, in the
// sequence window and in the contig's summary text as in the rows. Judged by the X server's
// pixels: a typed base is marked in magenta, a letter's ink a small part of its cell's.
#include "Main/App/tests/ReadweaverWindowRoad.h"

#include <algorithm>
#include <array>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

bool Magenta(unsigned long p)
{
    const unsigned long r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 160 && g < 100 && b > 160;
}

class BaseBackgrounds : public ReadweaverWindowRoad {
protected:
    // The magenta pixels in a window's first rows, once two looks in a row agree.
    int settledMagenta(const std::string& title, int rows)
    {
        int last = -1;
        for (int tries = 0; tries < 30; ++tries) {
            int width = 0;
            const std::vector<unsigned long> pixels = topRows(title, rows, &width);
            const int now = int(std::count_if(pixels.begin(), pixels.end(), Magenta));
            if (now == last)
                return now;
            last = now;
            std::this_thread::sleep_for(200ms); // the look period of the settling count
        }
        return last;
    }
};

TEST_F(BaseBackgrounds, TheSequenceWindowFollowsTheSwitch)
{
    const std::string original = "ACAGCACAGCACAGCACAGC";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("base-backgrounds", "read-1 a read", original, editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    ASSERT_TRUE(keyAndWait("read-1", "g"));
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, "G" + original), "G" + original) << readFile(log_);

    const int letter = settledMagenta("read-1", 80);
    rootShot("base-backgrounds-1.png");
    EXPECT_GT(letter, 5) << "the typed base is not marked in magenta\n" << readFile(log_);
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Alternative Base Drawing")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Alternative Base Drawing"));
    const int filled = settledMagenta("read-1", 80);
    rootShot("base-backgrounds-2.png");
    // A bold letter's ink is under half of its cell's (which the white letter leaves magenta).
    EXPECT_GT(filled, letter + 12) << letter << " magenta pixels with the switch off, " << filled
                                  << " on: the typed base's cell is filled either way or never";
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Alternative Base Drawing")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Alternative Base Drawing"));
    const int offAgain = settledMagenta("read-1", 80);
    EXPECT_LT(offAgain, filled - 8) << "off again, the typed base's cell is still filled (" << offAgain << " magenta pixels)";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The contig's summary text with Colour Bases on: coloured letters on white, coloured cells once
// the switch is on.
class SummaryBackgrounds : public ReadweaverContigRoad {
protected:
    static constexpr int kSummaryButton = 200;

    // The strongly coloured pixels of the editor's content under its strip, once two looks agree.
    int settledColoured()
    {
        const std::array<int, 4> content = editorContent();
        const auto count = [&] {
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return -1;
            int found = 0;
            for (unsigned long p : screen.pixels(ScreenPixels::Area{content[0], content[1] + 30, content[2] - 20, 120})) {
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                found += std::max({r, g, b}) - std::min({r, g, b}) > 80;
            }
            return found;
        };
        int last = count();
        for (int tries = 0; tries < 20; ++tries) {
            std::this_thread::sleep_for(250ms); // the look period of the settling count
            const int now = count();
            if (now == last)
                return now;
            last = now;
        }
        return last;
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
};

TEST_F(SummaryBackgrounds, TheSummaryFollowsTheSwitch)
{
    ASSERT_FALSE(openContigProject("summary-backgrounds", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}}).empty());
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Colour Bases")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(clickStrip(kSummaryButton));
    const int letters = settledColoured();
    rootShot("summary-backgrounds-1");
    EXPECT_GT(letters, 100) << "Colour Bases colours no letters of the summary\n" << readFile(log_);
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Alternative Base Drawing")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Alternative Base Drawing"));
    const int cells = settledColoured();
    rootShot("summary-backgrounds-2");
    // A letter's ink is under half of its cell's.
    EXPECT_GT(cells, letters * 3 / 2) << letters << " coloured pixels with the switch off, " << cells
                                      << " on: the summary's coloured cells are filled either way or never";
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Alternative Base Drawing")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Alternative Base Drawing"));
    const int offAgain = settledColoured();
    EXPECT_LT(offAgain, cells * 3 / 4) << "off again, the summary's cells are still filled (" << offAgain << " coloured pixels)";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
