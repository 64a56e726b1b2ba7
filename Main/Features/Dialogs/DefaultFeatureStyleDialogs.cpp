// The default feature style editor and its apply dialog: the key tree, the edited style that
// reaches the key manager only when it is committed, resetting every style, and pushing the
// defaults onto the project's features.
#include "Main/Features/Dialogs/DefaultFeatureStyleDialogs.h"

#include "Main/ContigModel/CProject.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureKey.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/DefaultStyleApply.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Features/Dialogs/FeatureKeyTreeView.h"
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/WindowPlacement.h"

#include <exception>
#include <string>
#include <vector>

namespace {

// These are the item numbers of the dialog template and must agree with it. Marking 3 is item 12
// and marking 2 is item 13, so the items do not follow the order of the modes.
constexpr SInt16 kDefStyleNameItem = 3, kDefStyleStyleBox = 4, kDefStyleColorItem = 6, kDefStyleUnderlineItem = 7, kDefStyleInvertItem = 8,
                 kDefStyleDisplayBox = 9, kDefStyleNoMarkingItem = 10, kDefStyleMarking1Item = 11, kDefStyleMarking3Item = 12, kDefStyleMarking2Item = 13,
                 kDefStyleSampleItem = 15, kDefStyleDisplayItem = 16, kDefStyleTreeItem = 18, kDefStyleKeysBox = 19, kDefStyleHierarchicalItem = 20,
                 kDefStyleFlatItem = 21, kDefStyleDatabaseItem = 22, kDefStyleNoteItem = 24;
// The limit is applied twice, when a name is shown and when it is read back, so committing a
// longer stored name shortens it to 255 bytes.
constexpr std::size_t kDefStyleDisplayNameLimit = 255;
constexpr std::int16_t kDefStyleOpeningDialogContext = 4;
constexpr long kDefStyleRefreshFeaturesCommand = 11602;
constexpr const char* kDefStyleDefaultKeyName = "Readweaver";
constexpr const char* kDefStyleTemplateNote =
    "GenBank qualifiers placed in brackets will be replaced with their qualifier values (e.g. [gene]).  If a label "
    "qualifier exists, it will be used instead.";
constexpr const char* kDefStyleResetWarning =
    "Warning: Resetting will cause you to immediately lose all of your Readweaver preferences. This is not Undo-able.";
// Commands 15705-15708 and the marking mode each stands for.
constexpr struct {
    long command;
    SInt16 item;
    // The value kept in a style's alsoShow. It cannot be computed from the command: 15707 stands
    // for 3 and 15708 for 2.
    std::int32_t mode;
} kDefStyleMarkings[] = {{15705, kDefStyleNoMarkingItem, 0}, {15706, kDefStyleMarking1Item, 1}, {15707, kDefStyleMarking3Item, 3},
                 {15708, kDefStyleMarking2Item, 2}};

CGroupBox* MakeDefStyleGroupBox(CView* enclosure, CBureaucrat* supervisor, const Rect* rect, std::int32_t h, std::int32_t v,
                       const char* title)
{
    auto* box = new CGroupBox(enclosure, supervisor, SInt16(rect->right - rect->left),
                              SInt16(rect->bottom - rect->top), h, v, kSizeFixed, kSizeFixed);
    box->SetTitle(title);
    return box;
}

} // namespace

// ---- the editor's window

CDLOGDefFeatureStyleEditor::CDLOGDefFeatureStyleEditor(CDirector* supervisor)
{
    // Called from this constructor's body, where virtual calls already reach this class's own item
    // functions; from a base constructor they would not.
    InitDLOGDialog(kDefFeatureStyleEditorID, supervisor);
    // The template lists the key list (18) before the group box around it (19), which would
    // otherwise lie on top of the list, hiding it and taking its clicks.
    if (CView* list = FindSubviewByID(kDefStyleTreeItem))
        if (CView* enclosure = list->GetEnclosure(); enclosure && enclosure->GetSubviews()) {
            enclosure->GetSubviews()->Remove(list);
            enclosure->GetSubviews()->Append(list);
        }
}

