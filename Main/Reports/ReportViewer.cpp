// The report viewer's launch and the events sent to it.
#include "Main/Reports/ReportViewer.h"

#include "Main/UIExtensions/Alerts.h"
#include "Platform/LaunchedProcesses.h"
#include "Platform/UI/AppleEvents.h"

namespace {

// Starts the report viewer as a process of its own and steers it with Apple events addressed by
// serial number. ShowReportInViewer decides what to do and goes through CallLaunch, CallSetFront,
// CallSend and CallAlert, which prefer an installed replacement over the real function. The number
// behind ReportViewerProcess is the shared state: launchReportViewer stores it, MakeViewerEvent
// addresses events with it, and quitReportViewer resets it.
ReportViewerCalls& Calls()
{
    static ReportViewerCalls calls;
    return calls;
}

OSErr RealSetFront(const ProcessSerialNumber& process) { return SetFrontProcess(&process); }

// The test for an empty member comes first because calling an empty std::function throws.
OSErr CallLaunch() { return Calls().launch ? Calls().launch() : launchReportViewer(); }
OSErr CallSetFront(const ProcessSerialNumber& process) { return Calls().setFront ? Calls().setFront(process) : RealSetFront(process); }
bool CallSend(const Path& path) { return Calls().send ? Calls().send(path) : sendOpenReportEvent(path); }
void CallAlert(const std::string& text)
{
    if (Calls().alert)
        Calls().alert(text);
    else
        ShowMessageAlertString(text);
}

bool IsNone(const ProcessSerialNumber& process) { return process.highLongOfPSN == 0 && process.lowLongOfPSN == 0; }

// An event addressed to the viewer by its serial number.
OSErr MakeViewerEvent(AEEventID id, AppleEvent* event)
{
    AEAddressDesc target;
    // Initialised to a null descriptor so that the dispose below is valid even when AECreateDesc
    // fails.
    AEInitializeDesc(&target);
    const ProcessSerialNumber process = ReportViewerProcess();
    OSErr err = AECreateDesc(typeProcessSerialNumber, &process, sizeof process, &target);
    if (err == noErr)
        err = AECreateAppleEvent(FOUR_CHAR_CODE("aevt"), id, &target, kAutoGenerateReturnID, kAnyTransactionID, event);
    AEDisposeDesc(&target);
    return err;
}

} // namespace

Path ReportViewerExecutablePath() { return PlugInsFolderPath() / "Glancer" / "Glancer"; }

ProcessSerialNumber& ReportViewerProcess()
{
    // Zero once, on first use.
    static ProcessSerialNumber process{0, 0};
    return process;
}

OSErr launchReportViewer()
{
    FSSpec application = static_cast<FSSpec>(ReportViewerExecutablePath());
    LaunchParamBlockRec block{};
    block.launchBlockID = extendedBlock;
    block.launchEPBLength = extendedBlockLen;
    block.launchFileFlags = 0;
    // launchContinue keeps this application running once the viewer has started.
    block.launchControlFlags = launchContinue | launchNoFileFlags;
    // The block holds only a pointer, so the FSSpec has to live until LaunchApplication returns.
    block.launchAppSpec = &application;
    block.launchAppParameters = nullptr;
    const OSErr err = LaunchApplication(&block);
    if (err == noErr)
        ReportViewerProcess() = block.launchProcessSN;
    return err;
}

bool sendOpenReportEvent(const Path& path)
{
    // The reference first: a missing report raises before any event is made.
    const FSRef reference = static_cast<FSRef>(path);
    AppleEvent event;
    AEInitializeDesc(&event);
    OSErr err = MakeViewerEvent(FOUR_CHAR_CODE("odoc"), &event);
    AEDescList files;
    AEInitializeDesc(&files);
    if (err == noErr)
        err = AECreateList(nullptr, 0, false, &files);
    if (err == noErr)
        err = AEPutPtr(&files, 0, typeFSRef, &reference, sizeof reference);
    if (err == noErr)
        err = AEPutParamDesc(&event, keyDirectObject, &files);
    // AEPutParamDesc copied the list into the event, so the list can go before the send.
    AEDisposeDesc(&files);
    if (err == noErr)
        err = AESend(&event, nullptr, kAENoReply, kAENormalPriority, kNoTimeOut, nullptr, nullptr);
    AEDisposeDesc(&event);
    return err == noErr;
}

OSErr quitReportViewer()
{
    if (IsNone(ReportViewerProcess()))
        return 0;
    AppleEvent event;
    AEInitializeDesc(&event);
    OSErr err = MakeViewerEvent(FOUR_CHAR_CODE("quit"), &event);
    if (err == noErr)
        err = AESend(&event, nullptr, kAENoReply, kAENormalPriority, 0, nullptr, nullptr);
    AEDisposeDesc(&event);
    // Forgotten even when the send failed, so a second quit returns 0 and the next report launches
    // again.
    ReportViewerProcess() = ProcessSerialNumber{0, 0};
    return err;
}

void ShowReportInViewer(Path path)
{
    // With no viewer recorded, the short circuit skips CallSetFront. If both sends fail, the order
    // is launch, send, launch, send, alert.
    if (IsNone(ReportViewerProcess()) || CallSetFront(ReportViewerProcess()) != noErr)
        (void)CallLaunch();
    if (CallSend(path))
        return;
    (void)CallLaunch();
    if (!CallSend(path))
        CallAlert("Unable to display Glancer");
}

void SetReportViewerCalls(ReportViewerCalls calls) { Calls() = std::move(calls); }
