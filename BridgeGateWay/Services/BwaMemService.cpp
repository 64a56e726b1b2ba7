// The BWA-MEM alignment run.
#include "BridgeGateWay/Services/BwaMemService.h"

#include "BridgeGateWay/Services/BwaIndexService.h"
#include "BridgeGateWay/Services/CalltallyRun.h"
#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/UidInfoFile.h"
#include "Utilities/ProcessorCount.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace {

// Where the last element of "idx/ecoli/" is reported as ".", the parent "idx/ecoli" is taken
// instead. The index name and the folder below it are both derived from the last element, so a
// separator left at the end would spoil both. A bare root has no parent and ends the loop.
fs::path withoutTrailingSeparator(fs::path path)
{
    while (path.has_parent_path() && (path.filename() == "." || path.filename() == "/"))
        path = path.parent_path();
    return path;
}

} // namespace

Services::Terminator& BwaMemService::terminator() { return Services::toolTerminator(Services::ToolKind::Bwa); }

// For a run that builds its own index, to be followed by runWithCreateIndex(). The run id doubles
// as the index name, matching the name that indexReference() hands to the index service. The paths
// must be set up before the log, which opens inside them, and the log before samtools, which is
// given it.
BwaMemService::BwaMemService(const std::string& referenceName, const Services::BaseCodes& referenceBases,
    const std::string& runId, const std::string& description, const fs::path& firstReads, const fs::path& secondReads,
    const fs::path& root, BwaScores scores, ExeArgs arguments, ConsensusReady consensusReady)
    : enrollment(terminator())
    , command(BwaPaths::exe(), BwaCommand::supportedVersion())
    , runPaths(firstReads, secondReads, root, fs::path(), runId)
    , log(runPaths.logPath())
    , referenceName(referenceName)
    , referenceBases(referenceBases)
    , consensusReady(std::move(consensusReady))
    , scores(scores)
    , arguments(std::move(arguments))
    , indexName(runId)
    , samtools(runId, root, log, runPaths.resultsDir(), terminator())
{
    log << "\n" << "Using BWA version " << '"' << command.detectedVersionString() << '"' << "." << "\n"
        << description << "\n";
    writeNotes(referenceName + " reference sequence used to run alignment.");
}

// To be followed by runWithPersistentIndex(): the reference bases and the consensus function stay
// empty here, and runWithCreateIndex() needs both. The index path is stripped in each place it is
// used, so that folder and index name agree.
BwaMemService::BwaMemService(const fs::path& indexPath, const std::string& runId, const std::string& description,
    const fs::path& firstReads, const fs::path& secondReads, const fs::path& root, BwaScores scores, ExeArgs arguments)
    : enrollment(terminator())
    , command(BwaPaths::exe(), BwaCommand::supportedVersion())
    , runPaths(firstReads, secondReads, root, withoutTrailingSeparator(indexPath), runId)
    , log(runPaths.logPath())
    , scores(scores)
    , arguments(std::move(arguments))
    , persistentIndex(withoutTrailingSeparator(indexPath).string())
    , indexName(withoutTrailingSeparator(indexPath).filename().string())
    , samtools(runId, root, log, runPaths.resultsDir(), terminator())
{
    log << "\n" << "Using BWA version " << '"' << command.detectedVersionString() << '"' << "." << "\n"
        << description << "\n";
    UidInfoFile::createConsumerFile(persistentIndex, runPaths.resultsDir(), root);
    writeNotes(indexName + " persistent index used to run alignment.");
}


void BwaMemService::writeNotes(const std::string& text) { Services::writeNotesFile(runPaths.resultPath("Notes.txt"), text + "\n"); }

// The steps return normally when cancelled, so the terminator is asked again before each one. The
// consensus comes before the BAM conversion, and the log is marked completed only in
// finishWithBam().
void BwaMemService::runWithCreateIndex()
{
    bool indexBuilt = true;
    if (!terminator().isCanceled())
        writeReferenceFile();
    if (!terminator().isCanceled())
        indexBuilt = [&] {
            indexReference();
            // The index build listens to its own terminator, so a cancel there does not show in
            // this one. Whether the index exists is judged by its ".bwt" file, since a cancelled
            // build removes its folder: for run 7 that is <data>/BWA_Indexes/7/7/7.bwt.
            return fs::exists(runPaths.indexLocation() / (indexName + ".bwt"));
        }();
    if (!terminator().isCanceled() && indexBuilt)
        runAlignment();
    if (terminator().isCanceled() || !indexBuilt) {
        // A cancelled index step (cancelBwaReferenceIndex) leaves no index to align against: the
        // run ends as cancelled too, not as a bwa failure.
        runPaths.canceled();
        log.canceled();
        return;
    }
    invokeCallback(std::uint32_t(referenceBases.size()), consensusReady);
    finishWithBam();
}

