// The batch revert dialog over a running application: which entries Revert accepts, what Cancel
// and Restore Defaults leave in the caller's settings.
#include "Main/UIExtensions/BatchRevertEndsDialog.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the dialog against a plain settings struct: a test builds the dialog on the struct, works
// its check boxes and fields, sends a command, then reads the dismiss command and the struct, into
// which the dialog writes directly. Refusals are found in the responder log, which spans a whole
// test, so the log's length is noted before a command and RefusedSince searches from there. The
// application must be running before a dialog is built.
class BatchRevertDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        Platform::SetResponderScript("");
    }
    void TearDown() override { stopApplication(); }

    static bool RefusedSince(std::size_t from)
    {
        const auto& log = Platform::ResponderLog();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].find(BatchRevertEndsDialog::RefusalText()) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(BatchRevertDialog, RevertAcceptsOnlySizesInRangeWithOneEndOn)
{
    // RefusedSince searches for whatever RefusalText returns, so without this literal a changed
    // wording would go unnoticed.
    EXPECT_EQ(BatchRevertEndsDialog::RefusalText(), "The valid revert size is 1..1000, and the value cannot be blank. "
                                                    "At least one end must be checked on to proceed.");
    // 1 and 1000 share one accepted row, while 0 and 1001 fail just outside the range. A blank 3'
    // field is refused although that end is off.
    const struct {
        const char* name;
        bool fiveOn;
        const char* five;
        bool threeOn;
        const char* three;
        bool accepted;
    } cases[] = {
        {"both ends on", true, "10", true, "10", true},
        {"both boxes cleared", false, "10", false, "10", false},
        {"3' off with its field empty", true, "25", false, "", false},
        {"1000 is the largest", true, "1000", true, "1", true},
        {"1001 is too many", true, "1001", true, "10", false},
        {"0 is too few", true, "0", true, "10", false},
        {"not a number", true, "1x", true, "10", false},
        {"5' only", true, "7", false, "3", true},
    };
    for (const auto& c : cases) {
        BatchRevertEndsSettings settings;
        BatchRevertEndsDialog dialog(app, settings);
        // New settings have both ends on, so one click turns an end off.
        if (!c.fiveOn)
            dialog.dlg.fivePrime.CheckBox().DoGoodClick(kControlCheckBoxPart);
        if (!c.threeOn)
            dialog.dlg.threePrime.CheckBox().DoGoodClick(kControlCheckBoxPart);
        dialog.dlg.fivePrime.Field().SetTextCString(c.five);
        dialog.dlg.threePrime.Field().SetTextCString(c.three);
        const std::size_t logged = Platform::ResponderLog().size();
        dialog.HandleCommand(kCommandOK);
        EXPECT_EQ(dialog.GetDismissCommand() == kCommandOK, c.accepted) << c.name;
        EXPECT_EQ(RefusedSince(logged), !c.accepted) << c.name;
        // Checked for refused rows too: with both boxes cleared, Revert is refused yet both flags
        // are already 0.
        EXPECT_EQ(settings.fivePrimeEnabled, c.fiveOn ? 1 : 0) << c.name << ": the box is stored at once";
        EXPECT_EQ(settings.threePrimeEnabled, c.threeOn ? 1 : 0) << c.name;
        // Refused rows must stay out: std::stoi throws on the blank field and reads "1x" as 1.
        if (c.accepted) {
            EXPECT_EQ(settings.fivePrimeSize, std::stoi(c.five)) << c.name;
            EXPECT_EQ(settings.threePrimeSize, std::stoi(c.three)) << c.name;
        }
    }
}

TEST_F(BatchRevertDialog, CancelKeepsTheEditsAndRestoreDefaultsShowsThem)
{
    BatchRevertEndsSettings settings{0, 40, 1, 60};
    {
        // The inner scope destroys this dialog before the size is read and before the next dialog
        // opens on the same settings.
        BatchRevertEndsDialog dialog(app, settings);
        EXPECT_FALSE(dialog.dlg.fivePrime.IsChecked());
        EXPECT_EQ(dialog.dlg.fivePrime.GetValue(), 40);
        EXPECT_EQ(dialog.dlg.threePrime.GetValue(), 60);
        dialog.dlg.threePrime.Field().SetTextCString("75");
        dialog.HandleCommand(kCommandCancel);
        EXPECT_EQ(dialog.GetDismissCommand(), kCommandCancel);
    }
    EXPECT_EQ(settings.threePrimeSize, 75) << "the caller decides whether to store what Cancel left";

    BatchRevertEndsDialog dialog(app, settings);
    // The settings arrive as 0, 40, 1 and 75, so the defaults change everything but the 3' flag,
    // which was already 1.
    dialog.HandleCommand(BatchRevertEndsDialog::kRestoreDefaultsCommand);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "the dialog stays open";
    EXPECT_TRUE(dialog.dlg.fivePrime.IsChecked());
    EXPECT_TRUE(dialog.dlg.threePrime.IsChecked());
    EXPECT_EQ(dialog.dlg.fivePrime.GetValue(), 10);
    EXPECT_EQ(dialog.dlg.threePrime.GetValue(), 10);
    EXPECT_EQ(settings.fivePrimeEnabled, 1);
    EXPECT_EQ(settings.fivePrimeSize, 10);
    EXPECT_EQ(settings.threePrimeSize, 10);
}

} // namespace
