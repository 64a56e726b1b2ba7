// The restriction enzyme dialog (see the header), and the manager's two ways of running it.
#include "Main/Restriction/EnzymeDialog.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Runs the window in which restriction enzymes are marked, edited, added, deleted, loaded and
// saved. The director works on its own copy, fEntries, which the list draws through a pointer;
// Commit writes it back to the manager on OK and before a file is saved. Selecting a row fills the
// editor through ShowEntry, and while editing is on ApplyFields first stores the fields in the row
// being left. fShownRow names the entry the fields belong to, so it must be right before fields,
// rows or selection change. Adding is a separate mode in which the fields belong to no row.
constexpr SInt16 kMonacoFont = 4;
// The recognition site's own font, shipped beside the program; the message when it is missing.
constexpr const char* kSiteFontName = "DNA";
constexpr const char* kMissingSiteFontMessage =
    "Readweaver was unable to locate an application resource.\r\rDisplay of the restriction enzyme recognition "
    "sequence in the Restriction Enzyme editor may be affected. Other parts of Readweaver are unaffected.\r\r"
    "Reinstalling Readweaver may fix this issue.\r\rClick Continue to return to Readweaver.";
// DrawCell's baseline, SelectRow's visibility test and the scroll steps all rest on this height.
constexpr SInt16 kRowHeight = 13;
// Equals the offset at which DrawCell starts the name (3 + 12), so a click left of the name counts
// as a click on the mark. The two must change together.
constexpr SInt16 kMarkColumn = 15;
// Typing starts afresh after this pause (twice the usual key-repeat threshold of 30 ticks).
constexpr UInt32 kTypeAheadPause = 60;

// The cast matters: tolower is undefined for a negative char, which a letter beyond ASCII can be.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

REnzInfo REnzInfo::FromEntry(const RestEnzEntry& entry)
{
    REnzInfo info;
    // strnlen stops at the end of the array, so a name that fills it without a terminating zero is
    // read correctly.
    info.name.assign(entry.name, strnlen(entry.name, sizeof entry.name));
    info.siteText = RecognitionSiteText(entry.site);
    info.selected = entry.selected != 0;
    // The four levels are packed two bits each, the first in the lowest bits: 0xE4 unpacks to 0,
    // 1, 2, 3.
    for (int level = 0; level < 4; ++level)
        info.levels[level] = (entry.levels >> (2 * level)) & 3;
    info.topCut = entry.topCut;
    info.bottomCut = entry.bottomCut;
    return info;
}

RestEnzEntry REnzInfo::ToEntry() const
{
    // The name is cut to 11 characters here as well, so an entry whose name never went through
    // ApplyFields also keeps to the limit.
    return MakeEnzymeEntry(name.substr(0, 11).c_str(), siteText.c_str(), levels[0], levels[1], levels[2], levels[3],
                           topCut, bottomCut, selected);
}

// ---- the list ----

CEnzChoiceList::CEnzChoiceList(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height)
    : CTable(enclosure, supervisor, width, height, 0, 0, kSizeElastic, kSizeElastic)
{
    InsertColumns(1, 0);
    SetColumnWidth(0, width);
    SetDefaultCellSize(width, kRowHeight);
    SetSelectionFlags(kTableOneCellOnly);
    // The marks come from the resources when they are there: the unselected one first.
    if (Handle marks = GetResource(FOUR_CHAR_CODE("STR "), 500); marks && GetHandleSize(marks) >= 3) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*marks);
        // The resource is a Pascal string: byte 0 is its length and the two marks follow. With
        // fewer than two characters the default marks stay.
        if (bytes[0] >= 2) {
            fUnselectedMark = char(bytes[1]);
            fSelectedMark = char(bytes[2]);
        }
    }
}

void CEnzChoiceList::SetEntries(std::vector<REnzInfo>* entries)
{
    // Only the pointer is kept, so the vector must outlive its use here, and the owner must call
    // this again whenever its size changes or the row count no longer matches. Growing from 3 to 5
    // entries calls InsertRows(2, 2); a null pointer removes all rows.
    fEntries = entries;
    const long rows = GetRowCount();
    const long wanted = entries ? long(entries->size()) : 0;
    if (wanted > rows)
        InsertRows(wanted - rows, rows - 1);
    else if (wanted < rows)
        DeleteRows(rows - wanted, wanted);
    InvalidateFrame();
}

void CEnzChoiceList::ResizeByDelta(const Rect* delta, bool redraw)
{
    // The base must resize first; the frame read next then has the new width, which the single
    // column takes over.
    CTable::ResizeByDelta(delta, redraw);
    LongRect frame{};
    GetFrame(&frame);
    SetColumnWidth(0, SInt16(frame.right - frame.left));
}

void CEnzChoiceList::DrawCell(Cell cell, const Rect* rect)
{
    // The table may ask for a cell while no entries are set or the row has no entry; nothing is
    // drawn then.
    if (!fEntries || cell.v < 0 || std::size_t(cell.v) >= fEntries->size())
        return;
    const REnzInfo& info = (*fEntries)[std::size_t(cell.v)];
    TextFont(kMonacoFont);
    TextSize(9);
    TextFace(0);
    const SInt16 baseline = SInt16(rect->top + 10);
    MoveTo(SInt16(rect->left + 3), baseline);
    DrawChar(static_cast<unsigned char>(info.selected ? fSelectedMark : fUnselectedMark));
    Str255 text{};
    // The length has to fit into the first byte of the Pascal string.
    const std::string shown = info.name.substr(0, 255);
    text[0] = static_cast<unsigned char>(shown.size());
    std::memcpy(text + 1, shown.data(), shown.size());
    MoveTo(SInt16(rect->left + 3 + 12), baseline);
    DrawString(text);
}

