// The file manager over POSIX. Every call resolves its fsSpec to a path through the
// identifier registry, acts with POSIX calls, and maps errno to the classic result codes.
// Open files live in one table of reference numbers, each with its own mark (reads and writes
// use pread/pwrite at the mark, so two reference numbers on one file never disturb each other).
#include "Platform/Files.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Endian.h"
#include "Platform/MacRoman.h"
#include "Platform/PascalStrings.h"
#include "Platform/detail/FileIdRegistry.h"
#include "Platform/detail/FileWrites.h"
#include "Platform/detail/FinderInfoStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

using Platform::detail::FileIdRegistry;
using Platform::detail::VolumeEntry;
using Platform::detail::absolutePath;
using Platform::detail::joinPath;
using Platform::detail::leafName;
using Platform::detail::parentPath;

// Pass errno on before another call can overwrite it; several callers save it in a local first.
// The mapping can't be reversed, since different errors share a code: ENOSPC, EDQUOT and EFBIG
// give dskFulErr. A value not listed here becomes ioErr.
OSErr OSErrFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EEXIST: return dupFNErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dskFulErr;
    case EIO: return ioErr;
    case ENAMETOOLONG:
    case EILSEQ: return bdNamErr;
    case EACCES:
    case EPERM: return permErr;
    case EROFS: return wPrErr;
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY: return fBsyErr;
    case ENOMEM: return memFullErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case EBADF: return rfNumErr;
    case EINVAL: return paramErr;
    case EISDIR: return notAFileErr;
    case EXDEV: return diffVolErr;
    case ENODEV:
    case ENXIO: return nsvErr;
    case ELOOP: return bdNamErr;
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN: return volOffLinErr;
    default: return ioErr;
    }
}

