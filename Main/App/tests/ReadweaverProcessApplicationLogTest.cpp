// Start-up and exit as the application log and the splash show them: the splash comes before the
// project window and stays for two seconds, and with the preference record's log switch on,
// "Readweaver Log" beside the program gets one entry at start-up and one at exit, each on its own
// line, the next run adding to them.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cctype>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr std::size_t kLogSwitch = 1778; // a big-endian 16-bit field of the preference record

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ReadweaverProcess, TheSplashComesFirstAndTheLogKeepsEachStartAndExit)
{
    programFile_ = mirrorProgram();
    const fs::path logFile = programFile_.parent_path() / "Readweaver Log";

    // The splash, untitled, shows before the project window, which follows it two seconds later.
    launch();
    ASSERT_TRUE(waitForText(log_, "shown \"\"")) << readFile(log_);
    const auto splash = std::chrono::steady_clock::now();
    EXPECT_EQ(readFile(log_).find("shown \"sample.rwp\""), std::string::npos) << "the project window came first";
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    EXPECT_GE(std::chrono::steady_clock::now() - splash, 1800ms);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_FALSE(fs::exists(logFile)) << "the log is off unless asked for";

    setPreferenceField(kLogSwitch, 1, 2);

    for (int run = 1; run <= 2; ++run) {
        const fs::path log = folder_ / ("run" + std::to_string(run) + ".log");
        launchOn(project_, log);
        ASSERT_TRUE(waitForText(log, "shown \"sample.rwp\"")) << readFile(log);
        const std::string shown = windowNamed("sample.rwp");
        xdotool({"windowactivate", "--sync", shown});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit(log);
        const std::vector<std::string> lines = LinesOf(readFile(logFile));
        ASSERT_EQ(lines.size(), std::size_t(2 * run)) << readFile(logFile);
        for (int entry = 0; entry < run; ++entry) {
            const std::string& started = lines[std::size_t(2 * entry)];
            const std::string& ended = lines[std::size_t(2 * entry + 1)];
            EXPECT_NE(started.find("Readweaver started."), std::string::npos) << started;
            EXPECT_NE(ended.find("Readweaver quit."), std::string::npos) << ended;
            // The date and the time lead each entry: digits, no placeholder left.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(started[0]))) << started;
            EXPECT_EQ(started.find('^'), std::string::npos) << started;
        }
    }
}

} // namespace
