// Readweaver's one road into libVXRBridge: a thin wrapper per export it uses, and the check that
// turns the failure codes the library keeps into Readweaver's exceptions (VXRException.h). No other
// code of Readweaver names a bridge export.
//
// A caller brackets its calls: BeginBridgeCall, one or more wrappers, CheckBridgeCall (or a
// BridgeCallGuard over the scope). The check raises for a failed session (the companion link)
// first; only when the session is sound does it read, and so clear, the last operation's code.
// Before the link is started and after it is stopped the session state is 3, so every check
// raises NotStarted. Cancellations are never checked; the availability wrappers check themselves.
//
// Every text, path, base range and list is copied by the library before the export returns, so
// the caller's buffers need only live for the call. A tool run returns at once; its result
// callbacks and its completion come later on the library's tool thread, or on the main thread
// when a poster is installed (BridgeSetMainThreadPoster) and the main thread drains the queue.
//
// The contig exports keep no failure codes: what they raise (the library's assertion failures,
// std::runtime_error) reaches the caller of the wrapper as it is.
#pragma once

#include <cstdint>
#include <string>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Path;

// Does nothing; it marks where a bridged call begins.
void BeginBridgeCall();
// Raises the exception of a pending session failure or of the last operation's failure code.
void CheckBridgeCall();
// The check itself: sessionFailed, then (only when that is 0) dllOperationFailed.
void ThrowBridgeFailures();
// The last operation's failure code alone (dllOperationFailed, which it clears), for a call that
// does not depend on the CorvantServer session: RW Zerodivovav's link after that session is lost.
int BridgeLastOperationFailure();

// Begins at construction; End() checks. A guard left by an exception does not check (a second
// exception in flight would end the program): it reads and drops the operation code, so that the
// failure is not blamed on a later, unrelated call. A guard left normally without End() checks in
// its destructor.
class BridgeCallGuard {
public:
    BridgeCallGuard() : fExceptions(std::uncaught_exceptions()) { BeginBridgeCall(); }
    ~BridgeCallGuard() noexcept(false);
    void End();
    BridgeCallGuard(const BridgeCallGuard&) = delete;
    BridgeCallGuard& operator=(const BridgeCallGuard&) = delete;

private:
    int fExceptions;
    bool fEnded = false;
};

using BridgeCompletion = std::function<void()>;
using BridgeResultCallback = void (*)(const char* begin, const char* end, const char* runKey);
using BridgeConsensusReady = void (*)();
using BridgeBases = std::span<const std::uint8_t>;

// The companion program.
// Starts CorvantServer ("CorvantServer" in CorvantServerFolderPath(), where the installed layout
// places it) and waits until it has connected back; failures become the session state. An
// operation code left from before the start is dropped.
void BridgeStart();
void BridgeStop();
// Starts the link only when it has not been started (or was stopped): the tool commands bring the
// companion up on first use. A link that started and then failed is left failed, for the next
// check to report.
void BridgeStartIfNotStarted();

// Rebuilding a contig inside the library for evidence-based end trimming, in this order:
// BridgeBeginContig, per fragment BridgeBeginFragment, BridgeFragmentSetBases and
// BridgeAddToContig, then BridgeEvidenceBasedEndsTrim.
void BridgeBeginContig(const char* name);
// forward: the bases are in the sequenced strand's orientation (false for a reverse-complemented
// fragment); reference: the fragment is its contig's reference sequence.
void BridgeBeginFragment(const char* name, bool forward, bool reference);
// One byte per base (code in the low four bits, 0x10 a gap, 0x80 edited), one confidence byte per
// base (255: none), one 16-bit trace peak per base. Arrays whose count differs from the bases' are
// ignored by the library; Readweaver passes no peaks (two null pointers).
void BridgeFragmentSetBases(const std::uint8_t* basesBegin, const std::uint8_t* basesEnd,
                            const std::uint8_t* confidencesBegin, const std::uint8_t* confidencesEnd,
                            const std::uint16_t* peaksBegin, const std::uint16_t* peaksEnd);
void BridgeAddToContig(std::int32_t offset);
// Trims the rebuilt contig; the callback runs on the calling thread before this returns, once per
// fragment in the order sent, with the kept interval [start, end) in the fragment's indices.
void BridgeEvidenceBasedEndsTrim(void (*callback)(int start, int end));

// Companion windows, viewers and files.
void BridgeOpenAmbiguityHelper();
void BridgeOpenGsnapAdvancedOptionsEditor();
void BridgeOpenBwaMemAdvancedOptionsEditor();
void BridgeOpenVelvetAdvancedOptionsEditor();
void BridgeOpenCuffdiffAdvancedOptionsEditor();
void BridgeOpenCufflinksAdvancedOptionsEditor();
void BridgeOpenCuffquantAdvancedOptionsEditor();
void BridgeOpenCuffnormAdvancedOptionsEditor();
void BridgeOpenExternalDataBrowser(const Path& folder);
void BridgeOpenExternalDataBrowserAsCompanion(const Path& folder, std::uint32_t windowNumber);
void BridgeOpenFastQCResultsViewer(bool verifyLargeSelection, const std::vector<Path>& reports);
void BridgeViewInMaqview(const Path& runFolder);
void BridgeViewInTablet(const Path& runFolder);
void BridgeOpenSnpReport(const std::string& runFolder);
void BridgeOpenMethReport(const std::string& runFolder);
void BridgeOpenRnaTolerantReport(const std::string& runFolder);
void BridgeOpenExternalFile(const std::string& file);
void BridgeOpenWithOs(const std::string& text);
// The openers these start run on after the call; one that ends without showing its item is said
// at idle time in this message.
std::string UnshownOpenerItemMessage(const std::string& item);

