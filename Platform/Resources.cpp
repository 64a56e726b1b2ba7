// The resource manager: a chain of parsed containers, the handles given out from them, and the
// changes waiting to be written back.
#include "Platform/Resources.h"

#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/ResourceContainer.h"
#include "Platform/TextUtils.h"
#include "Platform/detail/FileIdRegistry.h"
#include "Platform/detail/FinderInfoStore.h"
#include "Platform/detail/FileWrites.h"
#include "Platform/detail/HandleDisposal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Platform::ResourceEntry;

constexpr ResType kStringList = FOUR_CHAR_CODE("STR#");
constexpr ResType kString = FOUR_CHAR_CODE("STR ");
constexpr ResID kFirstUniqueID = 128;

struct StoredResource {
    ResourceEntry entry;
    bool removed = false;
    bool handleIsNewer = false;  // the handle's bytes were changed and not yet copied to entry
};

struct ResourceFile {
    ResFileRefNum refNum = 0;
    std::string containerPath;
    bool writable = false;
    bool needsWriting = false;
    std::vector<StoredResource> resources;  // removed ones stay as tombstones until written
};

struct LoadedResource {
    ResFileRefNum file;
    std::size_t index;
};

struct Manager {
    std::recursive_mutex mutex;
    std::vector<ResourceFile> chain;  // bottom (application) first, newest last
    ResFileRefNum current = 0;
    std::map<Handle, LoadedResource> loaded;
};

void forgetDisposedHandle(Handle h);

Manager& manager()
{
    // Never destroyed: handles may be disposed of during the process's own teardown.
    static Manager* m = [] {
        Platform::detail::setResourceHandleDisposal(&forgetDisposedHandle);
        return new Manager;
    }();
    return *m;
}

// Per-thread, as every manager's last result is (Platform/PlatformReset.h).
thread_local OSErr lastError = noErr;

OSErr setError(OSErr error)
{
    lastError = error;
    return error;
}

// Index in the chain of a reference number (0 names the bottom file); -1 when not open.
int chainIndex(const Manager& m, ResFileRefNum refNum)
{
    if (refNum == 0)
        return m.chain.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m.chain.size(); ++i)
        if (m.chain[i].refNum == refNum)
            return int(i);
    return -1;
}

ResourceFile* fileOf(Manager& m, ResFileRefNum refNum)
{
    int index = chainIndex(m, refNum);
    return index < 0 ? nullptr : &m.chain[std::size_t(index)];
}

Handle handleFor(Manager& m, std::size_t fileIndex, std::size_t index)
{
    ResourceFile& file = m.chain[fileIndex];
    for (auto it = m.loaded.begin(); it != m.loaded.end(); ++it) {
        if (it->second.file == file.refNum && it->second.index == index) {
            if (IsValidHandle(it->first))
                return it->first;
            // The caller disposed of the handle itself instead of releasing it: forget it and
            // read the resource again rather than hand out a dead handle.
            m.loaded.erase(it);
            break;
        }
    }
    const std::string& data = file.resources[index].entry.data;
    Handle h = NewHandle(Size(data.size()));
    if (!h) {
        setError(memFullErr);
        return nullptr;
    }
    if (!data.empty())
        std::memcpy(*h, data.data(), data.size());
    HSetRBit(h);
    m.loaded[h] = LoadedResource{file.refNum, index};
    return h;
}

// Searches the current file and, when deep, the files below it, for the first live resource
// that the predicate accepts.
template <typename Predicate>
Handle find(bool deep, Predicate accepts)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    int top = chainIndex(m, m.current);
    if (top < 0) {
        setError(resFNotFound);
        return nullptr;
    }
    for (int i = top; i >= 0; --i) {
        const ResourceFile& file = m.chain[std::size_t(i)];
        for (std::size_t r = 0; r < file.resources.size(); ++r) {
            if (!file.resources[r].removed && accepts(file.resources[r].entry)) {
                Handle h = handleFor(m, std::size_t(i), r);
                if (h)
                    setError(noErr);
                return h;
            }
        }
        if (!deep)
            break;
    }
    setError(resNotFound);
    return nullptr;
}

