// The persistent GSNAP reference database builder.
#include "BridgeGateWay/Services/GsnapReferenceDatabaseService.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/GsnapTools.h"
#include "BridgeGateWay/Services/UidInfoFile.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;
using Services::checkedToolName;

// Builds a lasting GMAP database in a folder of its own, from either a FASTA file on disk or bases
// held in memory. Both constructors do the preparation: they check the names, create the folder,
// open the log inside it and put the reference there, so run() can rely on all of that. run() then
// adds the notes and the identity file, has GmapDatabase build, and closes the log as completed or
// canceled. A cancel arrives through the shared terminator and is looked at once the build has
// returned.
fs::path GsnapReferenceDatabaseService::createResultDirectories(const fs::path& dataHome, const std::string& folderName,
    const std::string& name)
{
    const fs::path folder = dataHome / checkedToolName(folderName, "database folder name") / checkedToolName(name, "database name");
    fs::create_directories(folder);
    return folder;
}

GsnapReferenceDatabaseService::GsnapReferenceDatabaseService(const std::string& name, const fs::path& fastaFile,
    const fs::path& dataHome, const std::string& folderName, const std::string& description)
    : name(name)
    , referenceFile(fastaFile)
    , dataHome(dataHome)
    , databaseFolder(createResultDirectories(dataHome, folderName, name))
    , folderName(folderName)
    , log(databaseFolder / "GSNAP_Databases.log")
{
    fs::create_directories(databaseFolder);
    // The copy is what gmap_build reads and what the notes and the identity file name, so it takes
    // a name the builder's shell passes whole ("my genome.fa" becomes "my_genome.fa"): refusing
    // the user's own file name instead left the build with no way forward.
    const fs::path copy = databaseFolder / Services::toolSafeFileName(fastaFile.filename().string());
    copyFile(fastaFile, copy);
    // From here on the member names the copy. resultReferencePath() joins databaseFolder with this
    // file name, so keeping the user's "my genome.fa" would send the build to a file that is not
    // in the folder.
    referenceFile = copy;
    versionLines(description);
}

// Here the file name is refused rather than adapted, and referenceFile is declared before
// databaseFolder, so a bad name throws before any folder is created.
GsnapReferenceDatabaseService::GsnapReferenceDatabaseService(const std::string& name, const std::string& sequenceName,
    const Services::BaseCodes& bases, const std::string& referenceFileName, const fs::path& dataHome,
    const std::string& folderName, const std::string& description)
    : name(name)
    , sequenceName(sequenceName)
    , referenceFile(checkedToolName(referenceFileName, "reference file name"))
    , dataHome(dataHome)
    , databaseFolder(createResultDirectories(dataHome, folderName, name))
    , folderName(folderName)
    , log(databaseFolder / "GSNAP_Databases.log")
{
    fs::create_directories(databaseFolder);
    writeReferenceFile(referenceFileName, sequenceName, bases);
    referenceFile = databaseFolder / referenceFileName;
    versionLines(description);
}

void GsnapReferenceDatabaseService::versionLines(const std::string& description)
{
    log << "\n" << "Using GSNAP version " << GsnapCommand::detectedVersionString(GsnapCommand::detectVersion(GsnapPaths::exe()))
        << "\n" << description << "\n";
}

void GsnapReferenceDatabaseService::copyFile(const fs::path& source, const fs::path& target)
{
    if (!Services::copyInputFile(log, "COPYING REFERENCE FILE", source, target))
        throw Services::GsnapReferenceDatabaseInputFileCopyFailed();
}

// The parameter sequence takes the sequence's name; the bases come separately.
void GsnapReferenceDatabaseService::writeReferenceFile(const std::string& referenceFileName, const std::string& sequence,
    const Services::BaseCodes& bases)
{
    Services::writeReferenceFasta(log, databaseFolder / referenceFileName, sequence, bases, "\r\n");
}

void GsnapReferenceDatabaseService::writeNotes() const
{
    // Only the constructor for project sequences sets sequenceName, so an empty one selects the
    // wording that names the file.
    if (!sequenceName.empty())
        Services::writeNotesFile(databaseFolder / "Notes.txt",
            sequenceName + " from the Readweaver Project Window was" + " used to create this GSNAP Database.");
    else
        Services::writeNotesFile(databaseFolder / "Notes.txt",
            referenceFilename() + " is the reference sequence" + " used to create this GSNAP Database.");
}

Services::Terminator& GsnapReferenceDatabaseService::terminator()
{
    return Services::toolTerminator(Services::ToolKind::GsnapReferenceDatabase);
}

void GsnapReferenceDatabaseService::cancel() { terminator().cancel(); }

void GsnapReferenceDatabaseService::run()
{
    writeNotes();
    UidInfoFile::writeToDir(databaseFolder, referenceFile.filename().wstring());
    GmapDatabase database(resultReferencePath(), name, databaseFolder, log);
    // The terminator has to be attached before make(), or cancel() could not reach the running
    // build.
    database.cancelledBy(terminator());
    database.make();
    if (terminator().isCanceled()) {
        // What gmap_build had written is no database; leave nothing that looks like one.
        boost::system::error_code ignored;
        // The error code overload keeps a failed removal from throwing, so the log is still marked
        // as canceled, which is the state cancelled() reads.
        fs::remove_all(databasePath(), ignored);
        log.canceled();
        return;
    }
    log.completed();
}

void GsnapReferenceDatabaseService::verifyAvailable()
{
    GsnapCommand::validate(GsnapCommand::supportedVersion(), GsnapCommand::detectVersion(GsnapPaths::exe()));
}
