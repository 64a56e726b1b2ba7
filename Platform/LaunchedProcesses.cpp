// Launched children and their liveness; the folder of launch-event sockets.
#include "Platform/LaunchedProcesses.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace {

struct LaunchedTable {
    std::mutex mutex;
    // Process id -> still running. An ended child stays in the table (as not running) until the
    // same id is launched again, so a reused id of a stranger is never taken for it.
    std::map<pid_t, bool> running;
};

LaunchedTable& table()
{
    static LaunchedTable* launched = new LaunchedTable; // outlives the watcher threads
    return *launched;
}

bool privateFolder(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0077) == 0;
}

} // namespace

namespace Platform {

bool IsCurrentProcess(const ProcessSerialNumber& process)
{
    return process.highLongOfPSN == 0 && (process.lowLongOfPSN == 2 || process.lowLongOfPSN == UInt32(::getpid()));
}

bool ProcessIsRunning(const ProcessSerialNumber& process)
{
    if (IsCurrentProcess(process))
        return true;
    if (process.highLongOfPSN != 0 || process.lowLongOfPSN == 0 || process.lowLongOfPSN > UInt32(INT32_MAX))
        return false;
    const pid_t id = pid_t(process.lowLongOfPSN);
    {
        std::lock_guard lock(table().mutex);
        const auto found = table().running.find(id);
        if (found != table().running.end())
            return found->second;
    }
    return ::kill(id, 0) == 0 || errno == EPERM;
}

std::string ProcessAppleEventSocketPath(pid_t process, std::string* error)
{
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && privateFolder(runtime)) {
        folder = runtime;
    } else {
        folder = "/tmp/readweaver-events-" + std::to_string(::geteuid());
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = std::string(std::strerror(errno)) + ": " + folder;
            return {};
        }
        // Someone else's folder, or one others may enter, would let them answer in our place.
        if (!privateFolder(folder)) {
            if (error)
                *error = "not a private folder: " + folder;
            return {};
        }
    }
    return folder + "/psn-" + std::to_string(process) + ".sock";
}

namespace detail {

void WatchLaunchedProcess(pid_t child)
{
    {
        std::lock_guard lock(table().mutex);
        table().running[child] = true;
    }
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard lock(table().mutex);
        table().running[child] = false;
    }).detach();
}

}  // namespace detail

}  // namespace Platform

OSErr SetFrontProcess(const ProcessSerialNumber* process)
{
    if (!process)
        return paramErr;
    return Platform::ProcessIsRunning(*process) ? OSErr(noErr) : procNotFound;
}
