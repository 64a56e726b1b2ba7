// The sequence window's keys held down and its selection behind another window, as a person meets
// them: a typed-in read opened with a double click on its row. A held letter types again with every
// repeat the X server sends, a held Backspace deletes again and a held arrow moves the caret on;
// one Undo takes the whole burst back. A selection of bases stands inverted while its window is
// in front and framed once another window is: judged by the X server's pixels.
#include "Main/App/tests/ReadweaverWindowRoad.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class SequenceEditorKeysRoad : public WithSettledBases<ReadweaverWindowRoad> {
protected:
    static constexpr const char* kTitle = "read-1";
    // Under the view strip (30) and the header (16) the rows of bases begin; the first rows only.
    static constexpr int kBasesTop = 46, kLooked = 80;

    // A key held down for a while; the X server repeats it meanwhile.
    void hold(const std::string& key, std::chrono::milliseconds time)
    {
        xdotool({"keydown", key});
        std::this_thread::sleep_for(time); // the holding is the test: the repeats come meanwhile
        xdotool({"keyup", key});
    }

    // Per row of the bases, how many of its pixels are dark (letters, an inverted band, a frame).
    std::vector<int> darkPerRow(int* width)
    {
        const std::vector<unsigned long> pixels = topRows(kTitle, kLooked, width);
        std::vector<int> dark;
        if (pixels.size() != std::size_t(*width * kLooked))
            return dark;
        for (int y = kBasesTop; y < kLooked; ++y) {
            int count = 0;
            for (int x = 0; x < *width; ++x) {
                const unsigned long p = pixels[std::size_t(y * *width + x)];
                count += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
            }
            dark.push_back(count);
        }
        return dark;
    }

    // The rows (from kBasesTop) in which more than `least` pixels are dark.
    static std::vector<int> darkRows(const std::vector<int>& dark, int least)
    {
        std::vector<int> rows;
        for (std::size_t y = 0; y < dark.size(); ++y)
            if (dark[y] > least)
                rows.push_back(int(y));
        return rows;
    }

    // The dark rows once the picture shows `wanted` of them (or fewer, when `fewer`), or the last
    // seen after a few seconds; `most` the darkest row's count.
    std::vector<int> darkRowsOnceThere(int least, std::size_t wanted, bool fewer, int* most = nullptr)
    {
        std::vector<int> rows;
        for (int tries = 0; tries < 40; ++tries) {
            int width = 0;
            const std::vector<int> dark = darkPerRow(&width);
            rows = darkRows(dark, least);
            if (most)
                *most = dark.empty() ? 0 : *std::max_element(dark.begin(), dark.end());
            if (fewer ? rows.size() <= wanted : rows.size() >= wanted)
                break;
            std::this_thread::sleep_for(150ms); // the look period of this bounded wait for the rows
        }
        return rows;
    }
};

std::size_t LeadingRun(const std::string& bases, char letter)
{
    return std::size_t(std::find_if(bases.begin(), bases.end(), [letter](char c) { return c != letter; }) - bases.begin());
}

TEST_F(SequenceEditorKeysRoad, AHeldKeyActsAgainWithEveryRepeatUntilLetGo)
{
    // No G at the start and no T anywhere: what the held keys type and where stays readable.
    std::string original;
    for (int i = 0; i < 20; ++i)
        original += "ACAGC";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("held-keys", "read-1 a read", original, editor));
    ASSERT_TRUE(activate(editor, kTitle));

    // The caret stands before the first base: a held "g" types a G with every repeat.
    hold("g", 2000ms);
    const std::string typed = settledBases();
    const std::size_t gs = LeadingRun(typed, 'G');
    EXPECT_GE(gs, 3u) << "a held letter typed only " << gs << "\n" << readFile(log_);
    EXPECT_EQ(typed.substr(gs), original);
    screenshot("held-keys-1.png");

    // A held Backspace takes one G after another back; never more than were typed.
    hold("BackSpace", 1200ms);
    const std::string deleted = settledBases();
    const std::size_t left = LeadingRun(deleted, 'G');
    EXPECT_GE(gs - left, 3u) << "a held Backspace deleted only " << gs - left << "\n" << readFile(log_);
    EXPECT_EQ(deleted.substr(left), original);

    // One Undo takes the whole burst of held keys back.
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(settledBases(), original) << readFile(log_);

    // A click before the first base, a held Right arrow, then one "t": the T stands several bases in.
    ASSERT_TRUE(clickAndWait(kTitle, 2, kBasesTop + 5));
    hold("Right", 1500ms);
    xdotool({"key", "t"});
    const std::string moved = settledBases();
    const std::size_t at = moved.find('T');
    ASSERT_NE(at, std::string::npos) << readFile(log_);
    EXPECT_GE(at, 3u) << "a held Right arrow moved the caret " << at << " bases\n" << readFile(log_);
    EXPECT_EQ(moved.substr(0, at) + moved.substr(at + 1), original);
    screenshot("held-keys-2.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(SequenceEditorKeysRoad, ASelectionIsFramedWhileItsWindowIsBehindAnother)
{
    // One line of bases, all of it selected: no other letters share the band's rows.
    const std::string original = "ACGTTGCAACGGTACCATGA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("framed-selection", "read-1 a read", original, editor));
    // The project window out of the way, so that it covers nothing of the read's window.
    xdotool({"windowmove", "--sync", window_, "1000", "700"});
    ASSERT_TRUE(activate(editor, kTitle));
    xdotool({"key", "--clearmodifiers", "ctrl+a"});

    // In front, the selection is an inverted band: every row of it is dark across the bases (the
    // letters in it white), far darker than a row of letters alone.
    int darkest = 0;
    (void)darkRowsOnceThere(80, 6, false, &darkest);
    const int band = darkest * 6 / 10;
    const std::vector<int> inverted = darkRowsOnceThere(band, 6, false);
    rootShot("framed-selection-1.png");
    ASSERT_GE(inverted.size(), 6u) << "no inverted band of bases\n" << readFile(log_);

    // Behind the project window, only the band's frame is that dark: its top and bottom lines.
    xdotool({"windowactivate", "--sync", window_});
    const std::vector<int> framed = darkRowsOnceThere(band, 2, true);
    rootShot("framed-selection-2.png");
    EXPECT_LE(framed.size(), 2u) << "the selection still stands inverted behind another window\n" << readFile(log_);
    ASSERT_EQ(framed.size(), 2u) << "no frame shows the selection behind another window\n" << readFile(log_);
    EXPECT_EQ(framed.front(), inverted.front()) << "the frame's top is the band's";
    EXPECT_EQ(framed.back(), inverted.back()) << "the frame's bottom is the band's";

    // In front again, inverted again.
    xdotool({"windowactivate", "--sync", editor});
    EXPECT_EQ(darkRowsOnceThere(band, inverted.size(), false), inverted) << readFile(log_);
    rootShot("framed-selection-3.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
