// The project window's find bases dialog in a running application: the status line from the
// window's counts, Select, Deselect and Select None sending both patterns with the chosen search
// mode, the mode and the patterns kept for the next dialog, and Return and Escape as a person
// presses them. A picture of the window is written where RW_SCREENSHOT_DIR says.
#include "Main/Translation/Dialogs/FindSeqDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/ClickItem.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using SequencesRequest = std::tuple<long, long, std::string, long, std::string>;

// Answers the dialog's count questions from its fields and records the actions that change the
// selection, so a test sets the counts first and reads requests afterwards.
class SequencesWindow : public ItemSelectTarget {
public:
    std::int32_t SelectMatching(long action, long criterion, const std::string& text, long secondCriterion,
                                const std::string& secondText) override
    {
        // Both count queries return before anything is recorded, so the size of requests gives the
        // number of selection actions however often the dialog refreshes its status line.
        if (action == kCountItems)
            return items;
        if (action == kCountSelected)
            return selected;
        requests.emplace_back(action, criterion, text, secondCriterion, secondText);
        // The count moves with the action so that a status line read later shows whether the
        // dialog asked again: 1 becomes 2 after a select and 0 after a select none, while a
        // deselect leaves it alone.
        if (action == kSelect)
            selected = 2;
        if (action == kSelectNone)
            selected = 0;
        return 2;
    }
    std::int32_t items = 5;
    std::int32_t selected = 1;
    std::vector<SequencesRequest> requests;
};

class FindSeq : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        // The search mode and both patterns outlive a dialog, so each test starts from the same
        // values; otherwise the "ACR" typed in one test could show up in the next.
        CurrentBaseSearchMode() = ItemSearch::kBasesByPattern;
        SavedFirstBasePattern().clear();
        SavedSecondBasePattern().clear();
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        stopApplication();
    }
    // Only queues the key; nothing reacts until the dialog's event loop runs, so a whole sequence
    // can be posted ahead of RunDialog.
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        // The character sits in the low byte and the key code in the byte above it: Escape, 27
        // with key code 53, gives 53 * 256 + 27 = 13595. Going through unsigned char keeps a
        // character above 127 from sign-extending into the key code.
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
};

} // namespace

TEST_F(FindSeq, TheStatusLineCountsTheWindowsItems)
{
    // Zero items is a case of its own: the dialog shows a different sentence, not "0 selected out
    // of 0".
    const struct {
        std::int32_t items, selected;
        const char* text;
    } cases[] = {{5, 1, "( 1 items selected out of 5 )"}, {0, 0, "(There is nothing in the current window to select!)"}};
    for (const auto& c : cases) {
        SequencesWindow window;
        window.items = c.items;
        window.selected = c.selected;
        CFindSeqDialog dialog;
        dialog.InitFindSeqDialog(app, &window, 2, nullptr);
        EXPECT_EQ(dialog.GetStatusText(), c.text);
    }
}

TEST_F(FindSeq, TypingAndReturnSelectWithTheModeAndTheModeAndPatternsStay)
{
    SequencesWindow window;
    {
        CFindSeqDialog dialog;
        dialog.InitFindSeqDialog(app, &window, 2, nullptr);
        // All keys are queued before RunDialog starts, and Escape has to come last because it is
        // what ends the dialog and lets RunDialog return.
        for (char c : std::string("ACR"))
            Key(c);
        Key(13);     // Select, the default button
        Key(27, 53); // Escape presses Done
        dialog.RunDialog();
        // The 2 comes from the window's answer to the select, so the status was fetched again
        // after the action and not kept from opening.
        EXPECT_EQ(dialog.GetStatusText(), "( 2 items selected out of 5 )");
    }
    // Exactly one request also shows that Done sends nothing to the window.
    ASSERT_EQ(window.requests.size(), 1u);
    // The mode is sent once for each pattern, and the empty second pattern still travels with it.
    EXPECT_EQ(window.requests[0], SequencesRequest(ItemSelectTarget::kSelect, ItemSearch::kBasesByPattern, "ACR",
                                          ItemSearch::kBasesByPattern, ""));
    EXPECT_EQ(SavedFirstBasePattern(), "ACR");

    // The next dialog shows the pattern; with "any shared base" chosen, Deselect and Select None
    // send that mode.
    SequencesWindow second;
    // The first dialog is already destroyed here, so what this one shows can only come from the
    // saved values. Its window is new too, with no requests and 1 item selected.
    CFindSeqDialog dialog;
    dialog.InitFindSeqDialog(app, &second, 2, nullptr);
    EXPECT_EQ(dialog.GetFirstField()->GetTextAsString(), "ACR");
    auto* shared = dynamic_cast<CRadioControl*>(dialog.GetWindow()->FindSubviewByID(8));
    ASSERT_NE(shared, nullptr);
    ClickItem(dialog.GetWindow(), 8);
    EXPECT_EQ(shared->GetValue(), 1);
    // Radios 6 and 7 must both be off, which shows that the click moved the choice within the
    // group and did not just switch 8 on.
    for (std::int32_t other : {6, 7})
        EXPECT_EQ(dynamic_cast<CRadioControl*>(dialog.GetWindow()->FindSubviewByID(other))->GetValue(), 0) << "radio " << other;
    // The field is filled and the commands are sent directly, without queued events or RunDialog,
    // so the dialog stays open for the checks below.
    dialog.GetSecondField()->SetTextPtr("GG", 2);
    dialog.HandleCommand(CFindSeqDialog::kDeselectCommand);
    dialog.HandleCommand(CFindSeqDialog::kSelectNoneCommand);
    ASSERT_EQ(second.requests.size(), 2u);
    EXPECT_EQ(second.requests[0],
              SequencesRequest(ItemSelectTarget::kDeselect, ItemSearch::kBasesSharingAny, "ACR", ItemSearch::kBasesSharingAny, "GG"));
    // Only the action is compared, which leaves open what patterns accompany a select none.
    EXPECT_EQ(std::get<0>(second.requests[1]), ItemSelectTarget::kSelectNone);
    EXPECT_EQ(CurrentBaseSearchMode(), ItemSearch::kBasesSharingAny);
    EXPECT_EQ(dialog.GetStatusText(), "( 0 items selected out of 5 )");
}

