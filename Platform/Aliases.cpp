// Alias records and alias files (symbolic links).
#include "Platform/Aliases.h"

#include "Platform/MacMemory.h"
#include "Platform/detail/FileIdRegistry.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Packs paths into tagged handles, turns them back into an FSSpec, and follows symbolic links on
// disk. Both record makers go through makeRecord and differ in the kind byte, by which
// ResolveAlias later picks the path syntax. ResolveAliasFile uses no records: it converts the
// FSSpec to a POSIX path, walks the links there and converts back.
constexpr char kMagic[4] = {'R', 'W', 'a', 'l'};
constexpr UInt8 kVersion = 1;
constexpr UInt8 kPosixPath = 1;
constexpr UInt8 kColonPath = 2;
constexpr std::size_t kHeader = 6;
constexpr int kMaxLinks = 16;

OSErr makeRecord(UInt8 kind, const std::string& path, AliasHandle* alias)
{
    if (!alias)
        return paramErr;
    // The path length is not stored; ResolveAlias derives it from the handle's size. The handle
    // must therefore be exactly header plus path: 6 + 13 = 19 bytes for "tmp:run:a.rwp".
    Handle h = NewHandle(Size(kHeader + path.size()));
    if (!h)
        return MemError();
    std::memcpy(*h, kMagic, 4);
    (*h)[4] = static_cast<char>(kVersion);
    (*h)[5] = static_cast<char>(kind);
    std::memcpy(*h + kHeader, path.data(), path.size());
    *alias = h;
    return noErr;
}

}  // namespace

OSErr ResolveAliasFile(FSSpec* theSpec, Boolean resolveAliasChains, Boolean* targetIsFolder, Boolean* wasAliased)
{
    if (!theSpec)
        return paramErr;
    if (wasAliased)
        *wasAliased = false;
    std::string path;
    OSErr error = FSSpecToPOSIXPath(theSpec, &path);
    if (error != noErr)
        return error;
    bool aliased = false;
    for (int links = 0;; ++links) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0)
            return OSErrFromErrno(errno);
        if (!S_ISLNK(info.st_mode)) {
            if (targetIsFolder)
                *targetIsFolder = S_ISDIR(info.st_mode);
            break;
        }
        // links counts the links already followed, so sixteen are followed and a seventeenth gives
        // up, which also ends a loop.
        if (links == kMaxLinks)
            return fnfErr;
        // Some links, such as those in /proc, report size 0, hence the fallback. readlink adds no
        // terminator, so its count sets the length.
        std::string target(std::size_t(info.st_size > 0 ? info.st_size : 4096), '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return OSErrFromErrno(errno);
        target.resize(std::size_t(n));
        // A relative target starts from the link's own folder, not the working folder: /tmp/a
        // pointing to b means /tmp/b.
        if (target.empty() || target[0] != '/')
            target = Platform::detail::parentPath(path) + "/" + target;
        path = Platform::detail::absolutePath(target);
        aliased = true;
        if (!resolveAliasChains) {
            struct stat targetInfo;
            // lstat does not follow links, so a target that is itself a link is reported as no
            // folder.
            if (::lstat(path.c_str(), &targetInfo) != 0)
                return OSErrFromErrno(errno);
            if (targetIsFolder)
                *targetIsFolder = S_ISDIR(targetInfo.st_mode);
            break;
        }
    }
    // The caller's FSSpec is replaced only after the new path has converted, so a failure leaves
    // it as it was.
    if (aliased) {
        FSSpec resolved;
        error = FSSpecFromPOSIXPath(path, &resolved);
        if (error != noErr)
            return error;
        *theSpec = resolved;
    }
    if (wasAliased)
        *wasAliased = aliased;
    return noErr;
}

OSErr NewAlias(const FSSpec*, const FSSpec* target, AliasHandle* alias)
{
    std::string path;
    OSErr error = FSSpecToPOSIXPath(target, &path);
    if (error != noErr)
        return error;
    return makeRecord(kPosixPath, path, alias);
}

OSErr NewAliasMinimalFromFullPath(SInt16 fullPathLength, const void* fullPath, ConstStr32Param, ConstStr31Param,
                                  AliasHandle* alias)
{
    if (fullPathLength <= 0 || !fullPath)
        return paramErr;
    return makeRecord(kColonPath, std::string(static_cast<const char*>(fullPath), std::size_t(fullPathLength)), alias);
}

OSErr ResolveAlias(const FSSpec*, AliasHandle alias, FSSpec* target, Boolean* wasChanged)
{
    if (wasChanged)
        *wasChanged = false;
    if (!alias || !target)
        return paramErr;
    Size size = GetHandleSize(alias);
    if (MemError() != noErr || size < Size(kHeader) || std::memcmp(*alias, kMagic, 4) != 0
        || static_cast<UInt8>((*alias)[4]) != kVersion)
        return paramErr;
    UInt8 kind = static_cast<UInt8>((*alias)[5]);
    std::string path(*alias + kHeader, std::size_t(size) - kHeader);
    if (kind == kPosixPath)
        return FSSpecFromPOSIXPath(path, target);
    if (kind != kColonPath)
        return paramErr;
    // A Str255 keeps its length in one byte. Creating a record does not check this limit, so a
    // longer colon path fails here.
    if (path.size() > 255)
        return bdNamErr;
    Str255 name;
    name[0] = static_cast<unsigned char>(path.size());
    std::memcpy(name + 1, path.data(), path.size());
    return FSMakeFSSpec(0, 0, name, target);
}
