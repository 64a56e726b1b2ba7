// The modal run of one tool service: "<tool> is running..." with a Cancel button while the main
// thread waits in a nested event loop for the run's end, then the run's failure raised and
// whether the run finished (true) or was cancelled (false).
//
// While it runs, the bridge's callbacks and the completion are delivered on the main thread: the
// monitor installs a poster that wakes the event loop (an event of kind 7, which nothing handles),
// and drains the bridge's queue between events. So a result callback that edits project items never
// races the main thread, and the completion never reaches a destroyed dialog: it reaches shared
// state that outlives the dialog.
//
// The wait ends only when the completion has come. If the application is told to quit meanwhile,
// the run is cancelled and the wait goes on (without events) until the tool thread has ended.
// A service whose start fails throws from Run; the completion then never comes and is not waited for.
#pragma once

#include "Main/Framework/CText.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/ToolFrontEnds/Services/BasicService.h"

#include <functional>
#include <memory>
#include <string>

// The wait every modal run shares: starts the service, delivers the bridge's callbacks on this
// thread and takes events until the completion has come (onDone runs then), then raises the run's
// failure. When the application quits meanwhile the run is cancelled (onQuitCancel first) and the
// wait goes on without events until the tool thread has ended; a program without an application
// object only waits.
void RunServiceToItsEnd(BasicService& service, const std::function<void()>& onDone,
                        const std::function<void()>& onQuitCancel);

class ServiceMonitorDialog : public DialogController {
public:
    ServiceMonitorDialog(CDirectorOwner* supervisor, BasicService& service, const std::string& title);
    ~ServiceMonitorDialog() override;

    // True only when the run finished without a cancel; failures are thrown.
    bool RunService();
    void HandleCommand(long command) override;

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const std::string& title, const std::string& message);
        CStaticText message;
        CancelButton cancel;
    };
    Dlg dlg;

    struct RunState;

private:
    void OnServiceDone();

    BasicService& fService;
    std::shared_ptr<RunState> fState;
};
