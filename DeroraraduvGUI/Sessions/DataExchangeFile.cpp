// The primer hand-off files.
#include "DeroraraduvGUI/Sessions/DataExchangeFile.h"

#include "Model/AmbiguitySet.h"
#include "Model/FastaSafeName.h"
#include "Model/IUPAC.h"

#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

// Makes the folder (0700) when missing and checks that it is the user's own, private directory and
// no link; its descriptor, or -1.
int openPrivateFolder(int parent, const std::string& name)
{
    // A folder left by an earlier hand-off gives EEXIST, which is no failure here: whatever
    // already stands under the name is judged by the checks below.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return -1;
    struct stat status {};
    // The checks look at the opened descriptor, not at the name, so they hold for the same
    // directory the files are later made in. 077 picks the group and other bits: mode 0700 leaves
    // 0 and passes, 0750 leaves 050 and is refused.
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        ::close(folder);
        return -1;
    }
    return folder;
}

bool writeAll(int file, const std::string& text)
{
    // write may take less than it was offered. With 100 bytes of text and 60 taken, the next round
    // offers the 40 bytes from offset 60.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(file, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += std::size_t(count);
    }
    return true;
}

std::string fastaRecords(const DataExchangeFile::Primers& primers)
{
    const auto letters = IUPAC::dnaUpperCharFromFnc();
    std::string text;
    for (const auto& [primerName, sequence] : primers) {
        text += ">" + HXModel::fastaSafeName(primerName) + "\n";
        // Each base goes through its code to a letter of the table, so the file holds the table's
        // letters, not the characters of the primer text.
        for (const auto code : HXModel::AmbiguitySet::getBaseCodes(sequence, true))
            text += letters[code.value()];
        text += "\n";
    }
    return text;
}

} // namespace

fs::path DataExchangeFile::dataExchangeFolder(int port)
{
    return fs::temp_directory_path() / ("data_exchange-" + std::to_string(::geteuid())) / std::to_string(port);
}

DataExchangeFile::DataExchangeFile(const Primers& primers, int port) { writePrimerExchangeFile(primers, port); }

void DataExchangeFile::writePrimerExchangeFile(const Primers& primers, int port)
{
    written = true;
    folder = dataExchangeFolder(port);
    name = fs::unique_path("%%%%%%%%%%%%%%%%").string();
    data = folder / name;
    done = folder / ("DONE" + name);
    failed = folder / ("FAILED" + name);

    // Going up two levels from the port folder gives the temporary directory. Each level below is
    // then opened relative to the descriptor of the one above, and a failure passes down as -1.
    const int base = ::open(folder.parent_path().parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int user = base < 0 ? -1 : openPrivateFolder(base, folder.parent_path().filename().string());
    const int portFolder = user < 0 ? -1 : openPrivateFolder(user, folder.filename().string());
    for (int descriptor : { base, user })
        if (descriptor >= 0)
            ::close(descriptor);
    if (portFolder < 0) {
        written = false;
        return;
    }
    const int file = ::openat(portFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
        written = false;
        ::close(portFolder);
        return;
    }
    // The data file is complete and closed before the marker exists.
    const bool complete = writeAll(file, fastaRecords(primers));
    // close stands first in the condition so that the descriptor is released even after a short
    // write. Its own error counts as well, since a file system may report a failed write only
    // then.
    if (::close(file) != 0 || !complete) {
        written = false;
        ::close(portFolder);
        return;
    }
    const int marker = ::openat(portFolder, ("DONE" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (marker < 0)
        written = false;
    else
        ::close(marker);
    ::close(portFolder);
}

int DataExchangeFile::primerExchangeStatus()
{
    // A hand-off that was never written has no marker to look for; without this test the two
    // missing markers would read as taken.
    if (!written)
        return 1;
    struct stat status {};
    if (::lstat(done.c_str(), &status) == 0)
        return 2;
    // Neither marker left means taken. Because the failed marker is removed below, a later call
    // also ends here with 0, so the caller must act on the first 1.
    if (::lstat(failed.c_str(), &status) != 0)
        return 0;
    ::unlink(failed.c_str());
    return 1;
}

void DataExchangeFile::removePrimerExchangeFiles()
{
    // The done marker goes first, so that it does not point at a data file that is already gone.
    for (const auto& path : { done, failed, data })
        ::unlink(path.c_str());
}
