// A persistent GMAP database <data home>/<folder name>/<name>: the reference FASTA (copied, or
// written from a project sequence), "Notes.txt", "uid_info", the database proper in <name>, and
// the build log "GSNAP_Databases.log" with its SUCCESS or FAILED marker.
//
// gmap_build hands the database name and the reference file's name to a shell of its own
// unquoted, so the name and the folder name must pass checkedToolName (anything else is refused
// with InvalidToolName before a folder is made), and a FASTA file the user chose is copied under
// its toolSafeFileName.
#pragma once

#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <string>

class GsnapReferenceDatabaseService {
public:
    GsnapReferenceDatabaseService(const std::string& name, const boost::filesystem::path& fastaFile,
        const boost::filesystem::path& dataHome, const std::string& folderName, const std::string& description);
    GsnapReferenceDatabaseService(const std::string& name, const std::string& sequenceName, const Services::BaseCodes& bases,
        const std::string& referenceFileName, const boost::filesystem::path& dataHome, const std::string& folderName,
        const std::string& description);
    virtual ~GsnapReferenceDatabaseService() = default;

    void run();
    // Whether run() ended on a cancel.
    bool cancelled() const { return log.currentState() == HXUtilities::Log::Canceled; }
    void writeNotes() const;
    void copyFile(const boost::filesystem::path& source, const boost::filesystem::path& target);
    void writeReferenceFile(const std::string& referenceFileName, const std::string& sequenceName, const Services::BaseCodes& bases);
    static boost::filesystem::path createResultDirectories(const boost::filesystem::path& dataHome, const std::string& folderName,
        const std::string& name);
    boost::filesystem::path resultPath() const { return databaseFolder; }
    boost::filesystem::path databasePath() const { return databaseFolder / name; }
    std::string referenceFilename() const { return referenceFile.filename().string(); }
    boost::filesystem::path resultReferencePath() const { return databaseFolder / referenceFile.filename(); }

    // Ends the gmap_build at work and leaves no partial database; the log closes without its
    // closing header, marked FAILED, and the build's task then removes a database folder the
    // build made itself. (A cancel that did nothing would close the user's progress dialog while
    // the build ran on for as long as the genome took, and a database would appear afterwards.)
    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();

private:
    void versionLines(const std::string& description);

    Services::TerminatorEnrollment enrollment {terminator()};
    std::string name;
    std::string sequenceName;
    boost::filesystem::path referenceFile;
    boost::filesystem::path dataHome;
    boost::filesystem::path databaseFolder;
    std::string folderName;
    HXUtilities::Log log;
};
