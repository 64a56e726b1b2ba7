// The Preferences dialog, its category list and the table of categories.
#include "Main/Preferences/PreferencesDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTextEnvirons.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Preferences/ChromatogramPreferencePanes.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <cstring>

namespace {

// These item numbers are matched against GetCurrentItem in CreateUserItem, so they have to agree
// with the order of the items in the dialog resource.
constexpr int kListItem = 1;
constexpr int kPaneAreaItem = 2;
constexpr SInt16 kIndent = 4;
constexpr long kOKCommand = 100, kCancelCommand = 101;

// A heading carries number 0, which no category uses. That is why ShowCategory refuses 0 and
// OnSourceChanged ignores it. The copy stops one byte short of the array, whose zero fill then
// supplies the terminator.
PreferenceCategoryEntry Heading(const char* name)
{
    PreferenceCategoryEntry entry{1, 0, {}, 1, 0, 0};
    std::strncpy(entry.name, name, sizeof entry.name - 1);
    return entry;
}

PreferenceCategoryEntry Category(int number, const char* name)
{
    PreferenceCategoryEntry entry{2, std::uint8_t(number), {}, 0, 0, 0};
    std::strncpy(entry.name, name, sizeof entry.name - 1);
    return entry;
}

CPreferenceDlg* gPreferenceDialog = nullptr;

// Gives null while there is no preference manager. Callers test for that and then simply neither
// read nor store remembered values.
LegacyPreferenceFileRecord* PreferenceRecord()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    return manager ? &manager->Record() : nullptr;
}

} // namespace

// The one shared, writable table behind the list. Its order is the display order, while the
// category numbers are identities that also go into the preference record, so entries can be moved
// but not renumbered freely. The fold state lives in the flags here and therefore outlasts a
// closed dialog.
PreferenceCategoryEntries& PreferenceCategories()
{
    static PreferenceCategoryEntries entries = {
        Heading("General"),        Category(1, "Settings"),       Category(2, "Auto-Save"),
        Category(14, "Confidence"), Category(13, "External Data"), Category(8, "Label & Name"),
        Category(9, "Menu"),        Category(17, "New Project"),   Category(11, "Sound"),
        Heading("Display"),         Category(3, "Chromatogram"),   Category(4, "Contig Chromatogram"),
        Category(15, "Contig"),     Category(5, "Feature, Motif"), Category(7, "Format Ruler"),
        Category(12, "Start-Stop"), Category(16, "Variance Table"), Heading("Input/Output"),
        Category(6, "File Import"), Category(10, "Report"),
    };
    return entries;
}

// Fills in each heading's counts by walking to the next heading. entryCount takes in every entry
// and is used to skip over table indexes; categoryCount leaves out kind 0, which has no row, and
// is used to insert or delete rows. General gets 8, Display 7 and Input/Output 2. The counts are
// rebuilt from zero, so running it again does no harm.
void CountPreferenceCategories(PreferenceCategoryEntries& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != 1)
            continue;
        std::uint8_t count = 0, categories = 0;
        for (std::size_t j = i + 1; j < entries.size() && entries[j].kind != 1; ++j) {
            ++count;
            if (entries[j].kind != 0)
                ++categories;
        }
        entries[i].entryCount = count;
        entries[i].categoryCount = categories;
    }
}

// Returns an index into the table, not a row, or -1 when the number is absent. Number 0 finds the
// first heading, so a caller that wants a real category has to exclude it.
int FindCategory(const PreferenceCategoryEntries& entries, int number)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].number == number)
            return int(i);
    return -1;
}

// The heading argument is a table index, and the search relies on entryCount having been filled
// in. The second bound keeps it inside the table whatever the count says.
bool GroupContains(const PreferenceCategoryEntries& entries, int heading, int number)
{
    for (int i = heading + 1; i <= heading + entries[std::size_t(heading)].entryCount && i < int(entries.size()); ++i)
        if (entries[std::size_t(i)].number == number)
            return true;
    return false;
}

