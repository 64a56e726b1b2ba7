// The sequence editor's revert (command 10090) as an undoable step: the item returns to its
// original calls (bases, confidences, trace positions and trim as read from the trace), and Undo
// puts back everything the revert replaced, so that reverting a read by mistake loses no edit.
//
// What is kept for Undo is the item's whole stored state, not only its kept bases: the revert also
// resets the trim, the strand, the numbering, the reference flag and the features, and bases kept
// alone would come back at the wrong place after a trim changed (the trimmed-away ends lost).
#pragma once

#include "Main/ContigModel/CTypingTask.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Main/SequenceEditor/SequenceEditCommands.h"

#include <cstdint>
#include <vector>

class CFeatureList;

class CEdRevertFrag : public CEdCmd {
public:
    static constexpr long kCommand = 10090;
    static constexpr short kRevertName = 14;
    // 'ALRT' 2140: the question before reverting (its second button reverts).
    static constexpr SInt16 kConfirmAlert = 2140;
    // 'ALRT' 2500: the item has no original data to go back to.
    static constexpr SInt16 kNoOriginalDataAlert = 2500;

    explicit CEdRevertFrag(CEditorPane& pane);
    ~CEdRevertFrag() override;

    // Keeps the item's state and reverts it; true when it was reverted and the step should be
    // posted. A failed revert leaves the item as it was (after alert 2500).
    bool Init();
    void Do() override;
    void Undo() override;
    void Redo() override;

    bool Failed() const { return failed_; }
    bool IsUndoable() const { return !notUndoable_; }
    // The count of revert steps made in this run when this one was made (1 for the first).
    std::int32_t GetSerial() const { return serial_; }

private:
    struct ItemState {
        std::vector<std::uint8_t> bases;
        std::int32_t trimStart = 0, trimmedLength = 0;
        std::vector<std::uint16_t> tracePositions;
        std::vector<std::uint8_t> confidences, secondValues;
        std::int32_t complemented = 0;
        bool numberingReversed = false, numberingOriginSet = false, reference = false;
        std::int32_t numberingOrigin = 0, referenceOrigin = 0;
        std::uint32_t created = 0, modified = 0;
        HXCounted<CFeatureList> features, secondFeatures;
    };
    void Keep();
    void PutBack();
    void Redraw();

    ItemState saved_;
    bool kept_ = false;
    bool failed_ = false;
    bool notUndoable_ = false;
    std::int32_t serial_ = 0;
};
