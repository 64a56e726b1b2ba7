// The exported interface of libVXRBridge, as Readweaver calls it on its main thread. Plain
// functions with C++ names (their argument types are part of the exported names); texts are
// zero-terminated UTF-8, copied before the call returns, and never null.
//
// After each call Readweaver reads sessionFailed() and then dllOperationFailed(), and turns a
// non-zero code into its own exception. Nothing else of the library is exported.
#pragma once

#include <boost/function.hpp>

#include <string>
#include <vector>

#define VXR_EXPORT __attribute__((visibility("default")))

// The companion link.
VXR_EXPORT void start(const char* folder, const char* name);
VXR_EXPORT void stop();
VXR_EXPORT int sessionFailed();

// CorvantServer's windows.
VXR_EXPORT void openAmbiguityHelper();
VXR_EXPORT void openBwaMemAdvancedOptionsEditor();
VXR_EXPORT void openCuffdiffAdvancedOptionsEditor();
VXR_EXPORT void openCufflinksAdvancedOptionsEditor();
VXR_EXPORT void openCuffquantAdvancedOptionsEditor();
VXR_EXPORT void openCuffnormAdvancedOptionsEditor();
VXR_EXPORT void openGsnapAdvancedOptionsEditor();
VXR_EXPORT void openVelvetAdvancedOptionsEditor();
VXR_EXPORT void openExternalDataBrowser(const char* path);
VXR_EXPORT void openExternalDataBrowserAsCompanion(const char* path, unsigned int delay);
VXR_EXPORT void openFastQCResultsViewer(bool verifyLargeSelection, std::vector<std::string> paths);

// The code of the last failed operation, reset to 0 by the read.
VXR_EXPORT int dllOperationFailed();

// Cancelling a tool's runs in progress (a cancel with none in progress does nothing).
VXR_EXPORT void cancelClustal();
VXR_EXPORT void cancelMuscle();
VXR_EXPORT void cancelGsnap();
VXR_EXPORT void cancelGsnapReferenceDatabase();
VXR_EXPORT void cancelBwa();
VXR_EXPORT void cancelBwaReferenceIndex();
VXR_EXPORT void cancelMaq();
VXR_EXPORT void cancelVelvet();
VXR_EXPORT void cancelCufflinks();
VXR_EXPORT void cancelCuffmerge();
VXR_EXPORT void cancelCuffdiff();
VXR_EXPORT void cancelCuffquant();
VXR_EXPORT void cancelCuffnorm();
VXR_EXPORT void cancelFastQc();
VXR_EXPORT void cancelVariantCallingWithSamtools();

// Whether a tool can run: installed, a supported version and, for tools with saved arguments, a
// readable shipped default set. A failure is stored as an operation code; success stores nothing.
VXR_EXPORT void verifyClustalAvailable();
VXR_EXPORT void verifyMuscleAvailable();
VXR_EXPORT void verifyGsnapAvailable();
VXR_EXPORT void verifyGsnapReferenceDatabaseServiceAvailable();
VXR_EXPORT void verifyBwaAvailable();
VXR_EXPORT void verifyBwaReferenceIndexServiceAvailable();
VXR_EXPORT void verifyVelvetAvailable();
VXR_EXPORT void verifyVariantCallingWithSamtools();
VXR_EXPORT void verifyFastQcAvailable();
VXR_EXPORT void verifyMaqAvailable();
VXR_EXPORT void verifyCufflinksAvailable();
VXR_EXPORT void verifyCuffmergeAvailable();
VXR_EXPORT void verifyCuffdiffAvailable();
VXR_EXPORT void verifyCuffquantAvailable();
VXR_EXPORT void verifyCuffnormAvailable();

// Tool runs. Each returns at once: a start failure is stored as an operation code and the
// completion is then never called; otherwise the run goes on on a thread of its own, stores a code
// only when it failed, and calls the completion exactly once, last. Texts and byte ranges are
// copied before the export returns. Reference bases are one byte per base, its IUPAC bits in the
// low four (A 1, C 2, G 4, T 8, 0 a gap). Callbacks and completions reach the main thread as
// vxrSetMainThreadPoster says; the bytes a result callback receives are valid during the call only.
using VxrCompletion = boost::function<void()>;
using VxrResultCallback = void (*)(char const* begin, char const* end, char const* runKey);

VXR_EXPORT void alignUsingGsnapWithTemporaryDb(char const* referenceName, unsigned char const* basesBegin,
    unsigned char const* basesEnd, int qualityProtocol, int analysisType, int unalignedReadsOption, char const* snpFile,
    char const* firstReads, char const* secondReads, char const* resultsFolder, char const* runId,
    char const* runDescription, void (*consensusReady)(), VxrCompletion completion);
