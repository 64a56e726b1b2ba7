// Display > Find Amino Acids… over a contig editor as a person uses it: a run of amino acids typed,
// Find clicked, the consensus columns that translate to it selected; Find Next after the only
// match says that nothing follows; a run that the three frames only hold read backwards is not
// found in three frames and is found once Six Frame is clicked; Escape leaves the dialog up; with
// a read's base selected the dialog, opened again, offers the last query and frames and Find
// searches that read; the query and the frames are kept in the preference file.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <string>
#include <thread>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigAminoAcidSearch : public ReadweaverContigClickRoad {
protected:
    static constexpr const char* kDialogTitle = "Find Amino Acids";
    // The Find button's middle; Find Next is the default button.
    static constexpr int kFindButtonH = 70, kFindButtonV = 140;
    // "Six Frame", in the Reading Frames box that stands 120 in and 10 down.
    static constexpr int kSixFrameH = 120 + 150 + 20, kSixFrameV = 10 + 19 + 7;

    void openTheDialog()
    {
        ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
        const int shown = occurrences(log_, std::string("shown \"") + kDialogTitle + "\"");
        chooseFromMenu(kEditorTitle, "Display", "Find Amino Acids");
        ASSERT_TRUE(waitForMore(log_, std::string("shown \"") + kDialogTitle + "\"", shown)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(kDialogTitle), kDialogTitle));
    }
    // Find clicked; the status line's sentence for the selection it made.
    std::string clickFind()
    {
        const std::size_t mark = logMark(log_);
        clickAt(kDialogTitle, kFindButtonH, kFindButtonV);
        for (int tries = 0; tries < 100; ++tries) {
            const std::string text = readFile(log_);
            const std::size_t at = text.find("status says \"", mark);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                return text.substr(at + 13, text.find('\n', at) - at - 14);
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
        }
        return {};
    }
    // Done, the right-hand button of the bottom row.
    void done()
    {
        ASSERT_TRUE(activate(windowNamed(kDialogTitle), kDialogTitle));
        clickAt(kDialogTitle, 430, 140);
        ASSERT_TRUE(windowGone(kDialogTitle)) << readFile(log_);
    }
};

TEST_F(ReadweaverContigAminoAcidSearch, FindSelectsTheTranslatedRunAndTheQueryIsOfferedAgain)
{
    // Read in its first frame: ACG TTG CAA GCT TGA CCA TGG TAC CGG ATC, T L Q A * P W Y R I; P W Y
    // are the consensus bases at columns 16 to 24 (1-based).
    const std::string bases = "ACGTTGCAAGCTTGACCATGGTACCGGATC";
    ASSERT_FALSE(openContigProject("contig-amino-search", {{"read-1", bases, 0}, {"read-2", bases.substr(5, 20), 5}}).empty());

    ASSERT_NO_FATAL_FAILURE(openTheDialog());
    ASSERT_TRUE(typeAndWait(kDialogTitle, "PWY"));
    const std::string found = clickFind();
    // Nine columns, in both reads.
    EXPECT_EQ(found, "18 fragment  bases  and 9 consensus bases selected.") << readFile(log_);
    screenshot("contig-amino-search-1.png");

    // Find Next: no second run after the selection.
    const char* const nothingAfter = "The item you are searching for does not exist after the current selection.";
    const int alerts = alertsSaying(log_, nothingAfter);
    ASSERT_TRUE(activate(windowNamed(kDialogTitle), kDialogTitle));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForAlert(log_, alerts, nothingAfter)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // D P V: none of the three frames has that run, so Find in three frames says there is none.
    ASSERT_TRUE(activate(windowNamed(kDialogTitle), kDialogTitle));
    for (int letter = 0; letter < 3; ++letter)
        ASSERT_TRUE(keyAndWait(kDialogTitle, "BackSpace"));
    ASSERT_TRUE(typeAndWait(kDialogTitle, "DPV"));
    const char* const nothingAtAll = "The item you are searching for does not exist.";
    const int none = alertsSaying(log_, nothingAtAll);
    clickAt(kDialogTitle, kFindButtonH, kFindButtonV);
    ASSERT_TRUE(waitForAlert(log_, none, nothingAtAll)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // Six Frame clicked: the search also takes the run read backwards, V P D, the third frame's
    // GTA CCG GAT at columns 21 to 29 (1-based), under both reads.
    ASSERT_TRUE(activate(windowNamed(kDialogTitle), kDialogTitle));
    ASSERT_TRUE(clickAndWait(kDialogTitle, kSixFrameH, kSixFrameV));
    screenshot("contig-amino-search-2.png");
    EXPECT_EQ(clickFind(), "14 fragment  bases  and 9 consensus bases selected.") << "not found in six frames";
    // Escape leaves the dialog up: it has no Cancel, and only Done or the close box end it.
    ASSERT_TRUE(activate(windowNamed(kDialogTitle), kDialogTitle));
    ASSERT_TRUE(keyAndWait(kDialogTitle, "Escape"));
    EXPECT_FALSE(windowNamed(kDialogTitle).empty()) << "Escape closed the dialog";
    ASSERT_NO_FATAL_FAILURE(done());

    // A base of read-1 clicked: the search now runs in that read, from its start, with the query
    // and the frames the dialog offers again, and selects the read's own bases.
    clickCell(1, 2);
    ASSERT_NO_FATAL_FAILURE(openTheDialog());
    screenshot("contig-amino-search-3.png");
    EXPECT_EQ(clickFind(), "9 of 30 fragment bases selected.") << "the last query was not offered again, or not searched in the read";
    ASSERT_NO_FATAL_FAILURE(done());

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("LastFindAminoAcidQuery"), "DPV") << "the query is not kept";
    EXPECT_EQ(preferenceText("LastFindAminoAcidFrames"), "1") << "the six frames are not kept";
}

} // namespace
