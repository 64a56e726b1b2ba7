// The resource manager: a chain of parsed containers and the handles given out from them.
#include "Platform/Resources.h"

#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/ResourceContainer.h"
#include "Platform/TextUtils.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

using Platform::ResourceEntry;

constexpr ResType kStringList = FOUR_CHAR_CODE("STR#");
constexpr ResType kString = FOUR_CHAR_CODE("STR ");

struct ResourceFile {
    ResFileRefNum refNum = 0;
    std::vector<ResourceEntry> entries;
};

struct LoadedResource {
    ResFileRefNum file;
    std::size_t entryIndex;
};

struct Manager {
    std::recursive_mutex mutex;
    std::vector<ResourceFile> chain;  // bottom (application) first, newest last
    ResFileRefNum current = 0;
    std::map<Handle, LoadedResource> loaded;
};

Manager& manager()
{
    static Manager m;
    return m;
}

std::atomic<OSErr> lastError{noErr};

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

Handle handleFor(Manager& m, std::size_t fileIndex, std::size_t entryIndex)
{
    ResourceFile& file = m.chain[fileIndex];
    for (auto it = m.loaded.begin(); it != m.loaded.end(); ++it) {
        if (it->second.file == file.refNum && it->second.entryIndex == entryIndex) {
            if (IsValidHandle(it->first))
                return it->first;
            // The caller disposed of the handle itself instead of releasing it: forget it and
            // read the resource again rather than hand out a dead handle.
            m.loaded.erase(it);
            break;
        }
    }
    const ResourceEntry& entry = file.entries[entryIndex];
    Handle h = NewHandle(Size(entry.data.size()));
    if (!h) {
        setError(memFullErr);
        return nullptr;
    }
    if (!entry.data.empty())
        std::memcpy(*h, entry.data.data(), entry.data.size());
    HSetRBit(h);
    m.loaded[h] = LoadedResource{file.refNum, entryIndex};
    return h;
}

// Searches the current file and, when deep, the files below it, for the first entry that the
// predicate accepts.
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
        for (std::size_t e = 0; e < file.entries.size(); ++e) {
            if (accepts(file.entries[e])) {
                Handle h = handleFor(m, std::size_t(i), e);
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

// The entries of a type visible from the current file, each (type, id) once, topmost first.
std::vector<std::pair<std::size_t, std::size_t>> visibleOfType(Manager& m, ResType type, bool deep)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::vector<ResID> ids;
    int top = chainIndex(m, m.current);
    for (int i = top; i >= 0; --i) {
        const ResourceFile& file = m.chain[std::size_t(i)];
        for (std::size_t e = 0; e < file.entries.size(); ++e) {
            const ResourceEntry& entry = file.entries[e];
            if (entry.type == type && std::find(ids.begin(), ids.end(), entry.id) == ids.end()) {
                ids.push_back(entry.id);
                found.emplace_back(std::size_t(i), e);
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

const ResourceEntry* entryOf(Manager& m, Handle h, ResFileRefNum* home = nullptr)
{
    auto it = m.loaded.find(h);
    if (it == m.loaded.end())
        return nullptr;
    int index = chainIndex(m, it->second.file);
    if (index < 0)
        return nullptr;
    if (home)
        *home = it->second.file;
    return &m.chain[std::size_t(index)].entries[it->second.entryIndex];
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

ResFileRefNum openContainer(const FSSpec* spec, bool asApplication)
{
    SInt16 refNum = 0;
    OSErr error = FSpOpenDF(spec, fsRdPerm, &refNum);
    if (error != noErr) {
        setError(error == fnfErr ? fnfErr : error);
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
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    ResourceFile file;
    file.refNum = refNum;
    file.entries = std::move(*entries);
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

namespace {
bool sameName(const ResourceEntry& e, ConstStr255Param name)
{
    // Resource names compare without regard to case, as the toolbox does.
    Str255 entryName;
    StringToPascal(e.name, entryName);
    return EqualString(entryName, name, false, true);
}
}  // namespace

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
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    auto it = m.loaded.find(theResource);
    if (it == m.loaded.end()) {
        setError(resNotFound);
        return;
    }
    m.loaded.erase(it);
    HClrRBit(theResource);
    DisposeHandle(theResource);
    setError(noErr);
}

void DetachResource(Handle theResource)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    auto it = m.loaded.find(theResource);
    if (it == m.loaded.end()) {
        setError(resNotFound);
        return;
    }
    m.loaded.erase(it);
    HClrRBit(theResource);
    setError(noErr);
}

void LoadResource(Handle theResource)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    setError(m.loaded.count(theResource) ? noErr : resNotFound);
}

void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    const ResourceEntry* entry = entryOf(m, theResource);
    if (!entry) {
        setError(resNotFound);
        return;
    }
    if (theID)
        *theID = entry->id;
    if (theType)
        *theType = entry->type;
    if (name)
        StringToPascal(entry->name, name);
    setError(noErr);
}

ResAttributes GetResAttrs(Handle theResource)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    const ResourceEntry* entry = entryOf(m, theResource);
    setError(entry ? noErr : resNotFound);
    return entry ? entry->attributes : 0;
}

long GetResourceSizeOnDisk(Handle theResource)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    const ResourceEntry* entry = entryOf(m, theResource);
    setError(entry ? noErr : resNotFound);
    return entry ? long(entry->data.size()) : -1;
}

long GetMaxResourceSize(Handle theResource) { return GetResourceSizeOnDisk(theResource); }

ResFileRefNum HomeResFile(Handle theResource)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    ResFileRefNum home = -1;
    setError(entryOf(m, theResource, &home) ? noErr : resNotFound);
    return home;
}

ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission)
{
    if (permission != fsRdPerm && permission != fsCurPerm) {
        setError(permErr);  // containers are read-only
        return -1;
    }
    return openContainer(spec, false);
}

void CloseResFile(ResFileRefNum refNum)
{
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    int index = chainIndex(m, refNum);
    if (index < 0) {
        setError(resFNotFound);
        return;
    }
    closeFile(m, std::size_t(index));
    setError(noErr);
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
    Manager& m = manager();
    std::lock_guard lock(m.mutex);
    int index = chainIndex(m, refNum);
    if (index < 0) {
        setError(resFNotFound);
        return;
    }
    m.current = m.chain[std::size_t(index)].refNum;
    setError(noErr);
}

namespace Platform {

ResFileRefNum OpenApplicationResources(const std::string& containerPath)
{
    FSSpec spec;
    OSErr error = FSSpecFromPOSIXPath(containerPath, &spec);
    if (error != noErr) {
        setError(error);
        return 0;
    }
    ResFileRefNum refNum = openContainer(&spec, true);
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
    while (!m.chain.empty())
        closeFile(m, m.chain.size() - 1);
    m.current = 0;
}

}  // namespace Platform
