// The feature naming dialog in a running application: where it opens the first time and after a
// dismissal, key changes that take the new key's defaults or keep a typed name, the null key, the
// marking radios read back into the record, and Return and Cancel as the caller sees them. The
// fields are driven as clicks and typing drive them; a picture is written where RW_SCREENSHOT_DIR
// says.
#include "Main/Features/Dialogs/FeatureNamingDialog.h"

#include "Main/Features/CFeatureKey.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Drives the naming dialog's controls directly and checks the FeatureNamingRecord that the
// director was given and writes its results to. SetUp gives gene and promoter styles that differ
// in colour, underline, case, marking and name, so a change of key is visible in each of them.
// Some state outlives a single dialog: the remembered corner, the responder, the manager and the
// table's store pointer. The fixture resets these around each test, so the tests can run in any
// order.
class FeatureNaming : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A failed assert returns from SetUp at once. The test body is then skipped, but TearDown
        // still runs.
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        CFeatureManager::ReleaseInstance();
        // The corner is shared by all directors. Left over from another test, it would break the
        // check for the first-time position of 20, 200.
        CFeatureNamingDirector::RememberedCorner().reset();
        Platform::ResetResponder();
        Platform::SetResponderScript("always alert * -> item 1");
        // Two keys with looks and name templates of their own.
        CFeatureManager& manager = CFeatureManager::Instance();
        gene = &manager.FindKey("gene");
        promoter = &manager.FindKey("promoter");
        // A local copy, edited twice: fields not assigned below carry gene's values into
        // promoter's style as well.
        CDisplayStyle style = manager.GetKeyStyle(gene);
        style.color = 2;
        style.underline = true;
        style.invertCase = false;
        style.alsoShow = 0;
        style.displayName = "new gene";
        manager.SetKeyStyle(gene, style);
        style.color = 4;
        style.underline = false;
        style.invertCase = true;
        style.alsoShow = 2;
        style.displayName = "promoter site";
        manager.SetKeyStyle(promoter, style);
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        CFeatureManager::ReleaseInstance();
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }
    FeatureNamingRecord GeneRecord() const
    {
        FeatureNamingRecord record;
        record.key = gene;
        // The name starts out equal to the key's own default, which is the condition for a key
        // change to replace it.
        record.style = CFeatureManager::Instance().GetKeyStyle(gene);
        return record;
    }
    static void Type(CDialogText* field, const std::string& text)
    {
        // The text is set before observers are told, so one that reads the field sees the new
        // text. The id is passed as the address of a local and is valid only during the call.
        field->SetTextPtr(text.data(), long(text.size()));
        SInt16 id = SInt16(field->GetID());
        field->NotifyObservers(kDialogTextChanged, &id);
    }
    static Point Corner(CWindow* window)
    {
        Rect frame{};
        EXPECT_EQ(GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &frame), noErr);
        // A Point holds the vertical coordinate first, hence top before left.
        return Point{frame.top, frame.left};
    }
    static void PressReturn()
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = 13;
        // The assert leaves only this helper, not the calling test. The event stays queued until
        // something reads it.
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }

    std::unique_ptr<ExtendedAttributeStore> store;
    // Both keys belong to the manager and are borrowed here; SetUp looks them up again after each
    // release.
    const CFeatureKey* gene = nullptr;
    const CFeatureKey* promoter = nullptr;
};

} // namespace

TEST_F(FeatureNaming, TheFieldsShowTheRecordAndTheRadiosReadBackAsMarkings)
{
    FeatureNamingRecord record = GeneRecord();
    CFeatureNamingDirector dialog(app, record);
    EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "new gene");
    EXPECT_EQ(dialog.GetDialogView()->GetColorClicker()->GetColorIndex(), 2);
    EXPECT_NE(dialog.GetUnderlineBox()->GetValue(), 0);
    EXPECT_EQ(dialog.GetInvertCaseBox()->GetValue(), 0);
    EXPECT_NE(dialog.GetRadio(12)->GetValue(), 0) << "no marking";
    EXPECT_EQ(dialog.GetDialogView()->GetKeyChooser()->GetSelectedKey(), gene);

    const struct {
        const char* name;
        SInt16 radio;
        // The values do not follow the order of the radios: item 13 reads back as 3, item 14 as 1
        // and item 15 as 2. Deriving the value from the item number would be wrong.
        std::int32_t alsoShow;
    } cases[] = {{"none", 12, 0}, {"DNA-RNA hybrid", 13, 3}, {"complement", 14, 1}, {"protein translation", 15, 2}};
    for (const auto& c : cases) {
        for (SInt16 item = 12; item <= 15; ++item)
            dialog.GetRadio(item)->SetValue(item == c.radio ? 1 : 0);
        // Copies the controls into the record without dismissing the dialog, so one director
        // serves all four cases.
        dialog.ReadFields();
        EXPECT_EQ(record.style.alsoShow, c.alsoShow) << c.name;
    }
}

