// The feature editor and the key chooser (see the header).
#include "Main/Features/Dialogs/FeatureEditorDialog.h"

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureKey.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/FeatureKeyOrder.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/LimitedFields.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Resources.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

namespace {

// Passed to PositionDialogResource with the caller's window as parent, before the dialog is built
// from its resource.
constexpr std::int16_t kPlaceByParent = 6;
constexpr std::int16_t kOpeningFeatureEditor = 8;

// Writes a Pascal string: the length byte first, then the bytes, with no terminating null. A
// Str255 holds 255 bytes after the length, so longer text is cut there without notice; a 300-byte
// name keeps its first 255.
void ToPString(const std::string& text, Str255 out)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

void ShowFieldMessage(const std::string& text)
{
    ShowAlertWithCStringParams(kFieldMessageAlert, text.c_str());
}

void ShowEditorString(std::int16_t index)
{
    ShowFieldMessage(IndexedStringToString(kFeatureEditorStrings, index));
}

// Replaces ^0, ^1 and so on with the parameter of the same index, every occurrence of one marker
// before the next marker is looked for.
std::string Substitute(std::string text, const std::vector<std::string>& parameters)
{
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const std::string marker = "^" + std::to_string(index);
        // The search resumes after the text just inserted, so a parameter that contains its own
        // marker cannot loop for ever. A marker with a higher index inside an inserted parameter
        // is still replaced on a later pass.
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + parameters[index].size()))
            text.replace(at, marker.size(), parameters[index]);
    }
    return text;
}

bool FeatureKeyListHierarchical()
{
    return ThePreferenceTable().GetIsFeatureKeyListHierarchical();
}

} // namespace

// ---- the key chooser

MenuHandle CFeatureKeyChooser::BuildMenu(const std::vector<const CFeatureKey*>& keys, bool hierarchical, bool indent)
{
    Str255 empty{};
    MenuHandle menu = NewMenu(kFeatureKeyChooserMenuID, empty);
    if (!menu) {
        const OSErr error = ResError();
        // ResError may report noErr although no menu came back; the fixed code keeps the exception
        // from carrying "no error".
        throw CException(error != noErr ? error : -192);
    }
    for (const std::string& text : FeatureKeyMenuTexts(keys, hierarchical, indent)) {
        Str255 item;
        ToPString(text, item);
        // AppendMenuItemText takes the text literally, where AppendMenu would read characters such
        // as ( or / in a key name as item markup.
        AppendMenuItemText(menu, item);
    }
    return menu;
}

// The menu is built from the keys parameter in the base initialiser, which runs before keys_ takes
// the vector over; moving it earlier would give an empty menu. The hierarchical setting is kept in
// hierarchical_, so that later lookups between item and key use the order the menu was built in,
// even if the preference changes meanwhile.
CFeatureKeyChooser::CFeatureKeyChooser(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                       std::int32_t h, std::int32_t v, std::vector<const CFeatureKey*> keys,
                                       bool indent)
    : CPopUpMenuExt(enclosure, supervisor, width, height, h, v,
                    BuildMenu(keys, FeatureKeyListHierarchical(), indent), kFeatureKeyChooserMenuID),
      keys_(std::move(keys)), hierarchical_(FeatureKeyListHierarchical()),
      indentedTexts_(FeatureKeyMenuTexts(keys_, hierarchical_, indent))
{
    // Control values are 16 bits wide, so the maximum is capped at 32767 before the cast, which
    // would otherwise turn a larger count into a wrong one.
    if (ControlHandle control = GetMacControl())
        SetControlMaximum(control, SInt16(std::min<std::size_t>(keys_.size(), 32767)));
    ShowIndents(false);
}

// Rewrites the item texts in place, either as built or without their leading 0xCA bytes, which
// make up the indent. The items keep their number and order, so an item number stands for the same
// key in both states.
void CFeatureKeyChooser::ShowIndents(bool shown)
{
    MenuHandle menu = GetMenu();
    if (!menu)
        return;
    // Menu items count from 1 and the texts from 0, hence index + 1 below; the second condition
    // stops at the shorter of the two lists.
    for (std::size_t index = 0; index < indentedTexts_.size() && index < std::size_t(CountMenuItems(menu)); ++index) {
        const std::string& text = indentedTexts_[index];
        Str255 item;
        // For a text made of indent bytes alone, or an empty one, find_first_not_of gives npos;
        // the min turns that into the text's length, and substr then answers an empty string
        // instead of throwing.
        ToPString(shown ? text : text.substr(std::min(text.size(), text.find_first_not_of('\xCA'))), item);
        SetMenuItemText(menu, SInt16(index + 1), item);
    }
}

// The indents are in the menu only while the click is being handled, so the list shows its levels
// when open and the closed control shows the bare key name.
void CFeatureKeyChooser::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    ShowIndents(true);
    CPopUpMenuExt::HandleClick(drawingPoint, modifiers, when);
    ShowIndents(false);
    // The choice was drawn while the menu still held the indents.
    if (GetMacControl()) {
        Prepare();
        Draw(nullptr);
    }
}

// The null key goes in last, after the manager's own keys, so that a feature without a real key
// also has an entry that SelectKey can look for. Indents are asked for, and the chooser shows them
// while it is open.
CFeatureKeyChooser* CFeatureKeyChooser::MakeForAllKeys(CView* enclosure, CBureaucrat* supervisor, SInt16 width,
                                                       SInt16 height, std::int32_t h, std::int32_t v)
{
    std::vector<const CFeatureKey*> keys = CFeatureManager::Instance().GetAllKeys();
    keys.push_back(&CNullFeatureKey::Instance());
    return new CFeatureKeyChooser(enclosure, supervisor, width, height, h, v, std::move(keys), true);
}

const CFeatureKey* CFeatureKeyChooser::GetSelectedKey()
{
    return FeatureKeyForMenuItem(keys_, hierarchical_, GetValue());
}

