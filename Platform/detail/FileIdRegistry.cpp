// The process-wide table of volumes, directory and node identifiers and mangled names.
#include "Platform/detail/FileIdRegistry.h"

#include "Platform/MacRoman.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace Platform::detail {

namespace {

constexpr SInt32 kRootDirectoryId = 2;
constexpr SInt32 kFirstAssignedId = 16;
constexpr std::size_t kMaxSpecName = 63;

struct State {
    std::mutex mutex;
    std::vector<VolumeEntry> volumes;
    SInt32 nextId = kFirstAssignedId;
    std::unordered_map<std::string, SInt32> idByPath;           // volume roots are not here
    std::unordered_map<SInt32, std::string> pathById;
    std::map<std::pair<std::string, std::string>, std::string> realByMangled;  // (dir, mangled)
    std::unordered_map<std::string, std::string> mangledByPath;
    std::vector<std::string> referencePaths;
    std::unordered_map<std::string, UInt32> referenceByPath;
};

State& state()
{
    static State s;
    return s;
}

std::string topComponent(const std::string& path)
{
    std::size_t end = path.find('/', 1);
    return path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

// Exchanges ':' and '/' so that a POSIX name with a colon survives the classic form, where
// the colon separates components, and back.
std::string swapSeparators(std::string name)
{
    for (char& c : name) {
        if (c == ':')
            c = '/';
        else if (c == '/')
            c = ':';
    }
    return name;
}

VolumeEntry& addVolume(State& s, const std::string& topName)
{
    for (VolumeEntry& v : s.volumes)
        if (v.rootPath == "/" + topName)
            return v;
    VolumeEntry entry;
    entry.vRefNum = static_cast<SInt16>(-1 - static_cast<int>(s.volumes.size()));
    entry.rootPath = "/" + topName;
    entry.macName = UTF8ToMacRoman(swapSeparators(topName));
    s.volumes.push_back(entry);
    return s.volumes.back();
}

bool isPrefixPath(const std::string& prefix, const std::string& path)
{
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0
        && path[prefix.size()] == '/';
}

SInt32 nodeIdLocked(State& s, const std::string& path)
{
    if (path.find('/', 1) == std::string::npos)
        return kRootDirectoryId;
    auto it = s.idByPath.find(path);
    if (it != s.idByPath.end())
        return it->second;
    SInt32 id = s.nextId++;
    s.idByPath.emplace(path, id);
    s.pathById.emplace(id, path);
    return id;
}

bool pathExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Remembers the FSSpec name given to a POSIX name that does not convert to it plainly.
void remember(State& s, const std::string& directory, const std::string& posixName, const std::string& macName)
{
    s.realByMangled[{directory, macName}] = posixName;
    s.mangledByPath[joinPath(directory, posixName)] = macName;
}

// The POSIX name that a Mac OS Roman name converts to plainly, without any remembered name.
std::string plainPosixName(const std::string& macName) { return swapSeparators(MacRomanToUTF8(macName)); }

}  // namespace

FileIdRegistry& FileIdRegistry::instance()
{
    static FileIdRegistry registry;
    return registry;
}

void FileIdRegistry::reset()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.volumes.clear();
    s.nextId = kFirstAssignedId;
    s.idByPath.clear();
    s.pathById.clear();
    s.realByMangled.clear();
    s.mangledByPath.clear();
    s.referencePaths.clear();
    s.referenceByPath.clear();
}

std::optional<VolumeEntry> FileIdRegistry::volumeForPath(const std::string& path)
{
    if (path.size() < 2 || path[0] != '/')
        return std::nullopt;
    State& s = state();
    std::lock_guard lock(s.mutex);
    return addVolume(s, topComponent(path));
}

std::optional<VolumeEntry> FileIdRegistry::volumeByRefNum(SInt16 vRefNum)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (const VolumeEntry& v : s.volumes)
        if (v.vRefNum == vRefNum)
            return v;
    return std::nullopt;
}

