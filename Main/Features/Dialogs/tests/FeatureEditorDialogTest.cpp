// The feature editor in a running application over a real fragment's feature list: rows in
// position order, position texts refused, corrected and swapped, key changes that rename or keep
// the name, markings, new and deleted features, the remembered frame, and the refusal of an item
// without bases. Questions are answered by the responder; the dialog is driven by its commands
// and its panes' notices as clicks and typing send them, and once by a real key.
#include "Main/Features/Dialogs/FeatureEditorDialog.h"

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Positions are stored ones: counted from 0, with the end included. The dialog shows them counted
// from 1, so 40 and 60 appear as 41 and 61.
struct FeatureWanted {
    const char* name;
    std::int32_t start;
    std::int32_t end;
    const char* key = "misc_feature";
};

// Makes an item named "frag" whose features are added in the order given, without sorting, so a
// test can hand them over out of order. Empty letters give an item without bases.
Item FragmentItem(const std::string& letters, const std::vector<FeatureWanted>& features)
{
    auto data = ContigTest::Fragment(ScratchProjectDatabase(), letters);
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    item->Rename("frag", false);
    for (const FeatureWanted& wanted : features) {
        HXCounted<CFeature> feature = item->GetFeatureList()->NewFeature();
        feature->SetKeyByName(wanted.key);
        feature->SetName(wanted.name);
        feature->SetStart(wanted.start, false);
        feature->SetEnd(wanted.end, false);
    }
    return item;
}

// Repeats ACGT, so 120 bases are thirty rounds of it; the tests depend on the length and not on
// the letters.
std::string Bases(std::size_t count)
{
    std::string letters;
    for (std::size_t index = 0; index < count; ++index)
        letters += "ACGT"[index % 4];
    return letters;
}

// Looks through the log since the last ResetResponder, so a test that runs several cases has to
// reset between them.
bool Asked(const std::string& words)
{
    for (const std::string& entry : Platform::ResponderLog())
        if (entry.find(words) != std::string::npos)
            return true;
    return false;
}

// The title comes back as a Pascal string: byte 0 is the length and the text starts at byte 1.
std::string Title(CWindow* window)
{
    Str255 title{};
    window->GetTitle(title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

// Runs each test in a started application with an empty preference store, a new feature manager,
// no remembered dialog frame and a responder that accepts every alert.
class FeatureEditor : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        // An empty store makes the preferences start from their defaults, whatever an earlier test
        // wrote. It is installed before the old manager is released, so it is already in place for
        // the next manager.
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        CFeatureManager::ReleaseInstance();
        // The remembered frame is shared by all feature editors; without this a dialog would open
        // at the place and size an earlier test left.
        CEdFeatDlogDoc::RememberedFrame() = Rect{};
        Platform::ResetResponder();
        Platform::SetResponderScript("always alert * -> item 1");
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        CFeatureManager::ReleaseInstance();
        // The preference table holds a plain pointer to the store, which the fixture destroys
        // after TearDown, so the pointer is taken back here. The manager goes first, while the
        // store is still attached.
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }
    // What typing does: the text changes and the field tells its dialog.
    static void Type(CDialogText* field, const std::string& text)
    {
        field->SetTextPtr(text.data(), long(text.size()));
        SInt16 id = SInt16(field->GetID());
        field->NotifyObservers(kDialogTextChanged, &id);
    }
    // Names of the table's rows, as drawn from the list.
    static std::vector<std::string> RowNames(CEdFeatDlogDoc& dialog)
    {
        std::vector<std::string> names;
        CFeatureTable* table = dialog.GetDialogView()->GetTable();
        for (long row = 0; row < table->GetRowCount(); ++row) {
            Str255 text{};
            table->GetCellText(Cell{SInt16(row), 0}, 100, text);
            names.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
        }
        return names;
    }
    std::unique_ptr<ExtendedAttributeStore> store;
};

} // namespace