// Goes through SetValue, so selecting a key from code also records it as the manager's chosen key
// and notifies observers, just as a click does. A caller that only wants to display a key must
// ignore the notice, as the dialog's director does with refreshing_.
void CFeatureKeyChooser::SelectKey(const CFeatureKey* key)
{
    SetValue(SInt16(MenuItemForFeatureKey(keys_, hierarchical_, key, CFeatureManager::Instance())));
}

void CFeatureKeyChooser::SetValue(short item)
{
    // Unlike a plain control, no value notice: the chosen key is the only notice observers get.
    Prepare();
    if (ControlHandle control = GetMacControl())
        SetControlValue(control, item);
    OnValueChanged();
}

// Both ways of changing the value end here, SetValue and a click by way of DoGoodClick. The chosen
// key is stored with the manager before the observers hear of it, and the notice carries the key
// itself as its info. The const_cast only fits the key to the untyped info argument; the dialog's
// director casts it back to const.
void CFeatureKeyChooser::OnValueChanged()
{
    // Item numbers start at 1, so a lower value means that no item is chosen and there is no key
    // to report.
    if (GetValue() < 1)
        return;
    const CFeatureKey* key = GetSelectedKey();
    CFeatureManager::Instance().SetChosenKey(key);
    NotifyObservers(kControlValueChanged, const_cast<CFeatureKey*>(key));
}

void CFeatureKeyChooser::DoGoodClick(short) { OnValueChanged(); }

// ---- the feature table

CFeatureTable::CFeatureTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeElastic, kSizeElastic)
{
    InsertColumns(1, 0);
    SetColumnWidth(0, width);
    SetSelectionFlags(kTableOneCellOnly);
}

// The list is shared and can outlive the table, so the table has to leave its broadcaster or later
// notices would go to a destroyed object.
CFeatureTable::~CFeatureTable()
{
    if (list_)
        list_->GetBroadcaster().RemoveObserver(this);
}

// Swaps the observed list. The old selection and observer link are dropped while list_ still
// refers to the old list; the new list is then shared and observed, and the rows are fitted to it.
// A null list leaves the table without rows.
void CFeatureTable::SetFeatureList(CFeatureList* list)
{
    if (list_) {
        if (list_->CountFeatures() > 0)
            DeselectAll(false);
        list_->GetBroadcaster().RemoveObserver(this);
    }
    list_ = HXCounted<CFeatureList>::Share(list);
    if (list_)
        list_->GetBroadcaster().AddObserver(this);
    SyncRows();
}

// Brings the row count in line with the list by adding or removing rows at the end. Going from 3
// features to 5 calls InsertRows(2, 2); going from 5 to 3 calls DeleteRows(2, 3), where 3 is the
// first surplus row. Rows hold no data of their own, since GetCellText asks the list each time, so
// only their number has to be right.
void CFeatureTable::SyncRows()
{
    const long wanted = list_ ? long(list_->CountFeatures()) : 0;
    const long rows = GetRowCount();
    if (wanted > rows)
        InsertRows(wanted - rows, rows - 1);
    else if (wanted < rows)
        DeleteRows(rows - wanted, wanted);
    InvalidateFrame();
}

void CFeatureTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    // The text is made empty first, so every early way out, for a missing list, a negative row or
    // a missing feature, still leaves a valid string in the caller's buffer.
    text[0] = 0;
    if (!list_ || cell.v < 0)
        return;
    if (CFeature* feature = list_->GetNth(cell.v, false))
        ToPString(feature->GetName(), text);
}

void CFeatureTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    CTable::ResizeByDelta(delta, redraw);
    // With the single name column, the column follows the new frame width; the base class has to
    // resize first, as the frame is read afterwards.
    if (GetColumnCount() == 1) {
        LongRect frame{};
        GetFrame(&frame);
        SetColumnWidth(0, SInt16(frame.right - frame.left));
    }
}

void CFeatureTable::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // An added feature only needs one row more. It does not matter where the row goes in, because
    // the cells are read from the list by index when they are drawn.
    if (list_ && source == &list_->GetBroadcaster() && reason == CFeatureList::kFeatureAdded) {
        InsertRows(1, -1);
        InvalidateFrame();
        return;
    }
    CTable::OnSourceChanged(source, reason, info);
}

// ---- the style sample

namespace {

// The sample a feature style is shown on: the strand and its three second-line forms, read
// against the same bases.
constexpr const char* kStyleSampleStrand = "CGGATACTTGCAAGC";
// Each letter pairs with the base at the same place in the strand, C with G and A with T. All
// three forms are 15 letters long like the strand, so a change to the strand has to be carried
// through to them.
constexpr const char* kStyleSampleComplement = "GCCTATGAACGTTCG";
// The strand with U for each T.
constexpr const char* kStyleSampleRna = "CGGAUACUUGCAAGC";
// Three letters for each codon of the strand: CGG Arg, ATA Ile, CTT Leu, GCA Ala and AGC Ser.
constexpr const char* kStyleSampleTranslation = "ArgIleLeuAlaSer";
constexpr const char* kStyleSamplePosition = "91";
// The first line fits the example's 134 pixels only so: with two spaces after the position and
// four letters in each flank the last flank ran past the frame, one letter of it showing.
constexpr SInt16 kStyleSamplePositionGap = 2;
constexpr const char* kStyleSampleFlank = "XXX";
constexpr const char* kStyleSampleTag = ">1> ";

} // namespace

void CStyleExampPane::InitStyleExample(CView* enclosure, CBureaucrat* supervisor, CEdFeatDlogDoc* featureDialog,
                                       Point topLeft, Point bottomRight)
{
    InitPane(enclosure, supervisor, SInt16(bottomRight.h - topLeft.h), SInt16(bottomRight.v - topLeft.v), topLeft.h,
             topLeft.v, kSizeFixed, kSizeFixed);
    featureDialog_ = featureDialog;
}

