// CollectGapsTask: the undoable gathering of every gap of a column range into one run at the
// range's right end (or left end), keeping the order of the bases: in one fragment, or, for a
// contig, in each of its fragments over the same contig columns. Each base keeps its confidence
// (the confidences move with the bases). The consensus is recomputed over the range and the open
// editor's consensus row follows.
//
// Not supported: the gathering in the sequence editor's items (the task works on contigs and
// their fragments only).
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CTask.h"

#include <cstdint>
#include <vector>

class CollectGapsTask : public CTask {
public:
    // The range in the item's own positions (a contig's are its columns); the task is done at
    // once. A range of fewer than two positions (after it is clamped to the item) changes nothing.
    CollectGapsTask(CPersistentAlignment* item, std::int32_t first, std::int32_t last, bool toTheRight);

    void Do() override;
    void Undo() override;
    void Redo() override;
    // Whether the task changed any base.
    bool ChangedAnything() const { return changed_; }

private:
    struct SavedRange {
        HXCounted<CPersistentAlignment> item;
        std::int32_t first = 0;
        std::vector<std::uint8_t> bases;
        std::vector<std::uint8_t> confidences;
    };
    // Gathers the gaps of one item's positions first..last (clamped); records what it replaced.
    void CollectIn(CPersistentAlignment& item, std::int32_t first, std::int32_t last);
    void RefreshConsensus();

    HXCounted<CPersistentAlignment> item_;
    std::int32_t first_;
    std::int32_t last_;
    bool toTheRight_;
    bool changed_ = false;
    std::vector<SavedRange> saved_;
};
