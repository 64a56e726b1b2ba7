// The BWA-MEM dialog and the pieces every tool dialog shares: the reference pop-up (the project's
// sequence and the usable persistent indexes only), the reads-kind rule, "Align" only with reads
// file 1, the session an "Align" makes, and the reference a reference-guided aligner takes from
// the project selection.
#include "Main/ToolFrontEnds/Services/BwaMemDialog.h"

#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace ContigTest;

// The dialogs here are built from Initial() and driven through their handlers and controls,
// without a modal loop. Index folders are made under home, the folder that Initial() also puts
// into the service settings, so a test must make its indexes before it builds the dialog that is
// to list them.
class BwaMemDialogTest : public ToolDialogTest {
protected:
    // Builds new options at each call. A test that compares the run folder with the session's must
    // therefore keep one result and pass that same object to the dialog.
    BwaMemOptions Initial() const
    {
        return BwaMemOptions(Path((home / "in").string()), Path(), ReadsInput{}, 2, 5, 7, 2, 11, 0,
                             ServiceSettings("BWA", Path(home.string())));
    }
    // An index folder as the index builder leaves it (with "SUCCESS"), or without it.
    void MakeIndex(const std::string& name, bool finished)
    {
        // Creates BWA_Indexes as well when it is not there yet, and an existing folder is no
        // error, so a test can add indexes one by one.
        fs::create_directories(home / "BWA_Indexes" / name);
        // The unnamed stream creates an empty file and closes it at once; the file's presence is
        // the mark, not its content.
        if (finished)
            std::ofstream(home / "BWA_Indexes" / name / "SUCCESS");
    }
    // Reads the pop-up through its selection: each item is selected in turn and its shown text
    // taken. The dialog's current choice is lost on the way, and item 1 is selected afterwards.
    std::vector<std::string> MenuItems(BwaMemDialog& dialog)
    {
        std::vector<std::string> items;
        // Menu items count from 1, so the last index is CountItems() itself; an empty menu skips
        // the loop.
        for (short index = 1; index <= dialog.dlg.referenceMenu.menu->CountItems(); ++index) {
            dialog.dlg.referenceMenu.SetValue(index);
            items.push_back(dialog.dlg.referenceMenu.menu->GetSelectedItemText());
        }
        // Callers rely on this: the checks of SelectedIndexPath() that follow a call expect item 1
        // to be the current one.
        dialog.dlg.referenceMenu.SetValue(1);
        return items;
    }
};

TEST_F(BwaMemDialogTest, TheReferenceMenuOffersTheSequenceAndOnlyFinishedVisibleIndexFolders)
{
    // Four entries, each but the first failing one condition: "unfinished" has no SUCCESS file,
    // ".hidden" has one but its name starts with a dot, and "plain-file" is not a folder. Only
    // chrM may be listed.
    MakeIndex("chrM", true);
    MakeIndex("unfinished", false);
    MakeIndex(".hidden", true);
    std::ofstream(home / "BWA_Indexes" / "plain-file");
    const std::vector<Path> indexes = ListBwaIndexes(Path(home.string()));
    // Stops the test here on a wrong count, since the next line reads element 0.
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].utf8(), (home / "BWA_Indexes" / "chrM").string());

    MakeIndex("lambda", true);
    {
        // One dialog at a time, as the commands open them: the pop-up's menu number is the dialog's.
        BwaMemDialog dialog(0, app, Initial(), reference);
        std::vector<std::string> items = MenuItems(dialog);
        // The sequence and two finished indexes, chrM and lambda, make three items.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0], "Genome");
        EXPECT_EQ(dialog.SelectedIndexPath().utf8(), "") << "item 1 is the project's sequence";
        // With a sequence in item 1, item 3 is the second index. Which of the two folders that is
        // stays open: the path's last part is compared with the menu's own text, so the test does
        // not depend on the order in which the folder is listed.
        dialog.dlg.referenceMenu.SetValue(3);
        const std::string third = dialog.SelectedIndexPath().utf8();
        EXPECT_EQ(fs::path(third).parent_path(), home / "BWA_Indexes");
        EXPECT_EQ(fs::path(third).filename().string(), items[2]);
    }
    BwaMemDialog withoutReference(0, app, Initial(), {});
    ASSERT_EQ(MenuItems(withoutReference).size(), 2u);
    // Without a sequence the indexes move up by one place, so the step from menu item to index
    // path depends on whether the dialog was given a reference.
    EXPECT_EQ(fs::path(withoutReference.SelectedIndexPath().utf8()).filename().string(), MenuItems(withoutReference)[0])
        << "without a sequence, item 1 is the first index";
}

