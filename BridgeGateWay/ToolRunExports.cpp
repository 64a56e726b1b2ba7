// The tool-run and availability exports: each copies its arguments into a task, reads the tool's
// saved argument set where it has one, and hands the task to the threaded frame, which builds the
// runner on the task thread.
//
// Everything the caller hands over is copied before the export returns, byte ranges included, so
// the caller may free or change its bases and texts at once. Callbacks into the caller go through
// the main-thread delivery; a null callback pointer becomes an empty function, which the runner
// reports as a failure of the run when it would have called it.
#include "BridgeGateWay/Exports.h"

#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/ThreadedRun.h"
#include "BridgeGateWay/Services/BwaIndexService.h"
#include "BridgeGateWay/Services/BwaMemService.h"
#include "BridgeGateWay/Services/ClustalService.h"
#include "BridgeGateWay/Services/CufflinksServices.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/FastQcService.h"
#include "BridgeGateWay/Services/GsnapReferenceDatabaseService.h"
#include "BridgeGateWay/Services/GsnapService.h"
#include "BridgeGateWay/Services/MaqService.h"
#include "BridgeGateWay/Services/MuscleService.h"
#include "BridgeGateWay/Services/VariantCallingService.h"
#include "BridgeGateWay/Services/VelvetService.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

std::string text(char const* value)
{
    return value ? std::string(value) : std::string();
}

fs::path path(char const* value)
{
    return HXUtilities::Paths::pathFromUtf8(text(value));
}

// The caller's bases, owned by the task.
struct OwnedBases {
    std::vector<unsigned char> bytes;
    OwnedBases(unsigned char const* begin, unsigned char const* end)
    {
        if (begin && end && end > begin)
            bytes.assign(begin, end);
    }
    Services::BaseCodes range() const { return Services::BaseCodes(bytes.data(), bytes.data() + bytes.size()); }
};

std::function<void()> consensusReadyOnMainThread(void (*consensusReady)())
{
    if (!consensusReady)
        return {};
    return [consensusReady] { vxr::deliverOnMainThread([consensusReady] { consensusReady(); }); };
}

std::function<void(char const*, char const*, char const*)> resultOnMainThread(VxrResultCallback callback)
{
    if (!callback)
        return {};
    return [callback](char const* begin, char const* end, char const* runKey) {
        vxr::deliverOnMainThread([=] { callback(begin, end, runKey); });
    };
}

// Starts a run: the export's steps inside the basic ladder, the task inside its own.
template <class MakeTask>
void startRun(vxr::Ladder exportLadder, vxr::Ladder taskLadder, VxrCompletion completion, MakeTask makeTask)
{
    vxr::runLaddered(exportLadder, [&] {
        std::function<void()> task = makeTask();
        vxr::startThreadedRun(taskLadder, std::move(task), std::move(completion));
    });
}

template <class Check>
void verify(Check check)
{
    vxr::runLaddered(vxr::fullLadder, check);
}

GsnapArgs gsnapArgs(int qualityProtocol)
{
    GsnapArgs args;
    args.qualityEncoding = qualityProtocol;
    args.exeArgs = Services::checkedMakeExeArgs(GsnapPaths::userConfig(), GsnapPaths::defaultConfig());
    return args;
}

BwaScores bwaScores(unsigned matchScore, unsigned mismatchPenalty, unsigned gapOpenPenalty, unsigned gapExtensionPenalty)
{
    BwaScores scores;
    scores.match = matchScore;
    scores.mismatch = mismatchPenalty;
    scores.gapOpen = gapOpenPenalty;
    scores.gapExtension = gapExtensionPenalty;
    return scores;
}

// The parts every reference database and index build shares.
struct PersistentDatabase {
    std::string name;
    fs::path databasesRoot;
    std::string collectionFolder;
    std::string description;
};

template <class Builder>
std::function<void()> buildFromFasta(PersistentDatabase database, fs::path fasta)
{
    return [database, fasta] {
        Builder builder(database.name, fasta, database.databasesRoot, database.collectionFolder, database.description);
        builder.run();
    };
}

template <class Builder>
std::function<void()> buildFromSequence(PersistentDatabase database, std::string sequenceName,
    std::shared_ptr<const OwnedBases> bases, std::string referenceBaseName)
{
    return [database, sequenceName, bases, referenceBaseName] {
        Builder builder(database.name, sequenceName, bases->range(), referenceBaseName + ".fasta", database.databasesRoot,
            database.collectionFolder, database.description);
        builder.run();
    };
}

} // namespace

