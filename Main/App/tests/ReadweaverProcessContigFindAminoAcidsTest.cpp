// The contig editor's amino-acid search as a person reaches it: the right button in the editor's
// window, Find Amino Acids... from its menu, a query typed and the dialog left with Done before any
// search; opened again the same way, the dialog brings the query back, so that leaving it at once
// keeps it, and the program keeps it in its preferences after it quits. Looking at a contig in
// these ways (its views, its strip, a Command-click that selects a read, a base's menu, a search)
// leaves its Modified date as it was.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <cstdint>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigFindAminoAcidsProcess : public ReadweaverContigRoad {
protected:
    // The strip's first button, Hide (10 to 70).
    static constexpr int kHideStrip = 40;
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

// A date long past, so that a stamp of "now" shows whatever the seconds of the steps.
constexpr std::uint32_t kSavedModified = 3'600'000'000u;

TEST_F(ReadweaverContigFindAminoAcidsProcess, LookingAtAContigLeavesItsModifiedDateAlone)
{
    saveContigProject(project_, {{"read-1", "CCATGAAATGGTTTGACCAGGTACC", 0}, {"read-2", "TTTGACCAGGTACCAGGGTTTAAACCC", 11}}, 0,
                      [](CPersistentAlignment& contig) {
                          contig.GetRecord()->SetModificationDate(kSavedModified);
                          for (std::int32_t at = 1; at <= contig.CountChildren(); ++at)
                              contig.GetChild(at)->GetRecord()->SetModificationDate(kSavedModified);
                      });
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-looked-at").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    const std::string saved = std::to_string(kSavedModified);
    ASSERT_EQ(client({"get", "modified", "contig", "1"}), saved);

    // Each step a person took, and after it the dates of the contig and its reads.
    auto expectUnchangedAfter = [&](const char* step) {
        EXPECT_EQ(client({"get", "modified", "contig", "1"}), saved) << "the contig, after " << step;
        for (const char* read : {"1", "2"})
            EXPECT_EQ(client({"get", "modified", "fragment", read, "of", "contig", "1"}), saved) << "read " << read << ", after " << step;
    };
    ASSERT_FALSE(openFirstContig(false).empty()) << readFile(log_);
    expectUnchangedAfter("opening the editor");

    // The strip hidden, then brought back through the band it leaves. The overview tracks a
    // press itself and keeps the program awake, so each click is awaited by its trace and by the
    // socket's next answer, which the event loop gives after it.
    auto pressInEditor = [&](int h, int v) {
        const std::string pressed = std::string("mouse up in \"") + kEditorTitle + "\"";
        const std::size_t before = countOf(readFile(log_), pressed);
        clickAt(kEditorTitle, h, v);
        ASSERT_TRUE(waitForMore(log_, pressed, before)) << readFile(log_);
        (void)client({"count", "windows"});
    };
    ASSERT_NO_FATAL_FAILURE(pressInEditor(kHideStrip, kStripMiddle));
    screenshot("contig-looked-at-1.png");
    ASSERT_NO_FATAL_FAILURE(pressInEditor(31, 3));
    expectUnchangedAfter("hiding and showing the tool strip");

    showTheBases();
    expectUnchangedAfter("switching to the bases");

    // A Command-click (Ctrl here) on a base of read 2 selects the read: the press starts a drag
    // that would move it along the contig, and released where it was pressed it moves nothing.
    const std::string releasedInEditor = std::string("mouse up in \"") + kEditorTitle + "\"";
    const std::size_t releases = countOf(readFile(log_), releasedInEditor);
    ctrlDragInRow(2, 14, 14);
    ASSERT_TRUE(waitForMore(log_, releasedInEditor, releases)) << readFile(log_);
    (void)client({"count", "windows"});
    expectUnchangedAfter("a Command-click on a base");

    // The right button on read 1's fifth base, and the menu left with Escape.
    auto [x, y] = contentPoint(log_, kEditorTitle, kRowsLeft + 4 * kCellWidth + 2, kFirstRowTop + kCellHeight + kCellHeight / 2);
    pointerTo(x, y);
    const int opened = occurrences(log_, "menu \"Contig\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" open", opened)) << readFile(log_);
    xdotool({"key", "Escape"});
    (void)client({"count", "windows"});
    expectUnchangedAfter("the right button on a base");

    // M K W, found with Return (Find Next), and the dialog left with Done.
    ASSERT_NO_FATAL_FAILURE(openTheDialog());
    xdotool({"type", "--delay", "40", "mkw"});
    const int alerts = alertsSaying(log_);
    xdotool({"key", "Return"});
    // From the clicked base on there is none: the program says so. The wait is for the alert
    // itself: while it is up no question over the socket is answered, and one asked here waited
    // out the client's twenty seconds.
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    screenshot("contig-looked-at-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_NO_FATAL_FAILURE(leaveWithDone());
    expectUnchangedAfter("finding amino acids");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
