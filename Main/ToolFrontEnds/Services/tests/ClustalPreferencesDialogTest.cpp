// The ClustalW parameters dialog over its own preference store: the defaults and which group is
// live, the stored text shown and read back, the preview following edits, the decimal fields'
// checks, and what OK, Cancel and Defaults leave stored.
#include "Main/ToolFrontEnds/Services/ClustalPreferencesDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "ToolDialogTestSupport.h"

#include "Platform/Events.h"

#include <algorithm>

namespace {

using C = ClustalPreferencesController;

// Tests reach the dialog's items by ID and the store by its key, so they see both what is shown
// and what is kept. A value to be shown must be stored before the dialog is built.
class ClustalPreferences : public ToolDialogTest {
protected:
    static std::string Preview(C& dialog) { return dialog.ItemAt<CEditText>(C::kArgumentText)->GetTextAsString(); }
    // With nothing stored this gives an empty string, which the tests use as the sign that no
    // write has happened.
    static std::string Stored() { return ThePreferenceTable().GetString("ClustalCommandLineAddition"); }
    // A field counts as live only when it is active, takes clicks and can be edited. The three
    // must go together: if a field were active but not editable, "and" would give false and "or"
    // true, and the check below would fail with the field's ID.
    static bool FieldLive(C& dialog, SInt16 id)
    {
        CDialogText* field = dialog.ItemAt<CDialogText>(id);
        const bool live = field->IsActive() && field->AcceptsClicks() && field->IsEditable();
        EXPECT_EQ(live, field->IsActive() || field->AcceptsClicks() || field->IsEditable()) << "half live: " << id;
        return live;
    }
    static bool PopUpLive(C& dialog, SInt16 id) { return Live(*dialog.ItemAt<CPopUpMenuExt>(id)); }
    // Which of the fast and slow groups' items are live, in the order 6, 8, 10, 12, 14, 16, 18, 20.
    static std::vector<bool> LiveItems(C& dialog)
    {
        // The first five entries are the fast group and the last three the slow one, so the
        // expected vectors read as five of one value followed by three of the other.
        return {PopUpLive(dialog, C::kScorePopUp),      FieldLive(dialog, C::kKtuple),
                FieldLive(dialog, C::kTopDiagonals),    FieldLive(dialog, C::kWindow),
                FieldLive(dialog, C::kPairGap),         PopUpLive(dialog, C::kPairwiseMatrixPopUp),
                FieldLive(dialog, C::kPairwiseGapOpening), FieldLive(dialog, C::kPairwiseGapExtension)};
    }
};

} // namespace