namespace {

// Longest name in one component, counted in bytes of the classic name. resolve checks it before
// the registry turns the name into a POSIX one, which may have another length.
constexpr std::size_t kMaxSpecName = 63;

// ---------------------------------------------------------------------------------------------
// Resolving FSSpec records to paths.

struct Location {
    std::string path;        // absolute path of the object
    std::string macName;     // its FSSpec name
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    // False together with fnfErr from locate. The other fields are still filled in then, so the
    // location can be used to create the object.
    bool exists = false;
};

// Asked afresh on each call, so a change of the process's working directory moves the default
// directory at once.
std::string workingDirectory() { return absolutePath("."); }

// stat follows symbolic links, so a link to a folder counts as a folder here. A missing path or a
// failed stat answers false.
bool isDirectoryPath(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file without any write permission bit is what the toolbox calls locked: it refuses writing,
// deleting and renaming whoever asks, the superuser included.
bool isLocked(const struct stat& info) { return !S_ISDIR(info.st_mode) && (info.st_mode & 0222) == 0; }

// lstat looks at the link itself. Linux gives symbolic links full permission bits, so a link
// doesn't count as locked even when the file it points to is.
bool isLockedPath(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && isLocked(info);
}

// lstat again: a link whose target is gone still occupies its name, so it exists for the purposes
// of naming and replacing.
bool pathExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Fills the location of an object from its absolute path and its parent directory.
OSErr locate(const std::string& path, Location& out)
{
    FileIdRegistry& registry = FileIdRegistry::instance();
    std::optional<VolumeEntry> volume = registry.volumeForPath(path);
    if (!volume)
        return bdNamErr;  // "/" itself is not inside any volume
    out.path = path;
    out.vRefNum = volume->vRefNum;
    // A volume root has no parent folder within its volume. It gets fsRtParID and the volume's
    // name, the pair that resolve turns back into the root; other objects get their folder's
    // identifier and a name the registry gives for that folder.
    if (path == volume->rootPath) {
        out.parID = fsRtParID;
        out.macName = volume->macName;
    } else {
        std::string directory = parentPath(path);
        out.parID = registry.directoryId(directory);
        out.macName = registry.specNameFor(directory, leafName(path));
    }
    // Checked last, so that fnfErr comes with a complete location. FSpCreate, FSpDirCreate and
    // FSMakeFSSpec depend on that for objects that don't exist yet.
    out.exists = pathExists(path);
    return out.exists ? noErr : fnfErr;
}

// Empty pieces are kept, because resolve reads them as a step to the parent: "a::b" gives "a", ""
// and "b". Even an empty text gives one (empty) piece, so front() and back() may be used on the
// result.
std::vector<std::string> splitComponents(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t colon = text.find(':', start);
        parts.emplace_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    return parts;
}

// The heart of FSMakeFSSpec: volume, directory and a name (leaf, partial or full path) to a
// location. Answers noErr, fnfErr (parent exists), dirNFErr, nsvErr or bdNamErr.
OSErr resolve(SInt16 vRefNum, SInt32 dirID, std::string_view macName, Location& out)
{
    FileIdRegistry& registry = FileIdRegistry::instance();
    std::string name(macName);
    // A zero byte would end the path early when it goes to POSIX through c_str(), and the call
    // would act on a different object.
    if (name.find('\0') != std::string::npos)
        return bdNamErr;

    // A colon makes a name a full path unless it comes first: "Disk:Folder:File" starts at a
    // volume, ":Folder:File" starts at the given directory, and "File" is a plain leaf.
    bool fullPath = !name.empty() && name[0] != ':' && name.find(':') != std::string::npos;
    if (dirID == fsRtParID && !name.empty() && name.find(':') == std::string::npos)
        fullPath = true;  // the root's parent holds the volumes by name
    std::string current;
    std::vector<std::string> components;

    if (fullPath) {
        // One closing colon carries no component of its own. "Disk:" becomes "Disk", which leaves
        // no components after the volume name is taken off, so the result is the volume's root.
        if (name.back() == ':')
            name.pop_back();
        components = splitComponents(name);
        std::optional<VolumeEntry> volume = registry.volumeByName(components.front());
        if (!volume)
            return nsvErr;
        current = volume->rootPath;
        components.erase(components.begin());
    } else {
        if (dirID == fsRtParID)
            return bdNamErr;
        // Directory 0 means the default one. With no volume given, or with the volume that holds
        // the working directory, that is the working directory; for another volume it is that
        // volume's root.
        if (dirID == 0) {
            std::string cwd = workingDirectory();
            std::optional<VolumeEntry> cwdVolume = registry.volumeForPath(cwd);
            if (vRefNum == 0 || (cwdVolume && cwdVolume->vRefNum == vRefNum)) {
                current = cwd;
            } else {
                std::optional<VolumeEntry> volume = registry.volumeByRefNum(vRefNum);
                if (!volume)
                    return nsvErr;
                current = volume->rootPath;
            }
        } else {
            SInt16 volumeRef = vRefNum;
            if (volumeRef == 0) {
                std::optional<VolumeEntry> cwdVolume = registry.volumeForPath(workingDirectory());
                volumeRef = cwdVolume ? cwdVolume->vRefNum : 0;
            }
            // Checked before the directory lookup, so an unknown volume answers nsvErr and is not
            // mistaken for a missing directory.
            if (!registry.volumeByRefNum(volumeRef))
                return nsvErr;
            std::optional<std::string> directory = registry.directoryPath(volumeRef, dirID);
            // An identifier can outlive its folder, so a path known to the registry still has to
            // be a directory on disk now.
            if (!directory || !isDirectoryPath(*directory))
                return dirNFErr;
            current = *directory;
        }
        // The leading colon and one closing colon are dropped before splitting. ":a:b" gives "a"
        // and "b"; ":" gives no components and means the directory itself; ":::" shrinks to ":",
        // which splits into two empty pieces and climbs two levels.
        if (!name.empty()) {
            if (name[0] == ':')
                name.erase(0, 1);
            if (!name.empty() && name.back() == ':')
                name.pop_back();
            // "::" loses both colons and would look the same as ":". Testing the original text
            // keeps its meaning: splitting the empty rest gives one empty component, hence one
            // step up.
            if (!name.empty() || macName == "::")
                components = splitComponents(name);
        }
    }

    // Walk every component but the last; an empty one climbs to the parent ("::").
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const std::string& component = components[i];
        if (component.empty()) {
            // A volume's root is the top of its tree; climbing further would leave the volume, so
            // it answers dirNFErr.
            if (registry.volumeForPath(current)->rootPath == current)
                return dirNFErr;
            current = parentPath(current);
            continue;
        }
        if (component.size() > kMaxSpecName)
            return bdNamErr;
        // The path grows one component at a time because the registry maps a name within its
        // containing folder. Each step must be an existing directory, so a missing folder gives
        // dirNFErr and just the last component may give fnfErr.
        std::string next = joinPath(current, registry.posixNameFor(current, component));
        if (!isDirectoryPath(next))
            return dirNFErr;
        current = next;
    }

    // No name left to apply, as with an empty name or "Disk:": the answer is the directory reached
    // so far.
    if (components.empty())
        return locate(current, out);
    const std::string& last = components.back();
    // An empty last component is one more climb. This is where "::" ends up, as the loop above
    // leaves the last component alone.
    if (last.empty()) {
        if (registry.volumeForPath(current)->rootPath == current)
            return dirNFErr;
        return locate(parentPath(current), out);
    }
    if (last.size() > kMaxSpecName)
        return bdNamErr;
    std::string posixName = registry.posixNameFor(current, last);
    // These are ordinary names to the classic side, but a POSIX path would take them as the folder
    // itself or its parent. The test is on the mapped name, since that is what goes into the path.
    if (posixName == "." || posixName == "..")
        return bdNamErr;
    return locate(joinPath(current, posixName), out);
}

OSErr resolveSpec(const FSSpec* spec, Location& out)
{
    if (!spec)
        return paramErr;
    // The length byte can say up to 255 while the field holds 63 characters, so the length is
    // capped to keep the read inside the record. parID then serves as the directory, and a record
    // with fsRtParID names a volume.
    std::string name(reinterpret_cast<const char*>(spec->name + 1), std::min<std::size_t>(spec->name[0], 63));
    return resolve(spec->vRefNum, spec->parID, name, out);
}

// The reverse of resolveSpec. The record must not be null; callers check that first. The path
// isn't stored, so later calls work it out again from these three fields.
void fillSpec(const Location& location, FSSpec* spec)
{
    spec->vRefNum = location.vRefNum;
    spec->parID = location.parID;
    StringToPascal(location.macName, spec->name, sizeof spec->name);
}

// ---------------------------------------------------------------------------------------------
// Simulated volumes (tests).

std::mutex& simulationMutex()
{
    // A static inside the function is built at its first use, so the mutex and the table below are
    // ready even when another file's static initialisation calls in.
    static std::mutex mutex;
    return mutex;
}
std::map<SInt16, VolumeSimulation>& simulations()
{
    static std::map<SInt16, VolumeSimulation> table;
    return table;
}
// Hands out a copy, so the caller can go on using it after the lock is released and the table has
// changed or been cleared.
std::optional<VolumeSimulation> simulationOf(SInt16 vRefNum)
{
    std::lock_guard lock(simulationMutex());
    auto it = simulations().find(vRefNum);
    if (it == simulations().end())
        return std::nullopt;
    return it->second;
}

// ---------------------------------------------------------------------------------------------
// Open files.

struct OpenFork {
    // Owned by the table entry: openPath stores it and FSClose closes it. Copies of this record
    // must not close it.
    int fd = -1;
    // The permission asked for. What was granted is in canRead and canWrite, which can be less:
    // fsCurPerm on a locked file leaves canWrite false.
    SInt8 permission = fsRdPerm;
    bool canRead = false;
    bool canWrite = false;
    // Needed by FlushVol to find the folder to sync, so moveObject rewrites it when the file or a
    // folder above it moves.
    std::string path;
    // Device and inode together identify the file whatever name it was opened by, so a second link
    // to it is recognised as the same file.
    dev_t device = 0;
    ino_t inode = 0;
    // The next read or write position. The descriptor's own offset isn't used. It is 64 bits wide
    // so that sums with an offset or a count can be compared with the 32-bit limit without
    // overflowing.
    SInt64 mark = 0;
};

struct FileTable {
    // Guards both members below. It isn't recursive: code that holds it, including a function run
    // by withFork, must not call openPath, isOpenAnywhere, noteDirectoryChanged or another
    // function that locks it.
    std::mutex mutex;
    // freeReferenceNumber relies on this map being sorted by reference number.
    std::map<SInt16, OpenFork> forks;
    std::set<std::string> directoriesToSync;  // changed since the last FlushVol
};

FileTable& fileTable()
{
    static FileTable table;
    return table;
}

// Takes the table's lock itself, so call it with the lock released. A folder changed several times
// is recorded once, as this is a set.
void noteDirectoryChanged(const std::string& directory)
{
    FileTable& table = fileTable();
    std::lock_guard lock(table.mutex);
    table.directoriesToSync.insert(directory);
}

// The caller holds the table's lock. Keys come in ascending order, so the first one that differs
// from the candidate marks a gap: with 2, 3 and 5 in use the answer is 4. A closed number is
// therefore soon given out again.
SInt16 freeReferenceNumber(const FileTable& table)
{
    // Reference numbers start at 2 and never reach 0, which callers use for "closed".
    SInt16 candidate = 2;
    for (const auto& [refNum, fork] : table.forks) {
        if (refNum != candidate)
            break;
        // Stops before the increment could overflow SInt16. The 0 returned tells openPath that no
        // number is left.
        if (candidate == INT16_MAX)
            return 0;
        ++candidate;
    }
    return candidate;
}

OSErr openPath(const std::string& path, SInt8 permission, SInt16* refNum)
{
    if (!refNum)
        return paramErr;
    *refNum = 0;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return OSErrFromErrno(errno);
    if (S_ISDIR(info.st_mode))
        return notAFileErr;

    // fsCurPerm is left out on purpose of the rule: it takes whatever access is granted, so a
    // locked file opens for reading below and does not answer permErr here.
    bool wantWrite = permission == fsWrPerm || permission == fsRdWrPerm || permission == fsRdWrShPerm;
    if (wantWrite && isLocked(info))
        return permErr;
    FileTable& table = fileTable();
    // Held until the new entry is in the table. If it were released between the search for a
    // writer and the insertion, two threads could both find no writer and both open the file for
    // writing.
    std::lock_guard lock(table.mutex);
    // One exclusive writer per file: a second request to write gets opWrErr and the number already
    // open. fsRdWrShPerm skips this, so shared writers can join, and readers aren't affected
    // either way.
    if (wantWrite && permission != fsRdWrShPerm) {
        for (const auto& [existing, fork] : table.forks) {
            if (fork.device == info.st_dev && fork.inode == info.st_ino && fork.canWrite) {
                *refNum = existing;  // as the toolbox does, name the path already open
                return opWrErr;
            }
        }
    }

    int flags = O_CLOEXEC;
    bool canRead = true, canWrite = false;
    switch (permission) {
    case fsRdPerm: flags |= O_RDONLY; break;
    case fsWrPerm: flags |= O_WRONLY; canRead = false; canWrite = true; break;
    case fsRdWrPerm:
    case fsRdWrShPerm: flags |= O_RDWR; canWrite = true; break;
    case fsCurPerm: flags |= O_RDWR; canWrite = true; break;
    default: return paramErr;
    }
    // Pipes, sockets and devices are refused before opening, since reads and writes at a mark need
    // a file with positions.
    if (!S_ISREG(info.st_mode))
        return notAFileErr;
    // Opened without waiting: something put in the file's place since the look above (a pipe
    // waits in open for a writer) is found by the look at what was opened.
    flags |= O_NONBLOCK;
    int fd = -1;
    if (permission == fsCurPerm && isLocked(info))
        errno = EACCES;  // a locked file: fall back to reading below
    else
        fd = ::open(path.c_str(), flags);
    // The second attempt is for refused write access alone. Another failure, such as running out
    // of descriptors, goes on to the error mapping. canWrite is cleared so that FSWrite and SetEOF
    // refuse the reference number later.
    if (fd < 0 && permission == fsCurPerm && (errno == EACCES || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        canWrite = false;
    }
    if (fd < 0) {
        // Write access refused: a locked file or a read-only volume answer their own codes.
        if (errno == EROFS)
            return wrPermErr;
        if (errno == EACCES && wantWrite)
            return afpAccessDenied;
        return OSErrFromErrno(errno);
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notAFileErr;
    }
    // The identity stored below comes from the descriptor and not from the earlier look at the
    // path, which may have named a different file by the time of the open.
    info = opened;
    // Reads and writes of a plain file wait as they always did.
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Until the entry is stored nothing else owns the descriptor, so the failure path closes it
    // here or it would leak.
    SInt16 number = freeReferenceNumber(table);
    if (number == 0) {
        ::close(fd);
        return tmfoErr;
    }
    OpenFork fork;
    fork.fd = fd;
    fork.permission = permission;
    fork.canRead = canRead;
    fork.canWrite = canWrite;
    fork.path = path;
    fork.device = info.st_dev;
    fork.inode = info.st_ino;
    table.forks.emplace(number, fork);
    *refNum = number;
    return noErr;
}

// Runs f on the open fork of refNum under the table's lock, or answers rfNumErr.
template <typename F>
OSErr withFork(SInt16 refNum, F&& f)
{
    // The lock stays held while f runs, so the input or output and the move of the mark are one
    // step to other threads. The price is that a long transfer holds up calls on other open files
    // too.
    FileTable& table = fileTable();
    std::lock_guard lock(table.mutex);
    auto it = table.forks.find(refNum);
    if (it == table.forks.end())
        return rfNumErr;
    return f(it->second);
}

// Answers -1 with errno still set by fstat, so a caller can map it straight away.
SInt64 fileSize(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return -1;
    return info.st_size;
}

// Compares device and inode, so a file opened through another link or before a rename is still
// found. A path that can't be examined counts as not open.
bool isOpenAnywhere(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;
    FileTable& table = fileTable();
    std::lock_guard lock(table.mutex);
    for (const auto& [refNum, fork] : table.forks)
        if (fork.device == info.st_dev && fork.inode == info.st_ino)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Catalogue helpers.

UInt32 localSeconds(const struct timespec& time) { return Platform::MacLocalSecondsFromUnixTime(time.tv_sec); }

// Creation time where the file system keeps one, else the last status change.
struct timespec creationTime(const std::string& path, const struct stat& info)
{
    struct statx extended;
    // The call can succeed without supplying a creation time; the bit in stx_mask says whether the
    // file system filled it in. The link itself is examined, not its target.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &extended) == 0
        && (extended.stx_mask & STATX_BTIME)) {
        struct timespec t;
        t.tv_sec = extended.stx_btime.tv_sec;
        t.tv_nsec = extended.stx_btime.tv_nsec;
        return t;
    }
    return info.st_ctim;
}

// A folder that can't be opened gives the same empty list as an empty folder. The separate opendir
// in removeStraySidecars is what tells the two apart there.
std::vector<std::string> listDirectory(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return names;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Sidecars belong to their files and aren't entries in their own right. Leaving them out
        // keeps item counts and catalogue indexes in step with the visible files.
        if (name == "." || name == ".." || Platform::detail::isSidecarName(name))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // A stable order, so that index n names the same entry between calls.
    std::sort(names.begin(), names.end());
    return names;
}

// A folder whose catalogue is empty but that still holds sidecars (their files were deleted by
// another program) must delete like the empty folder it looks like, not answer fBsyErr. Removes
// those stray sidecars; false when the folder shows any entry.
bool removeStraySidecars(const std::string& folder)
{
    if (!listDirectory(folder).empty())
        return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    // Results of unlink aren't looked at: if a sidecar stays behind, the second rmdir in FSpDelete
    // fails and reports it.
    while (struct dirent* entry = ::readdir(dir))
        if (Platform::detail::isSidecarName(entry->d_name))
            ::unlink(joinPath(folder, entry->d_name).c_str());
    ::closedir(dir);
    return true;
}

// Limits a size to what the 32-bit fields can hold: a file of 3,000,000,000 bytes is reported as
// 2,147,483,647. Without this the conversion would give a negative length.
SInt32 clampSize(SInt64 size) { return size > INT32_MAX ? INT32_MAX : SInt32(size); }

// Logical and physical size of a file's resource part (its sidecar container), 0 when none.
std::pair<SInt64, SInt64> resourceForkSize(const std::string& path)
{
    struct stat info;
    if (::stat(Platform::detail::resourceForkPath(path).c_str(), &info) != 0)
        return {0, 0};
    // st_blocks counts units of 512 bytes whatever the file system's block size is, so 8 blocks
    // mean 4096 bytes on disk, even for a container of 100 bytes.
    return {info.st_size, SInt64(info.st_blocks) * 512};
}

// Both records are cleared first, so that nothing the caller left in them is taken for stored
// information. The alias flag is then worked out from the file system: a symbolic link has it set
// whatever was stored. The answer is noErr in each case.
OSErr finderInfoOf(const std::string& path, FInfo& info, FXInfo& extended)
{
    info = FInfo{};
    extended = FXInfo{};
    Platform::detail::readFinderInfo(path, info, extended);
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        info.fdFlags |= kIsAlias;
    return noErr;
}

// Finds the object a catalogue parameter block names: by name, by index or the directory.
OSErr catalogTarget(SInt16 vRefNum, SInt32 dirID, StringPtr namePtr, SInt16 index, Location& out)
{
    // The index chooses the meaning: 0 takes the name, a negative index means the directory
    // itself, and a positive one counts its entries from 1.
    if (index == 0) {
        std::string name = namePtr ? PascalToString(namePtr) : std::string();
        return resolve(vRefNum, dirID, name, out);
    }
    Location directory;
    OSErr error = resolve(vRefNum, dirID, "", directory);
    if (error != noErr)
        return error;
    if (index < 0)
        return locate(directory.path, out);
    std::vector<std::string> names = listDirectory(directory.path);
    // Running past the end answers fnfErr, which lets a caller list a folder by counting up. With
    // three entries, index 3 takes names[2] and index 4 ends the walk. Entries added or removed
    // between calls shift the later indexes.
    if (std::size_t(index) > names.size())
        return fnfErr;
    return locate(joinPath(directory.path, names[std::size_t(index) - 1]), out);
}

void copyNameOut(const Location& location, StringPtr namePtr)
{
    if (namePtr)
        StringToPascal(location.macName, namePtr, 64);
}

// The node identifier and the sizes of both parts of a file, which the catalogue and the
// file-information blocks lay out under the same names.
template <typename FileBlock>
void fillFileIdAndSizes(FileBlock& file, const std::string& path, const struct stat& info)
{
    // This overwrites the field that catalogTarget read the directory from. A caller stepping
    // through a folder by index must put the directory back before the next call, or it will
    // search within the node just returned.
    file.ioDirID = FileIdRegistry::instance().nodeId(path);
    file.ioFlLgLen = clampSize(info.st_size);
    file.ioFlPyLen = clampSize(SInt64(info.st_blocks) * 512);
    auto [resourceLength, resourcePhysical] = resourceForkSize(path);
    file.ioFlRLgLen = clampSize(resourceLength);
    file.ioFlRPyLen = clampSize(resourcePhysical);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FSSpec records.

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec)
{
    if (!spec)
        return paramErr;
    Location location;
    OSErr error = resolve(vRefNum, dirID, fileName ? PascalToString(fileName) : std::string(), location);
    // fnfErr still fills the record, because the parent exists and the caller may want to create
    // the object. Other errors leave the record untouched.
    if (error == noErr || error == fnfErr)
        fillSpec(location, spec);
    return error;
}

// The default volume and directory are simply where the process is working now. Each output may be
// null when the caller doesn't want it.
OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID)
{
    std::string cwd = workingDirectory();
    FileIdRegistry& registry = FileIdRegistry::instance();
    std::optional<VolumeEntry> volume = registry.volumeForPath(cwd);
    if (!volume)
        return nsvErr;
    // The caller's buffer needs 28 bytes: a length byte and 27 characters, the size of a classic
    // volume name.
    if (volName)
        StringToPascal(volume->macName, volName, 28);
    if (vRefNum)
        *vRefNum = volume->vRefNum;
    if (dirID)
        *dirID = registry.directoryId(cwd);
    return noErr;
}

namespace Platform {
void SimulateVolume(SInt16 vRefNum, const VolumeSimulation& simulation)
{
    std::lock_guard lock(simulationMutex());
    // Replaces an earlier simulation for the same volume. It is consulted by FSpOpenDF and
    // PBHGetVInfoSync, so it changes their answers and not the files themselves.
    simulations()[vRefNum] = simulation;
}
void ClearVolumeSimulations()
{
    std::lock_guard lock(simulationMutex());
    simulations().clear();
}
}  // namespace Platform

OSErr FSSpecFromPOSIXPath(std::string_view utf8Path, FSSpec* spec)
{
    if (!spec || utf8Path.empty())
        return paramErr;
    std::string path = absolutePath(std::string(utf8Path));
    if (path == "/")
        return bdNamErr;
    std::string directory = parentPath(path);
    // locate alone would answer fnfErr whether the leaf or its folder is missing. This test
    // separates the two, so fnfErr from here means that the object could be created in an existing
    // folder.
    if (directory != "/" && !isDirectoryPath(directory))
        return dirNFErr;
    Location location;
    OSErr error = locate(path, location);
    if (error == noErr || error == fnfErr)
        fillSpec(location, spec);
    return error;
}

OSErr FSSpecToPOSIXPath(const FSSpec* spec, std::string* utf8Path)
{
    if (!utf8Path)
        return paramErr;
    Location location;
    OSErr error = resolveSpec(spec, location);
    // As with FSMakeFSSpec, a missing object still yields its path, ready for creating it with
    // POSIX calls. On other errors the caller's string is unchanged.
    if (error == noErr || error == fnfErr)
        *utf8Path = location.path;
    return error;
}

// ---------------------------------------------------------------------------------------------
// Data fork input and output.

OSErr FSForkIsFileAtPath(SInt16 refNum, std::string_view utf8Path, Boolean* same)
{
    if (!same)
        return paramErr;
    *same = false;
    // Made absolute before the table is locked; the function passed on needs just the finished
    // path.
    const std::string path = absolutePath(std::string(utf8Path));
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        struct stat held, named;
        if (::fstat(fork.fd, &held) != 0)
            return OSErrFromErrno(errno);
        // A path that leads nowhere is a valid answer, not a failure: the result stays false with
        // noErr. Other errors, such as a folder that may not be searched, are reported.
        if (::stat(path.c_str(), &named) != 0)
            return errno == ENOENT || errno == ENOTDIR ? noErr : OSErrFromErrno(errno);
        // A deleted file still held open has no links left, whatever its inode number.
        *same = held.st_nlink > 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
        return noErr;
    });
}

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum)
{
    // Cleared before anything can fail, so that after an error the caller holds 0, the number that
    // stands for a closed file.
    if (refNum)
        *refNum = 0;
    Location location;
    OSErr error = resolveSpec(spec, location);
    if (error != noErr)
        return error;
    // The simulated failure comes after resolving, so a missing file still answers its own error
    // and just an existing one shows the simulated code.
    if (std::optional<VolumeSimulation> simulated = simulationOf(location.vRefNum); simulated && simulated->openError != noErr)
        return simulated->openError;
    return openPath(location.path, permission, refNum);
}

OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission, SInt16* refNum)
{
    FSSpec spec;
    OSErr error = FSMakeFSSpec(vRefNum, dirID, fileName, &spec);
    if (error != noErr)
        return error;
    return FSpOpenDF(&spec, permission, refNum);
}

OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer)
{
    // count is both input and output: the bytes wanted on entry, the bytes delivered on return. A
    // null buffer is accepted when nothing is wanted.
    if (!count || *count < 0 || (*count > 0 && !buffer))
        return paramErr;
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (!fork.canRead) {
            *count = 0;
            return afpAccessDenied;
        }
        SInt32 wanted = *count;
        SInt32 done = 0;
        while (done < wanted) {
            // pread may deliver less than asked without being at the end, so the loop goes on
            // until the request is met or 0 bytes come back. The mark stays put during the loop,
            // and done is added to it for each position.
            ssize_t n = ::pread(fork.fd, static_cast<char*>(buffer) + done, std::size_t(wanted - done), fork.mark + done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                *count = done;
                // Bytes that arrived before the error still count: the caller learns how many
                // there are, and the mark moves past them.
                fork.mark += done;
                return OSErrFromErrno(errno);
            }
            if (n == 0)
                break;
            done += SInt32(n);
        }
        *count = done;
        fork.mark += done;
        // Asking for 100 bytes with 40 left delivers 40, moves the mark by 40 and answers eofErr,
        // so the caller has to look at count even on that error.
        return done < wanted ? eofErr : noErr;
    });
}

