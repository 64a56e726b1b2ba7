// The clipboard window as a real process: Show Clipboard from the Edit menu opens it, choosing it
// again hides it, and the program quits cleanly.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <sstream>

using namespace ReadweaverProcessTesting;

namespace {

// Waits until the text occurs at least count times in the file; false after the limit.
bool waitForCount(const fs::path& path, const std::string& text, int count, std::chrono::milliseconds limit = 30s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        const std::string log = readFile(path);
        int seen = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++seen;
        if (seen >= count)
            return true;
        std::this_thread::sleep_for(100ms); // the look period of this deadline wait
    }
    return false;
}

// The visible X windows with exactly that name, as xdotool lists them.
std::string visibleWindowsNamed(const std::string& name)
{
    int status = -1;
    return run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, &status);
}

// Show Clipboard makes the clipboard's window and shows it; Hide Clipboard hides it again.
TEST_F(ReadweaverProcess, ShowClipboardOpensAndHidesTheClipboardWindow)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("clipboard").string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string marker = "bar \"sample.rwp\" Edit at ";
    auto chooseShowClipboard = [&](int choice) {
        xdotool({"windowactivate", "--sync", window});
        ASSERT_TRUE(waitForText(log_, marker)) << readFile(log_);
        std::string text = readFile(log_);
        std::istringstream place(text.substr(text.rfind(marker) + marker.size()));
        int x = 0, y = 0, w = 0, h = 0;
        place >> x >> y >> w >> h;
        pointerTo(x + w / 2, y + h / 2);
        xdotool({"click", "1"});
        ASSERT_TRUE(waitForCount(log_, "menu \"Edit\" open", choice)) << readFile(log_);
        // Up from the menu's end: Text Style, then Show Clipboard.
        xdotool({"key", "Up"});
        xdotool({"key", "Up"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForCount(log_, "menu \"Edit\" chose Show Clipboard", choice)) << readFile(log_);
    };
    // The program tells of the window before the window manager has mapped it: wait for the
    // screen to show what was asked.
    auto clipboardShownBecomes = [&](bool shown) {
        for (int tries = 0; tries < 50; ++tries) {
            if (visibleWindowsNamed("Clipboard").empty() != shown)
                return true;
            std::this_thread::sleep_for(200ms); // the look period of this ten-second wait
        }
        return false;
    };
    chooseShowClipboard(1);
    ASSERT_TRUE(waitForText(log_, "shown \"Clipboard\"")) << readFile(log_);
    ASSERT_TRUE(clipboardShownBecomes(true)) << "Show Clipboard shows the window";
    screenshot("clipboard-1.png");

    chooseShowClipboard(2);
    EXPECT_TRUE(clipboardShownBecomes(false)) << "choosing Show Clipboard again hides the window";
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
