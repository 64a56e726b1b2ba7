// Standard folders on the XDG directories.
#include "Platform/Folders.h"

#include "Platform/detail/FileIdRegistry.h"
#include "Platform/detail/FileWrites.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// An unset variable reads as an empty one, since std::string cannot be built from getenv's null.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// HOME is taken as it stands, even when relative; only an unset or empty one becomes /tmp.
std::string home()
{
    std::string h = environment("HOME");
    return h.empty() ? "/tmp" : h;
}

// An XDG base directory: the variable when it holds an absolute path, else the fallback.
std::string baseDirectory(const char* variable, const std::string& fallback)
{
    std::string value = environment(variable);
    // A relative value is ignored, not joined to anything: XDG_CACHE_HOME=cache with
    // HOME=/home/ann gives /home/ann/.cache.
    return !value.empty() && value[0] == '/' ? value : home() + "/" + fallback;
}

// XDG_<NAME>_DIR from user-dirs.dirs ("$HOME/Documents" or an absolute path), else the fallback.
std::string userDirectory(const std::string& key, const std::string& fallback)
{
    // When the file cannot be opened the loop never runs and the fallback is used.
    std::ifstream in(baseDirectory("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        // Only a line that starts with the key and its "=" counts, so indented or commented-out
        // entries are passed over.
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // For example, "$HOME/Papers" has lost its quotes above, loses the five characters of
        // $HOME here, and becomes /home/ann/Papers when HOME is /home/ann.
        if (value.rfind("$HOME", 0) == 0)
            value = home() + value.substr(5);
        // A relative or empty value does not end the search; a later line with the same key may
        // still supply the path.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return home() + "/" + fallback;
}

// Shared by FindFolder and FSFindFolder: resolves the type, then checks the disk. An existing
// non-directory gives dirNFErr even with createFolder set; an unknown type gives fnfErr.
OSErr locateFolder(OSType folderType, Boolean createFolder, std::string& path)
{
    std::optional<std::string> found = Platform::StandardFolderPath(folderType);
    if (!found)
        return fnfErr;
    path = Platform::detail::absolutePath(*found);
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? noErr : dirNFErr;
    if (!createFolder)
        return fnfErr;
    int failure = Platform::detail::makeDirectories(path);
    return failure ? OSErrFromErrno(failure) : noErr;
}

}  // namespace

namespace Platform {

std::optional<std::string> StandardFolderPath(OSType folderType)
{
    switch (folderType) {
    case kPreferencesFolderType: return baseDirectory("XDG_CONFIG_HOME", ".config");
    case kApplicationSupportFolderType: return baseDirectory("XDG_DATA_HOME", ".local/share");
    case kCachedDataFolderType: return baseDirectory("XDG_CACHE_HOME", ".cache");
    case kTemporaryFolderType:
    case kChewableItemsFolderType: {
        std::string tmp = environment("TMPDIR");
        return !tmp.empty() && tmp[0] == '/' ? tmp : std::string("/tmp");
    }
    case kDocumentsFolderType: return userDirectory("XDG_DOCUMENTS_DIR", "Documents");
    case kDesktopFolderType: return userDirectory("XDG_DESKTOP_DIR", "Desktop");
    case kCurrentUserFolderType: return home();
    case kTrashFolderType: return baseDirectory("XDG_DATA_HOME", ".local/share") + "/Trash/files";
    default: return std::nullopt;
    }
}

}  // namespace Platform

OSErr FindFolder(SInt16, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID)
{
    std::string path;
    OSErr error = locateFolder(folderType, createFolder, path);
    if (error != noErr)
        return error;
    FSSpec spec;
    error = FSSpecFromPOSIXPath(path, &spec);
    if (error != noErr)
        return error;
    // The folder's own identifier: look it up through the catalogue by its fsSpec.
    CInfoPBRec pb{};
    Str63 name;
    std::memcpy(name, spec.name, sizeof name);
    pb.dirInfo.ioNamePtr = name;
    pb.dirInfo.ioVRefNum = spec.vRefNum;
    // The lookup starts from the parent's ID plus the name; the call replaces ioDrDirID with the
    // folder's own ID, which foundDirID receives below.
    pb.dirInfo.ioDrDirID = spec.parID;
    error = PBGetCatInfoSync(&pb);
    if (error != noErr)
        return error;
    // Reached only when every step succeeded, so on an error the caller's variables are untouched;
    // either pointer may be null.
    if (foundVRefNum)
        *foundVRefNum = spec.vRefNum;
    if (foundDirID)
        *foundDirID = pb.dirInfo.ioDrDirID;
    return noErr;
}

OSErr FSFindFolder(SInt16, OSType folderType, Boolean createFolder, FSRef* foundRef)
{
    std::string path;
    OSErr error = locateFolder(folderType, createFolder, path);
    if (error != noErr)
        return error;
    return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), foundRef, nullptr);
}
