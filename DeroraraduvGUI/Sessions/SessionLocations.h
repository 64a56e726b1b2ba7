// The folder of one session and its fixed contents. Everything that belongs to a session holds one
// by shared pointer and asks it where to write:
//   <run folder root>/<session id>/session.cnxn   the session file
//                                  Options/       ChannelSettings.ini
//                                  DataSources/   stored sequences and accession reports
//                                  Results/       result files of every job, and backup/
//                                  Temp/          FASTA files for searches (removed when the session closes)
// The four folder operations create their folder (with missing parents) when it is missing.
#pragma once

#include <memory>
#include <string>

class SessionLocations {
public:
    explicit SessionLocations(std::string sessionFolder) : folder(std::move(sessionFolder)) {}
    // The run folder root joined with the session id; a trailing "/" on the root makes no difference.
    static std::shared_ptr<SessionLocations> forSession(const std::string& runFolderRoot, const std::string& sessionId);

    const std::string& path() const { return folder; }

    static std::string sessionFileName() { return "session.cnxn"; }
    static std::string resultsFolderName() { return "Results"; }
    std::string sessionFilePath() const;
    std::string optionsFolder() const;
    std::string dataSourcesFolder() const;
    std::string resultsFolder() const;
    std::string tempFolder() const;
    // Removes the Temp folder and everything in it.
    void removeTempFolder() const;

private:
    std::string subfolder(const char* name) const;
    std::string folder;
};

using SharedSessionLocations = std::shared_ptr<SessionLocations>;

// left joined with right by "/", inserted only when left does not already end with one.
std::string joinPath(const std::string& left, const std::string& right);