TEST_F(ClustalPreferences, WithNothingStoredTheDefaultsShowWithTheFastGroupLive)
{
    C dialog(app);
    dialog.GetWindow()->Select();
    // The expected text comes from the writer applied to default parameters, so this test ties the
    // dialog to the writer; the exact wording is checked in the parameters' own tests.
    const std::string defaults = ClustalWArgumentText(ClustalWParameters());
    EXPECT_EQ(Preview(dialog), defaults);
    EXPECT_EQ(dialog.ReadArgumentText(), defaults);
    EXPECT_EQ(dialog.ItemAt<CRadioControl>(C::kFastRadio)->GetValue(), 1);
    EXPECT_EQ(dialog.ItemAt<CRadioControl>(C::kSlowRadio)->GetValue(), 0);
    EXPECT_EQ(LiveItems(dialog), (std::vector<bool>{true, true, true, true, true, false, false, false}));
    // The pairwise gap extension belongs to the slow group, which is off here, yet it must already
    // show its default, ready for the switch.
    for (const auto& [id, text] : std::vector<std::pair<SInt16, std::string>>{
             {C::kKtuple, "2"}, {C::kPairGap, "4"}, {C::kPairwiseGapExtension, "0.2"}, {C::kGapOpening, "10"}})
        EXPECT_EQ(dialog.ItemAt<CDialogText>(id)->GetTextAsString(), text) << id;
    // The texts are collected from what is drawn, so the window has to be drawn before they are
    // read.
    dialog.GetWindow()->Update();
    const std::vector<std::string> texts = screen.texts();
    // Besides the labels, the list holds the current texts of pop-ups, such as "Percent" and
    // "IUB".
    for (const char* text : {"ClustalW Parameters", "Faster (Wilbur & Lipman)", "More accurate (dynamic programming)",
                             "Percent", "IUB", "On", "Defaults"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    // The picture is for looking at; no expectation rests on it.
    WriteWindowPicture(screen, *dialog.GetWindow(), "clustal-parameters.png");
}

TEST_F(ClustalPreferences, TheSlowButtonSwapsTheLiveGroupAndThePreviewFollows)
{
    C dialog(app);
    dialog.GetWindow()->Select();
    dialog.HandleCommand(C::kSlowCommand);
    EXPECT_EQ(dialog.ItemAt<CRadioControl>(C::kFastRadio)->GetValue(), 0);
    EXPECT_EQ(dialog.ItemAt<CRadioControl>(C::kSlowRadio)->GetValue(), 1);
    EXPECT_EQ(LiveItems(dialog), (std::vector<bool>{false, false, false, false, false, true, true, true}));
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The slow
    // items must come first and no fast item may stand before them.
    EXPECT_EQ(Preview(dialog).rfind(" -PWDNAMATRIX=IUB -PWGAPOPEN=10 -PWGAPEXT=0.2 -GAPOPEN=10", 0), 0u) << Preview(dialog);
    // A typed value reaches the preview through the field's change notice.
    dialog.ItemAt<CDialogText>(C::kPairwiseGapOpening)->SetTextCString("12.5");
    // The text is set by code here, so the change notice is sent by hand, with the field's ID as
    // its data.
    SInt16 id = C::kPairwiseGapOpening;
    dialog.ItemAt<CDialogText>(C::kPairwiseGapOpening)->NotifyObservers(kDialogTextChanged, &id);
    // The blank after the number makes sure that the value ends there; 12.55 would not match.
    EXPECT_NE(Preview(dialog).find(" -PWGAPOPEN=12.5 "), std::string::npos) << Preview(dialog);
    dialog.HandleCommand(C::kFastCommand);
    EXPECT_EQ(LiveItems(dialog), (std::vector<bool>{true, true, true, true, true, false, false, false}));
    EXPECT_EQ(Preview(dialog).rfind(" -QUICKTREE", 0), 0u);
    WriteWindowPicture(screen, *dialog.GetWindow(), "clustal-parameters-fast-again.png");
}

TEST_F(ClustalPreferences, TheStoredTextIsShownAndReadBackUnchanged)
{
    // There is no -QUICKTREE, so the slow group is meant, and no -ENDGAPS, so end gaps are off.
    // Each value given differs from its default, for example 15 against 10 and 0.1 against 0.2, so
    // a part that was not read would show up as a changed text.
    const std::string stored = " -PWDNAMATRIX=CLUSTALW -PWGAPOPEN=15 -PWGAPEXT=0.5 -GAPOPEN=7.5 -GAPEXT=0.1 -DNAMATRIX=CLUSTALW";
    // Has to come before the constructor, which fills the items from the store.
    ThePreferenceTable().SetString("ClustalCommandLineAddition", stored);
    C dialog(app);
    EXPECT_EQ(dialog.ItemAt<CRadioControl>(C::kSlowRadio)->GetValue(), 1);
    // Item 2 of both matrix pop-ups is CLUSTALW.
    EXPECT_EQ(dialog.ItemAt<CPopUpMenuExt>(C::kPairwiseMatrixPopUp)->GetValue(), 2);
    EXPECT_EQ(dialog.ItemAt<CPopUpMenuExt>(C::kEndGapsPopUp)->GetValue(), 2) << "no ENDGAPS: off";
    EXPECT_EQ(dialog.ItemAt<CPopUpMenuExt>(C::kMatrixPopUp)->GetValue(), 2);
    EXPECT_EQ(dialog.ItemAt<CDialogText>(C::kGapOpening)->GetTextAsString(), "7.5");
    EXPECT_EQ(dialog.ReadArgumentText(), stored);
    EXPECT_EQ(Preview(dialog), stored);
}

// Both ends of a range belong to it: 100 passes and 100.5 does not. A blank before the number is
// accepted and one after it is not, and ".5" and "1e1" count as numbers. The gap extension stops
// at 10, while the pairwise one goes up to 100, so 99.9 is valid there.
TEST_F(ClustalPreferences, DecimalFieldsTakeOneNumberWithinTheirRange)
{
    C dialog(app);
    const struct {
        SInt16 id;
        const char* text;
        bool valid;
    } cases[] = {
        {C::kGapOpening, "100", true},   {C::kGapOpening, "100.5", false}, {C::kGapOpening, "-0.5", false},
        {C::kGapOpening, " 5", true},    {C::kGapOpening, "5 ", false},    {C::kGapOpening, "5x", false},
        {C::kGapOpening, "", false},     {C::kGapOpening, ".5", true},     {C::kGapOpening, "1e1", true},
        {C::kGapExtension, "10", true},  {C::kGapExtension, "10.5", false}, {C::kPairwiseGapExtension, "99.9", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text) + " in " + std::to_string(row.id));
        auto* field = dialog.ItemAt<FloatingPointText>(row.id);
        field->SetTextCString(row.text);
        // Clears the log so that each row counts only its own alerts; the script is set again
        // afterwards for the same row.
        Platform::ResetResponder();
        Platform::SetResponderScript("alert 129 -> item 1\n");
        // Validate() both returns the verdict and shows the alert, so a refused value must leave
        // exactly one log entry and an accepted one none.
        EXPECT_EQ(field->Validate(), row.valid);
        if (!row.valid) {
            ASSERT_EQ(Platform::ResponderLog().size(), 1u);
            const std::string bounds = row.id == C::kGapExtension ? "0.0 to 10.0" : "0.0 to 100.0";
            EXPECT_NE(Platform::ResponderLog()[0].find(bounds), std::string::npos) << Platform::ResponderLog()[0];
        } else {
            EXPECT_TRUE(Platform::ResponderLog().empty());
        }
    }
    // While a field holds no number, the text takes its minimum.
    dialog.ItemAt<FloatingPointText>(C::kGapOpening)->SetTextCString("x");
    // Reading the text does not validate. The field's "x" becomes 0, the lower bound, so the
    // preview always has a complete argument text to show while someone is typing.
    EXPECT_NE(dialog.ReadArgumentText().find(" -GAPOPEN=0 "), std::string::npos) << dialog.ReadArgumentText();
}

TEST_F(ClustalPreferences, OKStoresOnlyAValidDialog)
{
    {
        C dialog(app);
        dialog.GetWindow()->Select();
        // Just above the upper bound of 100, so the first OK has to be refused.
        dialog.ItemAt<FloatingPointText>(C::kGapOpening)->SetTextCString("100.5");
        Platform::SetResponderScript("alert 129 -> item 1\n");
        // Command 100 is OK and 101 is Cancel. OK validates before it stores, so a refusal leaves
        // both the dismiss command and the store as they were.
        dialog.HandleCommand(100);
        EXPECT_EQ(dialog.GetDismissCommand(), 0) << "the dialog stays open";
        EXPECT_EQ(Stored(), "") << "nothing stored";
        dialog.ItemAt<FloatingPointText>(C::kGapOpening)->SetTextCString("20");
        // Item 1 of the score pop-up is ABSOLUTE. Together with the gap opening of 20, the stored
        // text then differs from the defaults in two places.
        dialog.ItemAt<CPopUpMenuExt>(C::kScorePopUp)->SetValue(1);
        dialog.HandleCommand(100);
        EXPECT_EQ(dialog.GetDismissCommand(), 100);
    }
    EXPECT_EQ(Stored(), " -QUICKTREE -SCORE=ABSOLUTE -KTUPLE=2 -TOPDIAGS=4 -WINDOW=4 -PAIRGAP=4 -GAPOPEN=20 -GAPEXT=0.2 "
                        "-ENDGAPS -DNAMATRIX=IUB");
    // The function a run uses for its arguments must give the same text as the one stored under
    // the key.
    EXPECT_EQ(StoredClustalArgumentText(), Stored()) << "the next run takes it";
}

// Defaults reaches the store and Cancel does not bring the old text back, so the values stored at
// the start are gone at the end.
TEST_F(ClustalPreferences, DefaultsThenCancelLeavesTheDefaultsStored)
{
    ThePreferenceTable().SetString("ClustalCommandLineAddition", " -PWDNAMATRIX=CLUSTALW -PWGAPOPEN=15 -GAPOPEN=7.5");
    {
        C dialog(app);
        dialog.HandleCommand(C::kDefaultsCommand);
        EXPECT_EQ(dialog.ItemAt<CRadioControl>(C::kFastRadio)->GetValue(), 1);
        EXPECT_EQ(Preview(dialog), ClustalWArgumentText(ClustalWParameters()));
        dialog.HandleCommand(101);
        EXPECT_EQ(dialog.GetDismissCommand(), 101);
    }
    EXPECT_EQ(Stored(), ClustalWArgumentText(ClustalWParameters()));
}

TEST_F(ClustalPreferences, RunModallyReturnRunsAndEscapeDoesNot)
{
    // Builds a key event with the character in the low byte of the message and the key code in the
    // byte above: Escape, 0x1B with code 0x35, gives 0x351B.
    const auto press = [](char character, UInt32 keyCode) {
        EventRecord e{};
        e.what = keyDown;
        // The step through unsigned char keeps a character above 0x7F from being extended by its
        // sign into the key code's bits.
        e.message = (keyCode << 8) | UInt32(static_cast<unsigned char>(character));
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    };
    // The key must be in the queue before the call, which runs the dialog until it is dismissed.
    press(0x1B, 0x35);
    EXPECT_FALSE(AskForClustalPreferences(app));
    EXPECT_EQ(Stored(), "") << "Cancel stores nothing";
    press('\r', 0x24);
    EXPECT_TRUE(AskForClustalPreferences(app));
    // Return on an untouched dialog still stores: the empty store now holds the defaults in full.
    EXPECT_EQ(Stored(), ClustalWArgumentText(ClustalWParameters()));
}
