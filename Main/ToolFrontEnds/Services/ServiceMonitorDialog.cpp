#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Platform/Events.h"

#include <chrono>
#include <thread>

namespace {

constexpr long kFinished = 100;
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
    bool done = false;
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
    fState->dialog = nullptr;
}

void ServiceMonitorDialog::OnServiceDone()
{
    SetDismissCommand(fState->cancelRequested ? kCancelled : kFinished, false);
}

bool ServiceMonitorDialog::RunService()
{
    MakeWindowModal();
    dlg.SetInModalLoop(true);
    BeginDialog();
    dlg.Show();
    DisableMenuBar();
    struct Restore {
        ServiceMonitorDialog& dialog;
        ~Restore()
        {
            BridgeSetMainThreadPoster(nullptr, nullptr);
            dialog.dlg.SetInModalLoop(false);
            dialog.RestoreMenuBar();
        }
    } restore{*this};

    BridgeSetMainThreadPoster(&WakeMainThread, nullptr);
    std::shared_ptr<RunState> state = fState;
    {
        ServiceDone done = [state] {
            state->done = true;
            if (state->dialog)
                state->dialog->OnServiceDone();
        };
        fService.Run(done);
    }
    bool cancelledForQuit = false;
    while (!state->done) {
        if (BridgeDrainMainThreadQueue() > 0)
            continue;
        if (gApplication && gApplication->IsRunning()) {
            gApplication->ProcessOneEvent();
            continue;
        }
        // Quitting: no more events are taken, but the tool thread must end before the service
        // and this dialog may go.
        if (!cancelledForQuit) {
            cancelledForQuit = true;
            state->cancelRequested = true;
            fService.Cancel();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fService.CheckForFailure();
    return GetDismissCommand() == kFinished;
}

void ServiceMonitorDialog::HandleCommand(long command)
{
    if (command != kCancelled) {
        DialogController::HandleCommand(command);
        return;
    }
    if (fState->cancelRequested)
        return;
    fState->cancelRequested = true;
    dlg.cancel.Deactivate();
    fService.Cancel();
}
