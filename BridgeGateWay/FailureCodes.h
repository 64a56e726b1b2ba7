// The failure codes of the bridge interface and the catch ladders that produce them.
//
// An export that can fail, and every task thread, runs its body inside one ladder: an ordered list
// of catch clauses in which the first clause naming the thrown class or one of its bases decides
// the code. Later clauses name bases of earlier ones, so the order is behaviour. The code goes to
// the one process-wide operation code, which Readweaver reads (and clears) with
// dllOperationFailed right after sessionFailed.
#pragma once

#include <boost/filesystem/exception.hpp>

#include <exception>

namespace vxr {

enum VxrErrorCode {
    NoFailure = 0,
    ApplicationPreferenceFailure = 1,
    PortRangePreferenceFailureCode = 2,
    NotStarted = 3,
    LaunchFailureCode = 4,
    SocketCommFailureCode = 5,
    SocketCreationFailureCode = 6,
    UnknownFilesystemError1 = 7,
    UnknownFilesystemError2 = 8,
    DirectoryDNE = 9,
    NotEnoughSpaceOnDisk = 10,
    PermissionDenied = 11,
    ReadOnlyFileSystem = 12,
    NetworkFilesystemError = 13,
    NotADirectory = 14,
    NoSuchDevice = 15,
    ProcessItemNotFound = 16,
    ProcessFailed = 17,
    ExecutableNotFound = 18,
    ExternalProcessFailed = 19,
    UnsupportedVersion = 20,
    CurrentParamsUnusable = 21,
    ServiceInstallationError = 22,
    SamToolsUnsupportedVersion = 23,
    SamToolsExternalProcessNotFound = 24,
    CufflinksUnsupportedVersion = 25,
    CufflinksExternalProcessNotFound = 26,
    CuffmergeExternalProcessNotFound = 27,
    CuffdiffUnsupportedVersion = 28,
    CuffdiffExternalProcessNotFound = 29,
    CuffquantUnsupportedVersion = 30,
    CuffquantExternalProcessNotFound = 31,
    CuffnormUnsupportedVersion = 32,
    CuffnormExternalProcessNotFound = 33,
    FastQcUnsupportedVersion = 34,
    FastQcExternalProcessNotFound = 35,
    JavaExternalProcessNotFound = 36,
    GsnapReferenceDatabaseInputFileCopyFailed = 37,
    BwaIndexInputFileCopyFailed = 38,
    MaqCopyFileFailure = 39,
    MaqindexProcessFailed = 40,
    MaqProcessFailed = 41,
    SnpReportNotFound = 42,
    MethReportNotFound = 43,
    RnaTolerantReportNotFound = 44,
    GSNAPCopyFileFailure = 45,
    UnsupportedExternalViewer = 46,
    UnknownVXRException = 47,
    OutOfMemoryVXRException = 48,
    // RW Zerodivovav took the packet but its answer never came: it ended (crashed, or someone ended
    // it) before answering, or it kept the answer longer than the link waits. The general 47 told
    // the person nothing of what happened or what to do.
    DeroraraduvAnswerLost = 49,
    // RW Zerodivovav, started again after a first send found nothing listening, still took no
    // connection in all the attempts: nothing was sent. Told apart from 49, where the packet may
    // have arrived.
    DeroraraduvNotListening = 50,
};

// Stores a code in the operation code, overwriting what it held. Safe from any thread.
void storeOperationCode(int code);
// The operation code, reset to 0 in the same atomic step.
int takeOperationCode();

// The code of a file-system error, by its portable condition: ENOSPC 10, ENOENT 9, EACCES 11,
// EROFS 12, ENOTDIR 14, ENODEV 15, ENETDOWN/ENETUNREACH/ENETRESET 13, anything else 7.
int exceptionCodeFromBoostFsErr(const boost::filesystem::filesystem_error& error) noexcept;

// Each ladder maps the exception in flight (std::current_exception()) to its code.
using Ladder = int (*)(std::exception_ptr);
int basicLadder(std::exception_ptr thrown);
int fullLadder(std::exception_ptr thrown);
int viewerLadder(std::exception_ptr thrown);
int maqTaskLadder(std::exception_ptr thrown);
// The reference-database task threads: the input-file copy failure first (37 for GSNAP databases,
// 38 for BWA indexes), so that its own code is stored rather than the general 47.
int gsnapDatabaseTaskLadder(std::exception_ptr thrown);
int bwaIndexTaskLadder(std::exception_ptr thrown);
int snpReportLadder(std::exception_ptr thrown);
int methReportLadder(std::exception_ptr thrown);
int rnaTolerantReportLadder(std::exception_ptr thrown);
int launchLadder(std::exception_ptr thrown);

// Runs body; anything it throws is mapped by ladder and stored. Returns the code (0 on success).
template <class Body>
int runLaddered(Ladder ladder, Body&& body)
{
    try {
        body();
        return 0;
    } catch (...) {
        const int code = ladder(std::current_exception());
        storeOperationCode(code);
        return code;
    }
}

} // namespace vxr
