// A contig's summary printed as a person prints it: the contig opened, the strip's Summary button,
// File > Print Options… (offered in this view; Escape leaves it), then Ctrl+P and Return in the
// print dialog. The window lays its blocks out wider than the paper; printed, the blocks are as
// long as the page holds, so no base is lost at the paper's edge, and the pages go on where the
// one before ends: on every page, each of the first read's rows holds its bases and the next row
// goes on where it ends, to the read's last base. The page used to show each block up to the
// paper's edge only, and the pages after the first came out empty.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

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
    // Long enough for three pages and more.
    const std::string bases = RandomBases(random, 4000);
    ASSERT_FALSE(openContigProject("summary-print", {{"read-1", bases, 0}, {"read-2", bases.substr(300, 3000), 300}}).empty());
    ASSERT_EQ(eventually({"get", "length", "contig", "1"}, "4000"), "4000") << readFile(log_);
    clickStrip(kSummaryButton);
    screenshot("summary-print-1.png");

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "File", "Print Options"));
    ASSERT_TRUE(waitForText(log_, "shown \"Print Options\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Print Options")});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Print Options")) << readFile(log_);

    const fs::path printed = folder_ / "documents" / (std::string(kEditorTitle) + ".pdf");
    (void)printFrontWindow(windowNamed(kEditorTitle), printed);
    for (const char* pageNumber : {"1", "2"})
        (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-f", pageNumber, "-l", pageNumber, "-singlefile", printed.string(),
                   screenshotPath("summary-print-page-" + std::string(pageNumber)).replace_extension().string()});
    int status = -1;
    const std::string text = run({"/usr/bin/pdftotext", "-layout", printed.string(), "-"}, &status);
    ASSERT_EQ(status, 0);
    // pdftotext ends every page with a form feed.
    std::vector<std::string> pages;
    for (std::size_t at = 0, end; (end = text.find('\f', at)) != std::string::npos; at = end + 1)
        pages.push_back(text.substr(at, end - at));
    ASSERT_GE(pages.size(), 3u) << text;
    // The first read's rows: "read-1", "#<first base>", then its bases in groups. Each row holds
    // the bases from its first one on, and the next row, on this page or the next, goes on where
    // it ends.
    std::size_t expectedStart = 1;
    for (std::size_t pageIndex = 0; pageIndex < pages.size(); ++pageIndex) {
        std::istringstream lines(pages[pageIndex]);
        std::size_t rows = 0;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string name, position, group, letters;
            if (!(words >> name >> position) || name != "read-1" || position.size() < 2 || position[0] != '#')
                continue;
            while (words >> group)
                letters += group;
            const std::size_t start = std::size_t(std::stoul(position.substr(1)));
            EXPECT_EQ(start, expectedStart) << "page " << pageIndex + 1 << ": the row before ended at base "
                                            << expectedStart - 1 << ":\n" << pages[pageIndex];
            ASSERT_GE(start, 1u);
            EXPECT_EQ(letters, bases.substr(start - 1, letters.size())) << "page " << pageIndex + 1 << ": " << line;
            expectedStart = start + letters.size();
            ++rows;
        }
        // Every page but the last is full of blocks; the last may hold only the second read's end.
        if (pageIndex + 1 < pages.size()) {
            EXPECT_GE(rows, 4u) << "page " << pageIndex + 1 << ":\n" << pages[pageIndex];
        }
    }
    EXPECT_EQ(expectedStart, bases.size() + 1) << "the printed rows reach on to base " << expectedStart - 1 << ":\n" << text;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