// The low three bits of a style are the index into this table, so 2 gives red and 4 blue. Masking
// with 7 keeps any index inside the eight entries; 9, for instance, reads entry 1.
long CStyleExampPane::BasicDrawingColor(std::int32_t index)
{
    static const long colors[8] = {blackColor, whiteColor, redColor, greenColor, blueColor, cyanColor, magentaColor,
                                   yellowColor};
    return colors[index & 7];
}

// Works in two modes. With a feature dialog the style comes from its selected feature, and no
// selection counts as style 0; without one, the pane's own styleFlags and styleColor are drawn,
// which the owner sets.
void CStyleExampPane::Draw(const Rect* area)
{
    std::uint8_t flags = styleFlags;
    long color = styleColor;
    CFeature* feature = featureDialog_ ? featureDialog_->GetSelectedFeature() : nullptr;
    if (featureDialog_) {
        flags = feature ? feature->GetStyle() : 0;
        color = BasicDrawingColor(flags & FeatureStyle::kColorMask);
    }
    LongRect frame{};
    GetFrame(&frame);
    Rect r{};
    FrameToDrawingRect(&frame, &r);
    DrawStyleExampleGround(r, area);

    std::string strand = kStyleSampleStrand;
    if (flags & FeatureStyle::kInvertCase)
        for (char& c : strand)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    MoveTo(SInt16(r.left + 3), SInt16(r.top + 14));
    DrawStringText(kStyleSamplePosition);
    Move(kStyleSamplePositionGap, 0);
    DrawStringText(kStyleSampleFlank);
    // The pen is read after the position and the first flank, so that the second line starts
    // exactly under the strand whatever width that prefix takes.
    Point sampleStart{};
    GetPen(&sampleStart);
    ForeColor(color);
    TextFace((flags & FeatureStyle::kUnderline) ? underline : 0);
    DrawStringText(strand);
    // Colour and face are put back before the closing flank: only the strand takes the feature's
    // style, and the second line takes its colour but not its underline.
    ForeColor(blackColor);
    TextFace(0);
    DrawStringText(kStyleSampleFlank);

    // The tag marks the second line only where the preferences ask for it for that kind of line;
    // without a feature the sample shows it when any kind has it on.
    const std::uint8_t secondLine = flags & FeatureStyle::kMarkingMask;
    const bool tagComplement = GetFeatureTagComplement() != 0, tagRna = GetFeatureTagRna() != 0,
               tagTranslation = GetFeatureTagTranslation() != 0;
    const bool tag = featureDialog_ ? (secondLine == FeatureStyle::kComplement && tagComplement) ||
                                          (secondLine == FeatureStyle::kHybrid && tagRna) ||
                                          (secondLine == FeatureStyle::kTranslation && tagTranslation)
                                    : tagComplement || tagRna || tagTranslation;
    // The second line's baseline lies 11 pixels below the first, 25 from the top of the pane.
    const SInt16 second = SInt16(r.top + 14 + 11);
    if (tag) {
        MoveTo(SInt16(r.left + 3), second);
        DrawStringText(kStyleSampleTag);
    }
    if (secondLine != 0) {
        MoveTo(sampleStart.h, second);
        ForeColor(color);
        // Any marking that is neither complement nor hybrid falls through to the translation text.
        DrawStringText(secondLine == FeatureStyle::kComplement ? kStyleSampleComplement
                       : secondLine == FeatureStyle::kHybrid  ? kStyleSampleRna
                                                              : kStyleSampleTranslation);
        ForeColor(blackColor);
    }
}

// ---- the dialog view

CEdFeatDlog::CEdFeatDlog(CDirector* supervisor) : document_(dynamic_cast<CEdFeatDlogDoc*>(supervisor))
{
    InitDLOGDialog(kFeatureEditorDialogID, supervisor);
}

// Builds the four special items of the dialog and keeps a pointer to each for the director, which
// fetches them through the dialog's getters. Other items go to the base class.
CPane* CEdFeatDlog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case 12:
        stylePopup_ = new CEnhancedPopupMenu;
        stylePopup_->InitPopupMenu(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed,
                                   CEnhancedPopupMenu::kNoLabel, kFeatureStyleMenuID, nullptr);
        return stylePopup_;
    case 15:
        sample_ = new CStyleExampPane;
        // A QuickDraw Point takes v before h, so the braces list the vertical coordinate first.
        sample_->InitStyleExample(enclosure, this, document_, Point{SInt16(v), SInt16(h)},
                                  Point{SInt16(v + height), SInt16(h + width)});
        return sample_;
    case 18: {
        auto* scroller =
            new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeElastic, false, true, false);
        // The table is 16 pixels narrower than the scroll pane to leave room for the vertical
        // scroll bar.
        table_ = new CFeatureTable(scroller, this, SInt16(width - 16), height, 0, 0);
        scroller->SetPanorama(table_);
        return scroller;
    }
    case 19:
        chooser_ = CFeatureKeyChooser::MakeForAllKeys(enclosure, this, width, height, h, v);
        return chooser_;
    default:
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

CPane* CEdFeatDlog::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    // Only the name field gets a length limit; the position fields are checked as text by
    // IsPositionText instead.
    if (GetCurrentItem() != 5)
        return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    auto* field = new DialogTextLimited(enclosure, this, SInt16(rect->right - rect->left),
                                        SInt16(rect->bottom - rect->top), h, v, std::int32_t(kFeatureNameLimit),
                                        kSizeFixed, kSizeFixed, -1, false, false, false);
    applyEditFont(field);
    return field;
}

// ---- the director

Rect& CEdFeatDlogDoc::RememberedFrame()
{
    static Rect frame{};
    return frame;
}

