// The default feature style editor and its apply dialog in a running application, driven by
// clicks and keys: the key it opens on, the unknown key's empty name, edits that reach the key
// manager only when committed (another key, OK) and never on Cancel, the order of the key list,
// the reset question, and restyling a real project's features. A picture of each dialog is
// written where RW_SCREENSHOT_DIR says.
#include "Main/Features/Dialogs/DefaultFeatureStyleDialogs.h"
#include "Main/Preferences/tests/DialogEventFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureKey.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Features/Dialogs/FeatureKeyTreeView.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the refresh command 11602 so a test can tell how often the apply dialog announced its
// work. It is made with the application as supervisor, and its count runs on through the whole
// test: 1, 2, 3 after three applied runs, and still 3 after a cancelled one.
class RefreshListener : public CDirector {
public:
    using CDirector::CDirector;
    void HandleCommand(long command) override
    {
        // The counted command stops here; the rest go to CDirector, so the listener does not break
        // the command chain it sits in.
        if (command == 11602)
            ++heard;
        else
            CDirector::HandleCommand(command);
    }
    int heard = 0;
};

// Searches the whole log by substring, including entries from earlier steps. Words must therefore
// be unique within a test: "2 feature(s)" would also be found in "12 feature(s)".
bool Logged(const std::string& words)
{
    for (const std::string& entry : Platform::ResponderLog())
        if (entry.find(words) != std::string::npos)
            return true;
    return false;
}

// The feature manager is one shared instance, and these tests overwrite its styles. It is dropped
// before and after each test so that edited styles do not reach the next one. Key pointers
// obtained through Key belong to the current test and must not be kept beyond it.
class DefaultFeatureStyles : public DialogEventTest {
protected:
    void SetUp() override
    {
        DialogEventTest::SetUp();
        CFeatureManager::ReleaseInstance();
    }
    void TearDown() override
    {
        // Released before the base class takes its part down, the reverse of the order in SetUp.
        CFeatureManager::ReleaseInstance();
        DialogEventTest::TearDown();
    }
    static CFeatureManager& Manager() { return CFeatureManager::Instance(); }
    // Returns the address of the manager's own key, because the tree rows and the dialogs are
    // compared with it by identity, not by name.
    static const CFeatureKey* Key(const char* name) { return &Manager().FindKey(name); }

    // Gives null when the view with this ID is not a T. Callers dereference the result at once, so
    // the ID and the type must match the dialog's layout.
    template <class T> static T* ItemOf(CDLOGDialog* dialog, SInt16 id)
    {
        return dynamic_cast<T*>(dialog->FindSubviewByID(id));
    }
    static std::string NameField(CDefFeatureStyleEditorDoc& editor)
    {
        return ItemOf<CEditText>(editor.GetDialogView(), 3)->GetTextAsString();
    }
    // Brings the key's row into the list's view and clicks it.
    void ClickKey(CDefFeatureStyleEditorDoc& editor, const CFeatureKey* key)
    {
        CFeatureKeyTreeView& tree = *editor.GetDialogView()->GetTree();
        const auto& rows = tree.GetRows();
        long row = -1;
        // Rows are matched by key address. The index found here is a row of the tree as it is now,
        // so it has to be looked up again after the list changes its order.
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (static_cast<const CFeatureKeyTreeNode*>(rows[index])->key == key)
                row = long(index);
        ASSERT_GE(row, 0) << key->GetName();
        ASSERT_FALSE(tree.IsRowHidden(row)) << key->GetName() << " row " << row << " depth " << rows[std::size_t(row)]->depth;
        LongRect cell{};
        tree.GetCellRect(Cell{SInt16(row), 0}, &cell);
        SInt16 hScale = 1, vScale = 1;
        tree.GetScales(&hScale, &vScale);
        // The cell's top is divided by the vertical scale because ScrollTo takes scroll units.
        // With a scale of 16 and a top of 160 the unit is 10, and the list scrolls to 8, leaving
        // two units above the row. Units up to 2 scroll to 0, and max keeps a scale of 0 from
        // being a divisor.
        const std::int32_t unit = cell.top / std::max<SInt16>(vScale, 1);
        LongPoint top{unit > 2 ? unit - 2 : 0, 0};
        tree.ScrollTo(&top, true);
        // The scroll is handled before CellPoint is asked, so the click point is that of the row's
        // new place.
        Pump();
        Click(CellPoint(tree, Cell{SInt16(row), 0}));
        Pump();
    }
    // Chooses the colour `steps` items below (or above) the one shown.
    void ChooseColor(CDefFeatureStyleEditorDoc& editor, int steps)
    {
        const Point at = ControlPoint(editor.GetDialogView()->GetColorPopUp());
        // Press and release are both queued before the pump, so the release is already waiting
        // when the press opens the menu. Point takes the vertical coordinate first, which is why
        // the steps are added there.
        Post(mouseDown, 0, at);
        Post(mouseUp, 0, Point{SInt16(at.v + steps * kItemHeight), at.h});
        Pump();
    }
    // Redraws the window once into two canvases: the screen canvas yields the drawn texts to
    // check, the image canvas the pixels to save. The texts are checked whether or not a picture
    // is written.
    void Picture(CWindow* window, const char* file, const std::vector<std::string>& texts)
    {
        // Rect lists top, left, bottom, right, so the image is 1100 wide and 900 high.
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1100});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        // Clearing first and then invalidating the whole port makes the recorded texts those of
        // one complete redraw, with nothing left from earlier steps.
        screen.clear();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        // The tee is a local object, so the plain screen canvas must be back in place before this
        // method returns.
        Platform::SetScreenCanvas(&screen);
        const std::vector<std::string> shown = screen.texts();
        // Each text must equal one drawn string as a whole; a part of a longer string does not
        // count.
        for (const std::string& text : texts)
            EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + file));
        }
    }
};

} // namespace

