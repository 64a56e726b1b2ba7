// The tool-run and availability exports: each copies its arguments into its family's task object
// (detail/ThreadedTasks.h), reads the tool's saved argument set where it has one, and hands the
// task to the threaded frame, which calls it on the task thread to build and run the runner.
//
// Everything the caller hands over is copied before the export returns, byte ranges included, so
// the caller may free or change its bases and texts at once. Callbacks into the caller go through
// the main-thread delivery; a null callback pointer becomes an empty function, which the runner
// reports as a failure of the run when it would have called it.
#include "BridgeGateWay/Exports.h"

#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/ThreadedRun.h"
#include "BridgeGateWay/detail/ThreadedTasks.h"
#include "BridgeGateWay/Services/ClustalService.h"
#include "BridgeGateWay/Services/MuscleService.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

namespace vxr::tasks {

// The bytes go into one const vector held by a shared pointer, so copying the task on its way to
// the thread shares the buffer instead of duplicating a long reference. Nothing writes to it after
// this point, so the copies need no lock.
SharedBases::SharedBases(unsigned char const* begin, unsigned char const* end)
{
    // A null, empty or reversed range leaves bytes null; the end > begin test also keeps a
    // reversed pair away from the vector's range constructor, where it would be undefined. A range
    // of 4 bytes gives a vector of 4.
    if (begin && end && end > begin)
        bytes = std::make_shared<const std::vector<unsigned char>>(begin, end);
}

// The result is built from pointers into the shared buffer, so some copy of this object has to
// outlive whatever uses them. In a run that is the task itself, which the frame's function object
// holds while operator() executes.
Services::BaseCodes SharedBases::range() const
{
    // Null, empty and reversed input all arrive at the runner as the same pair of null pointers.
    if (!bytes)
        return Services::BaseCodes(nullptr, nullptr);
    return Services::BaseCodes(bytes->data(), bytes->data() + bytes->size());
}

// Wraps the caller's plain function pointer so that the runner, on the task thread, can call it
// without knowing about the main-thread queue. The runner is held up until the delivery has
// returned.
std::function<void()> consensusReadyCallback(void (*consensusReady)())
{
    if (!consensusReady)
        return {};
    // The pointer is captured by value because the returned function is used long after this call
    // has ended. The bool from the delivery is discarded, so a call dropped at shutdown does not
    // show up in the runner.
    return [consensusReady] { vxr::deliverOnMainThread([consensusReady] { consensusReady(); }); };
}

// Same wrapping as consensusReadyCallback, for callbacks that receive a character range and a run
// key. The tasks build it on the task thread, right before the run.
std::function<void(char const*, char const*, char const*)> resultCallback(VxrResultCallback callback)
{
    if (!callback)
        return {};
    // The three pointers stay valid while the delivery waits for the main thread's call.
    return [callback](char const* begin, char const* end, char const* runKey) {
        // The pointers are captured, not the text behind them; this relies on the delivery
        // blocking the runner that owns the text. What the callback throws comes back out of this
        // line on the task thread and ends in the run's ladder, unless the runner catches it
        // first.
        vxr::deliverOnMainThread([=] { callback(begin, end, runKey); });
    };
}

// Runs on the task thread with the service as a local, so the service is built, used and destroyed
// there. Nothing is caught here: an exception leaves through operator() and the task ladder turns
// it into the run's failure code.
void ThreadedGsnapServiceWithTemporaryDb::operator()() const
{
    // Declared before the service and therefore destroyed after it, so the function is still alive
    // for as long as the service exists.
    const auto ready = consensusReadyCallback(consensusReady);
    // The reference is passed as a name plus the bases held by this task; the persistent variant
    // below passes a database name and folder in the same position.
    GsnapService service(analysisType, unalignedReadsOption, snpFile, firstReads, secondReads, args, resultsFolder, runId,
        runDescription, referenceName, referenceBases.range(), ready);
    service.runWithCreateDatabase();
}

// The database already exists, so there are no bases to hand over and no consensus-ready callback.
// The argument list selects the other GsnapService constructor, and it has to be paired with
// runWithProvidedDatabase.
void ThreadedGsnapServiceWithPersistentDb::operator()() const
{
    GsnapService service(analysisType, unalignedReadsOption, snpFile, firstReads, secondReads, args, resultsFolder, runId,
        runDescription, name, databaseFolder);
    service.runWithProvidedDatabase();
}

// The argument order differs from the GSNAP service: here the reference comes first and the run id
// and description precede the reads. Take care when carrying a change from one to the other.
void ThreadedBwaMemServiceWithTemporaryIndex::operator()() const
{
    const auto ready = consensusReadyCallback(consensusReady);
    BwaMemService service(referenceName, referenceBases.range(), runId, runDescription, firstReads, secondReads, resultsFolder,
        scores, exeArgs, ready);
    service.runWithCreateIndex();
}

// The index folder stands where the temporary variant passes the reference name and bases, and
// there is no consensus-ready callback.
void ThreadedBwaMemServiceWithPersistentIndex::operator()() const
{
    BwaMemService service(indexFolder, runId, runDescription, firstReads, secondReads, resultsFolder, scores, exeArgs);
    service.runWithPersistentIndex();
}

// The result callback goes to run() and not to the constructor. It is a local of this call, so it
// lives until the run has returned or thrown.
void ThreadedAssembleUsingVelvet::operator()() const
{
    const auto callback = resultCallback(result);
    VelvetService service(firstReads, secondReads, exeArgs, interleaved, hashLength, strandSpecific, resultsFolder, runId,
        runDescription);
    service.run(callback);
}

void ThreadedCufflinksService::operator()() const
{
    // Several neighbouring arguments are file paths, so a swapped pair would still compile. Keep
    // the order reference GTF, transcripts GTF, mask GTF, then the FASTA file.
    CufflinksService service(runId, runDescription, samBamFile, gtfReferenceFile, gtfTranscriptsFile, gtfMaskFile,
        referenceFastaFile, libraryType, resultsFolder, exeArgs);
    service.run();
}

// Takes no argument set, unlike the other Cuff* tasks; the isoform fraction is passed on in the
// form the caller gave it.
void ThreadedCuffmergeService::operator()() const
{
    CuffmergeService service(runId, runDescription, gtfFiles, gtfReferenceFile, referenceFastaFile, minIsoformFraction,
        resultsFolder);
    service.run();
}

void ThreadedCuffdiffService::operator()() const
{
    // Library type, dispersion method and normalization method are neighbouring numeric codes, so
    // the compiler would not notice them being exchanged. The mask follows the FASTA file here,
    // while Cufflinks and Cuffquant take it before.
    CuffdiffService service(runId, runDescription, conditionLabels, conditionFiles, mergedGtfFile, referenceFastaFile,
        gtfMaskFile, timeSeries, libraryType, dispersionMethod, normalizationMethod, resultsFolder, exeArgs);
    service.run();
}

// Takes the same inputs as Cufflinks except for the reference GTF, which this service has no
// argument for.
void ThreadedCuffquantService::operator()() const
{
    CuffquantService service(runId, runDescription, samBamFile, gtfTranscriptsFile, gtfMaskFile, referenceFastaFile,
        libraryType, resultsFolder, exeArgs);
    service.run();
}

void ThreadedCuffnormService::operator()() const
{
    // Unlike Cuffdiff there is no FASTA file, mask, time series flag or dispersion method; a
    // normalization standards file follows the merged GTF instead.
    CuffnormService service(runId, runDescription, conditionLabels, conditionFiles, mergedGtfFile, normStandardsFile,
        libraryType, normalizationMethod, resultsFolder, exeArgs);
    service.run();
}

void ThreadedFastQcService::operator()() const
{
    // No saved argument set: the runner gets an empty one.
    FastQcService service(runId, runDescription, fastqFiles, resultsFolder, ExeArgs());
    service.run();
}

// The depth and alternate-read limits are handed over in the order minimum depth, maximum depth,
// minimum alternate reads. They come from the export as text and are not parsed on the way.
void ThreadedVariantCallingWithSamtoolsService::operator()() const
{
    VariantCallingWithSamtoolsService service(runId, runDescription, samBamFile, referenceFastaFile, minimumReadDepth,
        maximumReadDepth, minimumAlternateReads, resultsFolder);
    service.run();
}

} // namespace vxr::tasks