// Flips the mark in the shared vector only and redraws that one cell; the manager learns of it
// with Commit.
void CEnzChoiceList::ToggleMark(long row)
{
    if (!fEntries || row < 0 || std::size_t(row) >= fEntries->size())
        return;
    REnzInfo& info = (*fEntries)[std::size_t(row)];
    info.selected = !info.selected;
    InvalidateCell(Cell{SInt16(row), 0});
}

void CEnzChoiceList::HandleClick(Point where, EventModifiers modifiers, UInt32 when)
{
    LongPoint framePoint{where.v, where.h};
    const long row = RowAt(framePoint.v);
    const bool onRow = fEntries && row >= 0 && std::size_t(row) < fEntries->size();
    // A single click toggles only in the mark column; on the name it takes a double click. The
    // base still gets the click afterwards, so a click on a mark also selects the row.
    if (onRow && (where.h - GetColumnLeft(0) < kMarkColumn || gClickCount >= 2))
        ToggleMark(row);
    CTable::HandleClick(where, modifiers, when);
}

void CEnzChoiceList::SelectRow(long row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    SelectCell(Cell{SInt16(row), 0}, false, true);
    // Into view: scrolled so that the row stands at the top when it lies outside the aperture.
    LongRect aperture{};
    GetAperture(&aperture);
    const std::int32_t top = GetRowTop(row);
    // The whole row has to fit. With rows of 13 pixels and an aperture from 0 to 130, row 9 (117
    // to 130) stays where it is, while row 10 ends at 143 and is scrolled to the top.
    if (top < aperture.top || top + kRowHeight > aperture.bottom) {
        LongPoint position{top, 0};
        ScrollTo(&position, true);
    }
}

// Selects the first name that does not sort before the typed text, ignoring case, which relies on
// the entries being sorted that way. With AluI, BamHI and EcoRI, typing b selects BamHI, and an e
// soon after makes be, which BamHI sorts before, so EcoRI is selected.
long CEnzChoiceList::TypeAhead(char character, UInt32 when)
{
    // The times are in ticks, 60 to the second. The subtraction is unsigned, so it stays right
    // when the tick counter wraps round.
    if (when - fLastKeyTime > kTypeAheadPause) {
        fTypedText.clear();
        fTypeAheadRow = 0;
    }
    fLastKeyTime = when;
    // Names have at most 11 characters, so a longer text could match nothing more exactly; the key
    // is refused and the row stays.
    if (fTypedText.size() >= 11) {
        SysBeep(1);
        return fTypeAheadRow;
    }
    fTypedText += character;
    if (!fEntries || fEntries->empty())
        return 0;
    const std::string typed = Lower(fTypedText);
    // The search goes on from the last match instead of the top: a longer text never sorts before
    // its own beginning, so the match can only move down.
    long row = fTypeAheadRow;
    while (std::size_t(row) < fEntries->size() && Lower((*fEntries)[std::size_t(row)].name) < typed)
        ++row;
    // Text that sorts after every name lands on the last row.
    if (std::size_t(row) >= fEntries->size())
        row = long(fEntries->size()) - 1;
    fTypeAheadRow = row;
    SelectRow(row);
    return row;
}

void CEnzChoiceList::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (std::isalnum(static_cast<unsigned char>(character))) {
        (void)TypeAhead(character, event ? event->when : 0);
        return;
    }
    // Any other key, such as an arrow, ends the typed word: with the time at 0, the next letter
    // normally counts as coming after a long pause and starts a new one.
    fLastKeyTime = 0;
    CTable::HandleKeyDown(character, keyCode, event);
}

// ---- the site field and its cut graph ----

void CRecogSeqText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    constexpr char kBackspace = 8;
    const auto c = static_cast<unsigned char>(character);
    // Letters reach the field in lower case. The test against 0x80 is needed because isalpha may
    // accept accented letters in some locales, and a site has only plain ones.
    if (std::isalpha(c) && c < 0x80) {
        CDialogText::HandleKeyDown(char(std::tolower(c)), keyCode, event);
        return;
    }
    if (character == kBackspace) {
        CDialogText::HandleKeyDown(character, keyCode, event);
        return;
    }
    // Return, Enter, Tab and Escape still belong to the dialog; every other key is refused.
    if (character == '\r' || character == 3 || character == '\t' || character == 27) {
        CDialogText::HandleKeyDown(character, keyCode, event);
        return;
    }
}

void CRecogSeqText::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    // Only a click with Control and without Shift opens the menu; any other is ordinary text
    // editing.
    if (!(modifiers & controlKey) || (modifiers & shiftKey)) {
        CDialogText::HandleClick(drawingPoint, modifiers, when);
        return;
    }
    // The site's letters are the motif, whatever part of them is selected; the menu's choice goes
    // up the chain from the field to the director.
    LongPoint framePoint{};
    DrawingToFramePoint(drawingPoint, &framePoint);
    try {
        (void)ShowContextMenu(kSiteFieldMenuID, Point{SInt16(framePoint.v), SInt16(framePoint.h)}, this, this);
    } catch (const CException&) {
        SysBeep(1);
    }
}

void CRecogSeqText::MakeFrame()
{
    auto* frame = new CPaneBorder(15);
    Rect margins{-1, -1, 1, 1};
    frame->SetMargins(&margins);
    SetBorder(frame);
}

std::int16_t CRecogSeqText::TextWidthOf(long length)
{
    if (length <= 0)
        return 0;
    // Measured as the distance between the positions of the first character and of the one after
    // the last, so it follows the current font. The clamp keeps the result within the 16 bits that
    // NotifyObservers has for it.
    LongPoint first{0, 0}, last{0, 0};
    GetCharPoint(0, &first);
    GetCharPoint(length, &last);
    return std::int16_t(std::clamp<std::int32_t>(last.h - first.h, 0, INT16_MAX));
}

