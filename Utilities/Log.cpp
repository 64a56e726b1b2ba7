// Run logs: opening without losing an earlier log, the start line, headers, closing and markers.
#include "Utilities/Log.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace HXUtilities {

namespace {

[[noreturn]] void throwOpenFailure(int error)
{
    throw std::ios_base::failure("failed opening file", std::error_code(error, std::generic_category()));
}

// Moves a non-empty file or any symbolic link at path to the first free "<path>.<n>".
void moveEarlierLogAside(const fs::path& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return; // nothing there (or nothing we can see): open() reports real problems
    const bool isLink = S_ISLNK(status.st_mode);
    if (!isLink && !(S_ISREG(status.st_mode) && status.st_size > 0))
        return;
    for (int number = 1; number < 10000; ++number) {
        const fs::path aside = path.string() + "." + std::to_string(number);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without no-replace renames: check, then rename.
            struct stat asideStatus;
            if (lstat(aside.c_str(), &asideStatus) == 0)
                continue;
            if (std::rename(path.c_str(), aside.c_str()) == 0)
                return;
        }
        throwOpenFailure(errno);
    }
    throwOpenFailure(EEXIST);
}

int openLogFile(const fs::path& path)
{
    moveEarlierLogAside(path);
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        throwOpenFailure(errno);
    return descriptor;
}

// An empty marker file, replacing one of the same name; the marker of the other outcome is
// removed, so that a folder never claims both. Failures are silent: the marker is then missing.
void leaveMarker(const fs::path& folder, const std::string& name, const std::string& otherName)
{
    ::unlink((folder / otherName).c_str());
    const int descriptor = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace

namespace detail {

LogSink::LogSink(const fs::path& logPath)
    : boost::iostreams::file_descriptor_sink(openLogFile(logPath), boost::iostreams::close_handle)
{
}

LogStream::LogStream(const fs::path& logPath)
    : LogSink(logPath)
    , boost::iostreams::stream<boost::iostreams::file_descriptor_sink>(
          static_cast<const boost::iostreams::file_descriptor_sink&>(*this))
{
}

LogStream::~LogStream() = default;

} // namespace detail

Log::Log(const fs::path& logPath)
    : detail::LogStream(logPath)
    , started(boost::posix_time::second_clock::local_time())
    , logFolder(logPath.parent_path())
{
    *this << "Start time: " << started << '\n' << std::flush;
    exceptions(std::ios::failbit | std::ios::badbit);
    if (fail())
        throw std::ios_base::failure("failed writing the start line of the run log");
}

Log::Log(const fs::path& logPath, Marker marker)
    : Log(logPath)
{
    this->marker = marker;
}

Log::~Log()
{
    exceptions(std::ios::goodbit);
    try {
        if (!fail() && !bad() && state != Canceled)
            *this << Header(closingHeader());
    } catch (...) {
        // A destructor must not throw; the marker below still records the outcome.
    }
    if (marker == Marker::Run) {
        const std::string outcome = asString(state);
        leaveMarker(logFolder, outcome, outcome == "SUCCESS" ? "FAILED" : "SUCCESS");
    }
    try {
        boost::iostreams::stream<boost::iostreams::file_descriptor_sink>::close();
    } catch (...) {
    }
}

std::string Log::closingHeader() const
{
    return state == Completed ? "COMPLETED SUCCESSFULLY" : "FAILED";
}

std::string Log::asString(State state)
{
    return state == Completed ? "SUCCESS" : "FAILED";
}

std::ostream& operator<<(std::ostream& stream, const Log::Header& header)
{
    stream << std::flush;
    stream << "\n\n***** " << header.title << " *****";
    stream << '\n' << std::flush;
    stream << '\n' << std::flush;
    return stream;
}

TimingInstance::TimingInstance(std::string name, Log& log)
    : stepName(std::move(name))
    , runLog(log)
    , started(boost::posix_time::second_clock::local_time())
{
}

} // namespace HXUtilities