TEST_F(BwaMemDialogTest, NeitherSequenceNorIndexIsRefusedWithTheToolsName)
{
    // The refusal comes from the constructor, so no dialog exists afterwards. The exception
    // carries no tool name of its own choosing; messageFor puts the given one into the text.
    try {
        BwaMemDialog dialog(0, app, Initial(), {});
        ADD_FAILURE() << "the dialog was built";
    } catch (const InvalidSelectionException& e) {
        EXPECT_EQ(e.messageFor("BWA"), "You are using the BWA reference guided aligner. Please create a reference "
                                       "database/index or select a single sequence from the Project Window.");
    }
}

// The first constructor argument picks the title: 1 gives the plain one, 2 the one with MID.
TEST_F(BwaMemDialogTest, TitlesFollowTheBinningMode)
{
    Str255 title;
    BwaMemDialog plain(1, app, Initial(), reference);
    plain.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Align Using BWA-MEM");
    BwaMemDialog withMid(2, app, Initial(), reference);
    withMid.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Align Using BWA-MEM with MID");
}

// The pop-up is filled anew each time, never appended to; a text too wide for it is cut with an
// ellipsis while the caller keeps the whole text; an empty list leaves no items and maximum 0.
TEST_F(BwaMemDialogTest, TheLabelledPopUpIsRefilledAndCutsWideTexts)
{
    BwaMemDialog dialog(0, app, Initial(), reference);
    LabelledPopUpMenu& popUp = dialog.dlg.referenceMenu;
    // The first text fits and the second, 300 wide letters, cannot, so one list covers both
    // outcomes.
    const std::vector<std::string> items{"Genome", std::string(300, 'W')};
    popUp.SetItems(items);
    popUp.SetItems(items);
    ASSERT_EQ(popUp.menu->CountItems(), 2) << "filling twice replaces the items";
    // The control's maximum must follow the item count, or the control would accept values that
    // have no item.
    EXPECT_EQ(GetControlMaximum(popUp.menu->GetMacControl()), 2);
    popUp.SetValue(2);
    const std::string shown = popUp.menu->GetSelectedItemText();
    // back() on an empty string is undefined, so an empty text has to end the test here.
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), items[1].size()) << "the wide text is cut";
    // 0xC9 is the ellipsis in Mac Roman, a single byte. The shown text is therefore its size minus
    // one letters W plus this byte, as the next check spells out.
    EXPECT_EQ(shown.back(), '\xC9') << "and ends with an ellipsis";
    EXPECT_EQ(shown.substr(0, shown.size() - 1), std::string(shown.size() - 1, 'W'));
    EXPECT_EQ(items[1].size(), 300u) << "the caller's list keeps the whole text";
    popUp.SetValue(1);
    EXPECT_EQ(popUp.menu->GetSelectedItemText(), "Genome") << "a text that fits is whole";
    popUp.SetItems({});
    EXPECT_EQ(popUp.menu->CountItems(), 0);
    EXPECT_EQ(GetControlMaximum(popUp.menu->GetMacControl()), 0);
}

