// The operation code and the catch ladders.
#include "BridgeGateWay/FailureCodes.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ReportServices.h"
#include "BridgeGateWay/VXRException.h"
#include "Utilities/Launch.h"

#include <atomic>
#include <ios>
#include <new>

namespace vxr {

namespace {

// One process-wide code, written by exports on the caller's thread and by task threads. Atomic,
// so that a read-and-reset never loses a code stored between the two steps.
std::atomic<int> vxrDllOperation { 0 };

// The last clauses of every ladder, for a rethrown exception: the data home, the file system,
// this library's own exceptions, and anything else as unknown.
int storageAndOwnClauses()
{
    // A bare throw re-raises the exception being handled, so this function may only be called from
    // inside a catch block; with no exception in flight, throw would end the process through
    // std::terminate.
    try {
        throw;
    } catch (const ExternalDataHomeDNE&) {
        return DirectoryDNE;
    } catch (const std::ios_base::failure&) {
        return UnknownFilesystemError2;
    } catch (const boost::filesystem::filesystem_error& error) {
        return exceptionCodeFromBoostFsErr(error);
    } catch (const VXRException& error) {
        // The library's own exceptions carry their code with them, so a new VXRException subclass
        // needs a clause here or earlier only if type() is not the code to report.
        return error.type();
    } catch (...) {
        // Every ladder ends here for a class that no clause named, std::bad_alloc included, so a
        // ladder returns a code instead of letting the exception out.
        return UnknownVXRException;
    }
}

// Clauses 1 to 11 of the basic ladder, for a rethrown exception.
int basicClauses()
{
    try {
        throw;
    } catch (const Services::UnsupportedVersion&) {
        return UnsupportedVersion;
    } catch (const Services::ExternalProcessNotFound&) {
        return ExecutableNotFound;
    } catch (const Services::ExternalProcessFailed&) {
        return ExternalProcessFailed;
    } catch (const Services::CurrentParamsUnusable&) {
        return CurrentParamsUnusable;
    } catch (const Services::ServiceInstallationError&) {
        return ServiceInstallationError;
    } catch (...) {
        // Inside catch (...) the exception is still the current one, which is what lets
        // storageAndOwnClauses raise it once more and go on matching where this list stopped.
        return storageAndOwnClauses();
    }
}

// The tail that the report and launch ladders share after their own first clauses.
int processTailClauses()
{
    // The service clauses of basicClauses are not consulted on this path: whatever is neither of
    // the two process classes goes straight to the storage clauses.
    try {
        throw;
    } catch (const HXUtilities::ProcessNotFound&) {
        return ProcessItemNotFound;
    } catch (const HXUtilities::ProcessFailed&) {
        return ProcessFailed;
    } catch (...) {
        return storageAndOwnClauses();
    }
}

// A ladder of one class of its own, then the basic ladder's eleven clauses.
template <class First>
int firstThenBasic(std::exception_ptr thrown, int firstCode)
{
    // The class is a template parameter because a catch clause needs its type at compile time. It
    // is tested before the basic clauses, so a First that derives from one of their classes still
    // gets firstCode.
    try {
        std::rethrow_exception(thrown);
    } catch (const First&) {
        return firstCode;
    } catch (...) {
        return basicClauses();
    }
}

// Has the shape of firstThenBasic but continues with the process tail, so the two are not
// interchangeable.
template <class NotFound>
int reportLadder(std::exception_ptr thrown, int notFoundCode)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const NotFound&) {
        return notFoundCode;
    } catch (...) {
        return processTailClauses();
    }
}

} // namespace

void storeOperationCode(int code)
{
    // The last failure wins: if two threads store before the code is taken, only the later code is
    // seen.
    vxrDllOperation.store(code);
}

int takeOperationCode()
{
    // Taking is destructive: after a stored 9, the first call returns 9 and a second returns 0,
    // which reads as NoFailure.
    return vxrDllOperation.exchange(0);
}

int exceptionCodeFromBoostFsErr(const boost::filesystem::filesystem_error& error) noexcept
{
    // The raw value is platform-specific, so it is first translated to its portable condition. On
    // Windows, for example, error 3 (path not found) becomes ENOENT and gives 9, whereas a bare 3
    // compared with the errno constants would mean something else.
    const int condition = error.code().default_error_condition().value();
    const boost::system::error_category& category = error.code().default_error_condition().category();
    // A code without a portable counterpart keeps its own category, and its number could match an
    // errno constant by chance, so it must not reach the switch.
    if (category != boost::system::generic_category())
        return UnknownFilesystemError1;
    switch (condition) {
    case ENOSPC: return NotEnoughSpaceOnDisk;
    case ENOENT: return DirectoryDNE;
    case EACCES: return PermissionDenied;
    case EROFS: return ReadOnlyFileSystem;
    case ENOTDIR: return NotADirectory;
    case ENODEV: return NoSuchDevice;
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET: return NetworkFilesystemError;
    // Portable conditions without a case of their own also end here, such as EEXIST, which gives
    // 7.
    default: return UnknownFilesystemError1;
    }
}

