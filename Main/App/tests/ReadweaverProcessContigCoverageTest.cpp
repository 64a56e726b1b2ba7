// The contig editor's coverage graph and the overview's text export as a person reaches them: the
// right button in the editor's window with nothing selected, Coverage Graph, the last item
// of its menu (the graph takes the window, as the X server shows it); there the right button brings
// up no menu, since the graph shows no rows to act on; then the Overview button of the graph's tool
// strip and File > Export Overview as Text..., which writes the overview's rows into the file named
// in the save dialog.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigCoverageProcess : public ReadweaverContigRoad {
protected:
    // The coverage graph's strip lays its buttons out as the overview's does: Hide (60 wide, 10 in),
    // Bases (70), then Overview (80), 5 apart; the middle of Overview.
    static constexpr int kCoverageOverviewButton = 190;
    // The right button's menu over the names column, walked with the key and chosen.
    void chooseFromContextMenu(const std::string& key, int presses, const std::string& item)
    {
        auto [x, y] = contentPoint(log_, kEditorTitle, 40, 150);
        pointerTo(x, y);
        const int opened = occurrences(log_, "menu \"Contig\" open");
        xdotool({"click", "3"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" open", opened)) << readFile(log_);
        for (int press = 0; press < presses; ++press)
            xdotool({"key", key});
        const int chosen = occurrences(log_, "menu \"Contig\" chose " + item);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" chose " + item, chosen)) << readFile(log_);
        // The command has run once the socket answers: it answers from the run loop after it
        // (the overview keeps the program from going to sleep for a while).
        (void)client({"count", "windows"});
    }
    // How many colours the editor's window shows below its menu bar and strip.
    int editorColours()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.open() || !screen.place(screen.find(kEditorTitle), &area))
            return 0;
        area.y += 60;
        area.height -= 60;
        return screen.colours(area, 2, 64);
    }
};

TEST_F(ReadweaverContigCoverageProcess, TheCoverageGraphAndTheOverviewExportAreReachedFromTheMenus)
{
    saveContigProject(project_, {{"read-1", std::string(60, 'A') + "CGTACGTTTGACCAGGT", 0},
                                 {"read-2", "TTTGACCAGGTACCAGGGTTTAAACCC", 50},
                                 {"read-3", "GACCAGGTACCATTGGCCAATTGGCC", 70}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-coverage").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    const int bases = editorColours();
    ASSERT_NO_FATAL_FAILURE(chooseFromContextMenu("Up", 1, "Coverage Graph"));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("contig-coverage-graph").string()});
    ScreenPixels::XScreen screen;
    const int graph = editorColours();
    EXPECT_NE(graph, bases) << "the window still shows the bases";

    // The window's zoom, asked for by a script, makes it as wide as the screen allows and the
    // graph 250 pixels high, whatever the window's height was: the same zoomed height from a low
    // and from a tall window, well short of the screen's.
    ASSERT_EQ(client({"get", "name", "window", "1"}), kEditorTitle);
    const auto zoomedFrom = [&](const std::string& bottom) {
        EXPECT_EQ(client({"set-bounds", "80", "40", bottom, "640", "window", "1"}), "");
        EXPECT_EQ(client({"set", "pzum", "true", "window", "1"}), "");
        std::istringstream bounds(client({"get", "pbnd", "window", "1"}));
        int top = 0, left = 0, bottom2 = 0, right = 0;
        bounds >> top >> left >> bottom2 >> right;
        return std::pair<int, int>{right - left, bottom2 - top};
    };
    const auto [lowWidth, lowHeight] = zoomedFrom("300");
    const auto [tallWidth, tallHeight] = zoomedFrom("700");
    EXPECT_EQ(lowHeight, tallHeight) << "the zoomed height follows the window's own";
    EXPECT_GT(lowHeight, 250);
    EXPECT_LT(lowHeight, 400) << "the zoom filled the screen's height";
    EXPECT_GT(lowWidth, 1000) << "the zoom kept the window narrow";
    EXPECT_EQ(lowWidth, tallWidth);

    // The right button over the graph: the click reaches the window, and no menu comes up.
    {
        auto [x, y] = contentPoint(log_, kEditorTitle, 40, 150);
        pointerTo(x, y);
        const int opened = occurrences(log_, "menu \"Contig\" open");
        const std::size_t mark = logMark(log_);
        xdotool({"click", "3"});
        // The window tells the right button's release (its press goes in as a Control-click).
        ASSERT_TRUE(programGotInput(log_, mark, std::string("mouse up in \"") + kEditorTitle + "\"", {})) << readFile(log_);
        // The socket answers from the run loop once the click has been handled.
        (void)client({"count", "windows"});
        EXPECT_EQ(occurrences(log_, "menu \"Contig\" open"), opened) << "a menu for the rows over the coverage graph";
    }

    // The graph's tool strip: Hide, Bases, Overview, Summary, Restriction Map. Its Overview button,
    // then the export.
    {
        const std::size_t mark = logMark(log_);
        auto [x, y] = contentPoint(log_, kEditorTitle, kCoverageOverviewButton, kStripMiddle);
        pointerTo(x, y);
        xdotool({"click", "1"});
        ASSERT_TRUE(programGotInput(log_, mark, "mouse down at ", std::string(" in \"") + kEditorTitle + "\"")) << readFile(log_);
        (void)client({"count", "windows"});
    }
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("contig-coverage-overview").string()});
    EXPECT_NE(editorColours(), graph) << "the window still shows the coverage graph";
    const fs::path text = folder_ / "overview.txt";
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "File", "Export Overview as Text")) << readFile(log_);
    answerFileDialog(log_, "save", text);
    std::string written;
    for (int tries = 0; tries < 100 && written.find("read-3") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the file
        written = readFile(text);
    }
    for (const char* name : {"read-1", "read-2", "read-3"})
        EXPECT_NE(written.find(name), std::string::npos) << name << " is not in the export:\n" << written;
    // While it wrote, the export said so in its notice.
    EXPECT_TRUE(waitForText(log_, "shown \"Exporting\"")) << "no notice while the overview was written\n" << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
