// The Preferences dialog: one modeless window with the category list on the left (three groups
// that fold and unfold, remembered for the rest of the run) and the chosen category's page on the
// right. The dialog stores no values itself; its pages do. At most one exists; the preference
// manager's ShowPreferences opens it, or brings it to the front when it is open.
#pragma once

#include "Main/Framework/CChore.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"

#include <array>
#include <functional>
#include <cstdint>
#include <memory>

class CPrefPane;
class CPreferenceMgr;
class PreferenceCategoryTable;

inline constexpr SInt16 kPreferencesDialog = 803;
inline constexpr long cmdPreferences = 2000;
inline constexpr long cmdPreferencesHelp = 10099;

struct PreferenceCategoryEntry {
    std::uint8_t kind; // 0 none, 1 group heading, 2 category
    std::uint8_t number;
    char name[32];
    std::uint8_t flags; // bit 0: the group is expanded
    std::uint8_t entryCount;
    std::uint8_t categoryCount;
};
static_assert(sizeof(PreferenceCategoryEntry) == 37);

using PreferenceCategoryEntries = std::array<PreferenceCategoryEntry, 20>;
// The process-wide table; folding state lives here for the rest of the run.
PreferenceCategoryEntries& PreferenceCategories();
// Works the two counts of every heading out again.
void CountPreferenceCategories(PreferenceCategoryEntries& entries);
// Index of the first entry with that number, or -1.
int FindCategory(const PreferenceCategoryEntries& entries, int number);
// Index of the entry shown in a row (0-based), or -1.
int CategoryEntryForRow(const PreferenceCategoryEntries& entries, long row);
long CountVisibleRows(const PreferenceCategoryEntries& entries);
bool GroupContains(const PreferenceCategoryEntries& entries, int heading, int number);
// The row showing `number` (or the collapsed heading holding it); 0 for number 0.
long RowOfCategory(const PreferenceCategoryEntries& entries, int number);
// The category the context suggests (front window, last menu command, last shown).
std::int16_t ChooseCategoryByContext();
// The page of a category, not yet placed; null for a category without a page here.
CPrefPane* MakePreferencePane(int category);
// RegisterPreferencePaneMaker (PreferencePanes.h) gives the pages of the subsystems above.

class PreferenceCategoryTable : public CTable {
public:
    PreferenceCategoryTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    void MakeEnvirons() override;
    void DrawCell(Cell cell, const Rect* rect) override;

    void ToggleGroup(int heading);
    // The category that the arrows move from (the dialog's current one).
    void SetCurrentCategory(int number) { current_ = number; }
    CScrollPane* ScrollPane() const { return scroll_; }

private:
    bool MoveByArrow(char character, EventRecord* event);

    CScrollPane* scroll_ = nullptr;
    int current_ = 0;
};

class CDLOGPreferences : public CDLOGDialog {
public:
    explicit CDLOGPreferences(CDirector* director);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    // Kind 1 the category list, kind 2 the pane area; anything else none.
    CPane* MakeCustomItem(int kind, const Rect* rect, CView* enclosure);

    PreferenceCategoryTable* categoryTable = nullptr;
    CPane* paneArea = nullptr;
};

class CPreferenceDlg : public CDialogDirector {
public:
    CPreferenceDlg(CDirectorOwner* application, CPreferenceMgr* manager);
    ~CPreferenceDlg() override;

    void OpenAtCategory(int number);
    void ShowCategory(int number);
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    bool RequestClose(bool quitting) override;

    int CurrentCategory() const { return currentCategory; }
    CPrefPane* CurrentPane() const { return currentPane; }
    PreferenceCategoryTable* CategoryTable() const { return categoryTable; }
    CPreferenceMgr* Manager() const { return manager; }
    CPane* PaneArea() const { return paneArea; }

private:
    CPreferenceMgr* manager;
    PreferenceCategoryTable* categoryTable = nullptr;
    int currentCategory = 0;
    CPrefPane* currentPane = nullptr;
    CPane* paneArea = nullptr;
};

// The open dialog, or null. ShowPreferences opens it at a category (0: by context) or brings the
// open one to the front; OpenPreferencesAtStartup opens it at Settings.
CPreferenceDlg* ThePreferenceDialog();
void ShowPreferences(int category);
void OpenPreferencesAtStartup();

// Opens the Preferences dialog after start-up, once the first events are handled; does nothing
// once the preference manager is gone.
class CUserLoginChore : public CChore {
public:
    void Perform(long* maxSleep) override;
};
// The application's start-up action: queues a CUserLoginChore as an urgent chore when the
// preference record asks for the dialog at start-up (its field is only ever set in the file).
void QueueUserLoginChore();
