// Deleting the selected bases and inserting gaps at the selection, each one undoable task of the
// contig editor (made by the base panes from Delete, forward-delete, Tab and Option-Tab).
//
// A fragment selection edits that fragment; a consensus selection edits every row the selected
// columns reach and moves the rows right of it so that the columns stay aligned. Deleting closes
// the hole from the right (mode 0) or keeps the later bases in their columns and moves the
// fragment's earlier bases right (mode 1); gaps go in front of the selection (mode 2) or behind it,
// moving the row's earlier bases left (mode 3). After every edit the contig is normalised (the
// leftmost row at column 0) and its consensus recomputed over the whole contig.
//
// Undo state is kept in the task, one record per row (offset before, edit position, the bases
// deleted with their trace positions and confidences, or the count of gaps inserted). The editor
// drops its undoable task whenever rows are added or removed, so the records always name the
// contig's current rows. An edit that fails part-way puts back the rows it already changed.
//
// Inserting bases (typed in edit mode 2) puts them in front of the selection's first column in
// every row that covers that column; a reference row under consensus columns gets edited gaps.
//
// The side question: deleting (mode 0) or opening gaps (mode 2) in a fragment's left half, or at
// its start, asks first (dialog 3800 or 3802) whether the earlier bases should move instead
// (mode 1 or 3); its check box turned off stops the question until the application quits.
//
// Undo and redo first turn the contig back when it was reverse-complemented after the edit, so
// the recorded positions hold.
#pragma once

#include "Platform/UI/Dialogs.h"

#include "Main/ContigEditor/ContigEditTask.h"

#include <cstdint>
#include <functional>
#include <vector>

class CConcensusDoc;
class CContigSelection;
class CWindow;

// The side question's dialogs and items: 1 keeps the mode, 2 cancels, 3 (the default) takes the
// other mode, 4 is the "ask again" check box.
constexpr SInt16 kDeleteSideQuestion = 3800;
constexpr SInt16 kGapSideQuestion = 3802;
constexpr DialogItemIndex kSideKeep = 1, kSideCancel = 2, kSideOther = 3, kSideAskBox = 4;
// On at every launch; the check box of the question turns it off for the rest of the run.
bool& SideQuestionSwitch();
// Whether the selection start..end (contig columns) lies where the question is asked: at the
// fragment's first column without reaching its last, or ending before the middle of the part of
// the fragment that other rows also cover.
bool SideQuestionApplies(CPersistentAlignment* contig, CPersistentAlignment* fragment, std::int32_t start, std::int32_t end);
// Runs the dialog over the window; the check box's state goes to *askSwitch. The item hit.
DialogItemIndex RunSideQuestionDialog(SInt16 dialogId, CWindow* window, bool* askSwitch);

class CInsertDeleteParent : public CContigEditTask {
public:
    enum Mode : std::int16_t { kDeleteClosingFromRight = 0, kDeleteKeepingLaterBases = 1, kGapsInFront = 2, kGapsBehind = 3 };

    std::int16_t GetMode() const { return mode_; }
    CPersistentAlignment* GetSelectedItem() const { return selectedItem_.Get(); }

protected:
    struct RowEdit {
        CPersistentAlignment* row = nullptr; // a child of the contig (the contig holds it)
        std::int32_t savedOffset = 0;
        std::int32_t editPosition = 0;
        std::int32_t deletedCount = 0;
        std::int32_t insertedCount = 0;
        std::vector<std::uint8_t> bases;
        std::vector<std::uint16_t> tracePositions;
        std::vector<std::uint8_t> confidences;
        std::vector<std::uint8_t> secondConfidences;
    };

    void InitInsertDelete(short nameIndex, CConcensusDoc* document);
    // Reads the base selection into the recorded item, start and end; false without one.
    bool ReadSelection();
    // Puts every recorded row back as it was before the edit (bases, offsets, trace positions and
    // confidences), newest first.
    void RevertRows();
    // Normalises the contig, recomputes its whole consensus and redraws the editor.
    void RefreshContig();
    void SelectAndReveal(std::int32_t from, std::int32_t to);
    bool OrientationMatches();
    // Whether the editor's selection is of a fragment's bases or of consensus columns.
    bool BasesOrColumnsSelected() const;
    // Records each of the contig's rows afresh and hands it to editRow, which records it in rows_
    // and edits it; then refreshes the contig. A row that fails puts every recorded row back and
    // rethrows.
    void EditEveryRow(const std::function<void(RowEdit&)>& editRow);
    // The undo of an edit: every recorded row back as it was, the contig refreshed and start_..end_
    // selected.
    void UndoRows();
    static void SaveExtraData(RowEdit& edit, std::int32_t position, std::int32_t count);
    static void RestoreExtraData(const RowEdit& edit);

    CConcensusDoc* editor_ = nullptr;
    HXCounted<CPersistentAlignment> selectedItem_;
    std::int32_t start_ = 0;
    std::int32_t end_ = 0;
    std::int16_t mode_ = 0;
    std::vector<RowEdit> rows_;
};

class CContigDeleteBasesTask : public CInsertDeleteParent {
public:
    static constexpr short kNameIndex = 8;
    static constexpr std::int16_t kReferenceQuestionList = 4101;
    static constexpr std::int16_t kReferenceQuestionIndex = 4;

    // False (after alert 2163) when the selection is not of bases, or would leave a fragment
    // without bases.
    bool InitDeleteTask(CConcensusDoc* document);
    bool CanDelete();
    // True, after alert 2163, when the selection takes a fragment of the contig from its first
    // base to its last.
    static bool RefusedAsEmptyingAFragment(CContigSelection& selection, CPersistentAlignment& contig);
    // False, changing nothing, when the user declines the reference sequence question.
    bool DeleteSelection(std::int16_t mode, bool confirmed);

    void Undo() override;
    void Redo() override;
};

class CContigInsertGapsTask : public CInsertDeleteParent {
public:
    static constexpr short kNameIndex = 7;

    bool InitInsertGapsTask(CConcensusDoc* document);
    bool CanInsertGaps() const;
    bool InsertGapsAtSelection(std::int16_t mode, bool confirmed);

    void Undo() override;
    void Redo() override;

private:
    // The selection the gaps went into, before a behind-the-selection insertion moved it; undo and
    // redo work from it.
    std::int32_t editedStart_ = 0;
    std::int32_t editedEnd_ = 0;
};

class CContigInsertBasesTask : public CInsertDeleteParent {
public:
    static constexpr short kNameIndex = 19;
    static constexpr std::uint8_t kEditedGap = 0x90;

    bool InitInsertBasesTask(CConcensusDoc* document);
    bool CanInsertBases() const;
    // The codes go in as given (the pane passes them with the edited flag). False, changing
    // nothing, when the user declines to edit a reference sequence.
    bool InsertBasesAtSelection(std::int16_t mode, const std::vector<std::uint8_t>& codes);

    void Undo() override;
    void Redo() override;

private:
    std::vector<std::uint8_t> codes_;
};