// Shared end of both kinds of run. It expects a finished alignment.sam in the results folder, and
// it is the only place where the log is marked completed.
void BwaMemService::finishWithBam()
{
    bamifyResultingSamFile(runPaths.resultPath("alignment.sam"));
    // A cancel during the consensus or the conversion killed those steps: no result to offer.
    if (terminator().isCanceled()) {
        runPaths.canceled();
        log.canceled();
        return;
    }
    log.completed();
}

// No consensus is made on this path: the alignment goes straight to the BAM conversion.
void BwaMemService::runWithPersistentIndex()
{
    if (!terminator().isCanceled())
        runAlignment();
    if (terminator().isCanceled()) {
        runPaths.canceled();
        log.canceled();
        return;
    }
    finishWithBam();
}

void BwaMemService::writeReferenceFile()
{
    Services::writeReferenceFasta(log, runPaths.resultPath("reference.fasta"), referenceName, referenceBases, "\n");
}

// The folder name and the run id given here must match what BwaPaths::indexLocation() builds for a
// temporary index, or the alignment would look elsewhere. The result of run() is not used; the
// caller checks for the index file instead.
void BwaMemService::indexReference()
{
    BwaIndexService index(runPaths.runID(), runPaths.resultPath("reference.fasta"), runPaths.dataDir(), "BWA_Indexes", log);
    index.run();
}

// bwa mem expects its options first, then the index prefix, then one or two read files. Default
// scores give "-A 1 -B 4 -O 6 -E 1", followed by the enabled extra arguments; a flag adds one
// word, a valued argument two.
Services::process::args BwaMemService::memAlignmentArgs() const
{
    Services::process::args list { "mem", "-t", std::to_string(HXUtilities::physicalProcessorCount()) };
    list += { "-A", scores.match, "-B", scores.mismatch, "-O", scores.gapOpen, "-E", scores.gapExtension };
    for (const CommandlineArg& argument : arguments.list()) {
        if (!argument.enabled())
            continue;
        list += argument.argument();
        if (!argument.argIsFlag())
            list += argument.value();
    }
    // indexLocation() is the folder and indexName the file prefix in it, so the index at P named
    // "ecoli" is passed as P/ecoli/ecoli.
    list += runPaths.indexLocation() / indexName;
    list += runPaths.firstReadsFile();
    if (runPaths.isPairedReadConfig())
        list += runPaths.secondReadsFile();
    return list;
}

// bwa mem writes its SAM to standard output, so the step is given alignment.sam as its output
// file. The consensus and the BAM conversion both read that file.
void BwaMemService::runAlignment()
{
    log << HXUtilities::Log::Header("ALIGNING READ SEQUENCES");
    Services::runLoggedStep(log, terminator(),
        { command.exe(), memAlignmentArgs(), runPaths.resultsDir(), runPaths.resultPath("alignment.sam"), false });
}

// The consensus file has to be complete before the function is called, and after a cancel the
// function is not called at all. Only the function's own exceptions are logged and turned into
// ExternalProcessFailed; one from the consensus step passes through unchanged.
void BwaMemService::invokeCallback(std::uint32_t referenceLength, ConsensusReady function)
{
    log << HXUtilities::Log::Header("SEND CONSENSUS TO READWEAVER");
    consensusFromSam(referenceLength);
    if (terminator().isCanceled())
        return;
    try {
        function();
    } catch (const std::exception&) {
        log << "\n" << "Error opening the resultant " << Services::quotedPath(runPaths.resultPath("alignment.sam"))
            << " file. Please check this file for specific errors." << "\n";
        throw Services::ExternalProcessFailed();
    }
}

void BwaMemService::consensusFromSam(std::uint32_t referenceLength) const
{
    Services::Calltally(referenceLength, runPaths.resultPath("alignment.sam"), runPaths.dataPath("consensus.bin"), log)
        .makeByPlurality(terminator());
}

// samtools works from the SAM, and the sorted BAM is then moved to the fixed name in the results
// folder.
void BwaMemService::bamifyResultingSamFile(const fs::path& sam)
{
    samtools.runSamtoolsWorkflowWithDeleteTempFiles(sam);
    samtools.moveSortedBamTo(runPaths.resultPath("sorted_alignment.bam"));
}

void BwaMemService::cancel() { terminator().cancel(); }

// A version problem is thrown as it is, since that check lies outside the try. The default
// arguments are read only to see that they load; a std::exception there becomes
// ServiceInstallationError.
void BwaMemService::verifyAvailable()
{
    BwaCommand::validate(BwaCommand::supportedVersion(), BwaCommand::detectVersion(BwaPaths::exe()));
    try {
        ExeArgs::from(BwaPaths::defaultConfig());
    } catch (const std::exception&) {
        throw Services::ServiceInstallationError();
    }
}

std::vector<fs::path> BwaMemService::tabletArgs(const fs::path& resultsFolder)
{
    return Services::alignmentTabletArgs(resultsFolder);
}
