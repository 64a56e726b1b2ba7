// Path texts, their conversions to and from the platform's file designations, and the
// well-known folders and file-name checks.
#include "Main/UIExtensions/Path.h"

#include "Main/UIExtensions/AppContext.h"

#include "Platform/CFString.h"
#include "Platform/CFURL.h"
#include "Platform/DesktopOpener.h"
#include "Platform/Folders.h"
#include "Platform/UI/AppleEvents.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <random>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The 22 characters are space, tab, line feed, carriage return and 18 punctuation marks. The
// assertion counts them without the closing NUL, so a slip in the escapes or an edit to the list
// stops the build.
constexpr const char kForbiddenNameChars[] = " \t\n\r()[],?&%/\\<>*|:;\"'";
static_assert(sizeof(kForbiddenNameChars) - 1 == 22);

std::string WithoutPrivatePrefix(const std::string& text)
{
    // The system's temporary and var folders are reached both through /private and without it.
    if (text == "/private")
        return "/";
    // "/private" is eight characters, so substr(8) keeps the slash that follows: "/private/tmp/a"
    // becomes "/tmp/a". "/privatefoo" lacks that slash and stays whole.
    if (text.rfind("/private/", 0) == 0)
        return text.substr(8);
    return text;
}

// The conversion to FSSpec raises for an empty path or a missing folder. A failure to read the
// information itself only sets readable to false.
FInfo ReadFinderInfo(const Path& path, bool* readable)
{
    FInfo info{};
    const FSSpec spec = FSSpec(path);
    *readable = FSpGetFInfo(&spec, &info) == noErr;
    return info;
}

void ChangeFinderInfo(const Path& path, bool creator, OSType code)
{
    // The record is read, changed in one field and written back whole, so the other code and the
    // remaining Finder fields keep their values. When it cannot be read nothing is written, and
    // neither failure is reported.
    const FSSpec spec = FSSpec(path);
    FInfo info{};
    if (FSpGetFInfo(&spec, &info) != noErr)
        return;
    (creator ? info.fdCreator : info.fdType) = code;
    (void)FSpSetFInfo(&spec, &info);
}

} // namespace

MacWrappers::UrlRef::UrlRef(const std::string& text)
    : url_(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()),
                                kCFStringEncodingMacRoman, nullptr))
{
}

MacWrappers::UrlRef::~UrlRef()
{
    // CFRelease does not accept null, and url_ is null whenever the text could not be read as a
    // URL.
    if (url_)
        CFRelease(url_);
}

Path::Path(const FSSpec& spec) : text_(utf8From(spec)) {}
Path::Path(AliasHandle alias) : text_(utf8From(alias)) {}
Path::Path(const AEDesc& descriptor) : text_(utf8From(descriptor)) {}

Path::Path(const AEDesc& appleEvent, std::uint32_t keyword)
{
    // AEGetParamDesc fills parameter with a copy that this constructor owns. It has to be disposed
    // of whether the conversion succeeds or raises, hence the catch that disposes and rethrows.
    AEDesc parameter{};
    if (AEGetParamDesc(&appleEvent, keyword, typeFileURL, &parameter) != noErr)
        throw std::runtime_error("Path::utf8From(AEDesc) failed");
    try {
        text_ = utf8From(parameter);
    } catch (...) {
        AEDisposeDesc(&parameter);
        throw;
    }
    AEDisposeDesc(&parameter);
}

Path Path::operator/(const std::string& component) const
{
    // Stripping may use up the whole left text: "/" joined with "x" gives "/x", and so does an
    // empty path. Slashes in the component stay, so "/a" with "/b" gives "/a//b".
    std::size_t n = text_.size();
    while (n > 0 && text_[n - 1] == '/')
        --n;
    return Path(text_.substr(0, n) + "/" + component);
}

Path& Path::operator+=(const std::string& text)
{
    text_ += text;
    return *this;
}

std::string Path::fileName() const
{
    // A text that ends in "/" has an empty name; a text without "/" is all name.
    const std::size_t slash = text_.rfind('/');
    return slash == std::string::npos ? text_ : text_.substr(slash + 1);
}

Path Path::parent() const
{
    // The cut falls before the last slash: "/a/b" gives "/a", "/a" gives the empty path, and
    // "/a/b/" gives "/a/b". A text without a slash is returned unchanged, so a loop that climbs
    // must not wait for the empty path.
    const std::size_t slash = text_.rfind('/');
    return slash == std::string::npos ? *this : Path(text_.substr(0, slash));
}

