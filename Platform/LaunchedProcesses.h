// The processes this program launched (LaunchApplication), SetFrontProcess over them, and where a
// launched program listens for the Apple events its launcher sends it.
//
// A process serial number of a launched program holds its process id in the low long (the high
// long is 0). A launched child is reaped by a watcher thread as soon as it ends, so it is known to
// be gone without a zombie lingering and without mistaking a later process that reuses the id.
//
// Launch events: a program that accepts events from the program that launched it listens at
// ProcessAppleEventSocketPath(its own process id); the launcher reaches it there by the serial
// number alone. The folder is $XDG_RUNTIME_DIR when it is a private folder of this user, else
// /tmp/readweaver-events-<uid> (made with mode 0700); another user's folder, or one others may
// enter, is refused with an empty answer.
//
// Not supported: bringing another process's windows to the front (the launched program raises
// its own window when an event arrives), processes of other users.
#pragma once

#include "Platform/MacTypes.h"
#include "Platform/Processes.h"

#include <string>
#include <sys/types.h>

constexpr OSErr procNotFound = -600;

// noErr when the process runs (this process, or one launched by it that has not ended, or another
// live process of this user), procNotFound otherwise.
OSErr SetFrontProcess(const ProcessSerialNumber* process);

namespace Platform {

// Whether the serial number names this process: {0, kCurrentProcess (2)} or its own process id.
bool IsCurrentProcess(const ProcessSerialNumber& process);
// Whether the process runs; a launched child counts as ended once it has ended.
bool ProcessIsRunning(const ProcessSerialNumber& process);
// The socket path of a process's launch events; empty (with error set) when no private folder.
std::string ProcessAppleEventSocketPath(pid_t process, std::string* error);

namespace detail {
// Called by LaunchApplication for every child it starts directly.
void WatchLaunchedProcess(pid_t child);
}  // namespace detail

}  // namespace Platform
