// The project window's outside-tool commands: the dialog names the data, the session runs the tool
// under its monitor, and the contigs it makes join the project only after a finished run. A tool
// that is missing, fails or is cancelled leaves the project as it was and says which tool and why.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/BwaMemDialog.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/LaunchedProcesses.h"

#include <memory>

namespace ProjectWindowCommands {

namespace {

// The companion's browser of run results, over the folder every run lies below. With a delay the
// companion waits before it brings the browser forward, by when the run's monitor is up.
void OpenExternalDataBrowser(std::uint32_t delayMilliseconds)
{
    BridgeCallGuard guard;
    BridgeOpenExternalDataBrowserAsCompanion(ApplicationSupportFolderPath(), delayMilliseconds);
    guard.End();
}

void BringReadweaverToFront()
{
    const ProcessSerialNumber current{0, kCurrentProcess};
    (void)SetFrontProcess(&current);
}

// The busy cursor from Spin until the end of the scope, then the arrow and Readweaver in front.
struct BusyUntilScopeEnds {
    BusyUntilScopeEnds() { CursorAnimator::Spin(); }
    ~BusyUntilScopeEnds()
    {
        CursorAnimator::ShowArrow();
        BringReadweaverToFront();
    }
};

} // namespace

std::string NoContigsMessage(const std::string& kind, const std::string& toolName)
{
    return kind + " completed.  No contigs were created by " + toolName + ".";
}

void RunMappingSessionResults(CProjectGelsDoc& document, BasicDataSession& session, const std::string& kind,
                              const std::string& toolName)
{
    if (!session.AddsItems()) {
        session.AfterRun();
        return;
    }
    ResultItemList results = session.Results();
    if (results.empty()) {
        ShowMessageAlertString(NoContigsMessage(kind, toolName));
        return;
    }
    session.AfterRun();
    std::vector<CPersistentAlignment*> items;
    for (const auto& item : results)
        items.push_back(item.Get());
    CheckProjectLimit(document, items, true);
}

void AlignWithBwaMem(CProjectGelsDoc& document)
{
    const std::string toolName = BwaMemOptions::DefaultName();
    try {
        BridgeStartIfNotStarted();
        BwaMemService::VerifyAvailable();
        const BwaMemOptions options = BwaMemOptions::FromPreferences(ApplicationSupportFolderPath());
        HXCounted<CPersistentAlignment> reference = GetReferenceGuidedAlignerReference(SelectionInOrder(document));
        std::unique_ptr<BwaMemDialog> dialog =
            std::make_unique<BwaMemDialog>(document.GetAssemblyMode(), &document, options, std::move(reference));
        OpenExternalDataBrowser(0);
        std::shared_ptr<BasicDataSession> session = dialog->RunAndCreateSession();
        dialog.reset();
        if (!session)
            return;
        BusyUntilScopeEnds busy;
        OpenExternalDataBrowser(2000);
        session->Run(&document);
        RunMappingSessionResults(document, *session, "Alignment", toolName);
    } catch (const InvalidSelectionException& e) {
        ShowMessageAlertString(e.messageFor(toolName));
    } catch (const ServiceException& e) {
        ShowMessageAlertString(e.messageFor(toolName));
    } catch (const VXRException& e) {
        ShowMessageAlertString(e.exceptionMessage());
    }
}

} // namespace ProjectWindowCommands
