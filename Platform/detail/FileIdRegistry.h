// Internal to Platform: the process-wide table that gives POSIX paths the classic file system's
// numbers. Not for use outside Platform/.
//
// Scheme. Every top-level directory of "/" is a volume, named after that directory and numbered
// -1, -2, ... in the order the process first meets it. Its root directory has the identifier 2
// and the parent 1, as on the classic file system. Every other directory, and every file that
// is asked for a node identifier, gets the next free identifier from 16 up, remembered by path
// for the life of the process, so a path converts to (volume, directory, name) and back without
// loss. Identifiers are not stable across processes and are never stored by this layer.
//
// Names. An FSSpec carries its leaf name as Mac OS Roman of at most 63 bytes, with ':'
// and '/' exchanged (':' separates path components in the classic form). A POSIX name that has
// no such form (characters outside Mac OS Roman, or too long) gets a mangled stand-in:
// "<start of the name>#<identifier in hex><extension>", remembered per directory, so it still
// resolves to the real file within the process. A name written decomposed on disk gets its
// composed form, remembered the same way, unless a composed twin in the directory holds it.
// Remembered names move with renamed and moved paths.
#pragma once

#include "Platform/MacTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::detail {

struct VolumeEntry {
    SInt16 vRefNum;
    std::string rootPath;   // "/home"
    std::string macName;    // Mac OS Roman name, "home"
};

class FileIdRegistry {
public:
    static FileIdRegistry& instance();

    // The volume that holds an absolute, lexically normal path ("/" itself holds none).
    std::optional<VolumeEntry> volumeForPath(const std::string& path);
    std::optional<VolumeEntry> volumeByRefNum(SInt16 vRefNum);
    // Volumes are created on first use: a name that is a top-level directory becomes one.
    std::optional<VolumeEntry> volumeByName(const std::string& macName);
    // Indexed from 1 over the volumes this process has met, the default directory's first.
    std::optional<VolumeEntry> volumeByIndex(int index);

    // Directory identifier of an absolute directory path (2 for a volume root).
    SInt32 directoryId(const std::string& path);
    // Path of a directory identifier on a volume; nothing when the identifier is unknown.
    std::optional<std::string> directoryPath(SInt16 vRefNum, SInt32 dirID);
    // Node identifier of any path: a directory's identifier, or one given to the file.
    SInt32 nodeId(const std::string& path);
    // Moves every identifier under oldPath to newPath after a rename or move.
    void renamed(const std::string& oldPath, const std::string& newPath);

    // The FSSpec name (Mac OS Roman, at most 63 bytes) of a POSIX leaf name in a
    // directory, mangling when needed.
    std::string specNameFor(const std::string& directoryPath, const std::string& posixName);
    // The POSIX leaf name for an FSSpec name in a directory: a remembered name first, else the
    // name converted from Mac OS Roman with '/' and ':' exchanged, else (when that does not
    // exist) an entry of the directory written decomposed whose FSSpec name this is.
    std::string posixNameFor(const std::string& directoryPath, const std::string& macName);

    // FSRef support: a process-wide index for an absolute path, and back.
    UInt32 referenceIndex(const std::string& path);
    std::optional<std::string> referencePath(UInt32 index);

private:
    FileIdRegistry() = default;
};

// Lexically normal absolute form of a path; relative paths are taken from the working
// directory. Symbolic links are not followed: an alias file stays itself.
std::string absolutePath(const std::string& path);
std::string parentPath(const std::string& path);
std::string leafName(const std::string& path);
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace Platform::detail