TEST_F(FeatureEditor, OpensOverTheFeaturesInPositionOrderWithNothingSelected)
{
    // Given neither in rising nor in falling order, so the sorted rows cannot come from keeping or
    // reversing the input.
    Item item = FragmentItem(Bases(120), {{"late", 80, 90}, {"early", 2, 9}, {"middle", 40, 60}});
    CEdFeatDlogDoc dialog(app, item.Get(), nullptr);
    EXPECT_EQ(Title(dialog.GetWindow()), "Features from \"frag\"");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::string>{"early", "middle", "late"}));
    // Row -1 means no selection; the fields are then disabled and the name field shows a fixed
    // text instead of a feature's name.
    EXPECT_EQ(dialog.GetSelectedRow(), -1);
    EXPECT_TRUE(dialog.FieldsDisabled());
    EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "(no feature selected)");
    dialog.SelectRow(1);
    EXPECT_FALSE(dialog.FieldsDisabled());
    EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "middle");
    EXPECT_EQ(dialog.GetStartField()->GetTextAsString(), "41");
    EXPECT_EQ(dialog.GetEndField()->GetTextAsString(), "61");
    std::int32_t start = 0, end = 0;
    item->GetSelection(start, end);
    EXPECT_EQ(start, 40);
    // The item's selection excludes its end, while a feature includes it: a feature at 40 to 60
    // selects 40 to 61.
    EXPECT_EQ(end, 61) << "the item's selection covers the feature";
    // The texts the window draws once shown.
    dialog.GetWindow()->Show();
    dialog.GetWindow()->Update();
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Name:", "From:", "To:", "Done", "New", "Delete", "early", "middle", "late"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

TEST_F(FeatureEditor, PositionTextsAreRefusedCorrectedOrSwapped)
{
    struct Case {
        const char* name;
        const char* startText;
        const char* endText;
        const char* message; // expected in an alert, or "" for none
        std::int32_t start;  // stored afterwards
        std::int32_t end;
        bool closes; // Done dismisses the dialog
    };
    // Typed numbers count from 1 and stored ones from 0, so "11" and "31" are stored as 10 and 30,
    // and "5.2" as 4, without its gap number. While the start reads "12a" the good end "31" is not
    // stored either: both old values, 40 and 60, stay. In the wrong order, 50 and 20 are stored
    // swapped as 20 and 50, and 500 is cut to the last base, 119.
    const Case cases[] = {
        {"plain numbers", "11", "31", "", 10, 30, true},
        {"letters after the digits", "12a", "31", "Invalid starting base position: 12a", 40, 60, false},
        // The start was stored as it was typed; the refused end leaves the old one.
        {"a point without a gap number", "11", "31.", "Invalid ending base position: 31.", 10, 60, false},
        {"a gap number is a position text", "5.2", "31", "", 4, 30, true},
        {"ends in the wrong order", "51", "21", "within the 120 bases of the sequence, from base 1 to base 120", 20, 50,
         false},
        {"an end beyond the last base", "11", "500", "within the 120 bases", 10, 119, false},
    };
    // Item and dialog are new for each case, so every case starts from 40 and 60 and a refused
    // text does not carry over.
    for (const Case& c : cases) {
        Item item = FragmentItem(Bases(120), {{"one", 40, 60}});
        CEdFeatDlogDoc dialog(app, item.Get(), nullptr);
        dialog.SelectRow(0);
        // Empties the log of earlier alerts, so the checks below see those of this case alone; the
        // script is set again after it.
        Platform::ResetResponder();
        Platform::SetResponderScript("always alert * -> item 1");
        // The start is typed before the end, and the order matters: each notice is handled with
        // the other field as it reads at that moment.
        Type(dialog.GetStartField(), c.startText);
        Type(dialog.GetEndField(), c.endText);
        // Done checks the texts once more. Where a position was refused or corrected the dialog
        // stays open, so the user can see what is now stored.
        dialog.HandleCommand(100);
        CFeature* feature = item->GetFeatureList()->GetNth(0, false);
        EXPECT_EQ(feature->GetStart(false), c.start) << c.name;
        EXPECT_EQ(feature->GetEnd(false), c.end) << c.name;
        // A case without a message must raise no alert at all, not just a different one.
        if (*c.message)
            EXPECT_TRUE(Asked(c.message)) << c.name;
        else
            EXPECT_TRUE(Platform::ResponderLog().empty()) << c.name;
        EXPECT_EQ(dialog.GetDismissCommand() == 100, c.closes) << c.name;
    }
}

