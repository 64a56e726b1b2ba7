// CTraceBaseRestoreTask: the trace plot's one-shot restore of a fragment's called bases over the
// called bases selected in the plot, followed by bringing the plot, the document showing the
// fragment and the editor's selection up to date. The plot makes it, initialises it, has it
// restore and deletes it; it is never kept for Undo, so its Undo and Redo do nothing.
//
// It lives with the plot rather than with the other user-interface helpers because it stands on
// the plot and on the contig editor's task and document, which sit above those helpers.
#pragma once

#include "Main/ContigEditor/ContigEditTask.h"

#include <cstdint>

class CABIPlot;

class CTraceBaseRestoreTask : public CContigEditTask {
public:
    static constexpr short kTaskNameIndex = 17;
    // 'STR#' 4101 entry 4: the question before the bases of a guarded item change.
    static constexpr std::int16_t kGuardQuestionList = 4101;
    static constexpr std::int16_t kGuardQuestionIndex = 4;
    // 'STR#' 4110 entry 1: the report of a restore that could not be made.
    static constexpr std::int16_t kRestoreMessageList = 4110;
    static constexpr std::int16_t kRestoreFailedIndex = 1;

    CTraceBaseRestoreTask() = default;

    // Task name 17, no document.
    void InitTraceBaseRestoreTask();
    // Restores the fragment the plot shows over the plot's selected called bases, then refreshes
    // the document, the plot and the selection. A guarded fragment is changed only when the user
    // says so. A restore that fails (nothing restored, or a failure on the way) is reported with
    // an alert and refreshes nothing; the plot is never left with a half-done refresh.
    void RestoreSelectedBases(CABIPlot* plot);

    void Undo() override {}
    void Redo() override {}

    std::int32_t GetFirst() const { return first_; }
    std::int32_t GetLast() const { return last_; }
    CABIPlot* GetPlot() const { return plot_; }

private:
    // Selects the restored bases where the user sees them: in the contig editor for a fragment of
    // a contig, in the fragment's own selection for a fragment shown by a molecule document.
    void SelectRestoredBases(CPersistentAlignment& fragment, std::int32_t from, std::int32_t to);

    std::int32_t first_ = 0;
    std::int32_t last_ = 0;
    CABIPlot* plot_ = nullptr;
};
