/*
 * Helpers that let the project window's commands reach its window, view and alerts without
 * checking each link themselves. A document without a window or item pane yields null, and
 * PlacedAlert passes that null window on.
 */
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Chromatograms/CMultiTraceDoc.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/UI/Quickdraw.h"

namespace ProjectWindowCommands::CommandSupport {

WindowPtr ProjectWindowPtr(CProjectGelsDoc& document)
{
    CWindow* window = document.GetWindow();
    return window ? window->GetMacWindow() : nullptr;
}

CFinderView* CurrentView(CProjectGelsDoc& document)
{
    CFinderPane* pane = document.GetItemPane();
    return pane ? pane->GetCurrentView() : nullptr;
}

DialogItemIndex PlacedAlert(CProjectGelsDoc& document, SInt16 alertId, const std::string& parameter)
{
    return ShowParamAlertNearWindow(parameter, alertId, ProjectWindowPtr(document));
}

// A CException from centring is swallowed, so the alert still appears and its answer is still
// returned.
DialogItemIndex CentredAlert(SInt16 alertId)
{
    try {
        (void)CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), alertId);
    } catch (const CException&) {
        // A template that cannot be centred is shown where it is.
    }
    InitCursor();
    return Alert(alertId, nullptr);
}

// Closes through the window's own command handler, and does nothing when no such window is
// current.
void CloseMultiTraceWindow()
{
    if (CMultiTraceDoc* window = CMultiTraceDoc::Current())
        window->HandleCommand(CMultiTraceDoc::cmdClose);
}

} // namespace ProjectWindowCommands::CommandSupport