TEST_F(FeatureEditor, AKeyChangeRenamesATemplateNameAndKeepsAnOwnName)
{
    CFeatureManager& manager = CFeatureManager::Instance();
    const CFeatureKey& oldKey = manager.FindKey("misc_feature");
    const CFeatureKey& newKey = manager.FindKey("promoter");
    // A key that was not found would be the unknown key, and the comparisons below would then
    // prove nothing.
    ASSERT_NE(&oldKey, &manager.GetUnknownKey());
    ASSERT_NE(&newKey, &manager.GetUnknownKey());
    Item item = FragmentItem(Bases(60), {{"", 1, 5}, {"my own name", 20, 30}});
    CEdFeatDlogDoc dialog(app, item.Get(), nullptr); // rows in position order from here on
    CFeature* templated = item->GetFeatureList()->GetNth(0, false);
    // Gives the first feature exactly the name its old key's template yields. That is how the
    // dialog recognises a name it may replace.
    templated->SetName(manager.NameFromTemplate(templated, manager.GetKeyStyle(&oldKey).displayName, false));
    const std::string templateName = templated->GetName();
    const CDisplayStyle newStyle = manager.GetKeyStyle(&newKey);

    dialog.SelectRow(0);
    dialog.GetDialogView()->GetKeyChooser()->SelectKey(&newKey);
    EXPECT_EQ(templated->GetKeyName(), "promoter");
    // The expected name is worked out after the change, because the template is filled from the
    // feature, which has its new key by now.
    EXPECT_EQ(templated->GetName(), manager.NameFromTemplate(templated, newStyle.displayName, false))
        << "was " << templateName;
    EXPECT_EQ(templated->GetStyle(), newStyle.StyleByte());
    // The manager remembers the key chosen last; a new feature takes its defaults from it when no
    // row is selected.
    EXPECT_EQ(manager.GetChosenKey(), &newKey);

    dialog.SelectRow(1);
    CFeature* named = item->GetFeatureList()->GetNth(1, false);
    // The same change on a feature with a name of its own: key and style are replaced as before,
    // but the name stays.
    dialog.GetDialogView()->GetKeyChooser()->SelectKey(&newKey);
    EXPECT_EQ(named->GetKeyName(), "promoter");
    EXPECT_EQ(named->GetName(), "my own name");
    EXPECT_EQ(named->GetStyle(), newStyle.StyleByte());
}

TEST_F(FeatureEditor, StyleCommandsSetColourAndToggleMarkings)
{
    Item item = FragmentItem(Bases(60), {{"one", 1, 5}});
    CEdFeatDlogDoc dialog(app, item.Get(), nullptr);
    CFeature* feature = item->GetFeatureList()->GetNth(0, false);
    // A known starting byte, so each value in the table below can be worked out from the commands
    // alone.
    feature->SetStyle(0);
    dialog.HandleCommand(1034);
    EXPECT_EQ(feature->GetStyle(), 0) << "without a selected feature nothing changes";
    dialog.SelectRow(0);
    // The steps build on each other. Colour 4 gives 0x04; marking 3761 adds 0x10; 3762 replaces it
    // with 0x20 and, given again, takes it away. 3755 adds 0x80 and 3751 adds 0x08, making 0x8C.
    // 3760 means no marking, and there is none to remove. 1030 sets the colour bits to 0 and
    // leaves 0x88.
    const struct {
        long command;
        std::uint8_t style;
    } steps[] = {{1034, 0x04}, {3761, 0x14}, {3762, 0x24}, {3762, 0x04}, {3755, 0x84}, {3751, 0x8C}, {3760, 0x8C},
                 {1030, 0x88}};
    for (const auto& step : steps) {
        dialog.HandleCommand(step.command);
        EXPECT_EQ(int(feature->GetStyle()), int(step.style)) << step.command;
    }
    // The flag is read first and compared with its opposite, so the test does not rely on what a
    // new feature starts with.
    const bool shown = feature->IsShown();
    dialog.HandleCommand(3756);
    EXPECT_EQ(feature->IsShown(), !shown);
    EXPECT_EQ(dialog.GetShownBox()->GetValue(), shown ? 0 : 1);
    dialog.HandleCommand(15001);
    EXPECT_TRUE(feature->IsComplement());
    EXPECT_EQ(dialog.GetStrandBox()->GetValue(), 1);
}

