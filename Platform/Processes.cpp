#include "Platform/Processes.h"

#include "Platform/DesktopOpener.h"
#include "Platform/LaunchedProcesses.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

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
    // Anything else is a document: the desktop's opener shows it, under the opener's own rules
    // (a file that is a program to someone else, or begins as one, is never handed over).
    int opener = 0;
    switch (Platform::OpenDocumentWithDesktop(path, &opener)) {
    case Platform::OpenOutcome::Opened: break;
    case Platform::OpenOutcome::Refused: return permErr;
    case Platform::OpenOutcome::NotFound: return fnfErr;
    case Platform::OpenOutcome::NoOpener: return fnfErr;
    }
    launchParams->launchProcessSN = ProcessSerialNumber{0, UInt32(opener)};
    return noErr;
}
