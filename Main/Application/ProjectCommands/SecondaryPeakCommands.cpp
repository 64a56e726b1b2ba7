// The project window's Call Secondary Peaks (command 11405): the heterozygote dialog over the
// project window, a dry run over every selected fragment (contigs and containers as their
// fragments; reference sequences only when the dialog says so), the count shown for confirmation
// unless the user asked not to be asked, then the bases called again.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Chromatograms/HeterozygoteDialog.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CApplication.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"

#include <exception>
#include <string>

namespace ProjectWindowCommands {

using CommandSupport::ProjectWindowPtr;

namespace {

constexpr SInt16 kBasesWillChangeDialog = 2810;

// Containers are opened before contigs, so a contig that comes out of a container is itself broken
// into fragments by the second step.
CAlignmentList SelectedFragments(CProjectGelsDoc& document)
{
    CAlignmentList list = SelectedItems(document);
    (void)list.ExpandContainers();
    (void)list.ExpandContigs();
    return list;
}

// Both conditions must hold: a reference sequence that cannot revert does not make the dialog
// offer references.
bool IsRevertibleReference(CPersistentAlignment& item)
{
    CPersistentAlignmentData& data = *item.GetData();
    return data.IsReferenceSequence() && data.CanRevert();
}

} // namespace

void CallSecondaryPeaks(CProjectGelsDoc& document)
{
    try {
        // This pass runs before the dialog because the answer is one of its setup arguments; a
        // single revertible reference among the fragments is enough to set it.
        bool referenceOffered = false;
        for (const auto& item : SelectedFragments(document))
            referenceOffered |= IsRevertibleReference(*item);
        short threshold = 0;
        bool includeReferences = false;
        {
            // The two choices are copied out before this scope ends, so the dialog is gone by the
            // time the counting starts.
            CHeterozygoteDialog dialog;
            dialog.InitHeterozygoteDialog(gApplication, ProjectWindowPtr(document), false, referenceOffered);
            // Any answer but OK leaves here, before a base has been touched.
            if (dialog.RunModal(CHeterozygoteDialog::cmdOK) != CHeterozygoteDialog::cmdOK)
                return;
            threshold = dialog.GetThreshold();
            includeReferences = dialog.GetItem11();
        }
        // The list is built once after the dialog and serves both the count and the recall, so the
        // two passes cover the same items.
        const CAlignmentList list = SelectedFragments(document);
        const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
        // Ordinary fragments always pass; reference sequences pass only with the dialog's choice
        // set.
        const auto taken = [&](CPersistentAlignment& item) {
            return includeReferences || !item.GetData()->IsReferenceSequence();
        };
        CursorAnimator::Spin();
        std::int32_t count = 0;
        // The range is given as first and last index, so a length of 500 passes 0 and 499. This
        // pass only adds up the changes.
        for (const auto& item : list)
            if (taken(*item))
                count += item->CountRecallChanges(threshold, 0, item->GetData()->GetLength(false) - 1, complements);
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        // The total is not tested first, so a count of zero is worded as "0 bases will be
        // changed."
        if (!AskQuestionUnlessSuppressed(
                kBasesWillChangeDialog, ProjectWindowPtr(document), [&] { return preferences.GetDontShowAgainCallSecondaryPeaks(); },
                [&] { preferences.SetDontShowAgainCallSecondaryPeaks(); }, true, std::to_string(count) + " bases will be changed."))
            return;
        CursorAnimator::Spin();
        // Threshold, range and filter must stay the same as in the counting loop, or the number
        // the user confirmed would not match what is changed here.
        for (const auto& item : list)
            if (taken(*item))
                (void)item->RecallFromTrace(threshold, 0, item->GetData()->GetLength(false) - 1, false, complements);
        if (CFinderPane* pane = document.GetItemPane())
            pane->RefreshItemView();
    } catch (const std::exception& error) {
        // 'STR#' 4001 item 11: calling secondary peaks.
        (void)ReportException(&error, 4001, 11);
    }
}

} // namespace ProjectWindowCommands