TEST_F(FindSeq, OnlyTheProjectWindowsFormIsBuilt)
{
    SequencesWindow window;
    // With an item-selecting window, mode 2 is the one accepted by the tests above; its neighbours
    // on both sides must throw.
    for (const std::int16_t mode : {0, 1, 3}) {
        CFindSeqDialog dialog;
        EXPECT_THROW(dialog.InitFindSeqDialog(app, &window, mode, nullptr), CException) << mode;
    }
}

namespace {

class BasesWindow : public BaseFindTarget {
public:
    bool FindBases(long, long, const std::string&) override { return true; }
};

} // namespace

// The contig editor's form (2515): its box starts from the preference record's reference switch,
// and a click on it turns the switch over; the window forms build modes 0 and 1 only.
TEST_F(FindSeq, TheContigFormsBoxTurnsTheReferenceSwitchOver)
{
    // A reference into the live record, not a copy: assigning it sets what the dialog starts from,
    // and reading it later shows what the click did.
    bool& alsoInReference = LegacyPreferenceRecord().findAlsoInReference;
    const bool was = alsoInReference;
    BasesWindow window;
    // Both starting values are needed: from false the click must give true and from true it must
    // give false, so a box that could only be switched on would fail the second pass.
    for (const bool start : {false, true}) {
        SCOPED_TRACE(start);
        alsoInReference = start;
        CFindSeqDialog dialog;
        dialog.InitFindSeqDialog(app, &window, 1, nullptr);
        auto* box = dynamic_cast<CCheckBox*>(dialog.GetWindow()->FindSubviewByID(9));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetValue() != 0, start);
        ClickItem(dialog.GetWindow(), 9);
        EXPECT_EQ(alsoInReference, !start);
        EXPECT_EQ(box->GetValue() != 0, !start);
    }
    CFindSeqDialog sequenceForm;
    sequenceForm.InitFindSeqDialog(app, &window, 0, nullptr);
    EXPECT_EQ(dynamic_cast<CCheckBox*>(sequenceForm.GetWindow()->FindSubviewByID(9)), nullptr) << "the sequence window's form has no box";
    // The reverse of the project window's rule: this kind of target refuses mode 2, and mode 3 is
    // refused for both.
    for (const std::int16_t mode : {2, 3}) {
        CFindSeqDialog dialog;
        EXPECT_THROW(dialog.InitFindSeqDialog(app, &window, mode, nullptr), CException) << mode;
    }
    alsoInReference = was;
}

TEST_F(FindSeq, TheDialogDrawsItsFieldsModesAndStatus)
{
    SequencesWindow window;
    CFindSeqDialog dialog;
    dialog.InitFindSeqDialog(app, &window, 2, nullptr);
    dialog.GetFirstField()->SetTextPtr("GAATTC", 6);
    CWindow* shown = dialog.GetWindow();
    shown->Show();
    shown->Select();
    // Rect runs top, left, bottom, right, so the image is 900 high and 1280 wide.
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
    // Drawing goes to both canvases at once: screen keeps the texts for the checks below and image
    // keeps the picture.
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    // Cleared after Show and Select, so the texts found below come from the full redraw that
    // follows.
    screen.clear();
    shown->InvalidateRect(&GetWindowPort(shown->GetMacWindow())->portRect);
    shown->Update();
    // The global canvas pointer must leave the local tee before this function ends, or later
    // drawing would go through a destroyed object.
    Platform::SetScreenCanvas(&screen);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/find-bases.png"));
    }
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Contains :", "GAATTC", "Letters as typed", "Any shared base", "Select",
                             "( 1 items selected out of 5 )"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}
