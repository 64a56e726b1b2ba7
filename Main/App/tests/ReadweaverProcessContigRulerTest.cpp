// The contig editor's base-number ruler as a person uses it: the button pressed in the ruler and
// the mouse held past the window's right edge scrolls the rows along the contig, so that a base
// clicked near the left edge afterwards lies far into the read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cctype>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigRuler : public ReadweaverContigRoad {
protected:
    // The ruler lies under the base map line, a fixed height above the window's bottom.
    static constexpr int kRulerAboveBottom = 88;
};

TEST_F(ReadweaverContigRuler, APressInTheRulerHeldPastTheEdgeScrollsTheRows)
{
    std::string read(400, 'A');
    for (std::size_t k = 0; k < read.size(); ++k)
        read[k] = "ACGT"[(k * 7 + k / 5) % 4];
    saveContigProject(project_, {{"read-1", read, 0}, {"read-2", read.substr(100, 200), 100}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-ruler").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    ASSERT_FALSE(openFirstContig().empty()) << readFile(log_);

    const auto [left, top, width, height] = editorContent();
    const int rulerY = top + height - kRulerAboveBottom;
    pointerTo(left + kRowsLeft + 10 * kCellWidth, rulerY);
    screenshot("contig-ruler-1.png");
    xdotool({"mousedown", "1"});
    for (int x = left + kRowsLeft + 10 * kCellWidth; x <= left + width + 30; x += 20)
        pointerTo(x, rulerY);
    // Held there, with the small moves a hand makes, while the rows go along.
    for (int step = 0; step < 15; ++step) {
        pointerTo(left + width + 30 + step % 2, rulerY);
        std::this_thread::sleep_for(100ms); // the drag's pace is the test: the rows go along while it is held
    }
    const std::size_t released = logMark(log_);
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(programTookInput(log_, released, std::string("mouse up in \"") + kEditorTitle + "\"", {}));
    screenshot("contig-ruler-2.png");

    // The first read's base two cells in from the rows' left edge, typed over with the base it
    // does not hold: the changed index says how far the rows went.
    auto [x, y] = cellPoint(1, 2);
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
    std::string typed;
    for (const char base : {'C', 'A'}) {
        xdotool({"type", std::string(1, char(std::tolower(base)))});
        // The look period of a four-second wait for the socket's answer.
        for (int wait = 0; wait < 20; ++wait, std::this_thread::sleep_for(200ms)) {
            typed = client({"get", "bases", "fragment", "1", "of", "contig", "1"});
            if (typed != read)
                break;
        }
        if (typed != read)
            break;
    }
    std::size_t changed = 0;
    while (changed < read.size() && changed < typed.size() && typed[changed] == read[changed])
        ++changed;
    EXPECT_LT(changed, read.size()) << "a base was typed over";
    EXPECT_GT(changed, 40u) << "the rows scrolled along the contig before the click";
    screenshot("contig-ruler-3.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
