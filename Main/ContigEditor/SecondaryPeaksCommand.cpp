// The contig editor's Call Secondary Peaks (command 11405): the heterozygote dialog over the
// editor, a dry run over the contig's reads (reference sequences only when the dialog says so;
// only each read's selected bases when asked), the count shown for confirmation unless the user
// asked not to be asked, then the bases called again from their traces.
#include "Main/ContigEditor/CConcensusDoc.h"

#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/HeterozygoteDialogHook.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr SInt16 kSecondaryPeaksQuestion = 2810;
// 'STR#' 4001 item 11: calling secondary peaks.
constexpr std::int16_t kSecondaryPeaksContexts = 4001, kSecondaryPeaksContext = 11;

HeterozygoteDialogRunner& HeterozygoteRunnerSlot()
{
    // A function-local static is built on first use, so a runner installed while other globals are
    // still being initialised finds a constructed slot.
    static HeterozygoteDialogRunner runner;
    return runner;
}

// One read and the stretch of its own positions that the call covers.
struct SecondaryPeaksStretch {
    // Borrowed from the contig, not owned: it is good only while the contig keeps the read.
    CPersistentAlignment* read;
    std::int32_t first, last;
};

} // namespace

HeterozygoteDialogRunner InstallHeterozygoteDialogRunner(HeterozygoteDialogRunner runner)
{
    // Handing back the former runner lets a caller restore it later; an empty one switches the
    // command off, since both methods below test for it.
    return std::exchange(HeterozygoteRunnerSlot(), std::move(runner));
}

const HeterozygoteDialogRunner& TheHeterozygoteDialogRunner() { return HeterozygoteRunnerSlot(); }

bool CConcensusDoc::CanCallSecondaryPeaks()
{
    // The order matters: GetItem() is reached only once an item is known to be attached.
    return TheHeterozygoteDialogRunner() && IsItemAttached() && GetItem().GetData()->CanRevert();
}

void CConcensusDoc::CallSecondaryPeaks()
{
    const HeterozygoteDialogRunner& runner = TheHeterozygoteDialogRunner();
    if (!runner || !IsItemAttached())
        return;
    CPersistentAlignment& contig = GetItem();
    bool referenceOffered = false;
    // Children count from 1. One reference sequence that can revert is enough for the dialog to
    // offer the choice.
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        if (CPersistentAlignment* child = contig.GetChild(index))
            referenceOffered |= child->GetData()->IsReferenceSequence() && child->GetData()->CanRevert();
    WindowPtr parent = window_ ? window_->GetMacWindow() : nullptr;
    HeterozygoteAnswer answer;
    try {
        if (!runner(parent, referenceOffered, answer))
            return;
    } catch (const std::exception& error) {
        (void)ReportException(&error, kSecondaryPeaksContexts, kSecondaryPeaksContext);
        return;
    }
    // The contig was bound before the dialog ran, so an editor that lost its item meanwhile must
    // stop before using it again.
    if (!IsItemAttached())
        return;
    CursorAnimator::Spin();
    std::vector<SecondaryPeaksStretch> stretches;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignment* read = contig.GetChild(index);
        // Thrown while stretches are still being gathered, so no base has been changed yet.
        if (!read)
            throw CException(-108);
        if (read->GetData()->IsReferenceSequence() && !answer.referenceSequencesToo)
            continue;
        // Both ends are inclusive, so a read of 8 bases starts as 0 to 7. For a read over contig
        // columns 3 to 10, selected consensus columns 2 to 9 narrow that to 0 to 6; a read that
        // gets no range is left out.
        std::int32_t first = 0, last = read->GetData()->GetLength(false) - 1;
        if (answer.selectedBasesOnly &&
            (!selection_ || !selection_->GetRangeInItem(read, &first, &last, nullptr, nullptr) || last < first))
            continue;
        stretches.push_back(SecondaryPeaksStretch{read, first, last});
    }
    const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
    std::int32_t count = 0;
    // The dry run takes the same threshold and stretches as the recall below, so the number shown
    // describes that very change.
    for (const SecondaryPeaksStretch& stretch : stretches)
        count += stretch.read->CountRecallChanges(answer.threshold, stretch.first, stretch.last, complements);
    CursorAnimator::ShowArrow();
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    if (!AskQuestionUnlessSuppressed(kSecondaryPeaksQuestion, parent,
                                     [&preferences] { return preferences.GetDontShowAgainCallSecondaryPeaks(); },
                                     [&preferences] { preferences.SetDontShowAgainCallSecondaryPeaks(); }, true,
                                     std::to_string(count) + " bases will be changed."))
        return;
    // The stretches hold plain read pointers, so the attachment is tested again after the question
    // and before they are followed.
    if (!IsItemAttached())
        return;
    CursorAnimator::Spin();
    std::int32_t changed = 0;
    for (const SecondaryPeaksStretch& stretch : stretches)
        changed += stretch.read->RecallFromTrace(answer.threshold, stretch.first, stretch.last, false, complements);
    // One redraw serves all the reads, and none happens when no base changed.
    if (changed > 0)
        RedrawBasesView();
    CursorAnimator::ShowArrow();
}