namespace {

using namespace vxr::tasks;

// Constructing a std::string from a null pointer is undefined, so null is mapped to an empty
// string first. After this step a null argument and "" can no longer be told apart.
std::string text(char const* value)
{
    return value ? std::string(value) : std::string();
}

// Exports receive paths as UTF-8. Going through pathFromUtf8 avoids boost's own narrow-string
// conversion, which depends on the locale and can garble non-ASCII folder names on Windows. A null
// pointer is treated like "".
fs::path path(char const* value)
{
    return HXUtilities::Paths::pathFromUtf8(text(value));
}

// Starts a run: the export's steps inside its ladder (a throwing step stores its code, starts no
// thread and never calls the completion), then the thread with a copy of the task, run inside the
// task's ladder. The task is filled by `fill`, on this thread, saved arguments included.
template <class Task, class Fill>
void startRun(vxr::Ladder exportLadder, vxr::Ladder taskLadder, VxrCompletion completion, Fill fill)
{
    // Two ladders cover different stages. What throws while the task is filled or copied is mapped
    // by exportLadder; a thread that cannot be started, and a failure inside the run, are mapped
    // by taskLadder.
    vxr::runLaddered(exportLadder, [&] {
        Task task;
        // Runs before the thread exists, while the caller's pointers are still valid. Saved
        // arguments are read here as well, so editing them later does not affect a run that has
        // already started.
        fill(task);
        // Has to come before the std::move(completion) below, or the task would be given a
        // moved-from completion. The frame calls the one passed to startThreadedRun, and refuses
        // to start when that one is empty.
        task.completion = completion;
        // The frame's function object owns its own copy of the task; this one dies on return.
        vxr::startThreadedRun(taskLadder, std::function<void()>([task] { task(); }), std::move(completion));
    });
}

// Runs an availability check at once on the calling thread: no task, no thread and no completion.
// The exports return nothing, so a failed check reaches the caller as the code stored by the
// ladder.
template <class Check>
void verify(Check check)
{
    vxr::runLaddered(vxr::fullLadder, check);
}

// A tool's saved argument set: the user's, else the one shipped with the program.
template <class ToolPaths>
ExeArgs savedArgs()
{
    // ToolPaths supplies both locations as static functions, so a new tool needs just such a type.
    // Nothing is cached here: the set is made again for each run. The callers are all fill steps,
    // so a throw here means that the run never starts.
    return Services::checkedMakeExeArgs(ToolPaths::userConfig(), ToolPaths::defaultConfig());
}

// Combines the per-call quality protocol, stored unchecked as qualityEncoding, with the saved
// GSNAP argument set. It can throw through savedArgs.
GsnapArgs gsnapArgs(int qualityProtocol)
{
    GsnapArgs args;
    args.qualityEncoding = qualityProtocol;
    args.exeArgs = savedArgs<GsnapPaths>();
    return args;
}

// Four unsigned values in a row, so their order is the one thing to get right: (1, 4, 6, 1) means
// match 1, mismatch 4, gap open 6, gap extension 1. Penalties are positive magnitudes; a caller
// passing -1 would have it wrap to 4294967295 where unsigned is 32 bits.
BwaScores bwaScores(unsigned matchScore, unsigned mismatchPenalty, unsigned gapOpenPenalty, unsigned gapExtensionPenalty)
{
    BwaScores scores;
    scores.match = matchScore;
    scores.mismatch = mismatchPenalty;
    scores.gapOpen = gapOpenPenalty;
    scores.gapExtension = gapExtensionPenalty;
    return scores;
}

// Takes the common base class by reference, so one function serves the FASTA and sequence tasks
// for both GSNAP and BWA. What differs between them is set by the exports afterwards.
void fillDatabase(ThreadedPersistentDatabase& task, char const* databaseName, char const* databasesRoot,
    char const* collectionFolder, char const* runDescription)
{
    task.databaseName = text(databaseName);
    task.databasesRoot = path(databasesRoot);
    // Kept as text, while databasesRoot beside it is converted to a path.
    task.collectionFolder = text(collectionFolder);
    task.runDescription = text(runDescription);
}

// The results folder, run id and description that every run's task carries.
template <class Task>
void fillRun(Task& task, char const* resultsFolder, char const* runId, char const* runDescription)
{
    // A template and not a base-class function: a task type works here if it has these three
    // members, and otherwise fails to compile. Maq tasks are filled by hand in startMaq because
    // their exports take no run id.
    task.resultsFolder = path(resultsFolder);
    task.runId = text(runId);
    task.runDescription = text(runDescription);
}

// A run over one or two reads files.
template <class Task>
void fillReadsRun(Task& task, char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runId,
    char const* runDescription)
{
    task.firstReads = path(firstReads);
    // For a run over a single reads file the caller may pass null or ""; both give the same path
    // value, which the runner receives in place of a second file.
    task.secondReads = path(secondReads);
    fillRun(task, resultsFolder, runId, runDescription);
}

// What a GSNAP run takes whichever database it aligns to.
template <class Task>
void fillGsnapRun(Task& task, int qualityProtocol, int analysisType, int unalignedReadsOption, char const* snpFile,
    char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runId,
    char const* runDescription)
{
    task.analysisType = analysisType;
    task.unalignedReadsOption = unalignedReadsOption;
    task.snpFile = path(snpFile);
    fillReadsRun(task, firstReads, secondReads, resultsFolder, runId, runDescription);
    // The step that reads the saved arguments and may throw. The half-filled task is then simply
    // destroyed with startRun's frame.
    task.args = gsnapArgs(qualityProtocol);
}

// What a BWA-MEM run takes whichever index it aligns to.
template <class Task>
void fillBwaMemRun(Task& task, char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runId,
    unsigned matchScore, unsigned mismatchPenalty, unsigned gapOpenPenalty, unsigned gapExtensionPenalty,
    char const* runDescription)
{
    fillReadsRun(task, firstReads, secondReads, resultsFolder, runId, runDescription);
    task.scores = bwaScores(matchScore, mismatchPenalty, gapOpenPenalty, gapExtensionPenalty);
    // Read from the saved BWA set, separately from the scores, which come from the caller on every
    // run. The service receives the two as separate arguments.
    task.exeArgs = savedArgs<BwaPaths>();
}

// Converts one by one and keeps order and duplicates; an empty list gives an empty result.
std::vector<fs::path> paths(const std::vector<std::string>& texts)
{
    std::vector<fs::path> converted;
    for (const std::string& item : texts)
        converted.push_back(HXUtilities::Paths::pathFromUtf8(item));
    return converted;
}

// The outer positions must survive, since list i belongs to condition label i. An empty inner list
// therefore stays as an empty entry: {{a1, a2}, {}, {b1}} becomes three lists of 2, 0 and 1 paths.
std::vector<std::vector<fs::path>> pathLists(const std::vector<std::vector<std::string>>& lists)
{
    std::vector<std::vector<fs::path>> converted;
    for (const std::vector<std::string>& list : lists)
        converted.push_back(paths(list));
    return converted;
}

// What Cufflinks and Cuffquant read: the alignments, the transcripts and mask, the reference.
template <class Task>
void fillTranscriptsRun(Task& task, char const* samBamFile, char const* gtfTranscriptsFile, char const* gtfMaskFile,
    char const* referenceFastaFile, int libraryType)
{
    // The reference GTF is left out because Cuffquant has none; the Cufflinks export sets it
    // itself. Run id, folder and description come from fillRun.
    task.samBamFile = path(samBamFile);
    task.gtfTranscriptsFile = path(gtfTranscriptsFile);
    task.gtfMaskFile = path(gtfMaskFile);
    task.referenceFastaFile = path(referenceFastaFile);
    task.libraryType = libraryType;
}

// The conditions Cuffdiff and Cuffnorm compare: a label and a list of files each, against the
// merged transcripts.
template <class Task>
void fillConditions(Task& task, const std::vector<std::string>& conditionLabels,
    const std::vector<std::vector<std::string>>& conditionFiles, char const* mergedGtfFile, int libraryType,
    int normalizationMethod)
{
    // Labels and file lists are matched by position, so the caller must pass them in the same
    // order and number. Both are copied as they come.
    task.conditionLabels = conditionLabels;
    task.conditionFiles = pathLists(conditionFiles);
    task.mergedGtfFile = path(mergedGtfFile);
    task.libraryType = libraryType;
    task.normalizationMethod = normalizationMethod;
}

} // namespace