void CRecogSeqText::NotifyObservers(long reason, void* info)
{
    if (reason != kDialogTextChanged) {
        CDialogText::NotifyObservers(reason, info);
        return;
    }
    const long length = GetLength();
    // Packs the letter count into the upper 16 bits and the width in pixels into the lower 16: 6
    // letters of 48 pixels give 6 * 65536 + 48 = 393264. The director's OnSourceChanged unpacks it
    // the same way. The value lives on the stack, so an observer must read it during the call.
    std::int32_t measure = std::int32_t((std::uint32_t(std::min<long>(length, 0xFFFF)) << 16) | std::uint16_t(TextWidthOf(length)));
    CDialogText::NotifyObservers(kSiteTextChanged, &measure);
}

CSiteGraphPane::CSiteGraphPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, CRecogSeqText* field)
    : CPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), fField(field)
{
    // The pane lies over the site field, so it must refuse clicks for them to reach the text.
    SetAcceptsClicks(false);
    FontInfo info{};
    if (fField)
        fField->GetFontInfo(&info);
    fHeight = info.ascent > 0 ? info.ascent : SInt16(height - 4);
    // A first estimate from one letter; FitCutSliders later replaces it with the average over the
    // whole site.
    if (fField && fField->GetLength() > 0)
        fBaseWidth = fField->TextWidthOf(1);
}

void CSiteGraphPane::SetCuts(std::int16_t topCut, std::int16_t bottomCut)
{
    // -1 means leave this cut alone, which lets a caller move one cut without knowing the other.
    if (topCut != -1)
        fTopCut = topCut;
    if (bottomCut != -1)
        fBottomCut = bottomCut;
    InvalidateFrame();
}

void CSiteGraphPane::Draw(const Rect*)
{
    if (!fField || fField->GetLength() == 0)
        return;
    // The letters stand 3 pixels in from the field's edge, the graph's cut marks between them.
    const SInt16 left = 3, top = 2;
    // A cut after n letters stands n letter widths from the text's left edge. With letters 8
    // pixels wide, cuts at 1 and 5 stand at 11 and 43. The line runs down at the top cut, across
    // the middle and down at the bottom cut; equal cuts give one straight vertical line.
    const SInt16 topX = SInt16(left + fBaseWidth * fTopCut), bottomX = SInt16(left + fBaseWidth * fBottomCut);
    const SInt16 middle = SInt16(top + fHeight / 2 + 1);
    RGBColor fore;
    GetForeColor(&fore);
    const RGBColor cut{0xCCCC, 0, 0};
    RGBForeColor(&cut);
    MoveTo(topX, top);
    LineTo(topX, middle);
    LineTo(bottomX, middle);
    LineTo(bottomX, SInt16(top + fHeight));
    // The port's colour is put back, or whatever is drawn next would come out red.
    RGBForeColor(&fore);
}

// ---- the window ----

CREnzDlog::CREnzDlog(SInt16 id, CDirector* supervisor)
{
    // Called in the body so that the overrides below are in force and the member pointers they
    // fill have already been initialised.
    InitDLOGDialog(id, supervisor);
}

CPane* CREnzDlog::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    if (GetCurrentItem() != kEnzymeSiteItem)
        return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    fSiteField = new CRecogSeqText;
    fSiteField->InitDialogText(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v,
                               kSizeFixed, kSizeFixed, -1);
    // Letters of one width, so that the cut graph's marks fall between them: the program's own
    // font DNA, or Monaco when the program was installed without it. At 12 pixels, as DNA's
    // letters at 16 reach below the field's 20 pixels.
    const SInt16 dna = GetFontNumberFromCString(kSiteFontName);
    fSiteField->SetFontNumber(dna >= 0 ? dna : kMonacoFont);
    fSiteField->SetFontSize(12);
    fSiteField->SetTextString(text);
    // The cut sliders reach from 12 pixels left of the field to 8 right of it, the top one from 26
    // to 2 pixels above it, the bottom one from 4 to 24 below; the graph lies over the field.
    static const unsigned char kNoTitle[1] = {0};
    const Rect topRect{SInt16(rect->top - 26), SInt16(rect->left - 12), SInt16(rect->top - 2), SInt16(rect->right + 8)};
    const Rect bottomRect{SInt16(rect->bottom + 4), SInt16(rect->left - 12), SInt16(rect->bottom + 24), SInt16(rect->right + 8)};
    std::int32_t sh = 0, sv = 0;
    placeIn(enclosure, &topRect, &sh, &sv);
    // The range up to 100 is provisional; FitCutSliders sets it to the number of letters in the
    // site shown.
    fTopCut = new CSlidder(enclosure, this, SInt16(topRect.right - topRect.left), SInt16(topRect.bottom - topRect.top), sh, sv,
                           kNoTitle, 0, 0, 100, false, 0x3C);
    placeIn(enclosure, &bottomRect, &sh, &sv);
    fBottomCut = new CSlidder(enclosure, this, SInt16(bottomRect.right - bottomRect.left),
                              SInt16(bottomRect.bottom - bottomRect.top), sh, sv, kNoTitle, 0, 0, 100, false, 0x38);
    // Both sliders send the same command, so the handler finds the one that moved by comparing
    // their values with the graph's cuts.
    fTopCut->SetClickCommand(cmdCutSliderMoved);
    fBottomCut->SetClickCommand(cmdCutSliderMoved);
    // Made after the field has its font, size and text, because the graph's constructor measures
    // the ascent and the first letter from it.
    fGraph = new CSiteGraphPane(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, fSiteField);
    return fSiteField;
}

