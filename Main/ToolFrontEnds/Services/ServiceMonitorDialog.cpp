/*
 * Waits on the main thread for one tool service to end. RunServiceToItsEnd starts the service,
 * then drains the bridge's queue and handles events in turn until the completion sets a shared
 * flag. The dialog puts a modal window around that wait. Its Cancel command only asks the service
 * to stop, so the loop goes on until the completion arrives and turns the cancel flag into the
 * dismiss command that RunService reads.
 */
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Platform/Events.h"

#include <chrono>
#include <thread>

namespace {

constexpr long kFinished = 100;
// Doubles as the command HandleCommand takes for a cancel request and as the dismiss command of a
// cancelled run.
constexpr long kCancelled = 101;
const Rect kMonitorBounds{200, 200, 400, 600};
const Rect kCancelRect{150, 270, 170, 370};

// Called by the bridge from its tool thread when a callback waits: wakes the main thread's wait.
void WakeMainThread(void*)
{
    (void)PostEvent(diskEvt, 0);
}

} // namespace

// What the completion reaches: it outlives the dialog.
struct ServiceMonitorDialog::RunState {
    ServiceMonitorDialog* dialog = nullptr;
    bool cancelRequested = false;
};

ServiceMonitorDialog::Dlg::Dlg(CDirector* controller, const std::string& title, const std::string& message)
    : Dialog(controller, kMonitorBounds, title), cancel(GetContents(), this, kCancelRect)
{
    this->message.InitStaticText(GetContents(), this, 340, 60, 30, 30, kSizeFixed, kSizeFixed, -1);
    this->message.SetTextPtr(message.data(), long(message.size()));
}

ServiceMonitorDialog::ServiceMonitorDialog(CDirectorOwner* supervisor, BasicService& service, const std::string& title)
    : DialogController(supervisor), dlg(this, title, service.ToolName() + " is running..."), fService(service),
      fState(std::make_shared<RunState>())
{
    fState->dialog = this;
    SetWindow(&dlg);
}

ServiceMonitorDialog::~ServiceMonitorDialog()
{
    // A completion may still hold the state, and the null keeps it from calling into a dead
    // dialog.
    fState->dialog = nullptr;
}

void ServiceMonitorDialog::OnServiceDone()
{
    // A cancel asked for before the completion arrives wins, even if the tool managed to finish
    // its work.
    SetDismissCommand(fState->cancelRequested ? kCancelled : kFinished, false);
}

bool ServiceMonitorDialog::RunService()
{
    MakeWindowModal();
    dlg.SetInModalLoop(true);
    BeginDialog();
    dlg.Show();
    DisableMenuBar();
    // Undone by a destructor because the run can throw, at its start or at its end, and the menu
    // bar must come back then too.
    struct Restore {
        ServiceMonitorDialog& dialog;
        ~Restore()
        {
            dialog.dlg.SetInModalLoop(false);
            dialog.RestoreMenuBar();
        }
    } restore{*this};

    std::shared_ptr<RunState> state = fState;
    RunServiceToItsEnd(fService, [state] {
        if (state->dialog)
            state->dialog->OnServiceDone();
    }, [state] { state->cancelRequested = true; });
    return GetDismissCommand() == kFinished;
}

void RunServiceToItsEnd(BasicService& service, const std::function<void()>& onDone, const std::function<void()>& onQuitCancel)
{
    // Installed before the start so that the first waiting callback can already wake the event
    // loop, and removed on every way out, exceptions included.
    struct Poster {
        Poster() { BridgeSetMainThreadPoster(&WakeMainThread, nullptr); }
        ~Poster() { BridgeSetMainThreadPoster(nullptr, nullptr); }
    } poster;
    auto finished = std::make_shared<bool>(false);
    {
        ServiceDone done = [finished, onDone] {
            *finished = true;
            if (onDone)
                onDone();
        };
        service.Run(done);
    }
    bool cancelledForQuit = false;
    while (!*finished) {
        // Draining may itself have run the completion, so the flag is tested again before the loop
        // blocks on an event.
        if (BridgeDrainMainThreadQueue() > 0)
            continue;
        if (gApplication && gApplication->IsRunning()) {
            gApplication->ProcessOneEvent();
            continue;
        }
        if (!gApplication) {
            // No event loop (a program without windows): the poster's wake-ups are only waited for.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Quitting: no more events are taken, but the tool thread must end before the service
        // and its owner may go.
        if (!cancelledForQuit) {
            cancelledForQuit = true;
            if (onQuitCancel)
                onQuitCancel();
            service.Cancel();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reached only after the completion, so a tool's failure is thrown on this thread and not in a
    // callback.
    service.CheckForFailure();
}

void ServiceMonitorDialog::HandleCommand(long command)
{
    if (command != kCancelled) {
        DialogController::HandleCommand(command);
        return;
    }
    // Also set by the cancel on quitting, so the service is not cancelled a second time from here.
    if (fState->cancelRequested)
        return;
    fState->cancelRequested = true;
    dlg.cancel.Deactivate();
    fService.Cancel();
}
