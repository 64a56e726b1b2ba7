/*
 * Runs a vector screen on a single item and turns the outcome into a filled trim window or an
 * alert. The screening call finishes before any window is touched, so an exception in it leaves
 * the trim window as it was. The installer hands the sequence editor two callbacks, the
 * availability test and the screen itself. The second keeps the application pointer, which must
 * stay valid as long as the hook is in use.
 */
#include "Main/Trimming/SequenceWindowVectorScreen.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/SequenceEditor/VectorScreenHook.h"
#include "Main/Trimming/CTrimDocument.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <exception>

bool ScreenItemForVectors(CDirectorOwner* application, CPersistentAlignment& item, WindowPtr parent)
{
    if (!VectorMgrExists() || !TheVectorMgr().HasUsableVector())
        return false;
    CAlignmentList items;
    items.Append(&item);
    CursorAnimator::Spin();
    ResetCancelPolling();
    CVectorMgr::ScreenReport report;
    try {
        report = TheVectorMgr().ScreenForVectors(items, [] {
            CursorAnimator::Spin();
            return UserRequestedCancel();
        });
    } catch (const std::exception& failure) {
        CursorAnimator::ShowArrow();
        (void)ReportException(&failure, 4002, 23);
        // True says that a screen was attempted, so failure and cancel return it too.
        return true;
    }
    CursorAnimator::ShowArrow();
    if (report.contigsRemoved)
        (void)ShowParamAlertNearWindow(std::string(), kVectorContigLeftOutAlert, parent);
    CTrimDocument* window = GetTrimDocument(kVectorTrimDocument);
    // A window is made only for findings, so it can be null below only when the loop has nothing
    // to add.
    const bool created = !window && !report.findings.empty();
    if (created)
        window = GetOrCreateTrimDocument(application, kVectorTrimDocument);
    for (std::size_t index = 0; index < report.findings.size(); ++index) {
        const CVectorMgr::Finding& found = report.findings[index];
        // The last argument is true for the final finding alone: three findings pass false, false,
        // true.
        window->AddItem(found.item, found.fivePrimeTrim, found.vectorNumber5, found.threePrimeTrim, found.vectorNumber3,
                        index + 1 == report.findings.size());
    }
    // Only a window made by this call is discarded; one that was already open keeps the findings
    // added before the cancel.
    if (report.cancelled && created) {
        window->RemoveAllPendingMarks();
        delete window;
        return true;
    }
    if (!report.findings.empty())
        window->ShowTrimWindow();
    else if (!report.cancelled)
        (void)ShowParamAlertNearWindow(std::string(), kNoVectorFoundInItemAlert, parent);
    return true;
}

void InstallSequenceWindowVectorScreen(CDirectorOwner* application)
{
    SequenceVectorScreen screen;
    screen.hasVectors = [] { return VectorMgrExists() && TheVectorMgr().HasUsableVector(); };
    screen.screen = [application](CPersistentAlignment& item, WindowPtr parent) {
        (void)ScreenItemForVectors(application, item, parent);
    };
    (void)InstallSequenceVectorScreen(std::move(screen));
}
