// Where the running program, its plug-ins, the product's folders and the outside tools are.
// Nothing here holds state; every call asks the system again. Paths hold UTF-8 text.
//
// On Linux a program's "bundle" is the folder that holds its executable, named after the program,
// with "PlugIns" and "Resources" beside the executable:
//   <applications>/Readweaver/Readweaver            the main application
//   <applications>/Readweaver/PlugIns/...           its plug-ins (CorvantServer among them)
//   <applications>/RW Zerodivovav/RW Zerodivovav    the search program, beside it
// The standard folders are the XDG ones: application support is $XDG_DATA_HOME (~/.local/share)
// for the user and the first of $XDG_DATA_DIRS (/usr/local/share) for all users; documents and
// desktop come from ~/.config/user-dirs.dirs (~/Documents, ~/Desktop); the applications folder is
// /opt, or $READWEAVER_APPLICATIONS_DIR.
//
// Outside tools are taken from the tool root, $READWEAVER_TOOL_ROOT or /usr/bin where Debian installs
// them. Tools of a two-level package path (package and sub-folder) are looked for in
// $READWEAVER_PACKAGED_TOOL_ROOT / package path when that is set, and in the tool root otherwise,
// since Debian installs them all side by side.
#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

namespace HXUtilities {

// The folder of one program: its executable, plug-ins and resources.
class Bundle {
public:
    // The running program's bundle, found from /proc/self/exe.
    Bundle();
    static Bundle mainBundle() { return Bundle(); }
    // The bundle of the plug-in name inside the main bundle's plug-ins folder.
    static Bundle pluginsBundleNamed(const std::string& name);
    // The bundle in the folder root; its executable is root / the folder's own name.
    explicit Bundle(const boost::filesystem::path& root);

    boost::filesystem::path rootPath() const { return root; }
    boost::filesystem::path executablePath() const { return executable; }
    boost::filesystem::path pluginsPath() const { return root / "PlugIns"; }
    boost::filesystem::path resourcePath() const { return root / "Resources"; }
    // There are no bundle identifiers on Linux: the folder's name stands for one.
    std::string identifier() const { return root.filename().string(); }

private:
    boost::filesystem::path root;
    boost::filesystem::path executable;
};

// Standard folder kinds and domains, numbered as the desktop system that first had them numbers them.
enum class FolderKind { Applications = 1, Documents = 9, Desktop = 12, ApplicationSupport = 14 };
enum class FolderDomain { User = 1, Local = 2 };

// The standard folder of that kind and domain, or the empty path when the system names none
// (for example without a home folder).
boost::filesystem::path stockFolder(FolderKind kind, FolderDomain domain);

// A copy in which every "/" and ":" is replaced by "_"; every other character stays.
std::string replaceIllegalFilesystemChars(const std::string& text);
std::wstring replaceIllegalFilesystemWideChars(const std::wstring& text);

// Creates path with every missing parent (an existing folder is no error) and returns it;
// throws boost::filesystem::filesystem_error when it cannot.
boost::filesystem::path ensureFolderExists(const boost::filesystem::path& path);

class Paths {
public:
    // The path with exactly these bytes, without conversion or normalisation.
    static boost::filesystem::path pathFromUtf8(const char* text) { return boost::filesystem::path(text ? text : ""); }
    static boost::filesystem::path pathFromUtf8(const std::string& text) { return boost::filesystem::path(text); }

    static boost::filesystem::path applicationPath();
    // The folder that holds the main bundle: the applications folder of the layout above.
    static boost::filesystem::path applicationBundlePath();
    static boost::filesystem::path pluginsPath();
    static boost::filesystem::path resourcePath();

