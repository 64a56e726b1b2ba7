// "Add Conditions and Replicates", opened from Cuffdiff's "Add/Remove Input Files", as a person
// meets its refusals: Remove Input File and Rename Condition with no rows, and again with rows but
// none selected, each say why. The chooser offers alignments and CXB files while the table is
// empty, and only the kind taken first once a file is in (the tools take one kind), so a CXB file
// named after an alignment is refused; a file chosen again beside a new one adds only the new one.
// The rows are read from the table's help tags (its label and whole path under the pointer). A
// selected row is removed by Remove Input File; once none is left "CXB Files" is offered again
// and a CXB file is taken. With the stand-ins of the RNA-Seq roads (their header says why).
#include "Main/App/tests/ReadweaverRnaSeqRoad.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverConditionEditor : public ReadweaverRnaSeqRoad {
protected:
    static constexpr const char* kDialog = "Differential Expression Using Cuffdiff";
    static constexpr const char* kEditor = "Add Conditions and Replicates";
    // The editor's buttons' middles in its content; its rows are 18 high below the 17-high header.
    static constexpr std::pair<int, int> kAdd{10 + 70, 310 + 10}, kRemove{160 + 70, 310 + 10}, kRename{310 + 70, 310 + 10};
    static constexpr int rowMiddle(int row) { return 30 + 17 + 9 + 18 * row; }

    // A click on one of the editor's buttons, and the alert that says `message`, answered.
    void refusedWith(std::pair<int, int> button, const std::string& message)
    {
        const int before = occurrences(log_, message);
        clickAt(kEditor, button.first, button.second);
        ASSERT_TRUE(waitForMore(log_, message, before)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        ASSERT_TRUE(activate(shownWindowNamed(kEditor), kEditor));
    }
    // "Add Input File", `typed` (a path, or names quoted in the chooser's folder) into the chooser;
    // the editor active again afterwards, unless the choice is to bring an alert.
    void addTyped(const std::string& typed, bool refused = false)
    {
        clickAt(kEditor, kAdd.first, kAdd.second);
        ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "open", typed));
        const int before = occurrences(log_, "file dialog open chose");
        xdotool({"key", "Return"});
        if (!waitForMore(log_, "file dialog open chose", before, 100))
            xdotool({"key", "Return"}); // a Return the completion list took
        ASSERT_TRUE(waitForMore(log_, "file dialog open chose", before, 100)) << readFile(log_);
        if (!refused) {
            ASSERT_TRUE(activate(shownWindowNamed(kEditor), kEditor));
        }
    }
    // "CXB Files", the second entry of the open chooser's type list, chosen as a person does: a
    // click drops the list down, Down, Return; then a click into the name field.
    void chooseCxbType()
    {
        const std::string marker = "file dialog type list at ";
        ASSERT_TRUE(waitForText(log_, marker)) << readFile(log_);
        const std::string text = readFile(log_);
        std::istringstream numbers(text.substr(text.rfind(marker) + marker.size()));
        int x = 0, y = 0, width = 0, height = 0;
        numbers >> x >> y >> width >> height;
        const std::string chosen = "file dialog type \"CXB Files\"";
        const int before = occurrences(log_, chosen);
        bool dropped = false;
        for (int attempt = 0; attempt < 3 && !dropped; ++attempt) {
            pointerTo(x + width / 2, y + height / 2);
            xdotool({"click", "1"});
            dropped = fileDialogBecomes(log_, "open", [](const FileDialogState& s) { return s.typeListShown; }, 5s);
        }
        ASSERT_TRUE(dropped) << "the type list did not drop down\n" << readFile(log_);
        xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, chosen, before)) << readFile(log_);
        ASSERT_TRUE(fileDialogBecomes(log_, "open", [](const FileDialogState& s) { return !s.typeListShown; }, 10s)) << readFile(log_);
        const FileDialogState now = fileDialogState(log_, "open");
        pointerTo(now.namePlace[0] + now.namePlace[2] / 2, now.namePlace[1] + now.namePlace[3] / 2);
        xdotool({"click", "1"});
        ASSERT_NO_FATAL_FAILURE(focusNameField(log_, "open"));
    }
    // The help tag the table shows with the pointer resting at the row's path.
    void expectTagAt(int row, const std::string& tag)
    {
        const std::string said = "help tag \"" + tag + "\"";
        const int before = occurrences(log_, said);
        pointerTo(5, 5); // away first, so that the rest is a new one
        const auto [x, y] = contentPoint(log_, kEditor, 10 + 200, rowMiddle(row));
        pointerTo(x, y);
        EXPECT_TRUE(waitForMore(log_, said, before, 100)) << "row " << row << ": " << tag << "\n" << readFile(log_);
    }
};

