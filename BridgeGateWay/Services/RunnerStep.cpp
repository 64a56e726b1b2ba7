// The logged tool step shared by the runners.
#include "BridgeGateWay/Services/RunnerStep.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "Model/ServicePaths.h"

#include <thread>

namespace Services {

// Runs external tools one logged step at a time, with cancellation checked between steps.
// runLoggedStep returns false only when the run was cancelled before the start; a cancellation
// during the wait still gives true, so callers must ask the terminator again. runCancellableSteps
// does so before each step and once more at the end.
bool runLoggedStep(HXUtilities::Log& log, Terminator& terminator, const StepLaunch& step)
{
    if (step.standardOutputFile)
        log << echo(step.exe, step.arguments, *step.standardOutputFile);
    else
        log << echo(step.exe, step.arguments);
    // The tool writes straight to the log's descriptor, so text still buffered here would land
    // after the tool's output.
    log.flush();
    if (terminator.isCanceled())
        return false;
    const process::paths where = step.workingFolder.empty() ? process::paths(step.exe)
                                                            : process::paths(step.exe, step.workingFolder);
    const int logFile = log.fileDescriptor();
    process::child started;
    // An output file takes precedence over discardStandardOutput when both are set.
    if (step.standardOutputFile)
        started = process::executor().exec(where, step.arguments, process::no_console(),
            process::throw_on_launch_error<ExternalProcessNotFound>(), process::std_out_to_path(*step.standardOutputFile),
            process::std_err_to(logFile));
    else if (step.discardStandardOutput)
        started = process::executor().exec(where, step.arguments, process::no_console(),
            process::throw_on_launch_error<ExternalProcessNotFound>(), process::std_err_to(logFile));
    else
        started = process::executor().exec(where, step.arguments, process::no_console(),
            process::throw_on_launch_error<ExternalProcessNotFound>(), process::std_out_to(logFile),
            process::std_err_to(logFile));
    terminator.checkedWait(started);
    return true;
}

bool runCancellableSteps(Terminator& terminator, ServicePaths& paths, HXUtilities::Log& log,
    std::initializer_list<std::function<void()>> steps, const std::function<void()>& finish)
{
    for (const std::function<void()>& step : steps)
        if (!terminator.isCanceled())
            step();
    // Also catches a cancellation during the last step. An exception from a step passes through,
    // with neither the cancelled marks nor finish.
    if (terminator.isCanceled()) {
        paths.canceled();
        log.canceled();
        return false;
    }
    finish();
    return true;
}

void leaveRunning(const process::child& started)
{
    std::thread([started] {
        // An exception leaving a thread function would terminate the whole application.
        try {
            process::monitor(started).join();
        } catch (...) {
        }
    }).detach();
}

} // namespace Services