// Maps a visible row to its table index, or to -1 for a negative row or one past the end. Rows and
// indexes drift apart as soon as a group is folded or an entry has kind 0, so a row must never
// index the table directly.
int CategoryEntryForRow(const PreferenceCategoryEntries& entries, long row)
{
    long shown = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PreferenceCategoryEntry& entry = entries[i];
        if (entry.kind == 0)
            continue;
        if (shown++ == row)
            return int(i);
        // A folded heading has a row but its entries do not. With General folded, row 0 is index
        // 0, then i moves on by 8 and the loop's own step makes it 9, so row 1 is Display.
        if (entry.kind == 1 && !(entry.flags & 1))
            i += entry.entryCount;
    }
    return -1;
}

// Counts by asking CategoryEntryForRow until it fails, so the number of rows cannot disagree with
// the mapping used for drawing and clicks.
long CountVisibleRows(const PreferenceCategoryEntries& entries)
{
    long rows = 0;
    while (CategoryEntryForRow(entries, rows) >= 0)
        ++rows;
    return rows;
}

// The reverse of CategoryEntryForRow. With all groups open, category 3 is in row 10; with General
// folded it is in row 2; with only Display folded the result is row 9, the heading that hides it.
// An unknown number gives the count of visible rows, which is one past the last row.
long RowOfCategory(const PreferenceCategoryEntries& entries, int number)
{
    long row = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PreferenceCategoryEntry& entry = entries[i];
        if (entry.number == number)
            return row;
        if (entry.kind == 0)
            continue;
        if (entry.kind == 1 && !(entry.flags & 1)) {
            if (GroupContains(entries, int(i), number))
                return row;
            i += entry.entryCount;
        }
        ++row;
    }
    return row;
}

// The first rule that matches wins, so the order of the tests is the priority. A hook that is not
// set yields 0, or -1 for the contig editor, and neither value satisfies a rule.
std::int16_t ChooseCategoryByContext()
{
    const PreferenceApplicationHooks& hooks = PreferenceHooks();
    const long last = hooks.lastMenuCommand ? hooks.lastMenuCommand() : 0;
    const std::int16_t front = hooks.frontWindowCategory ? hooks.frontWindowCategory() : 0;
    if (last == 10038 || last == 15557)
        return 12;
    // The front window's suggestion covers the trim, chromatogram and sequence editor windows, the
    // contig editor's hook its views; the rules between them follow the order of the list.
    if (front == 6 || front == 3 || front == 4)
        return front;
    if (last == 3600 || last == 10153 || last == 11550)
        return 5;
    if (last >= 2074 && last <= 2077)
        return 11;
    if (last == 10078 || last == 10079)
        return 6;
    const std::int16_t editor = hooks.contigEditorCategory ? hooks.contigEditorCategory() : -1;
    if (editor > 0)
        return editor;
    if (last == 10155)
        return 14;
    if (front == 7)
        return 7;
    // Division drops the low 16 bits, so every value from -7864320 down to -7929855 matches here.
    if (last < 0 && (-last) / 65536 == 120)
        return 8;
    if (last == 10075 || last == 10076)
        return 2;
    if (LegacyPreferenceFileRecord* record = PreferenceRecord()) {
        const std::int16_t remembered = record->Int16(LegacyOffset::lastPreferenceCategory);
        // The range test keeps an unset or damaged stored value from being used as a category;
        // such a value falls through to category 1.
        if (remembered >= 1 && remembered <= 17)
            return remembered;
    }
    return 1;
}

namespace {

// There are 18 slots so that a category number can be the index directly; slot 0 stays empty.
// Being a local static, the array is constructed on first use, so a registration made during
// static initialization finds it ready.
std::array<std::function<CPrefPane*()>, 18>& PaneMakers()
{
    static std::array<std::function<CPrefPane*()>, 18> makers;
    return makers;
}

} // namespace