void verifyClustalAvailable() { verify([] { ClustalService::verifyAvailable(); }); }
void verifyMuscleAvailable() { verify([] { MuscleService::verifyAvailable(); }); }
void verifyGsnapAvailable() { verify([] { GsnapService::verifyAvailable(); }); }
void verifyGsnapReferenceDatabaseServiceAvailable() { verify([] { GsnapReferenceDatabaseService::verifyAvailable(); }); }
void verifyBwaAvailable() { verify([] { BwaMemService::verifyAvailable(); }); }
void verifyBwaReferenceIndexServiceAvailable() { verify([] { BwaIndexService::verifyAvailable(); }); }
void verifyVelvetAvailable() { verify([] { VelvetService::verifyAvailable(); }); }
void verifyVariantCallingWithSamtools() { verify([] { VariantCallingWithSamtoolsService::verifyAvailable(); }); }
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
    startRun(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&]() -> std::function<void()> {
        auto bases = std::make_shared<const OwnedBases>(basesBegin, basesEnd);
        return [name = text(referenceName), bases, analysisType, unalignedReadsOption, snp = path(snpFile),
                   first = path(firstReads), second = path(secondReads), results = path(resultsFolder), id = text(runId),
                   description = text(runDescription), ready = consensusReadyOnMainThread(consensusReady),
                   args = gsnapArgs(qualityProtocol)] {
            GsnapService service(analysisType, unalignedReadsOption, snp, first, second, args, results, id, description, name,
                bases->range(), ready);
            service.runWithCreateDatabase();
        };
    });
}

void alignUsingGsnapWithPersistentDb(char const* name, char const* databaseFolder, int qualityProtocol, int analysisType,
    int unalignedReadsOption, char const* snpFile, char const* firstReads, char const* secondReads,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&]() -> std::function<void()> {
        return [runName = text(name), database = path(databaseFolder), analysisType, unalignedReadsOption,
                   snp = path(snpFile), first = path(firstReads), second = path(secondReads), results = path(resultsFolder),
                   id = text(runId), description = text(runDescription), args = gsnapArgs(qualityProtocol)] {
            GsnapService service(analysisType, unalignedReadsOption, snp, first, second, args, results, id, description, runName,
                database);
            service.runWithProvidedDatabase();
        };
    });
}

void alignUsingBwaMemWithTemporaryIndex(char const* referenceName, unsigned char const* basesBegin,
    unsigned char const* basesEnd, char const* firstReads, char const* secondReads, char const* resultsFolder,
    char const* runId, unsigned int matchScore, unsigned int mismatchPenalty, unsigned int gapOpenPenalty,
    unsigned int gapExtensionPenalty, char const* runDescription, void (*consensusReady)(), VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&]() -> std::function<void()> {
        auto bases = std::make_shared<const OwnedBases>(basesBegin, basesEnd);
        return [name = text(referenceName), bases, first = path(firstReads), second = path(secondReads),
                   results = path(resultsFolder), id = text(runId),
                   scores = bwaScores(matchScore, mismatchPenalty, gapOpenPenalty, gapExtensionPenalty),
                   description = text(runDescription), ready = consensusReadyOnMainThread(consensusReady),
                   arguments = Services::checkedMakeExeArgs(BwaPaths::userConfig(), BwaPaths::defaultConfig())] {
            BwaMemService service(name, bases->range(), id, description, first, second, results, scores, arguments, ready);
            service.runWithCreateIndex();
        };
    });
}

void alignUsingBwaMemWithPersistentIndex(char const* /*name: used nowhere in the run*/, char const* indexFolder,
    char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runId, unsigned int matchScore,
    unsigned int mismatchPenalty, unsigned int gapOpenPenalty, unsigned int gapExtensionPenalty,
    char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&]() -> std::function<void()> {
        return [index = path(indexFolder), first = path(firstReads), second = path(secondReads),
                   results = path(resultsFolder), id = text(runId),
                   scores = bwaScores(matchScore, mismatchPenalty, gapOpenPenalty, gapExtensionPenalty),
                   description = text(runDescription),
                   arguments = Services::checkedMakeExeArgs(BwaPaths::userConfig(), BwaPaths::defaultConfig())] {
            BwaMemService service(index, id, description, first, second, results, scores, arguments);
            service.runWithPersistentIndex();
        };
    });
}

void assembleUsingVelvet(char const* firstReads, char const* secondReads, bool interleaved, int hashLength,
    bool strandSpecific, char const* resultsFolder, char const* runId, char const* runDescription,
    VxrResultCallback resultCallback, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&]() -> std::function<void()> {
        return [first = path(firstReads), second = path(secondReads), interleaved, hashLength, strandSpecific,
                   results = path(resultsFolder), id = text(runId), description = text(runDescription),
                   callback = resultOnMainThread(resultCallback),
                   arguments = Services::checkedMakeExeArgs(VelvetPaths::userConfig(), VelvetPaths::defaultConfig())] {
            VelvetService service(first, second, arguments, interleaved, hashLength, strandSpecific, results, id, description);
            service.run(callback);
        };
    });
}