// The live resources of a type visible from the current file, each id once, topmost first.
std::vector<std::pair<std::size_t, std::size_t>> visibleOfType(Manager& m, ResType type, bool deep)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::vector<ResID> ids;
    int top = chainIndex(m, m.current);
    for (int i = top; i >= 0; --i) {
        const ResourceFile& file = m.chain[std::size_t(i)];
        for (std::size_t r = 0; r < file.resources.size(); ++r) {
            const StoredResource& resource = file.resources[r];
            if (!resource.removed && resource.entry.type == type
                && std::find(ids.begin(), ids.end(), resource.entry.id) == ids.end()) {
                ids.push_back(resource.entry.id);
                found.emplace_back(std::size_t(i), r);
            }
        }
        if (!deep)
            break;
    }
    return found;
}

Handle indexed(ResType type, short index, bool deep)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    if (chainIndex(m, m.current) < 0) {
        setError(resFNotFound);
        return nullptr;
    }
    auto found = visibleOfType(m, type, deep);
    if (index < 1 || std::size_t(index) > found.size()) {
        setError(resNotFound);
        return nullptr;
    }
    Handle h = handleFor(m, found[std::size_t(index) - 1].first, found[std::size_t(index) - 1].second);
    if (h)
        setError(noErr);
    return h;
}

short count(ResType type, bool deep)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    setError(chainIndex(m, m.current) < 0 ? resFNotFound : noErr);
    return static_cast<short>(std::min<std::size_t>(visibleOfType(m, type, deep).size(), 32767));
}

// The stored resource behind a resource handle, and its file; null when h is not one.
StoredResource* resourceOf(Manager& m, Handle h, ResourceFile** fileOut = nullptr)
{
    auto it = m.loaded.find(h);
    if (it == m.loaded.end())
        return nullptr;
    ResourceFile* file = fileOf(m, it->second.file);
    if (!file)
        return nullptr;
    if (fileOut)
        *fileOut = file;
    return &file->resources[it->second.index];
}

// Copies a changed handle's bytes into its stored resource, so the change outlives the handle.
void captureHandle(Handle h, StoredResource& resource)
{
    if (resource.handleIsNewer) {
        resource.entry.data.assign(*h, std::size_t(GetHandleSize(h)));
        resource.handleIsNewer = false;
    }
}

// Writes the whole container in place of the old one, all or nothing.
OSErr writeContainer(Manager& m, ResourceFile& file)
{
    for (auto& [handle, where] : m.loaded)
        if (where.file == file.refNum)
            captureHandle(handle, file.resources[where.index]);
    std::vector<ResourceEntry> entries;
    for (const StoredResource& resource : file.resources)
        if (!resource.removed)
            entries.push_back(resource.entry);
    std::string bytes = Platform::WriteResourceContainer(entries);

    if (int failure = Platform::detail::replaceFile(file.containerPath, bytes, 0666))
        return OSErrFromErrno(failure);
    file.needsWriting = false;
    return noErr;
}

bool hasChanges(const Manager& m, const ResourceFile& file)
{
    if (file.needsWriting)
        return true;
    for (const auto& [handle, where] : m.loaded)
        if (where.file == file.refNum && file.resources[where.index].handleIsNewer)
            return true;
    return false;
}

OSErr updateFile(Manager& m, ResourceFile& file)
{
    if (!file.writable || !hasChanges(m, file))
        return noErr;
    return writeContainer(m, file);
}

void closeFile(Manager& m, std::size_t index)
{
    ResFileRefNum refNum = m.chain[index].refNum;
    for (auto it = m.loaded.begin(); it != m.loaded.end();) {
        if (it->second.file == refNum) {
            HClrRBit(it->first);
            DisposeHandle(it->first);
            it = m.loaded.erase(it);
        } else {
            ++it;
        }
    }
    (void)FSClose(refNum);
    m.chain.erase(m.chain.begin() + std::ptrdiff_t(index));
    if (m.current == refNum || chainIndex(m, m.current) < 0)
        m.current = index > 0 ? m.chain[index - 1].refNum : (m.chain.empty() ? 0 : m.chain.front().refNum);
}

