// Program, product and tool locations on Linux: the install layout around /proc/self/exe, the XDG
// folders, and the tool roots.
#include "Utilities/Paths.h"

#include "Utilities/Assert.h"

#include <boost/filesystem/operations.hpp>

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace HXUtilities {

namespace {

// The variable's value when it is set and not empty.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path runningExecutable()
{
    boost::system::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable;
}

// One folder of ~/.config/user-dirs.dirs, written there as KEY="$HOME/Folder" or KEY="/absolute";
// fallback below the home folder when the file or the line is missing.
fs::path xdgUserFolder(const std::string& key, const char* fallback)
{
    const fs::path home = Paths::homePath();
    std::string configHome = environment("XDG_CONFIG_HOME");
    const fs::path configFolder = !configHome.empty() && configHome[0] == '/' ? fs::path(configHome) : home / ".config";
    std::ifstream file((configFolder / "user-dirs.dirs").string());
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key + "=\"", 0) != 0 || line.size() < key.size() + 3 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size() + 2, line.size() - key.size() - 3);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty())
                return {};
            return fs::path(home.string() + value.substr(5));
        }
        if (!value.empty() && value[0] == '/')
            return fs::path(value);
    }
    return home.empty() ? fs::path() : home / fallback;
}

} // namespace

Bundle::Bundle() : root(runningExecutable().parent_path()), executable(runningExecutable())
{
}

Bundle::Bundle(const fs::path& root) : root(root), executable(root / root.filename())
{
}

Bundle Bundle::pluginsBundleNamed(const std::string& name)
{
    return Bundle(mainBundle().pluginsPath() / name);
}

fs::path stockFolder(FolderKind kind, FolderDomain domain)
{
    switch (kind) {
    case FolderKind::ApplicationSupport:
        if (domain == FolderDomain::User) {
            const std::string dataHome = environment("XDG_DATA_HOME");
            if (!dataHome.empty() && dataHome[0] == '/')
                return fs::path(dataHome);
            const fs::path home = Paths::homePath();
            return home.empty() ? fs::path() : home / ".local" / "share";
        } else {
            const std::string dataDirs = environment("XDG_DATA_DIRS");
            for (std::size_t start = 0; start < dataDirs.size();) {
                const std::size_t colon = std::min(dataDirs.find(':', start), dataDirs.size());
                const std::string entry = dataDirs.substr(start, colon - start);
                if (!entry.empty() && entry[0] == '/')
                    return fs::path(entry);
                start = colon + 1;
            }
            return "/usr/local/share";
        }
    case FolderKind::Documents:
        return domain == FolderDomain::User ? xdgUserFolder("XDG_DOCUMENTS_DIR", "Documents") : fs::path();
    case FolderKind::Desktop:
        return domain == FolderDomain::User ? xdgUserFolder("XDG_DESKTOP_DIR", "Desktop") : fs::path();
    case FolderKind::Applications: {
        const std::string applications = environment("READWEAVER_APPLICATIONS_DIR");
        return applications.empty() ? fs::path("/opt") : fs::path(applications);
    }
    }
    return {};
}

std::string replaceIllegalFilesystemChars(const std::string& text)
{
    std::string replaced = text;
    for (char& character : replaced) {
        if (character == '/' || character == ':')
            character = '_';
    }
    return replaced;
}

std::wstring replaceIllegalFilesystemWideChars(const std::wstring& text)
{
    std::wstring replaced = text;
    for (wchar_t& character : replaced) {
        if (character == L'/' || character == L':')
            character = L'_';
    }
    return replaced;
}

fs::path ensureFolderExists(const fs::path& path)
{
    fs::create_directories(path);
    return path;
}

fs::path Paths::applicationPath() { return Bundle::mainBundle().executablePath(); }
fs::path Paths::applicationBundlePath() { return Bundle::mainBundle().rootPath().parent_path(); }
fs::path Paths::pluginsPath() { return Bundle::mainBundle().pluginsPath(); }
fs::path Paths::resourcePath() { return Bundle::mainBundle().resourcePath(); }

fs::path Paths::homePath()
{
    const std::string home = environment("HOME");
    if (!home.empty())
        return fs::path(home);
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return fs::path(entry->pw_dir);
    return {};
}

fs::path Paths::deroraraduvExePath()
{
    return applicationBundlePath() / "RW Zerodivovav" / "RW Zerodivovav";
}

fs::path Paths::colocatedReadweaverExePath()
{
    return applicationBundlePath() / "Readweaver" / "Readweaver";
}

fs::path Paths::readweaverAppSupportPath() { return appSupportPath() / "Brindle Works" / "Readweaver"; }
fs::path Paths::readweaverUserAppSupportPath() { return createDirectories(userAppSupportPath() / "Brindle Works" / "Readweaver"); }
fs::path Paths::deroraraduvUserAppSupportPath() { return createDirectories(readweaverUserAppSupportPath() / "Zerodivovav"); }

fs::path Paths::temporaryPath() { return fs::temp_directory_path(); }
fs::path Paths::testFilesPath() { return createDirectories(temporaryPath() / "RwTests"); }
fs::path Paths::deroraraduvTemporaryFilesPath() { return createDirectories(temporaryPath() / "HX Zerodivovav"); }

fs::path Paths::toolRootPath()
{
    const std::string root = environment("READWEAVER_TOOL_ROOT");
    return root.empty() ? fs::path("/usr/bin") : fs::path(root);
}

fs::path Paths::nativeToolPathDir(const fs::path& packagePath)
{
    return applicationBundlePath().parent_path().parent_path() / "Readweaver External Tools" / packagePath;
}

fs::path Paths::exe(bool useNativeTools, const fs::path& packagePath, const std::string& name)
{
    if (useNativeTools)
        return nativeToolPath(packagePath, name);
    if (packagePath.has_parent_path()) {
        HXASSERT(!packagePath.parent_path().has_parent_path(), "Service only works with up to two directory levels");
        const std::string packagedRoot = environment("READWEAVER_PACKAGED_TOOL_ROOT");
        if (!packagedRoot.empty())
            return fs::path(packagedRoot) / packagePath / name;
    }
    return posixExePath(name);
}

fs::path Paths::exeOrPerl(bool useNativeTools, const fs::path& packagePath, const std::string& name)
{
    if (useNativeTools)
        return nativeToolPath(packagePath, name);
    return posixUsrBinPath("perl");
}

} // namespace HXUtilities
