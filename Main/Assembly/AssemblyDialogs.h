// The dialogs around an assembly run: the grouping preview before an assemble-by-name run, the
// progress dialog that follows the run's statistic, the completed dialog with the run's counts,
// and the detail dialog listing complete and partial groups from which the report is saved.
// Layouts come from the application's 'DLOG'/'DITL' resources 1963-1966; the code addresses
// their items by number.
#pragma once

#include "Main/Assembly/CAssembler.h"
#include "Main/Framework/CDialog.h"
#include "Main/UIExtensions/CModalProgress.h"
#include "Main/UIExtensions/ScrollingTable.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr SInt16 kPreviewDialogID = 1963;
constexpr SInt16 kCompletedDialogID = 1964;
constexpr SInt16 kDetailDialogID = 1965;
constexpr SInt16 kProgressDialogID = 1966;
constexpr long kCommandAssemblyHelp = 10099;
constexpr long kCommandSaveAssemblyReport = 6;
// The completed dialog's button that ends it without showing the details.
constexpr long kCommandSkipDetails = 4;

// The cells of a table text: lines cut at "\r" (a final empty line does not count), cells at
// "\t", at most 500 lines and `columns` cells a line, missing cells empty. With packShortLines
// only lines giving at least two cells are kept, packed from the top, the rest of the rows left
// empty (the row count stays the text's line count). Row after row.
struct TableCells {
    long rows = 0;
    long columns = 0;
    std::vector<std::string> cells;
};
TableCells SplitTableText(const std::string& text, long columns, bool packShortLines);
// Within each run of equal first cells only the first shows its text.
void BlankRepeatedFirstCells(TableCells& cells);

// Asks for a file (starting in the folder of the last report saved) and writes the run's report
// there as a text file; nothing happens when the user cancels.
void SaveAssemblyReport(HXCounted<CAssembler> assembler);

// Seconds as "hh:mm:ss" (each part at least two digits).
std::string FormatElapsedTime(std::uint32_t seconds);

class CCompleteTable : public CScrollingTable {
public:
    CCompleteTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
};
class CIncompleteTable : public CScrollingTable {
public:
    CIncompleteTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
};
class CPreviewTable : public CScrollingTable {
public:
    CPreviewTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
};

// Item helpers shared by the resource-built dialogs. Texts are cut to 255 characters.
void SetDialogItemText(CDialog* dialog, std::int32_t item, const std::string& text);
std::string GetDialogItemText(CDialog* dialog, std::int32_t item);
void HideDialogItem(CDialog* dialog, std::int32_t item);
void SetDialogItemActive(CDialog* dialog, std::int32_t item, bool active);
// The item's pane as T; null without a dialog or when the item is no T.
template <typename T>
T* DialogItem(CDialog* dialog, std::int32_t item)
{
    return dialog ? dynamic_cast<T*>(dialog->FindSubviewByID(item)) : nullptr;
}
// The item's rectangle in its enclosure's coordinates (top, left, bottom, right).
Rect DialogItemRect(CDialog* dialog, std::int32_t item);

class CAbstractAssemblyDialog : public CDLOGDirector {
public:
    CAbstractAssemblyDialog(SInt16 dlogID, CDirectorOwner* supervisor, HXCounted<CAssembler> assembler);
    ~CAbstractAssemblyDialog() override;
    CAssembler* GetAssembler() const { return fAssembler.Get(); }

protected:
    // Called once the window exists; the base writes the run's counts.
    virtual void FillIn();

    HXCounted<CAssembler> fAssembler;
};

class CAssemblyCompletedDialog : public CAbstractAssemblyDialog {
public:
    CAssemblyCompletedDialog(CDirectorOwner* supervisor, HXCounted<CAssembler> assembler);
    void HandleCommand(long command) override;
    // The report has no Cancel button: Escape and command-period end it as its close box does,
    // skipping the details.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
};

class CAssemblyDetailDialog : public CAbstractAssemblyDialog {
public:
    CAssemblyDetailDialog(CDirectorOwner* supervisor, HXCounted<CAssembler> assembler);
    void HandleCommand(long command) override;
    CCompleteTable* GetCompleteTable() const { return fComplete; }
    CIncompleteTable* GetIncompleteTable() const { return fIncomplete; }

protected:
    void FillIn() override;

private:
    // The window owns its panes, the tables among them.
    CCompleteTable* fComplete = nullptr;
    CIncompleteTable* fIncomplete = nullptr;
};

class CAssemblyPreview : public CDLOGDirector {
public:
    CAssemblyPreview(CDirectorOwner* supervisor, const AssemblyPreviewDataSource& source);
    void HandleCommand(long command) override;
    CPreviewTable* GetPreviewTable() const { return fTable; }

private:
    const AssemblyPreviewDataSource& fSource;
    CPreviewTable* fTable = nullptr;
};

// Shown while CAssembler::Assemble runs: the run's statistic notifies, the dialog refreshes its
// texts at most three times a second and, in a plain run, the bar shows the pass's comparisons
// done as a percentage of those planned. A free window, not a sheet: it lives for the run, and
// the run's own cancel check (command-period, Escape) stops it, the dialog having no buttons.
class CAssembleByNameProgress : public CModalProgress, public CHXObserver {
public:
    explicit CAssembleByNameProgress(bool byName);
    ~CAssembleByNameProgress() override;

    void Update() override { Refresh(); }
    void Refresh();
    void SetMaximum(std::uint32_t maximum);
    // The value as a percentage of the maximum, drawn into the bar; true once it reached the
    // maximum.
    bool SetValue(std::uint32_t value);
    // flags: 1 erases and frames the bar, 2 fills it up to the percentage of the whole item.
    void DrawBar(float percentage, std::int16_t item, std::uint16_t flags) override;

    std::uint32_t GetNextRefreshTicks() const { return fNextRefreshTicks; }
    double GetPercentage() const { return GetPercent(); }

private:
    void SetItemText(std::int16_t item, const std::string& text);

    bool fByName = false;
    std::uint32_t fNextRefreshTicks = 0;
    std::uint32_t fMaximum = 0;
};
