#include "Main/Chromatograms/TraceBaseRestoreTask.h"

#include "Main/Chromatograms/CABIPlot.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Documents/CAlignmentDocument.h"
#include "Main/UIExtensions/Alerts.h"

#include <exception>

namespace {

// The restore's own failures reach the user through this one alert; an alert that cannot be shown
// either leaves nothing more to do.
void ReportRestoreFailed()
{
    try {
        (void)ShowIndexedStringAlert(CTraceBaseRestoreTask::kRestoreMessageList, CTraceBaseRestoreTask::kRestoreFailedIndex);
    } catch (...) {
    }
}

} // namespace

void CTraceBaseRestoreTask::InitTraceBaseRestoreTask() { InitContigEditTask(kTaskNameIndex, nullptr); }

void CTraceBaseRestoreTask::RestoreSelectedBases(CABIPlot* plot)
{
    plot_ = plot;
    if (!plot || !plot->HasData() || !plot->GetFragment())
        return;
    // Held until the end: the refresh below may close windows that hold the fragment too.
    const auto fragment = HXCounted<CPersistentAlignment>::Share(plot->GetFragment());
    try {
        if (fragment->GetData()->GetGuardFlag()
            && !StandardAlertFromIndexedString(kAlertStopAlert, false, false, kGuardQuestionList, kGuardQuestionIndex))
            return;
        first_ = plot->GetSelectionStart();
        last_ = plot->GetSelectionEnd();
        const auto [start, count] = fragment->RestoreTraceBases(first_, last_);
        // Fixed: a restore that failed inside answers (0, 0); it used to be refreshed and
        // selected as if an empty stretch had been restored at the fragment's first base, which
        // told the user nothing. Every restore that works puts back at least one call.
        if (count <= 0) {
            ReportRestoreFailed();
            return;
        }
        if (CAlignmentDocument* document = plot->GetDocument())
            document->ItemChanged(*fragment);
        LongRect frame;
        plot->GetFrame(&frame);
        plot->UpdateVisibleRange(frame.left, frame.right, true);
        plot->InvalidateBand(CABIPlot::kTopBand, false);
        CPersistentAlignmentData& data = *fragment->GetData();
        const std::int32_t from = data.ToUsedRangeIndex(start, false);
        const std::int32_t to = data.ToUsedRangeIndex(start + count, false);
        SelectRestoredBases(*fragment, from, to);
    } catch (...) {
        // Fixed likewise: a failure on the way was dropped without a word.
        ReportRestoreFailed();
    }
}

void CTraceBaseRestoreTask::SelectRestoredBases(CPersistentAlignment& fragment, std::int32_t from, std::int32_t to)
{
    CPersistentAlignmentData* parent = fragment.GetData()->GetParent();
    if (parent && parent->IsContig()) {
        CPersistentAlignment* owner = parent->GetOwner();
        if (!owner)
            return;
        // Held while its editor's selection changes: selecting redraws the editor's panes.
        const auto contig = HXCounted<CPersistentAlignment>::Share(owner);
        if (auto* editor = dynamic_cast<CAlignmentDocument*>(contig->Windows().GetDocument()))
            editor->SelectBases(fragment, from, to - 1);
        return;
    }
    auto* document = dynamic_cast<CItemWindow*>(fragment.Windows().GetDocument());
    if (document && document->IsSequenceEditor())
        fragment.SetSelection(from, to);
}
