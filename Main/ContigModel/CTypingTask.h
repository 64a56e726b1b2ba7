// CTypingTask: one burst of typing, backspaces or forward deletes in a sequence editor pane, as one
// undoable task. The task edits the pane's item and keeps what Undo needs: the bases typed in the
// burst (counted from the start index), the bases deleted to the left of it (in sequence order,
// with their per-base values) and the saved run (the bases the burst replaced or removed at the
// insertion point). Undo and Redo toggle: each swaps the bases now in place with the ones kept.
//
// Forward deletes are recorded too (a fix: only the first deletion of a burst was kept for Undo):
// the bases removed at the insertion point join the end of the saved run, so Undo puts back
// exactly the bases removed, in their order, and selects them.
//
// Backspaces past the typed bases keep the saved run as well (a fix: it was dropped, so Undo lost
// the first base of a backspace burst, or the selection typed over).
//
// Per-base values (trace positions, confidences, second confidences) go back with their bases
// when the record holds that array; the saved run keeps its own values apart from the deleted
// bases' values, so neither can be written over the other's bases.
#pragma once

#include "Main/Framework/CTask.h"

#include <cstdint>
#include <optional>
#include <vector>

class CPersistentAlignment;

// What the typing task needs of the sequence editor pane that drives it.
class CEditorPane {
public:
    virtual ~CEditorPane() = default;
    // The item typed into: the pane's own, or, when the pane is not the active one, the item of
    // the frontmost sequence window's pane (the pane decides).
    virtual CPersistentAlignment& GetItem() = 0;
    virtual void TakeFocus() = 0;
    virtual void ShowInsertionPoint(std::int32_t index) = 0;
    virtual void SelectRange(std::int32_t start, std::int32_t end) = 0;
    virtual void RedrawFrom(std::int32_t index) = 0;
    virtual void UpdateDocument() = 0;
    // The sender of the task's change notices (the pane's document).
    virtual const void* GetDocument() const = 0;
};

class CTypingTask : public CTask {
public:
    // Key: 8 backspace, 127 forward delete, anything else a typed character. With `save` the
    // bases the burst replaces are kept for Undo.
    CTypingTask(CEditorPane& pane, std::int32_t startIndex, bool save, std::uint8_t key);

    void Undo() override;
    void Redo() override;

    virtual void ShowSelection(std::int32_t start, std::int32_t end);
    virtual void TypeBase(std::uint8_t code);
    virtual void Backspace();
    virtual void InsertRun(const std::uint8_t* codes, std::int32_t count);
    virtual void ForwardDelete(std::int32_t count);
    virtual void BackDelete(std::int32_t count);
    virtual void ResumeDisplay() { fShowEdits = true; }

    bool SavingFailed() const { return fFailed; }
    std::int32_t GetTypedCount() const { return fTypedCount; }
    std::int32_t GetStartIndex() const { return fStartIndex; }

    // Per-base values of a run of bases, one entry per base for each array the record holds.
    struct RunValues {
        std::vector<std::uint16_t> tracePositions;
        std::vector<std::uint8_t> confidences;
        std::vector<std::uint8_t> secondConfidences;
    };
    struct Run {
        std::vector<std::uint8_t> codes;
        RunValues values;
    };

private:
    void InsertRunWithValues(const Run& run);
    void SaveDeletedBase(std::int32_t index);
    // False when memory ran out and the user chose not to go on without Undo.
    bool SaveRun(std::int32_t start, std::int32_t count);
    Run ReadRun(std::int32_t start, std::int32_t count);
    void RemoveBases(std::int32_t start, std::int32_t count);
    void CollapseSelection(std::int32_t index);
    void Touch();

    CEditorPane& fPane;
    bool fFailed = false;
    bool fUndoneOnce = false;
    bool fShowEdits = true;
    std::int32_t fStartIndex = 0;
    std::int32_t fRecordedStart = 0;
    std::int32_t fRecordedEnd = 0;
    std::int32_t fTypedCount = 0;
    std::optional<Run> fSavedRun;
    Run fDeleted; // bases deleted before the start index, in sequence order
    bool fReplacing = false;
    bool fRedoing = false;
    bool fBusy = false;
    bool fOverwrite = false;
    std::int32_t fOverwriteIndex = 0;
    std::uint8_t fOriginalCode = 0;
    std::uint8_t fTypedCode = 0;
};