TEST_F(FeatureNaming, ChoosingAKeyTakesItsDefaultsUnlessTheNameIsTheUsersOwn)
{
    CFeatureManager& manager = CFeatureManager::Instance();
    {
        // The name is still the old key's: name and look become the new key's.
        FeatureNamingRecord record = GeneRecord();
        CFeatureNamingDirector dialog(app, record);
        // The checks follow without pumping events, so the record and the controls must be updated
        // within this call.
        dialog.GetDialogView()->GetKeyChooser()->SelectKey(promoter);
        EXPECT_EQ(record.key, promoter);
        EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "promoter site");
        EXPECT_EQ(record.style.color, 4);
        EXPECT_EQ(dialog.GetDialogView()->GetColorClicker()->GetColorIndex(), 4);
        EXPECT_NE(dialog.GetInvertCaseBox()->GetValue(), 0);
        EXPECT_EQ(dialog.GetUnderlineBox()->GetValue(), 0);
        EXPECT_NE(dialog.GetRadio(15)->GetValue(), 0) << "protein translation";
        EXPECT_EQ(manager.GetChosenKey(), promoter) << "the chooser remembers the key";
    }
    {
        // A typed name stays; only the look follows the key.
        FeatureNamingRecord record = GeneRecord();
        CFeatureNamingDirector dialog(app, record);
        // Differs from gene's default "new gene", which is what marks the name as the user's own.
        Type(dialog.GetNameField(), "lacZ");
        dialog.GetDialogView()->GetKeyChooser()->SelectKey(promoter);
        EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "lacZ");
        // The typed name is already in the record although nothing was dismissed with OK: a key
        // change writes to the record by itself.
        EXPECT_EQ(record.style.displayName, "lacZ");
        EXPECT_EQ(record.style.color, 4);
    }
    {
        // The null key keeps the name and the look chosen by hand.
        FeatureNamingRecord record = GeneRecord();
        CFeatureNamingDirector dialog(app, record);
        // Gene's style has this box off, so finding it on afterwards shows the null key did not
        // reload the look.
        dialog.GetInvertCaseBox()->SetValue(1);
        dialog.GetDialogView()->GetKeyChooser()->SelectKey(&CNullFeatureKey::Instance());
        EXPECT_EQ(record.key, &CNullFeatureKey::Instance());
        EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "new gene");
        EXPECT_EQ(record.style.color, 2);
        EXPECT_NE(dialog.GetInvertCaseBox()->GetValue(), 0);
    }
}

TEST_F(FeatureNaming, OnlyOkReadsTheFieldsIntoTheRecord)
{
    FeatureNamingRecord record = GeneRecord();
    {
        CFeatureNamingDirector dialog(app, record);
        Type(dialog.GetNameField(), "typed then cancelled");
        dialog.GetRadio(12)->SetValue(0);
        dialog.GetRadio(13)->SetValue(1);
        // 101 is Cancel and 100 is OK. The record is checked after the block, so the director's
        // destruction must not write to it either.
        dialog.SetDismissCommand(101, false);
    }
    EXPECT_EQ(record.style.displayName, "new gene");
    EXPECT_EQ(record.style.alsoShow, 0);
    {
        CFeatureNamingDirector dialog(app, record);
        Type(dialog.GetNameField(), "kept");
        dialog.GetRadio(12)->SetValue(0);
        dialog.GetRadio(13)->SetValue(1);
        dialog.SetDismissCommand(100, false);
    }
    EXPECT_EQ(record.style.displayName, "kept");
    EXPECT_EQ(record.style.alsoShow, 3);
}

TEST_F(FeatureNaming, ReturnEndsTheRunningDialogWithOkAndTheNextOpensWhereItWasClosed)
{
    FeatureNamingRecord record = GeneRecord();
    {
        CFeatureNamingDirector first(app, record);
        const Point corner = Corner(first.GetWindow());
        EXPECT_EQ(corner.h, 20);
        EXPECT_EQ(corner.v, 200);
        // MoveTo takes the horizontal position first. The dismissal below is a Cancel, so the
        // corner must be remembered without OK.
        first.GetWindow()->MoveTo(140, 90);
        first.SetDismissCommand(101, false);
    }
    {
        CFeatureNamingDirector second(app, record);
        const Point corner = Corner(second.GetWindow());
        EXPECT_EQ(corner.h, 140);
        EXPECT_EQ(corner.v, 90);
    }
    // Queued beforehand, because the next call returns only once the dialog is dismissed.
    PressReturn();
    EXPECT_EQ(RunFeatureNamingDialog(record), 100);
    EXPECT_EQ(record.key, gene);
    EXPECT_EQ(record.style.displayName, "new gene");
}

TEST_F(FeatureNaming, TheDialogDrawsItsFields)
{
    FeatureNamingRecord record = GeneRecord();
    CFeatureNamingDirector dialog(app, record);
    CWindow* window = dialog.GetWindow();
    window->Show();
    window->Select();
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
    // Drawing goes to both canvases: the screen one records the texts checked below, the image one
    // supplies the picture.
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    // Drops what Show and Select drew, so the texts come from the full redraw below.
    screen.clear();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    // The screen canvas pointer must not outlive the local tee it points to.
    Platform::SetScreenCanvas(&screen);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/feature-naming.png"));
    }
    // Whole strings are compared, so "new gene" in the name field does not satisfy the search for
    // "gene".
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"new gene", "gene", "Underline", "DNA-RNA Hybrid", "Protein Translation"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}
