// A trace window keeps its keys after its sequence window was closed (Ctrl+W): Escape lays the
// trace out on one line, and a base letter asks whether to open the editor that would take it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// The content height the program last said for the window.
int lastHeight(const fs::path& log, const std::string& title)
{
    const std::string marker = "content \"" + title + "\" at ";
    const std::string text = readFile(log);
    const std::size_t at = text.rfind(marker);
    if (at == std::string::npos)
        return -1;
    std::istringstream line(text.substr(at + marker.size()));
    int x = 0, y = 0, width = 0, height = -1;
    std::string size;
    line >> x >> y >> size >> width >> height;
    return height;
}

TEST_F(ReadweaverProcess, ATraceWindowKeepsItsKeysWhenItsSequenceWindowCloses)
{
    const fs::path trace = "/usr/share/EMBOSS/test/data/abiview.abi";
    if (!fs::exists(trace))
        GTEST_SKIP() << trace << " is missing (emboss-test)";
    const fs::path runtime = privateRuntime();
    auto client = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words), false); };
    launch({"XDG_RUNTIME_DIR=" + runtime.string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+n"});
    ASSERT_TRUE(waitForText(log_, "shown \"Untitled Project\"")) << readFile(log_);
    window = windowNamed("Untitled Project");
    EXPECT_EQ(client({"open", trace.string()}), "");
    std::string count;
    for (int tries = 0; tries < 100 && (count = client({"count", "fragments"})) != "1"; ++tries)
        std::this_thread::sleep_for(200ms);
    ASSERT_EQ(count, "1") << readFile(log_);
    const std::string name = client({"get", "name", "fragment", "1"});

    // The sequence window by a double click, the trace from its Display menu (the last item).
    xdotool({"windowactivate", "--sync", window});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"" + name + "\"")) << readFile(log_);
    const std::string editor = windowNamed(name);
    xdotool({"windowactivate", "--sync", editor});
    openMenu(name, "Display");
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    const std::string title = "{Experimental Data} " + name;
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);

    // The sequence window closed with Ctrl+W; the trace window, left alone, brought forward.
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    ASSERT_TRUE(windowGone(name)) << readFile(log_);
    const std::string traceWindow = windowNamed(title);
    ASSERT_FALSE(traceWindow.empty());
    xdotool({"windowactivate", "--sync", traceWindow});
    std::this_thread::sleep_for(500ms);
    const int wrapped = lastHeight(log_, title);
    xdotool({"key", "Escape"});
    int oneLine = wrapped;
    for (int tries = 0; tries < 50 && oneLine == wrapped; ++tries) {
        std::this_thread::sleep_for(100ms);
        oneLine = lastHeight(log_, title);
    }
    EXPECT_LT(oneLine, wrapped) << "Escape did not lay the trace out on one line\n" << readFile(log_);

    // A base letter: the question whether to open the sequence editor (an alert); Escape says no.
    const int alerts = occurrences(log_, "shown \"\"");
    xdotool({"type", "c"});
    EXPECT_TRUE(waitForMore(log_, "shown \"\"", alerts)) << "no question for the letter typed\n" << readFile(log_);
    xdotool({"key", "Escape"});
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

}  // namespace