namespace {

// Where a positioned read or write begins (a SetFPos mode and offset): only a position from the
// end of file asks the system for the file's size. Before 0 answers posErr.
OSErr forkPosition(const OpenFork& fork, UInt16 positionMode, SInt64 positionOffset, SInt64& start)
{
    // Just the two lowest bits select the mode; the others are ignored. The remaining value,
    // handled by default, counts from the end of file: size 100 with offset -10 starts at 90. A
    // start beyond the end is allowed here.
    switch (positionMode & 0x03) {
    case fsAtMark: start = fork.mark; break;
    case fsFromStart: start = positionOffset; break;
    case fsFromMark: start = fork.mark + positionOffset; break;
    default: {
        const SInt64 size = fileSize(fork.fd);
        if (size < 0)
            return OSErrFromErrno(errno);
        start = size + positionOffset;
    }
    }
    return start < 0 ? posErr : noErr;
}

// Writes count bytes at start (retrying interrupted and short writes) and leaves the mark after
// what was written; done gets that count.
OSErr writeForkAt(OpenFork& fork, SInt64 start, SInt64 count, const void* buffer, SInt64& done)
{
    done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fork.fd, static_cast<const char*>(buffer) + done, std::size_t(count - done), start + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int writeErrno = errno;
            // The mark follows what reached the file, not what was asked, so a caller can carry on
            // from there after an error. done holds the same count.
            fork.mark = start + done;
            return OSErrFromErrno(writeErrno);
        }
        done += n;
    }
    fork.mark = start + done;
    return noErr;
}

} // namespace

OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer)
{
    if (!count || *count < 0 || (*count > 0 && !buffer))
        return paramErr;
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (!fork.canWrite) {
            *count = 0;
            return wrPermErr;
        }
        // Tested before the first byte is written, so a request that is too long is refused whole.
        // With the mark at 2,147,483,000, a write of 1,000 bytes would end at 2,147,484,000, past
        // the limit of 2,147,483,647.
        if (fork.mark + *count > SInt64(INT32_MAX)) {
            *count = 0;
            return dskFulErr;  // past what a 32-bit end of file can describe
        }
        SInt64 done = 0;
        const OSErr error = writeForkAt(fork, fork.mark, *count, buffer, done);
        *count = SInt32(done);
        return error;
    });
}

OSErr FSWriteFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                  const void* buffer, ByteCount* actualCount)
{
    if (actualCount)
        *actualCount = 0;
    if (requestCount > 0 && !buffer)
        return paramErr;
    return withFork(forkRefNum, [&](OpenFork& fork) -> OSErr {
        if (!fork.canWrite)
            return wrPermErr;
        SInt64 start = 0;
        // noErr is 0, so the condition holds just for an error. The mark hasn't been touched at
        // that point, so a position before the start of the file leaves it as it was.
        if (const OSErr error = forkPosition(fork, positionMode, positionOffset, start))
            return error;
        // The limit applies to where the write ends, so it has to wait until the mode and offset
        // have become a start position.
        if (start + SInt64(requestCount) > SInt64(INT32_MAX))
            return dskFulErr;  // past what a 32-bit end of file can describe
        SInt64 done = 0;
        const OSErr error = writeForkAt(fork, start, SInt64(requestCount), buffer, done);
        if (actualCount)
            *actualCount = ByteCount(done);
        return error;
    });
}

OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff)
{
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        SInt64 size = fileSize(fork.fd);
        if (size < 0)
            return OSErrFromErrno(errno);
        SInt64 target;
        switch (posMode & 0x03) {
        case fsAtMark: return noErr;
        case fsFromStart: target = posOff; break;
        case fsFromLEOF: target = size + posOff; break;
        case fsFromMark: target = fork.mark + posOff; break;
        default: return paramErr;
        }
        if (target < 0)
            return posErr;
        // The mark can't be set past the end of file: for a file of 100 bytes, a target of 150
        // puts it at 100 and answers eofErr. A target before 0 is refused above with the mark
        // unchanged.
        if (target > size) {
            fork.mark = size;
            return eofErr;
        }
        fork.mark = target;
        return noErr;
    });
}

OSErr FSReadFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount, void* buffer,
                 ByteCount* actualCount)
{
    if (actualCount)
        *actualCount = 0;
    if (requestCount > 0 && !buffer)
        return paramErr;
    return withFork(forkRefNum, [&](OpenFork& fork) -> OSErr {
        if (!fork.canRead)
            return afpAccessDenied;
        SInt64 start = 0;
        if (const OSErr error = forkPosition(fork, positionMode, positionOffset, start))
            return error;
        // The end of file is found by the read itself: a short read is the end.
        ByteCount done = 0;
        while (done < requestCount) {
            const ssize_t n = ::pread(fork.fd, static_cast<char*>(buffer) + done, std::size_t(requestCount - done),
                                      start + SInt64(done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // Saved first, so that nothing done before the return can change the error being
                // reported. The bytes already read are counted and the mark moves past them.
                const int readErrno = errno;
                fork.mark = start + SInt64(done);
                if (actualCount)
                    *actualCount = done;
                return OSErrFromErrno(readErrno);
            }
            if (n == 0)
                break;
            done += ByteCount(n);
        }
        if (actualCount)
            *actualCount = done;
        const SInt64 end = start + SInt64(done);
        // A request met in full can't have gone past the end of file, so the common case returns
        // without asking the system for the size.
        if (done == requestCount && done > 0) {
            fork.mark = end;
            return noErr;
        }
        // Short of what was asked (or nothing asked): the end of file decides. A read that began
        // beyond it leaves the mark at the end, as SetFPos does.
        const SInt64 size = fileSize(fork.fd);
        if (size < 0)
            return OSErrFromErrno(errno);
        fork.mark = std::min(end, size);
        // For a file of 100 bytes, a read at 150 gets nothing: end is 150, the mark becomes 100
        // and the answer is eofErr. A request for 0 bytes at exactly 100 is not past the end and
        // answers noErr.
        return done < requestCount || start > size ? eofErr : noErr;
    });
}

OSErr GetFPos(SInt16 refNum, SInt32* filePos)
{
    if (!filePos)
        return paramErr;
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        *filePos = SInt32(fork.mark);
        return noErr;
    });
}

OSErr GetEOF(SInt16 refNum, SInt32* logEOF)
{
    if (!logEOF)
        return paramErr;
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        SInt64 size = fileSize(fork.fd);
        if (size < 0)
            return OSErrFromErrno(errno);
        *logEOF = clampSize(size);
        // A file too large for the 32-bit result gives the largest value that fits together with
        // paramErr, so the number isn't taken for the true size.
        return size > INT32_MAX ? paramErr : noErr;
    });
}

OSErr SetEOF(SInt16 refNum, SInt32 logEOF)
{
    if (logEOF < 0)
        return paramErr;
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (!fork.canWrite)
            return wrPermErr;
        // Works in both directions: a shorter length cuts the file, a longer one extends it with
        // bytes that read as zero.
        if (::ftruncate(fork.fd, logEOF) != 0)
            return OSErrFromErrno(errno);
        // The mark may not lie past the new end: a mark of 80 becomes 50 when the file is cut to
        // 50. Extending the file leaves the mark where it is.
        fork.mark = std::min<SInt64>(fork.mark, logEOF);
        return noErr;
    });
}

OSErr FSClose(SInt16 refNum)
{
    FileTable& table = fileTable();
    std::lock_guard lock(table.mutex);
    auto it = table.forks.find(refNum);
    if (it == table.forks.end())
        return rfNumErr;
    int result = ::close(it->second.fd);
    // Kept before the entry is erased, since freeing memory may change errno. The entry goes even
    // when close fails, because Linux has released the descriptor by then and a second close could
    // hit one that was opened since.
    int closeErrno = errno;
    table.forks.erase(it);
    // A failing close can report a delayed write error; it must not pass silently.
    return result == 0 ? noErr : OSErrFromErrno(closeErrno);
}

OSErr FlushFile(SInt16 refNum)
{
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        // EINVAL means that this kind of file doesn't support syncing, so there is nothing to wait
        // for and it counts as done.
        if (::fsync(fork.fd) != 0 && errno != EINVAL)
            return OSErrFromErrno(errno);
        return noErr;
    });
}

OSErr FSFlushFork(SInt16 refNum) { return FlushFile(refNum); }

OSErr FSSetForkKeepsAccessTime(SInt16 refNum)
{
    return withFork(refNum, [&](OpenFork& fork) -> OSErr {
        // The present flags are read first and O_NOATIME is added to them; setting it alone would
        // drop the other status flags. Linux allows it to the file's owner or a privileged process
        // and answers EPERM to others.
        const int flags = ::fcntl(fork.fd, F_GETFL);
        if (flags < 0 || ::fcntl(fork.fd, F_SETFL, flags | O_NOATIME) != 0)
            return errno == EPERM ? permErr : OSErrFromErrno(errno);
        return noErr;
    });
}

