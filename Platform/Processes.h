// Launching another application: LaunchApplication with the extended launch block. A program file
// (a regular file this user may execute) is started itself with no arguments, and the launched
// process is watched (LaunchedProcesses.h). Any other application file is a document, handed to
// the desktop's opener under its rules (DesktopOpener.h): one argument of an argument vector,
// never through a shell, and never a file that is a program to someone else or begins as one.
//
// Not supported: launch parameters (Apple events sent at launch), the memory sizes, and bringing
// the launched process to the front; the control flags are kept in the block but change nothing
// here. The serial number of the launched process holds its process id (the program's, or the
// opener's) in its low long.
#pragma once

#include "Platform/Files.h"
#include "Platform/MacTypes.h"

struct ProcessSerialNumber {
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
};

typedef UInt16 LaunchFlags;
constexpr LaunchFlags launchContinue = 0x4000;
constexpr LaunchFlags launchNoFileFlags = 0x0800;
constexpr LaunchFlags launchUseMinimum = 0x0400;
constexpr LaunchFlags launchDontSwitch = 0x0200;
constexpr LaunchFlags launchInhibitDaemon = 0x0080;

// 'LC' and the length of the extended block's fields after launchEPBLength.
constexpr UInt16 extendedBlock = 0x4C43;
constexpr UInt32 extendedBlockLen = 32;

struct LaunchParamBlockRec {
    UInt32 reserved1;
    UInt16 reserved2;
    UInt16 launchBlockID;
    UInt32 launchEPBLength;
    UInt16 launchFileFlags;
    LaunchFlags launchControlFlags;
    FSSpec* launchAppSpec;
    ProcessSerialNumber launchProcessSN;
    UInt32 launchPreferredSize;
    UInt32 launchMinimumSize;
    UInt32 launchAvailableSize;
    void* launchAppParameters;
};

// Starts the opener on the block's application file and fills launchProcessSN. paramErr for a
// block that is not an extended one or names no file; fnfErr when the file does not exist or no
// opener can be started; the errno of a program's failed start as its classic code
// (OSErrFromErrno); permErr for a document the opener refuses. The opener is reaped in the background, so no
// finished child lingers.
OSErr LaunchApplication(LaunchParamBlockRec* launchParams);
