// The one object that keeps the variance tables: at most one bases table and one translated table
// are open, each in its slot. Opening a table for the comparison already shown replaces that
// window without a question; for another comparison the user is asked first, and No keeps the open
// table. A window that closes empties its slot.
//
// Review: while it is on, the contig of the table's selected cell is open in a contig editor with
// the cell's position selected there, and every move of the table's selection moves the editor
// with it. Review ends with the Review box, with the editor's window or with the table's.
//
// The chromatogram window (the shared multi-trace window) shows the traces at the reviewed
// position beside the editor. While review runs the windows are arranged by the layout the user
// saved (commands 2557 for one table, 2554 for two) or, without a usable one, by the default
// layout; the tables go back to their frames when review ends. Command 11550 makes a feature at
// the reviewed position.
#pragma once

#include "Main/Features/Dialogs/CInstantFeatureTask.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Variance/CDifference.h"
#include "Main/Variance/FeatureRange.h"
#include "Main/Variance/TranslationComparison.h"
#include "Main/Variance/Windows/CVarianceAmbassador.h"

#include <cstdint>
#include <functional>
#include <memory>

class CAlignmentList;
class CApplication;
class CDirector;
class CDocument;
class CPersistentAlignment;
class VarianceDoc;

class CVarianceReviewMgr : public CCollaborator {
public:
    static constexpr long cmdSaveTwoTableLayout = 2554, cmdSaveOneTableLayout = 2557, cmdFeatureAtReviewedPosition = 11550;
    static CVarianceReviewMgr& Instance();

    // Opens a table of the kind over the items; true when one was opened. A failure of the
    // comparison is shown as a message, and the slot is left empty. With range settings and chosen
    // feature ranges the new table starts restricted to them.
    bool OpenTable(std::int32_t kind, const CAlignmentList& items, bool translated, bool dataWording,
                   const TranslationComparisonOptions* range = nullptr, const FeatureRangeSet* chosen = nullptr);
    // The other table's button: a table of the other family over the same comparison and the
    // same comparison range as the table `from`, asking with the "data" wording before it replaces
    // one. The translated table takes no flanking bases; the bases table opened from it gets back
    // the flanking bases the last bases table passed on.
    bool OpenTableWithSameData(std::int32_t kind, const CAlignmentList& items, bool translated, const VarianceDoc& from);
    // The range settings kept by the last same-data opening.
    const TranslationComparisonOptions& GetStoredRange() const { return storedRange_; }

    VarianceDoc* GetBasesTable() const { return basesTable_; }
    VarianceDoc* GetTranslatedTable() const { return translatedTable_; }
    bool HasBasesTable() const { return basesTable_ != nullptr; }
    bool HasTranslatedTable() const { return translatedTable_ != nullptr; }
    VarianceDoc* GetActiveTable() const { return active_; }
    // Kind 0 the bases table, 1 the translated one, 2 either.
    bool IsReviewing(std::int32_t kind) const;
    // The editor the review opened, or null.
    CDirector* GetReviewEditor() const { return reviewEditor_; }

    // Review on for every open table, driven by the table of the kind: the editor opens on the
    // contig of its selected cell (the first cell when none is). False with a message when the
    // contig cannot be opened.
    bool StartReview(std::int32_t kind);
    // Review off: the tables go back to their frames; mode 0 closes the review editor, 1 the
    // chromatogram window, 2 both.
    void StopReview(std::int32_t mode = 2);
    // The active table's selection, reduced to one cell, shown in the review editor; the
    // chromatogram window follows when asked to or already open.
    void FollowSelection(bool showChromatograms = false);
    // Commands 12004 and 18995: the table of the kind becomes the active one, then both tables
    // are refreshed (the bases table first) and, while review runs, the editor follows the
    // selection. A failed refresh ends the review.
    void RefreshTables(std::int32_t kind);
    // While review runs: the saved layout of the review windows when every rectangle of it is
    // usable, else the default layout.
    void ArrangeWindows();
    // 2557 with one table open or 2554 with both, while review runs with the editor and the
    // chromatogram window open and no window collapsed.
    bool CanSaveReviewLayout(long command) const;
    // Stores the windows' content rectangles as that layout; false when not allowed.
    bool SaveReviewLayout(long command);
    // A feature at the reviewed position of the selected column's item, undoable from the active
    // table; false without a review editor or when the naming dialog was cancelled.
    bool CreateReviewFeature(const CInstantFeatureTask::Ask& ask = {});
    // What the rest of the application asks of the active table: its frame (while review runs the
    // one it had before the review arranged it; false without a table), whether its comparison
    // refers to the item or holds it among several, and whether the item is the contig a
    // single-contig table is reviewing (edits to it are refused elsewhere).
    bool GetActiveTableFrame(Rect* frame) const;
    bool ActiveTableRefersTo(CPersistentAlignment* item) const;
    bool ActiveTableContainsOfSeveral(CPersistentAlignment* item) const;
    bool IsReviewedContig(CPersistentAlignment* item) const;
    // The chromatogram window while it is shown, else null.
    CDocument* GetChromatogramWindow() const;

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    // A watched editor or table going away ends the review (the editor is not touched again).
    void RemoveSource(CCollaborator* source) override;

    // Where new windows belong: the application (their supervisor) and the project document
    // whose closing closes them. Set by the application at start.
    void SetOwners(CApplication* application, CCollaborator* project)
    {
        application_ = application;
        project_ = project;
    }
    // The replace question; a caution alert unless replaced (tests answer it).
    std::function<bool(const std::string&)> askToReplace;

private:
    CVarianceReviewMgr() = default;

    // The contig and position of the active table's selected cell, and the cell's item; false
    // without one. The column is -1 when the contig no longer has the row's position; `selected`
    // tells whether a cell was selected (else the first cell stands for it).
    bool CurrentCell(CPersistentAlignment** contig, std::int32_t* column, CPersistentAlignment** item = nullptr,
                     bool* selected = nullptr) const;
    // The review goes on without an editor: it and the chromatogram window close, the table
    // stays in front.
    void LoseReviewedContig();
    void DefaultLayout();
    bool SavedLayout();
    void SetReviewBoxes(bool on);
    // While review runs each open table has an ambassador: it keeps the frame the table had
    // before the review and tells of the table's selection moving.
    std::unique_ptr<CVarianceAmbassador>& AmbassadorSlot(const VarianceDoc* table);
    CVarianceAmbassador* AmbassadorOf(const VarianceDoc* table);
    void GiveAmbassador(VarianceDoc* table);
    void DropAmbassador(VarianceDoc* table);

    VarianceDoc* basesTable_ = nullptr;
    VarianceDoc* translatedTable_ = nullptr;
    VarianceDoc* active_ = nullptr;
    CDirector* reviewEditor_ = nullptr;
    bool reviewing_ = false;
    CApplication* application_ = nullptr;
    CCollaborator* project_ = nullptr;
    TranslationComparisonOptions storedRange_;
    std::unique_ptr<CVarianceAmbassador> basesAmbassador_, translatedAmbassador_;
    bool following_ = false;
};

// "You already have a variance table open. Do you wish to close it and create a new one based on
// the current selection?" and its translated and "data" forms.
std::string ReplaceTableQuestion(bool translated, bool dataWording);
