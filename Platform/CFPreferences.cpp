// Preference domains in property-list files under the user's configuration folder.
#include "Platform/CFPreferences.h"

#include "Platform/MacRoman.h"
#include "Platform/detail/CFObjects.h"
#include "Platform/detail/PropertyList.h"
#include "Platform/detail/FileWrites.h"

#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Platform::detail;

const CFStringRef kCFPreferencesCurrentApplication = CFSTR("kCFPreferencesCurrentApplication");

namespace {

// ---------------------------------------------------------------------------------------------
// Domains.

struct Domain {
    bool loaded = false;
    std::map<std::string, CFTypeRef> values;              // owned
    std::map<std::string, CFTypeRef> pending;             // owned; null means "remove"
    std::map<std::string, CFTypeRef> siteDefaults;        // owned; read once, never written
};

struct Store {
    std::mutex mutex;
    std::string currentApplication = "Readweaver";
    std::map<std::string, Domain> domains;
    ~Store();
};

Store& store()
{
    static Store s;
    return s;
}

void clear(std::map<std::string, CFTypeRef>& values)
{
    for (auto& [key, value] : values)
        if (value)
            CFRelease(value);
    values.clear();
}

// The values live as long as the process; giving them back at exit keeps the leak checker's
// report to real leaks.
Store::~Store()
{
    for (auto& [name, domain] : domains) {
        clear(domain.values);
        clear(domain.pending);
        clear(domain.siteDefaults);
    }
}

std::string applicationName(Store& s, CFStringRef applicationID)
{
    if (!applicationID || CFEqual(applicationID, kCFPreferencesCurrentApplication))
        return s.currentApplication;
    return Platform::StringFromCF(applicationID);
}

std::string readWholeFile(const std::string& path, bool& exists)
{
    exists = false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    exists = true;
    std::string text;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// An advisory lock on "<domain file>.lock", held while a process reads, merges and writes the
// domain, so that processes sharing a domain take turns instead of writing over each other's
// merges (three writers without it lost 15 of 120 updates while synchronising answered true).
// The lock file stays beside the domain; the lock ends with the object or with the process.
class DomainLock {
public:
    explicit DomainLock(const std::string& domainPath)
    {
        fd_ = ::open((domainPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        int result;
        while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~DomainLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DomainLock(const DomainLock&) = delete;
    DomainLock& operator=(const DomainLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The values of the domain's file: empty when there is none, nothing when it does not parse.
std::optional<std::map<std::string, CFTypeRef>> parseDomainFile(const std::string& path)
{
    bool exists;
    std::string text = readWholeFile(path, exists);
    if (!exists)
        return std::map<std::string, CFTypeRef>{};
    return ParsePropertyList(text);
}

// Reads the domain's file; a damaged file is set aside and counts as empty. A file is judged
// damaged only when it still fails to parse when read under the domain's lock, so that nothing
// is ever set aside because a reader met a writer at work.
std::map<std::string, CFTypeRef> readDomainFile(const std::string& path, bool lockHeld)
{
    if (auto values = parseDomainFile(path))
        return std::move(*values);
    std::optional<DomainLock> lock;
    if (!lockHeld) {
        lock.emplace(path);
        if (auto values = parseDomainFile(path))
            return std::move(*values);
    }
    std::rename(path.c_str(), (path + ".damaged").c_str());
    return {};
}

// The site's files belong to the administrator: one that does not parse is passed over, never
// set aside, and a key of a more important file hides the same key further down the list.
std::map<std::string, CFTypeRef> readSiteDefaults(const std::string& application)
{
    std::map<std::string, CFTypeRef> defaults;
    for (const std::string& path : Platform::SiteDefaultsFilePaths(application)) {
        auto values = parseDomainFile(path);
        if (!values)
            continue;
        for (auto& [name, value] : *values) {
            if (!defaults.emplace(name, value).second)
                CFRelease(value);
        }
    }
    return defaults;
}

void ensureLoaded(const std::string& application, Domain& domain)
{
    if (!domain.loaded) {
        domain.values = readDomainFile(Platform::PreferencesFilePath(application), false);
        clear(domain.siteDefaults);
        domain.siteDefaults = readSiteDefaults(application);
        domain.loaded = true;
    }
}

}  // namespace

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID)
{
    if (!key)
        return nullptr;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::string application = applicationName(s, applicationID);
    Domain& domain = s.domains[application];
    ensureLoaded(application, domain);
    std::string name = Platform::StringFromCF(key);
    // A key the user removed falls back to the site's value, as a key never set does.
    if (auto it = domain.pending.find(name); it != domain.pending.end()) {
        if (it->second)
            return CFRetain(it->second);
    } else if (auto it = domain.values.find(name); it != domain.values.end()) {
        return CFRetain(it->second);
    }
    if (auto it = domain.siteDefaults.find(name); it != domain.siteDefaults.end())
        return CFRetain(it->second);
    return nullptr;
}

void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID)
{
    if (!key || (value && !IsPropertyListValue(value)))
        return;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::string application = applicationName(s, applicationID);
    Domain& domain = s.domains[application];
    ensureLoaded(application, domain);
    std::string name = Platform::StringFromCF(key);
    auto [it, inserted] = domain.pending.emplace(name, nullptr);
    if (!inserted)
        CFRelease(it->second);
    it->second = CFRetain(value);
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::string application = applicationName(s, applicationID);
    Domain& domain = s.domains[application];
    std::string path = Platform::PreferencesFilePath(application);

    // Merge our changes into the file as it is now, so another writer's keys survive; the lock
    // keeps any other writer from replacing the file between our reading and our writing.
    if (domain.pending.empty()) {
        std::map<std::string, CFTypeRef> current = readDomainFile(path, false);
        clear(domain.values);
        domain.values = std::move(current);
        clear(domain.siteDefaults);
        domain.siteDefaults = readSiteDefaults(application);
        domain.loaded = true;
        return true;
    }
    if (Platform::detail::makeDirectories(path.substr(0, path.rfind('/'))) != 0)
        return false;
    DomainLock domainLock(path);
    if (!domainLock.held())
        return false;
    std::map<std::string, CFTypeRef> merged = readDomainFile(path, true);
    for (auto& [name, value] : domain.pending) {
        auto it = merged.find(name);
        if (it != merged.end()) {
            CFRelease(it->second);
            merged.erase(it);
        }
        if (value)
            merged.emplace(name, CFRetain(value));
    }
    bool ok = Platform::detail::replaceFile(path, WritePropertyList(merged), 0600) == 0;
    if (ok) {
        clear(domain.pending);
        clear(domain.values);
        domain.values = std::move(merged);
        domain.loaded = true;
    } else {
        clear(merged);  // keep the pending changes for the next attempt
    }
    return ok;
}

Boolean CFPreferencesGetAppBooleanValue(CFStringRef key, CFStringRef applicationID, Boolean* keyExistsAndHasValidFormat)
{
    CFPropertyListRef value = CFPreferencesCopyAppValue(key, applicationID);
    std::optional<bool> result;
    if (CFGetTypeID(value) == CFBooleanGetTypeID()) {
        result = CFBooleanGetValue(value);
    } else if (CFGetTypeID(value) == CFNumberGetTypeID()) {
        SInt64 n = 0;
        CFNumberGetValue(value, kCFNumberSInt64Type, &n);
        result = n != 0;
    } else if (CFGetTypeID(value) == CFStringGetTypeID()) {
        std::string text = Platform::StringFromCF(value);
        if (text == "YES" || text == "yes" || text == "true" || text == "1")
            result = true;
        else if (text == "NO" || text == "no" || text == "false" || text == "0")
            result = false;
    }
    CFRelease(value);
    if (keyExistsAndHasValidFormat)
        *keyExistsAndHasValidFormat = result.has_value();
    return result.value_or(false);
}

CFIndex CFPreferencesGetAppIntegerValue(CFStringRef key, CFStringRef applicationID, Boolean* keyExistsAndHasValidFormat)
{
    CFPropertyListRef value = CFPreferencesCopyAppValue(key, applicationID);
    std::optional<CFIndex> result;
    if (CFGetTypeID(value) == CFNumberGetTypeID()) {
        long n = 0;
        CFNumberGetValue(value, kCFNumberLongType, &n);
        result = n;
    } else if (CFGetTypeID(value) == CFStringGetTypeID()) {
        std::string text = Platform::StringFromCF(value);
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(text.c_str(), &end, 10);
        if (!text.empty() && errno == 0 && *end == '\0')
            result = n;
    }
    CFRelease(value);
    if (keyExistsAndHasValidFormat)
        *keyExistsAndHasValidFormat = result.has_value();
    return result.value_or(0);
}

namespace Platform {

void SetPreferencesApplicationID(const std::string& applicationID)
{
    std::lock_guard lock(store().mutex);
    store().currentApplication = applicationID;
}

namespace {

// The identifier becomes one file name: no folder separators, no hidden or parent names.
std::string domainFileName(const std::string& applicationID)
{
    std::string name = applicationID.empty() ? "Readweaver" : applicationID;
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    if (name[0] == '.')
        name[0] = '_';
    return "Readweaver/" + name + ".plist";
}

}  // namespace

std::vector<std::string> SiteDefaultsFilePaths(const std::string& applicationID)
{
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && *dirs ? dirs : "/etc/xdg";
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        // Relative entries are not allowed in the list; they would depend on the working folder.
        if (end > start && list[start] == '/')
            paths.push_back(list.substr(start, end - start) + "/" + domainFileName(applicationID));
        start = end + 1;
    }
    return paths;
}

std::string PreferencesFilePath(const std::string& applicationID)
{
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else
        config = "/tmp";
    return config + "/" + domainFileName(applicationID);
}

void ResetPreferencesCache()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    for (auto& [name, domain] : s.domains) {
        clear(domain.values);
        clear(domain.pending);
        clear(domain.siteDefaults);
    }
    s.domains.clear();
}

}  // namespace Platform
