// Display > Alternative Base Drawing outside the contig's rows: a coloured base is a letter of its
// colour on white while it is off and a white letter on a cell of its colour while it is on, in the
// sequence window and in the contig's summary text as in the rows. Judged by the X server's
// pixels: a typed base is marked in magenta, a letter's ink a small part of its cell's.
#include "Main/App/tests/ReadweaverWindowRoad.h"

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
            std::this_thread::sleep_for(200ms);
        }
        return last;
    }
};

TEST_F(BaseBackgrounds, TheSequenceWindowFollowsTheSwitch)
{
    const std::string original = "ACAGCACAGCACAGCACAGC";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("base-backgrounds", "read-1 a read", original, editor));
    std::this_thread::sleep_for(500ms);
    xdotool({"key", "g"});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, "G" + original), "G" + original) << readFile(log_);

    const int letter = settledMagenta("read-1", 80);
    rootShot("base-backgrounds-1.png");
    EXPECT_GT(letter, 5) << "the typed base is not marked in magenta\n" << readFile(log_);
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Alternative Base Drawing")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    const int filled = settledMagenta("read-1", 80);
    rootShot("base-backgrounds-2.png");
    // A bold letter's ink is under half of its cell's (which the white letter leaves magenta).
    EXPECT_GT(filled, letter + 12) << letter << " magenta pixels with the switch off, " << filled
                                  << " on: the typed base's cell is filled either way or never";
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Alternative Base Drawing")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    const int offAgain = settledMagenta("read-1", 80);
    EXPECT_LT(offAgain, filled - 8) << "off again, the typed base's cell is still filled (" << offAgain << " magenta pixels)";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
