// Readweaver's clipboard is the desktop's: bases copied in a contig editor can be pasted by another
// program (xclip reads the X clipboard), and a text another program copied is what Show Clipboard
// shows, in its window of scroll bars and size box, drawn on the screen.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

using ReadweaverDesktopClipboard = ReadweaverContigRoad;

// What another program reads from the X clipboard, once it holds the text (or the last read).
std::string systemClipboard(const std::string& wanted)
{
    std::string last;
    for (int tries = 0; tries < 50; ++tries) {
        last = run({"/usr/bin/xclip", "-o", "-selection", "clipboard"});
        if (last == wanted)
            break;
        std::this_thread::sleep_for(200ms); // the look period of this ten-second wait
    }
    return last;
}

TEST_F(ReadweaverDesktopClipboard, CopyReachesOtherProgramsAndTheirTextIsShownAsTheClipboard)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("clipboard-desktop").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    // Read 1's bases 4 to 7 (TACG): a click on the first, Shift and a click on the last, Ctrl+C.
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    auto [fromX, fromY] = cellPoint(1, 3);
    auto [toX, toY] = cellPoint(1, 6);
    pointerTo(fromX, fromY);
    xdotool({"click", "1"});
    pointerTo(toX, toY);
    const std::size_t extended = logMark(log_);
    xdotool({"keydown", "shift"});
    xdotool({"click", "1"});
    xdotool({"keyup", "shift"});
    // The copy once the program has handled the Shift-click that made the selection.
    ASSERT_TRUE(programTookInput(log_, extended, "mouse down at ", std::string(" in \"") + kEditorTitle + "\""));
    xdotool({"key", "--clearmodifiers", "ctrl+c"});
    EXPECT_EQ(systemClipboard("TACG"), "TACG") << readFile(log_);

    // Another program's text (xclip keeps it on the clipboard until another takes it over).
    const fs::path text = folder_ / "copied.txt";
    std::ofstream(text) << "GATTACA from another program";
    (void)run({"/usr/bin/xclip", "-i", "-selection", "clipboard", text.string()});
    ASSERT_TRUE(waitForText(log_, "clipboard taken 28 bytes")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    ASSERT_TRUE(windowGone(kEditorTitle)) << readFile(log_);

    // Edit > Show Clipboard from the project window (Up from the menu's end: Text Style, then it).
    xdotool({"windowactivate", "--sync", window_});
    openMenu("sample.rwp", "Edit");
    xdotool({"key", "Up"});
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Edit\" chose Show Clipboard")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Clipboard\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Clipboard\""));
    const auto [left, top] = contentPoint(log_, "Clipboard", 0, 0);
    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    ASSERT_TRUE(screen.place(screen.find("Clipboard"), &area));
    screenshot("clipboard-desktop-1.png");
    const int width = area.x + area.width - left, height = area.y + area.height - top;
    // The text at the top left, the vertical scroll bar along the right edge and the horizontal
    // one along the bottom: each shows more than the window's white once the X server shows the
    // program's drawing.
    const auto drawn = [&](const ScreenPixels::Area& part) {
        return measureUntil([&] { return screen.colours(part, 1); }, [](int colours) { return colours > 1; });
    };
    EXPECT_GT(drawn({left + 2, top + 2, 200, 16}), 1) << "no text shown";
    EXPECT_GT(drawn({left + width - 15, top + 20, 15, 60}), 1) << "no vertical scroll bar";
    EXPECT_GT(drawn({left + 20, top + height - 15, 60, 15}), 1) << "no horizontal scroll bar";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

}  // namespace