// Numbers outside 1 to 17 are ignored. A later registration replaces an earlier one, and
// registering an empty function brings back the built-in pane, since MakePreferencePane tests the
// slot.
void RegisterPreferencePaneMaker(int category, std::function<CPrefPane*()> maker)
{
    if (category >= 1 && category <= 17)
        PaneMakers()[std::size_t(category)] = std::move(maker);
}

// A registered maker takes precedence over the built-in pane. Categories 7, 10, 13 and 17 have no
// built-in pane and give null unless one is registered. The caller owns the result.
CPrefPane* MakePreferencePane(int category)
{
    if (category >= 1 && category <= 17 && PaneMakers()[std::size_t(category)])
        return PaneMakers()[std::size_t(category)]();
    switch (category) {
    case 1: return new CSettingsPane;
    case 2: return new CAutoSavePane;
    case 3: return new ChromatogramPane;
    case 4: return new ContigChromatogramPane;
    case 5: return new FeaturePane;
    case 6: return new CFileImportPane;
    case 8: return new CLabelAndNamePane;
    case 9: return new CMenuPane;
    case 11: return new CSoundPane;
    case 12: return new OrfPane;
    case 14: return new CConfidencePane;
    case 15: return new ContigPane;
    case 16: return new CVarianceTablePane;
    default: return nullptr;
    }
}

// ---- the category list

PreferenceCategoryTable::PreferenceCategoryTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                                 std::int32_t h, std::int32_t v)
{
    // The scroll pane comes first because the table is sized from its interior, inside the border.
    scroll_ = new CScrollPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
    scroll_->SetBorder(new CPaneBorder(15));
    LongRect interior;
    scroll_->GetInterior(&interior);
    InitTable(scroll_, supervisor, SInt16(interior.right - interior.left), SInt16(interior.bottom - interior.top), 0, 0,
              kSizeElastic, kSizeElastic);
    scroll_->SetPanorama(this);
    SetSelectionFlags(kTableOneCellOnly);
    SetDefaultCellSize(SInt16(interior.right - interior.left), 18);
    InsertColumns(1, -1);
    // The table's row count has to equal the number of visible entries. Groups left folded by an
    // earlier dialog are already left out here, and ToggleGroup keeps the two in step afterwards.
    InsertRows(CountVisibleRows(PreferenceCategories()), -1);
    SetAcceptsClicks(true);
}

void PreferenceCategoryTable::MakeEnvirons()
{
    auto* environment = new CTextEnvirons;
    TextInfoRecord info{applFont, 9, normal, srcOr};
    environment->SetTextInfo(&info);
    // The old environment is deleted and its pointer cleared before the new one is attached, so no
    // pointer to freed memory is left behind.
    delete environment_;
    environment_ = nullptr;
    AppendEnvironment(environment);
}

void PreferenceCategoryTable::DrawCell(Cell cell, const Rect* rect)
{
    const PreferenceCategoryEntries& entries = PreferenceCategories();
    // The entry is looked up afresh for each cell, because folding changes which entry a row
    // shows.
    const int index = CategoryEntryForRow(entries, cell.v);
    if (index < 0)
        return;
    const PreferenceCategoryEntry& entry = entries[std::size_t(index)];
    FontInfo info;
    GetFontInfo(&info);
    const SInt16 baseline = SInt16(rect->top + info.ascent + 2);
    Str255 name;
    // DrawString takes a Pascal string: the length goes in byte 0 and the text follows without a
    // terminator.
    name[0] = static_cast<unsigned char>(std::strlen(entry.name));
    std::memcpy(name + 1, entry.name, name[0]);
    if (entry.kind == 1) {
        // HandleClick computes the same rectangle for its hit test, so a change here has to be
        // made there too. For a cell at top 18, left 0 it spans 19 to 31 down and 4 to 20 across.
        const Rect triangle{SInt16(rect->top + 1), SInt16(rect->left + kIndent), SInt16(rect->top + 13),
                            SInt16(rect->left + kIndent + 16)};
        DrawDisclosureTriangle(triangle, (entry.flags & 1) != 0, false, true);
        TextFace(bold);
        MoveTo(SInt16(rect->left + kIndent + 20), baseline);
        DrawString(name);
        // The face belongs to the port and would otherwise stay bold for the cells drawn next.
        TextFace(normal);
    } else {
        MoveTo(SInt16(rect->left + kIndent + 32), baseline);
        DrawString(name);
    }
}

