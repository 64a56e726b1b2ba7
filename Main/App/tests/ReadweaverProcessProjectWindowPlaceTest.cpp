// The project window comes back where and as large as it was saved: made wider and taller through
// the window manager, saved with Ctrl+S and opened again, its content has the saved size, not the
// 600 x 400 a window that never read its saved rectangle would reopen at.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cstdlib>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The last size the trace gave the content of the window titled so.
std::pair<int, int> ContentSizeIn(const std::string& log, const std::string& title)
{
    const std::array<int, 4> content = lastContentOf(log, title);
    return {content[2], content[3]};
}

TEST_F(ReadweaverProcess, TheProjectWindowReopensAtItsSavedSize)
{
    launch();
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowsize", window, "900", "560"});
    std::pair<int, int> grown;
    for (int tries = 0; tries < 50 && (grown = ContentSizeIn(readFile(log_), "sample.rwp")).first < 850; ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_GE(grown.first, 850) << readFile(log_);
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyAndWait("sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const fs::path second = folder_ / "second.log";
    launchOn(project_, second);
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    // The size the program says once the window manager has placed the window.
    std::pair<int, int> reopened;
    for (int tries = 0; tries < 50 && std::abs((reopened = ContentSizeIn(readFile(second), "sample.rwp")).first - grown.first) > 4; ++tries)
        std::this_thread::sleep_for(100ms);

    EXPECT_NEAR(reopened.first, grown.first, 4) << readFile(second);
    EXPECT_NEAR(reopened.second, grown.second, 4) << readFile(second);
    xdotool({"windowactivate", "--sync", windowNamed("sample.rwp")});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
}

} // namespace