ResFileRefNum openContainer(const std::string& containerPath, bool writable, bool asApplication)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    for (const ResourceFile& open : m.chain) {
        if (open.containerPath == containerPath) {
            m.current = open.refNum;
            setError(noErr);
            return open.refNum;
        }
    }
    // The data fork is opened only to hold a reference number of the file manager's, so that
    // resource files and open files never share one.
    FSSpec spec;
    OSErr error = FSSpecFromPOSIXPath(containerPath, &spec);
    SInt16 refNum = 0;
    if (error == noErr)
        error = FSpOpenDF(&spec, fsRdPerm, &refNum);
    if (error != noErr) {
        setError(error);
        return -1;
    }
    SInt32 length = 0;
    error = GetEOF(refNum, &length);
    std::string bytes(std::size_t(std::max<SInt32>(length, 0)), '\0');
    SInt32 count = length;
    if (error == noErr && length > 0)
        error = FSRead(refNum, &count, bytes.data());
    std::optional<std::vector<ResourceEntry>> entries;
    if (error == noErr)
        entries = Platform::ParseResourceContainer(bytes);
    if (!entries) {
        (void)FSClose(refNum);
        setError(error != noErr ? error : mapReadErr);
        return -1;
    }
    ResourceFile file;
    file.refNum = refNum;
    file.containerPath = containerPath;
    file.writable = writable;
    for (ResourceEntry& entry : *entries)
        file.resources.push_back(StoredResource{std::move(entry)});
    if (asApplication) {
        while (!m.chain.empty())
            closeFile(m, m.chain.size() - 1);
        m.chain.insert(m.chain.begin(), std::move(file));
    } else {
        m.chain.push_back(std::move(file));
    }
    m.current = refNum;
    setError(noErr);
    return refNum;
}

bool isContainerFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char magic[4];
    bool is = ::read(fd, magic, 4) == 4 && std::memcmp(magic, "RWRF", 4) == 0;
    ::close(fd);
    return is;
}

bool canWrite(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool sameName(const ResourceEntry& e, ConstStr255Param name)
{
    // Resource names compare without regard to case, as the toolbox does.
    Str255 entryName;
    StringToPascal(e.name, entryName);
    return EqualString(entryName, name, false, true);
}

// Whether a live resource other than `except` already holds this type and id in the file.
bool idTaken(const ResourceFile& file, ResType type, ResID id, const StoredResource* except = nullptr)
{
    for (const StoredResource& resource : file.resources)
        if (&resource != except && !resource.removed && resource.entry.type == type && resource.entry.id == id)
            return true;
    return false;
}

// Gives a resource handle back to the caller's care, keeping any change not yet written.
void detach(Manager& m, Handle h, StoredResource& resource)
{
    captureHandle(h, resource);
    m.loaded.erase(h);
    HClrRBit(h);
}

// A resource handle disposed of without ReleaseResource: every table forgets it, and a change
// already marked on it is kept for the next update, as a release would keep it.
void forgetDisposedHandle(Handle h)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    if (StoredResource* resource = resourceOf(m, h))
        detach(m, h, *resource);
}

// The file a change may be made in, with ResError set when it may not.
ResourceFile* writableFileOf(Manager& m, Handle h, StoredResource** resource, OSErr notAResource)
{
    ResourceFile* file = nullptr;
    *resource = resourceOf(m, h, &file);
    if (!*resource) {
        setError(notAResource);
        return nullptr;
    }
    if (!file->writable) {
        setError(resAttrErr);
        return nullptr;
    }
    return file;
}

// Under the manager's lock, hands the resource that theResource is, and its file, to use; ResError
// says resNotFound, and use is not called, when theResource is no resource.
template <class Use>
void withStoredResource(Handle theResource, Use use)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    ResourceFile* file = nullptr;
    StoredResource* resource = resourceOf(m, theResource, &file);
    if (!resource) {
        setError(resNotFound);
        return;
    }
    use(m, *file, *resource);
}