// Flips a group's open flag and adds or removes its rows, then repairs the selection, since the
// table selects by row and the rows below the heading have moved. The argument is a table index.
void PreferenceCategoryTable::ToggleGroup(int heading)
{
    PreferenceCategoryEntries& entries = PreferenceCategories();
    PreferenceCategoryEntry& entry = entries[std::size_t(heading)];
    long headingRow = 0;
    while (headingRow < long(entries.size()) && CategoryEntryForRow(entries, headingRow) != heading)
        ++headingRow;
    Cell selected{0, 0};
    // The selection has to be read before rows are inserted or deleted, as the corrections below
    // start from the old row number.
    const bool hadSelection = FindSelectedCell(true, &selected);
    const bool collapsing = (entry.flags & 1) != 0;
    entry.flags ^= 1;
    const long count = entry.categoryCount;
    if (collapsing) {
        // Deletion is given the first row to go, while the insertion below is given the row ahead
        // of the new ones, hence the +1 only here.
        DeleteRows(count, headingRow + 1);
        if (hadSelection && selected.v > headingRow) {
            DeselectAll(true);
            // Folding General at row 0 removes 8 rows, so a selection in row 10 moves to row 2. A
            // selection in rows 1 to 8 was inside the group and stays cleared, while its page
            // remains on show.
            if (selected.v > headingRow + count)
                SelectCell(Cell{SInt16(selected.v - count), 0}, false, true);
        }
    } else {
        InsertRows(count, headingRow);
        if (hadSelection && selected.v > headingRow) {
            DeselectAll(true);
            // Unfolding reverses the shift: with General opened, a selection in row 2 returns to
            // row 10. If this reports a change, OnSourceChanged finds the category already current
            // and does not rebuild the page.
            SelectCell(Cell{SInt16(selected.v + count), 0}, false, true);
        }
    }
    InvalidateFrame();
}

void PreferenceCategoryTable::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    LongPoint at;
    DrawingToFramePoint(drawingPoint, &at);
    const long row = RowAt(at.v);
    const PreferenceCategoryEntries& entries = PreferenceCategories();
    const int index = row >= 0 ? CategoryEntryForRow(entries, row) : -1;
    // Category rows and clicks outside the rows get the table's normal handling; only headings are
    // treated below.
    if (row < 0 || index < 0 || entries[std::size_t(index)].kind != 1) {
        CTable::HandleClick(drawingPoint, modifiers, when);
        return;
    }
    // A heading row never selects: its triangle folds the group, and so does a double click on
    // its name.
    LongRect cell;
    GetCellRect(Cell{SInt16(row), 0}, &cell);
    Rect cellRect;
    FrameToDrawingRect(&cell, &cellRect);
    const Rect triangle{SInt16(cellRect.top + 1), SInt16(cellRect.left + kIndent), SInt16(cellRect.top + 13),
                        SInt16(cellRect.left + kIndent + 16)};
    const bool open = (entries[std::size_t(index)].flags & 1) != 0;
    // Click counts 2, 4 and so on are even. The test for more than 0 matters because 0 would also
    // pass the modulo.
    const bool even = gClickCount > 0 && gClickCount % 2 == 0;
    bool toggle = false;
    if (PtInRect(drawingPoint, &triangle)) {
        const bool releasedInside = TrackDisclosureTriangle(triangle, drawingPoint, open, false);
        toggle = even ? !releasedInside : releasedInside;
    } else {
        toggle = even;
    }
    if (toggle)
        ToggleGroup(index);
}