CPane* CDLOGDefFeatureStyleEditor::CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    // Only the note is built here; it shows the constant below and ignores the text that came with
    // the item.
    if (GetCurrentItem() != kDefStyleNoteItem)
        return CDLOGDialog::CreateStaticTextItem(rect, text, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    auto* note = new CEditText(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h,
                               v, kSizeFixed, kSizeFixed, -1, false);
    note->SetEditingMode(false, false, false);
    note->SetFontSize(10);
    note->SetTextPtr(kDefStyleTemplateNote, long(std::char_traits<char>::length(kDefStyleTemplateNote)));
    return note;
}

// Builds an item by its number and keeps pointers to the color menu, the sample and the key tree,
// which the document fetches through the getters and checks before it goes on. Positions are first
// converted into the enclosure's coordinates by placeIn.
CPane* CDLOGDefFeatureStyleEditor::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case kDefStyleStyleBox: return MakeDefStyleGroupBox(enclosure, this, rect, h, v, "Style");
    case kDefStyleDisplayBox: return MakeDefStyleGroupBox(enclosure, this, rect, h, v, "Display");
    case kDefStyleKeysBox: return MakeDefStyleGroupBox(enclosure, this, rect, h, v, "Display Feature Keys");
    case kDefStyleColorItem:
        colorPopUp_ = new CPopUpMenuExt(enclosure, this, width, height, h, v, kFeatureColorMenuID);
        return colorPopUp_;
    case kDefStyleSampleItem:
        sample_ = new CStyleExampPane;
        // A Point lists v before h, so the two corners are top left (v, h) and bottom right (v +
        // height, h + width).
        sample_->InitStyleExample(enclosure, this, nullptr, Point{SInt16(v), SInt16(h)},
                                  Point{SInt16(v + height), SInt16(h + width)});
        return sample_;
    case kDefStyleTreeItem: {
        auto* scroller =
            new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
        // The tree takes the size of the scroller's interior rather than of the whole item, so the
        // scroller has to exist first.
        LongRect interior{};
        scroller->GetInterior(&interior);
        tree_ = new CFeatureKeyTreeView(scroller, this, SInt16(interior.right - interior.left),
                                        SInt16(interior.bottom - interior.top), 0, 0, 5, 5,
                                        CFeatureManager::Instance().GetAllKeys());
        scroller->SetPanorama(tree_);
        // The scroller stands as the item, not the tree inside it, which is why the document
        // reaches the tree through GetTree().
        return scroller;
    }
    default: return nullptr;
    }
}

// ---- the editor

template <class T> T* CDefFeatureStyleEditorDoc::Item(SInt16 id)
{
    // Null both for an absent item and for one of another type, and also while there is no dialog.
    return dialog_ ? dynamic_cast<T*>(dialog_->FindSubviewByID(id)) : nullptr;
}

bool CDefFeatureStyleEditorDoc::ItemOn(SInt16 id)
{
    auto* control = Item<CControl>(id);
    // A missing control counts as off.
    return control && control->GetValue() != 0;
}

