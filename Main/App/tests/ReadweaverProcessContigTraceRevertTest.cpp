// The called bases of a read restored from the chromatogram window beside its contig editor, as a
// person does it: two copies of a real trace assembled, two bases of the first read typed over in
// the editor far apart, the editor's cursor put back on the nearer one, Display > Show
// Chromatogram, the calls about that base selected in the first pane's called-base band with a
// click and a Shift-click, then Project > Revert to Experimental Data chosen from the chromatogram
// window. The read's bases are read back over the scripting socket. A letter typed over selected
// calls is refused with an alert.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class ContigChromatogramCalls : public ReadweaverContigTraceRoad {
protected:
    // Each pane: the controller strip's 28 pixels, then the plot, whose called-base band lies
    // 22 to 33 pixels below its top.
    static constexpr int kPaneStrip = 28, kPaneCalledBand = 27, kPaneHeight = 108, kCurvesTop = 34;

    std::string readBases() { return client({"get", "bases", "fragment", "1", "of", "contig", "1"}); }

    // Clicks the first read's base in an editor column and types a letter over it, each once the
    // program has handled the one before; answers which base changed (-1 when none did).
    int typeOverBaseAt(int column, char letter)
    {
        const std::string before = readBases();
        auto [x, y] = cellPoint(1, column);
        EXPECT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
        EXPECT_TRUE(keyAndWait(kEditorTitle, std::string(1, letter)));
        const std::string after = readBases();
        for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
            if (before[i] != after[i])
                return int(i);
        return -1;
    }

    // The traces assembled and the chromatogram window opened about the first read's base in an
    // editor column, with the edits `edit` makes in the editor first.
    void openChromatogramsAt(const std::string& shot, int column, const std::function<void()>& edit)
    {
        const fs::path trace = realTrace("3730.ab1");
        fs::copy_file(trace, folder_ / "read-a.ab1");
        fs::copy_file(trace, folder_ / "read-b.ab1");
        ASSERT_FALSE(assembleTracesAndOpenEditor(shot, {folder_ / "read-a.ab1", folder_ / "read-b.ab1"}).empty());
        original_ = readBases();
        ASSERT_GT(original_.size(), 100u) << readFile(log_);
        edit();
        auto [x, y] = cellPoint(1, column);
        ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
        ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"" + title_ + "\"")) << readFile(log_);
        ASSERT_FALSE(windowBroughtForward(title_).empty()) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "shown \"" + title_ + "\""));
    }

    // The first pane's plot on the screen: right of the controller strip, 108 pixels high.
    ScreenPixels::Area firstPlot()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.open() || !screen.place(screen.find(title_), &area))
            return {};
        auto [left, top] = contentPoint(log_, title_, kPaneStrip, 0);
        return ScreenPixels::Area{left, top, area.width - kPaneStrip - 16, kPaneHeight};
    }

    // The colour a pixel of the curves is drawn in: 0 A's green, 1 C's blue, 2 G's black, 3 T's
    // red; -1 for anything else (the white ground).
    static int curveColour(unsigned long pixel)
    {
        const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
        if (r + g + b < 200)
            return 2;
        if (g > 100 && r < 100 && b < 100)
            return 0;
        if (b > 150 && r < 100 && g < 100)
            return 1;
        if (r > 150 && g < 100 && b < 100)
            return 3;
        return -1;
    }

    // The first pane's curves (below its called bases) as the screen shows them once settled.
    std::vector<unsigned long> settledCurves(const ScreenPixels::Area& plot)
    {
        const ScreenPixels::Area curves{plot.x, plot.y + kCurvesTop, plot.width, plot.height - kCurvesTop - 4};
        std::vector<unsigned long> last, now;
        for (int tries = 0; tries < 40; ++tries) {
            std::this_thread::sleep_for(250ms); // the look period of the settling picture
            ScreenPixels::XScreen screen;
            now = screen.open() ? screen.pixels(curves) : std::vector<unsigned long>{};
            if (!now.empty() && now == last)
                break;
            last = now;
        }
        return now;
    }

    // The first pane's calls 50 pixels either side of its middle (where it shows the editor's
    // base) selected: a click in the called-base band, then a Shift-click.
    void selectCallsAboutTheMiddle()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        ASSERT_TRUE(screen.open() && screen.place(screen.find(title_), &area));
        const int middle = (area.width - kPaneStrip - 16) / 2;
        clickCalls(middle - 50, false);
        clickCalls(middle + 50, true);
    }

    void clickCalls(int h, bool shift)
    {
        auto [x, y] = contentPoint(log_, title_, kPaneStrip + h, kPaneCalledBand);
        clickWithShift(x, y, shift, title_);
    }

    void screenDump(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    const std::string title_ = std::string("Chromatograms from ") + kEditorTitle;
    std::string original_;
};

} // namespace