TEST_F(DefaultFeatureStyles, EditorCommitsEditsOnlyWhenTheyAreCommitted)
{
    const CFeatureKey* cds = Key("CDS");
    const CFeatureKey* gene = Key("gene");
    const CFeatureKey* unknown = &Manager().GetUnknownKey();
    // The unknown key starts with a real name, so the empty name found later can only come from
    // the editor. In these styles the first number is the colour, the second the marking counted
    // from 0, and the first flag the underline.
    Manager().SetKeyStyle(unknown, CDisplayStyle(0, 0, false, false, true, "mystery"));
    Manager().SetKeyStyle(cds, CDisplayStyle(4, 1, false, false, true, "cds [gene]"));
    Manager().SetKeyStyle(gene, CDisplayStyle(0, 0, false, false, true, "gene [gene]"));
    const CDisplayStyle defaultStyle = Manager().GetKeyStyle(&Manager().GetDefaultKey());
    // Set before the dialog is built, which takes its key order buttons from this preference: item
    // 20 on, item 21 off.
    ThePreferenceTable().SetIsFeatureKeyListHierarchical(true);

    CDefFeatureStyleEditorDoc editor(app, nullptr, nullptr);
    // The dialog is begun but not run modally, so the test can pump events itself and look at the
    // state between clicks. RunModal comes at the end, to take the closing key and return the
    // command.
    editor.BeginDialog();
    CDLOGDefFeatureStyleEditor* dialog = editor.GetDialogView();
    EXPECT_EQ(editor.GetSelectedKey(), &Manager().GetDefaultKey()) << "opens on the default key";
    EXPECT_EQ(NameField(editor), defaultStyle.displayName);
    EXPECT_FALSE(ItemOf<CPane>(dialog, 22)->IsEnabled()) << "no project is open";
    EXPECT_EQ(ItemOf<CControl>(dialog, 20)->GetValue(), 1);
    EXPECT_EQ(ItemOf<CControl>(dialog, 21)->GetValue(), 0);

    // The unknown key: its name field is emptied and closed; leaving it stores the empty name.
    ClickKey(editor, unknown);
    EXPECT_EQ(editor.GetSelectedKey(), unknown);
    EXPECT_EQ(NameField(editor), "");
    EXPECT_FALSE(ItemOf<CPane>(dialog, 3)->IsEnabled());
    // Leaving a key is what commits it, so the stored name is looked at after this click and not
    // before.
    ClickKey(editor, cds);
    EXPECT_EQ(editor.GetSelectedKey(), cds);
    EXPECT_EQ(Manager().GetKeyStyle(unknown).displayName, "");
    EXPECT_TRUE(ItemOf<CPane>(dialog, 3)->IsEnabled());
    EXPECT_EQ(NameField(editor), "cds [gene]");
    // The controls show the key's style: blue (the pop-up's fourth item) and the first marking.
    EXPECT_EQ(editor.GetColorCommand(), 1034);
    EXPECT_EQ(dialog->GetColorPopUp()->GetValue(), 4);
    EXPECT_EQ(ItemOf<CControl>(dialog, 11)->GetValue(), 1);
    EXPECT_EQ(ItemOf<CControl>(dialog, 10)->GetValue(), 0);
    // The marking is in the high half and the colour in the low bits: marking 1 gives 0x10, colour
    // 4 gives 0x04, together 0x14.
    EXPECT_EQ(editor.ComposeStyleByte(), 0x14);

    // Red, underlined, the third marking (item 13) and a new name; none of it is stored yet.
    ChooseColor(editor, -2);
    EXPECT_EQ(editor.GetColorCommand(), 1032);
    Click(ControlPoint(ItemOf<CView>(dialog, 7)));
    Click(ControlPoint(ItemOf<CView>(dialog, 13)));
    Pump();
    EXPECT_EQ(ItemOf<CControl>(dialog, 11)->GetValue(), 0) << "the markings are one group";
    EXPECT_EQ(ItemOf<CControl>(dialog, 20)->GetValue(), 1) << "the key order is a group of its own";
    // Underline adds 0x80, the third marking, number 2, gives 0x20, and red is colour 2, so the
    // byte is 0xA2.
    EXPECT_EQ(editor.ComposeStyleByte(), 0x80 | 0x20 | 2);
    CEditText* name = ItemOf<CEditText>(dialog, 3);
    Click(PanePoint(*name));
    Pump();
    // The end lies far beyond the text, so the whole name is selected and typing replaces it
    // instead of adding to it.
    name->SetSelection(0, 32000, true);
    Type("coding [gene]");
    Pump();
    // The whole style is compared, so an early store of the colour, marking, underline or name
    // would show here.
    EXPECT_EQ(Manager().GetKeyStyle(cds), CDisplayStyle(4, 1, false, false, true, "cds [gene]"));

    Picture(dialog, "default-feature-styles.png",
            {"Display name:", "Underline", "Hierarchical", "OK", "Cancel", "Flat, alphabetical"});

    // Another key commits them.
    ClickKey(editor, gene);
    EXPECT_EQ(Manager().GetKeyStyle(cds), CDisplayStyle(2, 2, true, false, true, "coding [gene]"));

    // The flat order keeps the key selected and is remembered.
    Click(ControlPoint(ItemOf<CView>(dialog, 21)));
    Pump();
    // Unlike the styles, the key order is stored at the click and does not wait for OK or another
    // key.
    EXPECT_FALSE(ThePreferenceTable().GetIsFeatureKeyListHierarchical());
    EXPECT_EQ(ItemOf<CControl>(dialog, 20)->GetValue(), 0);
    EXPECT_EQ(editor.GetSelectedKey(), gene);
    // The editor and the tree each report a selected key, and the two must still agree after the
    // rows were put in a new order.
    EXPECT_EQ(dialog->GetTree()->GetSelectedKey(), gene);
    Click(ControlPoint(ItemOf<CView>(dialog, 20)));
    Pump();
    EXPECT_TRUE(ThePreferenceTable().GetIsFeatureKeyListHierarchical());
    EXPECT_EQ(dialog->GetTree()->GetSelectedKey(), gene);

    // Cancel drops the pending change of the selected key; what was committed stays.
    ChooseColor(editor, 4);
    EXPECT_EQ(editor.GetColorCommand(), 1035);
    // A key message holds the key code in its second byte and the character in the lowest: 53 and
    // 0x1B make 0x351B. It is queued before RunModal, which would otherwise have nothing to end
    // it.
    Post(keyDown, (53u << 8) | 0x1B); // Escape
    EXPECT_EQ(editor.RunModal(100), 101);
    // Gene keeps colour 0 although the pop-up already showed another. CDS keeps colour 2, since it
    // was committed when gene was clicked.
    EXPECT_EQ(Manager().GetKeyStyle(gene).color, 0);
    EXPECT_EQ(Manager().GetKeyStyle(cds).color, 2);
}

