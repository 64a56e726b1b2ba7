// FastQC run on five reads files with its reports to be viewed: the companion first asks which of
// the five to open ("Report Selection", the reports listed sorted whatever order the files were
// added in), and only the ones the person picks with the keys open, each in a window of its own;
// the question cancelled the next time, none opens. The question's list shows each report's whole
// path, judged by the X server's pixels.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReportSelectionRoad : public ReadweaverToolProcess {
protected:
    static constexpr const char* kFastQcDialog = "Quality Control Using FastQC";
    // "Add Files" at the right of the dialog's file list, and "Change Location..." of its
    // results folder group.
    static constexpr std::pair<int, int> kAddReadsFiles{440 + 50, 30 + 10};
    static constexpr std::pair<int, int> kChangeReportsFolder{10 + 540 - 170 + 75, 190 + 70 + 10};

    // How many visible X windows have names matching the pattern, once `count` of them are
    // there within the limit (or as many as there are when it is up).
    int viewersNamed(const std::string& pattern, int count, std::chrono::seconds limit = 60s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int seen = 0;
        do {
            int status = -1;
            const std::string found = run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", pattern}, &status);
            seen = int(countOf(found, "\n"));
            if (seen >= count)
                break;
            std::this_thread::sleep_for(200ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return seen;
    }
    // Assemble > FastQC Quality Control, the files added through "Add Files", the reports
    // folder chosen, and Analyze with the reports to be viewed, as the dialog offers.
    void runFastQc(const std::vector<fs::path>& files, const fs::path& reports)
    {
        const int shown = occurrences(log_, "shown \"" + std::string(kFastQcDialog) + "\"");
        choose("Assemble", "FastQC Quality Control");
        ASSERT_TRUE(waitForMore(log_, "shown \"" + std::string(kFastQcDialog) + "\"", shown, 60s)) << readFile(log_);
        for (const fs::path& file : files) {
            const int chosen = occurrences(log_, "file dialog open chose " + file.string());
            clickAt(kFastQcDialog, kAddReadsFiles.first, kAddReadsFiles.second);
            answerFileDialog(log_, "open", file);
            ASSERT_TRUE(waitForMore(log_, "file dialog open chose " + file.string(), chosen));
            ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + file.string()));
        }
        const int folders = occurrences(log_, "file dialog folder chose " + reports.string());
        clickAt(kFastQcDialog, kChangeReportsFolder.first, kChangeReportsFolder.second);
        answerFileDialog(log_, "folder", reports);
        ASSERT_TRUE(waitForMore(log_, "file dialog folder chose " + reports.string(), folders));
        ASSERT_TRUE(programIdleAfter(log_, "file dialog folder chose " + reports.string()));
        xdotool({"key", "Return"});
    }
    // How far, in pixels, the letters of the question's list end inside the list's right edge, as
    // the X server shows it with nothing selected: the list is the window's white area (the rows
    // more than half white, the columns white over more than 60 of them), its letters the dark
    // pixels in it. An entry cut to the list's width runs on to the edge; -1 when no list or
    // letters show.
    static int roomRightOfTheEntries(const std::string& window)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.place(std::stoul(window), &area))
            return -1;
        const std::vector<unsigned long> pixels = screen.pixels(area);
        if (pixels.empty())
            return -1;
        const auto at = [&](int x, int y) { return pixels[std::size_t(y) * std::size_t(area.width) + std::size_t(x)]; };
        std::vector<int> listRows;
        for (int y = 0; y < area.height; ++y) {
            int white = 0;
            for (int x = 0; x < area.width; ++x)
                white += at(x, y) == 0xFFFFFF ? 1 : 0;
            if (white > area.width / 2)
                listRows.push_back(y);
        }
        int listRight = -1, inkRight = -1;
        for (int x = 0; x < area.width; ++x) {
            int white = 0;
            for (int y : listRows)
                white += at(x, y) == 0xFFFFFF ? 1 : 0;
            if (white <= 60)
                continue;
            listRight = x;
            for (int y : listRows) {
                const unsigned long pixel = at(x, y);
                if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128)
                    inkRight = x;
            }
        }
        return listRight < 0 || inkRight < 0 ? -1 : listRight - inkRight;
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
};

TEST_F(ReportSelectionRoad, FiveReportsAskWhichToOpenAndOnlyThoseChosenOpen)
{
    const SimulatedSample simulation;
    const fs::path sample = folder_ / "sample.fq";
    simulation.write(folder_ / "genome.fasta", sample);
    // Added out of order: the question lists them sorted.
    std::vector<fs::path> files;
    for (const char* name : {"e-reads.fq", "c-reads.fq", "a-reads.fq", "d-reads.fq", "b-reads.fq"}) {
        files.push_back(folder_ / name);
        fs::copy_file(sample, files.back());
    }
    const fs::path reports = folder_ / "reports";
    fs::create_directories(reports);
    // As root the web engine shows a report only with its sandbox switched off.
    ASSERT_NO_FATAL_FAILURE(launchForTools("report-selection", {"QTWEBENGINE_DISABLE_SANDBOX=1"}));
    ASSERT_NO_FATAL_FAILURE(runFastQc(files, reports));

    const std::string question = shownWindowNamed("Report Selection", 240s);
    ASSERT_FALSE(question.empty()) << readFile(log_) << "\n" << readFile(companionLog());
    for (const char* name : {"a", "b", "c", "d", "e"})
        EXPECT_TRUE(fs::exists(reports / (std::string(name) + "-reads_fastqc.html"))) << name;
    xdotool({"windowactivate", "--sync", question});
    rootShot("report-selection-1"); // "You have generated 5 reports. ...", a to e, Open dimmed
    // The reports share their long folder: cut to the list's own width, no entry showed a name.
    EXPECT_GE(settledMeasure([&] { return roomRightOfTheEntries(question); }), 15) << "the list cuts the report paths short";
    // The first two of the sorted list, then Open Selected Reports, the default button.
    xdotool({"key", "Home"});
    xdotool({"key", "shift+Down"});
    rootShot("report-selection-2");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Report Selection"));

    // (A viewer's window may be more than one X window of that name: the web view's own.)
    EXPECT_GE(viewersNamed("reports/[ab]-reads_fastqc.html$", 2), 2) << readFile(companionLog());
    rootShot("report-selection-3");
    EXPECT_EQ(occurrences(companionLog(), "openFastQcResultsViewer: \""), 2) << readFile(companionLog());
    EXPECT_TRUE(waitForText(companionLog(), "openFastQcResultsViewer: \"" + (reports / "a-reads_fastqc.html").string()));
    EXPECT_TRUE(waitForText(companionLog(), "openFastQcResultsViewer: \"" + (reports / "b-reads_fastqc.html").string()));


    // Again, and this time the question is cancelled: no report opens.
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_NO_FATAL_FAILURE(runFastQc(files, reports));
    const std::string again = shownWindowNamed("Report Selection", 240s);
    ASSERT_FALSE(again.empty()) << readFile(log_) << "\n" << readFile(companionLog());
    xdotool({"windowactivate", "--sync", again});
    xdotool({"key", "Home"});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Report Selection"));
    EXPECT_EQ(occurrences(companionLog(), "openFastQcResultsViewer: \""), 2) << "Cancel opened nothing\n" << readFile(companionLog());

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