// Needs a non-null item, which OpenFeatureEditorDialog checks. Item and feature list are held by
// shared reference for the life of the dialog, while the calling document, calling pane and
// editors are plain pointers that must outlive it. The dialog opens with no row selected, hence
// with its fields hidden.
CEdFeatDlogDoc::CEdFeatDlogDoc(CDirectorOwner* supervisor, CPersistentAlignment* item, CDirector* callingDocument,
                               CPane* callingPane, FeatureEditorPeer* contigEditor)
    : CDialogDirector(supervisor), item_(HXCounted<CPersistentAlignment>::Share(item)),
      callingDocument_(callingDocument), callingPane_(callingPane), contigEditor_(contigEditor)
{
    // Only a sequence editor showing its pane is kept in step; one showing another view of the
    // item lays its rows out when it shows the pane again.
    if (auto* editor = dynamic_cast<FeatureEditorPeer*>(item_->Windows().GetDocument());
        editor && editor->HasFeatureEditorPane())
        sequenceEditor_ = editor;
    WindowPtr parent = nullptr;
    if (callingDocument && callingDocument->GetWindow())
        parent = callingDocument->GetWindow()->GetMacWindow();
    // The resource has to be positioned before the dialog is made from it. The remembered frame,
    // if there is one, then overrides that place.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kFeatureEditorDialogID, parent, kPlaceByParent);
    dialog_ = new CEdFeatDlog(this);
    window_ = dialog_;
    const Rect& remembered = RememberedFrame();
    if (!EmptyRect(&remembered)) {
        window_->MoveTo(remembered.left, remembered.top);
        window_->ChangeSize(SInt16(remembered.right - remembered.left), SInt16(remembered.bottom - remembered.top));
    }
    list_ = HXCounted<CFeatureList>::Share(item_->GetFeatureList());
    // Sorted before the table gets the list, since a table row is simply an index into it.
    list_->SortByPosition();
    table_ = dialog_->GetTable();
    name_ = dynamic_cast<CDialogText*>(dialog_->FindSubviewByID(5));
    start_ = dynamic_cast<CDialogText*>(dialog_->FindSubviewByID(8));
    end_ = dynamic_cast<CDialogText*>(dialog_->FindSubviewByID(9));
    strand_ = dynamic_cast<CCheckBox*>(dialog_->FindSubviewByID(11));
    shown_ = dynamic_cast<CCheckBox*>(dialog_->FindSubviewByID(17));
    chooser_ = dialog_->GetKeyChooser();
    // The key chooser is not required here: the code that uses it tests for null, while the other
    // controls are used without a test.
    if (!table_ || !name_ || !start_ || !end_ || !strand_ || !shown_) {
        // A constructor that throws does not get its own destructor run, so the window is deleted
        // here and the pointers are cleared before the exception leaves.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingDialogItem);
    }
    table_->AddObserver(this);
    for (CDialogText* field : {name_, start_, end_})
        field->AddObserver(this);
    if (chooser_)
        chooser_->AddObserver(this);
    Str255 title;
    ToPString("Feature Editor", title);
    window_->SetTitle(title);
    table_->SetFeatureList(list_.Get());
    for (const SInt16 label : {14, 16})
        if (auto* text = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(label))) {
            text->SetFontNumber(3);
            text->SetFontSize(9);
        }
    EnableFields(false);
    ToPString("Features from \"" + item_->GetName() + "\"", title);
    window_->SetTitle(title);
    RefreshFields();
}

CEdFeatDlogDoc::~CEdFeatDlogDoc()
{
    // The frame is kept on every dismissal, however the dialog ended.
    if (window_) {
        Rect frame{};
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr)
            RememberedFrame() = frame;
    }
    if (table_)
        table_->RemoveObserver(this);
}

std::int32_t CEdFeatDlogDoc::ItemLength() const { return item_->GetData()->GetLength(false); }

// The selection is kept as a row number, not as a pointer. Code that adds or removes features
// therefore sets selectedRow_ to -1 and selects again, or the number would point at a different
// feature.
CFeature* CEdFeatDlogDoc::GetSelectedFeature()
{
    return selectedRow_ >= 0 ? list_->GetNth(selectedRow_, false) : nullptr;
}

// Does not set selectedRow_ itself: the notice at the end leads to OnSourceChanged, which reads
// the selected cell, stores the row and refreshes the fields. A row outside the table, such as -1,
// clears the selection.
void CEdFeatDlogDoc::SelectRow(std::int32_t row)
{
    if (row >= 0 && row < table_->GetRowCount()) {
        table_->SelectCell(Cell{SInt16(row), 0}, false, true);
        table_->ScrollToSelection();
    } else {
        table_->DeselectAll(true);
    }
    table_->NotifyObservers(kTableSelectionChanged, nullptr);
}

// Writes the selected feature into the controls, or the placeholder name and empty positions when
// there is none. While refreshing_ is set, OnSourceChanged ignores the notices the controls send,
// so that filling them in is not taken for an edit. The feature itself is not changed, but its
// bases are selected in the item and a change notice goes out.
void CEdFeatDlogDoc::RefreshFields()
{
    refreshing_ = true;
    CFeature* feature = GetSelectedFeature();
    CPersistentAlignmentData* data = item_->GetData();
    if (feature) {
        name_->SetTextPtr(feature->GetName().data(), long(feature->GetName().size()));
        const std::int32_t start = feature->GetStart(false), end = feature->GetEnd(false);
        // Stored positions are indexes from 0; the fields show the item's own base positions, so
        // each index is converted before it is formatted.
        const std::string startText = FormatBasePosition(data->GetPosition(start), false);
        const std::string endText = FormatBasePosition(data->GetPosition(end), false);
        start_->SetTextPtr(startText.data(), long(startText.size()));
        end_->SetTextPtr(endText.data(), long(endText.size()));
        shown_->SetValue(feature->IsShown() ? 1 : 0);
        strand_->SetValue(feature->IsComplement() ? 1 : 0);
        if (chooser_)
            chooser_->SelectKey(&feature->GetKey());
        // A feature with a missing, reversed or out-of-range end is still shown in the fields, but
        // nothing is selected in the sequence for it.
        if (start >= 0 && end >= 0 && start <= end && end < ItemLength())
            SelectFeatureBases(start, end);
    } else {
        const std::string none = IndexedStringToString(kFeatureEditorStrings, 2);
        name_->SetTextPtr(none.data(), long(none.size()));
        start_->SetTextPtr("", 0);
        end_->SetTextPtr("", 0);
        shown_->SetValue(0);
        strand_->SetValue(0);
    }
    // The fields now match the feature, so ReadPositions may take the stored indexes until the
    // user types a position again.
    positionsEdited_ = false;
    ShowStyleInPopup();
    if (CStyleExampPane* sample = dialog_->GetSample())
        sample->InvalidateFrame();
    refreshing_ = false;
}