CPane* CREnzDlog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    if (item == kEnzymeToolsItem) {
        auto* holder = new CPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        fTools = new CButtonGroupPane;
        // The button ids must match those in UpdateButtons, which enables and disables them by
        // number.
        fTools->InitButtonGroup(holder, this, 8, false, false, -1,
                                {{0, 2650, std::int16_t(cmdOpenEnzymeFile), 0, "Opens an enzyme file."},
                                 {0, 2651, std::int16_t(cmdSaveEnzymeFile), 0, "Saves the enzymes in a file."},
                                 {0, 2655, std::int16_t(cmdNewEnzyme), 0, "Adds an enzyme."},
                                 {0, 2656, std::int16_t(cmdDeleteEnzyme), 0, "Deletes the selected enzyme."}});
        return holder;
    }
    if (item == kEnzymeEditAreaItem) {
        fEditArea = new CPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        return fEditArea;
    }
    if (item >= kFirstLevelItem && item < kFirstLevelItem + 4) {
        static const unsigned char kNoTitle[1] = {0};
        // Four consecutive items become sliders 0 to 3 in the same order as the levels of an
        // entry. Their range of 0 to 3 is just what two bits per level can hold.
        auto* slider = new CSlidder(enclosure, this, width, height, h, v, kNoTitle, 0, 0, 3, false, 0x32);
        fLevels[item - kFirstLevelItem] = slider;
        return slider;
    }
    if (item != kEnzymeListItem)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
    fList = new CEnzChoiceList(scroller, this, SInt16(width - 16), height);
    scroller->SetSteps(kRowHeight, kRowHeight);
    scroller->SetPanorama(fList);
    return scroller;
}

// ---- the director ----

CREnzDlogDirector::CREnzDlogDirector(CRestEnzMgr* manager, const std::string& firstName, const std::string& title)
    : CDialogDirector(manager), fManager(manager)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kEnzymeDialogID, nullptr, 2);
    auto* dialog = new CREnzDlog(kEnzymeDialogID, this);
    window_ = dialog;
    fList = dialog->GetChoiceList();
    // Nothing works without the list. The window is deleted and its pointer cleared before the
    // throw, because the base's destructor still runs and must not find a dangling pointer.
    if (!fList) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    if (!title.empty())
        window_->SetTitleFromCString(title.substr(0, 255).c_str());
    if (auto* fileName = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(kEnzymeFileNameItem))) {
        const std::string& name = manager->FileName();
        fileName->SetTextPtr(name.data(), long(name.size()));
    }
    // The entries are copied, so marks and edits stay in the dialog until Commit. A null first
    // entry gives an empty list.
    for (const RestEnzEntry* entry = manager->FirstEntry(); entry && entry != manager->EndOfEntries(); ++entry)
        fEntries.push_back(REnzInfo::FromEntry(*entry));
    fList->SetEntries(&fEntries);
    fList->AddObserver(this);
    SetRememberedTarget(fList);
    // Without a requested name the first row is chosen. A name that is not found leaves -1, and no
    // row is selected here.
    long row = firstName.empty() ? 0 : -1;
    if (!firstName.empty())
        for (std::size_t index = 0; index < fEntries.size(); ++index)
            if (fEntries[index].name == firstName) {
                row = long(index);
                break;
            }
    // The editor: the fields, the cut sliders over and under the site field and the graph on it;
    // all inactive until the Edit box is checked.
    fNameField = dynamic_cast<CDialogText*>(dialog->FindSubviewByID(kEnzymeNameItem));
    fSiteField = dialog->GetSiteField();
    fTopSlider = dialog->GetTopCutSlider();
    fBottomSlider = dialog->GetBottomCutSlider();
    fGraph = dialog->GetSiteGraph();
    fEditBox = dynamic_cast<CCheckBox*>(dialog->FindSubviewByID(kEnzymeEditBoxItem));
    if (fNameField)
        fNameField->AddObserver(this);
    if (fSiteField)
        fSiteField->AddObserver(this);
    for (SInt16 item : {kAddingTitleItem, kAddingNoteItem})
        if (CView* view = dialog->FindSubviewByID(item))
            view->Hide();
    // Also sets the buttons, disables the editor and makes the list the target for keys, so the
    // controls must have been looked up before this.
    SetEditing(false);
    if (row >= 0)
        fList->SelectRow(row);
    // Needed even after SelectRow: with no selection it blanks the editor and sets fShownRow to
    // -1.
    ShowEntry(SelectedRow());
}

CREnzDlogDirector::~CREnzDlogDirector()
{
    if (fList)
        fList->RemoveObserver(this);
    if (fNameField)
        fNameField->RemoveObserver(this);
    if (fSiteField)
        fSiteField->RemoveObserver(this);
}

// Gives -1 both for no selection and for a row without an entry, so any result of 0 or more is a
// valid index into fEntries.
long CREnzDlogDirector::SelectedRow() const
{
    Cell cell{0, 0};
    if (fList && fList->FindSelectedCell(true, &cell) && cell.v >= 0 && std::size_t(cell.v) < fEntries.size())
        return cell.v;
    return -1;
}

std::string CREnzDlogDirector::FieldText(CDialogText* field) const
{
    return field ? field->GetTextAsString() : std::string();
}

void CREnzDlogDirector::SetFieldText(CDialogText* field, const std::string& text)
{
    if (!field)
        return;
    field->SetTextPtr(text.data(), long(text.size()));
    field->InvalidateFrame();
}

namespace {

// Index 2 is used for a site that is too long, 3 for one too short, 4 for a name that is too long
// and 5 for an empty one.
void EnzymeEditAlert(SInt16 index)
{
    Str255 text{};
    GetIndString(text, kEnzymeEditStrings, index);
    (void)ShowAlertWithParams(kFieldAlert, text);
}

} // namespace