TEST_F(DefaultFeatureStyles, OkCommitsAndTheResetQuestionGuardsTheReset)
{
    const CFeatureKey* cds = Key("CDS");
    const CDisplayStyle builtIn = Manager().GetKeyStyle(cds);
    Manager().SetKeyStyle(cds, CDisplayStyle(6, 3, true, true, false, "changed"));
    const CDisplayStyle changed = Manager().GetKeyStyle(cds);
    // If the changed style happened to equal the built-in one, the checks after the two reset
    // clicks could not tell a reset from no reset.
    ASSERT_NE(changed, builtIn);
    // The answers are used in order: item 2 declines the first question, item 1 accepts the
    // second.
    Platform::SetResponderScript("standard alert -> item 2\nstandard alert -> item 1");
    {
        CDefFeatureStyleEditorDoc editor(app, nullptr, nullptr);
        editor.BeginDialog();
        CDLOGDefFeatureStyleEditor* dialog = editor.GetDialogView();
        ClickKey(editor, cds);
        // Cancelled: nothing changes.
        Click(ControlPoint(ItemOf<CView>(dialog, 14)));
        Pump();
        EXPECT_TRUE(Logged("This is not Undo-able.")) << Platform::ResponderLog().size();
        EXPECT_EQ(Manager().GetKeyStyle(cds), changed);
        EXPECT_EQ(editor.GetSelectedKey(), cds);
        // Confirmed: the styles are the built-in ones, and the list shows the same row again.
        const long row = dialog->GetTree()->GetSelectedRow();
        Click(ControlPoint(ItemOf<CView>(dialog, 14)));
        Pump();
        // One question for each click and no further alert, such as a report after the reset.
        EXPECT_EQ(Platform::ResponderLog().size(), 2u);
        EXPECT_EQ(Manager().GetKeyStyle(cds), builtIn);
        EXPECT_EQ(dialog->GetTree()->GetSelectedRow(), row);
        EXPECT_EQ(editor.GetSelectedKey(), cds);
        // OK commits the selected key's underline.
        const bool underlined = builtIn.underline;
        Click(ControlPoint(ItemOf<CView>(dialog, 7)));
        Pump();
        Type("\r");
        EXPECT_EQ(editor.RunModal(100), 100);
        EXPECT_EQ(Manager().GetKeyStyle(cds).underline, !underlined);
    }
}

