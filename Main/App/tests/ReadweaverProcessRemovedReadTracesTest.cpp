// The chromatogram window beside a contig editor when a read is taken out of the contig: three
// copies of a real trace assembled, the editor's Chromatograms button (three panes, the window
// made tall enough for them), the first read's name clicked, Ctrl+K and Return. The removed read's
// pane goes at once, as the X server shows it; a click where the third pane stood and a typed
// letter change nothing, the headers left are drawn whole, and the Chromatograms
// button fills the window again with the two reads left, the program running on. A removed read's
// pane that stayed would follow the editor's cursor under half-redrawn headers, and the last click
// on it could end the program without a word.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class RemovedReadTraces : public ReadweaverContigTraceRoad {
protected:
    // The bases strip: Hide, Overview, Summary, Restriction Map, Find, then Chromatograms (110
    // wide from 425); the panes 108 high, one under another, right of their 28-pixel strips.
    static constexpr int kChromatogramsButton = 480, kPaneHeight = 108, kStrip = 28, kNameLeft = 30;

    void clickChromatograms()
    {
        xdotool({"windowactivate", "--sync", editor_});
        ASSERT_EQ(eventually({"get", "name", "window", "1"}, kEditorTitle), kEditorTitle) << readFile(log_);
        clickAt(kEditorTitle, kChromatogramsButton, kStripMiddle);
    }
    // How many colours the screen shows in a pane's plot (a pane that is gone leaves one).
    int paneColours(int pane)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.open() || !screen.place(screen.find(title_), &area))
            return -1;
        auto [left, top] = contentPoint(log_, title_, kStrip, (pane - 1) * kPaneHeight);
        return screen.colours({left + 4, top + 24, area.width - kStrip - 40, kPaneHeight - 30}, 2);
    }
    int settledColours(int pane) { return settledMeasure([&] { return paneColours(pane); }); }
    // How wide the dark pixels of a pane's header line (its top 10 pixels) spread on the screen.
    int headerInkWidth(int pane)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.open() || !screen.place(screen.find(title_), &area))
            return -1;
        auto [left, top] = contentPoint(log_, title_, kStrip, (pane - 1) * kPaneHeight);
        const ScreenPixels::Area band{left, top, area.x + area.width - left - 16, 10};
        const std::vector<unsigned long> pixels = screen.pixels(band);
        int first = band.width, last = -1;
        for (int y = 0; y < band.height; ++y)
            for (int x = 0; x < band.width; ++x) {
                const unsigned long pixel = pixels[std::size_t(y) * std::size_t(band.width) + std::size_t(x)];
                if ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF) < 300)
                    first = std::min(first, x), last = std::max(last, x);
            }
        return last < first ? 0 : last - first + 1;
    }
    // The window made tall enough for three panes through the window manager, and the program's
    // new layout of it awaited.
    void makeRoomForThreePanes()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        ASSERT_TRUE(screen.open() && screen.place(screen.find(title_), &area));
        const std::size_t grows = countOf(readFile(log_), "grow box dragged");
        xdotool({"windowsize", windowNamed(title_), std::to_string(area.width), std::to_string(3 * kPaneHeight + 80)});
        ASSERT_TRUE(waitForMore(log_, "grow box dragged", grows)) << readFile(log_);
        const std::string content = "content \"" + title_ + "\" at ";
        for (int tries = 0; tries < 300; ++tries) {
            const std::string log = readFile(log_);
            if (log.find(content, log.rfind("grow box dragged")) != std::string::npos)
                break;
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        }
    }
    void screenDump(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    std::string editor_;
    const std::string title_ = std::string("Chromatograms from ") + kEditorTitle;
};

} // namespace

TEST_F(RemovedReadTraces, TheRemovedReadsPaneGoesAndTheWindowFillsAgainWithTheRest)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    std::vector<fs::path> copies;
    for (const char* name : {"3730.ab1", "3730b.ab1", "3730c.ab1"}) {
        if (folder_ / name != trace)
            fs::copy_file(trace, folder_ / name, fs::copy_options::overwrite_existing);
        copies.push_back(folder_ / name);
    }
    editor_ = assembleTracesAndOpenEditor("removed-read-traces", copies);
    ASSERT_FALSE(editor_.empty());
    ASSERT_NO_FATAL_FAILURE(clickChromatograms());
    ASSERT_TRUE(waitForText(log_, "shown \"" + title_ + "\"")) << readFile(log_);
    ASSERT_FALSE(windowBroughtForward(title_).empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(makeRoomForThreePanes());
    ASSERT_GT(settledColours(3), 2) << "the third pane shows no trace\n" << readFile(log_);
    // Each header names its read and the editor's base there ("3730b Fragment base #1. Base 1 of
    // 1,165"), far wider than a name alone.
    const int longHeader = headerInkWidth(1);
    ASSERT_GT(longHeader, 100) << readFile(log_);
    screenDump("removed-read-traces-1");

    // The first read out of the contig (the editor's short window shows two rows).
    const std::string removed = client({"get", "name", "fragment", "1", "of", "contig", "1"});
    xdotool({"windowactivate", "--sync", editor_});
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, kEditorTitle), kEditorTitle) << readFile(log_);
    clickAt(kEditorTitle, kNameLeft, kFirstRowTop + kCellHeight / 2);
    (void)client({"count", "windows"});
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Remove Fragments")});
    xdotool({"key", "Return"});
    ASSERT_EQ(eventually({"get", "name", "fragment", "1"}, removed), removed) << "the read stands in the project\n" << readFile(log_);

    // Its pane goes from the window: the two left move up, the third place is empty. The project
    // answers before the window has drawn again, and on a busy machine the old picture can stand
    // steady for a while: each picture is awaited, with a deadline.
    EXPECT_LE(measureUntil([&] { return paneColours(3); }, [](int colours) { return colours <= 1; }, 20s), 1)
        << "the removed read's pane is still shown";
    EXPECT_GT(measureUntil([&] { return paneColours(2); }, [](int colours) { return colours > 2; }, 20s), 2)
        << "the second pane lost its trace";
    // The headers are drawn whole for what the panes show now (no base of theirs is selected):
    // only the names, nothing left of the longer lines under them ("3730b Fragment bas:30b").
    for (const int pane : {1, 2})
        EXPECT_LT(measureUntil([&] { return headerInkWidth(pane); }, [&](int ink) { return ink < longHeader / 2; }, 20s),
                  longHeader / 2)
            << "pane " << pane << "'s header";
    screenDump("removed-read-traces-2");

    // A base of the first row, then a click where the third pane stood and a letter.
    {
        auto [x, y] = cellPoint(1, 40);
        pointerTo(x, y);
        xdotool({"click", "1"});
    }
    const std::string bases = client({"get", "bases", "fragment", "1"});
    xdotool({"windowactivate", "--sync", windowNamed(title_)});
    clickAt(title_, kStrip + 200, 2 * kPaneHeight + 14);
    xdotool({"type", "t"});
    (void)client({"count", "windows"});
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), bases) << "the removed read took a letter";

    // Chromatograms again: the window shows the two reads left, and the program runs on.
    ASSERT_NO_FATAL_FAILURE(clickChromatograms());
    EXPECT_EQ(eventually({"count", "contigs"}, "1"), "1") << readFile(log_);
    EXPECT_GT(settledColours(2), 2);
    EXPECT_LE(settledColours(3), 1);
    screenDump("removed-read-traces-3");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}
