// Core Foundation style URLs: the text is kept whole (percent-encoded ASCII); file paths are
// encoded into it and decoded out of it.
#include "Platform/CFURL.h"

#include "Platform/MacRoman.h"
#include "Platform/detail/CFObjects.h"
#include "Platform/detail/FileIdRegistry.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

using namespace Platform::detail;

namespace Platform::detail {
// Builds URL objects from paths, bytes, texts or file references and answers questions about them.
// New objects come from makeURL, which stores the encoded text twice: as a std::string for the
// code here and as a CFString that CFURLGetString lends out. Paths go in through fileURLFromPath,
// which makes them absolute and percent-encodes them. They come out through encodedFilePath, which
// cuts the path from a file URL, and decodedFilePath, which decodes it, checks it as UTF-8 and
// drops closing slashes.
CFURLObject::~CFURLObject() { CFRelease(string); }
}  // namespace Platform::detail

namespace {

const CFURLObject* url(CFURLRef u) { return as<CFURLObject>(u, kURLTypeID); }

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7F can be.
bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Characters a path keeps as they are inside a URL; everything else is percent-encoded.
bool keepInPath(unsigned char c)
{
    return isUnreserved(c) || std::strchr("!$&'()*+,;=:@/", c) != nullptr;
}

// Works byte by byte, so a UTF-8 letter becomes one escape per byte: 0xC3 0xA9 gives "%C3%A9". A
// '%' is not among the kept characters, so a file named "50%" is written "50%25" and decodes back
// to its own name.
std::string percentEncodePath(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // The zero test is needed because strchr, asked for a zero, finds the terminator of its
        // list, so keepInPath alone would keep that byte.
        if (c != 0 && keepInPath(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Two characters must follow the '%'. In "%4" with i at 0, i + 2 equals the size 2 and the
        // text is refused; "%41" passes and gives 'A'. The digit tests also keep std::stoi from
        // throwing or stopping after one digit.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            || !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

// A URL text may hold only these ASCII characters, and '%' only before two hex digits.
bool isValidURLText(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return false;
        } else if (!isUnreserved(c) && !std::strchr(":/?#[]@!$&'()*+,;=", c)) {
            return false;
        }
    }
    return true;
}

// An empty answer means that the text has no scheme and counts as relative. "a/b:c" is such a
// text: the '/' before the colon cannot be part of a scheme.
std::string schemeOf(std::string_view text)
{
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    for (std::size_t i = 1; i < colon; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return std::string(text.substr(0, colon));
}

// Removes "." and ".." segments from an absolute path ("/a/b/../c" gives "/a/c").
std::string removeDotSegments(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 1;
    // Noted before the split, because the loop drops empty and dot parts: "/a/b/.." leaves only
    // "a", and this flag turns the result into "/a/", still a folder.
    bool trailingSlash = !path.empty() && (path.back() == '/' || path.ends_with("/.") || path.ends_with("/.."));
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            // At the root there is nothing left to remove, so "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (part != "." && !part.empty()) {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    if (out.empty() || trailingSlash)
        out += "/";
    return out;
}

CFURLRef makeURL(std::string text)
{
    auto* u = new CFURLObject;
    // Has to read the text before the next line moves it away.
    u->string = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingASCII);
    u->text = std::move(text);
    return u;
}

// The path part of a file URL ("file:///a/b" or "file://localhost/a/b"), still encoded.
std::optional<std::string> encodedFilePath(const CFURLObject* u)
{
    if (!u || schemeOf(u->text) != "file")
        return std::nullopt;
    std::string_view rest = std::string_view(u->text).substr(5);
    if (rest.starts_with("//")) {
        std::size_t slash = rest.find('/', 2);
        rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    }
    // The query and fragment are cut while the path is still encoded; after decoding, a '?' that
    // was written "%3F" and belongs to a file name would look like the start of a query.
    std::size_t end = rest.find_first_of("?#");
    rest = rest.substr(0, end);
    if (rest.empty() || rest[0] != '/')
        return std::nullopt;
    return std::string(rest);
}

std::optional<std::string> decodedFilePath(const CFURLObject* u)
{
    std::optional<std::string> encoded = encodedFilePath(u);
    if (!encoded)
        return std::nullopt;
    std::optional<std::string> path = percentDecode(*encoded);
    // Escapes can spell bytes that are not UTF-8, such as "%FF", and no CFString could be made
    // from such a path.
    if (!path || !DecodeUTF8(*path))
        return std::nullopt;
    // The size test keeps "/" itself, while "/a/b/" becomes "/a/b". The functions that look for
    // the last part rely on this.
    while (path->size() > 1 && path->back() == '/')
        path->pop_back();
    return path;
}

CFURLRef fileURLFromPath(std::string path, bool isDirectory)
{
    if (path.empty())
        return nullptr;
    path = Platform::detail::absolutePath(path);
    if (isDirectory && path.back() != '/')
        path += '/';
    return makeURL("file://" + percentEncodePath(path));
}

}  // namespace

CFTypeID CFURLGetTypeID() { return kURLTypeID; }

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle, Boolean isDirectory)
{
    if (pathStyle != kCFURLPOSIXPathStyle || !filePath)
        return nullptr;
    return fileURLFromPath(Platform::StringFromCF(filePath), isDirectory);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer, CFIndex bufLen, Boolean isDirectory)
{
    if (!buffer || bufLen <= 0)
        return nullptr;
    // The path ends at the first zero byte, so bufLen may count the terminator or a whole fixed
    // buffer. If the first byte is zero the path is empty and fileURLFromPath answers null.
    std::string path(reinterpret_cast<const char*>(buffer), std::size_t(bufLen));
    if (path.find('\0') != std::string::npos)
        path.resize(path.find('\0'));
    return fileURLFromPath(path, isDirectory);
}

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef URLString, CFURLRef baseURL)
{
    std::string text = Platform::StringFromCF(URLString);
    if (!isValidURLText(text))
        return nullptr;
    // A text with its own scheme ignores the base.
    if (!schemeOf(text).empty() || !baseURL)
        return makeURL(text);
    const CFURLObject* base = url(baseURL);
    if (!base)
        return nullptr;
    // Resolve a relative reference against the base: its scheme and host, and its path's folder.
    std::string scheme = schemeOf(base->text);
    std::string rest = base->text.substr(scheme.size() + 1);
    std::string authority;
    if (rest.starts_with("//")) {
        std::size_t slash = rest.find('/', 2);
        authority = rest.substr(0, slash);
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path = text[0] == '/' ? text : rest.substr(0, rest.rfind('/') + 1) + text;
    return makeURL(scheme + ":" + authority + removeDotSegments(path));
}

CFURLRef CFURLCreateWithBytes(CFAllocatorRef allocator, const UInt8* URLBytes, CFIndex length, CFStringEncoding encoding,
                              CFURLRef baseURL)
{
    CFStringRef text = CFStringCreateWithBytes(allocator, URLBytes, length, encoding, false);
    if (!text)
        return nullptr;
    CFURLRef result = CFURLCreateWithString(allocator, text, baseURL);
    // The URL holds a string of its own, so this temporary one is released whether or not a URL
    // was made.
    CFRelease(text);
    return result;
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* fsRef)
{
    UInt8 path[4096];
    if (FSRefMakePath(fsRef, path, sizeof path) != noErr)
        return nullptr;
    struct stat info;
    // When stat fails the item is taken for a plain file, and the URL gets no closing slash.
    bool isDirectory = ::stat(reinterpret_cast<char*>(path), &info) == 0 && S_ISDIR(info.st_mode);
    return fileURLFromPath(reinterpret_cast<char*>(path), isDirectory);
}

CFURLRef CFURLCopyAbsoluteURL(CFURLRef relativeURL)
{
    // Every URL made here is already absolute (relative texts were resolved at creation).
    return url(relativeURL) ? CFRetain(relativeURL) : nullptr;
}

CFStringRef CFURLGetString(CFURLRef anURL)
{
    const CFURLObject* u = url(anURL);
    // Lent without a retain: the string lives as long as the URL, and a caller that needs it
    // longer must retain it.
    return u ? u->string : nullptr;
}

CFStringRef CFURLCopyScheme(CFURLRef anURL)
{
    const CFURLObject* u = url(anURL);
    if (!u)
        return nullptr;
    std::string scheme = schemeOf(u->text);
    return scheme.empty() ? nullptr : Platform::CreateCFString(scheme);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle)
{
    if (pathStyle != kCFURLPOSIXPathStyle)
        return nullptr;
    std::optional<std::string> path = decodedFilePath(url(anURL));
    return path ? Platform::CreateCFString(*path) : nullptr;
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef anURL, Boolean, UInt8* buffer, CFIndex maxBufLen)
{
    std::optional<std::string> path = decodedFilePath(url(anURL));
    // The terminating zero counts too, so "/a/b" needs 5 bytes. On failure the buffer is left
    // untouched.
    if (!path || !buffer || CFIndex(path->size()) + 1 > maxBufLen)
        return false;
    std::memcpy(buffer, path->c_str(), path->size() + 1);
    return true;
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef anURL)
{
    std::optional<std::string> path = decodedFilePath(url(anURL));
    if (!path)
        return nullptr;
    // "/" needs its own case, since what follows its last slash is empty.
    return Platform::CreateCFString(*path == "/" ? "/" : path->substr(path->rfind('/') + 1));
}

CFStringRef CFURLCopyPathExtension(CFURLRef anURL)
{
    std::optional<std::string> path = decodedFilePath(url(anURL));
    if (!path)
        return nullptr;
    std::string leaf = path->substr(path->rfind('/') + 1);
    std::size_t dot = leaf.rfind('.');
    // A dot at the start or end of the name makes no extension: ".profile" and "notes." answer
    // null, while "a.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0 || dot + 1 == leaf.size())
        return nullptr;
    return Platform::CreateCFString(leaf.substr(dot + 1));
}

Boolean CFURLHasDirectoryPath(CFURLRef anURL)
{
    std::optional<std::string> encoded = encodedFilePath(url(anURL));
    if (encoded)
        return encoded->back() == '/';
    const CFURLObject* u = url(anURL);
    return u && !u->text.empty() && u->text.back() == '/';
}

Boolean CFURLGetFSRef(CFURLRef anURL, FSRef* fsRef)
{
    std::optional<std::string> path = decodedFilePath(url(anURL));
    if (!path || !fsRef)
        return false;
    return FSPathMakeRef(reinterpret_cast<const UInt8*>(path->c_str()), fsRef, nullptr) == noErr;
}
