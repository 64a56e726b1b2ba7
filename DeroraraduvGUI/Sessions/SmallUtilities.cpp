// Folder removal, the open-files limit, query formatting and line reading.
#include "DeroraraduvGUI/Sessions/SmallUtilities.h"

#include <boost/filesystem.hpp>
#include <boost/fusion/sequence/io.hpp>

#include <istream>
#include <stdexcept>
#include <sys/resource.h>

namespace fs = boost::filesystem;

namespace {

// Helpers for deleting folders, raising the open-files limit, and formatting and reading text.
// Folder removal reports failure through its result, while the limit function raises an exception.
// The line reader reports the end of input through the stream's state bits, so callers can loop on
// the stream.
bool isHidden(const fs::path& path)
{
    const std::string name = path.filename().string();
    return !name.empty() && name[0] == '.';
}

} // namespace

bool removeFolderTree(const std::string& path)
{
    boost::system::error_code error;
    const fs::path folder(path);
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        return true;
    if (fs::is_symlink(status) || !fs::is_directory(status)) {
        // A link in place of the folder goes as a link; what it points at stays.
        fs::remove(folder, error);
        return !fs::exists(fs::symlink_status(folder, error));
    }
    // Entries are collected first and deleted afterwards, so the folder does not change while it
    // is being iterated.
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::file_status entryStatus = fs::symlink_status(entry->path(), error);
        if (fs::is_directory(entryStatus))
            folders.push_back(entry->path());
        else
            files.push_back(entry->path()); // files and links of any kind
    }
    for (const auto& file : files)
        fs::remove(file, error);
    // A skipped hidden sub-folder leaves the parent non-empty, so the remove below fails and the
    // result is false at each level above it.
    for (const auto& subfolder : folders) {
        if (!isHidden(subfolder))
            removeFolderTree(subfolder.string());
    }
    fs::remove(folder, error);
    return !fs::exists(fs::symlink_status(folder, error));
}

// The current limits are read first because setrlimit sets both values, and the hard one has to go
// back unchanged. With a hard limit of 4096, a request for 10000 sets 4096.
void setOpenFilesLimit(int limit)
{
    rlimit limits {};
    if (getrlimit(RLIMIT_NOFILE, &limits) != 0)
        throw std::runtime_error("getrlimit Failed!\n");
    rlim_t wanted = rlim_t(limit);
    // Asking for more than the hard limit fails for an unprivileged process; the most it may have is
    // what it gets.
    if (limits.rlim_max != RLIM_INFINITY && wanted > limits.rlim_max)
        wanted = limits.rlim_max;
    limits.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &limits) != 0)
        throw std::runtime_error("setrlimit Failed!\n");
}

// The settings stay with the stream and affect later sequences too. Fields a=1 and b=2 come out as
// a=1&b=2.
std::ostream& queryFieldFormat(std::ostream& stream)
{
    return stream << boost::fusion::tuple_open("") << boost::fusion::tuple_close("") << boost::fusion::tuple_delimiter("&");
}

std::istream& getLineAnyEnding(std::istream& stream, std::string& line)
{
    line.clear();
    // The true argument stops the sentry from skipping white space, so leading blanks and empty
    // lines are kept.
    std::istream::sentry sentry(stream, true);
    std::streambuf* buffer = stream.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        switch (c) {
        case '\n':
            return stream;
        case '\r':
            // Peeks before consuming, so a lone "\r" does not swallow the first character of the
            // next line.
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            return stream;
        case std::streambuf::traits_type::eof():
            // A last line without an ending sets only eofbit, so the stream still tests as good
            // and the line gets used; the next call finds nothing and sets failbit, which ends a
            // reading loop.
            if (line.empty())
                stream.setstate(std::ios::eofbit | std::ios::failbit);
            else
                stream.setstate(std::ios::eofbit);
            return stream;
        default:
            line += char(c);
        }
    }
}

std::string credentialTextOrEmpty(const std::string& text)
{
    return text == ":" ? std::string() : text;
}
