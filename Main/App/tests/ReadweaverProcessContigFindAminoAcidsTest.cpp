// The contig editor's amino-acid search as a person reaches it: the right button in the editor's
// window, Find Amino Acids... from its menu, a query typed and the dialog left with Done before any
// search; opened again the same way, the dialog brings the query back, so that leaving it at once
// keeps it, and the program keeps it in its preferences after it quits.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigFindAminoAcidsProcess : public ReadweaverContigRoad {
protected:
    // The right button below the rows, then the menu walked to Find Amino Acids... and taken: the
    // dialog is shown and has the keyboard.
    void openTheDialog()
    {
        auto [x, y] = contentPoint(log_, kEditorTitle, 40, 150);
        pointerTo(x, y);
        const int opened = occurrences(log_, "menu \"Contig\" open");
        xdotool({"click", "3"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" open", opened)) << readFile(log_);
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "Contig", "Find Amino Acids", &why)) << why << "\n" << readFile(log_);
        const int shown = occurrences(log_, "shown \"Find Amino Acids\"");
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "shown \"Find Amino Acids\"", shown)) << readFile(log_);
        const std::string dialog = windowNamed("Find Amino Acids");
        ASSERT_FALSE(dialog.empty()) << readFile(log_);
        ASSERT_TRUE(activate(dialog, "Find Amino Acids")) << readFile(log_);
    }
    // Done, the right-hand button of the bottom row; the dialog goes.
    void leaveWithDone()
    {
        clickAt("Find Amino Acids", 430, 140);
        ASSERT_TRUE(windowGone("Find Amino Acids")) << readFile(log_);
    }
};

TEST_F(ReadweaverContigFindAminoAcidsProcess, TheLastQueryComesBackWhenTheDialogIsOpenedAgain)
{
    // M K W (ATG AAA TGG) in the consensus, from column 3.
    saveContigProject(project_, {{"read-1", "CCATGAAATGGTTTGACCAGGTACC", 0}, {"read-2", "TTTGACCAGGTACCAGGGTTTAAACCC", 11}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-find-amino-acids").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    ASSERT_FALSE(openFirstContig().empty()) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(openTheDialog());
    // Digits are not amino acids of the query field: "mk1w" reads MKW.
    xdotool({"type", "--delay", "40", "mk1w"});
    ASSERT_NO_FATAL_FAILURE(leaveWithDone());

    ASSERT_NO_FATAL_FAILURE(openTheDialog());
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("contig-find-amino-acids-again").string()});
    ASSERT_NO_FATAL_FAILURE(leaveWithDone());

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("LastFindAminoAcidQuery"), "MKW")
        << "the second dialog did not show the first one's query, or the program did not keep it";
}

} // namespace