// Builds the window, checks its items, sets the starting values and then selects the default key.
// The order matters: the values need the checked items, and the selection needs the callback in
// place.
CDefFeatureStyleEditorDoc::CDefFeatureStyleEditorDoc(CDirectorOwner* supervisor, WindowPtr parent, CProject* project)
    : CDialogDirector(supervisor), project_(project)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kDefFeatureStyleEditorID, parent, 6);
    dialog_ = new CDLOGDefFeatureStyleEditor(this);
    window_ = dialog_;
    // LoadControls and CommitName use these items without testing for null, so a template that
    // lacks one has to be turned away here.
    bool complete = dialog_->GetTree() && dialog_->GetSample() && dialog_->GetColorPopUp() && Item<CEditText>(kDefStyleNameItem);
    for (SInt16 id : {kDefStyleUnderlineItem, kDefStyleInvertItem, kDefStyleNoMarkingItem, kDefStyleMarking1Item, kDefStyleMarking2Item, kDefStyleMarking3Item,
                      kDefStyleDisplayItem, kDefStyleHierarchicalItem, kDefStyleFlatItem})
        complete = complete && Item<CControl>(id);
    if (!complete) {
        // When a constructor throws, this class's destructor does not run but the base class's
        // does, so window_ must no longer point at the deleted window by then.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingDialogItem);
    }
    // Color commands are 1030 plus the color number, so this starts with color 0.
    colorCommand_ = 1030;
    dialog_->GetColorPopUp()->SelectItemWithCommand(colorCommand_);
    // Two groups of radio buttons: the marking modes and the order of the key list.
    for (SInt16 id : {kDefStyleHierarchicalItem, kDefStyleFlatItem})
        Item<CRadioControl>(id)->SetGroupNumber(2);
    Item<CControl>(kDefStyleNoMarkingItem)->SetValue(1);
    const bool hierarchical = ThePreferenceTable().GetIsFeatureKeyListHierarchical();
    Item<CControl>(hierarchical ? kDefStyleHierarchicalItem : kDefStyleFlatItem)->SetValue(1);

    CFeatureKeyTreeView* tree = dialog_->GetTree();
    // Set before SelectKey below, so that the first selection can already load its style. A node
    // that is not a key node leaves the edited key as it is.
    tree->OnSelectionChanged([this](CTreeNode* node) {
        if (auto* keyNode = dynamic_cast<CFeatureKeyTreeNode*>(node))
            OnKeySelected(keyNode->key);
    });
    LongPoint top{0, 0};
    tree->ScrollTo(&top, false);
    tree->SelectKey(&CFeatureManager::Instance().FindKey(kDefStyleDefaultKeyName));
    tree->ScrollToSelection();
    // This item may be missing from the template, unlike those checked above. It is enabled only
    // for an open project.
    if (CPane* database = Item<CPane>(kDefStyleDatabaseItem))
        database->SetEnabled(project_ && project_->IsOpen());
    // Draws the sample from the controls as they now stand, whether or not the selection above has
    // already done so.
    RefreshSample();
}

// The document owns the edited copy; wherever it is replaced, the old one is deleted first.
CDefFeatureStyleEditorDoc::~CDefFeatureStyleEditorDoc() { delete editedStyle_; }

void CDefFeatureStyleEditorDoc::OnKeySelected(const CFeatureKey* key)
{
    // The old key's edits are committed while selectedKey_ still names it; done after the switch,
    // they would be stored under the new key. At the first selection there is no old key and
    // nothing to commit.
    if (selectedKey_)
        CommitName();
    selectedKey_ = key;
    delete editedStyle_;
    // A copy of the manager's style: the controls change this one, and the manager sees nothing
    // until CommitName.
    editedStyle_ = new CDisplayStyle(CFeatureManager::Instance().GetKeyStyle(key));
    LoadControls();
}

// Copies the edited style into the controls and redraws the sample, which reads the controls and
// not the style. It needs a key, an edited style and a dialog, and otherwise does nothing.
void CDefFeatureStyleEditorDoc::LoadControls()
{
    if (!selectedKey_ || !editedStyle_ || !dialog_)
        return;
    auto* name = Item<CEditText>(kDefStyleNameItem);
    // The unknown key takes no display name, so its field is blank and disabled.
    if (selectedKey_ == &CFeatureManager::Instance().GetUnknownKey()) {
        name->SetTextPtr("", 0);
        name->SetEnabled(false);
    } else {
        // Enabled again each time, since the unknown key may have been the one selected before.
        name->SetEnabled(true);
        const std::string shown = editedStyle_->displayName.substr(0, kDefStyleDisplayNameLimit);
        name->SetTextPtr(shown.data(), long(shown.size()));
    }
    Item<CControl>(kDefStyleUnderlineItem)->SetValue(editedStyle_->underline ? 1 : 0);
    Item<CControl>(kDefStyleInvertItem)->SetValue(editedStyle_->invertCase ? 1 : 0);
    Item<CControl>(kDefStyleDisplayItem)->SetValue(editedStyle_->display ? 1 : 0);
    // All four buttons are cleared before one is set. A style whose alsoShow matches none of the
    // modes falls back to the button for no marking.
    for (const auto& marking : kDefStyleMarkings)
        Item<CControl>(marking.item)->SetValue(0);
    SInt16 on = kDefStyleNoMarkingItem;
    for (const auto& marking : kDefStyleMarkings)
        if (marking.mode == editedStyle_->alsoShow)
            on = marking.item;
    Item<CControl>(on)->SetValue(1);
    // Color 4 becomes command 1034; HandleCommand turns it back with 1034 - 1030 = 4.
    colorCommand_ = 1030 + editedStyle_->color;
    dialog_->GetColorPopUp()->SelectItemWithCommand(colorCommand_);
    RefreshSample();
}

