// The mtDNA validation window's warnings list as a person reads it, judged by the X server's
// pixels: two profile contigs over a reference without the circular genome size, Assemble >
// Validate mtDNA Profiles…, the rCRS file chosen. Its two warnings, each far wider than the list,
// stand whole in it without scrolling: wrapped into lines, each line ending left of the vertical
// scroll bar, not one line running on under the bar, to be read only with the horizontal scroll
// bar ("The Reference Sequence do…").
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The warnings list in the window's content (its template's item): a framed scroll pane with both
// bars, 16 pixels each; the rows 16 high from its top inside the frame.
constexpr int kListLeft = 415, kListTop = 278, kListRight = 600, kListBottom = 438, kBarWidth = 16, kWarningRowHeight = 16;

class ReadweaverMitoWarnings : public ReadweaverToolProcess {
protected:
    // The dark pixels (text) of each column of a row of the list (the first 0), as the X server
    // shows them, from the frame's inner left edge to the vertical bar's left edge.
    std::vector<int> rowInk(const std::string& title, int row)
    {
        const auto [x, y] = contentPoint(log_, title, kListLeft + 1, kListTop + 1 + row * kWarningRowHeight);
        const int width = kListRight - kBarWidth - kListLeft - 1;
        std::vector<int> ink(std::size_t(width), 0);
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {};
        const std::vector<unsigned long> pixels = screen.pixels(ScreenPixels::Area{x, y, width, kWarningRowHeight});
        if (pixels.size() != std::size_t(width) * kWarningRowHeight)
            return {};
        for (int line = 0; line < kWarningRowHeight; ++line)
            for (int column = 0; column < width; ++column) {
                const unsigned long pixel = pixels[std::size_t(line * width + column)];
                ink[std::size_t(column)] += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 120;
            }
        return ink;
    }
    // A row's dark pixels once two readings a moment apart agree.
    std::vector<int> settledRowInk(const std::string& title, int row)
    {
        std::vector<int> last = rowInk(title, row);
        for (const auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(100ms);
            std::vector<int> now = rowInk(title, row);
            if (now == last)
                return now;
            last = std::move(now);
        }
        return last;
    }
    void saveAndLaunch(CProject& project, const std::string& shot)
    {
        FSSpec location{};
        (void)FSSpecFromPOSIXPath(project_.string(), &location);
        ASSERT_TRUE(project.GetDatabase()->Save(&location));
        runtime_ = privateRuntime();
        windowTitle_ = "sample.rwp";
        window_ = launchWithSocket(runtime_, shot);
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
};

TEST_F(ReadweaverMitoWarnings, TheWarningsEndIsShownBesideTheScrollBar)
{
    // A text shaped as the rCRS, and two profiles each a copy of it with one read over HV2.
    std::string rcrs(16569, 'A');
    std::mt19937 random(16569);
    for (char& base : rcrs)
        base = "ACGT"[random() % 4];
    rcrs.replace(0, 20, "GATCACAGGTCTATCACCCT");
    rcrs.replace(rcrs.size() - 20, 20, "TTAAATAAGACATCACGATG");
    rcrs[3106] = 'N';
    const fs::path rcrsFile = folder_ / "rCRS.fasta";
    std::ofstream(rcrsFile) << ">rCRS\n" << rcrs << "\n";
    {
        CProjectFactory factory;
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        for (const char* analyst : {"Analyst A", "Analyst B"}) {
            HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
            contig->Rename(analyst, false);
            project->GetRootFolder()->AppendChild(contig.Get(), false, true);
            HXCounted<CPersistentAlignment> copy = addRead(*project, *contig, "rCRS", rcrs);
            HXCounted<CPersistentAlignment> read = addRead(*project, *contig, std::string(analyst) + " read", rcrs.substr(29, 371));
            read->GetRecord()->SetContigOffset(29);
            copy->SetAsReference(true, false);
            (void)contig->GetChildExtent();
            (void)contig->RecomputeAll();
        }
        ASSERT_NO_FATAL_FAILURE(saveAndLaunch(*project, "mito-warnings"));
    }
    selectAll();
    choose("Assemble", "Validate mtDNA Profiles");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Validate mtDNA Profiles")) << readFile(log_);
    answerFileDialog(log_, "open", rcrsFile);
    ASSERT_TRUE(waitForText(log_, "shown \"Validate mtDNA Profiles @ ", 120s)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::size_t at = text.find("shown \"Validate mtDNA Profiles @ ") + 7;
    const std::string title = text.substr(at, text.find('"', at) - at);
    xdotool({"windowactivate", "--sync", windowNamed(title)});

    // The first row drawn.
    const auto inked = [](const std::vector<int>& columns) { return std::count_if(columns.begin(), columns.end(), [](int n) { return n > 0; }); };
    std::vector<int> ink;
    for (const auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until && inked(ink) < 50;) {
        std::this_thread::sleep_for(200ms);
        ink = rowInk(title, 0);
    }
    rootShot("mito-warnings-1");
    ASSERT_GE(inked(ink), 50) << "the first warning is not drawn\n" << readFile(log_);

    // Every row that holds text ends clear of the vertical bar; the two sentences need several
    // rows at this width.
    constexpr int kRowsShown = (kListBottom - kBarWidth - kListTop - 2) / kWarningRowHeight;
    int rowsWithText = 0;
    for (int row = 0; row < kRowsShown; ++row) {
        const std::vector<int> columns = settledRowInk(title, row);
        ASSERT_FALSE(columns.empty());
        int lastInk = -1;
        for (int column = 0; column < int(columns.size()); ++column)
            if (columns[std::size_t(column)] > 0)
                lastInk = column;
        if (lastInk < 0)
            break;
        ++rowsWithText;
        EXPECT_LT(lastInk, int(columns.size()) - 3) << "row " << row << " runs on under the vertical scroll bar: its text is cut off";
    }
    EXPECT_GE(rowsWithText, 4) << "the two warnings are not wrapped into the list";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
