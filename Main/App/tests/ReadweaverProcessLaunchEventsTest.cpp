// The desktop's launch and reopen events over the scripting socket: 'rapp' leaves an open
// project alone; 'oapp' puts an untitled project in its place, but only after the open project's
// save question, whose Cancel keeps every change and tells the sender so (-128). Before, 'oapp'
// ran the File menu's New Project, default template and all.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class LaunchEvents : public ReadweaverProcess {
protected:
    std::string client(std::vector<std::string> words) { return scriptClient(runtime_, std::move(words), false); }
    // The socket's answer once it is `wanted`, or the last one when the time is up.
    std::string eventually(const std::vector<std::string>& words, const std::string& wanted)
    {
        std::string last;
        for (int tries = 0; tries < 100 && (last = client(words)) != wanted; ++tries)
            std::this_thread::sleep_for(200ms); // the look period of this twenty-second wait
        return last;
    }
    // The launch event sent while a question may come up: the answer arrives once it is answered.
    std::future<std::string> launchEvent() { return scriptClientLater(runtime_, {"launch"}); }
    fs::path runtime_;
};

TEST_F(LaunchEvents, LaunchReplacesTheProjectOnlyThroughItsSaveQuestion)
{
    runtime_ = privateRuntime();
    const std::string window = launchWithSocket(runtime_, "launch-events");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_EQ(client({"count", "fragments"}), "1");

    // Reopening a program with an open project changes nothing.
    EXPECT_EQ(client({"reopen"}), "");
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_FALSE(windowNamed("sample.rwp").empty());

    // A change, then the launch event: the save question comes, and Cancel keeps the project.
    EXPECT_EQ(client({"set-name", "kept read", "fragment", "lone read"}), "");
    const int questions = alertsSaying(log_);
    std::future<std::string> refused = launchEvent();
    ASSERT_TRUE(waitForAlert(log_, questions)) << readFile(log_);
    screenshot("launch-events-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));
    ASSERT_EQ(refused.wait_for(30s), std::future_status::ready);
    const std::string answer = refused.get();
    EXPECT_NE(answer.find("-128"), std::string::npos) << "a refused close is no success: " << answer;
    EXPECT_EQ(client({"get", "name", "fragment", "kept read"}), "kept read");
    EXPECT_EQ(client({"count", "fragments"}), "1");

    // A click on Don't Save (at the question's left): the untitled project takes the window's place.
    const int again = alertsSaying(log_);
    std::future<std::string> accepted = launchEvent();
    ASSERT_TRUE(waitForAlert(log_, again)) << readFile(log_);
    // The button's place once the window manager has put the question where the program says.
    auto [x, y] = contentPoint(log_, "", 120, 95);
    pointerTo(x, y);
    xdotool({"click", "1"});
    ASSERT_EQ(accepted.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(accepted.get(), "");
    ASSERT_TRUE(waitForText(log_, "shown \"Untitled Project\"")) << readFile(log_);
    EXPECT_EQ(eventually({"count", "fragments"}, "0"), "0");
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_TRUE(windowGone("sample.rwp"));
    screenshot("launch-events-2.png");

    // Unchanged, the untitled project goes without a question.
    EXPECT_EQ(client({"launch"}), "");
    EXPECT_EQ(alertsSaying(log_), again + 1) << readFile(log_);
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
