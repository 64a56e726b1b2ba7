// The exports: thin calls into the session, the ladders, the terminators and the services.
#include "BridgeGateWay/Exports.h"

#include "BridgeGateWay/BridgeItems.h"
#include "BridgeGateWay/DeroraraduvLink.h"
#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/MaqService.h"
#include "BridgeGateWay/Services/ReportServices.h"
#include "BridgeGateWay/Services/Terminator.h"
#include "BridgeGateWay/Session.h"
#include "BridgeGateWay/ThreadedRun.h"
#include "Utilities/Launch.h"
#include "Utilities/Paths.h"

namespace {

// Runs still going when the library is unloaded are cancelled and joined before any other static
// of the library is destroyed: this object is made after them (at the first export call, which is
// after the library's own statics) and so destroyed before them.
struct JoinRunsAtUnload {
    ~JoinRunsAtUnload() { vxr::cancelAndJoinAllRuns(); }
};

// The static is built on the first call and later calls change nothing, so callers need not track
// whether it exists. Of the exports in this file, start and vxrSetMainThreadPoster come through
// here.
void ensureRunsJoinedAtUnload()
{
    static JoinRunsAtUnload joiner;
}

// The item is a temporary of the calling export and dies when that statement ends, so whatever is
// needed later has to be copied out of it before send returns.
void sendItem(const BridgeItem& item)
{
    Session::instance().send(item);
}

// A cancel names a tool kind and no run id, so it cannot single out one of several runs of the
// same tool.
void cancelTool(Services::ToolKind kind)
{
    Services::toolTerminator(kind).cancel();
}

} // namespace

void start(const char* folder, const char* name)
{
    ensureRunsJoinedAtUnload();
    Session::instance().start(folder, name);
}

void stop()
{
    Session::instance().stop();
}

int sessionFailed()
{
    return Session::instance().failedState();
}

void openAmbiguityHelper() { sendItem(OpenAmbiguityHelperBridgeItem()); }
void openBwaMemAdvancedOptionsEditor() { sendItem(AdvancedOptionsEditorBridgeItem(BwaMem)); }
void openCuffdiffAdvancedOptionsEditor() { sendItem(AdvancedOptionsEditorBridgeItem(Cuffdiff)); }
void openCufflinksAdvancedOptionsEditor() { sendItem(AdvancedOptionsEditorBridgeItem(Cufflinks)); }
void openCuffquantAdvancedOptionsEditor() { sendItem(AdvancedOptionsEditorBridgeItem(Cuffquant)); }
void openCuffnormAdvancedOptionsEditor() { sendItem(AdvancedOptionsEditorBridgeItem(Cuffnorm)); }
void openGsnapAdvancedOptionsEditor() { sendItem(AdvancedOptionsEditorBridgeItem(Gsnap)); }
void openVelvetAdvancedOptionsEditor() { sendItem(AdvancedOptionsEditorBridgeItem(Velvet)); }

void openExternalDataBrowser(const char* path)
{
    // A std::string must not be built from a null pointer, so null becomes an empty path.
    sendItem(ExternalDataBrowserBridgeItem(std::string(path ? path : "")));
}

void openExternalDataBrowserAsCompanion(const char* path, unsigned int delay)
{
    sendItem(ExternalDataBrowserAsCompanionBridgeItem(std::string(path ? path : ""), delay));
}

void openFastQCResultsViewer(bool verifyLargeSelection, std::vector<std::string> paths)
{
    sendItem(FastQcResultsViewerBridgeItem(verifyLargeSelection, paths));
}

int dllOperationFailed()
{
    return vxr::takeOperationCode();
}

void cancelClustal() { cancelTool(Services::ToolKind::Clustal); }
void cancelMuscle() { cancelTool(Services::ToolKind::Muscle); }
void cancelGsnap() { cancelTool(Services::ToolKind::Gsnap); }
// Ends the gmap_build at work, as the other builds' cancels do, so that no database appears after
// the user has cancelled.
void cancelGsnapReferenceDatabase() { cancelTool(Services::ToolKind::GsnapReferenceDatabase); }
void cancelBwa() { cancelTool(Services::ToolKind::Bwa); }
// Index builds have a kind of their own: cancelBwa does not ask for this one, nor this for Bwa.
void cancelBwaReferenceIndex() { cancelTool(Services::ToolKind::BwaIndex); }
void cancelMaq() { cancelTool(Services::ToolKind::Maq); }
void cancelVelvet() { cancelTool(Services::ToolKind::Velvet); }
void cancelCufflinks() { cancelTool(Services::ToolKind::Cufflinks); }
void cancelCuffmerge() { cancelTool(Services::ToolKind::Cuffmerge); }
void cancelCuffdiff() { cancelTool(Services::ToolKind::Cuffdiff); }
void cancelCuffquant() { cancelTool(Services::ToolKind::Cuffquant); }
void cancelCuffnorm() { cancelTool(Services::ToolKind::Cuffnorm); }
void cancelFastQc() { cancelTool(Services::ToolKind::FastQc); }
void cancelVariantCallingWithSamtools() { cancelTool(Services::ToolKind::VariantCallingWithSamtools); }

