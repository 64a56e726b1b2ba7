// The per-run cancellation slots and the wait that never signals a reaped process.
#include "BridgeGateWay/Services/Terminator.h"

#include "BridgeGateWay/Services/Exceptions.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <system_error>
#include <vector>

namespace Services {

namespace {

// Blocks until the child has ended but leaves it unreaped, so its id (and its process group id)
// cannot be reused while a cancel might still signal it.
void waitForEndWithoutReaping(pid_t child)
{
    siginfo_t info {};
    while (::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitid");
    }
}

// Collects the exit status and frees the process id. The result is the raw wait status, not an
// exit code: exit code 1 reads as 256 and death by SIGKILL as 9, so only a comparison with zero is
// meaningful without the W... macros.
int reap(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    return status;
}

struct TerminatorList {
    std::mutex mutex;
    std::vector<Terminator*> all;
};

TerminatorList& terminators()
{
    // The first Terminator constructor completes this static before that terminator is itself
    // complete, so at exit the list is destroyed after every static terminator has removed itself.
    static TerminatorList list;
    return list;
}

} // namespace

Terminator::Terminator()
{
    TerminatorList& list = terminators();
    std::lock_guard lock(list.mutex);
    list.all.push_back(this);
}

Terminator::~Terminator()
{
    TerminatorList& list = terminators();
    std::lock_guard lock(list.mutex);
    std::erase(list.all, this);
}

void Terminator::cancelAll()
{
    TerminatorList& list = terminators();
    // Lock order is the list first, then a terminator's own mutex inside cancel(). Holding the
    // list also keeps a destructor from finishing while its object is being cancelled.
    std::lock_guard lock(list.mutex);
    for (Terminator* terminator : list.all) {
        try {
            terminator->cancel();
        } catch (const std::system_error&) {
        }
    }
}

Terminator& toolTerminator(ToolKind kind)
{
    // Sized by the last enumerator (14 + 1 = 15 slots), so a new kind must be added before
    // GsnapReferenceDatabase or the index runs past the array.
    static Terminator each[int(ToolKind::GsnapReferenceDatabase) + 1];
    return each[int(kind)];
}

void Terminator::killGroup(pid_t leader)
{
    if (::kill(-leader, SIGKILL) == 0 || errno == ESRCH)
        return;
    if (::kill(leader, SIGKILL) == 0 || errno == ESRCH)
        return;
    throw std::system_error(errno, std::generic_category(), "kill");
}

void Terminator::enroll()
{
    std::lock_guard lock(mutex);
    runs.try_emplace(std::this_thread::get_id());
}

void Terminator::checkedWait(process::child const& started)
{
    bool canceledBeforeWait = false;
    {
        std::lock_guard lock(mutex);
        Run& run = runs[std::this_thread::get_id()];
        run.waitingFor = started.id();
        // Registration and this test share one lock: an earlier cancel is seen here, a later one
        // finds the child's id.
        if (run.canceled) {
            canceledBeforeWait = true;
            killGroup(started.id());
        }
    }
    // Waits without the mutex; otherwise cancel() would block until the child ended by itself.
    if (!canceledBeforeWait)
        waitForEndWithoutReaping(started.id());
    {
        std::lock_guard lock(mutex);
        runs[std::this_thread::get_id()].waitingFor = -1;
    }
    const int status = reap(started.id());
    if (canceledBeforeWait)
        return;
    if (status != 0 && !isCanceled())
        throw ExternalProcessFailed();
}

void Terminator::cancel()
{
    std::lock_guard lock(mutex);
    for (auto& [thread, run] : runs) {
        run.canceled = true;
        // A run between two children has -1 here and only gets the flag; its next checkedWait then
        // kills the new child.
        if (run.waitingFor > 0) {
            const pid_t child = run.waitingFor;
            run.waitingFor = -1;
            killGroup(child);
        }
    }
}

void Terminator::reset()
{
    std::lock_guard lock(mutex);
    runs.erase(std::this_thread::get_id());
}

bool Terminator::isCanceled() const
{
    std::lock_guard lock(mutex);
    const auto found = runs.find(std::this_thread::get_id());
    return found != runs.end() && found->second.canceled;
}

std::size_t Terminator::activeRuns() const
{
    std::lock_guard lock(mutex);
    return runs.size();
}

} // namespace Services