// These checks all go through verify() and differ just in the service they ask. The lambdas
// capture nothing, as the checks take no input from the caller.
void verifyClustalAvailable() { verify([] { ClustalService::verifyAvailable(); }); }
void verifyMuscleAvailable() { verify([] { MuscleService::verifyAvailable(); }); }
void verifyGsnapAvailable() { verify([] { GsnapService::verifyAvailable(); }); }
void verifyGsnapReferenceDatabaseServiceAvailable() { verify([] { GsnapReferenceDatabaseService::verifyAvailable(); }); }
void verifyBwaAvailable() { verify([] { BwaMemService::verifyAvailable(); }); }
void verifyBwaReferenceIndexServiceAvailable() { verify([] { BwaIndexService::verifyAvailable(); }); }
void verifyVelvetAvailable() { verify([] { VelvetService::verifyAvailable(); }); }
void verifyVariantCallingWithSamtools() { verify([] { VariantCallingWithSamtoolsService::verifyAvailable(); }); }
// One check stands for both Maq variants: it asks MaqService, also when the caller intends to run
// alignUsingMaq with SNP calling.
void verifyMaqAvailable() { verify([] { MaqService::verifyAvailable(); }); }
void verifyCufflinksAvailable() { verify([] { CufflinksService::verifyAvailable(); }); }
void verifyCuffmergeAvailable() { verify([] { CuffmergeService::verifyAvailable(); }); }
void verifyCuffdiffAvailable() { verify([] { CuffdiffService::verifyAvailable(); }); }
void verifyCuffquantAvailable() { verify([] { CuffquantService::verifyAvailable(); }); }
void verifyCuffnormAvailable() { verify([] { CuffnormService::verifyAvailable(); }); }
void verifyFastQcAvailable() { verify([] { FastQcService::verifyAvailable(); }); }