TEST_F(FeatureEditor, DeletingSelectsTheRowBeforeAndTheLastDeletionHidesTheFields)
{
    Item item = FragmentItem(Bases(60), {{"a", 1, 5}, {"b", 10, 15}, {"c", 20, 25}});
    CEdFeatDlogDoc dialog(app, item.Get(), nullptr);
    // The rule is the row before, but not less than 0: deleting row 2 selects row 1, and deleting
    // row 0 selects the new row 0. When no row is left the selection is -1.
    dialog.SelectRow(2);
    dialog.HandleCommand(3602);
    EXPECT_EQ(RowNames(dialog), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dialog.GetSelectedRow(), 1);
    EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "b");
    dialog.SelectRow(0);
    dialog.HandleCommand(3602);
    EXPECT_EQ(dialog.GetSelectedRow(), 0) << "the row at the same index";
    EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "b");
    dialog.HandleCommand(3602);
    EXPECT_EQ(dialog.GetSelectedRow(), -1);
    EXPECT_TRUE(dialog.FieldsDisabled());
    EXPECT_EQ(item->GetFeatureList()->CountFeatures(), 0);
}

TEST_F(FeatureEditor, NewFeaturesCopyTheSelectedFeatureOrTakeTheChosenKeysDefaults)
{
    CFeatureManager& manager = CFeatureManager::Instance();
    Item item = FragmentItem(Bases(60), {{"first", 10, 20, "promoter"}});
    CEdFeatDlogDoc dialog(app, item.Get(), nullptr);
    CFeature* first = item->GetFeatureList()->GetNth(0, false);
    // The source gets an unusual style and the complement strand, so the checks can tell what is
    // copied (key and style) from what is not (strand and positions).
    first->SetStyle(0x23);
    first->SetComplement(true);
    dialog.SelectRow(0);
    dialog.HandleCommand(3603);
    ASSERT_EQ(item->GetFeatureList()->CountFeatures(), 2);
    CFeature* copy = dialog.GetSelectedFeature();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, first);
    EXPECT_EQ(copy->GetKeyName(), "promoter");
    // The mask 0xBF leaves bit 0x40 out of the comparison; the other seven bits must match the
    // source.
    EXPECT_EQ(copy->GetStyle() & 0xBF, 0x23);
    EXPECT_FALSE(copy->IsComplement());
    char source[32]{};
    copy->GetRecord().GetTagType(source, sizeof source);
    EXPECT_STREQ(source, "Readweaver");
    // There is no editor selection to start on, so the new feature covers the first base and not
    // the bases of the copied one.
    EXPECT_EQ(copy->GetStart(false), 0);
    EXPECT_EQ(copy->GetEnd(false), 0);

    // With nothing selected the last chosen key gives its defaults.
    const CFeatureKey& gene = manager.FindKey("gene");
    manager.SetChosenKey(&gene);
    // An empty list, so there is no row to select and New has to fall back on the chosen key.
    Item other = FragmentItem(Bases(60), {});
    CEdFeatDlogDoc second(app, other.Get(), nullptr);
    second.HandleCommand(3603);
    CFeature* made = second.GetSelectedFeature();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKeyName(), "gene");
    EXPECT_EQ(made->GetStyle() & 0xBF, manager.GetKeyStyle(&gene).StyleByte());
    EXPECT_FALSE(second.FieldsDisabled());
}

