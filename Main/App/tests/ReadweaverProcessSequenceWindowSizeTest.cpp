// The size of the last sequence window closed is a preference: a read's window made larger through
// the window manager and closed, the next run's window of another read opens as large, not at the
// size a window that never read the preference opens at.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cstdlib>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The last size the trace gave the content of the window titled so.
std::pair<int, int> SequenceWindowContentSize(const fs::path& log, const std::string& title)
{
    const std::array<int, 4> content = lastContentOf(readFile(log), title);
    return {content[2], content[3]};
}

TEST_F(ReadweaverToolProcess, TheNextSequenceWindowOpensAsLargeAsTheLastOneClosed)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-window-size", "read-1 the first read", "ACGTACGTTTGACCAGGTACCA", editor));
    const std::pair<int, int> opened = SequenceWindowContentSize(log_, "read-1");
    ASSERT_GT(opened.first, 0) << readFile(log_);
    const int wider = opened.first + 160, taller = opened.second + 120;
    xdotool({"windowsize", editor, std::to_string(wider), std::to_string(taller)});
    std::pair<int, int> grown;
    for (int tries = 0; tries < 50 && (grown = SequenceWindowContentSize(log_, "read-1")).first < opened.first + 100; ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_GE(grown.first, opened.first + 100) << readFile(log_);
    screenshot("sequence-window-size-1.png");
    ASSERT_TRUE(activate(editor, "read-1"));
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    ASSERT_TRUE(windowGone("read-1")) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();

    // The next run: another read, opened as a person opens it, in a window of the size kept.
    const fs::path second = folder_ / "second.log";
    const fs::path runtime = privateRuntime();
    launchOn(project_, second, {"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("sequence-window-size-next").string()});
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    const std::string window = windowNamed("sample.rwp");
    ASSERT_TRUE(activate(second, window, "sample.rwp"));
    // The sample project's second row (16 below the first) is its lone read.
    const auto row = contentPoint(second, "sample.rwp", 60, 74 + 16);
    pointerTo(row.first, row.second);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitForText(second, "shown \"lone read\"")) << readFile(second);
    std::pair<int, int> reopened;
    for (int tries = 0; tries < 50 && std::abs((reopened = SequenceWindowContentSize(second, "lone read")).first - grown.first) > 4; ++tries)
        std::this_thread::sleep_for(100ms);
    screenshot(second, "sequence-window-size-next-1.png");
    EXPECT_NEAR(reopened.first, grown.first, 4) << readFile(second);
    EXPECT_NEAR(reopened.second, grown.second, 4) << readFile(second);
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit(second);
}

} // namespace