void alignUsingGsnapWithTemporaryDb(char const* referenceName, unsigned char const* basesBegin,
    unsigned char const* basesEnd, int qualityProtocol, int analysisType, int unalignedReadsOption, char const* snpFile,
    char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runId,
    char const* runDescription, void (*consensusReady)(), VxrCompletion completion)
{
    // The fill lambda captures by reference, which is fine because startRun calls it before
    // returning. The task it fills holds copies, and those are what the thread sees.
    startRun<ThreadedGsnapServiceWithTemporaryDb>(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&](auto& task) {
        task.referenceName = text(referenceName);
        // The whole reference is copied here on the calling thread, so the export takes longer and
        // needs more memory as the reference grows.
        task.referenceBases = SharedBases(basesBegin, basesEnd);
        // Only the function pointer is stored, so the function has to remain callable until the
        // run's completion. It is wrapped for the main thread later, in the task's operator().
        task.consensusReady = consensusReady;
        fillGsnapRun(task, qualityProtocol, analysisType, unalignedReadsOption, snpFile, firstReads, secondReads,
            resultsFolder, runId, runDescription);
    });
}

void alignUsingGsnapWithPersistentDb(char const* name, char const* databaseFolder, int qualityProtocol, int analysisType,
    int unalignedReadsOption, char const* snpFile, char const* firstReads, char const* secondReads,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion)
{
    // The caller names an existing database by name and folder, so no bases are copied and this
    // export returns quickly whatever the size of the reference.
    startRun<ThreadedGsnapServiceWithPersistentDb>(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&](auto& task) {
        task.name = text(name);
        task.databaseFolder = path(databaseFolder);
        fillGsnapRun(task, qualityProtocol, analysisType, unalignedReadsOption, snpFile, firstReads, secondReads,
            resultsFolder, runId, runDescription);
    });
}