TEST_F(ReadweaverConditionEditor, RefusesWhatItCannotDoAndTakesOneKindOfFile)
{
    const fs::path control = writeAlignment("control");
    const fs::path treated = writeAlignment("treated");
    const fs::path abundances = folder_ / "sample.cxb";
    std::ofstream(abundances) << "abundances\n";
    installStandIns({"cufflinks", "cuffdiff", "cuffnorm"});
    ASSERT_NO_FATAL_FAILURE(launchForTools("condition-editor", {"READWEAVER_TOOL_ROOT=" + toolRoot().string()}));
    choose("Assemble", "Cuffdiff");
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kDialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    clickAt(kDialog, 30 + 98, 30 + 10); // "Add/Remove Input Files"
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kEditor + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kEditor), kEditor));

    ASSERT_NO_FATAL_FAILURE(refusedWith(kRemove, "There are no input files to remove."));
    ASSERT_NO_FATAL_FAILURE(refusedWith(kRename, "There are no conditions to rename."));

    ASSERT_NO_FATAL_FAILURE(addTyped(control.string()));
    expectTagAt(0, "Condition 1: " + control.string());
    expectTagAt(3, "Double-click on a condition label to edit its name.");
    ASSERT_NO_FATAL_FAILURE(refusedWith(kRemove, "Please make a selection in the table to remove."));
    ASSERT_NO_FATAL_FAILURE(refusedWith(kRename, "Please make a selection in the table to rename."));

    // Once an alignment is in, the chooser offers alignments alone, and a CXB file named to it is
    // refused there: nothing is added.
    const int offers = occurrences(log_, "file dialog types \"SAM BAM Files\"\n");
    const std::string notOffered = "Nothing was opened: a file you named is not of the type \"SAM BAM Files\"";
    const int refusals = occurrences(log_, notOffered);
    ASSERT_NO_FATAL_FAILURE(addTyped(abundances.string(), true));
    EXPECT_EQ(occurrences(log_, "file dialog types \"SAM BAM Files\"\n"), offers + 1) << readFile(log_);
    ASSERT_TRUE(waitForMore(log_, notOffered, refusals)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(kEditor), kEditor));
    expectTagAt(1, "Double-click on a condition label to edit its name.");

    // The chooser starts in the folder of the last file taken: the listed one again beside a new
    // one adds the new one alone, without a word.
    const int alerts = occurrences(log_, "alert says");
    ASSERT_NO_FATAL_FAILURE(addTyped("\"" + control.filename().string() + "\" \"" + treated.filename().string() + "\""));
    expectTagAt(1, "Condition 1: " + treated.string());
    expectTagAt(2, "Double-click on a condition label to edit its name.");
    EXPECT_EQ(occurrences(log_, "alert says"), alerts) << readFile(log_);
    screenshot("condition-editor-1.png");

    // The first row selected and removed, then the other: the table is empty and takes a CXB file.
    for (const fs::path& left : {treated, fs::path()}) {
        ASSERT_TRUE(clickAndWait(kEditor, 10 + 200, rowMiddle(0)));
        ASSERT_TRUE(clickAndWait(kEditor, kRemove.first, kRemove.second));
        if (!left.empty())
            expectTagAt(0, "Condition 1: " + left.string());
    }
    ASSERT_NO_FATAL_FAILURE(refusedWith(kRemove, "There are no input files to remove."));
    // With the table empty both kinds are offered again: "CXB Files" chosen in the type list.
    const int bothOffered = occurrences(log_, "file dialog types \"SAM BAM Files\" \"CXB Files\"");
    clickAt(kEditor, kAdd.first, kAdd.second);
    ASSERT_TRUE(waitForMore(log_, "file dialog types \"SAM BAM Files\" \"CXB Files\"", bothOffered)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseCxbType());
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "open", abundances.string()));
    const int chosen = occurrences(log_, "file dialog open chose " + abundances.string());
    xdotool({"key", "Return"});
    if (!waitForMore(log_, "file dialog open chose " + abundances.string(), chosen, 100))
        xdotool({"key", "Return"}); // a Return the completion list took
    ASSERT_TRUE(waitForMore(log_, "file dialog open chose " + abundances.string(), chosen, 100)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kEditor), kEditor));
    expectTagAt(0, "Condition 1: " + abundances.string());
    EXPECT_EQ(occurrences(log_, "alert says"), alerts + 1) << "the CXB file is taken without a word\n" << readFile(log_);
    screenshot("condition-editor-2.png");

    clickAt(kEditor, 480 + 55, 310 + 10); // Cancel
    ASSERT_TRUE(windowGone(kEditor)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    clickAt(kDialog, 300 + 60, 590 + 10); // Cuffdiff's Cancel, 120 wide left of Analyze
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