// Only the base under the selected calls comes back: the edit far from them stays, and nothing
// asks (the editor's own revert of the whole read would ask first and take both edits back).
TEST_F(ContigChromatogramCalls, RevertFromTheChromatogramWindowRestoresTheSelectedCallsOnly)
{
    if (realTrace("3730.ab1").empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    int far = -1, near = -1;
    ASSERT_NO_FATAL_FAILURE(openChromatogramsAt("contig-trace-revert", 40, [&] {
        far = typeOverBaseAt(80, 'n');
        near = typeOverBaseAt(40, 'n');
    }));
    ASSERT_GE(far, 0) << "typing over column 80 changed no base\n" << readFile(log_);
    ASSERT_GE(near, 0) << "typing over column 40 changed no base\n" << readFile(log_);
    ASSERT_GT(far, near + 20);
    const std::string edited = readBases();

    ASSERT_NO_FATAL_FAILURE(selectCallsAboutTheMiddle());
    screenDump("contig-trace-revert-selected");
    ASSERT_TRUE(chooseNamedInWindow(title_, "Project", "Revert to Experimental Data")) << readFile(log_);
    std::string expected = edited;
    expected[std::size_t(near)] = original_[std::size_t(near)];
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, expected, 10s), expected)
        << "only the base under the selected calls comes back: the edit at " << far << " stays\n"
        << readFile(log_);
    screenDump("contig-trace-revert-done");
    ScreenPixels::XScreen screen;
    EXPECT_EQ(screen.find(""), 0ul) << "no question: the restore of the calls asks nothing";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// While a pane selects called bases the window is locked: a base letter typed there brings the
// lock's alert and edits nothing (passed to the editor it would type over the editor's base).
TEST_F(ContigChromatogramCalls, ALetterTypedOverSelectedCallsIsRefused)
{
    if (realTrace("3730.ab1").empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openChromatogramsAt("contig-trace-locked", 40, [] {}));
    ASSERT_NO_FATAL_FAILURE(selectCallsAboutTheMiddle());
    xdotool({"type", "c"});
    for (int tries = 0; tries < 50 && alertOnScreen().empty(); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this five-second wait for the alert
    screenDump("contig-trace-locked-alert");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // The socket's answer comes from the run loop after the answered alert's handling, where a
    // letter let through would have reached the editor.
    EXPECT_EQ(readBases(), original_) << "the letter reached the editor\n" << readFile(log_);
    screenDump("contig-trace-locked-answered");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// One call selected in a pane, Control with the right arrow (the Super key under X) shifts the
// curve of that call's channel: the pane's pixels of one colour move and the other three curves
// stay where they were (the editor's cursor moving on would move them all).
TEST_F(ContigChromatogramCalls, ControlRightArrowShiftsTheChannelOfTheSelectedCall)
{
    if (realTrace("3730.ab1").empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openChromatogramsAt("contig-trace-shift", 40, [] {}));
    const ScreenPixels::Area plot = firstPlot();
    ASSERT_GT(plot.width, 100) << readFile(log_);
    clickCalls(plot.width / 2, false);
    const std::vector<unsigned long> before = settledCurves(plot);
    // The curves once the program has handled the key and drawn them: settled before then, a
    // loaded machine showed the old curves twice over.
    ASSERT_TRUE(keyAndWait(title_, "super+Right"));
    const std::vector<unsigned long> after = settledCurves(plot);
    screenDump("contig-trace-shift-shifted");
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());

    // Each colour's pixels that came or went.
    std::array<int, 4> moved{};
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        for (const int colour : {curveColour(before[i]), curveColour(after[i])})
            if (colour >= 0)
                ++moved[std::size_t(colour)];
    }
    const auto most = std::max_element(moved.begin(), moved.end());
    std::ostringstream counts;
    for (const int count : moved)
        counts << ' ' << count;
    EXPECT_GT(*most, 40) << "no curve moved:" << counts.str() << "\n" << readFile(log_);
    for (auto colour = moved.begin(); colour != moved.end() && *most > 0; ++colour) {
        if (colour != most) {
            EXPECT_LT(*colour * 4, *most) << "more than one curve moved:" << counts.str();
        }
    }
    EXPECT_EQ(alertOnScreen(), "") << "the key was refused";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}
