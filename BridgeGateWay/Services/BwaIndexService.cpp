// The BWA index builder.
#include "BridgeGateWay/Services/BwaIndexService.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/UidInfoFile.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;
using Services::checkedToolName;

// One terminator, looked up by tool kind, serves every instance, which is why the static cancel()
// needs no object. It is separate from the one BwaMemService uses for its alignment.
Services::Terminator& BwaIndexService::terminator() { return Services::toolTerminator(Services::ToolKind::BwaIndex); }

// The initialisers follow the member order: enrollment comes first and is released last, then
// bwa's version is checked, then both names. A failure in any of these throws before a folder is
// made.
BwaIndexService::BwaIndexService(const std::string& name, const fs::path& fastaFile, const fs::path& dataHome,
    const std::string& folderName, HXUtilities::Log& log)
    : enrollment(terminator())
    , command(BwaPaths::exe(), BwaCommand::supportedVersion())
    , name(checkedToolName(name, "index name"))
    , reference(fastaFile)
    , dataHome(dataHome)
    , folderName(checkedToolName(folderName, "index folder name"))
    , folder(dataHome / folderName / name)
    , log(log)
{
    // A path such as "." has no usable file name, and joining that to the index folder would point
    // at the folder itself instead of a file in it. The check therefore comes before the folders
    // are created.
    const fs::path fileName = fastaFile.filename();
    if (fileName.empty() || fileName == "." || fileName == "..")
        throw Services::InvalidToolName("The reference file \"" + fastaFile.string() + "\" names no file.");
    // Makes the index folder and the inner folder for bwa's files at once: folder name
    // "BWA_Indexes" and name "7" give <data home>/BWA_Indexes/7/7. The copy below needs the outer
    // one to exist.
    fs::create_directories(folder / name);
    copyFile(fastaFile, folder / fastaFile.filename());
    // From here on the reference is the copy, so the notes, the identity file and bwa's arguments
    // all refer to the file kept beside the index.
    reference = folder / fastaFile.filename();
}

// Keeps the sequence name, by which writeNotes later tells this case from a copied file. The
// reference file name is checked in the body because it too becomes part of a path, and reference
// is set only once the file has been written.
BwaIndexService::BwaIndexService(const std::string& name, const std::string& sequenceName, const Services::BaseCodes& bases,
    const std::string& referenceFileName, const fs::path& dataHome, const std::string& folderName, HXUtilities::Log& log)
    : enrollment(terminator())
    , command(BwaPaths::exe(), BwaCommand::supportedVersion())
    , name(checkedToolName(name, "index name"))
    , sequenceName(sequenceName)
    , dataHome(dataHome)
    , folderName(checkedToolName(folderName, "index folder name"))
    , folder(dataHome / folderName / name)
    , log(log)
{
    checkedToolName(referenceFileName, "reference file name");
    fs::create_directories(folder / name);
    writeReferenceFile(referenceFileName, sequenceName, bases);
    reference = folder / referenceFileName;
}

void BwaIndexService::copyFile(const fs::path& source, const fs::path& target) const
{
    if (!Services::copyInputFile(log, "COPYING INPUT FILES", source, target))
        throw Services::BwaIndexInputFileCopyFailed();
}

void BwaIndexService::writeReferenceFile(const std::string& referenceFileName, const std::string& sequence,
    const Services::BaseCodes& bases)
{
    Services::writeReferenceFasta(log, folder / referenceFileName, sequence, bases, "\r\n");
}

void BwaIndexService::writeNotes() const
{
    if (!sequenceName.empty())
        Services::writeNotesFile(folder / "Notes.txt",
            sequenceName + " from the Readweaver Project Window was" + " used to create this BWA index.");
    else
        Services::writeNotesFile(folder / "Notes.txt",
            reference.filename().string() + " is the reference sequence" + " used to create this BWA index.");
}

// The prefix after "-p" is the bare name, so the files land in whatever folder bwa runs in.
// indexReference passes folder / name for that, which gives <name>/<name>.*; the two have to
// change together.
Services::process::args BwaIndexService::indexArgs() const
{
    return { "index", "-p", name, folder / reference.filename() };
}

void BwaIndexService::indexReference() const
{
    log << HXUtilities::Log::Header("INDEXING REFERENCE GENOME");
    Services::runLoggedStep(log, terminator(), { command.exe(), indexArgs(), folder / name, {}, false });
}

// The notes and the identity file are written before the indexing and stay in the folder after a
// cancel; only the inner folder with bwa's files is removed. The log is not marked here, so the
// caller has to act on the result.
bool BwaIndexService::run() const
{
    writeNotes();
    UidInfoFile::writeToDir(folder, reference.filename().wstring());
    indexReference();
    if (terminator().isCanceled()) {
        // What bwa had written is an unusable index; leave nothing that looks like one.
        boost::system::error_code ignored;
        // The error code overload keeps a failed removal from throwing, so the caller still learns
        // of the cancel through the false result.
        fs::remove_all(folder / name, ignored);
        return false;
    }
    return true;
}

void BwaIndexService::cancel() { terminator().cancel(); }

void BwaIndexService::verifyAvailable()
{
    BwaCommand::validate(BwaCommand::supportedVersion(), BwaCommand::detectVersion(BwaPaths::exe()));
}

// Returns the path of the log file, not of the folder. It runs while the log member is being
// initialised, before the service exists, so it has to check both names and create the folder
// itself.
fs::path BwaIndexer::openedFolder(const fs::path& dataHome, const std::string& folderName, const std::string& name)
{
    const fs::path folder = dataHome / checkedToolName(folderName, "index folder name") / checkedToolName(name, "index name");
    fs::create_directories(folder);
    return folder / (folderName + ".log");
}

// The log is declared before the service, which keeps a reference to it; that order must stay. The
// header is written last, so an unsupported bwa has already thrown by then.
BwaIndexer::BwaIndexer(const std::string& name, const fs::path& fastaFile, const fs::path& dataHome,
    const std::string& folderName, const std::string& description)
    : log(openedFolder(dataHome, folderName, name))
    , service(name, fastaFile, dataHome, folderName, log)
{
    headerLog(description);
}

BwaIndexer::BwaIndexer(const std::string& name, const std::string& sequenceName, const Services::BaseCodes& bases,
    const std::string& referenceFileName, const fs::path& dataHome, const std::string& folderName,
    const std::string& description)
    : log(openedFolder(dataHome, folderName, name))
    , service(name, sequenceName, bases, referenceFileName, dataHome, folderName, log)
{
    headerLog(description);
}

void BwaIndexer::headerLog(const std::string& description)
{
    log << "\n" << "Using BWA version " << '"' << BwaCommand::detectedVersionString(BwaCommand::detectVersion(BwaPaths::exe()))
        << '"' << "." << "\n" << description << "\n";
}

// An exception from the service passes through with neither mark set, so a failed build is not
// closed as completed.
void BwaIndexer::run()
{
    if (service.run())
        log.completed();
    else
        log.canceled();
}
