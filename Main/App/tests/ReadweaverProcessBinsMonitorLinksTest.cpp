// The bins monitor of a finished multiplex Velvet run, as a person uses what it offers before
// Close: a click on a bin's "Open S1 log file" hands that bin's run log to the desktop's opener,
// a click on the Log File cell of the bin that had no reads opens nothing; Report shows the run's
// status report in the report viewer, which the program asks to quit when it quits itself.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverBinsMonitorLinks : public ReadweaverMultiplexRoad {
protected:
    // In the monitor's content: the status table's pane at (10, 120), its header 17 high, rows 16
    // high; the Log File column's link from 440 across. Report at (20, 340), 100 x 20.
    static constexpr int binRowMiddle(int row) { return 120 + 17 + 8 + 16 * row; }
    static constexpr int kLogLink = 440 + 30;

    // The desktop opener the program is given: it writes what it is handed, one line each.
    fs::path recordingOpener()
    {
        const fs::path opener = folder_ / "opener";
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (folder_ / "opened.txt").string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        return opener;
    }
    std::string opened() const { return readFile(folder_ / "opened.txt"); }
    // The finished runs' folders below the data home, once `count` of them are finished.
    std::vector<fs::path> finishedRuns(std::size_t count, std::chrono::seconds limit)
    {
        const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "Velvet";
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::vector<fs::path> finished;
        do {
            finished.clear();
            std::error_code ignored;
            for (fs::directory_iterator entry(runs, ignored), end; entry != end; entry.increment(ignored))
                if (fs::exists(entry->path() / "SUCCESS"))
                    finished.push_back(entry->path());
            if (finished.size() >= count)
                break;
            std::this_thread::sleep_for(500ms); // the look period of a wait for velvet
        } while (std::chrono::steady_clock::now() < deadline);
        return finished;
    }
};

TEST_F(ReadweaverBinsMonitorLinks, TheLogLinksAndTheReportOpenWhatTheySay)
{
    const SimulatedSample first;
    const SimulatedSample second({650, 1200, 1800, 2400});
    const fs::path reads = folder_ / "multiplexed.fq";
    const fs::path barcodes = folder_ / "barcodes.txt";
    writeMultiplexedReads(first, second, reads, barcodes);
    ASSERT_NO_FATAL_FAILURE(launchForTools("bins-links", {"READWEAVER_OPENER=" + recordingOpener().string()}));
    ASSERT_NO_FATAL_FAILURE(chooseMultiplexBinning());

    choose("Assemble", "Velvet Assembly");
    const std::string dialog = "Assemble Using Velvet with MID";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 30 + 10); // "Select Reads File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", reads));
    clickAt(dialog, 19 + 80, 80 + 10); // "Select Barcodes File"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", barcodes));
    // Debian's Velvet takes hash lengths up to 31.
    ASSERT_TRUE(clickAndWait(dialog, 20 + 30, 140 + 8));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "29"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 7));
    xdotool({"key", "Return"});

    const std::string monitor = "Assembling MID Data with Velvet";
    ASSERT_TRUE(waitForText(log_, "shown \"" + monitor + "\"", 60s)) << readFile(log_);
    const std::vector<fs::path> runs = finishedRuns(2, 240s);
    ASSERT_EQ(runs.size(), 2u) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(monitor), monitor));

    // The bin without reads has no log: a click there opens nothing.
    ASSERT_TRUE(clickAndWait(monitor, kLogLink, binRowMiddle(2)));
    ASSERT_TRUE(programIdleAfter(log_, "mouse down at "));
    // S1's link: its run's log goes to the opener. The monitor learns of a bin's end from the main
    // thread's next events, so the link may come a moment after the run's folder says SUCCESS: a
    // click that finds no link yet opens nothing, and the person clicks again.
    std::string given;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; given.empty() && std::chrono::steady_clock::now() < deadline;) {
        ASSERT_TRUE(clickAndWait(monitor, kLogLink, binRowMiddle(0)));
        for (const auto answered = std::chrono::steady_clock::now() + 3s; given.empty() && std::chrono::steady_clock::now() < answered;) {
            std::this_thread::sleep_for(100ms); // the look period of a wait for the opener
            given = opened();
        }
    }
    ASSERT_FALSE(given.empty()) << readFile(log_);
    std::string handed = given.substr(0, given.find('\n'));
    EXPECT_EQ(given.find_first_not_of('\n', handed.size()), std::string::npos) << "one click, one file\n" << given;
    if (handed.rfind("file://", 0) == 0)
        handed.erase(0, 7);
    const fs::path runLog = handed;
    EXPECT_TRUE(fs::is_regular_file(runLog)) << runLog;
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const fs::path& run) { return runLog.parent_path() == run; }))
        << runLog << " is no run's log";
    EXPECT_NE(readFile(runLog).find("S1"), std::string::npos) << "S1's link opens S1's log\n" << readFile(runLog);
    screenshot("bins-links-1.png");

    // Report: the status report in the viewer.
    const std::string report = "MultiplexStatusReport_";
    ASSERT_TRUE(clickAndWait(monitor, 20 + 50, 340 + 10));
    std::string viewer;
    for (const auto until = std::chrono::steady_clock::now() + 60s; viewer.empty() && std::chrono::steady_clock::now() < until;) {
        viewer = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", report}));
        std::this_thread::sleep_for(200ms); // the look period of a wait for the viewer's window
    }
    ASSERT_FALSE(viewer.empty()) << "the report viewer shows no status report\n" << readFile(log_);
    screenshot("bins-links-2.png");

    clickClose(monitor);
    ASSERT_TRUE(windowGone(monitor)) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_TRUE(windowGoneMatching(report)) << "the report viewer stays after the program quit";
}

} // namespace
