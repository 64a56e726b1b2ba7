// The restriction enzyme dialog: the whole enzyme table in a list, each enzyme with its mark (the
// enzymes restriction maps use). A click in the mark column or a double click toggles a mark,
// letters and digits typed in the list jump to the first name that sorts at or after them, and
// Mark All / Clear All set or clear every mark, and Mark by Class marks every enzyme of a class of
// ends or site lengths. OK writes the marks back into the manager's table;
// Cancel leaves the table as it was when the dialog opened.
//
// Not supported yet: editing enzymes (the name and site fields, cut sliders and site graph, New,
// Delete, Open and Save of enzyme files from the dialog).
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"
#include "Main/Restriction/RestEnzEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CRestEnzMgr;

inline constexpr SInt16 kEnzymeDialogID = 504;
inline constexpr SInt16 kEnzymeListItem = 32;
inline constexpr SInt16 kEnzymeFileNameItem = 7;
inline constexpr SInt16 kNoItemForEnzymesAlert = 2540;
inline constexpr SInt16 kMarkByClassItem = 4;
inline constexpr long kMarkByClassCommand = 5100;
inline constexpr SInt16 kEnzymeClassMenuID = 3502;

// One entry as the dialog holds it.
struct REnzInfo {
    std::string name;
    std::string siteText;
    bool selected = false;
    std::int32_t levels[4] = {0, 0, 0, 0};
    std::int16_t topCut = 0;
    std::int16_t bottomCut = 0;

    static REnzInfo FromEntry(const RestEnzEntry& entry);
    RestEnzEntry ToEntry() const;
};

// The list of item 32: a mark column, then the names.
class CEnzChoiceList : public CTable {
public:
    CEnzChoiceList(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height);
    void SetEntries(std::vector<REnzInfo>* entries);
    void DrawCell(Cell cell, const Rect* rect) override;
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

    // Type-ahead: the typed text so far and where the search stands (answers the row).
    long TypeAhead(char character, UInt32 when);
    void SelectRow(long row);
    // Toggles the mark of a row and redraws it.
    void ToggleMark(long row);

private:
    std::vector<REnzInfo>* fEntries = nullptr;
    UInt32 fLastKeyTime = 0;
    std::string fTypedText;
    long fTypeAheadRow = 0;
    char fSelectedMark = '\xA5';
    char fUnselectedMark = ' ';
};

class CREnzDlog : public CDLOGDialog {
public:
    CREnzDlog(SInt16 id, CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CEnzChoiceList* GetChoiceList() const { return fList; }

private:
    CEnzChoiceList* fList = nullptr;
};

class CREnzDlogDirector : public CDialogDirector {
public:
    // The dialog over the manager's table; the row named `firstName` (exactly) is selected and
    // shown, row 0 when the name is empty. A non-empty title replaces the window's.
    CREnzDlogDirector(CRestEnzMgr* manager, const std::string& firstName, const std::string& title);
    ~CREnzDlogDirector() override;
    void HandleCommand(long command) override;
    void EnableCommands() override;

    std::vector<REnzInfo>& Entries() { return fEntries; }
    CEnzChoiceList* GetChoiceList() const { return fList; }
    // Writes the entries back into the manager's table (sorted and re-indexed).
    void Commit();
    // Commands 4000 (blunt ends), 4003 (3' overhangs), 4005 (5' overhangs), 4024 to 4026 (sites of
    // 4, 5 or 6 letters) and 4046 (7 or more, "n" counted): every unmarked enzyme of the class is
    // marked, marks already set stay. Answers how many were marked.
    std::int32_t MarkByClass(long command);

private:
    CRestEnzMgr* fManager;
    std::vector<REnzInfo> fEntries;
    CEnzChoiceList* fList = nullptr;
};
