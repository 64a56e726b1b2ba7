// Project > Send to RW Zerodivovav where the RW Zerodivovav beside Readweaver starts but never
// takes a connection (a broken installation): the link waits out its connection attempts, starts
// it again and waits them out once more; then the person is told that nothing was sent, not "An
// unknown exception has been caught in Readweaver.", and the quit ends the one still running.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The ids the stand-in wrote, one a line, each time it was started.
std::vector<pid_t> NotListeningStandInStarts(const fs::path& launches)
{
    std::istringstream lines(readFile(launches));
    std::vector<pid_t> started;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            started.push_back(pid_t(std::atoi(line.c_str())));
    return started;
}

class ReadweaverZerodivovavNotListening : public ReadweaverToolProcess {
protected:
    void TearDown() override
    {
        // A case that ends early leaves the stand-ins sleeping.
        for (const pid_t started : NotListeningStandInStarts(launches_))
            if (started > 0 && processName(started) == "sleep")
                ::kill(started, SIGKILL);
        ReadweaverToolProcess::TearDown();
    }

    fs::path launches_;
};

TEST_F(ReadweaverZerodivovavNotListening, NothingSentIsToldAfterTheWaitsAndTheQuitEndsIt)
{
    // The program in a folder of the case's own, with an RW Zerodivovav beside it that notes its
    // process id and sleeps without listening.
    programFile_ = mirrorProgram();
    const fs::path standInFolder = programFile_.parent_path().parent_path() / "RW Zerodivovav";
    fs::create_directories(standInFolder);
    launches_ = folder_ / "launches";
    const fs::path standIn = standInFolder / "RW Zerodivovav";
    std::ofstream(standIn) << "#!/bin/sh\necho $$ >> '" << launches_.string() << "'\nexec sleep 300\n";
    fs::permissions(standIn, fs::perms::owner_all);

    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "CORVANT_LOG=" + companionLog().string(), "RW_SCREENSHOT=" + screenshotPath("not-listening").string()});
    window_ = projectWindow();
    windowTitle_ = "sample.rwp";
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    // The contig's row selected, then the menu item, as a person sends it.
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp");
    const int alertsBefore = occurrences(log_, "shown \"\"");
    choose("Project", "Send to RW Zerodivovav");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Send to RW Zerodivovav")) << readFile(log_);
    const auto chosen = std::chrono::steady_clock::now();

    const std::string told = "RW Zerodivovav did not take the connection, even after it was started again, so nothing "
                             "was sent to it.  Please try again in a moment; if it still does not answer, re-install "
                             "Readweaver.";
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | " + told + "\"", 60s)) << readFile(log_);
    const auto waited = std::chrono::steady_clock::now() - chosen;
    // Twice half a second and ten more half seconds of attempts, with the restart between them.
    EXPECT_GE(waited, 11s) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "An unknown exception"), 0) << readFile(log_);
    EXPECT_GT(occurrences(log_, "shown \"\""), alertsBefore) << readFile(log_);

    // Started once at the send and once again after the first round of attempts; the first one was
    // ended before the second came.
    const std::vector<pid_t> started = NotListeningStandInStarts(launches_);
    ASSERT_EQ(started.size(), 2u) << readFile(launches_);
    EXPECT_TRUE(processGone(started[0], 10s)) << "the first RW Zerodivovav still runs";
    EXPECT_EQ(processName(started[1]), "sleep") << "the second RW Zerodivovav is kept for the next send";

    screenshot("not-listening-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // The quit ends the RW Zerodivovav that never answered, rather than leaving it behind.
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_TRUE(processGone(started[1], 10s)) << "RW Zerodivovav outlived the quit";
    EXPECT_EQ(NotListeningStandInStarts(launches_).size(), 2u) << "started again for the quit";
}

} // namespace
