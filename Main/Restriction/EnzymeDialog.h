// The restriction enzyme dialog: the whole enzyme table in a list, each enzyme with its mark (the
// enzymes restriction maps use). A click in the mark column or a double click toggles a mark,
// letters and digits typed in the list jump to the first name that sorts at or after them, and
// Mark All / Clear All set or clear every mark, and Mark by Class marks every enzyme of a class of
// ends or site lengths. With its Edit box checked the enzymes are edited: the shown enzyme's name,
// site, cuts (two sliders over a graph of the cut) and four levels, New (typed in, then Done),
// Delete, and Open and Save of enzyme files. OK writes the entries back into the manager's table;
// Cancel leaves the table as it was when the dialog opened, whatever was opened, added or deleted.
// Command 11888 copies the shown site into the open motif manager as a motif.
//
// Names longer than 11 characters are cut (an empty one becomes "????"), sites longer than 15
// letters are cut and sites of 3 letters or fewer become "nnnn", each after alert 129 saying so.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CTable.h"
#include "Main/Restriction/RestEnzEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CButtonGroupPane;
class CCheckBox;
class CRestEnzMgr;
class CSlidder;

inline constexpr SInt16 kEnzymeDialogID = 504;
inline constexpr SInt16 kEnzymeListItem = 32;
inline constexpr SInt16 kEnzymeFileNameItem = 7;
inline constexpr SInt16 kNoItemForEnzymesAlert = 2540;
inline constexpr SInt16 kMarkByClassItem = 4;
inline constexpr long kMarkByClassCommand = 5100;
inline constexpr SInt16 kEnzymeClassMenuID = 3502;
// The site field's context menu: Add to Motifs (11888).
inline constexpr SInt16 kSiteFieldMenuID = 3503;
// The editor: the tool buttons (item 3), the Edit box (5), the edit area (8), the adding title and
// note (11, 12), the name and site fields (13, 14) and the four level sliders (20 to 23).
inline constexpr SInt16 kEnzymeToolsItem = 3, kEnzymeEditBoxItem = 5, kEnzymeEditAreaItem = 8, kAddingTitleItem = 11,
                        kAddingNoteItem = 12, kEnzymeNameItem = 13, kEnzymeSiteItem = 14, kFirstLevelItem = 20;
inline constexpr long cmdOpenEnzymeFile = 2030, cmdSaveEnzymeFile = 5, cmdNewEnzyme = 2, cmdDeleteEnzyme = 5101,
                      cmdEditEnzymes = 5099, cmdCutSliderMoved = 11575, cmdAddSiteAsMotif = 11888;
// The editor's refusals (items 2 to 5) and the adding banner (item 1), shown with alert 129.
inline constexpr SInt16 kEnzymeEditStrings = 350, kFieldAlert = 129;
// The site field tells its text's length (high 16 bits) and width in pixels (low 16 bits).
inline constexpr long kSiteTextChanged = FourCharReason("RSCh");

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

// The site field (item 14): letters only, capitals made small, and Backspace; every other key is
// refused. Its text changes are told as 'RSCh' instead of 'DIA0'. A control-click (the right
// button) pops up its menu, whose Add to Motifs sends 11888 up to the dialog's director.
class CRecogSeqText : public CDialogText {
public:
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void NotifyObservers(long reason, void* info) override;
    // A frame one pixel out from the letters, not the stock field's two: the top cut slider ends
    // two pixels above the field, and a wider frame lay under the slider's last row, which wiped
    // the frame's top line wherever the slider was drawn.
    void MakeFrame() override;
    // The width in pixels of the first `length` letters.
    std::int16_t TextWidthOf(long length);
};

// The cut graph over the site field: a line down from the top cut, across at half height, and down
// to the bottom cut; nothing over an empty site. Clicks go to the field beneath.
class CSiteGraphPane : public CPane {
public:
    CSiteGraphPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                   CRecogSeqText* field);
    void Draw(const Rect* area) override;
    // No point is the graph's: it lies over the field, and a click that found it (a pane that
    // takes no clicks) was dropped, where the field beneath is meant to take it.
    bool ContainsPoint(Point) override { return false; }
    // A cut of -1 leaves that mark where it was.
    void SetCuts(std::int16_t topCut, std::int16_t bottomCut);
    std::int16_t TopCut() const { return fTopCut; }
    std::int16_t BottomCut() const { return fBottomCut; }
    void SetBaseWidth(std::int16_t width) { fBaseWidth = width; }