void alignUsingBwaMemWithTemporaryIndex(char const* referenceName, unsigned char const* basesBegin,
    unsigned char const* basesEnd, char const* firstReads, char const* secondReads, char const* resultsFolder,
    char const* runId, unsigned int matchScore, unsigned int mismatchPenalty, unsigned int gapOpenPenalty,
    unsigned int gapExtensionPenalty, char const* runDescription, void (*consensusReady)(), VxrCompletion completion)
{
    startRun<ThreadedBwaMemServiceWithTemporaryIndex>(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&](auto& task) {
        task.referenceName = text(referenceName);
        task.referenceBases = SharedBases(basesBegin, basesEnd);
        task.consensusReady = consensusReady;
        // Match, mismatch, gap open and gap extension are passed on in the same order as in the
        // export's signature; bwaScores relies on it.
        fillBwaMemRun(task, firstReads, secondReads, resultsFolder, runId, matchScore, mismatchPenalty, gapOpenPenalty,
            gapExtensionPenalty, runDescription);
    });
}

// The unnamed first parameter keeps the signature parallel to the GSNAP export. The index is found
// through indexFolder alone.
void alignUsingBwaMemWithPersistentIndex(char const* /*name: used nowhere in the run*/, char const* indexFolder,
    char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runId, unsigned int matchScore,
    unsigned int mismatchPenalty, unsigned int gapOpenPenalty, unsigned int gapExtensionPenalty,
    char const* runDescription, VxrCompletion completion)
{
    startRun<ThreadedBwaMemServiceWithPersistentIndex>(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&](auto& task) {
        task.indexFolder = path(indexFolder);
        fillBwaMemRun(task, firstReads, secondReads, resultsFolder, runId, matchScore, mismatchPenalty, gapOpenPenalty,
            gapExtensionPenalty, runDescription);
    });
}