// Copies the editor into an entry and forces the text into its limits: 1 to 11 characters for the
// name, 4 to 15 letters for the site. Text that breaks a limit raises an alert and is replaced in
// the field too, so that field and entry agree. A site of gat, for example, becomes nnnn. The
// caller must make sure that the fields still belong to this entry.
void CREnzDlogDirector::ApplyFields(REnzInfo& info)
{
    std::string name = FieldText(fNameField);
    if (name.size() > 11) {
        EnzymeEditAlert(4);
        name.resize(11);
        SetFieldText(fNameField, name);
    } else if (name.empty()) {
        EnzymeEditAlert(5);
        name = "????";
        SetFieldText(fNameField, name);
    }
    info.name = name;
    std::string site = FieldText(fSiteField);
    if (site.size() > 15) {
        EnzymeEditAlert(2);
        site.resize(15);
        SetFieldText(fSiteField, site);
    } else if (site.size() <= 3) {
        EnzymeEditAlert(3);
        site = "nnnn";
        SetFieldText(fSiteField, site);
        if (window_)
            window_->InvalidateRect(nullptr);
    }
    info.siteText = site;
    if (auto* dialog = dynamic_cast<CREnzDlog*>(window_))
        for (int level = 0; level < 4; ++level)
            if (CSlidder* slider = dialog->GetLevelSlider(level))
                info.levels[level] = slider->GetValue();
    if (fTopSlider)
        info.topCut = fTopSlider->GetValue();
    if (fBottomSlider)
        info.bottomCut = fBottomSlider->GetValue();
}

void CREnzDlogDirector::FitCutSliders(long letters, std::int16_t width)
{
    for (CSlidder* slider : {fTopSlider, fBottomSlider}) {
        if (!slider)
            continue;
        const short maximum = short(std::clamp<long>(letters, 0, 100));
        // The value is brought down before the maximum, so the slider never holds a value above
        // its range. Shortening a site from 6 letters to 4 moves a cut at 5 to 4.
        if (slider->GetValue() > maximum)
            slider->SetValue(maximum);
        slider->SetMaxValue(maximum);
        LongRect frame{};
        slider->GetFrame(&frame);
        // ResizeByDelta wants the change, not the size: text 48 pixels wide asks for 72, so a
        // slider now 60 wide gets a delta of 12.
        const Rect delta{0, 0, 0, SInt16(width + 24 - (frame.right - frame.left))};
        if (delta.right != 0)
            slider->ResizeByDelta(&delta, true);
    }
    // The average width of a letter places the graph's marks: 48 pixels over 6 letters is 8. The
    // test for letters > 0 also prevents a division by zero.
    if (fGraph && fSiteField && letters > 0)
        fGraph->SetBaseWidth(std::int16_t(fSiteField->TextWidthOf(letters) / letters));
}

void CREnzDlogDirector::ShowEntry(long row)
{
    const REnzInfo empty;
    const REnzInfo& info = row >= 0 && std::size_t(row) < fEntries.size() ? fEntries[std::size_t(row)] : empty;
    // Must be set before the fields are filled. A text change reported by the name field renames
    // the entry at fShownRow, so with the old row still there the new name would be written over
    // the previous enzyme.
    fShownRow = &info == &empty ? -1 : row;
    SetFieldText(fNameField, info.name);
    SetFieldText(fSiteField, info.siteText);
    // If one of the fields has the keyboard, its new text is selected whole, so that typing
    // replaces it.
    for (CDialogText* field : {fNameField, static_cast<CDialogText*>(fSiteField)})
        if (field && gTarget == field)
            field->SelectAll(true);
    // The sliders get the range for this site before its cuts are set; the previous site may have
    // been shorter than the new cut positions.
    FitCutSliders(long(info.siteText.size()), fSiteField ? fSiteField->TextWidthOf(long(info.siteText.size())) : 0);
    if (fTopSlider)
        fTopSlider->SetValue(info.topCut);
    if (fBottomSlider)
        fBottomSlider->SetValue(info.bottomCut);
    if (fGraph)
        fGraph->SetCuts(info.topCut, info.bottomCut);
    if (auto* dialog = dynamic_cast<CREnzDlog*>(window_))
        for (int level = 0; level < 4; ++level)
            if (CSlidder* slider = dialog->GetLevelSlider(level))
                slider->SetValue(short(info.levels[level]));
}

void CREnzDlogDirector::SetEditing(bool on)
{
    fEditing = on;
    auto* dialog = dynamic_cast<CREnzDlog*>(window_);
    // The box is changed only when it disagrees, since the call may come from a click on the box
    // itself.
    if (fEditBox && fEditBox->IsChecked() != on)
        fEditBox->SetValue(on ? 1 : 0);
    for (CDialogText* field : {fNameField, static_cast<CDialogText*>(fSiteField)})
        if (field) {
            field->SetEditingMode(on, true, false);
            field->SetFieldEnabled(on);
        }
    for (CSlidder* slider : {fTopSlider, fBottomSlider})
        if (slider)
            on ? slider->Activate() : slider->Deactivate();
    if (dialog)
        for (int level = 0; level < 4; ++level)
            if (CSlidder* slider = dialog->GetLevelSlider(level))
                on ? slider->Activate() : slider->Deactivate();
    UpdateButtons();
    // Keys go to the name field while editing and to the list otherwise, where they drive the
    // type-ahead. In an inactive window the target is only remembered.
    CBureaucrat* target = on && fNameField ? static_cast<CBureaucrat*>(fNameField) : fList;
    if (target) {
        SetRememberedTarget(target);
        if (window_ && window_->IsActive())
            (void)target->BecomeTarget(true);
    }
}

