// The child process runner.
#include "DeroraraduvGUI/Searches/ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// Starts programs with fork and exec, waits for them and lets another thread kill them. An
// ArgumentList goes to echo() for the log text and to launch() for the argv. The pid that launch()
// returns has to go to either waitForChild() or ChildProcessGuard::attachAndWait(), since these
// reap the child. The guard shares the pid and the cancel request between the threads under its
// mutex.
extern char** environ;

namespace Services {

ArgumentList& ArgumentList::operator<<(const std::string& argument)
{
    items.push_back(argument);
    return *this;
}

ArgumentList& ArgumentList::operator<<(int value) { return *this << std::to_string(value); }

ArgumentList& ArgumentList::operator<<(double value)
{
    char text[64];
    // 17 significant digits let a double survive the trip through text unchanged.
    std::snprintf(text, sizeof text, "%.*g", 17, value);
    return *this << std::string(text);
}

ArgumentList& ArgumentList::operator<<(const ArgumentList& more)
{
    items.insert(items.end(), more.items.begin(), more.items.end());
    return *this;
}

std::string echo(const std::string& executable, const ArgumentList& arguments)
{
    std::string text = "Command-line:\n\"";
    for (char c : executable) {
        // A path /opt/a&b/blastn comes out as "/opt/a&&b/blastn". The arguments below are joined
        // unescaped, so one that holds a blank looks like two in this text.
        if (c == '"' || c == '&')
            text += '&';
        text += c;
    }
    text += "\" ";
    for (const auto& argument : arguments.arguments())
        text += argument + " ";
    return text + "\n\n";
}

namespace {

[[noreturn]] void throwErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Only async-signal-safe calls from here to exec.
[[noreturn]] void childFailed(int errorPipe, bool reporting)
{
    if (reporting) {
        // errno is copied first because write() may change it. _exit() below skips the exit
        // handlers and the stdio buffers copied from the parent, which exit() would run and flush
        // a second time.
        const int number = errno;
        [[maybe_unused]] ssize_t written = write(errorPipe, &number, sizeof number);
    }
    _exit(127);
}

} // namespace

pid_t launch(const std::string& executable, const std::string& workingFolder, const ArgumentList& arguments,
    int outputDescriptor, int errorDescriptor, bool reporting)
{
    // The pointers refer to the strings of executable and arguments, which outlive the call. The
    // vector is filled before the fork because another thread may hold the allocator's lock at
    // that moment, and the child could then hang in push_back.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& argument : arguments.arguments())
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const int input = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (input < 0 || sink < 0) {
        const int saved = errno;
        if (input >= 0)
            close(input);
        if (sink >= 0)
            close(sink);
        errno = saved;
        throwErrno("cannot open /dev/zero or /dev/null");
    }
    const int output = outputDescriptor >= 0 ? outputDescriptor : sink;
    const int error = errorDescriptor >= 0 ? errorDescriptor : sink;

    int errorPipe[2] = { -1, -1 };
    if (reporting && pipe2(errorPipe, O_CLOEXEC) != 0) {
        close(input);
        close(sink);
        throwErrno("cannot create the launch pipe");
    }

    const pid_t pid = fork();
    if (pid < 0) {
        const int saved = errno;
        close(input);
        close(sink);
        if (reporting) {
            close(errorPipe[0]);
            close(errorPipe[1]);
        }
        errno = saved;
        throwErrno("fork failed");
    }
    if (pid == 0) {
        if (chdir(workingFolder.c_str()) != 0 && reporting)
            childFailed(errorPipe[1], reporting);
        // Raise the three to descriptors above 2 first, so that dup2 onto 0..2 cannot overwrite one
        // that is still needed.
        const int inputCopy = fcntl(input, F_DUPFD_CLOEXEC, 3);
        const int outputCopy = fcntl(output, F_DUPFD_CLOEXEC, 3);
        const int errorCopy = fcntl(error, F_DUPFD_CLOEXEC, 3);
        if (inputCopy < 0 || outputCopy < 0 || errorCopy < 0 || dup2(inputCopy, 0) < 0 || dup2(outputCopy, 1) < 0
            || dup2(errorCopy, 2) < 0)
            childFailed(errorPipe[1], reporting);
        // Nothing of the parent's but 0..2 reaches the program (the error pipe closes at exec).
        if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            for (int descriptor = 3; descriptor < 1024; ++descriptor) {
                if (descriptor != errorPipe[1])
                    close(descriptor);
            }
        }
        // A parent that ignores SIGPIPE would hand that on through exec; the program gets the default.
        signal(SIGPIPE, SIG_DFL);
        // execve does not search PATH, and a relative executable is resolved against
        // workingFolder, since chdir has already run.
        execve(executable.c_str(), argv.data(), environ);
        childFailed(errorPipe[1], reporting);
    }

