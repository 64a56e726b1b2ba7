// The restriction enzyme dialog (see the header), and the manager's two ways of running it.
#include "Main/Restriction/EnzymeDialog.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <memory>

namespace {

constexpr SInt16 kMonacoFont = 4;
constexpr SInt16 kRowHeight = 13;
constexpr SInt16 kMarkColumn = 15;
// Typing starts afresh after this pause (twice the usual key-repeat threshold of 30 ticks).
constexpr UInt32 kTypeAheadPause = 60;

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
    info.name.assign(entry.name, strnlen(entry.name, sizeof entry.name));
    info.siteText = RecognitionSiteText(entry.site);
    info.selected = entry.selected != 0;
    for (int level = 0; level < 4; ++level)
        info.levels[level] = (entry.levels >> (2 * level)) & 3;
    info.topCut = entry.topCut;
    info.bottomCut = entry.bottomCut;
    return info;
}

RestEnzEntry REnzInfo::ToEntry() const
{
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
        if (bytes[0] >= 2) {
            fUnselectedMark = char(bytes[1]);
            fSelectedMark = char(bytes[2]);
        }
    }
}

void CEnzChoiceList::SetEntries(std::vector<REnzInfo>* entries)
{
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
    CTable::ResizeByDelta(delta, redraw);
    LongRect frame{};
    GetFrame(&frame);
    SetColumnWidth(0, SInt16(frame.right - frame.left));
}

void CEnzChoiceList::DrawCell(Cell cell, const Rect* rect)
{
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
    const std::string shown = info.name.substr(0, 255);
    text[0] = static_cast<unsigned char>(shown.size());
    std::memcpy(text + 1, shown.data(), shown.size());
    MoveTo(SInt16(rect->left + 3 + 12), baseline);
    DrawString(text);
}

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
    if (top < aperture.top || top + kRowHeight > aperture.bottom) {
        LongPoint position{top, 0};
        ScrollTo(&position, true);
    }
}

long CEnzChoiceList::TypeAhead(char character, UInt32 when)
{
    if (when - fLastKeyTime > kTypeAheadPause) {
        fTypedText.clear();
        fTypeAheadRow = 0;
    }
    fLastKeyTime = when;
    if (fTypedText.size() >= 11) {
        SysBeep(1);
        return fTypeAheadRow;
    }
    fTypedText += character;
    if (!fEntries || fEntries->empty())
        return 0;
    const std::string typed = Lower(fTypedText);
    long row = fTypeAheadRow;
    while (std::size_t(row) < fEntries->size() && Lower((*fEntries)[std::size_t(row)].name) < typed)
        ++row;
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
    fLastKeyTime = 0;
    CTable::HandleKeyDown(character, keyCode, event);
}

// ---- the window ----

CREnzDlog::CREnzDlog(SInt16 id, CDirector* supervisor)
{
    InitDLOGDialog(id, supervisor);
}

CPane* CREnzDlog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    if (GetCurrentItem() != kEnzymeListItem)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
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
    for (const RestEnzEntry* entry = manager->FirstEntry(); entry && entry != manager->EndOfEntries(); ++entry)
        fEntries.push_back(REnzInfo::FromEntry(*entry));
    fList->SetEntries(&fEntries);
    fList->AddObserver(this);
    SetRememberedTarget(fList);
    long row = firstName.empty() ? 0 : -1;
    if (!firstName.empty())
        for (std::size_t index = 0; index < fEntries.size(); ++index)
            if (fEntries[index].name == firstName) {
                row = long(index);
                break;
            }
    if (row >= 0)
        fList->SelectRow(row);
}

CREnzDlogDirector::~CREnzDlogDirector()
{
    if (fList)
        fList->RemoveObserver(this);
}

void CREnzDlogDirector::Commit()
{
    fManager->ResetEntries(std::int16_t(fEntries.size()));
    for (std::size_t index = 0; index < fEntries.size(); ++index)
        fManager->ReplaceEntry(std::int16_t(index), fEntries[index].ToEntry());
    fManager->SortAndReindex();
}

void CREnzDlogDirector::HandleCommand(long command)
{
    switch (command) {
    case 1:
    case 100:
        Commit();
        CDialogDirector::HandleCommand(command);
        return;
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
    if (!gBartender || fEntries.empty())
        return;
    for (long command : {4000L, 4003L, 4005L, 4024L, 4025L, 4026L, 4046L, kMarkByClassCommand, 10000L, 10001L})
        gBartender->EnableCommand(command);
}

// ---- the manager's runs of the dialog ----

bool CRestEnzMgr::ChooseEnzymes(EnzymeSet& set, const std::string& firstName)
{
    try {
        SelectEnzymes(set);
        auto dialog = std::make_unique<CREnzDlogDirector>(this, firstName, std::string());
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
        auto dialog = std::make_unique<CREnzDlogDirector>(this, std::string(), FileName());
        (void)dialog->RunModal(100);
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4001, 10);
    }
}