void assembleUsingVelvet(char const* firstReads, char const* secondReads, bool interleaved, int hashLength,
    bool strandSpecific, char const* resultsFolder, char const* runId, char const* runDescription,
    VxrResultCallback resultCallback, VxrCompletion completion)
{
    startRun<ThreadedAssembleUsingVelvet>(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&](auto& task) {
        task.interleaved = interleaved;
        task.hashLength = hashLength;
        task.strandSpecific = strandSpecific;
        fillReadsRun(task, firstReads, secondReads, resultsFolder, runId, runDescription);
        // Inside this export resultCallback means the parameter, which hides the wrapping function
        // of the same name in vxr::tasks. The raw pointer is stored here and wrapped in the task's
        // operator().
        task.result = resultCallback;
        task.exeArgs = savedArgs<VelvetPaths>();
    });
}

namespace {

// Shared body for the two Maq services, which differ in type alone. Maq runs have a task ladder of
// their own, while failures in this fill step still go through basicLadder.
template <class Service>
void startMaq(char const* referenceName, unsigned char const* basesBegin, unsigned char const* basesEnd,
    char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runDescription,
    VxrResultCallback resultCallback, VxrCompletion completion)
{
    startRun<ThreadedMaqService<Service>>(vxr::basicLadder, vxr::maqTaskLadder, std::move(completion), [&](auto& task) {
        task.referenceName = text(referenceName);
        task.referenceBases = SharedBases(basesBegin, basesEnd);
        // Set field by field, since fillReadsRun would also require a run id. No saved argument
        // set is read for Maq either.
        task.firstReads = path(firstReads);
        task.secondReads = path(secondReads);
        task.resultsFolder = path(resultsFolder);
        task.runDescription = text(runDescription);
        task.result = resultCallback;
    });
}

} // namespace

void alignUsingMaq(char const* referenceName, unsigned char const* basesBegin, unsigned char const* basesEnd,
    bool withSnpCalling, char const* firstReads, char const* secondReads, char const* resultsFolder,
    char const* runDescription, VxrResultCallback resultCallback, VxrCompletion completion)
{
    // The service is a template argument, so a run-time flag needs one call per type. The
    // completion is moved in the branch taken, hence once.
    if (withSnpCalling)
        startMaq<MaqWithSnpsService>(referenceName, basesBegin, basesEnd, firstReads, secondReads, resultsFolder,
            runDescription, resultCallback, std::move(completion));
    else
        startMaq<MaqService>(referenceName, basesBegin, basesEnd, firstReads, secondReads, resultsFolder, runDescription,
            resultCallback, std::move(completion));
}

void createGsnapReferenceDatabaseFromFasta(char const* databaseName, char const* fastaFile, char const* databasesRoot,
    char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    // The task template is shared with BWA; the service type and the task ladder are what make
    // this a GSNAP run. Change the two together.
    startRun<ThreadedReferenceDatabaseServiceFromFasta<GsnapReferenceDatabaseService>>(vxr::basicLadder,
        vxr::gsnapDatabaseTaskLadder, std::move(completion), [&](auto& task) {
            fillDatabase(task, databaseName, databasesRoot, collectionFolder, runDescription);
            task.fastaFile = path(fastaFile);
        });
}

void createGsnapReferenceDatabaseFromSequence(char const* databaseName, char const* sequenceName,
    unsigned char const* basesBegin, unsigned char const* basesEnd, char const* referenceBaseName,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    startRun<ThreadedReferenceDatabaseServiceFromSequence<GsnapReferenceDatabaseService>>(vxr::basicLadder,
        vxr::gsnapDatabaseTaskLadder, std::move(completion), [&](auto& task) {
            fillDatabase(task, databaseName, databasesRoot, collectionFolder, runDescription);
            // The sequence name, the reference base name set below and the database name are three
            // separate texts; fillDatabase sets just the last of them.
            task.sequenceName = text(sequenceName);
            task.bases = SharedBases(basesBegin, basesEnd);
            task.referenceBaseName = text(referenceBaseName);
        });
}