    close(input);
    close(sink);
    if (reporting) {
        // The parent's write end must go before the read, or the pipe would never reach its end
        // and the read would block after a successful exec.
        close(errorPipe[1]);
        int number = 0;
        ssize_t got;
        do {
            got = read(errorPipe[0], &number, sizeof number);
        } while (got < 0 && errno == EINTR);
        close(errorPipe[0]);
        // A read of 0 bytes means that exec closed the pipe, so the program runs. A whole int is
        // the child's errno, for example ENOENT for a missing program.
        if (got == ssize_t(sizeof number) && number != 0) {
            waitpid(pid, nullptr, 0); // the failed child ends at once; leave no zombie
            throw ExternalProcessNotFound();
        }
    }
    return pid;
}

namespace {

// Waits for the child to end without reaping it (it stays a zombie, so its pid cannot be reused).
void waitForEnd(pid_t pid)
{
    siginfo_t info {};
    while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR)
            throwErrno("waitid failed");
    }
}

int reap(pid_t pid)
{
    // The raw wait status is returned: exit code 1 gives 256 and death by SIGKILL gives 9. Only a
    // normal exit with code 0 gives 0.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throwErrno("waitpid failed");
    }
    return status;
}

} // namespace

void waitForChild(pid_t pid)
{
    if (reap(pid) != 0)
        throw ExternalProcessFailed();
}

} // namespace Services

void ChildProcessGuard::cancel()
{
    std::lock_guard lock(mutex);
    cancelRequest = true;
    // With no child attached only the request is kept, and attachAndWait() acts on it later. ESRCH
    // means there is no such process left to stop, so it is no error.
    if (child != -1 && kill(child, SIGKILL) != 0 && errno != ESRCH)
        throw std::system_error(errno, std::generic_category(), "kill failed");
}

void ChildProcessGuard::reset()
{
    std::lock_guard lock(mutex);
    cancelRequest = false;
    child = -1;
}

bool ChildProcessGuard::cancelRequested() const
{
    std::lock_guard lock(mutex);
    return cancelRequest;
}

void ChildProcessGuard::attachAndWait(pid_t pid)
{
    {
        // Storing the pid and testing the request under one lock closes the gap between them: a
        // cancel either finds the pid or has left its request here.
        std::lock_guard lock(mutex);
        child = pid;
        if (cancelRequest)
            kill(pid, SIGKILL);
    }
    // The wait runs without the mutex, otherwise cancel() would block until the child had ended by
    // itself.
    Services::waitForEnd(pid);
    bool cancelled;
    {
        std::lock_guard lock(mutex);
        child = -1; // detached before the reap: no cancel can signal this pid from now on
        // Read under the same lock as the detach, so a cancel that comes later does not excuse a
        // child that failed on its own.
        cancelled = cancelRequest;
    }
    const int status = Services::reap(pid);
    if (status != 0 && !cancelled)
        throw Services::ExternalProcessFailed();
}