// Stores the whole edited style under the selected key, not just the name: color, marking and the
// other choices reach the manager only through here. The name is read from its field at this point
// because typing does not update editedStyle_.
void CDefFeatureStyleEditorDoc::CommitName()
{
    if (!editedStyle_ || !selectedKey_ || !dialog_)
        return;
    std::string text = Item<CEditText>(kDefStyleNameItem)->GetTextAsString();
    if (text.size() > kDefStyleDisplayNameLimit)
        text.resize(kDefStyleDisplayNameLimit);
    editedStyle_->displayName = text;
    CFeatureManager::Instance().SetKeyStyle(selectedKey_, *editedStyle_);
}

// Packs the controls into one byte for the sample: bits 0 to 2 color, bit 3 inverted case, bits 4
// and 5 marking, bit 7 underline. Color index 2 with underline and marking 1 gives 0x02 | 0x80 |
// 0x10 = 0x92.
std::uint8_t CDefFeatureStyleEditorDoc::ComposeStyleByte()
{
    std::uint8_t style = std::uint8_t(ColorIndexFromCommand(colorCommand_) & 0x07);
    if (ItemOn(kDefStyleInvertItem))
        style |= 0x08;
    if (ItemOn(kDefStyleUnderlineItem))
        style |= 0x80;
    // The markings share two bits, so the first button found on decides; combining marking 1 and
    // marking 2 would read as marking 3.
    if (!ItemOn(kDefStyleNoMarkingItem)) {
        if (ItemOn(kDefStyleMarking1Item))
            style |= 0x10;
        else if (ItemOn(kDefStyleMarking2Item))
            style |= 0x20;
        else if (ItemOn(kDefStyleMarking3Item))
            style |= 0x30;
    }
    return style;
}

void CDefFeatureStyleEditorDoc::RefreshSample()
{
    if (!dialog_ || !dialog_->GetSample())
        return;
    const std::uint8_t style = ComposeStyleByte();
    dialog_->GetSample()->SetStyle(style, CStyleExampPane::BasicDrawingColor(style & FeatureStyle::kColorMask));
    dialog_->GetSample()->InvalidateFrame();
}

// Pass true when the manager's keys may have been replaced, so the tree takes new key pointers;
// false keeps its keys and only lays the rows out again, as after a change of list order.
void CDefFeatureStyleEditorDoc::RebuildTree(bool setKeys)
{
    CFeatureKeyTreeView* tree = dialog_->GetTree();
    LongPoint top{0, 0};
    tree->ScrollTo(&top, false);
    if (setKeys)
        tree->SetKeys(CFeatureManager::Instance().GetAllKeys());
    else
        tree->Rebuild();
    tree->InvalidateFrame();
}

void CDefFeatureStyleEditorDoc::ResetStyles()
{
    CFeatureKeyTreeView* tree = dialog_->GetTree();
    // The row number is remembered instead of the key, because a reset may replace the keys and
    // leave an old pointer dangling. A negative row becomes row 0 further down.
    const long row = tree->GetSelectedRow();
    std::string failure;
    try {
        CFeatureManager& manager = CFeatureManager::Instance();
        manager.ResetToDefaults();
        // Selecting a row below can run OnKeySelected, which first commits the current key.
        // Pointing at a key of the reset manager, with its fresh style, keeps that commit from
        // writing the edits made before the reset.
        selectedKey_ = &manager.GetUnknownKey();
        delete editedStyle_;
        editedStyle_ = new CDisplayStyle(manager.GetKeyStyle(selectedKey_));
        LoadControls();
    } catch (const FeatureRecordParseError& error) {
        // The text is kept and shown at the end, once the tree matches the manager again. Only
        // parse errors are handled here; other exceptions pass to the caller.
        failure = error.what();
    }
    // Also after a failed reset the tree shows the manager's keys again, which the old rows may
    // no longer point at.
    RebuildTree(true);
    (void)tree->SelectRowAt(row < 0 ? 0 : row);
    tree->ScrollToSelection();
    if (!failure.empty())
        ShowMessageAlertString("The feature styles could not be reset: " + failure);
}