void CREnzDlogDirector::UpdateButtons()
{
    auto* dialog = dynamic_cast<CREnzDlog*>(window_);
    CButtonGroupPane* tools = dialog ? dialog->GetTools() : nullptr;
    const bool hasRows = !fEntries.empty();
    if (fEditBox) {
        // An empty list leaves nothing to edit, so the mode and its box are switched off, unless a
        // new enzyme is just being typed in.
        if (!hasRows && !fAdding && fEditing) {
            fEditing = false;
            fEditBox->SetValue(0);
        }
        hasRows || fAdding ? fEditBox->Activate() : fEditBox->Deactivate();
    }
    if (!tools)
        return;
    // Saving needs rows. Deleting needs editing, a row and no adding in progress. New works while
    // editing, and also with an empty list, which would otherwise offer no way to start one.
    // Opening is barred only while adding.
    const auto set = [&](short id, bool active) { active ? tools->ActivateButton(id) : tools->DeactivateButton(id); };
    set(2651, hasRows);
    set(2656, fEditing && hasRows && !fAdding);
    set(2655, fEditing || !hasRows);
    set(2650, !fAdding);
}

void CREnzDlogDirector::ShowFileName(const std::string& path)
{
    if (auto* fileName = dynamic_cast<CAbstractText*>(window_ ? window_->FindSubviewByID(kEnzymeFileNameItem) : nullptr)) {
        const std::string name = Path(path).fileName();
        fileName->SetTextPtr(name.data(), long(name.size()));
        if (auto* pane = dynamic_cast<CPane*>(static_cast<CView*>(fileName)))
            pane->InvalidateFrame();
    }
}

void CREnzDlogDirector::BeginAdding()
{
    // The fields are about to be blanked, so edits to the row shown are stored first.
    if (fEditing && fShownRow >= 0)
        ApplyFields(fEntries[std::size_t(fShownRow)]);
    fAdding = true;
    fSavedSelection = SelectedRow();
    // While adding, the fields belong to no row, so clicks must not move the selection and refill
    // them.
    fList->SetAcceptsClicks(false);
    if (fSavedSelection >= 0)
        fList->DeselectCell(Cell{SInt16(fSavedSelection), 0}, true);
    // Blanks the editor and sets fShownRow to -1, so that what is typed now changes no existing
    // entry.
    ShowEntry(-1);
    if (window_) {
        for (SInt16 item : {kAddingTitleItem, kAddingNoteItem})
            if (CView* view = window_->FindSubviewByID(item))
                view->Show();
        if (auto* note = dynamic_cast<CAbstractText*>(window_->FindSubviewByID(kAddingNoteItem)))
            note->SetTextPtr("", 0);
    }
    if (fNameField) {
        SetRememberedTarget(fNameField);
        (void)fNameField->BecomeTarget(true);
    }
    // Only the title changes. The button still sends 100, which HandleCommand turns into EndAdding
    // while fAdding is set.
    if (auto* dialog = dynamic_cast<CDialog*>(window_))
        if (CButton* ok = dialog->FindButton(100)) {
            Str255 done;
            StringToPascal("Done", done);
            ok->SetTitle(done);
        }
    UpdateButtons();
}

void CREnzDlogDirector::EndAdding(bool keep)
{
    fAdding = false;
    fList->SetAcceptsClicks(true);
    if (window_)
        for (SInt16 item : {kAddingTitleItem, kAddingNoteItem})
            if (CView* view = window_->FindSubviewByID(item))
                view->Hide();
    if (auto* dialog = dynamic_cast<CDialog*>(window_))
        if (CButton* ok = dialog->FindButton(100)) {
            Str255 title;
            StringToPascal("OK", title);
            ok->SetTitle(title);
        }
    long row = fSavedSelection;
    if (keep) {
        REnzInfo info;
        // The fields still hold the new enzyme here and must be read before ShowEntry below
        // refills them.
        ApplyFields(info);
        // Sorting moves the entry to an unknown index, so its name is kept to find the row again;
        // the first entry with exactly this name gets selected.
        const std::string name = info.name;
        fEntries.push_back(info);
        // Case ignored, as the manager sorts; the list shows the new order at once.
        std::stable_sort(fEntries.begin(), fEntries.end(),
                         [](const REnzInfo& a, const REnzInfo& b) { return Lower(a.name) < Lower(b.name); });
        fList->SetEntries(&fEntries);
        row = -1;
        for (std::size_t index = 0; index < fEntries.size(); ++index)
            if (fEntries[index].name == name) {
                row = long(index);
                break;
            }
    }
    // The fields still hold the text of the added or abandoned enzyme. With no row shown, the
    // selection change below does not write that text into an entry.
    fShownRow = -1;
    if (row >= 0)
        fList->SelectRow(row);
    ShowEntry(SelectedRow());
    fList->InvalidateFrame();
    UpdateButtons();
}

void CREnzDlogDirector::DeleteSelected()
{
    const long row = SelectedRow();
    if (row < 0)
        return;
    // The fields still describe the enzyme being deleted. Without this the next selection change
    // would write them over the entry that moves up into its place.
    fShownRow = -1;
    fRemoved.push_back(fEntries[std::size_t(row)]);
    fEntries.erase(fEntries.begin() + row);
    fList->SetEntries(&fEntries);
    // The selection stays at the same index, now the following enzyme, or goes to the new last
    // row: deleting row 4 of rows 0 to 4 selects row 3.
    if (!fEntries.empty())
        fList->SelectRow(std::min<long>(row, long(fEntries.size()) - 1));
    ShowEntry(SelectedRow());
    UpdateButtons();
}