namespace {

template <class Service>
std::function<void()> maqTask(char const* referenceName, unsigned char const* basesBegin, unsigned char const* basesEnd,
    char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runDescription,
    VxrResultCallback resultCallback)
{
    return [name = text(referenceName), bases = std::make_shared<const OwnedBases>(basesBegin, basesEnd),
               first = path(firstReads), second = path(secondReads), results = path(resultsFolder),
               description = text(runDescription), callback = resultOnMainThread(resultCallback)] {
        Service service(first, second, results, description);
        service.run(name, bases->range(), callback);
    };
}

} // namespace

void alignUsingMaq(char const* referenceName, unsigned char const* basesBegin, unsigned char const* basesEnd,
    bool withSnpCalling, char const* firstReads, char const* secondReads, char const* resultsFolder,
    char const* runDescription, VxrResultCallback resultCallback, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::maqTaskLadder, std::move(completion), [&] {
        return withSnpCalling ? maqTask<MaqWithSnpsService>(referenceName, basesBegin, basesEnd, firstReads, secondReads,
                                    resultsFolder, runDescription, resultCallback)
                              : maqTask<MaqService>(referenceName, basesBegin, basesEnd, firstReads, secondReads,
                                    resultsFolder, runDescription, resultCallback);
    });
}

void createGsnapReferenceDatabaseFromFasta(char const* databaseName, char const* fastaFile, char const* databasesRoot,
    char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::gsnapDatabaseTaskLadder, std::move(completion), [&] {
        return buildFromFasta<GsnapReferenceDatabaseService>(
            { text(databaseName), path(databasesRoot), text(collectionFolder), text(runDescription) }, path(fastaFile));
    });
}

void createGsnapReferenceDatabaseFromSequence(char const* databaseName, char const* sequenceName,
    unsigned char const* basesBegin, unsigned char const* basesEnd, char const* referenceBaseName,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::gsnapDatabaseTaskLadder, std::move(completion), [&] {
        return buildFromSequence<GsnapReferenceDatabaseService>(
            { text(databaseName), path(databasesRoot), text(collectionFolder), text(runDescription) }, text(sequenceName),
            std::make_shared<const OwnedBases>(basesBegin, basesEnd), text(referenceBaseName));
    });
}

void createBwaReferenceIndexFromFasta(char const* databaseName, char const* fastaFile, char const* databasesRoot,
    char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::bwaIndexTaskLadder, std::move(completion), [&] {
        return buildFromFasta<BwaIndexer>(
            { text(databaseName), path(databasesRoot), text(collectionFolder), text(runDescription) }, path(fastaFile));
    });
}

void createBwaReferenceIndexFromSequence(char const* databaseName, char const* sequenceName,
    unsigned char const* basesBegin, unsigned char const* basesEnd, char const* referenceBaseName,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::basicLadder, vxr::bwaIndexTaskLadder, std::move(completion), [&] {
        return buildFromSequence<BwaIndexer>(
            { text(databaseName), path(databasesRoot), text(collectionFolder), text(runDescription) }, text(sequenceName),
            std::make_shared<const OwnedBases>(basesBegin, basesEnd), text(referenceBaseName));
    });
}

namespace {

std::vector<fs::path> paths(const std::vector<std::string>& texts)
{
    std::vector<fs::path> converted;
    for (const std::string& item : texts)
        converted.push_back(HXUtilities::Paths::pathFromUtf8(item));
    return converted;
}

std::vector<std::vector<fs::path>> pathLists(const std::vector<std::vector<std::string>>& lists)
{
    std::vector<std::vector<fs::path>> converted;
    for (const std::vector<std::string>& list : lists)
        converted.push_back(paths(list));
    return converted;
}

} // namespace

void rnaSeqUsingCufflinks(char const* samBamFile, char const* gtfReferenceFile, char const* gtfTranscriptsFile,
    char const* gtfMaskFile, char const* referenceFastaFile, int libraryType, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&]() -> std::function<void()> {
        return [input = path(samBamFile), reference = path(gtfReferenceFile), transcripts = path(gtfTranscriptsFile),
                   mask = path(gtfMaskFile), fasta = path(referenceFastaFile), libraryType, results = path(resultsFolder),
                   id = text(runId), description = text(runDescription),
                   arguments = Services::checkedMakeExeArgs(CufflinksPaths::userConfig(), CufflinksPaths::defaultConfig())] {
            CufflinksService service(id, description, input, reference, transcripts, mask, fasta, libraryType, results, arguments);
            service.run();
        };
    });
}