// Under the manager's lock, answer(resource, file) for the resource that theResource is, with
// ResError noErr; `missing`, with resNotFound, when theResource is no resource.
template <class T, class Answer>
T answerForResource(Handle theResource, T missing, Answer answer)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    ResourceFile* file = nullptr;
    StoredResource* resource = resourceOf(m, theResource, &file);
    setError(resource ? noErr : resNotFound);
    return resource ? answer(*resource, *file) : missing;
}

// Under the manager's lock, use(m, index) for the open resource file refNum at its place in the
// chain; ResError says resFNotFound, and use is not called, when no open file has that number.
template <class Use>
void withOpenResFile(ResFileRefNum refNum, Use use)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    int index = chainIndex(m, refNum);
    if (index < 0) {
        setError(resFNotFound);
        return;
    }
    use(m, std::size_t(index));
}

// Under the manager's lock, makes a change to the resource that theResource is, in a file that
// may be written (else ResError says why: notAResource, or resAttrErr). The change answers false
// when it refused, having set ResError; else the file is marked for writing and ResError is noErr.
template <class Change>
void changeWritableResource(Handle theResource, OSErr notAResource, Change change)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    StoredResource* resource = nullptr;
    ResourceFile* file = writableFileOf(m, theResource, &resource, notAResource);
    if (!file || !change(m, *file, *resource))
        return;
    file->needsWriting = true;
    setError(noErr);
}

}  // namespace

OSErr ResError() { return lastError; }

Handle GetResource(ResType theType, ResID theID)
{
    return find(true, [&](const ResourceEntry& e) { return e.type == theType && e.id == theID; });
}

Handle Get1Resource(ResType theType, ResID theID)
{
    return find(false, [&](const ResourceEntry& e) { return e.type == theType && e.id == theID; });
}

Handle GetNamedResource(ResType theType, ConstStr255Param name)
{
    return find(true, [&](const ResourceEntry& e) { return e.type == theType && sameName(e, name); });
}

Handle Get1NamedResource(ResType theType, ConstStr255Param name)
{
    return find(false, [&](const ResourceEntry& e) { return e.type == theType && sameName(e, name); });
}

Handle GetIndResource(ResType theType, short index) { return indexed(theType, index, true); }
Handle Get1IndResource(ResType theType, short index) { return indexed(theType, index, false); }
short CountResources(ResType theType) { return count(theType, true); }
short Count1Resources(ResType theType) { return count(theType, false); }

void GetIndString(Str255 theString, short strListID, short index)
{
    theString[0] = 0;
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    Handle list = GetResource(kStringList, strListID);
    if (!list)
        return;
    // The payload comes from a file: check every length against the bytes that are there.
    Size size = GetHandleSize(list);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*list);
    if (size < 2) {
        setError(resNotFound);
        return;
    }
    int entries = (bytes[0] << 8) | bytes[1];
    if (index < 1 || index > entries) {
        setError(resNotFound);
        return;
    }
    Size offset = 2;
    for (int i = 1; i < index; ++i) {
        if (offset >= size) {
            setError(resNotFound);
            return;
        }
        offset += 1 + bytes[offset];
    }
    if (offset >= size || offset + 1 + bytes[offset] > size) {
        setError(resNotFound);
        return;
    }
    std::memcpy(theString, bytes + offset, std::size_t(bytes[offset]) + 1);
    setError(noErr);
}

StringHandle GetString(short stringID)
{
    Handle h = GetResource(kString, stringID);
    return reinterpret_cast<StringHandle>(h);
}

void ReleaseResource(Handle theResource)
{
    withStoredResource(theResource, [&](Manager& m, ResourceFile&, StoredResource& resource) {
        detach(m, theResource, resource);
        DisposeHandle(theResource);
        setError(noErr);
    });
}

void DetachResource(Handle theResource)
{
    withStoredResource(theResource, [&](Manager& m, ResourceFile&, StoredResource& resource) {
        detach(m, theResource, resource);
        setError(noErr);
    });
}