std::string Path::stem() const
{
    const std::string name = fileName();
    if (name == "." || name == "..")
        return name;
    // Only the last dot counts, and one in first place belongs to the name: "a.tar.gz" gives
    // "a.tar", while ".profile" stays whole.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void Path::replaceExtension(const std::string& extension)
{
    // The dot is searched for in the name alone, so a dot in a folder is never taken for an
    // extension: "/a.b/c" with ".txt" becomes "/a.b/c.txt".
    const std::string name = fileName();
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::size_t slash = text_.rfind('/');
    text_ = (slash == std::string::npos ? std::string() : text_.substr(0, slash + 1)) + base + extension;
}

void Path::ensureExtension(const std::string& extension)
{
    if (extension.empty())
        return;
    const std::string name = fileName();
    // The size test comes first because the loop indexes back from the end of the name, which
    // would wrap below zero for a shorter name. "reads.FASTA" already ends with ".fasta" and
    // stays; "reads.fasta.gz" gets it appended. The casts to unsigned char are needed because
    // toupper is undefined for negative values.
    bool endsWith = extension.size() <= name.size();
    for (std::size_t k = 1; endsWith && k <= extension.size(); ++k)
        endsWith = std::toupper(static_cast<unsigned char>(name[name.size() - k])) ==
                   std::toupper(static_cast<unsigned char>(extension[extension.size() - k]));
    if (!endsWith)
        text_ += extension;
}

bool Path::sameLocation(const Path& other) const
{
    // Only the texts are compared. Links are not resolved, and a trailing or doubled slash makes
    // two paths differ.
    return WithoutPrivatePrefix(text_) == WithoutPrivatePrefix(other.text_);
}

Path Path::uniqueName()
{
    // The generator is seeded once, at the first call, and keeps its state between calls. Each
    // digit takes the low four bits of a fresh draw, so 16 digits carry 64 random bits.
    static std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string name(16, '0');
    for (char& c : name)
        c = digits[generator() & 15];
    return Path(name);
}

bool Path::exists() const
{
    std::error_code error;
    const fs::file_status status = fs::status(text_, error);
    // A missing item, or a path that runs through a plain file, can also set the error code, so
    // these two are let through and answered with false. Anything else, such as a folder that may
    // not be searched, raises. The status follows links, so a link to a missing target does not
    // exist.
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw fs::filesystem_error("Path::exists", toFilesystemPath(), error);
    return status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}

bool Path::isDirectory() const { return exists() && fs::is_directory(toFilesystemPath()); }

// Unlike exists(), this raises for a missing item.
std::uint64_t Path::fileSize() const { return fs::file_size(toFilesystemPath()); }

std::int64_t Path::lastWriteTime() const
{
    const auto written = fs::last_write_time(toFilesystemPath());
    // The file clock's epoch is up to the library. Converting to the system clock first makes the
    // result seconds since the start of 1970, with the fraction cut off.
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

void Path::createDirectories() const { fs::create_directories(toFilesystemPath()); }

Path Path::ensureDirectory() const
{
    // Folders that already exist are no error, so this can be called on every use; returning the
    // path lets the call stand inside an expression.
    createDirectories();
    return *this;
}

OSType Path::fileType() const
{
    (void)FSRef(*this); // a missing item raises, as the conversion does
    // The FSSpec conversion accepts a name not yet in its folder, so the FSRef conversion before
    // it is what detects a missing item. A result of 0 can therefore also mean that an existing
    // item's information could not be read.
    bool readable = false;
    const FInfo info = ReadFinderInfo(*this, &readable);
    return readable ? info.fdType : 0;
}

OSType Path::fileCreator() const
{
    (void)FSRef(*this);
    bool readable = false;
    const FInfo info = ReadFinderInfo(*this, &readable);
    return readable ? info.fdCreator : 0;
}

// Neither setter makes the FSRef check of the getters: an item whose information cannot be read is
// passed over silently.
void Path::setFileType(OSType type) const { ChangeFinderInfo(*this, false, type); }
void Path::setFileCreator(OSType creator) const { ChangeFinderInfo(*this, true, creator); }

Path::operator FSRef() const
{
    FSRef ref{};
    Boolean isDirectory = false;
    // An FSRef stands for an existing item, so a path to a file still to be made raises here,
    // although it converts to an FSSpec.
    if (text_.empty() || FSPathMakeRef(reinterpret_cast<const UInt8*>(text_.c_str()), &ref, &isDirectory) != noErr)
        throw std::runtime_error("Path::operator FSRef() failed");
    return ref;
}

Path::operator FSSpec() const
{
    FSSpec spec{};
    const OSErr error = text_.empty() ? OSErr(fnfErr) : FSSpecFromPOSIXPath(text_, &spec);
    // An FSSpec may name an item still to be made, so only its folder must exist.
    if (error != noErr && error != fnfErr)
        throw std::runtime_error("Path::operator FSSpec() failed");
    // The empty text was given fnfErr above, which the previous test lets through, so it has to be
    // refused separately.
    if (text_.empty())
        throw std::runtime_error("Path::operator FSSpec() failed");
    return spec;
}

Path::operator AEDesc() const
{
    if (text_.empty())
        throw std::runtime_error("Path::operator AEDesc() failed");
    std::error_code error;
    // The flag decides whether the URL ends in a slash, as a folder's does. The error code is
    // ignored, so a missing item is treated as a file.
    const bool folder = std::filesystem::is_directory(toFilesystemPath(), error);
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(text_.data()),
                                                           CFIndex(text_.size()), folder);
    if (!url)
        throw std::runtime_error("Path::operator AEDesc() failed");
    // CFURLGetString returns a string that still belongs to the URL. Its text is copied out before
    // the URL is released, and the string itself must not be released.
    const std::string urlText = Platform::StringFromCF(CFURLGetString(url));
    CFRelease(url);
    AEDesc desc{};
    if (urlText.empty() || AECreateDesc(typeFileURL, urlText.data(), Size(urlText.size()), &desc) != noErr)
        throw std::runtime_error("Path::operator AEDesc() failed");
    return desc;
}

std::string Path::utf8From(const FSSpec& spec)
{
    std::string text;
    // An FSSpec may name an item still to be made (a file to save): its folder suffices.
    const OSErr error = FSSpecToPOSIXPath(&spec, &text);
    if (error != noErr && error != fnfErr)
        throw std::runtime_error("Path::utf8From(FSSpec) failed");
    return text;
}

std::string Path::utf8From(const FSRef& ref)
{
    // Every failure is met by doubling the buffer and trying again, from 1,024 bytes up to
    // 1,048,576. After eleven failed attempts the error is raised, so a reference that names
    // nothing takes all of them too.
    std::vector<UInt8> buffer(1024, 0);
    for (;;) {
        const OSErr error = FSRefMakePath(&ref, buffer.data(), UInt32(buffer.size()));
        if (error == noErr)
            return std::string(reinterpret_cast<const char*>(buffer.data()));
        if (buffer.size() >= (1u << 20))
            throw std::runtime_error("Path::utf8From(FSRef) failed");
        buffer.resize(buffer.size() * 2, 0);
    }
}

std::string Path::utf8From(const MacWrappers::UrlRef& url)
{
    if (!url.get())
        throw std::runtime_error("Path::utf8From(UrlRef) failed");
    // Both Copy calls return objects owned here. They are released before the empty text is
    // tested, so the raise leaks neither.
    CFURLRef absolute = CFURLCopyAbsoluteURL(url.get());
    CFStringRef path = absolute ? CFURLCopyFileSystemPath(absolute, kCFURLPOSIXPathStyle) : nullptr;
    std::string text = path ? Platform::StringFromCF(path) : std::string();
    if (path)
        CFRelease(path);
    if (absolute)
        CFRelease(absolute);
    if (text.empty())
        throw std::runtime_error("Path::utf8From(UrlRef) failed");
    return text;
}

std::string Path::utf8From(const AEDesc& descriptor)
{
    AEDesc fileUrl{};
    if (AECoerceDesc(&descriptor, typeFileURL, &fileUrl) != noErr)
        throw std::runtime_error("Path::utf8From(AEDesc) failed");
    // A negative size is taken as 0, since the cast to an unsigned size would turn it into a huge
    // one. The empty text is then refused below.
    std::string bytes(std::size_t(std::max<Size>(AEGetDescDataSize(&fileUrl), 0)), '\0');
    const OSErr error = AEGetDescData(&fileUrl, bytes.data(), Size(bytes.size()));
    // The coerced copy is disposed of before the results are tested, so success and failure share
    // the one call.
    AEDisposeDesc(&fileUrl);
    if (error != noErr || bytes.empty())
        throw std::runtime_error("Path::utf8From(AEDesc) failed");
    const MacWrappers::UrlRef url(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                                       CFIndex(bytes.size()), kCFStringEncodingUTF8, nullptr));
    // The error is raised again under this overload's own text, so callers see the same message
    // whichever step failed.
    try {
        return utf8From(url);
    } catch (const std::runtime_error&) {
        throw std::runtime_error("Path::utf8From(AEDesc) failed");
    }
}