OSErr FlushVol(ConstStr63Param volName, SInt16 vRefNum)
{
    FileIdRegistry& registry = FileIdRegistry::instance();
    std::optional<VolumeEntry> volume;
    // A name goes before a reference number. With neither, volume stays empty and onVolume accepts
    // every path, so the call covers all volumes.
    if (volName && volName[0] > 0) {
        volume = registry.volumeByName(PascalToString(volName));
        if (!volume)
            return nsvErr;
    } else if (vRefNum != 0) {
        volume = registry.volumeByRefNum(vRefNum);
        if (!volume)
            return nsvErr;
    }
    auto onVolume = [&](const std::string& path) {
        // The slash is added so that just whole path components match: a root of "/data" covers
        // "/data/x" but not "/database/x".
        return !volume || path == volume->rootPath || path.rfind(volume->rootPath + "/", 0) == 0;
    };

    std::set<std::string> directories;
    {
        // The folders are collected under the lock and synced after it is released, so a slow disk
        // doesn't hold up calls on open files. Taking them off the list now means that a change
        // made during the sync is recorded for the next FlushVol.
        FileTable& table = fileTable();
        std::lock_guard lock(table.mutex);
        for (auto it = table.directoriesToSync.begin(); it != table.directoriesToSync.end();) {
            if (onVolume(*it)) {
                directories.insert(*it);
                it = table.directoriesToSync.erase(it);
            } else {
                ++it;
            }
        }
        // The folders of open files are synced as well, even when no change was recorded for them.
        // This syncs folders, not file contents, which FlushFile does.
        for (const auto& [refNum, fork] : table.forks)
            if (onVolume(fork.path))
                directories.insert(parentPath(fork.path));
    }
    OSErr result = noErr;
    // One failing folder doesn't stop the others from being synced; the first failure is the one
    // reported.
    for (const std::string& directory : directories) {
        // A folder that went away since leaves nothing of ours to sync.
        if (int failure = Platform::detail::syncDirectory(directory); failure && result == noErr)
            result = OSErrFromErrno(failure);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Creation, deletion and naming.

OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode)
{
    Location location;
    OSErr error = resolveSpec(spec, location);
    // Here fnfErr is the answer hoped for: the folder exists and the name is free. Success means
    // that the name is taken.
    if (error == noErr)
        return dupFNErr;
    if (error != fnfErr)
        return error;
    // O_EXCL makes the check and the creation one step, so a file that appeared since resolving
    // gives dupFNErr and is not opened or emptied. The process's umask reduces the 0666.
    int fd = ::open(location.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return OSErrFromErrno(errno);
    ::close(fd);
    noteDirectoryChanged(parentPath(location.path));
    FInfo info{};
    info.fdType = fileType;
    info.fdCreator = creator;
    FXInfo extended{};
    error = Platform::detail::writeFinderInfo(location.path, info, extended);
    if (error != noErr) {
        ::unlink(location.path.c_str());  // a file without its type would be misread later
        return error;
    }
    return noErr;
}

OSErr FSpDirCreate(const FSSpec* spec, ScriptCode, SInt32* createdDirID)
{
    Location location;
    OSErr error = resolveSpec(spec, location);
    if (error == noErr)
        return dupFNErr;
    if (error != fnfErr)
        return error;
    // mkdir refuses an existing name by itself, so a folder created by someone else since
    // resolving also answers dupFNErr.
    if (::mkdir(location.path.c_str(), 0777) != 0)
        return OSErrFromErrno(errno);
    noteDirectoryChanged(parentPath(location.path));
    if (createdDirID)
        *createdDirID = FileIdRegistry::instance().directoryId(location.path);
    return noErr;
}

OSErr FSpDelete(const FSSpec* spec)
{
    Location location;
    OSErr error = resolveSpec(spec, location);
    if (error != noErr)
        return error;
    struct stat info;
    // lstat, so that a link is judged and deleted as a link and its target stays out of it.
    if (::lstat(location.path.c_str(), &info) != 0)
        return OSErrFromErrno(errno);
    if (S_ISDIR(info.st_mode)) {
        if (::rmdir(location.path.c_str()) != 0) {
            int failure = errno;
            // A folder that shows nothing but holds leftover sidecars is emptied of them and tried
            // once more. If that fails too, the first error is reported, not the one from the
            // cleaning up.
            if ((failure != ENOTEMPTY && failure != EEXIST) || !removeStraySidecars(location.path)
                || ::rmdir(location.path.c_str()) != 0)
                return OSErrFromErrno(failure);
        }
    } else {
        // Write permission on a file doesn't stop unlink in POSIX, so the lock has to be enforced
        // here. Links are exempt from this and from the open-file test, as deleting one leaves its
        // target alone.
        if (isLocked(info) && !S_ISLNK(info.st_mode))
            return fLckdErr;
        if (!S_ISLNK(info.st_mode) && isOpenAnywhere(location.path))
            return fBsyErr;
        if (::unlink(location.path.c_str()) != 0)
            return OSErrFromErrno(errno);
        // Comes after the unlink has succeeded, so a refused deletion leaves the file with its
        // sidecars intact.
        Platform::detail::removeSidecars(location.path);
    }
    noteDirectoryChanged(parentPath(location.path));
    return noErr;
}

namespace {
// Renames without replacing an existing entry: dupFNErr when the target exists.
OSErr renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return noErr;
    // Just these two errors mean that the flag isn't supported. The rest, such as EEXIST, which
    // becomes dupFNErr, are real answers and must not lead to the plain rename, which would
    // replace the target.
    if (errno != EINVAL && errno != ENOSYS)
        return OSErrFromErrno(errno);
    // File systems without the no-replace flag: check, then rename (a small window remains).
    if (pathExists(to))
        return dupFNErr;
    if (::rename(from.c_str(), to.c_str()) != 0)
        return OSErrFromErrno(errno);
    return noErr;
}

OSErr moveObject(const std::string& from, const std::string& to)
{
    // The rename decides. Sidecars, registry and open files are brought into line after it has
    // succeeded, so a refused move changes none of them.
    OSErr error = renameNoReplace(from, to);
    if (error != noErr)
        return error;
    Platform::detail::moveSidecars(from, to);
    FileIdRegistry::instance().renamed(from, to);
    {
        // This block ends before noteDirectoryChanged is called, because that function locks the
        // same mutex and would otherwise wait forever.
        FileTable& table = fileTable();
        std::lock_guard lock(table.mutex);
        // When a folder moves, the files open inside it move too: after "/v/a" becomes "/v/b",
        // "/v/a/f" is stored as "/v/b/f". The added slash keeps "/v/ab" from matching. The
        // descriptors stay valid, as they don't depend on the path.
        for (auto& [refNum, fork] : table.forks)
            if (fork.path == from || fork.path.rfind(from + "/", 0) == 0)
                fork.path = to + fork.path.substr(from.size());
    }
    noteDirectoryChanged(parentPath(from));
    noteDirectoryChanged(parentPath(to));
    return noErr;
}
}  // namespace

OSErr FSReplaceFileWith(std::string_view utf8Path, std::string_view withPath)
{
    if (utf8Path.empty() || withPath.empty())
        return paramErr;
    const std::string to = absolutePath(std::string(utf8Path)), from = absolutePath(std::string(withPath));
    // Unlike moveObject, this is meant to replace what is there. POSIX rename swaps the name in
    // one step, so other programs find the old file or the new one under it, not a gap.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return OSErrFromErrno(errno);
    // The replaced file's sidecars go with it; the new one's come along.
    Platform::detail::removeSidecars(to);
    Platform::detail::moveSidecars(from, to);
    noteDirectoryChanged(parentPath(to));
    return noErr;
}

OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName)
{
    if (!newName || newName[0] == 0 || newName[0] > kMaxSpecName)
        return bdNamErr;
    std::string name = PascalToString(newName);
    // The colon separates components in classic paths, so a name that holds one could not be
    // resolved again.
    if (name.find(':') != std::string::npos)
        return bdNamErr;
    Location location;
    OSErr error = resolveSpec(spec, location);
    if (error != noErr)
        return error;
    if (location.parID == fsRtParID)
        return paramErr;  // volumes are the host's top-level folders and are not renamed here
    std::string directory = parentPath(location.path);
    std::string posixName = FileIdRegistry::instance().posixNameFor(directory, name);
    if (posixName == "." || posixName == "..")
        return bdNamErr;
    std::string target = joinPath(directory, posixName);
    // Renaming to the same name has nothing to do. Without this the no-replace rename would find
    // the object itself in the way and answer dupFNErr. It also succeeds for a locked file, as the
    // lock is tested afterwards.
    if (target == location.path)
        return noErr;
    if (isLockedPath(location.path))
        return fLckdErr;
    return moveObject(location.path, target);
}

OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest)
{
    Location from, into;
    OSErr error = resolveSpec(source, from);
    if (error != noErr)
        return error;
    error = resolveSpec(dest, into);
    // A missing destination means that there is no folder to move into, so fnfErr becomes
    // dirNFErr; that way fnfErr from this call refers to the source.
    if (error != noErr)
        return error == fnfErr ? dirNFErr : error;
    if (!isDirectoryPath(into.path))
        return dirNFErr;
    if (from.vRefNum != into.vRefNum)
        return diffVolErr;
    if (into.path == from.path || into.path.rfind(from.path + "/", 0) == 0)
        return badMovErr;  // a folder cannot move into itself
    // The leaf is taken from the POSIX path, so the name on disk stays as it is. If the folder
    // already has that name, the move answers dupFNErr.
    return moveObject(from.path, joinPath(into.path, leafName(from.path)));
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo)
{
    if (!fndrInfo)
        return paramErr;
    Location location;
    OSErr error = resolveSpec(spec, location);
    if (error != noErr)
        return error;
    if (isDirectoryPath(location.path))
        return fnfErr;  // folders have no file information
    FXInfo extended;
    return finderInfoOf(location.path, *fndrInfo, extended);
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo)
{
    if (!fndrInfo)
        return paramErr;
    Location location;
    OSErr error = resolveSpec(spec, location);
    if (error != noErr)
        return error;
    if (isDirectoryPath(location.path))
        return fnfErr;
    FInfo current;
    FXInfo extended;
    // Read for the sake of the extended part, which the caller doesn't supply. Writing takes both
    // records, so without this the stored extended information would be lost.
    finderInfoOf(location.path, current, extended);
    FInfo stored = *fndrInfo;
    stored.fdFlags &= UInt16(~kIsAlias);  // whether a file is an alias is the file system's
    return Platform::detail::writeFinderInfo(location.path, stored, extended);
}