// The kinds are compared only when both selectors hold a file. The test goes through file 2 alone,
// file 1 alone, a mismatched pair and a matching pair, on the same dialog.
TEST_F(BwaMemDialogTest, ReadsFilesOfDifferentKindsAreRefusedAndEmptySelectorsFollowTheFolder)
{
    BwaMemDialog dialog(0, app, Initial(), reference);
    EXPECT_FALSE(dialog.HasRequiredFiles());
    dialog.OnReadsFileChosen(2, Path(File("c.fasta")));
    EXPECT_FALSE(dialog.HasRequiredFiles()) << "reads file 2 alone is not enough";
    // An empty path clears the selector. Were c.fasta left in place, choosing a.fq next would
    // already be a mismatch.
    dialog.OnReadsFileChosen(2, Path());
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    EXPECT_TRUE(dialog.HasRequiredFiles());
    EXPECT_EQ(dialog.dlg.reads2.StartFolder().utf8(), (home / "in").string()) << "the empty selector opens where file 1 is";

    // The mismatch raises an alert, so its answer must be scripted before the file is chosen.
    Platform::SetResponderScript("alert * -> item 1\n");
    dialog.OnReadsFileChosen(2, Path(File("c.fasta")));
    // The file chosen last is the one dropped; file 1 stays, which is why b.fq is accepted below.
    EXPECT_TRUE(dialog.dlg.reads2.GetPath().empty()) << "a FASTA file beside a FASTQ file is dropped";
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("You have chosen data files of different types. Please check and try again."),
              std::string::npos)
        << Platform::ResponderLog().back();
    dialog.OnReadsFileChosen(2, Path(File("b.fq")));
    EXPECT_EQ(dialog.dlg.reads2.GetPath().utf8(), File("b.fq"));
}

TEST_F(BwaMemDialogTest, AlignMakesASessionFromTheControls)
{
    MakeIndex("chrM", true);
    // Kept in a variable because the run folder is compared with the session's further down.
    const BwaMemOptions initial = Initial();
    BwaMemDialog dialog(0, app, initial, reference);
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    EXPECT_EQ(dialog.dlg.matchScoreField.GetValue(), 2) << "the fields start from the given options";
    EXPECT_EQ(dialog.dlg.insertFilterField.GetValue(), 11);
    std::shared_ptr<BasicDataSession> session = dialog.CreateSession();
    auto* bwa = dynamic_cast<BwaMemSession*>(session.get());
    // The session comes back as its base type. A failed cast gives null, and the lines below
    // dereference it, so the test must stop here.
    ASSERT_NE(bwa, nullptr);
    // Item 1, the project's sequence, is still selected. The answer turns to false below, once
    // item 2 is chosen.
    EXPECT_TRUE(bwa->AddsItems()) << "the project's sequence: the contig comes back";
    EXPECT_EQ(bwa->GetService().RunFolder().utf8(), initial.RunFolderPath().utf8()) << "the run the dialog was given";
    // The viewer's two choices switch each other off.
    dialog.dlg.viewResultsBox.tablet->SetValue(1);
    EXPECT_EQ(dialog.dlg.viewResultsBox.none->GetValue(), 0);
    // Choice 1 stands for the tablet button and 0 for none. Setting one control must clear the
    // other, otherwise both would read as on.
    EXPECT_EQ(dialog.dlg.viewResultsBox.Choice(), 1);
    SetViewResultsChoice(dialog.dlg.viewResultsBox, 2);
    EXPECT_EQ(dialog.dlg.viewResultsBox.Choice(), 1) << "an unknown choice changes nothing";
    SetViewResultsChoice(dialog.dlg.viewResultsBox, 0);
    EXPECT_EQ(dialog.dlg.viewResultsBox.tablet->GetValue(), 0);
    // Item 1 is the sequence, so item 2 is chrM, the only index made. CreateSession() reads the
    // menu when it is called, so the same dialog now gives a session of the other sort.
    dialog.dlg.referenceMenu.SetValue(2);
    std::shared_ptr<BasicDataSession> persistent = dialog.CreateSession();
    EXPECT_FALSE(persistent->AddsItems()) << "a persistent index: nothing is added to the project";
}

TEST_F(BwaMemDialogTest, OkWithoutReadsFile1DoesNotCloseTheDialog)
{
    BwaMemDialog dialog(0, app, Initial(), reference);
    // The command is sent straight to the dialog, past the button, so the dialog itself has to
    // check for reads file 1. A dismiss command of 0 means that it is still open.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "Return must not get past the dimmed Align";
}

