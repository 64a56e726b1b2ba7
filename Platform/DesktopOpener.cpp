/*
 * Hands URLs and documents to the desktop's opener, after deciding whether each may be opened at
 * all. Both opening functions first run a check that yields the exact string to pass on, and start
 * the opener only if the outcome is Opened. A "file:" URL is decoded to a path and goes through
 * the document check, while other schemes pass with only their syntax examined. Opened means that
 * the opener was started; its own exit status is not looked at.
 */
#include "Platform/DesktopOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

constexpr const char* kDesktopOpener = "xdg-open";

bool EndsWithNoCase(const std::string& text, const std::string& suffix)
{
    // The size test comes first, since the backward comparison would otherwise run past the start
    // of a shorter text.
    return text.size() >= suffix.size()
        && std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
               // The casts matter: tolower is undefined for negative values, which a plain char
               // may hold.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Whether the file's first bytes are those of something the system or a registered loader runs.
bool BeginsAsAProgram(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return false; // what cannot be read cannot be run either
    unsigned char head[4] = {};
    // A failed read gives -1 and an empty file 0; both fail the signed comparisons below, so
    // neither counts as a program.
    const ssize_t count = ::read(descriptor, head, sizeof head);
    ::close(descriptor);
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    if (count >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0)
        return true;
    return count >= 2 && (std::memcmp(head, "MZ", 2) == 0 || std::memcmp(head, "#!", 2) == 0);
}

OpenOutcome CheckDocument(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target.
    if (::stat(path.c_str(), &info) != 0)
        return OpenOutcome::NotFound;
    if (S_ISDIR(info.st_mode))
        return OpenOutcome::Opened;
    // Pipes and devices are no documents (and reading their first bytes could wait for ever).
    if (!S_ISREG(info.st_mode))
        return OpenOutcome::Refused;
    // A single execute bit, whether for owner, group or others, is enough to refuse. The file is
    // opened last, only if its mode and name have passed.
    if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || EndsWithNoCase(path, ".desktop") || BeginsAsAProgram(path))
        return OpenOutcome::Refused;
    return OpenOutcome::Opened;
}

// Takes item by value because the argument array needs writable characters. No shell is involved,
// so spaces and quotes reach the opener unchanged as one argument.
OpenOutcome StartOpener(std::string item, int* openerProcess)
{
    std::string opener = kDesktopOpener;
    char* arguments[] = {opener.data(), item.data(), nullptr};
    pid_t child = 0;
    // Searches PATH, and returns an error number directly instead of setting errno.
    if (::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return OpenOutcome::NoOpener;
    if (openerProcess)
        *openerProcess = int(child);
    // The opener may outlive its work by far; it is collected when it ends, so none lingers.
    std::thread([child] {
        // The thread captures child by value because it outlives this call. It alone collects the
        // process, so a caller given the number must not wait for it too.
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return OpenOutcome::Opened;
}

int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    digit = char(std::tolower(static_cast<unsigned char>(digit)));
    return digit >= 'a' && digit <= 'f' ? digit - 'a' + 10 : -1;
}

// The local path a "file:" address names; none for another host or a broken escape.
std::optional<std::string> FileUrlPath(const std::string& url)
{
    // Drops "file:"; the caller has already matched the scheme.
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        const std::size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        // "//localhost/tmp/a" becomes "/tmp/a". With no slash after the host the rest is empty and
        // is refused below.
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // The query and fragment are cut before decoding, so an escaped %3F stays in the name as a
    // question mark.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest[0] != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t index = 0; index < rest.size(); ++index) {
        if (rest[index] != '%') {
            path += rest[index];
            continue;
        }
        // Both digits must lie within the string: "%2" at the end gives -1 and is refused.
        const int high = index + 2 < rest.size() ? HexValue(rest[index + 1]) : -1;
        const int low = high >= 0 ? HexValue(rest[index + 2]) : -1;
        // %00 is refused as well, since a zero byte would end the path early once it is passed as
        // a C string.
        if (low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        // "%20" gives 2 * 16 + 0 = 32, a space. Decoding happens once: "%2541" becomes "%41" and
        // stays so.
        path += char(high * 16 + low);
        index += 2;
    }
    return path;
}

} // namespace

OpenOutcome CheckUrlForDesktop(const std::string& url, std::string* item)
{
    const std::size_t colon = url.find(':');
    // A scheme must start with a letter, so an accepted URL cannot begin with a dash and look like
    // an option to the opener.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return OpenOutcome::Refused;
    for (std::size_t index = 1; index < colon; ++index) {
        const char c = url[index];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return OpenOutcome::Refused;
    }
    // Only this copy is lowered for the comparison; item receives the URL as it was written.
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "file") {
        if (item)
            *item = url;
        return OpenOutcome::Opened;
    }
    // The opener gets the path that was checked, not an address it might read differently.
    const std::optional<std::string> path = FileUrlPath(url);
    if (!path)
        return OpenOutcome::Refused;
    return CheckDocumentForDesktop(*path, item);
}

OpenOutcome CheckDocumentForDesktop(const std::string& path, std::string* item)
{
    // With a zero byte inside, the system calls would see only the part before it and check a
    // different name.
    if (path.empty() || path.find('\0') != std::string::npos)
        return OpenOutcome::Refused;
    std::error_code error;
    // Made absolute so that the opener's argument starts with a slash and does not depend on the
    // working directory. The file need not exist yet; CheckDocument finds that out.
    const std::string absolute = std::filesystem::absolute(path, error).string();
    if (error)
        return OpenOutcome::NotFound;
    const OpenOutcome checked = CheckDocument(absolute);
    // item is written only on success and may be null when just the verdict is wanted.
    if (checked == OpenOutcome::Opened && item)
        *item = absolute;
    return checked;
}

OpenOutcome OpenUrlWithDesktop(const std::string& url)
{
    std::string item;
    const OpenOutcome checked = CheckUrlForDesktop(url, &item);
    return checked == OpenOutcome::Opened ? StartOpener(item, nullptr) : checked;
}

// openerProcess may be null, and is left untouched unless the opener was started.
OpenOutcome OpenDocumentWithDesktop(const std::string& path, int* openerProcess)
{
    std::string item;
    const OpenOutcome checked = CheckDocumentForDesktop(path, &item);
    return checked == OpenOutcome::Opened ? StartOpener(item, openerProcess) : checked;
}

} // namespace Platform
