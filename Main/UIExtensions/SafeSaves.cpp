/*
 * Puts finished bytes on disk and readies names and targets for project saves. WriteFileReplacing
 * does the writing and reports through result codes. SaveNoticeTextToFile wraps it, folding
 * exceptions into the same kind of code and alerting the user. The two project functions write no
 * contents: one forms a name, the other checks or creates the file that name stands for.
 */
#include "Main/UIExtensions/SafeSaves.h"

#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FileHelpers.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OSErr ErrorFromErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return dskFulErr;
    case EACCES:
    case EPERM:
    case EROFS: return permErr;
    // The temporary file is opened with O_CREAT, so a missing entry means its folder, not the file
    // itself.
    case ENOENT:
    case ENOTDIR: return dirNFErr;
    default: return ioErr;
    }
}

} // namespace

OSErr WriteFileReplacing(const Path& path, const std::string& bytes, OSType type, OSType creator)
{
    // lstat looks at a link itself, where stat would follow it and accept a link to a regular
    // file.
    struct stat existing {};
    if (::lstat(path.utf8().c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return fBsyErr; // never rename over a folder, a link or a device
    // It sits in the target's folder because rename cannot cross volumes. Only the first 64 bytes
    // of the name are used, which bounds the length added to the unique part.
    const Path temporary = path.parent() / ("." + path.fileName().substr(0, 64) + "." + Path::uniqueName().utf8() + ".tmp");
    const int fd = ::open(temporary.utf8().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return ErrorFromErrno(errno);
    std::size_t written = 0;
    int failure = 0;
    // write may take fewer bytes than asked, so each pass continues from the count already
    // written; an interrupted call is simply repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failure = errno;
            break;
        }
        written += std::size_t(n);
    }
    // Synced before the rename, so the target's name does not come to stand for data still waiting
    // to be written.
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    // Closed even after a failure, but the first error is the one kept.
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && std::rename(temporary.utf8().c_str(), path.utf8().c_str()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(temporary.utf8().c_str());
        return ErrorFromErrno(failure);
    }
    path.setFileType(type);
    path.setFileCreator(creator);
    return noErr;
}

std::int32_t SaveNoticeTextToFile(const Path& path, const std::string& text, OSType creator)
{
    std::int32_t code = 0;
    try {
        code = WriteFileReplacing(path, text, FOUR_CHAR_CODE("TEXT"), creator);
    } catch (const std::exception& error) {
        code = ErrorCodeFromException(&error);
    }
    // Codes 0 and 1 are both quiet, and 1 is returned as 0. A full disk, -34, is reported and
    // returned.
    if (code > 1 || code < 0)
        ReportErrorCode(code);
    return code == 1 ? 0 : code;
}

std::string DefaultProjectSaveName(const std::string& windowTitle)
{
    const auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return windowTitle.size() >= s.size() && windowTitle.compare(windowTitle.size() - s.size(), s.size(), s) == 0;
    };
    // Only these two spellings count: "map.rwp" stays, while "map.Rwp" becomes "map.Rwp.RWP".
    return endsWith(".RWP") || endsWith(".rwp") ? windowTitle : windowTitle + ".RWP";
}

OSErr PrepareProjectSaveTarget(const Path& folder, const std::string& name, FSSpec* spec)
{
    // An existing file stays as it is: deleting it here would lose the project if the save
    // then failed. Only a new name is created.
    OSErr error = FSSpecFromPOSIXPath((folder / name).utf8(), spec);
    struct stat existing {};
    if (error == noErr && ::lstat((folder / name).utf8().c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        error = fBsyErr; // a folder or a link there cannot take the project
    // fnfErr means that the folder was found and the name is free, so *spec is already usable for
    // creating the file.
    if (error == fnfErr)
        error = FSpCreate(spec, kApplicationCreator, kProjectType, 0);
    if (error == bdNamErr) {
        ShowMessageAlert("Unable to save file to the selected destination because the filename is too long or "
                         "contains invalid characters.  Please try saving again with a different name.");
    } else if (error != noErr) {
        ShowMessageAlert("Unable to save the file to the selected destination.  The volume may be full, locked, or "
                         "you may not have permission to write this this location.  Please choose another location.");
    }
    return error;
}