bool CREnzDlogDirector::OpenEnzymeFile(const std::string& path)
{
    try {
        // A scratch manager reads the file, so that the application's table changes only with OK.
        CRestEnzMgr scratch;
        if (const std::int16_t error = scratch.LoadEnzymeFile(path); error != 0) {
            ReportErrorCode(error);
            return false;
        }
        // Reached only after the file has loaded, so an error code leaves the current list and
        // editor as they were.
        fEntries.clear();
        fRemoved.clear();
        // The fields still show an enzyme of the old list; selecting row 0 while editing must not
        // store them in the first entry of the new one.
        fShownRow = -1;
        for (const RestEnzEntry* entry = scratch.FirstEntry(); entry && entry != scratch.EndOfEntries(); ++entry)
            fEntries.push_back(REnzInfo::FromEntry(*entry));
        fList->SetEntries(&fEntries);
        if (!fEntries.empty())
            fList->SelectRow(0);
        ShowEntry(SelectedRow());
        ShowFileName(path);
        UpdateButtons();
        return true;
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4004, 2);
        return false;
    }
}

void CREnzDlogDirector::SaveEnzymeFile(std::string path)
{
    // The manager writes its own table to the file, so the dialog's entries have to be put there
    // first. From then on they are in the manager, whichever button closes the dialog.
    Commit();
    Path target(path);
    target.ensureExtension(".rst");
    (void)fManager->SaveEnzymeFile(target.utf8());
    ShowFileName(target.utf8());
}

