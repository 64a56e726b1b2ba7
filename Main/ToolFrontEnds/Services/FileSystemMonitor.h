// Readweaver's side of the data-exchange folder through which RW Zerodivovav hands sequences
// back: every pass looks for "DONE" + N markers, imports the data file N of each and removes both,
// or, when the data file is missing, answers with an empty "FAILED" + N and removes the marker.
//
// The folder is <temporary directory>/data_exchange-<user id>/<port>, the one RW Zerodivovav writes
// (one per user, mode 0700). Since whatever a marker names is imported into the open project, a
// pass reads nothing from a folder that is a symbolic link, not the user's own or open to others,
// and follows no links: a marker or a data file that is not a regular file of its own is no
// hand-over.
//
// A data file is imported only when it was complete before its marker was made: the writer closes
// it and then creates the marker, so a data file changed after its marker is still being written
// (or replaced) and is left for a later pass; it is never imported half written.
//
// A file-system error anywhere in a pass (the import function's included) ends the pass without
// its removals, so the same markers are found again next time. Files without the "DONE" prefix,
// FAILED markers and data files without a marker are left alone.
//
// Polling is the owner's: the project document calls Poll every 3 seconds from its timer.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <functional>
#include <string>

class FileSystemMonitor {
public:
    using ImportFunction = std::function<void(const Path& dataFile)>;

    FileSystemMonitor(int port, ImportFunction import);
    // Removes the folder and everything left in it.
    ~FileSystemMonitor();
    FileSystemMonitor(const FileSystemMonitor&) = delete;
    FileSystemMonitor& operator=(const FileSystemMonitor&) = delete;

    // <temporary directory>/data_exchange-<user id>/<port>.
    static Path DataExchangeFolder(int port);

    void Poll();
    void WriteFailedMarker(const std::string& name);
    // std::bad_function_call without an import function.
    void ImportFile(const Path& dataFile);
    const Path& Folder() const { return fFolder; }

private:
    ImportFunction fImport;
    Path fFolder;
};

// Raised by tool commands for a selection the tool cannot use; not a VXRException.
class InvalidSelectionException {
public:
    InvalidSelectionException(std::string before, std::string after) : fBefore(std::move(before)), fAfter(std::move(after)) {}
    virtual ~InvalidSelectionException() = default;
    std::string messageFor(const std::string& name) const { return fBefore + name + fAfter; }

private:
    std::string fBefore;
    std::string fAfter;
};
