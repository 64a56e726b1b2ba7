// The trace window of a read whose place in the project changes under it: three copies
// of a real trace assembled into one contig, the first read's sequence window opened with a double
// click on its name in the contig editor and its trace window from that window's Display menu.
// Taken out of the contig (its name clicked, Ctrl+K, Return) the read stays in the project, and
// its trace window stays with its trace. Thrown away (the contig selected in the project window,
// Project > Remove Items, Return) the read is gone: its trace window stays open and says
// "Fragment has been thrown away." at the plot's (50, 20), with no trace left in it. The window
// must not go with the read, the read's window link deleting it before the window hears of it.
// What the windows show is judged by the X server's pixels.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <set>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// Where dark pixels lie in an area of the screen (none: right < left).
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int colours = 0;     // how many colours other than white, grey and black the area shows
    bool any() const { return right >= left; }
};

class RemovedReadTrace : public ReadweaverContigTraceRoad {
protected:
    // The plot lies right of the trace window's 29-pixel margin (the controller strip).
    static constexpr int kMargin = 29;
    // The editor's first row: its name left of the bases.
    static constexpr int kNameLeft = 30;

    // Three copies of the trace in one contig, the first read's sequence window and its trace
    // window open, the trace window in front and showing its trace.
    void openReadsTraceWindow(const std::string& shot)
    {
        const fs::path trace = realTrace("3730.ab1");
        ASSERT_FALSE(trace.empty()) << "Biopython's test traces are missing (python-biopython-doc)";
        std::vector<fs::path> copies;
        for (const char* name : {"3730.ab1", "3730b.ab1", "3730c.ab1"}) {
            if (folder_ / name != trace)
                fs::copy_file(trace, folder_ / name, fs::copy_options::overwrite_existing);
            copies.push_back(folder_ / name);
        }
        editor_ = assembleTracesAndOpenEditor(shot, copies);
        ASSERT_FALSE(editor_.empty());
        name_ = client({"get", "name", "fragment", "1", "of", "contig", "1"});
        ASSERT_FALSE(name_.empty()) << readFile(log_);
        // The read's name in the editor's first row, double-clicked: its sequence window.
        auto [x, y] = contentPoint(log_, kEditorTitle, kNameLeft, kFirstRowTop + kCellHeight / 2);
        pointerTo(x, y);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        ASSERT_TRUE(waitForText(log_, "shown \"" + name_ + "\"")) << readFile(log_);
        const std::string sequence = windowBroughtForward(name_);
        ASSERT_FALSE(sequence.empty()) << readFile(log_);
        ASSERT_TRUE(activate(sequence, name_));
        ASSERT_TRUE(chooseInWindow(name_, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
        title_ = "{Experimental Data} " + name_;
        ASSERT_TRUE(waitForText(log_, "shown \"" + title_ + "\"")) << readFile(log_);
        traceWindow_ = windowBroughtForward(title_);
        ASSERT_FALSE(traceWindow_.empty()) << readFile(log_);
        ASSERT_GE(settledMeasure([&] { return plotInk().colours; }), 3) << "the trace window shows no trace\n" << readFile(log_);
    }

    // The trace window's plot as the screen shows it: where its dark pixels lie and how many
    // colours of the curves it holds.
    Ink plotInk()
    {
        Ink ink;
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.open() || !screen.place(std::stoul(traceWindow_), &area))
            return ink;
        // The X window holds the menu bar over the content: the plot starts at the content's top.
        const auto [left, top] = contentPoint(log_, title_, kMargin, 0);
        const ScreenPixels::Area plot{left, top, area.x + area.width - left - 16, area.y + area.height - top - 16};
        if (plot.width <= 0 || plot.height <= 0)
            return ink;
        const std::vector<unsigned long> pixels = screen.pixels(plot);
        std::set<unsigned long> colours;
        for (int y = 0; y < plot.height; ++y)
            for (int x = 0; x < plot.width; ++x) {
                const unsigned long pixel = pixels[std::size_t(y) * std::size_t(plot.width) + std::size_t(x)];
                const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
                // Greys (the text's antialiased edges) are no colour of a curve.
                if (std::max({r, g, b}) - std::min({r, g, b}) > 60)
                    colours.insert(pixel);
                if (r + g + b < 300) {
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                }
            }
        ink.colours = int(colours.size());
        return ink;
    }

    // Whether the X server still shows the trace window.
    bool traceWindowMapped()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        return screen.open() && screen.place(std::stoul(traceWindow_), &area);
    }

