// The contig editor's status line as a person sees it change: after the first Next Conflict the
// line names what the space bar repeats, and that new message (with its icon) blinks red twice
// before it stays in black. The X server's pixels of the status line are read while it blinks.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigAgentPane : public ReadweaverContigTraceRoad {
protected:
    // The status line fills the names column's foot, above the horizontal scroll bar.
    static constexpr int kStatusTopAboveBottom = 130, kStatusBottomAboveBottom = 18;

    // Red and dark pixels of the status line now.
    std::pair<int, int> statusInk(const std::array<int, 4>& content)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {-1, -1};
        int red = 0, dark = 0;
        const ScreenPixels::Area area{content[0], content[1] + content[3] - kStatusTopAboveBottom, kRowsLeft - 4,
                                      kStatusTopAboveBottom - kStatusBottomAboveBottom};
        for (unsigned long pixel : screen.pixels(area)) {
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            red += r > 170 && g < 80 && b < 80;
            dark += r + g + b < 3 * 90;
        }
        return {red, dark};
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
};

// Next Conflict from the status line's own menu (the right button; with nothing selected its
// fifth item). Sampled every few milliseconds from the choice on, the status line shows red for a
// while, then none, with more black ink than before (the message under the status text).
TEST_F(ReadweaverContigAgentPane, TheSpaceBarsNewMessageBlinksRedBeforeItStays)
{
    ASSERT_FALSE(openContigProject("contig-agent", {{"read-1", "ACGTACGTACGTACGTACGT", 0}, {"read-2", "ACGTAAGTACGTACCTACGT", 0}}).empty());
    const auto content = editorContent();
    const auto [redBefore, darkBefore] = statusInk(content);
    rootShot("contig-agent-1");
    EXPECT_EQ(redBefore, 0) << "red in the status line before any search";

    pointerTo(content[0] + 30, content[1] + content[3] - 30);
    const int opened = occurrences(log_, "menu \"Contig\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" open", opened)) << readFile(log_);
    for (int press = 0; press < 5; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    int reddest = 0, redSamples = 0;
    const auto until = std::chrono::steady_clock::now() + 4s;
    while (std::chrono::steady_clock::now() < until) {
        const int red = statusInk(content).first;
        reddest = std::max(reddest, red);
        redSamples += red > 10;
        std::this_thread::sleep_for(2ms); // the sampling period of the pixels over the watched time
    }
    ASSERT_TRUE(waitForText(log_, "menu \"Contig\" chose Next Conflict")) << readFile(log_);
    const int stayingRed = settledMeasure([&] { return statusInk(content).first; });
    const int darkAfter = statusInk(content).second;
    rootShot("contig-agent-2");
    EXPECT_GT(reddest, 20) << "the new message never showed red (" << redSamples << " red samples)";
    EXPECT_EQ(stayingRed, 0) << "the message stays red";
    EXPECT_GT(darkAfter, darkBefore + 20) << darkBefore << " dark pixels in the status line before, " << darkAfter << " after";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
