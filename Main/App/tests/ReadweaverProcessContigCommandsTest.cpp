// The contig editor's fragment removal as a person uses it: a contig of three reads opened with a
// double click, the third read's name clicked and Ctrl+K (Assemble > Remove Fragments from Contig)
// pressed, the question answered with Return; the read stands in the project beside the contig
// afterwards. The first read removed the same way leaves one read, so the contig is dissolved, its
// editor closes and every read stands in the project, as the saved file shows. Assemble > Dissolve
// Contigs over the editor asks first (Escape keeps the contig) and then returns every read; a read
// that alone bridges two others is removed only past the alert that the contig would be cut apart.
// The status line then says how many reads went ("1 fragment removed.", "2 fragments removed."),
// and a question answered with its "Don't show this again" box ticked comes no more. A base typed
// before a read is removed stays typed through Ctrl+Z: the removal leaves nothing to undo.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigCommandsProcess : public ReadweaverContigRoad {
protected:
    // A fragment's name, in the names column left of the rows.
    static constexpr int kNameLeft = 30;
    // A click on a row's name, once the program has handled it (the row is selected).
    void clickName(int row) { ASSERT_TRUE(clickAndWait(kEditorTitle, kNameLeft, kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2)); }
};

TEST_F(ReadweaverContigCommandsProcess, AReadRemovedWithCtrlKThenTheLastButOneDissolvesTheContig)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}, {"read-3", "GACCAGGTACC", 10}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-commands").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);

    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // Read 1's fourth base (T) typed over with C before the removal: the edit's undo describes
    // the rows as they were, so once a row has gone Ctrl+Z must leave the typed base alone.
    auto [x, y] = cellPoint(1, 3);
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
    xdotool({"type", "c"});
    const std::string typed = "ACGCACGTTTGACCA";
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, typed), typed) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(clickName(3));
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    // Return once the question has the activation.
    ASSERT_TRUE(activate(shownWindowNamed("Remove Fragments"), "Remove Fragments"));
    screenshot("contig-commands-1.png");
    xdotool({"key", "Return"});
    EXPECT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    // Two fragments left in the contig: a third one is no more.
    EXPECT_NE(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-3");
    screenshot("contig-commands-2.png");
    ASSERT_TRUE(activate(editor, kEditorTitle));
    ASSERT_TRUE(keyAndWait(kEditorTitle, "ctrl+z"));
    EXPECT_EQ(client({"get", "bases", "fragment", "1", "of", "contig", "1"}), typed) << "the edit made before the removal was undone";

    // The first read removed the same way: one read would stay, so the contig is dissolved and
    // its editor closes.
    ASSERT_TRUE(activate(editor, kEditorTitle));
    ASSERT_NO_FATAL_FAILURE(clickName(1));
    const int asked = occurrences(log_, "shown \"Remove Fragments\"");
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForMore(log_, "shown \"Remove Fragments\"", asked)) << readFile(log_);
    // Two of three reads removed: the question says the contig goes.
    EXPECT_TRUE(waitForText(log_, "question says \"You are about to remove 1 sequence fragment(s) from this contig.  This "
                                  "will dissolve the contig.  Are you sure you really want to do this?\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Remove Fragments"), "Remove Fragments"));
    screenshot("contig-commands-3.png");
    xdotool({"key", "Return"});
    EXPECT_TRUE(windowGone("Contig[0001]")) << readFile(log_);

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* root = project->GetRootFolder();
    std::vector<std::string> names;
    for (std::int32_t k = 1; k <= root->CountChildren(); ++k) {
        EXPECT_FALSE(root->GetChild(k)->IsContig());
        names.push_back(root->GetChild(k)->GetName());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"read-1", "read-2", "read-3"}));
}

