// The trim windows: a list of fragments with the trims proposed for their two ends, a check per
// end, and one step that applies the checked trims. The process has at most one of each kind: the
// ends-trimming window (kind 1, proposals from the trim phases) and the vector window (kind 2,
// filled by the vector screen with the trims and vector numbers it found).
//
// Rows. An item is turned to its own orientation when it is added, so a row's start is the read's
// 5' end; an item reverse-complemented while listed has its 3' end at the start. The row keeps
// which read end is unchecked (`reject5`, `reject3`), and every operation maps them through the
// item's strand to the start and the end.
//
// Pending marks. While an item is listed its proposed trims are features on its feature list with
// the pending-trim flag set (and, in the vector window, vector annotations on its trim-annotation
// list). Applying turns the annotations at checked ends into the record of the trim and removes the
// marks there; marks of unchecked ends stay until the window closes. Items inside a contig are
// listed and logged but never trimmed here.
//
// Printed, the list's pages end between rows. The two kinds no caller makes (3 "Primer Trimming",
// 4 "AFDIL Trimming") have titles and help only.
#pragma once

#include "Main/Framework/CDocument.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CButtonGroupPane;
class CPersistentAlignment;
class CScrollPane;
class CToolPane;
class CTrimDocument;
class CTrimDocumentHeader;
class CTrimListPane;

inline constexpr SInt16 kTrimWindowID = 2600;
inline constexpr SInt16 kTrimApplyQuestionID = 1400;
inline constexpr SInt16 kTrimSortDialogID = 3102;
inline constexpr SInt16 kTrimRecomputeCancelAlertID = 1415;
inline constexpr SInt16 kTrimMarkNamesID = 2040;
inline constexpr SInt16 kTrimVectorMessagesID = 2030;

inline constexpr long cmdApplyTrims = 20100;
inline constexpr long cmdSortTrimList = 20102;
inline constexpr long cmdNewTrimParameters = 20104;
inline constexpr long cmdToggleTrimView = 31111;
inline constexpr long cmdShowTrimOverview = 11250;
inline constexpr long cmdShowTrimBases = 11251;
inline constexpr long cmdCheckAllTrims = 10000;
inline constexpr long cmdUncheckAllTrims = 10001;
inline constexpr long cmdSortTrimsByName = 10113;
inline constexpr long cmdSortTrimsByLength = 10115;

enum TrimDocumentKind : std::int16_t {
    kEndsTrimmingDocument = 1,
    kVectorTrimDocument = 2,
    kPrimerTrimDocument = 3,
    kAFDILTrimDocument = 4,
};

// One row: the item and its values. Trims are counts of bases at the start and the end of the item
// as it is now oriented.
struct TrimRow {
    HXCounted<CPersistentAlignment> item;
    std::int32_t trimStart = 0;
    std::int32_t trimEnd = 0;
    std::int32_t vectorStart = 0;
    std::int32_t vectorEnd = 0;
    std::int32_t reject5 = 0;
    std::int32_t reject3 = 0;
    std::int32_t inContig = 0;
    std::int32_t subscription = 0;
    std::int32_t sortKey = 0;

    bool IsComplemented() const;
    // Whether the trim at the start (or the end) is checked, through the item's strand.
    bool StartChecked() const;
    bool EndChecked() const;
    void SetStartChecked(bool checked);
    void SetEndChecked(bool checked);
};

// What the trim windows need of the application above them: the project window's item list
// redrawn after a change, and the two commands (10078, 10079) the ends-trimming window passes to
// the open project. Empty callables do nothing.
struct TrimDocumentHooks {
    std::function<void()> refreshProjectItems;
    std::function<bool()> projectIsOpen;
    std::function<void(long)> projectCommand;
};
TrimDocumentHooks& TheTrimDocumentHooks();

// The process's window of each kind, or null.
CTrimDocument* GetTrimDocument(TrimDocumentKind kind);
// The window of the kind, made (and shown) when there is none.
CTrimDocument* GetOrCreateTrimDocument(CDirectorOwner* application, TrimDocumentKind kind);
// Empties and closes both windows (the project is closing).
void CloseTrimDocuments();

// The title of each kind: "Ends Trimming", "Vector Contamination", "Primer Trimming", "AFDIL Trimming".
std::string TrimDocumentTitle(std::int16_t kind);

class CTrimDocument : public CDocument {
public:
    CTrimDocument();
    ~CTrimDocument() override;
    // Stores the kind, builds the window and moves it onto the screen.
    void InitTrimDocument(CDirectorOwner* application, std::int16_t kind);

    void HandleCommand(long command) override;
    void EnableCommands() override;
    bool ConfirmClose(bool quitting) override;

    // Adds or updates one row. In the ends-trimming window the trims are computed from the stored
    // phases and the values passed are ignored.
    void AddItem(CPersistentAlignment* item, std::int32_t fivePrime, std::int32_t vector5, std::int32_t threePrime,
                 std::int32_t vector3, bool last);
    // Every item with zero trims; false when the user cancelled (allowCancel) before the end.
    bool AddItems(const std::vector<CPersistentAlignment*>& items, bool allowCancel);
    void ShowTrimWindow();

    // The operations behind the commands.
    void ApplyTrims(bool ask);
    void CheckAll(bool checked);
    void SortRows(std::int32_t choice);
    void RecomputeAllRows();
    void SetOverview(bool overview);
    void RemoveAllPendingMarks();
    // The item-changed handling of a listed item (codes 0, 1, 5, 8).
    void ItemChanged(CPersistentAlignment* item, std::int32_t code);

    std::int16_t GetKind() const { return fKind; }
    std::vector<TrimRow>& Rows() { return fRows; }
    const std::vector<TrimRow>& Rows() const { return fRows; }
    TrimRow* FindRow(const CPersistentAlignment* item);
    std::int32_t GetGreatestLength() const { return fGreatestLength; }
    std::int32_t CountCheckedRows() const;
    // The two lines the header draws.
    std::string RowCountText() const;
    std::string CheckedCountText() const;
    bool IsOverview() const { return fOverview; }
    CTrimListPane* GetListPane() const { return fListPane; }
    CTrimDocumentHeader* GetHeader() const { return fHeader; }
    CButtonGroupPane* GetButtons() const { return fButtons; }
    void RefreshHeader();
    void RedrawList();
    void RedrawRow(std::size_t index);
    void FitWindowToRows();

private:
    void BuildWindow();
    void Watch(TrimRow& row);
    void Unwatch(TrimRow& row);
    void MakePendingMarks(TrimRow& row);
    // Removes the pending marks of both ends from both lists; true when any went.
    bool RemovePendingMarks(CPersistentAlignment& item);
    void RunSortDialog();
    void SortByKey(bool byName);
    void TitleViewButton();

    std::int16_t fKind = kEndsTrimmingDocument;
    std::vector<TrimRow> fRows;
    std::int32_t fGreatestLength = 0;
    bool fOverview = true;
    bool fChangingItems = false;
    CToolPane* fToolPane = nullptr;
    CButtonGroupPane* fButtons = nullptr;
    CTrimDocumentHeader* fHeader = nullptr;
    CScrollPane* fScrollPane = nullptr;
    CTrimListPane* fListPane = nullptr;
};