void viewInTablet(const char* runFolder)
{
    // The path conversion and the constructor stand inside the lambda so that what they throw
    // meets the ladder too. The lambda holds runFolder by reference, so it must not outlive this
    // call.
    vxr::runLaddered(vxr::viewerLadder, [&] {
        TabletService service(HXUtilities::Paths::pathFromUtf8(runFolder));
        service.viewInTablet();
    });
}

void viewInMaqview(const char* runFolder)
{
    vxr::runLaddered(vxr::viewerLadder,
        [&] { MaqviewService(HXUtilities::Paths::pathFromUtf8(runFolder ? runFolder : "")).viewInMaqview(); });
}

void openSnpReport(const char* runFolder)
{
    // Each of the three reports has its own ladder, while the two viewers share one; a new failure
    // type has to be considered in each.
    vxr::runLaddered(vxr::snpReportLadder, [&] { SnpReportService(HXUtilities::Paths::pathFromUtf8(runFolder)).openReport(); });
}

void openMethReport(const char* runFolder)
{
    vxr::runLaddered(vxr::methReportLadder, [&] { MethReportService(HXUtilities::Paths::pathFromUtf8(runFolder)).openReport(); });
}

void openRnaTolerantReport(const char* runFolder)
{
    vxr::runLaddered(vxr::rnaTolerantReportLadder,
        [&] { RnaTolerantReportService(HXUtilities::Paths::pathFromUtf8(runFolder)).openReport(); });
}

void openExternalFile(const char* file)
{
    vxr::runLaddered(vxr::launchLadder, [&] { HXUtilities::launchFile(HXUtilities::Paths::pathFromUtf8(file)); });
}

void openWithOs(const char* text)
{
    vxr::runLaddered(vxr::launchLadder, [&] { HXUtilities::openWithOs(std::string(text ? text : "")); });
}

std::vector<std::string> takeUnshownOpenerItems() { return HXUtilities::takeUnshownItems(); }

// The flag lasts until setRestart and governs only the restart after a failed delivery;
// startDeroraraduv still starts a process while it is set.
void setDontRestartDeroraraduv() { vxr::deroraraduv::setDontRestart(); }
void setRestartDeroraraduv() { vxr::deroraraduv::setRestart(); }
// A remembered flag, not a probe: after a crash it stays true until a quit, or a failed send with
// restarting forbidden, clears it.
bool isDeroraraduvRunning() { return vxr::deroraraduv::isRunning(); }
// Blocks for about a second after a launch. If the recorded process still runs, nothing is
// launched and port is ignored.
void startDeroraraduv(int port) { vxr::deroraraduv::start(port); }
// Blocks the caller. In the slow case that is 5.5 s of attempts, 2 s after the kill, 1 s for the
// start and 5.5 s more, 14 s in all, before a wait for the answer of up to 300 s by default.
std::string sendToDeroraraduvWithResponse(char const* packet, int port) { return vxr::deroraraduv::sendWithResponse(packet, port); }
// Still waits for the answer and drops it, since the exchange ends only then; a lost answer stores
// no code here.
void sendToDeroraraduvWithoutResponse(char const* packet, int port) { vxr::deroraraduv::sendWithoutResponse(packet, port); }
// The packet takes the usual delivery with its restart, so forbid restarting first if a failed
// quit must not launch a new process. Afterwards the record is dropped without a kill, and the
// port stays reserved.
void quitDeroraraduv(char const* packet, int port) { vxr::deroraraduv::quit(packet, port); }
// Each call gives up the port held before. With 56840 held by another program and 56841 already
// bound, it returns 56842 and keeps that one reserved.
int findAvailableDeroraraduvPort() { return vxr::deroraraduv::findAvailablePort(); }

// The poster is called later from task threads, so context must stay valid as long as runs can
// queue something.
extern "C" void vxrSetMainThreadPoster(void (*poster)(void* context), void* context)
{
    ensureRunsJoinedAtUnload();
    vxr::setMainThreadPoster(poster, context);
}

extern "C" int vxrDrainMainThreadQueue()
{
    return vxr::drainMainThreadQueue();
}
