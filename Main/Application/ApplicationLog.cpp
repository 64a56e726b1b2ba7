#include "Main/Application/ApplicationLog.h"

#include "Platform/MacRoman.h"
#include "Platform/Resources.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value)
{
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
}

std::string Formatted(std::time_t when, const char* format)
{
    std::tm local{};
    (void)localtime_r(&when, &local);
    char buffer[64];
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}

} // namespace

std::string FormatLogEntry(std::string pattern, std::time_t when, const std::string& text)
{
    // Each placeholder is looked for in what the earlier ones left, as the log always did: a time
    // that happened to read "^d" would not be taken for the date.
    ReplaceFirst(pattern, "^t", Formatted(when, "%X"));
    ReplaceFirst(pattern, "^d", Formatted(when, "%x"));
    ReplaceFirst(pattern, "^p", text);
    return pattern;
}

ApplicationLog::~ApplicationLog()
{
    if (file_ >= 0)
        ::close(file_);
}

bool ApplicationLog::Write(const std::string& folder, short index, const std::string& text)
{
    if (file_ < 0) {
        const std::string path = folder + "/" + kLogFileName;
        file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (file_ < 0)
            return false;
    }
    Str255 item{};
    GetIndString(item, kLogStringsID, index);
    if (item[0] == 0)
        return false;
    const std::string entry =
        MacRomanToUTF8(FormatLogEntry(std::string(reinterpret_cast<const char*>(item + 1), item[0]), std::time(nullptr),
                                      text));
    const ssize_t written = ::write(file_, entry.data(), entry.size());
    if (written != ssize_t(entry.size())) {
        // A short or failed write gives the file up; the next entry opens it again.
        ::close(file_);
        file_ = -1;
        return false;
    }
    return true;
}
