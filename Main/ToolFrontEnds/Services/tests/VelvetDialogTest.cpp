// The Velvet dialog: "Assemble" only with reads file 1, "File 1 is paired reads" putting file 2
// away while still passing it on, an empty hash length read as 0, and the session it makes.
#include "Main/ToolFrontEnds/Services/VelvetDialog.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"

#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"
#include "Platform/PascalStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Drives the dialog without a user: each test builds a VelvetDialog from the same options, puts
// files and field values in directly, and calls HandleCommand or CreateSession itself. The results
// are read from the dismiss command, the controls and the options held by the created session. The
// two reads files are written in SetUp under the fixture's home folder, so each test has its own
// set-up pass.
class VelvetDialogTest : public ToolDialogTest {
protected:
    void SetUp() override
    {
        // An ofstream creates no directories, so home / "in" has to exist before the two writes
        // below.
        ToolDialogTest::SetUp();
        std::ofstream(home / "in" / "pairs.fq") << "@r/1\nACGT\n+\nIIII\n@r/2\nACGT\n+\nIIII\n";
        std::ofstream(home / "in" / "more.fq") << "@s\nACGT\n+\nIIII\n";
    }
    VelvetOptions Initial() const
    {
        // The empty ReadsInput means a new dialog has no reads file 1; 25 is the hash length the
        // fields and session are later checked against.
        return VelvetOptions(Path((home / "in").string()), ReadsInput{}, 25, true, 0, ServiceSettings("Velvet", Path(home.string())));
    }
    Path Reads(const char* name) const { return Path(File(name)); }
};

TEST_F(VelvetDialogTest, TitlesFollowTheBinningMode)
{
    Str255 title;
    VelvetDialog plain(0, app, Initial());
    plain.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Assemble Using Velvet");
    VelvetDialog withMid(2, app, Initial());
    withMid.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Assemble Using Velvet with MID");
}

TEST_F(VelvetDialogTest, PairedFile1PutsFile2AwayButKeepsIt)
{
    VelvetDialog dialog(0, app, Initial());
    // The dismiss command staying 0 shows that OK was refused.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "no reads file 1: Assemble does nothing";
    dialog.OnReadsFileChosen(1, Reads("pairs.fq"));
    dialog.OnReadsFileChosen(2, Reads("more.fq"));
    ASSERT_TRUE(dialog.HasRequiredFiles());
    dialog.dlg.pairedCheckBox.SetValue(1);
    dialog.HandleCommand(VelvetDialog::kPairedChanged);
    EXPECT_FALSE(dialog.dlg.reads2.text.IsVisible()) << "file 2's path is hidden";
    EXPECT_FALSE(dialog.dlg.reads2.button.IsActive()) << "and its button put away";
    EXPECT_EQ(dialog.dlg.hashLengthField.GetValue(), 25) << "the fields start from the given options";
    EXPECT_TRUE(dialog.dlg.strandSpecificCheckBox.IsChecked());

    // The velvet pointer and options reference below borrow from this shared_ptr, so it must
    // outlive them.
    std::shared_ptr<BasicDataSession> session = dialog.CreateSession();
    auto* velvet = dynamic_cast<VelvetSession*>(session.get());
    ASSERT_NE(velvet, nullptr);
    const VelvetOptions& options = velvet->GetService().Options();
    EXPECT_TRUE(options.IsPaired());
    EXPECT_EQ(options.Reads().secondReadsFile.utf8(), Reads("more.fq").utf8()) << "file 2 still goes with the reads";
    EXPECT_EQ(options.HashLength(), 25);
    // The run folder is the tool folder, a slash and the session key's id; a second Initial()
    // serves for comparison because it is built from the same home.
    EXPECT_EQ(options.RunFolderPath().utf8(), Initial().ToolFolder().utf8() + "/" + options.ExternalDataKey().id());

    dialog.dlg.pairedCheckBox.SetValue(0);
    dialog.HandleCommand(VelvetDialog::kPairedChanged);
    EXPECT_TRUE(dialog.dlg.reads2.text.IsVisible());
}

TEST_F(VelvetDialogTest, AnEmptyHashLengthIsZero)
{
    VelvetDialog dialog(0, app, Initial());
    dialog.OnReadsFileChosen(1, Reads("more.fq"));
    // The field starts at 25, so the 0 below can come only from the emptied text, not from the
    // initial options.
    dialog.dlg.hashLengthField.SetTextPtr("", 0);
    std::shared_ptr<BasicDataSession> session = dialog.CreateSession();
    EXPECT_EQ(dynamic_cast<VelvetSession&>(*session).GetService().Options().HashLength(), 0);
}

// The built-in default hash length (35) lies above what Debian's velveth takes (31), which would
// quietly shorten it: the dialog offers 31 and keeps a longer one from starting a run.
TEST_F(VelvetDialogTest, TheHashLengthOfferedIsOneVelvethTakes)
{
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    ASSERT_NE(preferences.GetUserStore(), nullptr);
    preferences.SetInteger("VelvetHashLength", 35);
    EXPECT_EQ(VelvetOptions::FromPreferences(Path(home.string())).HashLength(), kLargestVelvetHashLength);
    preferences.SetInteger("VelvetHashLength", 21);
    EXPECT_EQ(VelvetOptions::FromPreferences(Path(home.string())).HashLength(), 21) << "a shorter one is kept";
    // The default of 35 is capped just as the stored 35 was, while the stored 21 came through
    // unchanged.
    VelvetOptions::ResetPreferencesToDefaults(false);
    EXPECT_EQ(VelvetOptions::FromPreferences(Path(home.string())).HashLength(), kLargestVelvetHashLength);

    VelvetDialog dialog(0, app, Initial());
    dialog.OnReadsFileChosen(1, Reads("more.fq"));
    dialog.dlg.hashLengthField.SetTextCString("35");
    // Only the fields of a shown dialog are checked when it closes.
    dialog.dlg.Show();
    // The script must be in place before OK is handled, so that the alert for 35 is answered with
    // item 1.
    Platform::SetResponderScript("always alert * -> item 1\n");
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "35 keeps the dialog open";
    // The same dialog accepts 31 after refusing 35: the limit itself is allowed, and a refusal
    // leaves the dialog usable.
    dialog.dlg.hashLengthField.SetTextCString("31");
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), kCommandOK);
}

} // namespace