// Style commands change editedStyle_ and the sample only. Commands that accept the dialog or apply
// the defaults commit first, because what follows them works with the manager's styles.
void CDefFeatureStyleEditorDoc::HandleCommand(long command)
{
    // Command 1031 is left out of the range and goes on to the base class. Of the rest, 1035 for
    // example stores color 5.
    if ((command == 1030 || (command >= 1032 && command <= 1037)) && editedStyle_) {
        colorCommand_ = command;
        editedStyle_->color = std::int32_t(command - 1030);
        RefreshSample();
        return;
    }
    for (const auto& marking : kDefStyleMarkings)
        if (command == marking.command && editedStyle_) {
            // The mode comes from the table, so the buttons' own values are not needed here; the
            // sample, however, reads them.
            editedStyle_->alsoShow = marking.mode;
            RefreshSample();
            return;
        }
    switch (command) {
    case 15703:
    case 15704:
        // The new value is read from the control rather than toggled, so the style cannot drift
        // from what the checkbox shows.
        if (editedStyle_) {
            (command == 15703 ? editedStyle_->underline : editedStyle_->invertCase) =
                ItemOn(command == 15703 ? kDefStyleUnderlineItem : kDefStyleInvertItem);
            RefreshSample();
        }
        return;
    case 15709:
        // No new sample is needed, since the style byte has no bit for the display choice.
        if (editedStyle_)
            editedStyle_->display = ItemOn(kDefStyleDisplayItem);
        return;
    case 100:
        // Committed before the base class gets the command, while the name field is still there to
        // be read.
        CommitName();
        CDialogDirector::HandleCommand(command);
        return;
    case kResetFeatureStylesCommand:
        if (ConfirmAlertWithButtons(kDefStyleResetWarning, "Reset", "Cancel", false, kAlertCautionAlert))
            ResetStyles();
        return;
    case kApplySelectedKeyDefaultsCommand:
    case kApplyAllKeyDefaultsCommand:
        // The apply dialog takes its styles from the manager, so uncommitted edits would be left
        // out. A null key, passed for the command that covers all keys, leaves only the
        // whole-project choice enabled there.
        CommitName();
        (void)CDefFeatureStyleApplyDoc::Run(gApplication,
                                            command == kApplySelectedKeyDefaultsCommand ? selectedKey_ : nullptr,
                                            nullptr, project_);
        return;
    case kKeyListHierarchicalCommand:
    case kKeyListFlatCommand: {
        // The new order is stored before the rows are rebuilt, so that the rebuild can follow it.
        ThePreferenceTable().SetIsFeatureKeyListHierarchical(command == kKeyListHierarchicalCommand);
        RebuildTree(false);
        const CFeatureKey* again = selectedKey_;
        // The selection is restored by key, since the same key can lie on a different row in the
        // other order.
        dialog_->GetTree()->SelectKey(again);
        dialog_->GetTree()->ScrollToSelection();
        return;
    }
    default: CDialogDirector::HandleCommand(command);
    }
}

bool CDefFeatureStyleEditorDoc::RequestClose(bool quitting)
{
    // Closing the window keeps the edits too. They are stored before the base class decides, so
    // they stay stored even if it refuses to close.
    CommitName();
    return CDialogDirector::RequestClose(quitting);
}

void CDefFeatureStyleEditorDoc::DoMouseWheel(long amount)
{
    // The wheel scrolls the key list wherever the pointer is in the dialog.
    if (dialog_ && dialog_->GetTree())
        dialog_->GetTree()->DoMouseWheel(amount);
}

long CDefFeatureStyleEditorDoc::Run(CDirectorOwner* application, WindowPtr parent, CProject* project)
{
    CDefFeatureStyleEditorDoc* director = nullptr;
    // 101 is the answer whenever the dialog fails to open or ends with an exception, so the caller
    // does not take it for an accepted dialog, whose answer is 100.
    long answer = 101;
    try {
        director = new CDefFeatureStyleEditorDoc(application, parent, project);
        answer = director->RunModal(100);
    } catch (const std::exception& error) {
        ReportException(&error, kDialogErrorContexts, kDefStyleOpeningDialogContext);
        answer = 101;
    }
    // If the constructor threw, the pointer is still null and this does nothing; if RunModal
    // threw, the director is freed here.
    delete director;
    return answer;
}

