// Cancellation of the runs of one kind of tool, and the wait for each child they start.
//
// One terminator per kind of runner, shared by all its runs in the process, but every run has a
// slot of its own (keyed by the thread that runs it): its cancel flag and the child it waits for.
//   enroll()        the calling thread's run begins; from now on a cancel reaches it
//   checkedWait(c)  registers c in the slot and waits for it; a non-zero wait status throws
//                   ExternalProcessFailed unless the run was cancelled
//   cancel()        sets the flag of every enrolled run and kills the child each one waits for
//   reset()         the calling thread's run ends; its slot goes
//
// Three faults of a single shared cancel flag are avoided: a cancel with no run enrolled does
// nothing, so it cannot kill the next run; two concurrent runs of one tool have separate flags, so
// the first to end does not clear the other's cancel; and a child is unregistered before it is
// reaped (the wait leaves it a zombie with WNOWAIT), so a cancel never signals a process id that
// the system may already have given to another process. A kill reaches the child's whole
// process group, so grandchildren (tool pipelines, wrapper scripts) stop too.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"

#include <map>
#include <mutex>
#include <thread>

namespace Services {

class Terminator {
public:
    Terminator();
    ~Terminator();
    Terminator(const Terminator&) = delete;
    Terminator& operator=(const Terminator&) = delete;

    void enroll();
    // Throws ExternalProcessFailed for a failing exit of a run that was not cancelled, and
    // std::system_error when the wait itself fails. A child of a cancelled run is killed and
    // reaped at once.
    void checkedWait(process::child const& started);
    // A kill that fails for another reason than a vanished process throws std::system_error.
    void cancel();
    void reset();
    virtual bool isCanceled() const;
    // How many runs are enrolled now.
    std::size_t activeRuns() const;

    // Cancels every run of every terminator in the process (unloading the library does this
    // before it joins the task threads); kill failures are ignored.
    static void cancelAll();

private:
    struct Run {
        pid_t waitingFor = -1;
        bool canceled = false;
    };
    static void killGroup(pid_t leader);

    mutable std::mutex mutex;
    std::map<std::thread::id, Run> runs;
};

// The terminator of each kind of tool runner: one per kind in the process, shared by the runner
// (which waits through it) and the tool's cancel export.
enum class ToolKind {
    Clustal, Muscle, Gsnap, Bwa, BwaIndex, Maq, Velvet, Cufflinks, Cuffmerge, Cuffdiff, Cuffquant, Cuffnorm, FastQc,
    VariantCallingWithSamtools, GsnapReferenceDatabase
};
Terminator& toolTerminator(ToolKind kind);

} // namespace Services
