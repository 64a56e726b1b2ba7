// CBaseDragTask: sliding a selected run of bases along its own fragment with the mouse
// (Option-drag in the fragment rows), so that a base or block moves past gaps without retyping.
// The block keeps its length and stays inside the fragment; the fragment's length and offset
// never change. Moved bases carry the edited flag 0x80 (gaps do not); back at its home position
// the block gets its saved codes, confidences, second confidences and trace positions back, so
// Undo is exact. A later Option-drag of the same selection continues the same task, and one Undo
// returns the block to where the first drag found it.
//
// Not supported yet: drags in a chromatogram plot, and undo after the contig was
// reverse-complemented (refused, the contig left as it is).
#pragma once

#include "Main/ContigEditor/ContigEditTask.h"

#include <cstdint>
#include <vector>

class CConcensusDoc;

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
