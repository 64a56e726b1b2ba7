// Project > Send to RW Zerodivovav as a person meets it where RW Zerodivovav's web views cannot run
// (as root with the web engine's sandbox on): the launcher's choice of a new session for
// individual sequences ends in the session's window, RW Zerodivovav stays, and the project keeps
// the session. Readweaver has nothing to say.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/ContigModel/CProject.h"

#include <algorithm>
#include <fstream>


namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverZerodivovavHandover : public ReadweaverToolProcess {
protected:
    void TearDown() override
    {
        if (program_.pid > 0 && !program_.exited)
            for (pid_t child : children())
                ::kill(child, SIGKILL);
        // RW Zerodivovav outlives a Readweaver that ended early.
        for (pid_t companion : zerodivovav_)
            if (::kill(companion, 0) == 0)
                ::kill(companion, SIGKILL);
        ReadweaverToolProcess::TearDown();
    }

    std::vector<pid_t> children() const
    {
        std::vector<pid_t> pids;
        for (const auto& [pid, name] : runningChildren(program_.pid))
            pids.push_back(pid);
        return pids;
    }
    bool zerodivovavRunning()
    {
        bool running = false;
        for (const auto& [pid, name] : runningChildren(program_.pid))
            if (name.rfind("RW Zerodivo", 0) == 0) {
                running = true;
                if (std::find(zerodivovav_.begin(), zerodivovav_.end(), pid) == zerodivovav_.end())
                    zerodivovav_.push_back(pid);
            }
        return running;
    }
    std::vector<pid_t> zerodivovav_;

};

TEST_F(ReadweaverZerodivovavHandover, ANewIndividualSessionOpensWhereWebViewsCannotRun)
{
    if (::geteuid() != 0 && ::getuid() != 0)
        GTEST_SKIP() << "the web engine refuses to run unsandboxed only for root";
    runtime_ = privateRuntime();
    const fs::path temporary = folder_ / "tmp";
    fs::create_directories(temporary);
    fs::create_directories(folder_ / "documents");
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << (folder_ / "documents").string() << "\"\n";
    const std::vector<std::string> environment = {
        "XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
        "XDG_CACHE_HOME=" + (folder_ / "cache").string(), "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
        "TMPDIR=" + temporary.string(), "RW_SCREENSHOT=" + screenshotPath("handover").string(),
        "CORVANT_LOG=" + companionLog().string(), "RW_SCREEN_TRACE=1",
        // Nothing of the session reaches the internet.
        "ZERODIVOVAV_WEB_URL=http://127.0.0.1:9/", "ZERODIVOVAV_BLAST_URL=http://127.0.0.1:9/"};
    start(program_, {programFile_.string(), project_.string()},
          environmentWith(environment, {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"}), log_);
    window_ = projectWindow();
    windowTitle_ = "sample.rwp";
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    // The lone read (the project's second row) selected, then Project > Send to RW Zerodivovav.
    xdotool({"windowactivate", "--sync", window_});
    auto [x, y] = contentPoint(log_, "sample.rwp", 25, 74 + 16);
    pointerTo(x, y);
    xdotool({"click", "1"});
    // Alerts by their words: the status notice of the send is an untitled window too.
    const int alertsBefore = occurrences(log_, "alert says \"");
    choose("Project", "Send to RW Zerodivovav");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Send to RW Zerodivovav")) << readFile(log_);

    const std::string launcher = visibleWindowMatching("Session Launcher$", 90s);
    ASSERT_FALSE(launcher.empty()) << readFile(log_);
    // The keys once the launcher has the activation and holds still (keys sent while it is still
    // laying itself out are lost); asked again while the launcher stays.
    std::string session;
    for (int attempt = 0; attempt < 3 && session.empty(); ++attempt) {
        xdotool({"windowactivate", "--sync", launcher});
        (void)windowHoldsStill(launcher);
        xdotool({"key", "space"});
        xdotool({"key", "Return"});
        session = visibleWindowMatching("Readweaver Zerodivovav Individual:  sample : ", 30s);
        if (session.empty() && visibleWindowMatching("Session Launcher$", 1s).empty())
            break;
    }
    EXPECT_FALSE(session.empty()) << readFile(log_);
    // The test: the hand-over holds for a while (the companion stays up, nothing is said).
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(zerodivovavRunning()) << "RW Zerodivovav is still there\n" << readFile(log_);
    EXPECT_EQ(occurrences(log_, "alert says \""), alertsBefore) << "Readweaver has nothing to say\n" << readFile(log_);

    ASSERT_TRUE(activate(window_, "sample.rwp"));
    ASSERT_TRUE(keyAndWait("sample.rwp", "ctrl+s"));

    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Individual:  sample : ")) << "RW Zerodivovav closes with the project";
    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    EXPECT_EQ(project->GetDeroraraduvSessions().size(), 1u) << "the project keeps the session";
}

} // namespace