    void screenDump(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    std::string editor_, name_, title_, traceWindow_;
};

} // namespace

TEST_F(RemovedReadTrace, AReadTakenOutOfItsContigKeepsItsTraceWindowAndTrace)
{
    ASSERT_NO_FATAL_FAILURE(openReadsTraceWindow("removed-read-trace"));
    xdotool({"windowactivate", "--sync", editor_});
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, kEditorTitle), kEditorTitle) << readFile(log_);
    clickAt(kEditorTitle, kNameLeft, kFirstRowTop + kCellHeight / 2);
    (void)client({"count", "windows"});
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Remove Fragments")});
    xdotool({"key", "Return"});
    // The read stands at the project's top level now, beside the contig of the other two.
    ASSERT_EQ(eventually({"get", "name", "fragment", "1"}, name_), name_) << readFile(log_);
    (void)client({"count", "windows"});
    screenDump("removed-read-trace-taken-out");
    EXPECT_TRUE(traceWindowMapped()) << "the trace window went with the read's place in the contig\n" << readFile(log_);
    EXPECT_GE(settledMeasure([&] { return plotInk().colours; }), 3) << "the trace window lost its trace";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(RemovedReadTrace, AThrownAwayReadsTraceWindowStaysAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openReadsTraceWindow("thrown-away-read-trace"));
    // The contig, the project's only top-level item, selected in the project window and removed
    // with its reads.
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_TRUE(activate(window_, windowTitle_));
    clickFirstRow(log_, windowTitle_);
    ASSERT_TRUE(chooseNamedInWindow(windowTitle_, "Project", "Remove Items")) << readFile(log_);
    for (int tries = 0; tries < 100 && alertOnScreen().empty(); ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_FALSE(alertOnScreen().empty()) << "no question before the items went\n" << readFile(log_);
    answerAlertWithReturn();
    ASSERT_EQ(eventually({"count", "fragments"}, "0"), "0") << readFile(log_);
    (void)client({"count", "windows"});
    ASSERT_TRUE(traceWindowMapped()) << "the trace window went with its read\n" << readFile(log_);
    // In front, so that no other window covers its plot.
    ASSERT_TRUE(activate(traceWindow_, title_));
    screenDump("thrown-away-read-trace");
    // No curve is left; one line of text stands with its start 50 pixels into the plot and its
    // baseline 20 pixels down (capitals from 9 pixels down, the g's tail to 24).
    EXPECT_EQ(settledMeasure([&] { return plotInk().colours; }), 0) << "the plot still shows a trace";
    const Ink ink = plotInk();
    ASSERT_TRUE(ink.any()) << "the plot says nothing";
    EXPECT_NEAR(ink.left, 50, 2);
    EXPECT_GE(ink.top, 6);
    EXPECT_LE(ink.bottom, 25);
    EXPECT_GT(ink.right - ink.left, 150) << "too short for \"Fragment has been thrown away.\"";
    EXPECT_LT(ink.right - ink.left, 260);
    // The window still takes keys and menus without its read: Escape lays it out in the other
    // line mode, and the message stands there too.
    ASSERT_TRUE(keyAndWait(title_, "Escape")) << readFile(log_);
    EXPECT_TRUE(traceWindowMapped());
    EXPECT_NEAR(settledMeasure([&] { return plotInk().left; }), 50, 2);
    EXPECT_EQ(plotInk().colours, 0);
    screenDump("thrown-away-read-trace-wrapped");
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    EXPECT_TRUE(windowGone(title_)) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}