VXR_EXPORT void alignUsingGsnapWithPersistentDb(char const* name, char const* databaseFolder, int qualityProtocol,
    int analysisType, int unalignedReadsOption, char const* snpFile, char const* firstReads, char const* secondReads,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion);

VXR_EXPORT void alignUsingBwaMemWithTemporaryIndex(char const* referenceName, unsigned char const* basesBegin,
    unsigned char const* basesEnd, char const* firstReads, char const* secondReads, char const* resultsFolder,
    char const* runId, unsigned int matchScore, unsigned int mismatchPenalty, unsigned int gapOpenPenalty,
    unsigned int gapExtensionPenalty, char const* runDescription, void (*consensusReady)(), VxrCompletion completion);
VXR_EXPORT void alignUsingBwaMemWithPersistentIndex(char const* name, char const* indexFolder, char const* firstReads,
    char const* secondReads, char const* resultsFolder, char const* runId, unsigned int matchScore,
    unsigned int mismatchPenalty, unsigned int gapOpenPenalty, unsigned int gapExtensionPenalty,
    char const* runDescription, VxrCompletion completion);

// The result callback gets contigs.fa's contents (two nulls when it is empty) and the run key.
VXR_EXPORT void assembleUsingVelvet(char const* firstReads, char const* secondReads, bool interleaved, int hashLength,
    bool strandSpecific, char const* resultsFolder, char const* runId, char const* runDescription,
    VxrResultCallback resultCallback, VxrCompletion completion);

// The result callback gets consensus.fq's contents and the run key, whose run id the run chose;
// with SNP calling the consensus comes before the SNP report exists.
VXR_EXPORT void alignUsingMaq(char const* referenceName, unsigned char const* basesBegin, unsigned char const* basesEnd,
    bool withSnpCalling, char const* firstReads, char const* secondReads, char const* resultsFolder,
    char const* runDescription, VxrResultCallback resultCallback, VxrCompletion completion);

// New databases and indexes go to <databases root>/<collection folder>/<database name>.
VXR_EXPORT void createGsnapReferenceDatabaseFromFasta(char const* databaseName, char const* fastaFile,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion);
VXR_EXPORT void createGsnapReferenceDatabaseFromSequence(char const* databaseName, char const* sequenceName,
    unsigned char const* basesBegin, unsigned char const* basesEnd, char const* referenceBaseName,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion);
VXR_EXPORT void createBwaReferenceIndexFromFasta(char const* databaseName, char const* fastaFile,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion);
VXR_EXPORT void createBwaReferenceIndexFromSequence(char const* databaseName, char const* sequenceName,
    unsigned char const* basesBegin, unsigned char const* basesEnd, char const* referenceBaseName,
    char const* databasesRoot, char const* collectionFolder, char const* runDescription, VxrCompletion completion);

// RNA-Seq runs. Optional file texts may be empty; the codes are library type (0 fr-unstranded ...
// 6 transfrags), dispersion (0 pooled ... 3 poisson) and normalization (0 geometric, 1 classic-fpkm,
// 2 quartile); a code outside its table gives no option word. Each run's folder is
// <resultsFolder>/<tool>/Run<runId>.
VXR_EXPORT void rnaSeqUsingCufflinks(char const* samBamFile, char const* gtfReferenceFile, char const* gtfTranscriptsFile,
    char const* gtfMaskFile, char const* referenceFastaFile, int libraryType, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion);
VXR_EXPORT void mergeCufflinksAlignmentsWithCuffmerge(std::vector<std::string> gtfFiles, char const* gtfReferenceFile,
    char const* referenceFastaFile, char const* minIsoformFraction, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion);
VXR_EXPORT void differentialExpressionUsingCuffdiff(std::vector<std::string> conditionLabels,
    std::vector<std::vector<std::string>> conditionFiles, char const* mergedGtfFile, char const* referenceFastaFile,
    char const* gtfMaskFile, bool timeSeries, int libraryType, int dispersionMethod, int normalizationMethod,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion);
VXR_EXPORT void quantifyRNASeqDataUsingCuffquant(char const* samBamFile, char const* gtfTranscriptsFile,
    char const* gtfMaskFile, char const* referenceFastaFile, int libraryType, char const* resultsFolder, char const* runId,
    char const* runDescription, VxrCompletion completion);
VXR_EXPORT void normalizationUsingCuffnorm(std::vector<std::string> conditionLabels,
    std::vector<std::vector<std::string>> conditionFiles, char const* mergedGtfFile, char const* normStandardsFile,
    int libraryType, int normalizationMethod, char const* resultsFolder, char const* runId, char const* runDescription,
    VxrCompletion completion);