// Returns true when the key has been dealt with; false makes the callers hand it to CTable. Code
// 31 searches down the table and 30 up. The search starts from the current category rather than
// the selected row, and steps over headings: up from Chromatogram at index 10 passes Display at 9
// and lands on Sound at 8.
bool PreferenceCategoryTable::MoveByArrow(char character, EventRecord* event)
{
    if (character != 30 && character != 31)
        return false;
    const PreferenceCategoryEntries& entries = PreferenceCategories();
    const int from = FindCategory(entries, current_);
    int to = -1;
    if (character == 31) {
        for (int i = from + 1; i < int(entries.size()); ++i)
            if (entries[std::size_t(i)].kind == 2) {
                to = i;
                break;
            }
        if (to < 0)
            return false;
    } else {
        to = from - 1;
        while (to > 0 && entries[std::size_t(to)].kind != 2)
            --to;
        // Up from the first category reaches its heading, where the click selects nothing.
        if (to < 0 || entries[std::size_t(to)].kind != 2)
            return true;
    }
    // Acts as a click in the middle of that entry's row: a category selects (and the dialog
    // switches), a heading selects nothing.
    (void)event;
    const long row = RowOfCategory(entries, entries[std::size_t(to)].number);
    SelectCell(Cell{SInt16(row), 0}, false, true);
    // This reaches the dialog's OnSourceChanged, which reads the selected cell, so the cell has to
    // be selected first.
    NotifyObservers(kTableSelectionChanged, nullptr);
    return true;
}

void PreferenceCategoryTable::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (!MoveByArrow(character, event))
        CTable::HandleKeyDown(character, keyCode, event);
}

void PreferenceCategoryTable::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (!MoveByArrow(character, event))
        CTable::HandleAutoKey(character, keyCode, event);
}

void PreferenceCategoryTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    // The base class resizes first so that GetSize returns the new width, which the single column
    // then takes over.
    CTable::ResizeByDelta(delta, redraw);
    SInt16 width = 0, height = 0;
    GetSize(&width, &height);
    SetColumnWidth(0, width);
}

// ---- the window

CDLOGPreferences::CDLOGPreferences(CDirector* director)
{
    InitDLOGDialog(kPreferencesDialog, director);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kPreferencesDialog, nullptr, 2);
}

CPane* CDLOGPreferences::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const int item = GetCurrentItem();
    return MakeCustomItem(item == kListItem ? 1 : item == kPaneAreaItem ? 2 : 0, rect, enclosure);
}

// Stores the table or the pane area in a member, which CPreferenceDlg's constructor picks up once
// the window is built. For the list it returns the enclosing scroll pane rather than the table,
// because that is the view occupying the item's rectangle. Other kinds yield null.
CPane* CDLOGPreferences::MakeCustomItem(int kind, const Rect* rect, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    if (kind == 1) {
        categoryTable = new PreferenceCategoryTable(enclosure, this, width, height, h, v);
        return categoryTable->ScrollPane();
    }
    if (kind == 2) {
        paneArea = new CPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        paneArea->SetAcceptsClicks(true);
        return paneArea;
    }
    return nullptr;
}

// ---- the director

CPreferenceDlg::CPreferenceDlg(CDirectorOwner* application, CPreferenceMgr* manager) : CDialogDirector(application), manager(manager)
{
    gPreferenceDialog = this;
    // Must come before the window is created: the list's constructor counts visible rows, and with
    // entryCount still 0 a folded group would not be skipped.
    CountPreferenceCategories(PreferenceCategories());
    auto* window = new CDLOGPreferences(this);
    window_ = window;
    categoryTable = window->categoryTable;
    paneArea = window->paneArea;
    if (categoryTable) {
        categoryTable->AddObserver(this);
        // The arrows move through the list as soon as the window opens.
        SetRememberedTarget(categoryTable);
    }
}