// ---- the apply dialog

CDLOGDefFeatureStyleApply::CDLOGDefFeatureStyleApply(CDirector* supervisor)
{
    InitDLOGDialog(kDefFeatureStyleApplyID, supervisor);
}

CPane* CDLOGDefFeatureStyleApply::CreateUserItem(const Rect* rect, CView* enclosure)
{
    // The group box is the one user item built here; any other number gets none.
    if (GetCurrentItem() != 3)
        return nullptr;
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    return MakeDefStyleGroupBox(enclosure, this, rect, h, v, "Update Project with Current Feature Defaults for");
}

CDefFeatureStyleApplyDoc::CDefFeatureStyleApplyDoc(CDirectorOwner* supervisor, const CFeatureKey* key,
                                                   WindowPtr parent, CProject* project)
    : CDialogDirector(supervisor), key_(key), project_(project)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kDefFeatureStyleApplyID, parent, 3);
    dialog_ = new CDLOGDefFeatureStyleApply(this);
    window_ = dialog_;
    auto* middle = dynamic_cast<CRadioControl*>(dialog_->FindSubviewByID(5));
    auto* first = dynamic_cast<CControl*>(dialog_->FindSubviewByID(4));
    auto* last = dynamic_cast<CControl*>(dialog_->FindSubviewByID(6));
    // All three buttons are used below without further tests, so a missing one ends the
    // construction, with the window deleted and the pointers cleared as in the editor.
    if (!middle || !first || !last) {
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingDialogItem);
    }
    // Item 5 is the whole-project choice (resource 1223): the only one that reaches features
    // without a key, so the choice that starts is the one whose button is on.
    middle->SetValue(1);
    // Taken from the button instead of a constant, so the choice agrees with the button that is on
    // even before anything is clicked.
    chosen_ = middle->GetClickCommand();
    // Without a key, 15720 and 15721 would collect no features, so their buttons are disabled.
    if (!key_) {
        first->SetEnabled(false);
        last->SetEnabled(false);
    }
}

CDefFeatureStyleApplyDoc::~CDefFeatureStyleApplyDoc() = default;

void CDefFeatureStyleApplyDoc::HandleCommand(long command)
{
    // A radio button only records the choice; nothing is applied until command 100 arrives.
    if (command == kApplyStyleToKey || command == kApplyStyleAndNameToKey || command == kApplyStyleToAll) {
        chosen_ = command;
        return;
    }
    // The work is done before the base class handles the command, while this director still holds
    // the choice and the project.
    if (command == 100)
        (void)ApplyToFeatures();
    CDialogDirector::HandleCommand(command);
}

std::size_t CDefFeatureStyleApplyDoc::ApplyToFeatures()
{
    // These counted references keep the features alive while the plain pointers made from them are
    // in use, so held must outlive the call that applies the styles.
    std::vector<HXCounted<CFeature>> held;
    // Without a project the list stays empty, and the user is told that 0 features were changed.
    if (project_)
        held = project_->CollectFeatures();
    std::vector<CFeature*> features;
    for (const HXCounted<CFeature>& feature : held)
        features.push_back(feature.Get());
    const DefaultStyleApplyResult result =
        ApplyDefaultStylesToFeatures(CFeatureManager::Instance(), features, chosen_, key_);
    ShowMessageAlertString(result.message);
    // Sent after the styles have changed, so that windows redrawing on this command show the new
    // look.
    SendCommandToAllDirectors(kDefStyleRefreshFeaturesCommand);
    return result.count;
}

long CDefFeatureStyleApplyDoc::Run(CDirectorOwner* application, const CFeatureKey* key, WindowPtr parent,
                                   CProject* project)
{
    // Starts as null for the same reason as in the editor's Run: the delete at the end must work
    // even when the constructor threw.
    CDefFeatureStyleApplyDoc* director = nullptr;
    long answer = 101;
    try {
        director = new CDefFeatureStyleApplyDoc(application, key, parent, project);
        answer = director->RunModal(100);
    } catch (const std::exception& error) {
        ReportException(&error, kDialogErrorContexts, kDefStyleOpeningDialogContext);
        answer = 101;
    }
    delete director;
    return answer;
}