// Tool runs: see the file's head for when callbacks and the completion come. `userOptions` of the
// alignment runs is each option after one space, without its dash (" align quiet"); MUSCLE's
// runner does not use it.
void BridgeAlignUsingClustal(const Path& resultsRoot, std::string_view sequences, std::string_view userOptions,
                             BridgeResultCallback result, const BridgeCompletion& completion);
void BridgeAlignUsingMuscle(const Path& resultsRoot, std::string_view sequences, std::string_view userOptions,
                            BridgeResultCallback result, const BridgeCompletion& completion);
void BridgeAlignUsingGsnapWithPersistentDb(const std::string& name, const Path& databaseFolder, std::int32_t qualityProtocol,
                                           std::int32_t analysisType, std::int32_t unalignedReadsOption, const Path& snpFile,
                                           const Path& firstReads, const Path& secondReads, const Path& resultsRoot,
                                           const std::string& runId, const std::string& description,
                                           const BridgeCompletion& completion);
void BridgeAlignUsingGsnapWithTemporaryDb(const std::string& referenceName, BridgeBases reference, std::int32_t qualityProtocol,
                                          std::int32_t analysisType, std::int32_t unalignedReadsOption, const Path& snpFile,
                                          const Path& firstReads, const Path& secondReads, const Path& resultsRoot,
                                          const std::string& runId, const std::string& description,
                                          BridgeConsensusReady consensusReady, const BridgeCompletion& completion);
void BridgeAlignUsingBwaMemWithTemporaryIndex(const std::string& referenceName, BridgeBases reference, const Path& firstReads,
                                              const Path& secondReads, const Path& resultsRoot, const std::string& runId,
                                              std::uint32_t matchScore, std::uint32_t mismatchPenalty, std::uint32_t gapOpenPenalty,
                                              std::uint32_t gapExtensionPenalty, const std::string& description,
                                              BridgeConsensusReady consensusReady, const BridgeCompletion& completion);
void BridgeAlignUsingBwaMemWithPersistentIndex(const std::string& name, const Path& indexFolder, const Path& firstReads,
                                               const Path& secondReads, const Path& resultsRoot, const std::string& runId,
                                               std::uint32_t matchScore, std::uint32_t mismatchPenalty, std::uint32_t gapOpenPenalty,
                                               std::uint32_t gapExtensionPenalty, const std::string& description,
                                               const BridgeCompletion& completion);
void BridgeAlignUsingMaq(const std::string& referenceName, BridgeBases reference, bool withSnpCalling, const Path& firstReads,
                         const Path& secondReads, const Path& resultsRoot, const std::string& description,
                         BridgeResultCallback result, const BridgeCompletion& completion);
void BridgeAssembleUsingVelvet(const Path& firstReads, const Path& secondReads, bool interleaved, std::int32_t hashLength,
                               bool strandSpecific, const Path& resultsRoot, const std::string& runId,
                               const std::string& description, BridgeResultCallback result, const BridgeCompletion& completion);
void BridgeRnaSeqUsingCufflinks(const Path& samBamFile, const Path& gtfReference, const Path& gtfTranscripts, const Path& gtfMask,
                                const Path& referenceFasta, std::int32_t libraryType, const Path& resultsRoot,
                                const std::string& runId, const std::string& description, const BridgeCompletion& completion);
void BridgeMergeCufflinksAlignmentsWithCuffmerge(const std::vector<Path>& gtfFiles, const Path& gtfReference,
                                                 const Path& referenceFasta, const std::string& minIsoformFraction,
                                                 const Path& resultsRoot, const std::string& runId,
                                                 const std::string& description, const BridgeCompletion& completion);
void BridgeDifferentialExpressionUsingCuffdiff(const std::vector<std::string>& conditionLabels,
                                               const std::vector<std::vector<Path>>& conditionFiles, const Path& mergedGtf,
                                               const Path& referenceFasta, const Path& gtfMask, bool timeSeries,
                                               std::int32_t libraryType, std::int32_t dispersionMethod,
                                               std::int32_t normalizationMethod, const Path& resultsRoot,
                                               const std::string& runId, const std::string& description,
                                               const BridgeCompletion& completion);
void BridgeQuantifyRNASeqDataUsingCuffquant(const Path& samBamFile, const Path& gtfTranscripts, const Path& gtfMask,
                                            const Path& referenceFasta, std::int32_t libraryType, const Path& resultsRoot,
                                            const std::string& runId, const std::string& description,
                                            const BridgeCompletion& completion);
