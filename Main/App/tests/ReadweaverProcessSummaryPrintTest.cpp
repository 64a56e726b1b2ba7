// A contig's summary printed as a person prints it: the contig opened, the strip's Summary button,
// File > Print Options… (offered in this view; Escape leaves it), then Ctrl+P and Return in the
// print dialog. The window lays its blocks out wider than the paper; printed, the blocks are as
// long as the page holds, so no base is lost at the paper's edge: on the first page, each of the
// first read's rows holds its bases and the next row goes on where it ends. The page used to show
// each block up to the paper's edge only, and the next block began a hundred bases later.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <random>
#include <sstream>
#include <string>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class ReadweaverSummaryPrint : public ReadweaverContigRoad {
protected:
    // The bases strip: Hide (60 wide, 10 in), Overview (80), Summary (80), 5 apart.
    static constexpr int kSummaryButton = 200;
};

TEST_F(ReadweaverSummaryPrint, EveryBaseOfTheSummaryIsOnPaper)
{
    std::mt19937 random(2026);
    const std::string bases = RandomBases(random, 600);
    ASSERT_FALSE(openContigProject("summary-print", {{"read-1", bases, 0}, {"read-2", bases.substr(300, 300), 300}}).empty());
    ASSERT_EQ(eventually({"get", "length", "contig", "1"}, "600"), "600") << readFile(log_);
    clickStrip(kSummaryButton);
    screenshot("summary-print-1.png");

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "File", "Print Options"));
    ASSERT_TRUE(waitForText(log_, "shown \"Print Options\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Print Options")});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Print Options")) << readFile(log_);

    const fs::path printed = folder_ / "documents" / (std::string(kEditorTitle) + ".pdf");
    (void)printFrontWindow(windowNamed(kEditorTitle), printed);
    (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", printed.string(),
               screenshotPath("summary-print-page").replace_extension().string()});
    int status = -1;
    const std::string page = run({"/usr/bin/pdftotext", "-layout", "-f", "1", "-l", "1", printed.string(), "-"}, &status);
    ASSERT_EQ(status, 0);
    // The first read's rows on the first page: "read-1", "#<first base>", then its bases in groups.
    // Each row holds the bases from its first one on, and the next row goes on where it ends.
    std::istringstream lines(page);
    std::size_t rows = 0, expectedStart = 1;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, position, group, letters;
        if (!(words >> name >> position) || name != "read-1" || position.size() < 2 || position[0] != '#')
            continue;
        while (words >> group)
            letters += group;
        const std::size_t start = std::size_t(std::stoul(position.substr(1)));
        EXPECT_EQ(start, expectedStart) << "the row before ended at base " << expectedStart - 1 << ":\n" << page;
        ASSERT_GE(start, 1u);
        EXPECT_EQ(letters, bases.substr(start - 1, letters.size())) << line;
        expectedStart = start + letters.size();
        ++rows;
    }
    EXPECT_GE(rows, 4u) << page;
    EXPECT_GE(expectedStart, 201u) << "the first page's rows reach on to base " << expectedStart - 1 << ":\n" << page;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
