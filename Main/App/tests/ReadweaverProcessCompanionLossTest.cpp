// The companion CorvantServer as a person meets it when it cannot do what it is asked, or is gone:
// FastQC reports asked for while its web view cannot run (as root with the web engine's sandbox
// on) are refused in a message of its own, and the companion stays for the next command; a
// companion that has ended is told in Readweaver's message, after which Readweaver quits as the
// message says, with its save questions.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverCompanionLoss : public ReadweaverToolProcess {
protected:
    void TearDown() override
    {
        if (program_.pid > 0 && !program_.exited)
            for (pid_t child : companions())
                ::kill(child, SIGKILL);
        ReadweaverToolProcess::TearDown();
    }

    // The CorvantServer processes Readweaver started.
    std::vector<pid_t> companions() const
    {
        std::vector<pid_t> found;
        for (const auto& [pid, name] : runningChildren(program_.pid))
            if (name == "CorvantServer")
                found.push_back(pid);
        return found;
    }

    // Whether the process has ended (it is gone, or a zombie its parent has not reaped yet).
    static bool ended(pid_t pid)
    {
        const std::string stat = readFile(fs::path("/proc") / std::to_string(pid) / "stat");
        const std::size_t close = stat.rfind(')');
        return close == std::string::npos || stat.compare(close, 4, ") Z ") == 0 || stat.compare(close, 4, ") X ") == 0;
    }

    // A small report of the kind FastQC writes, in the reports folder of the case.
    fs::path writeReport()
    {
        const fs::path reports = folder_ / "reports";
        fs::create_directories(reports);
        const fs::path report = reports / "reads_fastqc.html";
        std::ofstream(report) << "<html><head><title>reads.fq FastQC Report</title></head><body><h1>reads.fq</h1></body></html>\n";
        return report;
    }

    // Assemble > View FastQC Reports, the report chosen in the file dialog. From the bottom of the
    // Assemble menu: Send RNA-Seq Results, Variant Calling, View FastQC Reports.
    void viewReport(const fs::path& report)
    {
        const int dialogsBefore = occurrences(log_, "file dialog open open");
        choose("Assemble", "View FastQC Reports");
        ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose View FastQC Reports")) << readFile(log_);
        ASSERT_TRUE(waitForMore(log_, "file dialog open open", dialogsBefore)) << readFile(log_);
        answerFileDialog(log_, "open", report);
    }

    // The visible X window with this whole name, once there is one within the limit.
    std::string visibleWindow(const std::string& title, std::chrono::seconds limit = 60s)
    {
        return visibleWindowMatching(title + "$", limit);
    }
};