    // $HOME, or the password database's home folder; empty when neither names one.
    static boost::filesystem::path homePath();
    static boost::filesystem::path appSupportPath() { return stockFolder(FolderKind::ApplicationSupport, FolderDomain::Local); }
    static boost::filesystem::path userAppSupportPath() { return stockFolder(FolderKind::ApplicationSupport, FolderDomain::User); }
    static boost::filesystem::path userDocumentsPath() { return stockFolder(FolderKind::Documents, FolderDomain::User); }
    static boost::filesystem::path desktopPath() { return stockFolder(FolderKind::Desktop, FolderDomain::User); }
    static boost::filesystem::path commonDesktopPath() { return desktopPath(); }
    static boost::filesystem::path systemApplicationsPath(const boost::filesystem::path& relative)
    {
        return stockFolder(FolderKind::Applications, FolderDomain::Local) / relative;
    }
    static boost::filesystem::path brindleworksApplicationsPath(const boost::filesystem::path& relative)
    {
        return systemApplicationsPath(relative);
    }

    static boost::filesystem::path deroraraduvExePath();
    static boost::filesystem::path colocatedReadweaverExePath();

    // appSupportPath / "Brindle Works" / "Readweaver", not created.
    static boost::filesystem::path readweaverAppSupportPath();
    // userAppSupportPath / "Brindle Works" / "Readweaver", created with its parents.
    static boost::filesystem::path readweaverUserAppSupportPath();
    // ... / "Zerodivovav" below readweaverUserAppSupportPath, created.
    static boost::filesystem::path deroraraduvUserAppSupportPath();

    // The system's temporary folder ($TMPDIR, $TMP, $TEMP, $TEMPDIR, else /tmp); throws
    // boost::filesystem::filesystem_error when that is not an existing folder.
    static boost::filesystem::path temporaryPath();
    static boost::filesystem::path testFilesPath();                // temp / "RwTests", created
    static boost::filesystem::path deroraraduvTemporaryFilesPath(); // temp / "HX Zerodivovav", created
    static boost::filesystem::path createDirectories(const boost::filesystem::path& path) { return ensureFolderExists(path); }

    static boost::filesystem::path posixUsrLocalBinPath() { return "/usr/local/bin"; }
    static boost::filesystem::path posixUsrLocalPath() { return "/usr/local"; }
    static boost::filesystem::path posixSystemPath() { return {}; }
    static boost::filesystem::path posixUsrBinPath(const boost::filesystem::path& name) { return boost::filesystem::path("/usr/bin") / name; }
    // The tool root: $READWEAVER_TOOL_ROOT, or /usr/bin.
    static boost::filesystem::path toolRootPath();
    // toolRootPath / name.
    static boost::filesystem::path posixExePath(const boost::filesystem::path& name) { return toolRootPath() / name; }
    static std::string executableNameFor(const std::string& name) { return name; }
    static boost::filesystem::path asShortPath(const boost::filesystem::path& path) { return path; }

    // Tools are never shipped inside the product's own external tools folder on this platform.
    static bool isExeInReadweaverExternalToolsDir(const boost::filesystem::path& /*packagePath*/, const std::string& /*name*/)
    {
        return false;
    }
    // The "Readweaver External Tools" folder two levels above applicationBundlePath / package path.
    static boost::filesystem::path nativeToolPathDir(const boost::filesystem::path& packagePath);
    static boost::filesystem::path nativeToolPath(const boost::filesystem::path& packagePath, const std::string& name)
    {
        return nativeToolPathDir(packagePath) / name;
    }
    // With useNativeTools, nativeToolPath. Otherwise a one-level package path gives posixExePath(name)
    // and a two-level one the packaged tool root / package path / name (see the file comment).
    // A deeper package path reports the assertion "Service only works with up to two directory
    // levels" and is then treated as a two-level one. Nothing is tested for existence.
    static boost::filesystem::path exe(bool useNativeTools, const boost::filesystem::path& packagePath, const std::string& name);
    // With useNativeTools, nativeToolPath; otherwise /usr/bin/perl, whatever the name.
    static boost::filesystem::path exeOrPerl(bool useNativeTools, const boost::filesystem::path& packagePath, const std::string& name);
};

} // namespace HXUtilities