void createBwaReferenceIndexFromFasta(char const* databaseName, char const* fastaFile, char const* databasesRoot,
    char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    // Same fill steps as the GSNAP export from FASTA, but with BwaIndexer and the ladder for index
    // failures.
    startRun<ThreadedReferenceDatabaseServiceFromFasta<BwaIndexer>>(vxr::basicLadder, vxr::bwaIndexTaskLadder,
        std::move(completion), [&](auto& task) {
            fillDatabase(task, databaseName, databasesRoot, collectionFolder, runDescription);
            task.fastaFile = path(fastaFile);
        });
}

void createBwaReferenceIndexFromSequence(char const* databaseName, char const* sequenceName,
    unsigned char const* basesBegin, unsigned char const* basesEnd, char const* referenceBaseName,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    startRun<ThreadedReferenceDatabaseServiceFromSequence<BwaIndexer>>(vxr::basicLadder, vxr::bwaIndexTaskLadder,
        std::move(completion), [&](auto& task) {
            fillDatabase(task, databaseName, databasesRoot, collectionFolder, runDescription);
            task.sequenceName = text(sequenceName);
            // Copied before the export returns, like the reference of an alignment run; a null or
            // empty range reaches the indexer as no bases.
            task.bases = SharedBases(basesBegin, basesEnd);
            task.referenceBaseName = text(referenceBaseName);
        });
}

void rnaSeqUsingCufflinks(char const* samBamFile, char const* gtfReferenceFile, char const* gtfTranscriptsFile,
    char const* gtfMaskFile, char const* referenceFastaFile, int libraryType, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    // This export and the others below that use startRun take fullLadder for both stages, where
    // the aligners and Velvet above take basicLadder. A failure in reading the saved arguments and
    // one in the run are thus mapped alike.
    startRun<ThreadedCufflinksService>(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&](auto& task) {
        fillTranscriptsRun(task, samBamFile, gtfTranscriptsFile, gtfMaskFile, referenceFastaFile, libraryType);
        task.gtfReferenceFile = path(gtfReferenceFile);
        fillRun(task, resultsFolder, runId, runDescription);
        task.exeArgs = savedArgs<CufflinksPaths>();
    });
}

// Standard C++ vectors and strings cross the library boundary by value here, so the caller has to
// be built with a compatible compiler and standard library. The fraction stays text, which avoids
// any rounding or locale conversion on the way.
void mergeCufflinksAlignmentsWithCuffmerge(std::vector<std::string> gtfFiles, char const* gtfReferenceFile,
    char const* referenceFastaFile, char const* minIsoformFraction, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    startRun<ThreadedCuffmergeService>(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&](auto& task) {
        task.gtfFiles = paths(gtfFiles);
        task.gtfReferenceFile = path(gtfReferenceFile);
        task.referenceFastaFile = path(referenceFastaFile);
        task.minIsoformFraction = text(minIsoformFraction);
        fillRun(task, resultsFolder, runId, runDescription);
    });
}

void differentialExpressionUsingCuffdiff(std::vector<std::string> conditionLabels,
    std::vector<std::vector<std::string>> conditionFiles, char const* mergedGtfFile, char const* referenceFastaFile,
    char const* gtfMaskFile, bool timeSeries, int libraryType, int dispersionMethod, int normalizationMethod,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion)
{
    startRun<ThreadedCuffdiffService>(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&](auto& task) {
        // Sets what Cuffnorm shares, normalization method included; the dispersion method, time
        // series flag, FASTA and mask files belong to Cuffdiff and are set below.
        fillConditions(task, conditionLabels, conditionFiles, mergedGtfFile, libraryType, normalizationMethod);
        task.referenceFastaFile = path(referenceFastaFile);
        task.gtfMaskFile = path(gtfMaskFile);
        task.timeSeries = timeSeries;
        task.dispersionMethod = dispersionMethod;
        fillRun(task, resultsFolder, runId, runDescription);
        task.exeArgs = savedArgs<CuffdiffPaths>();
    });
}

void quantifyRNASeqDataUsingCuffquant(char const* samBamFile, char const* gtfTranscriptsFile, char const* gtfMaskFile,
    char const* referenceFastaFile, int libraryType, char const* resultsFolder, char const* runId, char const* runDescription,
    VxrCompletion completion)
{
    // Differs from the Cufflinks export in having no reference GTF and in using Cuffquant's own
    // saved arguments.
    startRun<ThreadedCuffquantService>(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&](auto& task) {
        fillTranscriptsRun(task, samBamFile, gtfTranscriptsFile, gtfMaskFile, referenceFastaFile, libraryType);
        fillRun(task, resultsFolder, runId, runDescription);
        task.exeArgs = savedArgs<CuffquantPaths>();
    });
}