// As root, without the switch that lets the web engine run unsandboxed, the companion cannot make a
// web view: asked for a report it says so in a box, and it is still there to show the box again
// for the next request. Readweaver says nothing of its own.
TEST_F(ReadweaverCompanionLoss, ReportsTheWebViewCannotShowAreRefusedAndTheCompanionStays)
{
    if (::geteuid() != 0 && ::getuid() != 0)
        GTEST_SKIP() << "the web engine refuses to run unsandboxed only for root";
    const fs::path report = writeReport();
    runtime_ = privateRuntime();
    // The rest of launchForTools, with the sandbox switch taken out of what the programs inherit.
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
                                            "RW_SCREENSHOT=" + screenshotPath("companion-loss").string(),
                                            "CORVANT_LOG=" + companionLog().string(), "RW_SCREEN_TRACE=1",
                                            "XDG_CONFIG_HOME=" + (folder_ / "config").string()};
    {
        fs::create_directories(folder_ / "documents");
        std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << (folder_ / "documents").string() << "\"\n";
    }
    start(program_, {programFile_.string(), project_.string()},
          environmentWith(environment, {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"}), log_);
    window_ = projectWindow();
    windowTitle_ = "sample.rwp";
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    const int alertsBefore = alertsSaying(log_);
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE("request " + std::to_string(request));
        viewReport(report);
        // The companion, started with the program, may still be coming up on a machine of two cores.
        // Its first window number: a window that goes while xdotool looks adds an X error's lines
        // to the answer, which were taken for the box.
        const std::string box = shownWindowNamed("FastQC Reports", 120s);
        ASSERT_FALSE(box.empty()) << readFile(companionLog()) << readFile(log_);
        EXPECT_FALSE(companions().empty()) << "the companion is still running";
        // A box just mapped refuses the activation until the window manager has taken it in
        // (xdotool finds no desktop of it before), which on a loaded machine takes a while.
        int status = -1;
        std::string said;
        const auto managed = std::chrono::steady_clock::now() + 30s;
        while (status != 0 && std::chrono::steady_clock::now() < managed) {
            said = run({"/usr/bin/xdotool", "windowactivate", "--sync", box}, &status);
            if (status != 0)
                std::this_thread::sleep_for(200ms); // the look period of this deadline wait
        }
        EXPECT_EQ(status, 0) << "the box takes the activation: " << said;
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone("FastQC Reports")) << readFile(companionLog());
        // Nothing shows that Readweaver will stay quiet: a message of its own is given a second.
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(alertsSaying(log_), alertsBefore) << "Readweaver has nothing to say\n" << readFile(log_);
    }
    EXPECT_EQ(occurrences(companionLog(), "openFastQcResultsViewers: refused"), 2) << readFile(companionLog());
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// The companion ends under Readweaver (killed, as a crash would end it). The next command that needs
// it says that Readweaver must shut down, and Readweaver then quits by itself; a project with
// changes is asked about first, and saved when the person says so.
TEST_F(ReadweaverCompanionLoss, ALostCompanionIsToldAndReadweaverQuitsWithItsSaveQuestion)
{
    const fs::path report = writeReport();
    const fs::path reads = folder_ / "lone.fasta";
    std::ofstream(reads) << ">added after the loss\nACGTTGCAACGT\n";
    // Here the report is shown: as root the web engine runs with its sandbox switched off.
    launchForTools("companion-loss", {"QTWEBENGINE_DISABLE_SANDBOX=1"});
    const int quietBefore = alertsSaying(log_);
    viewReport(report);
    // The companion is up once it has been asked for the report.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (companions().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200ms); // the look period of this deadline wait
    ASSERT_FALSE(companions().empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(companionLog(), "openFastQcResultsViewer: ")) << readFile(companionLog());
    ASSERT_FALSE(visibleWindow(".*/reports/reads_fastqc.html", 30s).empty()) << "the report's window\n" << readFile(companionLog());
    EXPECT_EQ(alertsSaying(log_), quietBefore) << readFile(log_);
    const std::vector<pid_t> killed = companions();
    for (pid_t companion : killed)
        ::kill(companion, SIGKILL);
    // The next command once the companions have ended.
    for (pid_t companion : killed) {
        const auto ends = std::chrono::steady_clock::now() + 10s;
        while (!ended(companion) && std::chrono::steady_clock::now() < ends)
            std::this_thread::sleep_for(kLookPeriod);
        ASSERT_TRUE(ended(companion)) << "the companion " << companion << " did not end within 10 s";
    }
    // A change for the save question to be about.
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);

    const int alertsBefore = alertsSaying(log_);
    viewReport(report);
    ASSERT_TRUE(waitForAlert(log_, alertsBefore, {}, 60s)) << readFile(log_);
    screenshot("companion-loss-1.png"); // the message
    const std::string message = alertActivated();
    ASSERT_FALSE(message.empty());
    xdotool({"key", "Return"});
    // The question is looked for once the message has left the screen.
    EXPECT_TRUE(alertGone(message)) << readFile(log_);
    // The quit asks about the untitled project's changes: Save (the default button), then the
    // save dialog names the file.
    const fs::path saved = folder_ / "saved.rwp";
    ASSERT_TRUE(waitForAlert(log_, alertsBefore + 1, {}, 60s)) << readFile(log_);
    screenshot("companion-loss-2.png"); // the save question
    ASSERT_FALSE(alertActivated().empty());
    // One Return, not answerAlertWithReturn: its Save opens the save dialog at once, and a second
    // Return there would take the offered name.
    xdotool({"key", "Return"});
    answerFileDialog(log_, "save", saved);
    expectCleanExit();
    ASSERT_TRUE(fs::exists(saved)) << readFile(log_);
}

} // namespace