namespace {
OSErr changeLock(const FSSpec* spec, bool lock)
{
    Location location;
    OSErr error = resolveSpec(spec, location);
    if (error != noErr)
        return error;
    struct stat info;
    if (::stat(location.path.c_str(), &info) != 0)
        return OSErrFromErrno(errno);
    if (S_ISDIR(info.st_mode))
        return notAFileErr;
    // Locking clears the three write bits and unlocking gives one back to the owner, so a round
    // trip can narrow the rights: 0664 becomes 0444 and then 0644.
    mode_t mode = lock ? (info.st_mode & ~mode_t(0222)) : (info.st_mode | S_IWUSR);
    // st_mode also carries the file's type; the mask leaves the permission bits and the set-id and
    // sticky bits for chmod.
    if (::chmod(location.path.c_str(), mode & 07777) != 0)
        return OSErrFromErrno(errno);
    return noErr;
}
}  // namespace

OSErr FSpSetFLock(const FSSpec* spec) { return changeLock(spec, true); }
OSErr FSpRstFLock(const FSSpec* spec) { return changeLock(spec, false); }

// ---------------------------------------------------------------------------------------------
// Catalogue.

OSErr PBGetCatInfoSync(CInfoPBPtr pb)
{
    if (!pb)
        return paramErr;
    HFileInfo& file = pb->hFileInfo;
    Location location;
    // The inputs are read here, before the block is filled in. The same fields then receive
    // results, so a caller has to set them again before reusing the block.
    OSErr error = catalogTarget(file.ioVRefNum, file.ioDirID, file.ioNamePtr, file.ioFDirIndex, location);
    if (error != noErr)
        return file.ioResult = error;
    struct stat info;
    // lstat is the second try, for a link whose target is gone: it still appears in the listing
    // and is described as the link itself.
    if (::stat(location.path.c_str(), &info) != 0 && ::lstat(location.path.c_str(), &info) != 0)
        return file.ioResult = OSErrFromErrno(errno);
    // With an index the name is a result; with index 0 it was the input and the caller's text
    // stays as given.
    if (file.ioFDirIndex != 0)
        copyNameOut(location, file.ioNamePtr);
    file.ioVRefNum = location.vRefNum;
    file.ioACUser = 0;
    UInt32 created = localSeconds(creationTime(location.path, info));
    UInt32 modified = localSeconds(info.st_mtim);
    bool writable = !isLocked(info);

    if (S_ISDIR(info.st_mode)) {
        // A second view of the same parameter block: folders and files share the leading fields,
        // and the rest is laid out according to the kind, which the caller tells from the
        // directory bit in the attributes.
        DirInfo& dir = pb->dirInfo;
        dir.ioFlAttrib = SInt8(kioFlAttribDirMask | (writable ? 0 : kioFlAttribLockedMask));
        dir.ioDrUsrWds = DInfo{};
        dir.ioDrDirID = FileIdRegistry::instance().directoryId(location.path);
        // Counts the visible entries and stops at 65,535, the most that the 16-bit field can hold;
        // a plain conversion would wrap round to a small number.
        dir.ioDrNmFls = static_cast<UInt16>(std::min<std::size_t>(listDirectory(location.path).size(), 0xFFFF));
        dir.ioDrCrDat = created;
        dir.ioDrMdDat = modified;
        dir.ioDrBkDat = 0;
        dir.ioDrFndrInfo = DXInfo{};
        dir.ioDrParID = location.parID;
    } else {
        file.ioFlAttrib = SInt8(writable ? 0 : kioFlAttribLockedMask);
        finderInfoOf(location.path, file.ioFlFndrInfo, file.ioFlXFndrInfo);
        fillFileIdAndSizes(file, location.path, info);
        file.ioFlCrDat = created;
        file.ioFlMdDat = modified;
        file.ioFlBkDat = 0;
        file.ioFlParID = location.parID;
    }
    return file.ioResult = noErr;
}

OSErr PBHGetFInfoSync(HParmBlkPtr pb)
{
    if (!pb)
        return paramErr;
    HFileParam& file = pb->fileParam;
    Location location;
    OSErr error = catalogTarget(file.ioVRefNum, file.ioDirID, file.ioNamePtr, file.ioFDirIndex, location);
    if (error != noErr)
        return file.ioResult = error;
    struct stat info;
    if (::stat(location.path.c_str(), &info) != 0)
        return file.ioResult = OSErrFromErrno(errno);
    // This call describes files; a folder answers fnfErr, the same as in FSpGetFInfo.
    // PBGetCatInfoSync is the one that handles both.
    if (S_ISDIR(info.st_mode))
        return file.ioResult = fnfErr;
    if (file.ioFDirIndex != 0)
        copyNameOut(location, file.ioNamePtr);
    FXInfo extended;
    finderInfoOf(location.path, file.ioFlFndrInfo, extended);
    file.ioVRefNum = location.vRefNum;
    file.ioFlAttrib = SInt8(isLocked(info) ? kioFlAttribLockedMask : 0);
    file.ioFlVersNum = 0;
    fillFileIdAndSizes(file, location.path, info);
    file.ioFlCrDat = localSeconds(creationTime(location.path, info));
    file.ioFlMdDat = localSeconds(info.st_mtim);
    return file.ioResult = noErr;
}