void normalizationUsingCuffnorm(std::vector<std::string> conditionLabels, std::vector<std::vector<std::string>> conditionFiles,
    char const* mergedGtfFile, char const* normStandardsFile, int libraryType, int normalizationMethod,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion)
{
    startRun<ThreadedCuffnormService>(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&](auto& task) {
        fillConditions(task, conditionLabels, conditionFiles, mergedGtfFile, libraryType, normalizationMethod);
        // The one input that Cuffdiff does not have; the rest comes from the shared helpers and
        // the saved set.
        task.normStandardsFile = path(normStandardsFile);
        fillRun(task, resultsFolder, runId, runDescription);
        task.exeArgs = savedArgs<CuffnormPaths>();
    });
}

void variantCallingWithSamtools(char const* samBamFile, char const* referenceFastaFile, char const* minimumReadDepth,
    char const* maximumReadDepth, char const* minimumAlternateReads, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    // No saved arguments are read, so the limits given by the caller are the run's whole
    // configuration. They go through text(), and a null limit becomes an empty string.
    startRun<ThreadedVariantCallingWithSamtoolsService>(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&](auto& task) {
        task.samBamFile = path(samBamFile);
        task.referenceFastaFile = path(referenceFastaFile);
        task.minimumReadDepth = text(minimumReadDepth);
        task.maximumReadDepth = text(maximumReadDepth);
        task.minimumAlternateReads = text(minimumAlternateReads);
        fillRun(task, resultsFolder, runId, runDescription);
    });
}

void fastqQualityControlReport(std::vector<std::string> fastqFiles, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    startRun<ThreadedFastQcService>(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&](auto& task) {
        // The files are converted in the caller's order and handled by a single run with one
        // completion, however many there are.
        task.fastqFiles = paths(fastqFiles);
        fillRun(task, resultsFolder, runId, runDescription);
    });
}

namespace {

// Copies a half-open range that need not end in a zero byte: begin = p and end = p + 5 gives
// exactly the 5 characters at p, embedded zeros included. Null, empty and reversed ranges give an
// empty string.
std::string copiedRange(CharRange range)
{
    if (!range.begin || !range.end || range.end <= range.begin)
        return {};
    return std::string(range.begin, range.end);
}

// The multiple-alignment runs have no saved arguments; the texts are copied, not borrowed.
template <class Service>
void alignUsing(char const* resultsFolder, CharRange sequences, CharRange userOptions, VxrResultCallback resultCallback,
    VxrCompletion completion)
{
    // No task class: the thread's function is this bound call.
    vxr::runLaddered(vxr::basicLadder, [&] {
        // The captures are initialized here on the calling thread, so both texts are copied before
        // the export returns. The function object then owns them for the whole run.
        std::function<void()> run = [results = path(resultsFolder), input = copiedRange(sequences),
                                        options = copiedRange(userOptions), result = resultCallback] {
            // The qualified name is needed: the plain one would refer to this function's
            // parameter, which is a pointer and not the wrapping function.
            const auto callback = vxr::tasks::resultCallback(result);
            Service service(results);
            // The ranges point into the captured strings, which live until the function has
            // returned. Empty input arrives as two equal non-null pointers, unlike SharedBases,
            // which gives nulls.
            service.run(typename Service::CharRange(input.data(), input.data() + input.size()),
                typename Service::CharRange(options.data(), options.data() + options.size()), callback);
        };
        // Reached only when the copies above succeeded; if one threw, the ladder has stored a code
        // and the completion is not called.
        vxr::startThreadedRun(vxr::basicLadder, std::move(run), std::move(completion));
    });
}

} // namespace

// The options are a character range handed to the service as they are, and an empty range is
// accepted here.
void alignUsingClustal(char const* resultsFolder, CharRange sequences, CharRange userOptions,
    VxrResultCallback resultCallback, VxrCompletion completion)
{
    alignUsing<ClustalService>(resultsFolder, sequences, userOptions, resultCallback, std::move(completion));
}

void alignUsingMuscle(char const* resultsFolder, CharRange sequences, CharRange userOptions,
    VxrResultCallback resultCallback, VxrCompletion completion)
{
    alignUsing<MuscleService>(resultsFolder, sequences, userOptions, resultCallback, std::move(completion));
}