void CEdFeatDlogDoc::EnableFields(bool on)
{
    fieldsDisabled_ = !on;
    for (const SInt16 id : {2})
        if (CView* view = dialog_->FindSubviewByID(id))
            on ? view->Show() : view->Hide();
    for (CPane* pane : {static_cast<CPane*>(chooser_), static_cast<CPane*>(strand_), static_cast<CPane*>(shown_)})
        if (pane)
            on ? pane->Show() : pane->Hide();
    // Fields are made unclickable and uneditable as well as hidden. The positions are also
    // emptied, so that no numbers of an earlier feature remain in them.
    for (CDialogText* field : {name_, start_, end_}) {
        field->SetAcceptsClicks(on);
        field->SetEditingMode(on, on, false);
        if (on) {
            field->Show();
        } else {
            field->Hide();
            if (field != name_)
                field->SetTextPtr("", 0);
        }
    }
    if (on)
        SetRememberedTarget(name_);
}

// Checks only the form: an optional minus, digits, and at most one point with digits on both
// sides. "12", "-3" and "5.1" pass; "", "-", ".5", "1.2.3", "+4" and any text with a space do not.
// Whether the base exists is left to ReadOnePosition.
bool IsPositionText(const std::string& text)
{
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    bool digits = false, point = false, digitAfterPoint = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.') {
            if (point || !digits)
                return false;
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            digitAfterPoint = digitAfterPoint || point;
        } else {
            return false;
        }
    }
    // "5." would read as base 1, and an empty text as base 1 too: both are refused.
    return digits && (!point || digitAfterPoint);
}

std::string FeatureRangeNote(std::int32_t length, const std::string& first, const std::string& last)
{
    return Substitute(IndexedStringToString(200, 5), {std::to_string(length), first, last});
}

// Has three outcomes. True means that index is usable. False with index -1 means that the text was
// refused, and the user has been told. False with index 0 or more means that the position lay
// outside the item and was moved to its nearest end without a message: in an item of 100 bases, an
// index of 120 becomes 99 and a negative one 0.
bool CEdFeatDlogDoc::ReadOnePosition(CDialogText* field, const char* refusal, std::int32_t hint, std::int32_t& index)
{
    const std::string text = field->GetTextAsString();
    if (!IsPositionText(text)) {
        index = -1;
        ShowFieldMessage(refusal + text);
        return false;
    }
    const std::int32_t length = ItemLength();
    index = item_->GetData()->ParsePosition(text, true, hint);
    if (index < 0) {
        index = 0;
        return false;
    }
    if (index >= length) {
        index = length - 1;
        return false;
    }
    return true;
}

// Reads both ends as indexes, the end included in the range. The result is false when anything had
// to be corrected or refused; callers tell the two apart by whether both values are 0 or more.
bool CEdFeatDlogDoc::ReadPositions(std::int32_t& start, std::int32_t& end)
{
    CFeature* feature = GetSelectedFeature();
    // Positions the user has not touched are taken from the feature, which avoids a round trip
    // through the displayed text.
    if (!positionsEdited_ && feature) {
        start = feature->GetStart(false);
        end = feature->GetEnd(false);
        return true;
    }
    bool valid = ReadOnePosition(start_, "Invalid starting base position: ", 0, start);
    if (start < 0 && !valid)
        return false; // refused text: nothing to correct
    bool endValid = ReadOnePosition(end_, "Invalid ending base position: ", start, end);
    if (end < 0 && !endValid)
        return false;
    valid = valid && endValid;
    // Reversed ends are swapped but still reported as not valid: 40 and 12 come back as 12 and 40,
    // so that Commit stores them in order and shows what it made of the input.
    if (end < start) {
        std::swap(start, end);
        return false;
    }
    return valid;
}

// Moves the fields into the selected feature. False tells HandleCommand to keep the dialog open,
// or not to make a new feature; with nothing selected there is nothing to check and the answer is
// true. The name is stored before the positions are read, so it is kept even when they are
// refused.
bool CEdFeatDlogDoc::Commit()
{
    CFeature* feature = GetSelectedFeature();
    if (!feature)
        return true;
    std::string name = name_->GetTextAsString();
    if (name.size() > kFeatureNameLimit) {
        ShowEditorString(3);
        name.resize(kFeatureNameLimit);
    }
    feature->SetName(name);
    std::int32_t start = 0, end = 0;
    bool valid = false;
    try {
        valid = ReadPositions(start, end);
        // Refused text leaves one end at -1. Neither end is then stored, and RefreshFields below
        // puts the feature's old positions back in the fields.
        if (start >= 0 && end >= 0) {
            feature->SetStart(start, false);
            feature->SetEnd(end, false);
        }
    } catch (const std::exception&) {
        SysBeep(1);
    }
    if (!valid) {
        CPersistentAlignmentData* data = item_->GetData();
        const std::int32_t length = ItemLength();
        if (start >= 0 && end >= 0 && length > 0) {
            // The corrected ends are stored, and the note says what the sequence allows.
            ShowFieldMessage(FeatureRangeNote(length, FormatBasePosition(data->GetPosition(0), false),
                                              FormatBasePosition(data->GetPosition(length - 1), false)));
            feature->SetStart(start, false);
            feature->SetEnd(end, false);
        }
        RefreshFields();
        RedrawTable();
        return false;
    }
    RefreshFields();
    RedrawTable();
    return true;
}