namespace {

// A contig editor that holds the given selection, if any, and notes what it is asked to show.
struct FakeContigEditor : FeatureEditorPeer {
    bool holds = false;
    std::int32_t first = 0, last = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> shown;
    // The range is written even when nothing is held; the return value tells the dialog whether to
    // use it.
    bool FeatureEditorSelection(CPersistentAlignment&, std::int32_t& from, std::int32_t& to) override
    {
        from = first;
        to = last;
        return holds;
    }
    void FeatureEditorShowBases(CPersistentAlignment&, std::int32_t from, std::int32_t to) override
    {
        shown.emplace_back(from, to);
    }
};

// The item's sequence editor with its pane current, noting what the feature editor asks of it.
struct FakeSequenceEditor : CDirector, FeatureEditorPeer {
    int layouts = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> selected;
    bool HasFeatureEditorPane() const override { return true; }
    // Answers that any range is already visible.
    bool FeatureEditorPaneShows(std::int32_t, std::int32_t) const override { return true; }
    // Notes ranges as they arrive, with the end excluded: a feature ending at 39 is selected up to
    // 40.
    void FeatureEditorPaneSelect(std::int32_t start, std::int32_t end) override { selected.emplace_back(start, end); }
    void FeatureEditorPaneRecomputeRows() override { ++layouts; }
};

} // namespace

// New starts on the contig editor's selection in the item, else on the item's selection while its
// sequence editor shows its pane (an insertion point: the base after it, or the last base after
// the last), else on the first base; the contig editor then selects the new feature's bases.
TEST_F(FeatureEditor, NewStartsOnTheBasesTheOpeningEditorsSelected)
{
    // The two editors count differently. The contig's 5 to 9 includes its end and is taken as it
    // stands, while the sequence editor's 10 to 15 becomes 10 to 14. An empty selection at 7 gives
    // the one base 7, and at 60, past the last of 60 bases, it gives base 59.
    const struct Case {
        const char* what;
        bool contig, sequence;
        std::int32_t selectionStart, selectionEnd; // the contig's (inclusive) or the item's (end excluded)
        std::int32_t start, end;
    } cases[] = {
        {"contig selection", true, false, 5, 9, 5, 9},
        {"contig selection over a sequence editor", true, true, 30, 31, 30, 31},
        {"sequence editor selection", false, true, 10, 15, 10, 14},
        {"sequence editor insertion point", false, true, 7, 7, 7, 7},
        {"insertion point after the last base", false, true, 60, 60, 59, 59},
        {"neither", false, false, 10, 15, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item item = FragmentItem(Bases(60), {});
        FakeContigEditor contig;
        contig.holds = c.contig;
        contig.first = c.selectionStart;
        contig.last = c.selectionEnd;
        FakeSequenceEditor sequence;
        // The dialog is not handed the sequence editor; it finds it as the document registered
        // with the item's windows.
        if (c.sequence)
            item->Windows().SetDocument(&sequence);
        // Left unset when the contig holds the selection, so the expected positions can come from
        // the contig editor alone. In the last case it is set but no editor shows it, and New
        // starts on the first base.
        if (!c.contig)
            item->SetSelection(c.selectionStart, c.selectionEnd);
        {
            CEdFeatDlogDoc dialog(app, item.Get(), nullptr, nullptr, c.contig ? &contig : nullptr);
            dialog.HandleCommand(3603);
            CFeature* made = dialog.GetSelectedFeature();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetStart(false), c.start);
            EXPECT_EQ(made->GetEnd(false), c.end);
            if (c.contig) {
                ASSERT_FALSE(contig.shown.empty());
                // The last range shown is the one that counts, since other ranges may have been
                // shown before it.
                EXPECT_EQ(contig.shown.back(), std::make_pair(c.start, c.end));
            }
            if (c.sequence) {
                EXPECT_GE(sequence.layouts, 1) << "the pane did not lay out its rows for the new feature";
            }
            // The typed "40" is stored as 39, so a feature that starts at 59 is left out: its ends
            // would be in the wrong order.
            if (c.sequence && c.start < 39) {
                // A typed end moves the feature, and the pane's selection with it.
                Type(dialog.GetEndField(), "40");
                EXPECT_EQ(made->GetEnd(false), 39);
                ASSERT_FALSE(sequence.selected.empty());
                EXPECT_EQ(sequence.selected.back(), std::make_pair(c.start, 40));
            }
        }
        // The registered editor is a local that goes before the item does, so the item must forget
        // it here. The dialog, which uses it too, was closed with the inner block.
        item->Windows().ForgetDocument();
    }
}

