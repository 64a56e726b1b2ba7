// A contig's summary printed as a person prints it: the contig opened, the strip's Summary button,
// File > Print Options… (offered in this view; Escape leaves it), then Ctrl+P and Return in the
// print dialog. The window lays its blocks out wider than the paper; printed, the blocks are as
// long as the page holds, so every base of the contig is on paper: each group of ten bases of the
// read is a word of the PDF's text. The page used to show each block up to the paper's edge only.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <random>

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
    const std::string words = printFrontWindow(windowNamed(kEditorTitle), printed);
    (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", printed.string(),
               screenshotPath("summary-print-page").replace_extension().string()});
    std::set<std::string> printedWords;
    std::istringstream split(words);
    for (std::string word; split >> word;)
        printedWords.insert(word);
    std::vector<std::size_t> missing;
    for (std::size_t at = 0; at < bases.size(); at += 10)
        if (!printedWords.count(bases.substr(at, 10)))
            missing.push_back(at + 1);
    EXPECT_TRUE(missing.empty()) << missing.size() << " groups of ten bases are not on paper, the first from base "
                                 << (missing.empty() ? 0 : missing.front()) << ":\n" << words;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
