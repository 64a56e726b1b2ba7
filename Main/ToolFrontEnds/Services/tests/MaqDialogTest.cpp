// The Maq dialog: "Align" only with reads file 1, the empty selector following the chosen file's
// folder, the three-way viewer, the options an "Align" makes, and "Restore Defaults" leaving the
// chosen files alone.
#include "Main/ToolFrontEnds/Services/MaqDialog.h"

#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"
#include "Platform/PascalStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace ContigTest;

// The reads files lie in "in" while the options start from "other", so a folder of home/in seen
// later in the dialog or its options can only have come from a chosen file.
class MaqDialogTest : public ToolDialogTest {
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        fs::create_directories(home / "other");
    }
    // SNP analysis on, Maqview.
    MaqOptions Initial() const
    {
        // Of the two numbers, 2 is the viewer and 1 the analysis type. Both differ from what
        // "Restore Defaults" sets (1 and 0), so a restore that did nothing would show.
        return MaqOptions(Path((home / "other").string()), Path(), Path(), 2, 1, ServiceSettings("Maq", Path(home.string())));
    }
};

TEST_F(MaqDialogTest, AlignWaitsForReadsFile1AndTheOtherSelectorFollowsIt)
{
    MaqDialog dialog(app, Initial(), reference);
    Str255 title;
    dialog.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Align Using Maq");
    EXPECT_FALSE(Live(dialog.dlg.align));
    // The command is sent straight to the dialog, past the button, so the dialog itself has to
    // check that "Align" is live. A dismiss command of 0 means it is still open.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "Return must not get past the dimmed Align";
    dialog.OnReadsFileChosen(2, Path(File("b.fq")));
    EXPECT_FALSE(Live(dialog.dlg.align)) << "reads file 2 alone is not enough";
    // File 2 was chosen from home/in, so the still empty selector of file 1 now opens there and no
    // longer in home/other.
    EXPECT_EQ(dialog.dlg.input.selector.StartFolder().utf8(), (home / "in").string());
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    EXPECT_TRUE(Live(dialog.dlg.align));
}

TEST_F(MaqDialogTest, TheViewerBoxHoldsExactlyOneOfThree)
{
    MaqDialog dialog(app, Initial(), reference);
    MaqViewResultsBox& box = dialog.dlg.viewResultsBox;
    EXPECT_EQ(box.Choice(), 2) << "Maqview, as the options said";
    // Each button's value is 0 or 1, so a sum of 1 rules out both no choice and two at once, which
    // Choice() alone could not show.
    EXPECT_EQ(box.none->GetValue() + box.tablet->GetValue() + box.maqview->GetValue(), 1);
    for (const std::int32_t choice : {0, 1, 2}) {
        box.Select(choice);
        EXPECT_EQ(box.Choice(), choice);
        EXPECT_EQ(box.none->GetValue() + box.tablet->GetValue() + box.maqview->GetValue(), 1) << choice;
    }
    // The loop above ended on 2, so 2 is what an ignored call has to leave behind.
    box.Select(7);
    EXPECT_EQ(box.Choice(), 2) << "an unknown choice changes nothing";
}

TEST_F(MaqDialogTest, AlignMakesTheOptionsFromTheControlsAndRestoreKeepsTheFiles)
{
    const MaqOptions initial = Initial();
    MaqDialog dialog(app, initial, reference);
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    dialog.OnReadsFileChosen(2, Path(File("b.fq")));
    MaqOptions made = dialog.OptionsFromControls();
    EXPECT_EQ(made.ReadsFile1().utf8(), File("a.fq"));
    EXPECT_EQ(made.ReadsFile2().utf8(), File("b.fq"));
    EXPECT_EQ(made.InputFolder().utf8(), (home / "in").string()) << "reads file 1's folder";
    EXPECT_EQ(made.AnalysisType(), 1);
    EXPECT_EQ(made.Viewer(), 2);
    EXPECT_EQ(made.RunFolderPath().utf8(), initial.RunFolderPath().utf8()) << "the run the dialog was given";

    dialog.HandleCommand(MaqDialog::kRestoreDefaults);
    made = dialog.OptionsFromControls();
    EXPECT_EQ(made.AnalysisType(), 0);
    EXPECT_EQ(made.Viewer(), 1) << "Tablet";
    EXPECT_EQ(made.ReadsFile1().utf8(), File("a.fq")) << "the files stay";
    // Reading the options anew, apart from the dialog, checks that the preferences agree with what
    // the controls show after the restore.
    const MaqOptions stored = MaqOptions::FromPreferences(Path(home.string()));
    EXPECT_EQ(stored.AnalysisType(), 0);
    EXPECT_EQ(stored.Viewer(), 1);
}

} // namespace