void CEdFeatDlogDoc::RedrawTable()
{
    table_->SyncRows();
    table_->InvalidateFrame();
}

// Tells the item's observers, and those of its parent contig if it has one, that features changed.
// Without a selected feature the notice carries no record.
void CEdFeatDlogDoc::BroadcastFeatureChange()
{
    // The selected feature's bases go with the notice, so that a contig editor can bring the
    // changed feature into sight rather than redraw everything.
    ChangeNotice notice;
    std::int32_t range[2] = {0, 0};
    const ChangeNotice* record = nullptr;
    if (CFeature* feature = GetSelectedFeature()) {
        range[0] = feature->GetStart(false);
        range[1] = feature->GetEnd(false);
        notice.kind = NoticeTag::kFeatureKind;
        notice.tag = NoticeTag::kModified;
        notice.ticks = TickCount();
        notice.item = item_.Get();
        // The record and the range it points to live on this stack frame, so they are valid only
        // until the broadcasts return; an observer must copy what it wants to keep.
        notice.featureRange = range;
        record = &notice;
    }
    item_->BroadcastChange(1, this, record);
    if (CPersistentAlignment* parent = item_->GetParent(); parent && parent->IsContig())
        parent->BroadcastChange(1, this, record);
}

// A feature includes its last base, while a selection ends behind it: feature 4 to 9 becomes
// selection 4 to 10. The contig editor is given the inclusive pair.
void CEdFeatDlogDoc::SelectFeatureBases(std::int32_t start, std::int32_t end)
{
    item_->SetSelection(start, end + 1);
    BroadcastFeatureChange();
    if (contigEditor_)
        contigEditor_->FeatureEditorShowBases(*item_, start, end);
}

// Chooses where a new feature goes: the contig editor's selection first, then the sequence
// editor's, else the first base.
void CEdFeatDlogDoc::NewFeatureRange(std::int32_t& start, std::int32_t& end)
{
    const std::int32_t length = ItemLength();
    std::int32_t first = 0, last = 0;
    if (contigEditor_ && contigEditor_->FeatureEditorSelection(*item_, first, last)) {
        start = std::clamp(first, 0, length);
        end = std::clamp(last, start, length);
        return;
    }
    if (sequenceEditor_) {
        std::int32_t selectionStart = 0, selectionEnd = 0;
        item_->GetSelection(selectionStart, selectionEnd);
        start = selectionStart;
        // Turns the selection's exclusive end into an inclusive one: 10 to 15 gives bases 10 to
        // 14, and an insertion point at 10 gives the single base 10.
        end = selectionEnd > selectionStart ? selectionEnd - 1 : selectionStart;
        // An insertion point after the last base puts the feature on the last base.
        if (start >= length)
            start = end = selectionStart - 1;
        return;
    }
    start = end = 0;
}

void CEdFeatDlogDoc::RecomputePaneRows()
{
    if (sequenceEditor_)
        sequenceEditor_->FeatureEditorPaneRecomputeRows();
}

// Makes a feature modelled on the selected one, or on the last chosen key if none is selected, and
// then selects it. The caller commits the old feature first, since selecting the new row refills
// the fields.
void CEdFeatDlogDoc::NewFeature()
{
    if (ItemLength() <= 0) {
        ShowEditorString(1);
        return;
    }
    CFeatureManager& manager = CFeatureManager::Instance();
    CFeature* previous = GetSelectedFeature();
    // Holds the old feature while the list changes, as its key and style are read after the new
    // one has been added.
    HXCounted<CFeature> previousHold = HXCounted<CFeature>::Share(previous);
    HXCounted<CFeature> feature = list_->NewFeature();
    if (previous) {
        feature->SetKeyByName(previous->GetKeyName());
        CDisplayStyle style = previous->GetDisplayStyle();
        // Key and style are copied from the old feature, but the name is not: it is made anew from
        // the key's name template. The key has to be set first, because the template is looked up
        // by it.
        style.displayName =
            manager.NameFromTemplate(feature.Get(), manager.GetKeyStyle(&feature->GetKey()).displayName, false);
        feature->SetDisplayStyle(style);
    } else {
        // The chosen key follows the key chooser, including the times RefreshFields sets it to
        // show a feature, so it can be the key of the feature selected last.
        const CFeatureKey* key = manager.GetChosenKey();
        if (!key)
            key = &manager.GetDefaultKey();
        feature->SetKeyByName(key->GetName());
        manager.ApplyDefaultStyle(*feature, *key, true, true, false);
    }
    feature->GetRecord().SetTagType("Readweaver");
    std::int32_t start = 0, end = 0;
    NewFeatureRange(start, end);
    feature->SetStart(start, false);
    feature->SetEnd(end, false);
    // The strand is not taken over from the previous feature.
    feature->SetComplement(false);
    table_->SyncRows();
    // The row numbers may have shifted with the insertion, so the old one is dropped. The new row
    // is looked up in the list rather than assumed, and the positions are set before this because
    // the refresh that follows reads them.
    selectedRow_ = -1;
    SelectRow(list_->IndexOf(*feature));
    EnableFields(true);
    RecomputePaneRows();
}