OSErr PBHGetVInfoSync(HParmBlkPtr pb)
{
    if (!pb)
        return paramErr;
    HVolumeParam& volume = pb->volumeParam;
    FileIdRegistry& registry = FileIdRegistry::instance();
    std::optional<VolumeEntry> entry;
    // A positive index goes first, then a name when the index is 0, then the reference number. A
    // negative index skips the name, and a reference number of 0 with nothing else means the
    // volume of the working directory.
    if (volume.ioVolIndex > 0)
        entry = registry.volumeByIndex(volume.ioVolIndex);
    else if (volume.ioVolIndex == 0 && volume.ioNamePtr && volume.ioNamePtr[0] > 0) {
        std::string name = PascalToString(volume.ioNamePtr);
        // A volume may be named "Disk:" or "Disk"; the registry is asked without the colon.
        if (!name.empty() && name.back() == ':')
            name.pop_back();
        entry = registry.volumeByName(name);
    } else if (volume.ioVRefNum == 0)
        entry = registry.volumeForPath(workingDirectory());
    else
        entry = registry.volumeByRefNum(volume.ioVRefNum);
    if (!entry)
        return volume.ioResult = nsvErr;
    std::optional<VolumeSimulation> simulated = simulationOf(entry->vRefNum);
    if (simulated && simulated->volumeInfoError != noErr)
        return volume.ioResult = simulated->volumeInfoError;

    struct stat info;
    struct statvfs space;
    struct statfs kind;
    if (::stat(entry->rootPath.c_str(), &info) != 0 || ::statvfs(entry->rootPath.c_str(), &space) != 0
        || ::statfs(entry->rootPath.c_str(), &kind) != 0)
        return volume.ioResult = nsvErr;  // the folder behind the volume went away

    // Filled in once the lookup is over, because this buffer may have held the name that was
    // searched for. It needs 28 bytes.
    if (volume.ioNamePtr)
        StringToPascal(entry->macName, volume.ioNamePtr, 28);
    volume.ioVRefNum = entry->vRefNum;
    volume.ioVCrDate = localSeconds(creationTime(entry->rootPath, info));
    volume.ioVLsMod = localSeconds(info.st_mtim);
    volume.ioVAtrb = SInt16((space.f_flag & ST_RDONLY) ? 0x8000 : 0);
    volume.ioVNmFls = static_cast<UInt16>(std::min<std::size_t>(listDirectory(entry->rootPath).size(), 0xFFFF));
    // f_blocks and f_bavail are counted in units of f_frsize, so this is the size that goes with
    // the two block counts below.
    volume.ioVAlBlkSiz = static_cast<UInt32>(space.f_frsize);
    // Both counts stop at 65,535. With 4096-byte blocks that describes less than 256 MB, so on a
    // larger disk the count times the block size falls short; ioVFreeBytes is worked out from the
    // full figures.
    volume.ioVNmAlBlks = static_cast<UInt16>(std::min<UInt64>(space.f_blocks, 0xFFFF));
    volume.ioVFrBlk = static_cast<UInt16>(std::min<UInt64>(space.f_bavail, 0xFFFF));
    // Multiplied in 64 bits and then limited, so more than 4 GB free is reported as 4,294,967,295
    // and does not wrap round to a small number.
    volume.ioVFreeBytes = static_cast<UInt32>(std::min<UInt64>(UInt64(space.f_bavail) * space.f_frsize, 0xFFFFFFFFu));
    // Network file systems answer a non-zero identifier so that callers can check reachability.
    switch (static_cast<unsigned long>(kind.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42ul:  // CIFS
    case 0xFE534D42ul:  // SMB2
    case CODA_SUPER_MAGIC:
    case 0x65735546ul:  // FUSE
        volume.ioVFSID = 1;
        break;
    default:
        volume.ioVFSID = 0;
    }
    // Comes last so that a simulated identifier replaces the one worked out from the real file
    // system.
    if (simulated)
        volume.ioVFSID = simulated->fileSystemID;
    return volume.ioResult = noErr;
}

// ---------------------------------------------------------------------------------------------
// References.

namespace {
constexpr UInt32 kReferenceMagic = 0x52574652;  // "RWFR"

// A reference holds a marker in bytes 0 to 3 and the registry's index for the path in bytes 4 to
// 7; the rest is zero. It doesn't contain the path, so it means something just through the
// registry that issued the index.
void makeReference(const std::string& path, FSRef* ref)
{
    std::memset(ref->hidden, 0, sizeof ref->hidden);
    UInt32 index = FileIdRegistry::instance().referenceIndex(path);
    std::memcpy(ref->hidden, &kReferenceMagic, 4);
    std::memcpy(ref->hidden + 4, &index, 4);
}

OSErr referencePath(const FSRef* ref, std::string& path)
{
    if (!ref)
        return paramErr;
    UInt32 magic, index;
    // Copied out with memcpy because hidden is a plain byte array, which needn't be aligned for a
    // 32-bit read.
    std::memcpy(&magic, ref->hidden, 4);
    std::memcpy(&index, ref->hidden + 4, 4);
    if (magic != kReferenceMagic)
        return errFSBadFSRef;
    std::optional<std::string> known = FileIdRegistry::instance().referencePath(index);
    if (!known)
        return errFSBadFSRef;
    // Set before the existence check, so with fnfErr the caller still has the path.
    // FSCompareFSRefs makes use of that.
    path = *known;
    return pathExists(path) ? noErr : fnfErr;
}
}  // namespace

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef)
{
    if (!newRef)
        return paramErr;
    Location location;
    OSErr error = resolveSpec(source, location);
    if (error != noErr)
        return error;
    makeReference(location.path, newRef);
    return noErr;
}

OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectoryOut)
{
    if (!path || !ref || path[0] == 0)
        return paramErr;
    std::string absolute = absolutePath(reinterpret_cast<const char*>(path));
    // A reference is made just for something that exists now, unlike an fsSpec, which may name an
    // object still to be created.
    if (!pathExists(absolute))
        return fnfErr;
    makeReference(absolute, ref);
    if (isDirectoryOut)
        *isDirectoryOut = isDirectoryPath(absolute);
    return noErr;
}

OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize)
{
    std::string known;
    OSErr error = referencePath(ref, known);
    if (error != noErr)
        return error;
    // The closing zero needs room too: a path of 10 bytes wants a buffer of at least 11. A buffer
    // that is too small is left untouched and no shortened path is given out.
    if (!path || known.size() + 1 > maxPathSize)
        return paramErr;
    std::memcpy(path, known.c_str(), known.size() + 1);
    return noErr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef)
{
    std::string path;
    OSErr error = referencePath(ref, path);
    if (error != noErr)
        return error;
    Location location;
    error = locate(path, location);
    if (error != noErr)
        return error;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0)
        return OSErrFromErrno(errno);
    bool folder = S_ISDIR(info.st_mode);

    // The bitmap just decides whether the record is filled at all. Any value other than
    // kFSCatInfoNone fills the same fields, and those that don't apply, such as the sizes of a
    // folder, stay zero.
    if (catalogInfo && whichInfo != kFSCatInfoNone) {
        FSCatalogInfo result{};
        result.nodeFlags = folder ? kFSNodeIsDirectoryMask : 0;
        result.volume = location.vRefNum;
        result.parentDirID = static_cast<UInt32>(location.parID);
        result.nodeID = static_cast<UInt32>(FileIdRegistry::instance().nodeId(path));
        result.createDate.lowSeconds = Platform::MacUTCSecondsFromUnixTime(creationTime(path, info).tv_sec);
        result.contentModDate.lowSeconds = Platform::MacUTCSecondsFromUnixTime(info.st_mtim.tv_sec);
        if (!folder) {
            FInfo finder;
            FXInfo extended;
            finderInfoOf(path, finder, extended);
            // finderInfo is a block of bytes in the classic layout, so the values are stored
            // big-endian by position: type at 0, creator at 4, flags at 8.
            StoreBigEndian32(result.finderInfo, finder.fdType);
            StoreBigEndian32(result.finderInfo + 4, finder.fdCreator);
            StoreBigEndian16(result.finderInfo + 8, finder.fdFlags);
            result.dataLogicalSize = UInt64(info.st_size);
            result.dataPhysicalSize = UInt64(info.st_blocks) * 512;
            auto [resourceLength, resourcePhysical] = resourceForkSize(path);
            result.rsrcLogicalSize = UInt64(resourceLength);
            result.rsrcPhysicalSize = UInt64(resourcePhysical);
        } else {
            result.valence = static_cast<UInt32>(listDirectory(path).size());
        }
        *catalogInfo = result;
    }
    if (outName) {
        // A volume root is named by its path without the leading slash, so "/data" gives "data";
        // other objects give their POSIX leaf. This is the host's name in Unicode, not the fsSpec
        // name.
        std::string leaf = location.parID == fsRtParID ? path.substr(1) : leafName(path);
        std::u16string wide = UTF8ToUTF16(leaf);
        // The limit is 255 UTF-16 units, the size of the array. The text isn't zero-terminated, so
        // length is what tells the reader where it ends.
        std::size_t n = std::min<std::size_t>(wide.size(), 255);
        outName->length = static_cast<UInt16>(n);
        std::copy_n(wide.begin(), n, outName->unicode);
    }
    if (fsSpec)
        fillSpec(location, fsSpec);
    if (parentRef) {
        // A volume root has no parent object to refer to. The zeroed reference lacks the marker,
        // so a later call that is given it answers errFSBadFSRef.
        if (location.parID == fsRtParID)
            std::memset(parentRef->hidden, 0, sizeof parentRef->hidden);
        else
            makeReference(parentPath(path), parentRef);
    }
    return noErr;
}

OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2)
{
    std::string a, b;
    OSErr error = referencePath(ref1, a);
    // A deleted object can still be compared, since its path is known. The comparison is between
    // paths, so two hard links to one file count as different.
    if (error != noErr && error != fnfErr)
        return error;
    error = referencePath(ref2, b);
    if (error != noErr && error != fnfErr)
        return error;
    return a == b ? noErr : errFSRefsDifferent;
}