// Assemble > Dissolve Contigs chosen over the editor: the question's Escape keeps the contig as it
// was; its Return dissolves it, the editor closes and the three reads stand in the project.
TEST_F(ReadweaverContigCommandsProcess, DissolveFromTheAssembleMenuAsksThenReturnsEveryRead)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}, {"read-3", "GACCAGGTACC", 10}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-dissolve").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    for (const char* answer : {"Escape", "Return"}) {
        const int asked = occurrences(log_, "shown \"Dissolve\"");
        ASSERT_TRUE(activate(editor, kEditorTitle));
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Assemble", "Dissolve Contigs"));
        ASSERT_TRUE(waitForMore(log_, "shown \"Dissolve\"", asked)) << readFile(log_);
        EXPECT_EQ(occurrences(log_, "question says \"You are about to dissolve this contig assembly.  Are you sure you "
                                    "really want to do this?\""), asked + 1) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed("Dissolve"), "Dissolve"));
        screenshot(std::string("contig-dissolve-") + (answer[0] == 'E' ? "1" : "2") + ".png");
        xdotool({"key", answer});
        ASSERT_TRUE(windowGone("Dissolve")) << readFile(log_);
        if (answer[0] == 'E') {
            EXPECT_EQ(eventually({"count", "contigs"}, "1"), "1") << "Escape dissolved the contig";
            EXPECT_EQ(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-3");
        }
    }
    EXPECT_TRUE(windowGone(kEditorTitle)) << readFile(log_);
    EXPECT_EQ(eventually({"count", "contigs"}, "0"), "0") << readFile(log_);
    EXPECT_EQ(eventually({"count", "fragments"}, "3"), "3") << readFile(log_);
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// The middle read alone covers the stretch between the first and the last: Ctrl+K on it, Return on
// the question, and the alert that the contig would be cut apart comes; its Cancel (Escape) leaves
// all three reads in the contig.
TEST_F(ReadweaverContigCommandsProcess, RemovingTheOnlyBridgeIsWarnedOfAndCancelKeepsTheRead)
{
    const std::string whole = "ACGTACGTTTGACCAGGTACCATTGCAGGCTAAC";
    saveContigProject(project_, {{"read-1", whole.substr(0, 15), 0}, {"read-2", whole.substr(10, 15), 10}, {"read-3", whole.substr(20), 20}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-bridge").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(clickName(2));
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Remove Fragments"), "Remove Fragments"));
    xdotool({"key", "Return"});
    ASSERT_FALSE(alertActivated().empty()) << "no alert of the hole the removal leaves\n" << readFile(log_);
    screenshot("contig-bridge-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));
    EXPECT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-3") << "Cancel removed the read";
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

class ReadweaverContigRemovalMessage : public ReadweaverContigClickRoad {
protected:
    // The status line fills the names column's foot, above the horizontal scroll bar.
    static constexpr int kStatusTopAboveBottom = 130, kStatusBottomAboveBottom = 18;

    // The status line's dark pixels now, and the column right of the rightmost of them (0 when
    // the line is blank).
    std::pair<int, int> statusInk(const std::array<int, 4>& content)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {-1, -1};
        const int width = kRowsLeft - 4;
        const ScreenPixels::Area area{content[0], content[1] + content[3] - kStatusTopAboveBottom, width,
                                      kStatusTopAboveBottom - kStatusBottomAboveBottom};
        const std::vector<unsigned long> pixels = screen.pixels(area);
        int dark = 0, right = 0;
        for (std::size_t at = 0; at < pixels.size(); ++at) {
            const unsigned long pixel = pixels[at];
            if (int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 90) {
                ++dark;
                right = std::max(right, int(at % std::size_t(width)) + 1);
            }
        }
        return {dark, right};
    }
    // How many reads the contig holds now, once the socket has answered after the last input.
    int readsInContig()
    {
        int count = 0;
        while (count < 10 && client({"get", "name", "fragment", std::to_string(count + 1), "of", "contig", "1"}).rfind("read-", 0) == 0)
            ++count;
        return count;
    }
    // Waits until the contig holds that many reads; whether it came to that.
    bool contigComesTo(int reads)
    {
        for (int tries = 0; tries < 100; ++tries) {
            if (readsInContig() == reads)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the socket's polling period
        }
        return false;
    }
};

// Five reads over one stretch. The fifth clicked and Ctrl+K pressed: the question comes, its
// "Don't show this again" box is clicked and Return pressed; four reads stay and the status line
// reads "1 fragment removed.". The third and fourth then clicked (the second with Shift) and
// Ctrl+K pressed: no question comes, two reads stay, and the status line's words reach further
// right ("2 fragments removed.", the plural's s). The ticked box is in the preference file at quit.
TEST_F(ReadweaverContigRemovalMessage, TheStatusCountsRemovedReadsAndATickedBoxEndsTheQuestion)
{
    const std::string whole = "ACGTACGTTTGACCAGGTACCATTGCAGGCTAAC";
    std::vector<PlacedRead> reads;
    for (int k = 0; k < 5; ++k)
        reads.push_back({"read-" + std::to_string(k + 1), whole.substr(std::size_t(2 * k), 20), 2 * k});
    ASSERT_FALSE(openContigProject("contig-removed", reads).empty());
    const auto content = editorContent();
    ASSERT_EQ(readsInContig(), 5);

    clickName(5);
    const int asked = occurrences(log_, "shown \"Remove Fragments\"");
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForMore(log_, "shown \"Remove Fragments\"", asked)) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "question says \"You are about to remove 1 sequence fragment(s) from this contig.  Are you "
                                  "sure you really want to do this?\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Remove Fragments"), "Remove Fragments"));
    // The box (item 2: 10 in, 75 to 91 down).
    ASSERT_TRUE(clickAndWait("Remove Fragments", 20, 83));
    screenshot("contig-removed-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Remove Fragments")) << readFile(log_);
    ASSERT_TRUE(contigComesTo(4)) << readFile(log_);
    // Measured once the new message has stopped blinking and stands.
    const int oneRight = settledMeasure([&] { return statusInk(content).second; });
    const int oneDark = statusInk(content).first;
    screenshot("contig-removed-2.png");
    EXPECT_GT(oneDark, 20) << "the status line is blank after the removal";

    ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
    clickName(3);
    clickName(4, true);
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    EXPECT_TRUE(contigComesTo(2)) << "the second removal did not happen\n" << readFile(log_);
    EXPECT_EQ(occurrences(log_, "shown \"Remove Fragments\""), asked + 1) << "the question came although its box was ticked";
    const int twoRight = settledMeasure([&] { return statusInk(content).second; });
    screenshot("contig-removed-3.png");
    EXPECT_GT(twoRight, oneRight + 2) << "the plural message is no wider than the singular one";
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", "1"}), "read-2");

    EXPECT_EQ(eventually({"quit", "discard"}, "", std::chrono::seconds(60)), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("DontShowAgainRemoveSelectedSequences"), "1");
}

} // namespace