private:
    CRecogSeqText* fField;
    std::int16_t fHeight = 16;
    std::int16_t fBaseWidth = 9;
    std::int16_t fTopCut = 0;
    std::int16_t fBottomCut = 0;
};

class CREnzDlog : public CDLOGDialog {
public:
    CREnzDlog(SInt16 id, CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    CEnzChoiceList* GetChoiceList() const { return fList; }
    CRecogSeqText* GetSiteField() const { return fSiteField; }
    CSlidder* GetLevelSlider(int level) const { return fLevels[level]; }
    CSlidder* GetTopCutSlider() const { return fTopCut; }
    CSlidder* GetBottomCutSlider() const { return fBottomCut; }
    CSiteGraphPane* GetSiteGraph() const { return fGraph; }
    CButtonGroupPane* GetTools() const { return fTools; }
    CPane* GetEditArea() const { return fEditArea; }

private:
    CEnzChoiceList* fList = nullptr;
    CRecogSeqText* fSiteField = nullptr;
    CSlidder* fLevels[4] = {nullptr, nullptr, nullptr, nullptr};
    CSlidder* fTopCut = nullptr;
    CSlidder* fBottomCut = nullptr;
    CSiteGraphPane* fGraph = nullptr;
    CButtonGroupPane* fTools = nullptr;
    CPane* fEditArea = nullptr;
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
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    // The editor's state, for the dialog's own checks.
    bool IsAdding() const { return fAdding; }
    bool IsEditing() const { return fEditing; }
    long ShownRow() const { return fShownRow; }
    std::size_t RemovedCount() const { return fRemoved.size(); }
    CDialogText* GetNameField() const { return fNameField; }
    CRecogSeqText* GetSiteField() const { return fSiteField; }
    CSlidder* GetTopCutSlider() const { return fTopSlider; }
    CSlidder* GetBottomCutSlider() const { return fBottomSlider; }
    CSiteGraphPane* GetSiteGraph() const { return fGraph; }
    // The fields' texts and sliders into the entry, refusing a bad name or site as the header says.
    void ApplyFields(REnzInfo& info);
    // Reads an enzyme file into the list (the manager is untouched until OK); false after
    // reporting the error with the list as it was.
    bool OpenEnzymeFile(const std::string& path);
    // Commits, then writes the manager's table to the path (".rst" added when missing).
    void SaveEnzymeFile(std::string path);
    // The site field's letters as a motif in the first empty entry of the open motif manager.
    void AddSiteAsMotif();

private:
    void ShowEntry(long row);
    void FitCutSliders(long letters, std::int16_t width);
    void SetEditing(bool on);
    void BeginAdding();
    void EndAdding(bool keep);
    void DeleteSelected();
    void UpdateButtons();
    void ShowFileName(const std::string& path);
    long SelectedRow() const;
    std::string FieldText(CDialogText* field) const;
    void SetFieldText(CDialogText* field, const std::string& text);

    CRestEnzMgr* fManager;
    std::vector<REnzInfo> fEntries;
    CEnzChoiceList* fList = nullptr;
    // Entries deleted since the dialog opened; they go with the dialog (or a rebuilt list).
    std::vector<REnzInfo> fRemoved;
    bool fAdding = false;
    bool fEditing = false;
    // The row whose entry the fields show, -1 for the empty entry.
    long fShownRow = -1;
    long fSavedSelection = -1;
    CDialogText* fNameField = nullptr;
    CRecogSeqText* fSiteField = nullptr;
    CSlidder* fTopSlider = nullptr;
    CSlidder* fBottomSlider = nullptr;
    CSiteGraphPane* fGraph = nullptr;
    CCheckBox* fEditBox = nullptr;
};
