// A base slid along its read from the contig's chromatogram window, as a person does it: two copies
// of a real trace assembled into a contig, its editor's Display > Show Chromatogram, then Alt held
// over a letter of the first pane's read, the mouse pressed there and moved right across a few
// peaks before it is let go. The read's bases are read back over the scripting socket: the base
// stands further along, the read keeps its length and letters, the other read is untouched, and
// Ctrl+Z in the chromatogram window puts the base back.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class TraceBaseDragRoad : public ReadweaverContigTraceRoad {
protected:
    // In a pane of the chromatogram window the plot starts right of the 28-pixel controller strip
    // and the read's letters stand 10 to 21 pixels below the pane's top.
    static constexpr int kPlotLeft = 28, kLettersBand = 16;

    std::string readBases(int fragment) { return client({"get", "bases", "fragment", std::to_string(fragment), "of", "contig", "1"}); }
    // The read's bases once they differ from `was` (or the same after a few seconds).
    std::string basesChangedFrom(int fragment, const std::string& was)
    {
        std::string now = readBases(fragment);
        for (int tries = 0; tries < 50 && now == was; ++tries) {
            std::this_thread::sleep_for(100ms);
            now = readBases(fragment);
        }
        return now;
    }
};

TEST_F(TraceBaseDragRoad, AnAltDragInAReadsTraceSlidesItsBaseAndUndoPutsItBack)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    fs::copy_file(trace, folder_ / "read-a.ab1");
    fs::copy_file(trace, folder_ / "read-b.ab1");
    ASSERT_FALSE(assembleTracesAndOpenEditor("trace-base-drag", {folder_ / "read-a.ab1", folder_ / "read-b.ab1"}).empty());
    const std::string first = readBases(1), second = readBases(2);
    ASSERT_GT(first.size(), 100u) << readFile(log_);

    ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
    const std::string title = std::string("Chromatograms from ") + kEditorTitle;
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(title), title));
    screenshot("trace-base-drag-1.png");

    // A letter of the first pane right of its middle (the pane stands centred on the read's first
    // base, so its left half holds no trace), Alt held, dragged 60 pixels right a few pixels a step
    // (the block follows each peak the pointer passes). The pane is as wide as the window less
    // the controller strip and the scroll bar: the editor and the traces share the screen's width.
    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    ASSERT_TRUE(screen.open() && screen.place(screen.find(title), &area));
    const int paneMiddle = kPlotLeft + (area.width - kPlotLeft - 16) / 2;
    auto [x, y] = contentPoint(log_, title, paneMiddle + 40, kLettersBand);
    pointerTo(x, y);
    // Drag pacing: the program must see the pointer at rest before the press and at its last
    // place before the release.
    std::this_thread::sleep_for(200ms);
    xdotool({"keydown", "alt"});

    xdotool({"mousedown", "1"});
    for (int moved = 3; moved <= 60; moved += 3)
        pointerTo(x + moved, y);
    std::this_thread::sleep_for(200ms);
    xdotool({"mouseup", "1"});
    xdotool({"keyup", "alt"});

    const std::string dragged = basesChangedFrom(1, first);
    ASSERT_NE(dragged, first) << "the Alt-drag moved no base\n" << readFile(log_);
    EXPECT_EQ(dragged.size(), first.size()) << "the read keeps its length";
    std::string sortedBefore = first, sortedAfter = dragged;
    std::transform(sortedBefore.begin(), sortedBefore.end(), sortedBefore.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::transform(sortedAfter.begin(), sortedAfter.end(), sortedAfter.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    EXPECT_EQ(sortedAfter, sortedBefore) << "the read keeps its letters: a base moved, none changed";
    EXPECT_EQ(readBases(2), second) << "the other read's trace was not dragged";
    screenshot("trace-base-drag-2.png");

    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(basesChangedFrom(1, dragged), first) << "Undo did not put the base back\n" << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
