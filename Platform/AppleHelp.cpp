// Help books opened with the desktop's opener; the main bundle is the executable's folder.
#include "Platform/AppleHelp.h"

#include "Platform/detail/CFObjects.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <thread>

// Keeps a process-wide list of help folders and opens pages from them in a separate process. The
// usual path is to take the main bundle's folder as a URL, register a folder through an FSRef,
// then ask for a page, which is searched for in registration order. The list is shared between
// threads, and its mutex is held for each access.
extern char** environ;

namespace {

constexpr CFTypeID kBundleTypeID = 31;

struct CFBundleObject : Platform::detail::CFObject {
    CFBundleObject() : CFObject(kBundleTypeID, true) {}
    std::string folder;
};

struct HelpBooks {
    std::mutex mutex;
    std::vector<std::string> folders;
};

HelpBooks& books()
{
    // Never deleted, so a call made while static objects are being destroyed still finds a live
    // mutex and list.
    static HelpBooks* registered = new HelpBooks;
    return *registered;
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

CFBundleRef CFBundleGetMainBundle()
{
    // The lambda runs once, even with several threads calling, and its result is kept; a failed
    // lookup therefore stays null for the whole run.
    static CFBundleObject* main = [] {
        std::error_code error;
        const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error)
            return static_cast<CFBundleObject*>(nullptr);
        auto* bundle = new CFBundleObject;
        bundle->folder = executable.parent_path().string();
        return bundle;
    }();
    return main;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
{
    // The type check must come first, since the cast below is valid only for a CFBundleObject.
    if (!bundle || bundle->typeID != kBundleTypeID)
        return nullptr;
    const std::string& folder = static_cast<const CFBundleObject*>(bundle)->folder;
    return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(folder.data()), CFIndex(folder.size()), true);
}

OSStatus AHRegisterHelpBook(const FSRef* appBundleRef)
{
    if (!appBundleRef)
        return paramErr;
    UInt8 path[4096];
    if (FSRefMakePath(appBundleRef, path, sizeof path) != noErr)
        return paramErr;
    const std::string folder(reinterpret_cast<const char*>(path));
    if (!isDirectory(folder))
        return paramErr;
    // One lock covers both the search and the append; otherwise two threads could add the same
    // folder twice.
    std::lock_guard lock(books().mutex);
    if (std::find(books().folders.begin(), books().folders.end(), folder) == books().folders.end())
        books().folders.push_back(folder);
    return noErr;
}

OSStatus AHGotoPage(CFStringRef, CFStringRef path, CFStringRef)
{
    if (!path)
        return paramErr;
    const std::string page = Platform::StringFromCF(path);
    // A page path leads into a book, never out of it.
    if (page.empty() || page.front() == '/' || page.find("..") != std::string::npos)
        return paramErr;
    std::string file;
    {
        // The lock ends with this block, so starting the opener does not hold up other callers.
        // file is a copy and stays valid afterwards.
        std::lock_guard lock(books().mutex);
        for (const std::string& folder : books().folders)
            if (isFile(folder + "/" + page)) {
                file = folder + "/" + page;
                break;
            }
    }
    if (file.empty())
        return fnfErr;
    std::string opener = "xdg-open";
    char* arguments[] = {opener.data(), file.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return fnfErr;
    // The child must be waited for or it would remain a zombie, and doing so here would block the
    // caller. The thread copies child because this frame will be gone; the exit status is dropped,
    // so noErr says only that the opener started.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return noErr;
}

namespace Platform {

std::vector<std::string> RegisteredHelpFolders()
{
    std::lock_guard lock(books().mutex);
    // The copy is made before the lock is released, so callers can walk it while other threads
    // register folders.
    return books().folders;
}

void ForgetHelpBooks()
{
    std::lock_guard lock(books().mutex);
    books().folders.clear();
}

}  // namespace Platform
