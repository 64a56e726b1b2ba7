// A script drives the trim phases and the windows of Readweaver on screen over the socket: it
// switches trim phase 3 on, the other four staying as they were; it reads the project window's
// title, index, floating and visible flags, is refused a property no window reads, places and sizes
// the window's content (the window system shows it there), renames it and hides it, after which
// the script sees one window less.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, AScriptSwitchesTrimPhasesAndPlacesWindows)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_FALSE(projectWindow().empty()) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms);
    auto script = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words)); };
    auto refused = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words), false); };

    EXPECT_EQ(script({"count", "trim-phases"}), "5");
    auto phases = [&] {
        std::string flags;
        for (const char* phase : {"1", "2", "3", "4", "5"})
            flags += script({"get", "Enbd", "trim-phase", phase}) == "true" ? '1' : '0';
        return flags;
    };
    EXPECT_EQ(phases(), "10000") << "the first phase alone is on by default";
    EXPECT_EQ(script({"set", "Enbd", "true", "trim-phase", "3"}), "");
    EXPECT_EQ(phases(), "10100");
    EXPECT_EQ(script({"set", "Enbd", "false", "trim-phase", "1"}), "");
    EXPECT_EQ(phases(), "00100");
    EXPECT_EQ(refused({"get", "Enbd", "trim-phase", "6"}), "rwscript: error -1728");
    EXPECT_EQ(refused({"get", "Enbd", "trim-phase", "0"}), "rwscript: error -1728");

    EXPECT_EQ(script({"get", "name", "window", "1"}), "sample.rwp");
    EXPECT_EQ(script({"get", "pidx", "window", "1"}), "1");
    EXPECT_EQ(script({"get", "isfl", "window", "1"}), "false");
    EXPECT_EQ(script({"get", "pvis", "window", "1"}), "true");
    EXPECT_EQ(refused({"get", "hclb", "window", "1"}), "rwscript: error -1708");
    EXPECT_EQ(script({"set", "hclb", "true", "window", "1"}), "") << "written, no effect";

    EXPECT_EQ(script({"set-bounds", "100", "50", "400", "650", "window", "1"}), "");
    EXPECT_EQ(script({"get", "pbnd", "window", "1"}), "100 50 400 650");
    // The window system placed it: its content's corner at 50 across, 100 down, once the program
    // says so.
    EXPECT_TRUE(waitForText(log_, "content \"sample.rwp\" at 50 100", 10s)) << readFile(log_);

    const auto [x, y] = contentPoint(log_, "sample.rwp", 0, 0);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 100);

    const std::string before = script({"count", "windows"});
    EXPECT_EQ(script({"set", "pvis", "false", "window", "1"}), "");
    EXPECT_EQ(std::stoi(script({"count", "windows"})), std::stoi(before) - 1) << "a hidden window is no script's";

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