void mergeCufflinksAlignmentsWithCuffmerge(std::vector<std::string> gtfFiles, char const* gtfReferenceFile,
    char const* referenceFastaFile, char const* minIsoformFraction, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&]() -> std::function<void()> {
        return [files = paths(gtfFiles), reference = path(gtfReferenceFile), fasta = path(referenceFastaFile),
                   fraction = text(minIsoformFraction), results = path(resultsFolder), id = text(runId),
                   description = text(runDescription)] {
            CuffmergeService service(id, description, files, reference, fasta, fraction, results);
            service.run();
        };
    });
}

void differentialExpressionUsingCuffdiff(std::vector<std::string> conditionLabels,
    std::vector<std::vector<std::string>> conditionFiles, char const* mergedGtfFile, char const* referenceFastaFile,
    char const* gtfMaskFile, bool timeSeries, int libraryType, int dispersionMethod, int normalizationMethod,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&]() -> std::function<void()> {
        return [labels = conditionLabels, files = pathLists(conditionFiles), merged = path(mergedGtfFile),
                   fasta = path(referenceFastaFile), mask = path(gtfMaskFile), timeSeries, libraryType, dispersionMethod,
                   normalizationMethod, results = path(resultsFolder), id = text(runId), description = text(runDescription),
                   arguments = Services::checkedMakeExeArgs(CuffdiffPaths::userConfig(), CuffdiffPaths::defaultConfig())] {
            CuffdiffService service(id, description, labels, files, merged, fasta, mask, timeSeries, libraryType,
                dispersionMethod, normalizationMethod, results, arguments);
            service.run();
        };
    });
}

void quantifyRNASeqDataUsingCuffquant(char const* samBamFile, char const* gtfTranscriptsFile, char const* gtfMaskFile,
    char const* referenceFastaFile, int libraryType, char const* resultsFolder, char const* runId, char const* runDescription,
    VxrCompletion completion)
{
    startRun(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&]() -> std::function<void()> {
        return [input = path(samBamFile), transcripts = path(gtfTranscriptsFile), mask = path(gtfMaskFile),
                   fasta = path(referenceFastaFile), libraryType, results = path(resultsFolder), id = text(runId),
                   description = text(runDescription),
                   arguments = Services::checkedMakeExeArgs(CuffquantPaths::userConfig(), CuffquantPaths::defaultConfig())] {
            CuffquantService service(id, description, input, transcripts, mask, fasta, libraryType, results, arguments);
            service.run();
        };
    });
}

void normalizationUsingCuffnorm(std::vector<std::string> conditionLabels, std::vector<std::vector<std::string>> conditionFiles,
    char const* mergedGtfFile, char const* normStandardsFile, int libraryType, int normalizationMethod,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&]() -> std::function<void()> {
        return [labels = conditionLabels, files = pathLists(conditionFiles), merged = path(mergedGtfFile),
                   standards = path(normStandardsFile), libraryType, normalizationMethod, results = path(resultsFolder),
                   id = text(runId), description = text(runDescription),
                   arguments = Services::checkedMakeExeArgs(CuffnormPaths::userConfig(), CuffnormPaths::defaultConfig())] {
            CuffnormService service(id, description, labels, files, merged, standards, libraryType, normalizationMethod,
                results, arguments);
            service.run();
        };
    });
}

void variantCallingWithSamtools(char const* samBamFile, char const* referenceFastaFile, char const* minimumReadDepth,
    char const* maximumReadDepth, char const* minimumAlternateReads, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&]() -> std::function<void()> {
        return [input = path(samBamFile), reference = path(referenceFastaFile), minimum = text(minimumReadDepth),
                   maximum = text(maximumReadDepth), alternate = text(minimumAlternateReads), results = text(resultsFolder),
                   id = text(runId), description = text(runDescription)] {
            VariantCallingWithSamtoolsService service(id, description, input, reference, minimum, maximum, alternate,
                HXUtilities::Paths::pathFromUtf8(results));
            service.run();
        };
    });
}

void fastqQualityControlReport(std::vector<std::string> fastqFiles, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion)
{
    startRun(vxr::fullLadder, vxr::fullLadder, std::move(completion), [&]() -> std::function<void()> {
        // No saved argument set: the runner gets an empty one.
        return [files = paths(fastqFiles), results = path(resultsFolder), id = text(runId), description = text(runDescription)] {
            FastQcService service(id, description, files, results, ExeArgs());
            service.run();
        };
    });
}

namespace {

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
    startRun(vxr::basicLadder, vxr::basicLadder, std::move(completion), [&]() -> std::function<void()> {
        return [results = path(resultsFolder), input = copiedRange(sequences), options = copiedRange(userOptions),
                   callback = resultOnMainThread(resultCallback)] {
            Service service(results);
            service.run(typename Service::CharRange(input.data(), input.data() + input.size()),
                typename Service::CharRange(options.data(), options.data() + options.size()), callback);
        };
    });
}

} // namespace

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
