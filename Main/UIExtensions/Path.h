// Path: the application's one value type for a location in the file system, a UTF-8 POSIX path
// text kept exactly as given (no normalisation, no case folding, no check that it is absolute),
// with joining, name parts, file system queries and conversions to the platform's FSRef and FSSpec.
// Also the well-known folders and the checks on file names of the reference-database dialogs.
//
// Conversions to platform designations raise std::runtime_error ("Path::operator FSRef() failed",
// ...); file system queries raise std::filesystem::filesystem_error for real failures, while a
// missing item is an answer, not a failure.
// Alias records resolve by the path they hold (the platform has no resolution by identity).
// The Finder and browser launchers hand their item to the desktop's opener (DesktopOpener.h),
// which refuses programs.
#pragma once

#include "Platform/Aliases.h"
#include "Platform/CFURL.h"
#include "Platform/Files.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

struct AEDesc;

namespace MacWrappers {

// Owns one URL reference: released by the destructor unless null. A text the platform cannot
// read as a URL gives a wrapper without a URL.
class UrlRef {
public:
    // The text is read as Mac Roman and made a URL with no base URL.
    explicit UrlRef(const std::string& text);
    // Adopts a URL that the caller created (and no longer releases).
    explicit UrlRef(CFURLRef adopted) : url_(adopted) {}
    UrlRef(const UrlRef&) = delete;
    UrlRef& operator=(const UrlRef&) = delete;
    virtual ~UrlRef();
    CFURLRef get() const { return url_; }

private:
    CFURLRef url_ = nullptr;
};

} // namespace MacWrappers

class Path {
public:
    Path() = default;
    Path(std::string text) : text_(std::move(text)) {}
    Path(const char* text) : text_(text ? text : "") {}
    explicit Path(const FSSpec& spec);
    // By utf8From; each raises std::runtime_error when it yields no path.
    explicit Path(AliasHandle alias);
    explicit Path(const AEDesc& descriptor);
    // The event's parameter under the keyword, as a file URL descriptor.
    Path(const AEDesc& appleEvent, std::uint32_t keyword);

    explicit operator bool() const { return !text_.empty(); }
    bool empty() const { return text_.empty(); }

    // Left text without its trailing "/" characters, one "/", then the component as it is.
    Path operator/(const std::string& component) const;
    // Appends with no separator (suffixes and extensions).
    Path& operator+=(const std::string& text);

    std::string fileName() const;
    Path parent() const;
    std::string stem() const;
    // The extension carries its own leading ".".
    void replaceExtension(const std::string& extension);
    // Appends the extension unless the name already ends with it, ASCII letters without case.
    void ensureExtension(const std::string& extension);

    std::string utf8() const { return text_; }
    std::string asString() const { return text_; }
    std::filesystem::path toFilesystemPath() const { return std::filesystem::path(text_); }

    // Equal after a leading "/private" component is dropped from each; only a whole component
    // counts, so "/privatefoo" is not "foo".
    bool sameLocation(const Path& other) const;
    // 16 random lower-case hexadecimal digits, to be joined to a folder.
    static Path uniqueName();

    bool exists() const;
    bool isDirectory() const;
    // The full size: files past 4 GiB are common among read archives.
    std::uint64_t fileSize() const;
    std::int64_t lastWriteTime() const;
    void createDirectories() const;
    Path ensureDirectory() const;

    OSType fileType() const;
    OSType fileCreator() const;
    void setFileType(OSType type) const;
    void setFileCreator(OSType creator) const;

    explicit operator FSRef() const;
    explicit operator FSSpec() const;
    // A file URL descriptor ('furl', the URL text); the caller disposes of it. Raises
    // std::runtime_error for an empty path or one that cannot be made a URL.
    explicit operator AEDesc() const;
    static std::string utf8From(const FSSpec& spec);
    static std::string utf8From(const FSRef& ref);
    // The absolute form of the URL as a POSIX path; "Path::utf8From(UrlRef) failed" for a wrapper
    // without a URL or a URL that names no file.
    static std::string utf8From(const MacWrappers::UrlRef& url);
    // Coerced to a file URL ('furl') whose bytes are the URL text (UTF-8); "Path::utf8From(AEDesc)
    // failed" for a descriptor that is no file.
    static std::string utf8From(const AEDesc& descriptor);
    // "Path::utf8From(AliasRecord**) failed" when the record names nothing that can be found.
    static std::string utf8From(AliasHandle alias);
    // A text without ":" is returned as it is; "Volume:Folder:file" becomes its POSIX path, or
    // the empty path when it names nothing that can be found.
    static Path fromHfsPath(const std::string& hfsPath);

    static char separator() { return '/'; }

    friend bool operator==(const Path& a, const Path& b) { return a.text_ == b.text_; }
    friend bool operator<(const Path& a, const Path& b) { return a.text_ < b.text_; }

private:
    std::string text_;
};

std::ostream& operator<<(std::ostream& stream, const Path& path);

bool FSSpecEqual(const FSSpec& a, const FSSpec& b);
bool FSSpecExists(const FSSpec& spec);

Path TemporaryFolderPath();
Path DesktopFolderPath();
// Where a file dialog goes when it has no folder of its own: the desktop, or, in a home without one
// (a new account on a plain install has none), the Documents folder, made when missing. A dialog
// sent to a folder that is not there proposes a name inside it and the save then fails.
Path DefaultDialogFolderPath();
Path DocumentsFolderPath();
Path SpecialFolderPath(OSType folderType, bool create);
Path ExecutableFolderPath();
Path ApplicationFolderPath();
Path PlugInsFolderPath();
Path CorvantServerFolderPath();
// Beside the folder of the executable (its bundle's "Contents").
Path ZuzoDorOdaverPath();
Path ClustalStartPath();
Path SampleDataFolderPath();
Path ApplicationSupportFolderPath();
Path TemplatesFolderPath();
// The POSIX form of an older colon-separated full path ("Volume:folder:file", a trailing colon for
// a folder): the volume is the top-level folder of that name, as the file manager maps volumes, and
// a '/' inside a name becomes ':'. The empty path when the text is not a full colon path (no colon,
// a leading colon, an empty name, "::" climbing).
Path PosixPathFromColonPath(std::string_view colonPath);

class AppContext;
// The query's address, shown in the user's browser. Like the opener's own result, a refusal is not
// reported.
void OpenUrlInBrowser(AppContext& query);
// The item shown in a file manager window (a folder) or by the application for its kind; a
// program is refused, never started.
void OpenWithFinder(const Path& path);

struct FileNameCheck {
    bool ok = true;
    char badCharacter = 0;
    bool leadingPeriod = false;
};

bool IsForbiddenNameChar(char character);
bool ContainsForbiddenNameChar(const std::string& text);
std::string ReplaceForbiddenNameChars(const std::string& text, char replacement);
bool IsControlOrNonAsciiByte(char byte);
// Whether such a byte occurs, with the index of the first (the text's length when none).
bool FindControlOrNonAsciiByte(const std::string& text, std::size_t* index);
std::string ReplaceControlOrNonAsciiBytes(const std::string& text, char replacement);
FileNameCheck CheckFileNameCharacters(const std::string& name);
std::string DescribeFileNameProblem(const FileNameCheck& check);
