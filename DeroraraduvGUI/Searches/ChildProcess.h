// Running outside programs (blastn, blast_formatter, muscle) as child processes on a worker thread,
// stoppable from the GUI thread through a ChildProcessGuard.
//
// Launch: fork, then in the child: change into the working folder, standard input from the given
// descriptor or /dev/zero, standard output and error to the given descriptors or /dev/null, every other
// descriptor closed at exec (close_range), exec with the parent's environment. Everything the child
// needs is prepared before the fork. The reporting launch learns through a close-on-exec pipe whether
// the exec (or the change of folder) failed and then throws ExternalProcessNotFound.
//
// Guard: cancel() sets the request and kills the attached child; attachAndWait(pid) kills at once when
// the request came first, otherwise waits. The child is waited for without reaping it first, the pid
// is detached under the mutex, and only then reaped: a cancel can never signal a pid that has been
// reaped (and perhaps reused by an unrelated process).
#pragma once

#include "DeroraraduvGUI/Sessions/ServiceResult.h"

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Services {
class ExternalProcessNotFound : public ExternalProcessError {
public:
    ExternalProcessNotFound() : ExternalProcessError("std::exception") {}
};
class ExternalProcessFailed : public ExternalProcessError {
public:
    ExternalProcessFailed() : ExternalProcessError("std::exception") {}
};

// One argument per entry. Doubles become "%.17g" text (10.0 -> "10", 0.1 -> "0.10000000000000001").
class ArgumentList {
public:
    ArgumentList() = default;
    ArgumentList(std::initializer_list<std::string> arguments) : items(arguments) {}
    ArgumentList& operator<<(const std::string& argument);
    ArgumentList& operator<<(const char* argument) { return *this << std::string(argument); }
    ArgumentList& operator<<(int value);
    ArgumentList& operator<<(double value);
    ArgumentList& operator<<(const ArgumentList& more);
    const std::vector<std::string>& arguments() const { return items; }

private:
    std::vector<std::string> items;
};

// "Command-line:\n\"<path>\" <arg> <arg> \n\n", with '"' and '&' in the path escaped by '&'.
std::string echo(const std::string& executable, const ArgumentList& arguments);

// Starts the program; the child's pid. Reporting launch: ExternalProcessNotFound when the program
// cannot be executed or the folder entered. Plain launch: such a child ends with status 127.
// outputDescriptor / errorDescriptor: -1 for /dev/null. Fork failures throw std::system_error.
pid_t launch(const std::string& executable, const std::string& workingFolder, const ArgumentList& arguments,
    int outputDescriptor, int errorDescriptor, bool reporting);

// Waits for the child and reaps it; ExternalProcessFailed for a non-zero status or a signal.
void waitForChild(pid_t pid);
} // namespace Services

class ChildProcessGuard {
public:
    ChildProcessGuard() = default;
    ChildProcessGuard(const ChildProcessGuard&) = delete;
    ChildProcessGuard& operator=(const ChildProcessGuard&) = delete;

    void cancel();
    void reset();
    // Waits for the child; a failed end after a cancel request returns normally.
    void attachAndWait(pid_t pid);
    bool cancelRequested() const;

private:
    mutable std::mutex mutex;
    pid_t child = -1;
    bool cancelRequest = false;
};