TEST_F(FeatureEditor, TheDialogReopensWhereItWasLastDismissed)
{
    Item item = FragmentItem(Bases(60), {{"a", 1, 5}});
    Rect first{};
    {
        CEdFeatDlogDoc dialog(app, item.Get(), nullptr);
        dialog.GetWindow()->MoveTo(40, 70);
        dialog.GetWindow()->ChangeSize(500, 360);
        // Read while the first window still exists. No Done or Cancel is sent: the end of the
        // block closes the dialog, and its frame has to be kept by then.
        ASSERT_EQ(GetWindowBounds(dialog.GetWindow()->GetMacWindow(), kWindowContentRgn, &first), noErr);
    }
    CEdFeatDlogDoc again(app, item.Get(), nullptr);
    Rect now{};
    ASSERT_EQ(GetWindowBounds(again.GetWindow()->GetMacWindow(), kWindowContentRgn, &now), noErr);
    EXPECT_EQ(now.left, first.left);
    EXPECT_EQ(now.top, first.top);
    // Compared with the literal size, so a window that ignored ChangeSize both times would not
    // pass.
    EXPECT_EQ(now.right - now.left, 500);
    EXPECT_EQ(now.bottom - now.top, 360);
}

TEST_F(FeatureEditor, AnItemWithoutBasesOnlyGetsTheMessage)
{
    Item item = FragmentItem("", {});
    // Returns by itself, with no key queued, because the dialog does not run for such an item; the
    // alert is answered by the script from SetUp.
    OpenFeatureEditorDialog(item.Get(), nullptr, nullptr);
    EXPECT_TRUE(Asked("has no bases")) << "the message of the item without bases";
    EXPECT_EQ(item->GetFeatureList()->CountFeatures(), 0);
}

TEST_F(FeatureEditor, ReturnCommitsAndClosesTheRunningDialog)
{
    Item item = FragmentItem(Bases(60), {{"a", 1, 5}});
    // Return presses Done, the default button, while the dialog runs modal.
    EventRecord e{};
    e.what = keyDown;
    // Character 13 is Return. It is queued beforehand because the call below runs the dialog
    // modally and comes back when the dialog closes.
    e.message = 13;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    OpenFeatureEditorDialog(item.Get(), nullptr, nullptr);
    // Still one feature: Return pressed Done and not New.
    EXPECT_EQ(item->GetFeatureList()->CountFeatures(), 1);
    EXPECT_FALSE(EmptyRect(&CEdFeatDlogDoc::RememberedFrame())) << "the frame was kept at the dismissal";
}

TEST_F(FeatureEditor, TheDialogDrawsItsFieldsAndRows)
{
    Item item = FragmentItem(Bases(120), {{"lacZ alpha", 2, 40, "gene"}, {"promoter region", 50, 80, "promoter"}});
    CEdFeatDlogDoc dialog(app, item.Get(), nullptr);
    dialog.SelectRow(0);
    // Colour and underline are set on the selected row first, so the picture shows a styled row
    // beside a plain one.
    dialog.HandleCommand(1032);
    dialog.HandleCommand(3755);
    CWindow* window = dialog.GetWindow();
    window->Show();
    window->Select();
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
    // The texts are recorded on the screen canvas and the pixels on the image at once. The tee is
    // a local, so the screen canvas is put back after the redraw.
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    screen.clear();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    Platform::SetScreenCanvas(&screen);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/feature-editor.png"));
    }
    const std::vector<std::string> texts = screen.texts();
    // "3" and "41" are the position fields of the selected feature, stored as 2 and 40 and shown
    // counted from 1.
    for (const char* text : {"lacZ alpha", "promoter region", "Complement strand", "Shown", "3", "41"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}
