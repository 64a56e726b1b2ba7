#include "Platform/Processes.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

extern char** environ;

namespace {

constexpr const char* kDesktopOpener = "xdg-open";

void ReapInBackground(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

OSErr LaunchApplication(LaunchParamBlockRec* launchParams)
{
    if (!launchParams || launchParams->launchBlockID != extendedBlock || !launchParams->launchAppSpec)
        return paramErr;
    launchParams->launchProcessSN = ProcessSerialNumber{0, 0};
    std::string path;
    if (const OSErr err = FSSpecToPOSIXPath(launchParams->launchAppSpec, &path); err != noErr)
        return err;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return OSErrFromErrno(errno);
    // An argument vector: the path is one argument whatever characters it holds.
    std::string opener = kDesktopOpener;
    char* arguments[] = {opener.data(), path.data(), nullptr};
    pid_t child = 0;
    const int spawnError = ::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ);
    if (spawnError != 0)
        return OSErrFromErrno(spawnError);
    ReapInBackground(child);
    launchParams->launchProcessSN = ProcessSerialNumber{0, UInt32(child)};
    return noErr;
}
