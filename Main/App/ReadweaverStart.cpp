// The entry point's sequence (see the header). Failures during initialisation end the process
// with the alert of their kind (runProtected); failures of single commands are the run loop's,
// which hands only a lost companion on to here.
#include "Main/App/ReadweaverStart.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Framework/CChore.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/ToolFrontEnds/Services/ExternalDataPane.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/HeapMemory.h"
#include "Platform/Processes.h"
#include "Platform/Resources.h"
#include "Platform/Screen/Screen.h"
#include "Platform/UI/AppleEventSocket.h"
#include "Platform/UI/AppleEvents.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Windows.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

std::string folderOfProgram()
{
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    std::string path(self, std::size_t(n));
    return path.substr(0, path.rfind('/'));
}

// The open-documents event for the files (the open-application event for none), sent to this
// process, which handles it at once through the switchboard's handlers. A file that cannot be
// named is reported on the standard error and left out.
void sendStartupEvent(const std::vector<std::string>& paths)
{
    AEDescList files{typeNull, nullptr};
    AECreateList(nullptr, 0, false, &files);
    long count = 0;
    for (const std::string& path : paths) {
        char resolved[PATH_MAX];
        FSSpec spec{};
        if (!::realpath(path.c_str(), resolved) || FSSpecFromPOSIXPath(resolved, &spec) != noErr) {
            std::fprintf(stderr, "Readweaver: cannot open %s\n", path.c_str());
            continue;
        }
        AEPutPtr(&files, 0, typeFSS, &spec, sizeof spec);
        ++count;
    }
    AppleEvent event{typeNull, nullptr};
    ProcessSerialNumber self{0, kCurrentProcess};
    AEAddressDesc target{typeNull, nullptr};
    AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target);
    AECreateAppleEvent(kCoreEventClass, count ? kAEOpenDocuments : kAEOpenApplication, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
    if (count)
        AEPutParamDesc(&event, keyDirectObject, &files);
    AppleEvent reply{typeNull, nullptr};
    OSErr err = AESend(&event, &reply, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr);
    // The handler's failure comes back in the reply: a project that cannot be opened is said so,
    // and the program goes on with what it has.
    SInt32 handlerError = 0;
    DescType type;
    Size size;
    if (AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &handlerError, sizeof handlerError, &size) == noErr && handlerError)
        err = OSErr(handlerError);
    if (err != noErr)
        std::fprintf(stderr, "Readweaver: the start-up event failed (%d)\n", int(err));
    AEDisposeDesc(&reply);
    AEDisposeDesc(&event);
    AEDisposeDesc(&target);
    AEDisposeDesc(&files);
}

// SIGTERM (a session's logout) or SIGHUP ends the program as a script's "quit discard" does: there
// is nobody left to answer a save question, so each project closes without one, and an untitled
// project's scratch file goes with it. Before, the signal ended the process where it stood and left
// the scratch files in the temporary folder.
void quitAskingNothing()
{
    ProcessSerialNumber self{0, kCurrentProcess};
    AEAddressDesc target{typeNull, nullptr};
    AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target);
    AppleEvent event{typeNull, nullptr};
    AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
    const DescType discard = FOUR_CHAR_CODE("no  ");
    AEPutParamPtr(&event, keyAESaveOptions, typeEnumerated, &discard, sizeof discard);
    AppleEvent reply{typeNull, nullptr};
    if (const OSErr err = AESend(&event, &reply, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr))
        std::fprintf(stderr, "Readweaver: could not quit when asked to end (%d)\n", int(err));
    AEDisposeDesc(&reply);
    AEDisposeDesc(&event);
    AEDisposeDesc(&target);
}

// Scripts reach the program through its socket in the user's runtime folder; without one the
// program runs on, unscripted, and says why once.
void startScripting()
{
    std::string error;
    const std::string path = Platform::DefaultAppleEventSocketPath("Readweaver", &error);
    if (path.empty() || !Platform::StartAppleEventSocket(path, &error))
        std::fprintf(stderr, "Readweaver: scripting is unavailable: %s\n", error.c_str());
}

// Files dropped on a window from the desktop; failures are shown as the run loop shows them, never
// passed into the window system's loop.
void takeDroppedFiles(WindowRecord* window, const std::vector<std::string>& paths)
{
    try {
        if (HasTheGelApp() && Platform::IsLiveWindow(window))
            (void)TheGelApp()->ReceiveFilesDropped(window, paths);
    } catch (const CException& e) {
        if (e.code != 1 && e.code != -128)
            TheGelApp()->ReportError(e.code, e.detail);
    } catch (const std::exception&) {
        TheGelApp()->ReportError(-50, 8);
    }
}

// A drop is taken in by the run loop, after the event it is in: the window system hands it over
// from inside its own loop, where nothing the import shows (its progress notice, an alert that
// the project is full) can ever be answered, so such an alert stayed unshown and the program
// hung in it.
class DroppedFilesChore final : public CChore {
public:
    DroppedFilesChore(WindowRecord* window, std::vector<std::string> paths) : window_(window), paths_(std::move(paths)) {}
    void Perform(long*) override { takeDroppedFiles(window_, paths_); }

private:
    WindowRecord* window_;
    std::vector<std::string> paths_;
};