void CEdFeatDlogDoc::DeleteFeature()
{
    if (selectedRow_ < 0)
        return;
    const std::int32_t row = selectedRow_;
    list_->RemoveNth(row, false);
    table_->DeleteRows(1, row);
    const std::int32_t rows = std::int32_t(table_->GetRowCount());
    selectedRow_ = -1;
    // Selects the feature that moved up into the gap, or the new last one: with 5 rows, deleting
    // row 2 selects row 2 again, and deleting row 4 selects row 3. An empty list gives -1, which
    // deselects.
    SelectRow(rows == 0 ? -1 : std::min(row, rows - 1));
    if (rows == 0)
        EnableFields(false);
    RecomputePaneRows();
    BroadcastFeatureChange();
}

// Gives the feature another key and that key's default style. Choosing the key it already has
// changes nothing, so its own style is not reset.
void CEdFeatDlogDoc::ChooseKey(const CFeatureKey* key)
{
    CFeature* feature = GetSelectedFeature();
    if (!feature || !key || &feature->GetKey() == key)
        return;
    const CFeatureKey& oldKey = feature->GetKey();
    CFeatureManager& manager = CFeatureManager::Instance();
    // The old key's style is taken before the key changes, as its name template is needed below to
    // recognise a generated name.
    const CDisplayStyle oldStyle = manager.GetKeyStyle(&oldKey);
    feature->SetKeyByName(key->GetName());
    if (!key->GetName().empty()) {
        const std::string name = feature->GetName();
        // A name that is empty or equals what the old key's template gives counts as generated and
        // is replaced along with the style. Any other name was entered by hand, so only the rest
        // of the new style is applied. A key with an empty name leaves style and name alone.
        if (name.empty() || name == manager.NameFromTemplate(feature, oldStyle.displayName, false)) {
            manager.ApplyDefaultStyle(*feature, *key, true, true, false);
        } else {
            CDisplayStyle style = manager.GetKeyStyle(key);
            style.displayName = name;
            feature->SetDisplayStyle(style);
        }
    }
    RecomputePaneRows();
    RefreshFields();
    RedrawTable();
}

// Applies edits while the user types, so the sequence follows along. It never rewrites the fields,
// which would disturb the typing; corrections are shown only by Commit.
void CEdFeatDlogDoc::FieldChanged(SInt16 id)
{
    if (id == 8 || id == 9)
        positionsEdited_ = true;
    CFeature* feature = GetSelectedFeature();
    if (!feature)
        return;
    if (id == 8 || id == 9) {
        std::int32_t start = 0, end = 0;
        // While typing, a half-written position is not complained about; the commit does that.
        if (!IsPositionText(start_->GetTextAsString()) || !IsPositionText(end_->GetTextAsString()))
            return;
        (void)ReadPositions(start, end);
        std::int32_t selectionStart = 0, selectionEnd = 0;
        item_->GetSelection(selectionStart, selectionEnd);
        // Does nothing when the range is already selected: positions read as 10 and 19 match a
        // selection of 10 to 20. The remaining tests keep a refused or out-of-range end away from
        // the feature.
        if ((start != selectionStart || end + 1 != selectionEnd) && start >= 0 && start <= end &&
            end < ItemLength()) {
            feature->SetStart(start, false);
            feature->SetEnd(end, false);
            if (sequenceEditor_) {
                // If the pane shows the range, it is redrawn and the change is broadcast; the new
                // selection is passed to it in either case.
                if (sequenceEditor_->FeatureEditorPaneShows(start, end)) {
                    sequenceEditor_->FeatureEditorPaneRedraw();
                    BroadcastFeatureChange();
                }
                sequenceEditor_->FeatureEditorPaneSelect(start, end + 1);
            } else {
                item_->SetSelection(start, end + 1);
                BroadcastFeatureChange();
            }
        }
    }
    if (id == 5) {
        std::string name = name_->GetTextAsString();
        if (name.size() > kFeatureNameLimit)
            name.resize(kFeatureNameLimit);
        if (name != feature->GetName()) {
            feature->SetName(name);
            table_->InvalidateFrame();
        }
    }
}

void CEdFeatDlogDoc::ShowStyleInPopup()
{
    CEnhancedPopupMenu* popup = dialog_->GetStylePopup();
    CFeature* feature = GetSelectedFeature();
    if (!popup || !feature)
        return;
    // The low bits of the style are the offset from command 1030, so colour 4 selects item 1034.
    popup->SelectItemByCommand(1030 + (feature->GetStyle() & FeatureStyle::kColorMask));
    popup->InvalidateFrame();
}

// Called after each style command, once the feature has been changed, to bring the popup, the
// sample and the open views up to date.
void CEdFeatDlogDoc::AfterStyleChange(bool rowsChanged)
{
    ShowStyleInPopup();
    if (CStyleExampPane* sample = dialog_->GetSample())
        sample->InvalidateFrame();
    // A marking, strand or shown change can add or take away a feature line of the pane.
    if (rowsChanged)
        RecomputePaneRows();
    if (sequenceEditor_)
        sequenceEditor_->FeatureEditorPaneRedraw();
    if (callingPane_)
        callingPane_->InvalidateFrame();
    BroadcastFeatureChange();
}

