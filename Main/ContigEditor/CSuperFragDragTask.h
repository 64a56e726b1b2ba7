// CSuperFragDragTask: moving whole fragments of a contig with the mouse, all selected rows
// together: sideways by columns in the fragment rows (Command-drag), and sideways and up or down
// in the contig's overview. The leftmost row always stays at column 0 (dragging a row left past it
// pushes the others right instead); the consensus is recomputed over the whole contig once the
// mouse is released, so it always equals a full recomputation. One Undo puts back every row's
// offset and its place in the row order as the first drag of the task found them; a later drag
// with the same rows selected continues the task.
//
// The rows' working state (moves-with-the-drag bit, saved and working offset, home and new row)
// is kept by the task for the rows the contig had when the drag was prepared; the moves-with-the-
// drag bit is also set on each row's display flags, so that a changed row selection ends the
// continuation.
//
// In the overview the user drags a grey outline of the moving rows (TrackOverviewDrag), and a line
// in the overview's top band says what the drop would do (DrawDragFeedback).
#pragma once

#include "Main/ContigEditor/ContigEditTask.h"
#include "Platform/Events.h"

#include <cstdint>
#include <string>
#include <vector>

class CBaseDisplayPane;
class CConcensusDoc;
class COverviewPane;

class CSuperFragDragTask : public CContigEditTask {
public:
    static constexpr short kNameIndex = 13;
    // The row's display flag that marks it as moving with the drag.
    static constexpr std::uint16_t kMovesWithDragFlag = 0x80;
    // The contig's display flag: its rows leave a column that no row covers.
    static constexpr std::uint16_t kUncoveredColumnFlag = 0x20;
    // The editor's standing status text while a column is uncovered ('STR ' 2500).
    static constexpr std::int16_t kUncoveredStatusText = 2500;

    CSuperFragDragTask() = default;
    // The rows' moves-with-the-drag flags go with the task.
    ~CSuperFragDragTask() override;

    // Holds the editor's contig and counts its rows. False (after the note that every row is
    // selected) when no row stays behind; the callers drag all the same.
    bool InitFragmentDrag(CConcensusDoc* document);
    // Whether a new drag in the document may go on with this task: same document, same number of
    // rows, and the rows moving with the drag are still exactly the selected ones.
    bool CanContinue(CConcensusDoc* document) const;
    // Records every row's starting state: the selected rows move with the drag.
    void PrepareRows();
    // The overview's row under the mouse when its drag began (counted; released when it starts).
    void SetGrabbedItem(CPersistentAlignment* item) { grabbed_ = HXCounted<CPersistentAlignment>::Share(item); }

    // The rows drag: begun at a column of the fragment rows, then each column the mouse reaches
    // (the moving rows shift by the change), then the release. A drag in which no row moved (a
    // Command-click that selects a read) leaves the contig as it was, its date included.
    void BeginRowsDrag(std::int32_t mouseColumn)
    {
        lastColumn_ = mouseColumn;
        rowsMoved_ = false;
    }
    void DragRowsToColumn(std::int32_t column);
    void FinishRowsDrag();
    // The whole rows drag in the fragment rows: from the press at the column (the mouse over any
    // row) until the button comes up. False when no row moved.
    bool TrackRowsDrag(CBaseDisplayPane& rows, std::int32_t column);

    // The overview's drop, after it converted the outline's move into a column change and a row
    // change: the moving rows go up or down by rowChange places (the rows they pass move the
    // other way by one) and sideways by columnChange. False when nothing was to move.
    bool MoveRowsInOverview(std::int32_t columnChange, std::int32_t rowChange);
    // The overview's feedback line for a drag so far of columnChange columns: a bullet, "Moving ",
    // the one moving row's name or the number of rows and " fragments", the direction and distance,
    // and for one row the position it would start at.
    std::string FeedbackText(std::int32_t columnChange) const;
    // The line for `moving` rows, the one moving row's name and first column before the drag.
    static std::string FeedbackLine(std::int32_t moving, const std::string& name, std::int32_t firstColumn,
                                    std::int32_t columnChange, CPersistentAlignment* contig);

    // The overview's drag of the selected rows (and the grabbed one) from the press at `start`
    // (the overview's drawing coordinates): the outline moves within `limits`, along the first
    // axis moved with Shift, and the drop moves the rows as MoveRowsInOverview does. False when
    // the outline came back unmoved or the drop changed nothing.
    bool TrackOverviewDrag(COverviewPane* overview, Point start, const Rect& limits, EventModifiers modifiers);
    // Called as the outline moves, with its horizontal offset so far: the feedback line, drawn in
    // the overview's top band.
    void DrawDragFeedback(std::int32_t horizontalOffset);
    // The line the last feedback drew.
    const std::string& GetLastFeedback() const { return lastFeedback_; }

    // Whether the rows leave a column that no row covers: the first time for this task the caution
    // alert, then the editor's standing status text and the contig's flag (and icon); when they do
    // not, the flag and the standing text go.
    void UpdateHoleState();
    bool WarnedOfHole() const { return warned_; }

    void Undo() override;
    void Redo() override;

private:
    struct RowState {
        HXCounted<CPersistentAlignment> item;
        bool moves = false;
        std::int32_t savedOffset = 0;
        std::int32_t workingOffset = 0;
        std::int32_t homeRow = 0;
        std::int32_t newRow = 0;
    };
    // Moves every row whose working offset differs from its offset there; true when one moved.
    bool ApplyWorkingOffsets();
    // The working offsets with the smallest taken from all, so the leftmost row starts at 0.
    void NormalizeWorkingOffsets();
    // Puts the rows in the order the key gives (1-based places).
    void ReorderRows(std::int32_t RowState::*place);
    // The whole contig's consensus and length, the editor told.
    void Finish(bool redrawEverything);
    void RestoreRows(std::int32_t RowState::*offset, std::int32_t RowState::*place);
    std::int32_t CurrentRowCount() const;

    CConcensusDoc* editor_ = nullptr;
    std::vector<RowState> rows_;
    std::int32_t recordedRowCount_ = 0;
    std::int32_t rowCount_ = 0;
    HXCounted<CPersistentAlignment> grabbed_;
    bool warned_ = false;
    std::int32_t lastColumn_ = 0;
    bool rowsMoved_ = false;  // by the rows drag under way
    // The overview while its drag runs, and where the drag began.
    COverviewPane* feedbackTarget_ = nullptr;
    Point dragStart_{};
    std::string lastFeedback_;
};

// The status line's standing text while columns of the contig have no fragment ('STR ' 2500).
std::string UncoveredColumnsText();