CPreferenceDlg::~CPreferenceDlg()
{
    // The page saves its fields when it is deactivated, so it is deactivated before it goes.
    if (currentPane) {
        currentPane->Deactivate();
        delete currentPane;
        currentPane = nullptr;
    }
    // Cleared only if it still refers to this dialog, so destroying one dialog cannot make another
    // unreachable.
    if (gPreferenceDialog == this)
        gPreferenceDialog = nullptr;
}

// Replaces the page on show. The old page is hidden and deactivated first, which saves its fields,
// but is deleted only after the new one has been set up. Unknown numbers and 0 leave everything as
// it is.
void CPreferenceDlg::ShowCategory(int number)
{
    if (FindCategory(PreferenceCategories(), number) < 0 || number == 0)
        return;
    if (currentPane) {
        currentPane->Hide();
        currentPane->Deactivate();
        if (paneArea)
            paneArea->RemoveSubview(currentPane);
    }
    CPrefPane* pane = MakePreferencePane(number);
    if (!pane) {
        SysBeep(1);
    } else if (paneArea) {
        // TextFont and TextSize act on the current port, so the pane area is prepared before the
        // font is set for the page.
        paneArea->Prepare();
        TextFont(kFontIDGeneva);
        TextSize(9);
        try {
            pane->InitPrefPane(paneArea, window_);
        } catch (...) {
            // The new page is not yet held by any member, so it is freed here. currentPane still
            // refers to the old page, which the destructor will delete.
            delete pane;
            throw;
        }
        pane->Activate();
        pane->InvalidateFrame();
    }
    // When no pane could be made this leaves currentPane null and the area empty, yet the number
    // still becomes current and is remembered.
    delete currentPane;
    currentPane = pane;
    currentCategory = number;
    if (categoryTable)
        categoryTable->SetCurrentCategory(number);
    // ChooseCategoryByContext falls back on this value when no other rule matches.
    if (LegacyPreferenceFileRecord* record = PreferenceRecord())
        record->SetInt16(LegacyOffset::lastPreferenceCategory, std::int16_t(number));
}

// Any number outside 1 to 17, such as the 0 passed at startup, means that the context chooses.
void CPreferenceDlg::OpenAtCategory(int number)
{
    if (number < 1 || number > 17)
        number = ChooseCategoryByContext();
    // The page is shown before its row is selected. currentCategory then already matches, so a
    // change reported by SelectCell does not build the page a second time.
    ShowCategory(number);
    if (categoryTable) {
        const long row = RowOfCategory(PreferenceCategories(), currentCategory);
        categoryTable->SelectCell(Cell{SInt16(row), 0}, false, true);
    }
    if (window_) {
        window_->Show();
        window_->Select();
    }
}

void CPreferenceDlg::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kTableSelectionChanged && categoryTable && source == categoryTable) {
        Cell cell{0, 0};
        if (categoryTable->FindSelectedCell(true, &cell)) {
            const PreferenceCategoryEntries& entries = PreferenceCategories();
            const int index = CategoryEntryForRow(entries, cell.v);
            // Headings have number 0 and leave the page alone. Skipping the current number avoids
            // rebuilding a page, which would happen whenever folding reselects a moved row.
            if (index >= 0 && entries[std::size_t(index)].number != 0 && entries[std::size_t(index)].number != currentCategory)
                ShowCategory(entries[std::size_t(index)].number);
        }
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

void CPreferenceDlg::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Arrow keys that arrive at the dialog are passed to the list, so they change category without
    // the list having to be the target.
    if ((character == 30 || character == 31) && categoryTable) {
        categoryTable->HandleKeyDown(character, keyCode, event);
        return;
    }
    CDialogDirector::HandleKeyDown(character, keyCode, event);
}

