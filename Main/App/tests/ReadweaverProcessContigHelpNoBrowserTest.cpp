// Help > Readweaver Help over the contig editor on a computer where the desktop's opener finds no
// program for web pages (xdg-open ends with status 3, "no method available"): a message says that
// the help page could not be opened and names the editor's page, as the project window's does.
// Before, the editor's help went its own way and said nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigHelpNoBrowser : public ReadweaverContigTraceRoad {};

TEST_F(ReadweaverContigHelpNoBrowser, HelpWithoutABrowserSaysTheEditorsPageCouldNotBeOpened)
{
    const NoBrowserOnPath path(folder_ / "bin");
    ASSERT_FALSE(openContigProject("contig-help-no-browser", {{"read-1", "ACGTACGTTTGACCAGGTACCA", 0}, {"read-2", "ACGTACGTTTGACCAGG", 3}})
                     .empty());

    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Help", "Readweaver Help")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "The help page could not be opened", 30s)) << readFile(log_);
    const std::string said = readFile(log_);
    EXPECT_NE(said.find("Readweaver Help/indx_contig_chrom_editor.html\""), std::string::npos) << said;
    screenshot("contig-help-no-browser-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