void BridgeNormalizationUsingCuffnorm(const std::vector<std::string>& conditionLabels,
                                      const std::vector<std::vector<Path>>& conditionFiles, const Path& mergedGtf,
                                      const Path& normStandards, std::int32_t libraryType, std::int32_t normalizationMethod,
                                      const Path& resultsRoot, const std::string& runId, const std::string& description,
                                      const BridgeCompletion& completion);
void BridgeFastqQualityControlReport(const std::vector<Path>& fastqFiles, const Path& resultsFolder, const std::string& runId,
                                     const std::string& description, const BridgeCompletion& completion);
void BridgeVariantCallingWithSamtools(const std::string& samBamFile, const std::string& referenceFasta,
                                      const std::string& minimumReadDepth, const std::string& maximumReadDepth,
                                      const std::string& minimumAlternateReads, const std::string& resultsRoot,
                                      const std::string& runId, const std::string& description,
                                      const BridgeCompletion& completion);
void BridgeCreateGsnapReferenceDatabaseFromFasta(const std::string& databaseName, const Path& fastaFile, const Path& databasesRoot,
                                                 const std::string& collectionFolder, const std::string& description,
                                                 const BridgeCompletion& completion);
void BridgeCreateGsnapReferenceDatabaseFromSequence(const std::string& databaseName, const std::string& sequenceName,
                                                    BridgeBases bases, const std::string& referenceBaseName,
                                                    const Path& databasesRoot, const std::string& collectionFolder,
                                                    const std::string& description, const BridgeCompletion& completion);
void BridgeCreateBwaReferenceIndexFromFasta(const std::string& databaseName, const Path& fastaFile, const Path& databasesRoot,
                                            const std::string& collectionFolder, const std::string& description,
                                            const BridgeCompletion& completion);
void BridgeCreateBwaReferenceIndexFromSequence(const std::string& databaseName, const std::string& sequenceName,
                                               BridgeBases bases, const std::string& referenceBaseName,
                                               const Path& databasesRoot, const std::string& collectionFolder,
                                               const std::string& description, const BridgeCompletion& completion);

// Cancelling a tool's run in progress; nothing is checked afterwards.
void BridgeCancelClustal();
void BridgeCancelGsnap();
void BridgeCancelBwa();
void BridgeCancelMaq();
void BridgeCancelMuscle();
void BridgeCancelVelvet();
void BridgeCancelCufflinks();
void BridgeCancelCuffmerge();
void BridgeCancelCuffdiff();
void BridgeCancelCuffquant();
void BridgeCancelCuffnorm();
void BridgeCancelFastQc();
void BridgeCancelVariantCallingWithSamtools();
void BridgeCancelGsnapReferenceDatabase();
void BridgeCancelBwaReferenceIndex();

// Availability: each raises the exception of a missing or unusable tool from the wrapper itself.
void BridgeVerifyClustalAvailable();
void BridgeVerifyGsnapAvailable();
void BridgeVerifyBwaAvailable();
void BridgeVerifyMaqAvailable();
void BridgeVerifyMuscleAvailable();
void BridgeVerifyVelvetAvailable();
void BridgeVerifyCufflinksAvailable();
void BridgeVerifyCuffmergeAvailable();
void BridgeVerifyCuffdiffAvailable();
void BridgeVerifyCuffquantAvailable();
void BridgeVerifyCuffnormAvailable();
void BridgeVerifyFastQcAvailable();
void BridgeVerifyGsnapReferenceDatabaseServiceAvailable();
void BridgeVerifyBwaReferenceIndexServiceAvailable();
void BridgeVerifyVariantCallingWithSamtools();

// RW Zerodivovav, started and spoken to by the library (packets over 127.0.0.1).
bool BridgeIsDeroraraduvRunning();
// A free port of 56840 to 56850, or -1.
std::int32_t BridgeFindAvailableDeroraraduvPort();
void BridgeStartDeroraraduv(std::int32_t port);
// The library's reply unchanged: "NotRunning" or empty in the cases the library documents.
std::string BridgeSendToDeroraraduvWithResponse(const std::string& packet, std::int32_t port);
void BridgeSendToDeroraraduvWithoutResponse(const std::string& packet, std::int32_t port);
void BridgeQuitDeroraraduv(const std::string& packet, std::int32_t port);
void BridgeSetDontRestartDeroraraduv();
void BridgeSetRestartDeroraraduv();

// Delivery of a run's callbacks on the main thread: the library calls poster(context) from its
// thread when something waits, and the main thread then runs it with BridgeDrainMainThreadQueue.
// A null poster makes the callbacks run on the tool thread again.
void BridgeSetMainThreadPoster(void (*poster)(void* context), void* context);
// Runs what waits; the number of calls run.
std::int32_t BridgeDrainMainThreadQueue();
// Each brackets its own call and shows a bridge failure's message in an alert.
void ViewRunInMaqview(const char* runFolder);
void ViewRunInTablet(const char* runFolder);