// One selection and its outcome. At most one of reference and message is filled; when both are
// empty, the selection is accepted but gives no reference.
struct ReferenceCase {
    const char* name;
    std::vector<std::string> selected;
    std::string reference;  // the name taken, or empty
    std::string message;    // the refusal for "BWA", or empty
};

class ReferenceFromSelection : public testing::TestWithParam<ReferenceCase> { };

// Both outcomes check the message. A case that should be refused but is not fails on the empty
// message, and a case refused by mistake fails in the handler, where its expected message is
// empty.
TEST_P(ReferenceFromSelection, PicksOrRefuses)
{
    CAlignmentList list;
    std::vector<HXCounted<CPersistentAlignment>> items;
    for (const std::string& letters : GetParam().selected) {
        // The vector holds a counted reference to each sequence until the test ends, while the
        // list is handed the plain pointer.
        items.push_back(ItemOf(letters));
        // Each sequence is named after its letters, so the name of the one taken tells which it
        // was.
        items.back()->Rename(letters, false);
        list.Append(items.back().Get());
    }
    try {
        HXCounted<CPersistentAlignment> taken = GetReferenceGuidedAlignerReference(list);
        // A null result is a valid answer and is compared as an empty name.
        EXPECT_EQ(taken ? taken->GetName() : std::string(), GetParam().reference);
        EXPECT_EQ(GetParam().message, "");
    } catch (const InvalidSelectionException& e) {
        EXPECT_EQ(e.messageFor("BWA"), GetParam().message);
    }
}

// An empty selection is no error here, since an index may still be chosen in the dialog. The size
// limit is only bracketed: one base is refused and four are enough. The names become parts of the
// test names, so they must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Selections, ReferenceFromSelection,
    testing::Values(ReferenceCase{"Nothing", {}, "", ""},
                    ReferenceCase{"OneSequence", {"ACGT"}, "ACGT", ""},
                    ReferenceCase{"TwoSequences", {"ACGT", "GGCC"}, "",
                                  "You are using a reference guided aligner. Please select a database/index from the BWA "
                                  "dialog or a single sequence from the Project Window.\n"},
                    ReferenceCase{"OneBase", {"A"}, "",
                                  "The selected sequence is too small for BWA alignment.  Please select a larger sequence "
                                  "to use as your reference.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadsFileKinds, FirstBytesDecide)
{
    // The unique part keeps runs at the same time from sharing, or deleting, each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("rw-kinds-" + Path::uniqueName().utf8());
    fs::create_directories(folder);
    std::ofstream(folder / "a.fq") << "@r\n";
    std::ofstream(folder / "b.fa") << ">r\n";
    std::ofstream(folder / "empty.fq");
    EXPECT_EQ(ReadsFileKind(Path((folder / "a.fq").string())), '@');
    EXPECT_EQ(ReadsFileKind(Path((folder / "b.fa").string())), '>');
    // An empty and a missing file both give -1, a value that neither '@' nor '>' can have.
    EXPECT_EQ(ReadsFileKind(Path((folder / "empty.fq").string())), -1);
    EXPECT_EQ(ReadsFileKind(Path((folder / "missing").string())), -1);
    EXPECT_TRUE(HaveSameReadsKind(Path((folder / "b.fa").string()), Path())) << "no other file: always";
    // Both files give -1, and equal kinds count as the same even when neither could be read.
    EXPECT_TRUE(HaveSameReadsKind(Path((folder / "missing").string()), Path((folder / "empty.fq").string())));
    const FileTypeFilterList filters = MakeReadsFileFilters();
    // Must hold before filters[3] is read.
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters[0].description, "FASTA FASTQ Files");
    // Extensions are stored without a dot, and as a set, so their order does not matter.
    EXPECT_EQ(filters[0].extensions, (std::set<std::string>{"fa", "fasta", "fq", "fastq"}));
    EXPECT_EQ(filters[3].description, "All Documents");
    fs::remove_all(folder);
}

} // namespace