void CREnzDlogDirector::AddSiteAsMotif()
{
    // Only into a manager the user has open: the enzyme dialog is modal and opens no other window.
    const std::string site = FieldText(fSiteField);
    if (!TheMotifManager || site.empty())
        return;
    // The letters are copied because EncodeLetters turns them into codes in place, and the field
    // must keep its text.
    std::vector<std::uint8_t> codes(site.begin(), site.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    TheMotifManager->AddMotifText(codes.data(), std::int32_t(codes.size()));
}

void CREnzDlogDirector::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (source == fList && reason == kTableSelectionChanged) {
        // The selection has already moved, but fShownRow still names the row being left, so the
        // fields are stored there before ShowEntry overwrites them. The old row is redrawn because
        // its name may have changed.
        if (fEditing && fShownRow >= 0 && std::size_t(fShownRow) < fEntries.size()) {
            const long previous = fShownRow;
            ApplyFields(fEntries[std::size_t(previous)]);
            fList->InvalidateCell(Cell{SInt16(previous), 0});
        }
        ShowEntry(SelectedRow());
        return;
    }
    if (source == fNameField && reason == kDialogTextChanged) {
        // The list follows the name as it is typed. It is cut to 11 characters without an alert;
        // that comes when ApplyFields reads the field.
        if (!fAdding && fShownRow >= 0 && std::size_t(fShownRow) < fEntries.size()) {
            fEntries[std::size_t(fShownRow)].name = FieldText(fNameField).substr(0, 11);
            fList->InvalidateCell(Cell{SInt16(fShownRow), 0});
        }
        return;
    }
    if (source == fSiteField && reason == kSiteTextChanged) {
        // Undoes the packing of CRecogSeqText::NotifyObservers: 393264 gives 6 letters and 48
        // pixels. The sliders and the graph thus follow each letter typed.
        const std::uint32_t measure = info ? std::uint32_t(*static_cast<const std::int32_t*>(info)) : 0;
        FitCutSliders(long(measure >> 16), std::int16_t(measure & 0xFFFF));
        if (fGraph)
            fGraph->InvalidateFrame();
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

// Makes the manager's table as long as the list, fills it by index and sorts it last, once every
// entry is in place. The sort is needed because names edited in their rows may no longer be in
// order.
void CREnzDlogDirector::Commit()
{
    fManager->ResetEntries(std::int16_t(fEntries.size()));
    for (std::size_t index = 0; index < fEntries.size(); ++index)
        fManager->ReplaceEntry(std::int16_t(index), fEntries[index].ToEntry());
    fManager->SortAndReindex();
}

void CREnzDlogDirector::HandleCommand(long command)
{
    if (fAdding) {
        // While a new enzyme is typed in only Done, Cancel, the cut sliders and the motif copy work.
        switch (command) {
        case 100: EndAdding(true); return;
        case 101: EndAdding(false); return;
        // Leaves this switch only, so that the second one below moves the graph's mark as usual.
        case cmdCutSliderMoved: break;
        case cmdAddSiteAsMotif: AddSiteAsMotif(); return;
        default: return;
        }
    }
    switch (command) {
    case 1:
    case 100:
        // The row still shown has had no selection change to store its edits, so that happens
        // here, before Commit copies the entries and the base gets the command.
        if (fEditing && fShownRow >= 0 && std::size_t(fShownRow) < fEntries.size())
            ApplyFields(fEntries[std::size_t(fShownRow)]);
        Commit();
        CDialogDirector::HandleCommand(command);
        return;
    case cmdAddSiteAsMotif: AddSiteAsMotif(); return;
    case cmdNewEnzyme: BeginAdding(); return;
    case cmdDeleteEnzyme: DeleteSelected(); return;
    // The box has already changed when its command arrives, so its state is taken as it is;
    // without a box the mode is flipped.
    case cmdEditEnzymes: SetEditing(fEditBox ? fEditBox->IsChecked() : !fEditing); return;
    case cmdSaveEnzymeFile: {
        // Stores pending edits before the file chooser opens. An empty path from the chooser means
        // that nothing was picked, and nothing is written.
        if (fEditing && fShownRow >= 0 && std::size_t(fShownRow) < fEntries.size())
            ApplyFields(fEntries[std::size_t(fShownRow)]);
        FileTypeFilterList filters{MakeEnzymeFileFilter(), MakeAllDocumentsFilter()};
        const Path chosen = ChooseSaveFile(filters, ApplicationFolderPath(), "Enzymes.rst");
        if (!chosen.empty())
            SaveEnzymeFile(chosen.utf8());
        return;
    }
    case cmdOpenEnzymeFile: {
        FileTypeFilterList filters{MakeEnzymeFileFilter(), MakeAllDocumentsFilter()};
        const Path chosen = ChooseFileToOpen(filters, ApplicationFolderPath());
        if (!chosen.empty())
            (void)OpenEnzymeFile(chosen.utf8());
        return;
    }
    case cmdCutSliderMoved:
        if (fGraph && fTopSlider && fBottomSlider) {
            // The slider that differs from the graph is the one that moved. The -1 leaves the
            // other cut alone.
            if (fTopSlider->GetValue() != fGraph->TopCut())
                fGraph->SetCuts(fTopSlider->GetValue(), -1);
            else if (fBottomSlider->GetValue() != fGraph->BottomCut())
                fGraph->SetCuts(-1, fBottomSlider->GetValue());
        }
        return;
    // 10000 marks every enzyme and 10001 clears every mark. Only rows whose mark really changes
    // are redrawn.
    case 10000:
    case 10001:
        for (std::size_t row = 0; row < fEntries.size(); ++row)
            if (fEntries[row].selected != (command == 10000)) {
                fEntries[row].selected = command == 10000;
                fList->InvalidateCell(Cell{SInt16(row), 0});
            }
        return;
    case 10099: OpenHelpTopic("x_rmd_change_sel_enzymes"); return;
    case kMarkByClassCommand:
        // The menu of classes pops up under the button; its choice comes back as a command.
        if (auto* button = dynamic_cast<CPane*>(window_ ? window_->FindSubviewByID(kMarkByClassItem) : nullptr)) {
            LongRect frame{};
            button->GetFrame(&frame);
            (void)ShowContextMenu(kEnzymeClassMenuID, Point{SInt16(frame.bottom), SInt16(frame.left)}, this, button);
        }
        return;
    case 4000:
    case 4003:
    case 4005:
    case 4024:
    case 4025:
    case 4026:
    case 4046: (void)MarkByClass(command); return;
    default: CDialogDirector::HandleCommand(command);
    }
}

// Adds marks and never removes any, so several classes can be combined by choosing one after
// another. The result counts the newly marked enzymes only.
std::int32_t CREnzDlogDirector::MarkByClass(long command)
{
    // The filter: every site of 4 letters or more with any ends, one of the two narrowed.
    std::size_t shortest = 4, longest = SIZE_MAX;
    bool blunt = true, overhang3 = true, overhang5 = true;
    switch (command) {
    case 4000: overhang3 = overhang5 = false; break;
    case 4003: blunt = overhang5 = false; break;
    case 4005: blunt = overhang3 = false; break;
    case 4024: shortest = longest = 4; break;
    case 4025: shortest = longest = 5; break;
    case 4026: shortest = longest = 6; break;
    case 4046: shortest = 7; break;
    default: return 0;
    }
    std::int32_t marked = 0;
    for (std::size_t row = 0; row < fEntries.size(); ++row) {
        REnzInfo& info = fEntries[row];
        const std::size_t length = info.siteText.size();
        // Equal cuts leave blunt ends, a top cut further right leaves a 3' overhang and one
        // further left a 5' overhang. EcoRI, gaattc with cuts at 1 and 5, has a 5' overhang, so
        // both 4005 and the six-letter class 4026 mark it.
        const bool ends = info.topCut == info.bottomCut ? blunt : info.topCut > info.bottomCut ? overhang3 : overhang5;
        if (info.selected || length < shortest || length > longest || !ends)
            continue;
        info.selected = true;
        ++marked;
    }
    if (marked > 0)
        fList->InvalidateFrame();
    return marked;
}

void CREnzDlogDirector::EnableCommands()
{
    CDialogDirector::EnableCommands();
    if (!gBartender)
        return;
    // Enabled before the return below, because copying the site as a motif also works while adding
    // and with an empty list. The marking commands need entries and no adding in progress.
    gBartender->EnableCommand(cmdAddSiteAsMotif);
    if (fAdding || fEntries.empty())
        return;
    for (long command : {4000L, 4003L, 4005L, 4024L, 4025L, 4026L, 4046L, kMarkByClassCommand, 10000L, 10001L})
        gBartender->EnableCommand(command);
}

// ---- the manager's runs of the dialog ----

bool CRestEnzMgr::ChooseEnzymes(EnzymeSet& set, const std::string& firstName)
{
    try {
        // The set is marked in the manager first, because the director copies the marks along with
        // the entries when it is built.
        SelectEnzymes(set);
        // The message does not stop the dialog; the site field then falls back to Monaco.
        if (GetFontNumberFromCString(kSiteFontName) == -1) {
            SimpleOkDialog missing(this, "Readweaver", kMissingSiteFontMessage, "Continue");
            (void)missing.RunModal(kCommandOK);
        }
        auto dialog = std::make_unique<CREnzDlogDirector>(this, firstName, std::string());
        // On any other result the caller's set keeps its contents. After 100 the director has
        // committed, so the names read from the manager include the new marks.
        if (dialog->RunModal(100) != 100)
            return false;
        set = GetSelectedNames();
        return true;
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4001, 10);
        return false;
    }
}

void CRestEnzMgr::EditEnzymes()
{
    try {
        // The file name serves as the window title and no row is asked for by name. The result can
        // be ignored, since OK has already committed the entries to the manager.
        auto dialog = std::make_unique<CREnzDlogDirector>(this, std::string(), FileName());
        (void)dialog->RunModal(100);
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4001, 10);
    }
}