std::optional<VolumeEntry> FileIdRegistry::volumeByName(const std::string& macName)
{
    if (macName.empty())
        return std::nullopt;
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (const VolumeEntry& v : s.volumes)
        if (v.macName == macName)
            return v;
    std::string top = swapSeparators(MacRomanToUTF8(macName));
    struct stat info;
    if (top.find('/') != std::string::npos || top == "." || top == ".."
        || ::stat(("/" + top).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return addVolume(s, top);
}

std::optional<VolumeEntry> FileIdRegistry::volumeByIndex(int index)
{
    if (index < 1)
        return std::nullopt;
    // Make sure the default directory's volume comes first when nothing was met before.
    volumeForPath(absolutePath("."));
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (static_cast<std::size_t>(index) > s.volumes.size())
        return std::nullopt;
    return s.volumes[static_cast<std::size_t>(index) - 1];
}

SInt32 FileIdRegistry::directoryId(const std::string& path) { return nodeId(path); }

SInt32 FileIdRegistry::nodeId(const std::string& path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return nodeIdLocked(s, path);
}

std::optional<std::string> FileIdRegistry::directoryPath(SInt16 vRefNum, SInt32 dirID)
{
    std::optional<VolumeEntry> volume = volumeByRefNum(vRefNum);
    if (!volume)
        return std::nullopt;
    if (dirID == kRootDirectoryId)
        return volume->rootPath;
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.pathById.find(dirID);
    if (it == s.pathById.end() || !isPrefixPath(volume->rootPath, it->second))
        return std::nullopt;
    return it->second;
}

void FileIdRegistry::renamed(const std::string& oldPath, const std::string& newPath)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::pair<std::string, SInt32>> moved;
    for (const auto& [path, id] : s.idByPath)
        if (path == oldPath || isPrefixPath(oldPath, path))
            moved.emplace_back(path, id);
    for (const auto& [path, id] : moved) {
        std::string updated = newPath + path.substr(oldPath.size());
        s.idByPath.erase(path);
        s.idByPath[updated] = id;
        s.pathById[id] = updated;
    }
    // Remembered names (stand-ins and decomposed names) travel with their files. The object
    // renamed itself keeps its remembered name only when its leaf did not change, and a
    // decomposed name only where its composed form is not taken in the new folder (left under
    // the old paths, FSSpec records already held would answer fnfErr).
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& [path, macName] : s.mangledByPath)
        if (path == oldPath || isPrefixPath(oldPath, path))
            names.emplace_back(path, macName);
    for (const auto& [path, macName] : names) {
        s.mangledByPath.erase(path);
        s.realByMangled.erase({parentPath(path), macName});
        if (path == oldPath && leafName(oldPath) != leafName(newPath))
            continue;
        std::string updated = newPath + path.substr(oldPath.size());
        std::string directory = parentPath(updated);
        std::string plain = joinPath(directory, plainPosixName(macName));
        if (plain != updated && pathExists(plain))
            continue;
        remember(s, directory, leafName(updated), macName);
    }
    for (std::string& path : s.referencePaths) {
        if (path == oldPath || isPrefixPath(oldPath, path)) {
            std::string updated = newPath + path.substr(oldPath.size());
            s.referenceByPath.erase(path);
            s.referenceByPath[updated] = static_cast<UInt32>(&path - s.referencePaths.data());
            path = updated;
        }
    }
}

std::string FileIdRegistry::specNameFor(const std::string& directoryPath, const std::string& posixName)
{
    std::string path = joinPath(directoryPath, posixName);
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (auto known = s.mangledByPath.find(path); known != s.mangledByPath.end())
        return known->second;

    std::optional<std::string> exact = UTF8ToMacRomanExact(swapSeparators(posixName));
    if (exact && !exact->empty() && exact->size() <= kMaxSpecName) {
        std::string plain = plainPosixName(*exact);
        auto claimed = s.realByMangled.find({directoryPath, *exact});
        if (plain == posixName) {
            // The name is its own FSSpec name, unless a decomposed sibling that still exists was
            // given it first; a claim whose file has gone is dropped.
            if (claimed == s.realByMangled.end())
                return *exact;
            if (!pathExists(joinPath(directoryPath, claimed->second))) {
                s.mangledByPath.erase(joinPath(directoryPath, claimed->second));
                s.realByMangled.erase(claimed);
                return *exact;
            }
        } else if (claimed == s.realByMangled.end() && !pathExists(joinPath(directoryPath, plain))) {
            // Written another way on disk (decomposed accents): the composed FSSpec name is
            // remembered to lead back to the name on disk (leading to the composed name, which
            // does not exist, opening would answer fnfErr).
            remember(s, directoryPath, posixName, *exact);
            return *exact;
        }
    }

    // A stand-in. Keep a short extension so that type recognition by suffix still works on it.
    SInt32 id = nodeIdLocked(s, path);
    std::string stem = posixName, extension;
    std::size_t dot = posixName.rfind('.');
    if (dot != std::string::npos && dot > 0 && posixName.size() - dot <= 8) {
        stem = posixName.substr(0, dot);
        extension = UTF8ToMacRoman(swapSeparators(posixName.substr(dot)), '_');
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "#%X", static_cast<unsigned>(id));
    std::string start = UTF8ToMacRoman(swapSeparators(stem), '_');
    std::size_t room = kMaxSpecName - std::string(suffix).size() - extension.size();
    std::string mangled = start.substr(0, room) + suffix + extension;
    remember(s, directoryPath, posixName, mangled);
    return mangled;
}

std::string FileIdRegistry::posixNameFor(const std::string& directoryPath, const std::string& macName)
{
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.realByMangled.find({directoryPath, macName});
        if (it != s.realByMangled.end())
            return it->second;
    }
    std::string plain = plainPosixName(macName);
    bool composable = std::any_of(macName.begin(), macName.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!composable || pathExists(joinPath(directoryPath, plain)))
        return plain;
    // Not met yet and not on disk as written: the folder may hold it decomposed.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directoryPath, error)) {
        std::string name = entry.path().filename().string();
        if (name != plain && UTF8ToMacRomanExact(swapSeparators(name)) == macName
            && specNameFor(directoryPath, name) == macName)
            return name;
    }
    return plain;
}

UInt32 FileIdRegistry::referenceIndex(const std::string& path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.referenceByPath.find(path);
    if (it != s.referenceByPath.end())
        return it->second;
    auto index = static_cast<UInt32>(s.referencePaths.size());
    s.referencePaths.push_back(path);
    s.referenceByPath.emplace(path, index);
    return index;
}

std::optional<std::string> FileIdRegistry::referencePath(UInt32 index)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (index >= s.referencePaths.size())
        return std::nullopt;
    return s.referencePaths[index];
}

std::string absolutePath(const std::string& path)
{
    std::filesystem::path p(path);
    if (p.is_relative()) {
        std::error_code error;
        p = std::filesystem::current_path(error) / p;
    }
    std::string normal = p.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string parentPath(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string leafName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& directory, const std::string& name)
{
    return directory == "/" ? "/" + name : directory + "/" + name;
}

}  // namespace Platform::detail