void CPreferenceDlg::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if ((character == 30 || character == 31) && categoryTable) {
        categoryTable->HandleAutoKey(character, keyCode, event);
        return;
    }
    CDialogDirector::HandleAutoKey(character, keyCode, event);
}

void CPreferenceDlg::HandleCommand(long command)
{
    if (command == cmdPreferencesHelp) {
        if (PreferenceHooks().openHelpTopic)
            PreferenceHooks().openHelpTopic("x_user_preferences");
        return;
    }
    // A modeless dialog: OK (after its fields validate) and Cancel both close it.
    if (command == kOKCommand || command == kCancelCommand) {
        // A field that fails validation keeps the window open. Cancel skips the check.
        if (command == kOKCommand && !ValidateDialog())
            return;
        (void)RequestClose(false);
        return;
    }
    CDialogDirector::HandleCommand(command);
}

// Stores the window position before asking the base class to close, while the window certainly
// still exists. This happens even if the close is then refused.
bool CPreferenceDlg::RequestClose(bool quitting)
{
    if (window_) {
        if (WindowPtr mac = window_->GetMacWindow()) {
            Rect frame;
            if (GetWindowBounds(mac, kWindowStructureRgn, &frame) == noErr) {
                if (LegacyPreferenceFileRecord* record = PreferenceRecord()) {
                    // Top and left are two adjacent 16-bit values, each stored one higher than the
                    // structure bounds: a frame at top 40, left 60 is kept as 41 and 61.
                    record->SetInt16(LegacyOffset::preferencesWindowTopLeft, std::int16_t(frame.top + 1));
                    record->SetInt16(LegacyOffset::preferencesWindowTopLeft + 2, std::int16_t(frame.left + 1));
                }
            }
        }
    }
    // Fetched into a local because a successful close can destroy this dialog; after the call
    // below only locals are used.
    CPreferenceMgr* manager = ThePreferenceManager();
    const bool closed = CDialogDirector::RequestClose(quitting);
    // The page left last stored its fields as the dialog went: the changes are all in now.
    if (closed && !quitting && manager)
        manager->NotifyChangeListeners();
    return closed;
}

CPreferenceDlg* ThePreferenceDialog() { return gPreferenceDialog; }

// Keeps to a single dialog. If one is open it is only brought to the front, and the requested
// category is ignored.
void ShowPreferences(int category)
{
    if (gPreferenceDialog) {
        if (CWindow* window = gPreferenceDialog->GetWindow())
            window->Select();
        return;
    }
    // The constructor enters the dialog in gPreferenceDialog, so nothing has to be stored here.
    auto* dialog = new CPreferenceDlg(gApplication, ThePreferenceManager());
    try {
        dialog->OpenAtCategory(category);
    } catch (...) {
        (void)dialog->RequestClose(true);
        // The half-opened dialog has been closed with the quitting flag, so change listeners are
        // not notified, and the caller still receives the exception.
        throw;
    }
}

// Resets the remembered category to 1 and then lets the context choose, so Settings opens unless
// one of the earlier rules matches.
void OpenPreferencesAtStartup()
{
    if (LegacyPreferenceFileRecord* record = PreferenceRecord())
        record->SetInt16(LegacyOffset::lastPreferenceCategory, 1);
    ShowPreferences(0);
}

void CUserLoginChore::Perform(long* /*maxSleep*/)
{
    // The chore runs later than it was queued, so the manager is checked again at this point.
    if (ThePreferenceManager())
        OpenPreferencesAtStartup();
}

// Queues the chore only if the record exists and its startup setting is nonzero; without a manager
// nothing happens.
void QueueUserLoginChore()
{
    const LegacyPreferenceFileRecord* record = PreferenceRecord();
    if (record && record->Int16(LegacyOffset::openPreferencesAtStartup) != 0)
        AddUrgentFrameworkChore(new CUserLoginChore);
}
