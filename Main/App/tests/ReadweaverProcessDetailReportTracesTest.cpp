// A variance detail report of reads with chromatograms, made as a person makes it: two copies of a
// real trace assembled, bases typed over the second read's in the contig editor, the contig's
// bases table opened from the Assemble menu, its reports dialog opened with Ctrl+P, "Whole Table"
// and Variance Detail Report chosen and Return pressed. The report written into the temporary
// folder carries each differing base's chromatogram window as text, and the report viewer reads
// it back and draws the traces in colour, judged by the X server's pixels.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class ReadweaverDetailReportTraces : public ReadweaverContigTraceRoad {
protected:
    // The first file in the folder whose name starts with the prefix, once it is whole.
    static fs::path reportStartingWith(const fs::path& folder, const std::string& prefix)
    {
        for (const auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
            if (fs::exists(folder))
                for (const auto& entry : fs::directory_iterator(folder))
                    if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.path().extension() == ".xml") {
                        EXPECT_TRUE(fileWhole(entry.path())) << entry.path();
                        return entry.path();
                    }
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }
    // Whether the X window shows colour somewhere: a pixel far from grey (the trace channels are
    // drawn green, blue, black and red on white).
    static bool showsColour(const std::string& window)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.place(std::stoul(window), &area))
            return false;
        for (unsigned long pixel : screen.pixels(area)) {
            const int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF), blue = int(pixel & 0xFF);
            if (std::abs(red - green) > 80 || std::abs(green - blue) > 80)
                return true;
        }
        return false;
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }

    const std::string kTable = "Compare Bases to Top Sequence";
    const std::string kDialog = "Variance Table Reports";
};

TEST_F(ReadweaverDetailReportTraces, TheDetailReportCarriesTheTracesAndTheViewerDrawsThem)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    fs::copy_file(trace, folder_ / "read-a.ab1");
    fs::copy_file(trace, folder_ / "read-b.ab1");
    const std::string editor = assembleTracesAndOpenEditor("detail-report-traces", {folder_ / "read-a.ab1", folder_ / "read-b.ab1"});
    ASSERT_FALSE(editor.empty());

    // Bases typed over the second read's at column 60 until the two reads differ (a typed base
    // may be the one that was there).
    const std::string first = client({"get", "bases", "fragment", "1", "of", "contig", "1"});
    clickCell(2, 60);
    std::string second = first;
    for (const char* base : {"a", "c", "g"}) {
        ASSERT_TRUE(keyAndWait(kEditorTitle, base));
        second = client({"get", "bases", "fragment", "2", "of", "contig", "1"});
        if (second != first)
            break;
    }
    ASSERT_NE(first, second) << "the typed bases are the first read's own\n" << readFile(log_);

    // The contig selected in the project window, its bases table from the Assemble menu.
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_TRUE(clickFirstRowAndWait(log_, "Untitled Project"));
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Assemble", kTable)) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"" + kTable + "\"")) << readFile(log_);
    const std::string table = shownWindowNamed(kTable);
    ASSERT_TRUE(activate(table, kTable));
    rootShot("detail-report-traces-1");

    // Ctrl+P: the hint about the reports (Return), then the dialog; Whole Table, then the
    // format pop-up's third item, Variance Detail Report, and Return (Report).
    const std::size_t shownBefore = countOf(readFile(log_), "shown \"");
    ASSERT_TRUE(keyAndWait(kTable, "ctrl+p"));
    ASSERT_TRUE(waitForMore(log_, "shown \"", shownBefore)) << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"" + kDialog + "\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + kDialog + "\""));
    ASSERT_TRUE(clickAndWait(log_, kDialog, 60, 24));
    const std::size_t popped = logMark(log_);
    clickAt(kDialog, 200, 115);
    ASSERT_TRUE(popUpOpenAfter(log_, popped)) << "the format pop-up did not open\n" << readFile(log_);
    for (int press = 0; press < 3; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "chose Variance Detail Report")) << readFile(log_);
    ASSERT_TRUE(programTookInput(log_, popped, "menu \"", "\" chose Variance Detail Report"));
    rootShot("detail-report-traces-2");
    xdotool({"key", "Return"});

    const fs::path report = reportStartingWith(folder_ / "tmp", "VarianceDetailReport_");
    ASSERT_FALSE(report.empty()) << readFile(log_);
    const std::string xml = readFile(report);
    EXPECT_NE(xml.find("<ChromatogramData>"), std::string::npos) << "no chromatogram in the report";
    EXPECT_NE(xml.find(" Fragment base #"), std::string::npos) << "no picture of a read's base";
    // Each record's four channels of 321 samples.
    EXPECT_NE(xml.find(" 4 321 "), std::string::npos) << "the channels are not four windows of 321 samples";

    // The viewer shows the report, its chromatograms drawn from that text.
    std::string viewer;
    for (const auto until = std::chrono::steady_clock::now() + 60s; viewer.empty() && std::chrono::steady_clock::now() < until;) {
        viewer = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Variance Detail Report - VarianceDetailReport_"}));
        std::this_thread::sleep_for(200ms); // the look period of a wait for the viewer's window
    }
    ASSERT_FALSE(viewer.empty()) << "the report viewer shows no detail report\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", viewer});
    EXPECT_TRUE(measureUntil([&] { return showsColour(viewer) ? 1 : 0; }, [](int coloured) { return coloured == 1; }, 20s) == 1)
        << "the viewer drew no trace";
    rootShot("detail-report-traces-3");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