void LoadResource(Handle theResource)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    setError(m.loaded.count(theResource) ? noErr : resNotFound);
}

void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name)
{
    withStoredResource(theResource, [&](Manager&, ResourceFile&, StoredResource& resource) {
        if (theID)
            *theID = resource.entry.id;
        if (theType)
            *theType = resource.entry.type;
        if (name)
            StringToPascal(resource.entry.name, name);
        setError(noErr);
    });
}

ResAttributes GetResAttrs(Handle theResource)
{
    return answerForResource(theResource, ResAttributes(0), [](const StoredResource& resource, const ResourceFile&) {
        return ResAttributes(resource.entry.attributes | (resource.handleIsNewer ? resChanged : 0));
    });
}

long GetResourceSizeOnDisk(Handle theResource)
{
    return answerForResource(theResource, -1L, [](const StoredResource& resource, const ResourceFile&) {
        return long(resource.entry.data.size());
    });
}

long GetMaxResourceSize(Handle theResource)
{
    return answerForResource(theResource, -1L, [&](const StoredResource& resource, const ResourceFile&) {
        return std::max<long>(long(resource.entry.data.size()), long(GetHandleSize(theResource)));
    });
}

ResFileRefNum HomeResFile(Handle theResource)
{
    return answerForResource(theResource, ResFileRefNum(-1),
                             [](const StoredResource&, const ResourceFile& file) { return file.refNum; });
}

void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    ResourceFile* file = fileOf(m, m.current);
    if (!file) {
        setError(resFNotFound);
        return;
    }
    if (!file->writable) {
        setError(resAttrErr);
        return;
    }
    if (!IsValidHandle(theData) || m.loaded.count(theData)) {
        setError(addResFailed);  // not a handle, or already some file's resource
        return;
    }
    if (idTaken(*file, theType, theID)) {
        setError(addResFailed);
        return;
    }
    StoredResource added;
    added.entry.type = theType;
    added.entry.id = theID;
    if (name)
        added.entry.name = PascalToString(name);
    added.handleIsNewer = true;
    file->resources.push_back(std::move(added));
    m.loaded[theData] = LoadedResource{file->refNum, file->resources.size() - 1};
    HSetRBit(theData);
    file->needsWriting = true;
    setError(noErr);
}

void ChangedResource(Handle theResource)
{
    changeWritableResource(theResource, resNotFound, [](Manager&, ResourceFile&, StoredResource& resource) {
        resource.handleIsNewer = true;
        return true;
    });
}

void RemoveResource(Handle theResource)
{
    changeWritableResource(theResource, rmvResFailed, [&](Manager& m, ResourceFile&, StoredResource& resource) {
        resource.removed = true;
        resource.handleIsNewer = false;
        m.loaded.erase(theResource);
        HClrRBit(theResource);  // the handle is the caller's now
        return true;
    });
}

void WriteResource(Handle theResource)
{
    withStoredResource(theResource, [](Manager& m, ResourceFile& file, StoredResource& resource) {
        if (!resource.handleIsNewer) {
            setError(noErr);
            return;
        }
        if (!file.writable) {
            setError(resAttrErr);
            return;
        }
        setError(writeContainer(m, file));
    });
}

void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name)
{
    changeWritableResource(theResource, resNotFound, [&](Manager&, ResourceFile& file, StoredResource& resource) {
        if (idTaken(file, resource.entry.type, theID, &resource)) {
            setError(addResFailed);
            return false;
        }
        resource.entry.id = theID;
        if (name)
            resource.entry.name = PascalToString(name);
        return true;
    });
}

void SetResAttrs(Handle theResource, ResAttributes attrs)
{
    changeWritableResource(theResource, resNotFound, [&](Manager&, ResourceFile&, StoredResource& resource) {
        resource.entry.attributes = static_cast<UInt8>(attrs & ~resChanged);
        return true;
    });
}

