// Project > Send to RW Zerodivovav where the RW Zerodivovav beside Readweaver starts but never
// takes a connection (a broken installation): the link waits out its connection attempts, starts
// it again and waits them out once more; then the person is told that nothing was sent, not "An
// unknown exception has been caught in Readweaver.", and the quit ends the one still running.
// All through the waits the notice "Please wait…" stands on the screen, drawn; it is gone when
// the person is told.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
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

// The notice as the X server shows it: the dark pixels (its words) of the untitled window of the
// program as large as the notice (300 by 50) that shows the most, or -1 when none is up. A window
// mapped but never drawn shows none, or nothing but dark.
int NotListeningNoticeInk()
{
    ScreenPixels::XScreen screen;
    if (!screen.open())
        return -1;
    int ink = -1;
    for (unsigned long window : screen.findEvery("")) {
        ScreenPixels::Area area;
        if (!screen.place(window, &area) || area.width != 300 || area.height != 50)
            continue;
        int dark = 0;
        for (unsigned long pixel : screen.pixels(area))
            dark += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100;
        ink = std::max(ink, dark);
    }
    return ink;
}

bool NotListeningNoticeDrawn(int ink) { return ink >= 30 && ink < 300 * 50 / 4; }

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
    const int alertsBefore = alertsSaying(log_);
    choose("Project", "Send to RW Zerodivovav");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Send to RW Zerodivovav")) << readFile(log_);
    const auto chosen = std::chrono::steady_clock::now();

    // The notice comes at once and stays drawn while the program waits on the link: looked at over
    // the first round of attempts and into the second (the waits together last 11 seconds).
    const std::string told = "RW Zerodivovav did not take the connection, even after it was started again, so nothing "
                             "was sent to it.  Please try again in a moment; if it still does not answer, re-install "
                             "Readweaver.";
    const int inkAtFirst = measureUntil(NotListeningNoticeInk, NotListeningNoticeDrawn, 5s);
    ASSERT_TRUE(NotListeningNoticeDrawn(inkAtFirst)) << "the notice's ink: " << inkAtFirst << "\n" << readFile(log_);
    // The trace names it a notice, not an untitled window as an alert or a question would be.
    EXPECT_EQ(occurrences(log_, "shown notice \"\"\nscreen: notice says \"Please wait\xE2\x80\xA6\""), 1) << readFile(log_);
    int looks = 0, undrawn = 0;
    bool shot = false;
    while (std::chrono::steady_clock::now() < chosen + 9s && occurrences(log_, told) == 0) {
        const int ink = NotListeningNoticeInk();
        ++looks;
        undrawn += NotListeningNoticeDrawn(ink) ? 0 : 1;
        if (!shot && std::chrono::steady_clock::now() > chosen + 3s) {
            run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("not-listening-wait").string()});
            shot = true;
        }
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    }
    EXPECT_GT(looks, 0);
    EXPECT_EQ(undrawn, 0) << "of " << looks << " looks at the notice during the wait";
    EXPECT_EQ(occurrences(log_, told), 0) << "told before the waits were over";
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | " + told + "\"", 60s)) << readFile(log_);
    const auto waited = std::chrono::steady_clock::now() - chosen;
    // Twice half a second and ten more half seconds of attempts, with the restart between them.
    EXPECT_GE(waited, 11s) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "An unknown exception"), 0) << readFile(log_);
    EXPECT_GT(alertsSaying(log_), alertsBefore) << readFile(log_);

    // Started once at the send and once again after the first round of attempts; the first one was
    // ended before the second came.
    const std::vector<pid_t> started = NotListeningStandInStarts(launches_);
    ASSERT_EQ(started.size(), 2u) << readFile(launches_);
    EXPECT_TRUE(processGone(started[0], 10s)) << "the first RW Zerodivovav still runs";
    EXPECT_EQ(processName(started[1]), "sleep") << "the second RW Zerodivovav is kept for the next send";

    // The notice has left once the person is told (the alert is no window of its size).
    EXPECT_EQ(measureUntil(NotListeningNoticeInk, [](int ink) { return ink < 0; }, 5s), -1) << "the notice stayed up with the alert";
    screenshot("not-listening-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // The quit ends the RW Zerodivovav that never answered, rather than leaving it behind.
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_TRUE(processGone(started[1], 10s)) << "RW Zerodivovav outlived the quit";
    EXPECT_EQ(NotListeningStandInStarts(launches_).size(), 2u) << "started again for the quit";
}

} // namespace
