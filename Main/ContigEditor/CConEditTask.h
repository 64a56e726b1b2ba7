// CConEditTask: typing a base over the editor's base selection, as one undoable task. Each row the
// selection reaches (one fragment, or every row under a consensus selection) gets the typed code
// at the first position of its part; the base carries the edited flag 0x80 when its base bits
// change or it was edited before. Keystrokes into the same selection retype the same task, so
// Undo takes back the whole burst to the bases before the first keystroke.
//
// Every write goes through ApplyBases, which writes all rows or none: a failure part-way puts back
// the rows already written before it leaves, so a failed keystroke, undo or redo leaves the contig
// as it was. The consensus is recomputed over the written columns (the model widens that over any
// long gap run the edit makes or ends).
//
// Undo and redo first turn the contig back when it was reverse-complemented after the task
// recorded its positions, so that they hold again.
#pragma once

#include "Main/ContigEditor/ContigEditTask.h"

#include <cstdint>
#include <vector>

class CConcensusDoc;

class CConEditTask : public CContigEditTask {
public:
    static constexpr short kNameIndex = 9;
    static constexpr std::int16_t kNothingSelectedAlert = 2160;

    // False (after alert 2160) when nothing is selected.
    bool InitConEditTask(CConcensusDoc* document);
    // Whether the current base selection is the one this task recorded.
    bool IsSameSelection() const;
    void SaveOldBases();
    // False when a reference row's question was declined for every row.
    bool SetNewBases(std::uint8_t code);
    void ApplyBases(bool useOld, bool refresh);
    void Retype(std::uint8_t code, bool refresh);

    void Undo() override;
    void Redo() override;

private:
    void SelectRecordedRange();

    struct RowEdit {
        CPersistentAlignment* row = nullptr; // a child of the contig (the contig holds it)
        std::int32_t position = -1;          // in the row's own kept bases; -1: no part
        std::uint8_t oldBase = 0;
        std::uint8_t newBase = 0;
    };

    CConcensusDoc* editor_ = nullptr;
    HXCounted<CPersistentAlignment> selectedItem_;
    std::int32_t start_ = 0;
    std::int32_t end_ = 0;
    std::vector<RowEdit> rows_;
};