// The VCF and its log are written beside samBamFile; the limits are passed to the filter as given.
VXR_EXPORT void variantCallingWithSamtools(char const* samBamFile, char const* referenceFastaFile,
    char const* minimumReadDepth, char const* maximumReadDepth, char const* minimumAlternateReads,
    char const* resultsFolder, char const* runId, char const* runDescription, VxrCompletion completion);

// FastQC's reports on each file go into resultsFolder itself; run id and description are not used.
VXR_EXPORT void fastqQualityControlReport(std::vector<std::string> fastqFiles, char const* resultsFolder,
    char const* runId, char const* runDescription, VxrCompletion completion);

// Characters from begin up to end, no terminating NUL.
struct CharRange {
    char const* begin;
    char const* end;
};
// userOptions: empty, or each option after one space, bare or with its dash (" align quiet",
// " -align -quiet"); a text that does not begin with a space adds no options.
VXR_EXPORT void alignUsingClustal(char const* resultsFolder, CharRange sequences, CharRange userOptions,
    VxrResultCallback resultCallback, VxrCompletion completion);
// MUSCLE runs with its fixed options: userOptions is not used.
VXR_EXPORT void alignUsingMuscle(char const* resultsFolder, CharRange sequences, CharRange userOptions,
    VxrResultCallback resultCallback, VxrCompletion completion);

// Viewers, reports and openers; failures are stored as operation codes.
VXR_EXPORT void viewInTablet(const char* runFolder);
VXR_EXPORT void viewInMaqview(const char* runFolder);
VXR_EXPORT void openSnpReport(const char* runFolder);
VXR_EXPORT void openMethReport(const char* runFolder);
VXR_EXPORT void openRnaTolerantReport(const char* runFolder);
VXR_EXPORT void openExternalFile(const char* file);
VXR_EXPORT void openWithOs(const char* text);
// What the openers started by the exports above (and by the library's own windows) were given and
// did not show, their opener having ended with a failure (no program for the item): each handed
// out once, oldest first, for the application to tell the person. The opener runs on after the
// export has returned, so this is only known later.
VXR_EXPORT std::vector<std::string> takeUnshownOpenerItems();

// Rebuilding a contig for evidence-based end trimming, in this order: beginContig, then per
// fragment beginFragment, fragmentSetBases (optional) and addToContig, then evidenceBasedEndsTrim,
// which calls back with each fragment's kept [begin, end). No ladder: failures are thrown.
VXR_EXPORT void beginContig(const char* name);
VXR_EXPORT void beginFragment(const char* name, bool sequencedStrand, bool reference);
VXR_EXPORT void fragmentSetBases(unsigned char const* basesBegin, unsigned char const* basesEnd,
    unsigned char const* confidencesBegin, unsigned char const* confidencesEnd, unsigned short const* peaksBegin,
    unsigned short const* peaksEnd);
VXR_EXPORT void addToContig(int contigOffset);
VXR_EXPORT void evidenceBasedEndsTrim(void (*callback)(int begin, int end));

// RW Zerodivovav, started on demand and sent packets (NUL-terminated 8-bit texts) over 127.0.0.1.
// A failed delivery kills the recorded RW Zerodivovav and, unless restarting is forbidden, starts
// it again and tries once more; failures are stored as operation codes (18, 47, 48).
VXR_EXPORT void setDontRestartDeroraraduv();
VXR_EXPORT void setRestartDeroraraduv();
VXR_EXPORT bool isDeroraraduvRunning();
VXR_EXPORT void startDeroraraduv(int port);
// The answer; "NotRunning" when RW Zerodivovav did not answer and restarting is forbidden; an
// empty text after a failure (code stored) or for an empty answer.
VXR_EXPORT std::string sendToDeroraraduvWithResponse(char const* packet, int port);
VXR_EXPORT void sendToDeroraraduvWithoutResponse(char const* packet, int port);
VXR_EXPORT void quitDeroraraduv(char const* packet, int port);
// A free port of 56840 to 56850 on 127.0.0.1, or -1.
VXR_EXPORT int findAvailableDeroraraduvPort();

extern "C" {
// Results and completions of tool runs reach Readweaver on its main thread: the library calls
// `poster(context)` from a task thread when something is queued, and the application then calls
// vxrDrainMainThreadQueue() on its main thread. Without a poster they run on the task thread.
VXR_EXPORT void vxrSetMainThreadPoster(void (*poster)(void* context), void* context);
VXR_EXPORT int vxrDrainMainThreadQueue();
}