std::string Path::utf8From(AliasHandle alias)
{
    FSSpec target{};
    Boolean changed = false;
    // The alias is resolved with no file to start from, and the FSSpec it yields goes through the
    // FSSpec overload.
    if (!alias || ResolveAlias(nullptr, alias, &target, &changed) != noErr)
        throw std::runtime_error("Path::utf8From(AliasRecord**) failed");
    return utf8From(target);
}

Path Path::fromHfsPath(const std::string& hfsPath)
{
    if (hfsPath.find(':') == std::string::npos)
        return Path(hfsPath);
    Str255 name;
    // A Str255 holds a length byte and at most 255 characters. A longer text cannot be passed on
    // and gives the empty path.
    if (hfsPath.size() > 255)
        return Path();
    name[0] = static_cast<unsigned char>(hfsPath.size());
    std::memcpy(name + 1, hfsPath.data(), hfsPath.size());
    FSSpec spec{};
    // Volume and folder are 0 because the text names its own volume. fnfErr is accepted, so a path
    // whose last item does not exist yet still converts.
    const OSErr error = FSMakeFSSpec(0, 0, name, &spec);
    if (error != noErr && error != fnfErr)
        return Path();
    try {
        return Path(utf8From(spec));
    } catch (const std::runtime_error&) {
        return Path();
    }
}

