// Correcting a sequence from the variance table while a review runs: typing a base into a cell
// replaces (or, where the sequence has no base at that position, inserts) that base, Backspace or
// Delete removes it or writes a gap. Each change is an undoable task; after every change, undo
// and redo the table compares that one cell again.
#pragma once

#include "Main/Framework/CTask.h"
#include "Main/Variance/VarianceAdapter.h"

#include <functional>

class CVarianceEditTask : public CTask {
public:
    // selectCell: selects a cell of the table that showed it (may be empty).
    using SelectCell = std::function<void(std::int32_t cell)>;
    CVarianceEditTask(VarianceAdapterBase& adapter, SelectCell selectCell, std::int32_t cell, std::uint8_t newBase);

    void Do() override;
    void Undo() override;
    void Redo() override;
    bool WasInserted() const { return fInserted; }

protected:
    std::int32_t Row() const { return CellRow(fCell); }
    std::int32_t Column() const { return CellColumn(fCell); }
    // The sequence's base at the task's position; negative when it has none there.
    std::int32_t BaseIndex() const;
    void RestoreOrientation();
    void Select();
    void RecomputeConsensusAt(std::int32_t baseIndex);
    void MarkUndone() { CTask::Undo(); }

    VarianceAdapterBase& fAdapter;
    SelectCell fSelectCell;
    std::int32_t fCell;
    std::uint8_t fNewBase;
    std::uint8_t fReferenceBase = 0;
    HXCounted<CPersistentAlignment> fSequence;
    CPosition fPosition;
    bool fInserted = false;
    std::int32_t fInsertedAt = -1;
    bool fWasForward = true;
};

class CVarianceDeleteTask final : public CVarianceEditTask {
public:
    CVarianceDeleteTask(VarianceAdapterBase& adapter, SelectCell selectCell, std::int32_t cell);
    void Do() override;
    void Undo() override;
    // A gap is written unless the sequence is a contig without a reference sequence, or one whose
    // reference shows a gap at the position: then the column goes.
    bool ReplacesWithGap() const;
};