int basicLadder(std::exception_ptr thrown)
{
    try {
        // Rethrowing makes the stored exception the current one, as basicClauses requires. The
        // pointer must not be null.
        std::rethrow_exception(thrown);
    } catch (...) {
        return basicClauses();
    }
}

int fullLadder(std::exception_ptr thrown)
{
    // The tool-specific classes must come before the general service classes. A
    // SamToolsUnsupportedVersion gives 23 here; if basicClauses ran first, a clause for its base
    // class would take it and the tool would be lost from the code.
    try {
        std::rethrow_exception(thrown);
    } catch (const Services::SamToolsUnsupportedVersion&) {
        return SamToolsUnsupportedVersion;
    } catch (const Services::SamToolsExternalProcessNotFound&) {
        return SamToolsExternalProcessNotFound;
    } catch (const Services::CufflinksUnsupportedVersion&) {
        return CufflinksUnsupportedVersion;
    } catch (const Services::CufflinksExternalProcessNotFound&) {
        return CufflinksExternalProcessNotFound;
    } catch (const Services::CuffmergeExternalProcessNotFound&) {
        return CuffmergeExternalProcessNotFound;
    } catch (const Services::CuffdiffUnsupportedVersion&) {
        return CuffdiffUnsupportedVersion;
    } catch (const Services::CuffdiffExternalProcessNotFound&) {
        return CuffdiffExternalProcessNotFound;
    } catch (const Services::CuffquantUnsupportedVersion&) {
        return CuffquantUnsupportedVersion;
    } catch (const Services::CuffquantExternalProcessNotFound&) {
        return CuffquantExternalProcessNotFound;
    } catch (const Services::CuffnormUnsupportedVersion&) {
        return CuffnormUnsupportedVersion;
    } catch (const Services::CuffnormExternalProcessNotFound&) {
        return CuffnormExternalProcessNotFound;
    } catch (const Services::FastQcExternalProcessNotFound&) {
        return FastQcExternalProcessNotFound;
    } catch (const Services::FastQcUnsupportedVersion&) {
        return FastQcUnsupportedVersion;
    } catch (const Services::JavaExternalProcessNotFound&) {
        return JavaExternalProcessNotFound;
    } catch (...) {
        return basicClauses();
    }
}

int viewerLadder(std::exception_ptr thrown)
{
    // Only the viewer exception is special here; everything else gets the same code as in
    // basicLadder.
    return firstThenBasic<Services::ExternalProcessNotRecognized>(thrown, UnsupportedExternalViewer);
}

int maqTaskLadder(std::exception_ptr thrown)
{
    return firstThenBasic<MaqInputFileCopyFailed>(thrown, MaqCopyFileFailure);
}

int gsnapDatabaseTaskLadder(std::exception_ptr thrown)
{
    return firstThenBasic<Services::GsnapReferenceDatabaseInputFileCopyFailed>(thrown, GsnapReferenceDatabaseInputFileCopyFailed);
}

int bwaIndexTaskLadder(std::exception_ptr thrown)
{
    return firstThenBasic<Services::BwaIndexInputFileCopyFailed>(thrown, BwaIndexInputFileCopyFailed);
}

int snpReportLadder(std::exception_ptr thrown)
{
    return reportLadder<SnpReportService::SnpReportNotFound>(thrown, SnpReportNotFound);
}

int methReportLadder(std::exception_ptr thrown)
{
    return reportLadder<MethReportService::MethReportNotFound>(thrown, MethReportNotFound);
}

int rnaTolerantReportLadder(std::exception_ptr thrown)
{
    return reportLadder<RnaTolerantReportService::RnaTolerantReportNotFound>(thrown, RnaTolerantReportNotFound);
}

int launchLadder(std::exception_ptr thrown)
{
    // A missing launch item gives 16, the same code that processTailClauses gives for
    // ProcessNotFound, so the caller cannot tell the two apart by code.
    try {
        std::rethrow_exception(thrown);
    } catch (const HXUtilities::ProcessLaunchItemNotFound&) {
        return ProcessItemNotFound;
    } catch (...) {
        return processTailClauses();
    }
}

} // namespace vxr