void receiveDroppedFiles(WindowRecord* window, const std::vector<std::string>& paths)
{
    if (!HasTheGelApp())
        return;
    TheGelApp()->AddUrgentChore(new DroppedFilesChore(window, paths));
    // The run loop may be asleep until its next idle time: a null event wakes it to the chore.
    (void)PostEvent(nullEvent, 0);
}

void hideDialogWindows()
{
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        if (GetWindowKind(w) == dialogKind)
            HideWindow(w);
}

enum class Ending { WithExit, WithoutExit };

// The entry point's handlers around start-up and the run loop, the first clause that matches
// answering:
// - a lost companion (SocketCommFailure): its message, then the quit with its save questions; a
//   quit the person refuses (a save question cancelled) goes back to the run loop, without the
//   companion, rather than throwing the work away;
// - any other companion failure (LaunchFailure at start-up...): its message, and the program ends
//   without the exit clean-up;
// - a CException (the user's cancel and the silent code 1 say nothing): alert 129 with item 17 of
//   the framework's error texts;
// - any other standard exception: the exception alert with the same context text, then the menu
//   title's highlight goes and every dialog window is hidden.
Ending runProtected(CGelApp& app, const std::function<void()>& body)
{
    std::function<void()> step = body;
    for (;;) {
        try {
            step();
            return Ending::WithExit;
        } catch (const SocketCommFailure& failure) {
            HiliteMenu(0);
            ShowMessageAlertString(failure.exceptionMessage());
            if (app.CloseForQuit())
                return Ending::WithExit;
            ForgetLostCompanionHandedOn();
            step = [&app] { app.RunEventLoop(); };
        } catch (const VXRException& failure) {
            HiliteMenu(0);
            ShowMessageAlertString(failure.exceptionMessage());
            return Ending::WithoutExit;
        } catch (const CException& e) {
            if (e.code != 1 && e.code != -128)
                (void)ShowIndexedStringAlert(4002, 17);
            return Ending::WithExit;
        } catch (const std::exception& e) {
            (void)ReportException(&e, 4002, 17);
            HiliteMenu(0);
            hideDialogWindows();
            return Ending::WithExit;
        }
    }
}

}  // namespace

int RunReadweaver(int argc, char** argv)
{
    // Before any thread starts: the assembly's workers, each in an arena of its own, left the
    // blocks they freed resident in every one (a 28,000-read assembly peaked 170 MB higher on four
    // processors); two arenas keep the workers' allocations as quick on fourteen.
    Platform::LimitHeapArenas(2);
    std::string why;
    if (Platform::StartScreen(argc, argv, &why) == Platform::ScreenMode::NoDisplay) {
        std::fprintf(stderr, "Readweaver: %s\n", why.c_str());
        return 1;
    }
    std::string resources = Platform::FindApplicationResources();
    if (resources.empty() || Platform::OpenApplicationResources(resources) == 0) {
        std::fprintf(stderr, "Readweaver: cannot find its resources (Readweaver.rwres beside the program or in ../Resources)\n");
        Platform::StopScreen();
        return 1;
    }
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            paths.emplace_back(argv[i]);

    auto app = std::make_unique<CGelApp>();
    SetTheGelApp(app.get());
    // Lets the platform finish bringing the process up before the first real look at the queue.
    FlushEvents(everyEvent, 0);
    EventAvail(0, nullptr);
    EventAvail(0, nullptr);
    Handle version = GetResource(FOUR_CHAR_CODE("vers"), 1);

    // The "External Data" page lives with the tool front ends, above the preferences.
    RegisterPreferencePaneMaker(13, [] { return new ExternalDataPane; });
    const Ending ending = runProtected(*app, [&app, &paths] {
        app->InitGelApp(folderOfProgram());
        app->FinishStartUp();
        // The companion comes up with the program, so that its views answer the first tool
        // command at once. A companion that cannot come up (not installed, no free port, no
        // connection back) is told now, with its own message, and the program ends: the first
        // tool command would have found it missing anyway.
        BridgeStart();
        CheckBridgeCall();
        startScripting();
        Platform::SetFileDropHandler(receiveDroppedFiles);
        Platform::SetDragTrackingHandler(ProjectDragTracker);
        Platform::SetEndRequestHandler(quitAskingNothing);
        sendStartupEvent(paths);
        app->RunEventLoop();
    });
    Platform::SetFileDropHandler(nullptr);
    Platform::SetDragTrackingHandler(nullptr);
    Platform::SetEndRequestHandler(nullptr);
    Platform::StopAppleEventSocket();
    BridgeStop();
    // A companion failure other than the lost link ends the program without the exit's farewells:
    // no exit log entry, the report viewer not asked to quit.
    if (ending == Ending::WithExit)
        app->Exit();
    else
        app->ExitWithoutFarewells();
    app.reset();
    if (version)
        ReleaseResource(version);
    Platform::StopScreen();
    return 0;
}
