// Readweaver's exceptions for the bridge library's failure codes: one class per code from 1 to 50,
// each only its type (a thrown object carries no data), with Readweaver's own message for the code.
// The library never throws across its interface; ThrowBridgeFailures (Bridge/BridgeCalls.h) reads
// the codes it keeps and throws through ThrowVxrExceptionForCode.
//
// The three bases group the rows the way the command handlers catch them: ServiceException (18 to
// 22) completes its sentence with a tool's name, DetailedServiceException (23 to 38) names its tool
// already, and VXRException holds every row. what() is the standard exception's own: the text for
// the user is exceptionMessage().
#pragma once

#include <exception>
#include <string>

class VXRException : public std::exception {
public:
    // The failure code of the class.
    virtual int type() const = 0;
    virtual std::string exceptionMessage() const = 0;
};

class ServiceException : public VXRException {
public:
    // The message, then the tool's name and a full stop, with nothing between them.
    virtual std::string messageFor(const std::string& toolName) const;
};

class DetailedServiceException : public VXRException { };

// code, class, base, message; the messages are in VXRException.cpp.
#define RW_VXR_EXCEPTION_CLASSES(X)                                   \
    X(1, ApplicationPreferenceFailure, VXRException)                  \
    X(2, PortRangePreferenceFailure, VXRException)                    \
    X(3, NotStarted, VXRException)                                    \
    X(4, LaunchFailure, VXRException)                                 \
    X(5, SocketCommFailure, VXRException)                             \
    X(6, SocketCreationFailure, VXRException)                         \
    X(7, UnknownFilesystemError1, VXRException)                       \
    X(8, UnknownFilesystemError2, VXRException)                       \
    X(9, DirectoryDNE, VXRException)                                  \
    X(10, NotEnoughSpaceOnDisk, VXRException)                         \
    X(11, PermissionDenied, VXRException)                             \
    X(12, ReadOnlyFileSystem, VXRException)                           \
    X(13, NetworkFilesystemError, VXRException)                       \
    X(14, NotADirectory, VXRException)                                \
    X(15, NoSuchDevice, VXRException)                                 \
    X(16, ProcessItemNotFound, VXRException)                          \
    X(17, ProcessFailed, VXRException)                                \
    X(18, ExecutableNotFound, ServiceException)                       \
    X(19, ExternalProcessFailed, ServiceException)                    \
    X(20, UnsupportedVersion, ServiceException)                       \
    X(21, CurrentParamsUnusable, ServiceException)                    \
    X(22, ServiceInstallationError, ServiceException)                 \
    X(23, SamToolsUnsupportedVersion, DetailedServiceException)       \
    X(24, SamToolsExternalProcessNotFound, DetailedServiceException)  \
    X(25, CufflinksUnsupportedVersion, DetailedServiceException)      \
    X(26, CufflinksExternalProcessNotFound, DetailedServiceException) \
    X(27, CuffmergeExternalProcessNotFound, DetailedServiceException) \
    X(28, CuffdiffUnsupportedVersion, DetailedServiceException)       \
    X(29, CuffdiffExternalProcessNotFound, DetailedServiceException)  \
    X(30, CuffquantUnsupportedVersion, DetailedServiceException)      \
    X(31, CuffquantExternalProcessNotFound, DetailedServiceException) \
    X(32, CuffnormUnsupportedVersion, DetailedServiceException)       \
    X(33, CuffnormExternalProcessNotFound, DetailedServiceException)  \
    X(34, FastQcUnsupportedVersion, DetailedServiceException)         \
    X(35, FastQcExternalProcessNotFound, DetailedServiceException)    \
    X(36, JavaExternalProcessNotFound, DetailedServiceException)      \
    X(37, GsnapReferenceDatabaseInputFileCopyFailed, DetailedServiceException) \
    X(38, BwaIndexInputFileCopyFailed, DetailedServiceException)      \
    X(39, MaqCopyFileFailure, VXRException)                           \
    X(40, MaqindexProcessFailed, VXRException)                        \
    X(41, MaqProcessFailed, VXRException)                             \
    X(42, SnpReportNotFound, VXRException)                            \
    X(43, MethReportNotFound, VXRException)                           \
    X(44, RnaTolerantReportNotFound, VXRException)                    \
    X(45, GSNAPCopyFileFailure, VXRException)                         \
    X(46, UnsupportedExternalViewer, VXRException)                    \
    X(47, UnknownVXRException, VXRException)                          \
    X(48, OutOfMemoryVXRException, VXRException)                      \
    X(49, DeroraraduvAnswerLost, VXRException)                        \
    X(50, DeroraraduvNotListening, VXRException)

#define RW_VXR_DECLARE_EXCEPTION(code, name, base)         \
    class name : public base {                             \
    public:                                                \
        int type() const override { return code; }         \
        std::string exceptionMessage() const override;     \
    };
RW_VXR_EXCEPTION_CLASSES(RW_VXR_DECLARE_EXCEPTION)
#undef RW_VXR_DECLARE_EXCEPTION

// Product settings that two of the messages name.
std::string SupportTelephone();
std::string JavaDownloadAddress();

// Throws the class of the code's row (by value); returns without effect for any code outside 1 to
// 50, 0 (no failure) and negative values included, so a code the library adds later is ignored.
void ThrowVxrExceptionForCode(int code);