TEST_F(DefaultFeatureStyles, ApplyRestylesTheProjectsFeatures)
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    ASSERT_TRUE(project);
    CPersistentAlignment& root = *project->GetRootFolder();
    std::vector<HXCounted<CPersistentAlignment>> fragments;
    std::vector<HXCounted<CFeature>> features;
    // Twelve features: five of CDS (one named after its gene), seven of other keys.
    const char* keys[12] = {"CDS", "gene", "CDS", "misc_feature", "CDS", "gene",
                            "rep_origin", "CDS", "gene", "misc_feature", "CDS", "gene"};
    for (int index = 0; index < 12; ++index) {
        // A new fragment starts at features 0, 4 and 8, giving read0, read1 and read2 with four
        // features each. Applying to the project must therefore reach across several feature
        // lists.
        if (index % 4 == 0) {
            HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
            const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTACGTACGTACGTACGT");
            fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
            // The trimmed range covers all 20 bases, so the features at 1 to 5 lie inside it.
            fragment->GetRecord()->SetTrimStart(0);
            fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
            fragment->Rename("read" + std::to_string(index / 4), false);
            root.AppendChild(fragment.Get(), false, true);
            fragments.push_back(fragment);
        }
        HXCounted<CFeature> feature = fragments.back()->GetFeatureList()->NewFeature();
        feature->SetKeyByName(keys[index]);
        feature->SetName("f" + std::to_string(index));
        feature->SetStart(1, false);
        feature->SetEnd(5, false);
        // All start with style 0, which makes any restyled feature recognisable.
        feature->SetStyle(0);
        features.push_back(feature);
    }
    ASSERT_EQ(project->CollectFeatures().size(), 12u);
    const CFeatureKey* cds = Key("CDS");
    // Colour 3 with underline gives a byte other than 0, so a restyled CDS feature differs from an
    // untouched one.
    Manager().SetKeyStyle(cds, CDisplayStyle(3, 0, true, false, true, "coding [note]"));
    const std::uint8_t cdsByte = Manager().GetKeyStyle(cds).StyleByte();
    auto* listener = new RefreshListener(app);
    // Each run that applies something ends in a report alert; this answers them all, so no dialog
    // waits for a click.
    Platform::SetResponderScript("always alert * -> item 1");

    // With a key every choice is open; the one that starts is the whole project's, whose button is on.
    {
        CDefFeatureStyleApplyDoc apply(app, cds, nullptr, project.Get());
        apply.BeginDialog();
        CDLOGDefFeatureStyleApply* dialog = apply.GetDialogView();
        EXPECT_EQ(ItemOf<CControl>(dialog, 5)->GetValue(), 1);
        EXPECT_EQ(apply.GetChosenCommand(), 15722);
        for (SInt16 id : {4, 5, 6})
            EXPECT_TRUE(ItemOf<CPane>(dialog, id)->IsEnabled()) << id;
        Picture(dialog, "default-feature-styles-apply.png",
                {"Restyle the features of this key", "Restyle every feature of the project", "OK"});
        // The key's features only.
        Click(ControlPoint(ItemOf<CView>(dialog, 4)));
        Pump();
        EXPECT_EQ(ItemOf<CControl>(dialog, 5)->GetValue(), 0);
        EXPECT_EQ(apply.GetChosenCommand(), 15720);
        Type("\r");
        EXPECT_EQ(apply.RunModal(100), 100);
    }
    // The CDS features are numbers 0, 2, 4, 7 and 10, hence five.
    EXPECT_TRUE(Logged("5 feature(s) now have default styles applied.")) << Platform::ResponderLog().back();
    EXPECT_EQ(listener->heard, 1);
    // The features of other keys must still have style 0, not merely differ from the CDS byte.
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(features[std::size_t(index)]->GetStyle(), std::string(keys[index]) == "CDS" ? cdsByte : 0) << index;
    EXPECT_EQ(features[0]->GetName(), "f0") << "restyled, not renamed";

    // Without a key only the whole project can be chosen; it reports every feature, changed or not.
    {
        CDefFeatureStyleApplyDoc apply(app, nullptr, nullptr, project.Get());
        apply.BeginDialog();
        CDLOGDefFeatureStyleApply* dialog = apply.GetDialogView();
        EXPECT_FALSE(ItemOf<CPane>(dialog, 4)->IsEnabled());
        EXPECT_FALSE(ItemOf<CPane>(dialog, 6)->IsEnabled());
        EXPECT_EQ(apply.GetChosenCommand(), 15722);
        Type("\r");
        EXPECT_EQ(apply.RunModal(100), 100);
    }
    // The count is of features covered, not altered: the five CDS features already had their style
    // from the first run and are counted again.
    EXPECT_TRUE(Logged("12 feature(s) now have default styles applied.")) << Platform::ResponderLog().back();
    EXPECT_EQ(listener->heard, 2);

    // Restyle and rename: the name comes from the key's template.
    {
        CDefFeatureStyleApplyDoc apply(app, cds, nullptr, project.Get());
        apply.BeginDialog();
        Click(ControlPoint(ItemOf<CView>(apply.GetDialogView(), 6)));
        Pump();
        EXPECT_EQ(apply.GetChosenCommand(), 15721);
        Type("\r");
        EXPECT_EQ(apply.RunModal(100), 100);
    }
    EXPECT_NE(features[0]->GetName(), "f0");
    EXPECT_EQ(features[1]->GetName(), "f1") << "another key's feature keeps its name";

    // Cancel applies nothing and says nothing.
    const std::size_t said = Platform::ResponderLog().size();
    {
        CDefFeatureStyleApplyDoc apply(app, nullptr, nullptr, project.Get());
        apply.BeginDialog();
        Post(keyDown, (53u << 8) | 0x1B);
        EXPECT_EQ(apply.RunModal(100), 101);
    }
    EXPECT_EQ(Platform::ResponderLog().size(), said);
    EXPECT_EQ(listener->heard, 3) << "cancel tells no one";
    // The handles are let go from the inside out: features, then the fragments that list them,
    // then the project.
    features.clear();
    fragments.clear();
    project = HXCounted<CProject>();
}
