// CBaseDragTask: sliding a selected run of bases along its own fragment with the mouse
// (Option-drag in the fragment rows), so that a base or block moves past gaps without retyping.
// The block keeps its length and stays inside the fragment; the fragment's length and offset
// never change. Moved bases carry the edited flag 0x80 (gaps do not); back at its home position
// the block gets its saved codes, confidences, second confidences and trace positions back, so
// Undo is exact. A later Option-drag of the same selection continues the same task, and one Undo
// returns the block to where the first drag found it.
//
// A drag in a chromatogram plot moves the block base by base as the mouse passes the peaks
// (TrackDragInTrace), through what the plot tells of itself (TraceDragView).
//
// Undo and redo after the contig was reverse-complemented turn it back first; a further drag of
// the block in the other orientation starts a task of its own.
#pragma once

#include "Main/ContigEditor/ContigEditTask.h"

#include <cstdint>
#include <vector>

class CBaseDisplayPane;
class CConcensusDoc;

// What a chromatogram plot of the dragged fragment tells the drag, in the plot's own horizontal
// and vertical coordinates.
class TraceDragView {
public:
    virtual ~TraceDragView() = default;
    // The mouse (a global point) in the plot's coordinates; the plot is made ready for drawing.
    virtual Point MouseInPlot(Point global) = 0;
    // The horizontal range the plot shows, and the top and bottom of its frame.
    virtual void VisibleRange(std::int32_t* left, std::int32_t* right) = 0;
    virtual void FrameTopBottom(std::int32_t* top, std::int32_t* bottom) = 0;
    // The fragment base whose peak lies nearest to x, and where a base's peak lies.
    virtual std::int32_t NearestBase(std::int32_t x) = 0;
    virtual std::int32_t BaseX(std::int32_t base) = 0;
    // Set around each move, so that the plot does not follow the editor's selection meanwhile.
    virtual void SetMovingBases(bool moving) = 0;
};

class CBaseDragTask : public CContigEditTask {
public:
    static constexpr short kNameIndex = 12;

    // False when nothing is selected (alert 2160) or the selection is not bases of a fragment.
    // mouseColumn: the contig column the drag starts from.
    bool InitBaseDragTask(CConcensusDoc* document, std::int32_t mouseColumn);
    bool IsSameSelection() const;
    // Moves the block so that its first base is at the fragment position (clamped into the
    // fragment), selects it and refreshes the consensus around the old and new place.
    void MoveBlockTo(std::int32_t position);
    // A drag (the first or a continuing one) grabbed the block at the mouse's contig column.
    void BeginDrag(std::int32_t mouseColumn) { grabOffset_ = mouseColumn - start_; }
    // Called with each column the mouse reaches in the fragment's row.
    void DragToColumn(std::int32_t column);
    // Follows the pressed mouse in the plot until the button comes up: whenever the mouse passes a
    // peak the block moves there. The plot, which made the task, hands it on.
    void TrackDragInTrace(TraceDragView& plot);
    // One step of that: the block's new position for the mouse at x (the current one when the
    // mouse is still over the block's place).
    std::int32_t TracePositionFor(TraceDragView& plot, std::int32_t x) const;
    // The drag in the fragment rows, from the press at the row's column until the button comes
    // up, the block following the mouse; the trace window catches up once, at the release. What
    // FinishDrag answers.
    bool TrackDrag(CBaseDisplayPane& rows, std::int32_t row, std::int32_t column);
    // After the release: true when the block stays moved (the task is then the undoable one);
    // false when it is back home or the user declined to move a reference sequence's bases, the
    // block then at home.
    bool FinishDrag();

    std::int32_t HomePosition() const { return homePosition_; }
    std::int32_t CurrentPosition() const { return currentPosition_; }

    void Undo() override;
    void Redo() override;

private:
    std::int32_t BlockPosition() const;
    bool OrientationMatches() const;
    void RevealBlock();

    CConcensusDoc* editor_ = nullptr;
    HXCounted<CPersistentAlignment> fragment_;
    std::vector<std::uint8_t> savedBases_;
    std::vector<std::uint8_t> savedConfidences_;
    std::vector<std::uint8_t> savedSecondConfidences_;
    std::vector<std::uint16_t> savedTracePositions_;
    std::int32_t homePosition_ = 0;
    std::int32_t currentPosition_ = 0;
    std::int32_t start_ = 0;
    std::int32_t end_ = 0;
    std::int32_t grabOffset_ = 0;
};
