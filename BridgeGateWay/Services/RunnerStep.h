// One logged tool step of a runner: the command line goes into the run log, then the tool runs
// with its output in the log (or a file) and is waited for through the runner's terminator.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/Terminator.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <initializer_list>
#include <optional>

class ServicePaths;

namespace Services {

struct StepLaunch {
    boost::filesystem::path exe;
    process::args arguments;
    // Empty: the executable's own folder.
    boost::filesystem::path workingFolder;
    // Standard output into this file (created or truncated) instead of the log.
    std::optional<boost::filesystem::path> standardOutputFile;
    // Standard output to /dev/null instead of the log (standard error still goes to the log).
    bool discardStandardOutput = false;
};

// A run's place in its tool's terminator for as long as the runner lives; as a runner's first
// member it also leaves the terminator when a later member's construction throws, so no stale
// slot (perhaps already cancelled) waits for the next run on a thread with the same id.
class TerminatorEnrollment {
public:
    explicit TerminatorEnrollment(Terminator& terminator) : terminator(terminator) { terminator.enroll(); }
    ~TerminatorEnrollment() { terminator.reset(); }
    TerminatorEnrollment(const TerminatorEnrollment&) = delete;
    TerminatorEnrollment& operator=(const TerminatorEnrollment&) = delete;

private:
    Terminator& terminator;
};

// Writes the command line (Services::echo) and flushes; when the run is already cancelled returns
// false without starting anything. Otherwise starts the tool (ExternalProcessNotFound when it
// cannot start) and waits with checkedWait (ExternalProcessFailed for a failing uncancelled exit);
// returns true.
bool runLoggedStep(HXUtilities::Log& log, Terminator& terminator, const StepLaunch& step);

// The common body of a run: each step, unless the run has been cancelled by then; then a cancelled
// run marks its folders and its log cancelled and returns false, and any other calls finish (the
// result callback) and returns true. The caller marks the log completed.
bool runCancellableSteps(Terminator& terminator, ServicePaths& paths, HXUtilities::Log& log,
    std::initializer_list<std::function<void()>> steps, const std::function<void()>& finish);

// A viewer started for the user runs on; a thread of its own collects it when it ends, so that
// no zombie is left.
void leaveRunning(const process::child& started);

} // namespace Services
