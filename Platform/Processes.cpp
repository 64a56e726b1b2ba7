#include "Platform/Processes.h"

#include "Platform/LaunchedProcesses.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // A program file runs itself: the launched process is the program, so its serial number
    // reaches it (SetFrontProcess, launch events). Only a regular file that we may execute.
    if (S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0) {
        char* programArguments[] = {path.data(), nullptr};
        pid_t program = 0;
        const int programError = ::posix_spawn(&program, path.c_str(), nullptr, nullptr, programArguments, environ);
        if (programError != 0)
            return OSErrFromErrno(programError);
        Platform::detail::WatchLaunchedProcess(program);
        launchParams->launchProcessSN = ProcessSerialNumber{0, UInt32(program)};
        return noErr;
    }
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
