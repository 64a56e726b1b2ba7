// The hand-off of primers to the main application through files: the primers are written as a FASTA
// file with a random 16-digit name into the data-exchange folder of this program's port, then an empty
// marker "DONE<name>"; the main application takes the primers and deletes the marker, or leaves
// "FAILED<name>" when it cannot take them.
//
// The folder is <temporary directory>/data_exchange-<user id>/<port>: one per user, made with mode
// 0700 and refused when it is a symbolic link, not a directory, not the user's own or open to others,
// since the main application imports whatever a marker points at. Files are made with O_EXCL and
// O_NOFOLLOW inside the opened folder, so nothing placed there beforehand is written through.
#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <utility>
#include <vector>

class DataExchangeFile {
public:
    using Primers = std::vector<std::pair<std::string, std::string>>;

    // Writes the hand-off; a failed write leaves wasWritten() false. An unusable temporary directory
    // raises boost::filesystem::filesystem_error.
    DataExchangeFile(const Primers& primers, int port);

    // 0 taken, 1 failed (reported once: a failed marker is removed when seen), 2 still waiting.
    int primerExchangeStatus();
    // Removes the done marker, the failed marker and the data file; errors are passed over.
    void removePrimerExchangeFiles();

    bool wasWritten() const { return written; }
    const boost::filesystem::path& dataFile() const { return data; }
    const boost::filesystem::path& doneMarker() const { return done; }
    const boost::filesystem::path& failedMarker() const { return failed; }

    // <temporary directory>/data_exchange-<uid>/<port>; the main application's monitor watches the same.
    static boost::filesystem::path dataExchangeFolder(int port);

private:
    void writePrimerExchangeFile(const Primers& primers, int port);

    bool written = false;
    std::string name;
    boost::filesystem::path done;
    boost::filesystem::path failed;
    boost::filesystem::path data;
    boost::filesystem::path folder;
};