std::ostream& operator<<(std::ostream& stream, const Path& path) { return stream << path.utf8(); }

bool FSSpecEqual(const FSSpec& a, const FSSpec& b)
{
    // The names are Pascal strings: equal length bytes first, then that many characters, with case
    // counting. Bytes beyond the length are leftovers and are not compared.
    return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name[0] == b.name[0] &&
           std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

bool FSSpecExists(const FSSpec& spec)
{
    FSRef ref{};
    return FSpMakeFSRef(&spec, &ref) == noErr;
}

Path TemporaryFolderPath() { return Path(fs::temp_directory_path().string()); }

Path SpecialFolderPath(OSType folderType, bool create)
{
    const std::optional<std::string> folder = Platform::StandardFolderPath(folderType);
    if (!folder)
        throw std::runtime_error("SpecialFolderPath failed");
    const Path path(*folder);
    // Without create, the path may name a folder that is not there.
    if (create)
        path.createDirectories();
    return path;
}

Path PosixPathFromColonPath(std::string_view colonPath)
{
    if (colonPath.empty() || colonPath.front() == ':' || colonPath.find(':') == std::string_view::npos)
        return Path();
    // Only one trailing colon is dropped: "Disk:Data:" becomes "Disk:Data", while "Disk::" keeps a
    // colon and is refused below for its empty name.
    if (colonPath.back() == ':')
        colonPath.remove_suffix(1);
    std::string posix;
    std::size_t start = 0;
    // The bound includes the size itself so that an empty last name is seen. For "Disk:", left
    // over from "Disk::", start reaches 5, the size, and the empty name gives the empty path. For
    // "Disk", start becomes 5 against a size of 4 and the loop ends.
    while (start <= colonPath.size()) {
        const std::size_t end = std::min(colonPath.find(':', start), colonPath.size());
        std::string name(colonPath.substr(start, end - start));
        if (name.empty())
            return Path();
        // The two systems swap the separator and the ordinary character: "Disk:Data:a/b" gives
        // "/Disk/Data/a:b".
        std::replace(name.begin(), name.end(), '/', ':');
        posix += '/';
        posix += name;
        start = end + 1;
    }
    return Path(posix);
}

Path DesktopFolderPath() { return SpecialFolderPath(kDesktopFolderType, false); }
Path DocumentsFolderPath() { return SpecialFolderPath(kDocumentsFolderType, true); }
Path DefaultDialogFolderPath()
{
    const Path desktop = DesktopFolderPath();
    return desktop.isDirectory() ? desktop : DocumentsFolderPath();
}

Path ExecutableFolderPath()
{
    std::error_code error;
    // The link leads to the running program whatever the working directory is. The working
    // directory serves only when the link cannot be read.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? Path(fs::current_path().string()) : Path(executable.parent_path().string());
}

// The application is its folder's program (<applications folder>/Readweaver/Readweaver, in the build
// as installed): what ships beside it, the sample data and the enzyme, motif and ambiguity files a
// user keeps with it, lies in that folder. There is no bundle to climb out of.
Path ApplicationFolderPath() { return ExecutableFolderPath(); }
// The plug-ins lie beside the executable, CorvantServer in a folder of its own there: the one layout
// the build and an installation share (cmake/RwInstall.cmake), where the bridge library looks for
// Calltally and the shipped argument sets and CorvantServer's editors look for the latter.
Path PlugInsFolderPath() { return ExecutableFolderPath() / "PlugIns"; }
Path CorvantServerFolderPath() { return PlugInsFolderPath() / "CorvantServer"; }
Path SampleDataFolderPath() { return ApplicationFolderPath() / "Sample Data"; }
// With the executable in "/apps/Readweaver", parent() gives "/apps" and the result lies beside
// that folder, not in it.
Path ZuzoDorOdaverPath() { return ExecutableFolderPath().parent() / "ZuzoDorOdaver.app"; }
Path ClustalStartPath() { return ExecutableFolderPath().parent() / "clustalStart"; }

Path ApplicationSupportFolderPath()
{
    const Path path = SpecialFolderPath(kApplicationSupportFolderType, true) / "Brindle Works" / "Readweaver";
    path.createDirectories();
    return path;
}

Path TemplatesFolderPath()
{
    const Path templates = ApplicationSupportFolderPath() / "Templates";
    templates.createDirectories();
    return templates.exists() ? templates : ApplicationFolderPath();
}

void OpenUrlInBrowser(AppContext& query)
{
    const std::string address = query.RequestText();
    // A text the platform cannot read as a URL opens nothing.
    const MacWrappers::UrlRef url(address);
    // The URL object only tests the address; the desktop receives the text as it was given.
    if (url.get())
        (void)Platform::OpenUrlWithDesktop(address);
}

void OpenWithFinder(const Path& path) { (void)Platform::OpenDocumentWithDesktop(path.utf8()); }

bool IsForbiddenNameChar(char character)
{
    // strchr also finds the closing NUL of the list, so without the first test a NUL character
    // would count as forbidden.
    return character != '\0' && std::strchr(kForbiddenNameChars, character) != nullptr;
}

bool ContainsForbiddenNameChar(const std::string& text)
{
    for (char c : text)
        if (IsForbiddenNameChar(c))
            return true;
    return false;
}

std::string ReplaceForbiddenNameChars(const std::string& text, char replacement)
{
    std::string result = text;
    for (char& c : result)
        if (IsForbiddenNameChar(c))
            c = replacement;
    return result;
}

// As signed char the bytes 128 to 255 are negative, so the one comparison catches them together
// with 0 to 31; 127 is the delete character.
bool IsControlOrNonAsciiByte(char byte) { return static_cast<signed char>(byte) < 32 || byte == 127; }

bool FindControlOrNonAsciiByte(const std::string& text, std::size_t* index)
{
    std::size_t i = 0;
    while (i < text.size() && !IsControlOrNonAsciiByte(text[i]))
        ++i;
    if (index)
        *index = i;
    return i < text.size();
}

std::string ReplaceControlOrNonAsciiBytes(const std::string& text, char replacement)
{
    // The work is done by bytes, so the length stays the same and a UTF-8 letter of two bytes
    // becomes two replacements.
    std::string result = text;
    for (char& c : result)
        if (IsControlOrNonAsciiByte(c))
            c = replacement;
    return result;
}

FileNameCheck CheckFileNameCharacters(const std::string& name)
{
    FileNameCheck check;
    // The leading period is tested first and wins: ".my file" reports the period, not the space.
    // An empty name passes as ok.
    if (!name.empty() && name[0] == '.') {
        check.ok = false;
        check.badCharacter = '.';
        check.leadingPeriod = true;
        return check;
    }
    for (char c : name)
        if (IsForbiddenNameChar(c)) {
            check.ok = false;
            check.badCharacter = c;
            break;
        }
    return check;
}

std::string DescribeFileNameProblem(const FileNameCheck& check)
{
    if (check.leadingPeriod)
        return "<leading-period>";
    // White space is spelled out because it could not be seen in a message. A check that is ok has
    // badCharacter 0, which would give a text holding one NUL, so this is for failed checks.
    switch (check.badCharacter) {
    case '\t': return "<tab>";
    case '\n': return "<new-line>";
    case '\r': return "<carriage-return>";
    case ' ': return "<space>";
    default: return std::string(1, check.badCharacter);
    }
}