void CEdFeatDlogDoc::HandleCommand(long command)
{
    CFeature* feature = GetSelectedFeature();
    // Flips one bit of the style. It uses feature without a test, so it may only be called after
    // the null check further down.
    auto toggle = [&](std::uint8_t bit) {
        feature->SetStyle(std::uint8_t(feature->GetStyle() ^ bit));
        AfterStyleChange(false);
    };
    switch (command) {
    case 100:
        if (!Commit())
            return; // the dialog stays open
        RefreshFields();
        // Reached only after a successful commit. The item is touched before the base class
        // handles the command.
        item_->Touch(this);
        CDialogDirector::HandleCommand(command);
        return;
    case 3602:
        DeleteFeature();
        return;
    case 3603:
        if (Commit())
            NewFeature();
        return;
    case 10099:
        OpenHelpTopic("x_mf_edit_existing");
        return;
    default:
        break;
    }
    // Style commands are sorted out first, so that they are dropped when no feature is selected,
    // while all others go to the base class. Of the colour commands, 1031 is not among them.
    const bool styleCommand = command == 1030 || (command >= 1032 && command <= 1037) || command == 3751 ||
                              command == 3754 || command == 3755 || (command >= 3760 && command <= 3763) ||
                              command == 18 || command == 3756 || command == 15001;
    if (!styleCommand) {
        CDialogDirector::HandleCommand(command);
        return;
    }
    if (!feature)
        return;
    switch (command) {
    case 3751:
        toggle(FeatureStyle::kInvertCase);
        return;
    case 3754:
        toggle(0x40);
        return;
    case 3755:
        toggle(FeatureStyle::kUnderline);
        return;
    case 3760:
    case 3761:
    case 3762:
    case 3763: {
        // The four marking commands map to bits 4 and 5 of the style: 3762 gives 2 << 4, or 0x20.
        // Choosing the marking that is already set clears it, and 3760 always does.
        const std::uint8_t wanted = std::uint8_t((command - 3760) << 4);
        const std::uint8_t now = feature->GetStyle() & FeatureStyle::kMarkingMask;
        const std::uint8_t marking = wanted == now ? 0 : wanted;
        feature->SetStyle(std::uint8_t((feature->GetStyle() & ~FeatureStyle::kMarkingMask) | marking));
        AfterStyleChange(true);
        return;
    }
    case 18:
    case 3756:
        feature->SetShown(!feature->IsShown());
        // The check box is set from the feature, because the command can also come from elsewhere
        // than a click on the box.
        shown_->SetValue(feature->IsShown() ? 1 : 0);
        AfterStyleChange(true);
        return;
    case 15001:
        feature->SetComplement(!feature->IsComplement());
        strand_->SetValue(feature->IsComplement() ? 1 : 0);
        AfterStyleChange(true);
        return;
    default:
        // Only the colour commands are left here, so the offset from 1030 is the colour index:
        // 1034 stores 4.
        feature->SetColor(std::uint8_t(command - 1030));
        AfterStyleChange(false);
        return;
    }
}

// Routes the notices of the table, the chooser and the text fields. The row is stored before
// RefreshFields, which looks the feature up by it, and EnableFields comes last because it hides or
// shows what was filled in.
void CEdFeatDlogDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (source == table_ && reason == kTableSelectionChanged) {
        Cell cell{0, 0};
        if (table_->FindSelectedCell(true, &cell) && cell.v >= 0) {
            selectedRow_ = cell.v;
            RefreshFields();
            EnableFields(true);
        } else {
            selectedRow_ = -1;
            RefreshFields();
            EnableFields(false);
        }
        return;
    }
    if (source == chooser_ && reason == kControlValueChanged) {
        if (!refreshing_)
            ChooseKey(static_cast<const CFeatureKey*>(info));
        return;
    }
    if (reason == kDialogTextChanged && (source == name_ || source == start_ || source == end_)) {
        // The info of a text notice points to the item number of the field, which is how
        // FieldChanged knows whether the name or a position was edited.
        if (!refreshing_ && info)
            FieldChanged(*static_cast<SInt16*>(info));
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

void CEdFeatDlogDoc::EnableCommands()
{
    CDialogDirector::EnableCommands();
    if (!gBartender)
        return;
    CFeature* feature = GetSelectedFeature();
    const long commands[] = {1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 3751, 3754, 3755, 3756, 3760, 3761, 3762, 3763};
    for (const long command : commands) {
        // All marks are cleared first, so those of a previously selected feature do not remain;
        // the current style's marks are set afterwards.
        gBartender->CheckCommand(command, false);
        feature ? gBartender->EnableCommand(command) : gBartender->DisableCommand(command);
    }
    if (!feature)
        return;
    const std::uint8_t style = feature->GetStyle();
    gBartender->CheckCommand(1030 + (style & FeatureStyle::kColorMask), true);
    gBartender->CheckCommand(3751, (style & FeatureStyle::kInvertCase) != 0);
    gBartender->CheckCommand(3755, (style & FeatureStyle::kUnderline) != 0);
    const std::uint8_t marking = style & FeatureStyle::kMarkingMask;
    // The marking bits shifted down give the offset from 3760: 0x20 checks 3762, and no marking
    // checks 3760 itself.
    gBartender->CheckCommand(3760 + (marking >> 4), true);
}

// ---- opening

void OpenFeatureEditorDialog(CPersistentAlignment* item, CDirector* callingDocument, CPane* callingPane,
                             FeatureEditorPeer* contigEditor)
{
    if (!item)
        return;
    if (item->GetData()->GetLength(false) <= 0) {
        ShowEditorString(1);
        return;
    }
    CPreferenceMgr* preferences = ThePreferenceManager();
    if (preferences && preferences->Record().Byte(LegacyOffset::showOptionC) == 0) {
        const DialogItemIndex answer = ShowAlertWithParams(kShowFeaturesQuestionAlert, nullptr);
        if (answer == 2)
            return;
        // Sent before the director is built, because its constructor looks at whether the item's
        // window has a feature pane to keep in step. Answer 2 gives up, while any other answer
        // opens the editor without sending the command.
        if (answer == 1 && callingDocument)
            callingDocument->HandleCommand(kShowFeaturesCommand);
    }
    CEdFeatDlogDoc* director = nullptr;
    try {
        director = new CEdFeatDlogDoc(gApplication, item, callingDocument, callingPane, contigEditor);
        director->RunModal(100);
    } catch (const std::exception& error) {
        ReportException(&error, kDialogErrorContexts, kOpeningFeatureEditor);
    }
    // Reached both after a normal end and after an exception. If the constructor threw, the
    // pointer is still null and the delete does nothing; otherwise the destructor also remembers
    // the window's frame.
    delete director;
}