namespace {
ResID uniqueID(ResType type, bool deep)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    std::vector<bool> used(32768, false);
    for (const auto& [fileIndex, index] : visibleOfType(m, type, deep)) {
        ResID id = m.chain[fileIndex].resources[index].entry.id;
        if (id >= 0)
            used[std::size_t(id)] = true;
    }
    for (int id = kFirstUniqueID; id < 32768; ++id) {
        if (!used[std::size_t(id)]) {
            setError(noErr);
            return ResID(id);
        }
    }
    setError(addResFailed);
    return -1;
}
}  // namespace

ResID UniqueID(ResType theType) { return uniqueID(theType, true); }
ResID Unique1ID(ResType theType) { return uniqueID(theType, false); }

ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission)
{
    std::string path;
    OSErr error = FSSpecToPOSIXPath(spec, &path);
    if (error != noErr) {
        setError(error);
        return -1;
    }
    bool wantWrite = permission == fsWrPerm || permission == fsRdWrPerm || permission == fsRdWrShPerm
        || permission == fsCurPerm;
    std::string fork = Platform::detail::resourceForkPath(path);
    struct stat info;
    if (::stat(fork.c_str(), &info) == 0) {
        bool writable = wantWrite && canWrite(fork) && canWrite(path);
        if (wantWrite && !writable && permission != fsCurPerm) {
            setError(permErr);
            return -1;
        }
        return openContainer(fork, writable, false);
    }
    // A file that is itself a container (compiled resources) opens as it is, for reading.
    if (isContainerFile(path)) {
        if (permission != fsRdPerm && permission != fsCurPerm) {
            setError(permErr);
            return -1;
        }
        return openContainer(path, false, false);
    }
    setError(eofErr);  // the file has no resource part
    return -1;
}

void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag)
{
    std::string path;
    OSErr error = FSSpecToPOSIXPath(spec, &path);
    if (error == fnfErr)
        error = FSpCreate(spec, creator, fileType, scriptTag);
    if (error != noErr) {
        setError(error);
        return;
    }
    std::string fork = Platform::detail::resourceForkPath(path);
    if (::access(fork.c_str(), F_OK) == 0) {
        setError(dupFNErr);
        return;
    }
    // An empty container, written the same careful way as every update.
    ResourceFile empty;
    empty.containerPath = fork;
    empty.refNum = -1;
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    setError(writeContainer(m, empty));
}

void UpdateResFile(ResFileRefNum refNum)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    ResourceFile* file = fileOf(m, refNum);
    if (!file) {
        setError(resFNotFound);
        return;
    }
    setError(updateFile(m, *file));
}

void CloseResFile(ResFileRefNum refNum)
{
    withOpenResFile(refNum, [](Manager& m, std::size_t index) {
        // The file closes even when its changes cannot be written; ResError says they were lost.
        OSErr error = updateFile(m, m.chain[index]);
        closeFile(m, index);
        setError(error);
    });
}

ResFileRefNum CurResFile()
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    setError(noErr);
    return m.current;
}

void UseResFile(ResFileRefNum refNum)
{
    withOpenResFile(refNum, [](Manager& m, std::size_t index) {
        m.current = m.chain[index].refNum;
        setError(noErr);
    });
}

namespace Platform {

ResFileRefNum OpenApplicationResources(const std::string& containerPath)
{
    ResFileRefNum refNum = openContainer(detail::absolutePath(containerPath), false, true);
    return refNum < 0 ? 0 : refNum;
}

std::string FindApplicationResources()
{
    if (const char* fromEnvironment = std::getenv("RW_RESOURCE_FILE"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string directory(self, std::size_t(n));
    directory = directory.substr(0, directory.rfind('/'));
    for (const std::string& candidate : {directory + "/Readweaver.rwres", directory + "/../Resources/Readweaver.rwres"})
        if (::access(candidate.c_str(), R_OK) == 0)
            return candidate;
    return {};
}

void CloseAllResourceFiles()
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    while (!m.chain.empty()) {
        (void)updateFile(m, m.chain.back());
        closeFile(m, m.chain.size() - 1);
    }
    m.current = 0;
}

}  // namespace Platform
