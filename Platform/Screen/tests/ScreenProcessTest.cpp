// The on-screen level as a person meets it: a small classic program (ScreenProbe) under an X
// server with openbox, driven with real keys and clicks (xdotool). Its windows are real windows
// with the classic title, its menu bar answers MenuSelect and MenuKey, a double-click on a view
// that tracks the mouse counts as one, the close button is the close box, and waiting for events
// costs no processor time.
#include "Platform/Screen/tests/ProcessDriver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace ProcessDriver;

RW_WITH_WINDOW_MANAGER();

class ScreenProbe : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server (ctest runs this under scripts/with-xvfb.sh)";
        log_ = fs::temp_directory_path() / ("rw-probe-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
        fs::remove(log_);
        std::vector<std::string> env{"RW_SCREEN_TRACE=1"};
        if (const char* keep = std::getenv("RW_KEEP_SCREENSHOTS"))
            env.push_back(std::string("RW_SCREENSHOT=") + keep + "/probe-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        start(probe_, {RW_SCREEN_PROBE}, environmentWith(env), log_);
        ASSERT_TRUE(waitForText(log_, "shown \"Probe\"")) << readFile(log_);
        std::string found = run({"/usr/bin/xdotool", "search", "--sync", "--name", "^Probe$"});
        window_ = found.substr(0, found.find('\n'));
        ASSERT_FALSE(window_.empty());
        xdotool({"windowactivate", "--sync", window_});
    }
    void TearDown() override
    {
        if (!HasFatalFailure() && !probe_.exited)
            probe_.wait(1s);
        fs::remove(log_);
    }

    void xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        int status = -1;
        run(args, &status);
        EXPECT_EQ(status, 0) << args[1];
    }
    // Where the trace says a title of the probe window's bar sits: x, y, width, height.
    std::vector<int> titlePlace(const std::string& title)
    {
        std::string key = "bar \"Probe\" " + title + " at ";
        if (!waitForText(log_, key))
            return {};
        std::string log = readFile(log_);
        std::istringstream place(log.substr(log.rfind(key) + key.size()));
        std::vector<int> r(4);
        place >> r[0] >> r[1] >> r[2] >> r[3];
        return r;
    }
    void clickAt(int x, int y, int repeat = 1)
    {
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
        if (repeat > 1)
            xdotool({"click", "--repeat", std::to_string(repeat), "--delay", "80", "1"});
        else
            xdotool({"click", "1"});
    }
    // The content's top-left on the screen (below the window's menu bar).
    std::pair<int, int> contentOrigin()
    {
        std::string geometry = run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window_});
        int x = 0, y = 0;
        std::istringstream lines(geometry);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("X=", 0) == 0)
                x = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0)
                y = std::stoi(line.substr(2));
        }
        std::vector<int> bar = titlePlace("File");
        return {x, bar.empty() ? y : bar[1] + bar[3]};
    }
    void expectQuit()
    {
        ASSERT_TRUE(waitForText(log_, "\nquit\n")) << readFile(log_);
        ASSERT_TRUE(probe_.wait(20s)) << readFile(log_);
        EXPECT_TRUE(WIFEXITED(probe_.status));
        EXPECT_EQ(WEXITSTATUS(probe_.status), 0);
        EXPECT_FALSE(sanitizerReported(readFile(log_))) << readFile(log_);
    }

    Child probe_;
    fs::path log_;
    std::string window_;
};

TEST_F(ScreenProbe, CommandKeysAreCtrlAndReachMenuKey)
{
    xdotool({"key", "--clearmodifiers", "ctrl+n"});
    EXPECT_TRUE(waitForText(log_, "key menu 128 1")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "shown \"Probe 2\"")) << "New Window made a second real window\n" << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

TEST_F(ScreenProbe, AMenuClickedInTheBarAnswersMenuSelectWithTheProgramsMarks)
{
    std::vector<int> edit = titlePlace("Edit");
    ASSERT_EQ(edit.size(), 4u) << readFile(log_);
    clickAt(edit[0] + edit[2] / 2, edit[1] + edit[3] / 2);
    ASSERT_TRUE(waitForText(log_, "menu \"Edit\" open")) << readFile(log_);
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForText(log_, "menu 129 1")) << readFile(log_);
    // Keys typed into the window reach it as key-down events with their characters.
    xdotool({"type", "--delay", "50", "ab"});
    EXPECT_TRUE(waitForText(log_, "key 97\nkey 98\n")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "alt+x"});
    EXPECT_TRUE(waitForText(log_, "key 120 option")) << readFile(log_);
    std::vector<int> file = titlePlace("File");
    clickAt(file[0] + file[2] / 2, file[1] + file[3] / 2);
    ASSERT_TRUE(waitForText(log_, "menu \"File\" open")) << readFile(log_);
    xdotool({"key", "Up"});  // from the top, Up wraps to Quit, the last item
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForText(log_, "menu 128 4")) << readFile(log_);
    expectQuit();
}

TEST_F(ScreenProbe, ADoubleClickOnATrackingViewIsOneDoubleClick)
{
    auto [x, y] = contentOrigin();
    clickAt(x + 200, y + 120, 2);
    EXPECT_TRUE(waitForText(log_, "click at ")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "double-click at ")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

TEST_F(ScreenProbe, TheFrameCloseButtonIsTheCloseBox)
{
    xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_TRUE(waitForText(log_, "\nclosed\n")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "menu bar window shown")) << readFile(log_);
    std::string bar = run({"/usr/bin/xdotool", "search", "--sync", "--name", "^Readweaver$"});
    bar = bar.substr(0, bar.find('\n'));
    ASSERT_FALSE(bar.empty());
    xdotool({"windowactivate", "--sync", bar});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// Waiting for events sleeps in the window system's loop: over two seconds of doing nothing the
// program uses next to no processor time.
TEST_F(ScreenProbe, WaitingForEventsUsesNoProcessorTime)
{
    auto cpuTicks = [&] {
        std::ifstream stat("/proc/" + std::to_string(probe_.pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long total = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15)
                total += std::stol(field);
        return total;
    };
    std::this_thread::sleep_for(2s);  // start-up and a screenshot, when one was asked for, are over
    long before = cpuTicks();
    std::this_thread::sleep_for(2s);
    long used = cpuTicks() - before;
    EXPECT_LT(used, long(sysconf(_SC_CLK_TCK)) / 5) << "more than a tenth of a core while idle";
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

}  // namespace
