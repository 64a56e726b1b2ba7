// The bridge-call check and one wrapper per export: each converts Readweaver's argument types
// into the export's plain ones and calls it; the library copies everything before it returns.
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include "BridgeGateWay/Exports.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/Alerts.h"

namespace {

// The bridge's openers run on after their export has returned: one that ends without showing its
// item (the desktop has no program for it, as without a browser) is learnt from the library at
// idle time and said, so that a report or folder that never appeared is not taken as opened. The
// chore lives for the process and joins each application object that starts an opener.
class UnshownOpenerItemsWatch : public CChore {
public:
    // The static is built on the first opener call and lives until the process exits, so the
    // pointer Watch gives to AddIdleChore does not go stale while the application is running.
    static UnshownOpenerItemsWatch& Instance()
    {
        static UnshownOpenerItemsWatch watch;
        return watch;
    }
    // Joins an application once, however many openers it starts: the first opener adds the chore
    // and later ones find watchedBy_ equal to gApplication and do nothing. If gApplication then
    // points to another object, the chore is added there too. With no application yet, nothing is
    // recorded, so the next opener tries again.
    void Watch()
    {
        if (gApplication && watchedBy_ != gApplication) {
            gApplication->AddIdleChore(this);
            // Recorded only after the chore is added, so an exception from AddIdleChore leaves the
            // next opener free to try again.
            watchedBy_ = gApplication;
        }
    }
    // Shows one alert for each item, in the order the library lists them, and does nothing when
    // the list is empty. The range expression is evaluated once, so a nested idle pass during an
    // alert takes its own list and does not disturb this loop. maxSleep is left untouched.
    void Perform(long* /*maxSleep*/) override
    {
        // Everything is taken before anything is shown: the message's modal loop idles too.
        for (const std::string& item : takeUnshownOpenerItems())
            ShowMessageAlertString(UnshownOpenerItemMessage(item));
    }

private:
    // Only compared with gApplication and never dereferenced, so it may go on holding the address
    // of an application that is gone.
    CApplication* watchedBy_ = nullptr;
};

// Runs one of the exports that hand an item to the desktop's opener, with the watch on.
template <typename Opening> void WatchedOpening(Opening opening)
{
    // The watch comes first, so the chore is already in place when the opener begins. Without an
    // application the item is still opened. Failure codes are not looked at here; that is left to
    // the caller's check.
    UnshownOpenerItemsWatch::Instance().Watch();
    opening();
}

} // namespace

// The item goes in unchanged between quotes: "/runs/a.html" gives: The file could not be opened:
// no program showed "/runs/a.html".
std::string UnshownOpenerItemMessage(const std::string& item)
{
    return "The file could not be opened: no program showed \"" + item + "\".";
}

// Marks where a checked call starts, as the partner of CheckBridgeCall. It clears nothing, so an
// operation code that an earlier call left unread is still there for the next check.
void BeginBridgeCall() {}

// Must follow the export directly: the library keeps one operation code to be asked for, not one
// per call, so another export in between would blur which call the exception belongs to.
void CheckBridgeCall()
{
    ThrowBridgeFailures();
}

void ThrowBridgeFailures()
{
    // A session failure wins, and the operation code stays stored beside it: the failed link is
    // what the user must hear about first. The code is dropped when the link starts again, so that
    // it is never taken for the failure of the first call checked on the new link.
    ThrowVxrExceptionForCode(sessionFailed());
    // Reached only when the session code did not throw. Reading the operation code also takes it
    // out of the library, which is why other places here read it just to discard it.
    ThrowVxrExceptionForCode(dllOperationFailed());
}

// For callers that want the number and not an exception. It leaves the session state out, and
// because the read takes the code, a later CheckBridgeCall will not report the same failure again.
int BridgeLastOperationFailure()
{
    return dllOperationFailed();
}

// Destructors are noexcept by default, so without noexcept(false) a failure thrown by the check
// would end the program through std::terminate. A scope holding a guard can therefore throw at its
// closing brace.
BridgeCallGuard::~BridgeCallGuard() noexcept(false)
{
    // End has already made the check, whether it returned or threw, so there is nothing left to
    // do.
    if (fEnded)
        return;
    // More exceptions in flight than fExceptions means the scope is being left by a throw, and a
    // second exception leaving a destructor would terminate the program. The operation code is
    // then read and dropped, so that it is not blamed on the next call. Comparing with the stored
    // count and not with zero lets a guard work inside cleanup code: with fExceptions at 1, a
    // count of 1 still goes on to the check, while 2 does not.
    if (std::uncaught_exceptions() > fExceptions) {
        (void)dllOperationFailed();
        return;
    }
    // The scope ended normally, so a failure may be thrown from here.
    CheckBridgeCall();
}

// Makes the check at a point the caller chooses, so that the exception comes before the statements
// that follow and not at the end of the scope.
void BridgeCallGuard::End()
{
    // Set before the check because the check may throw, and the destructor then runs during the
    // unwinding. Were the flag still false, the destructor would drop an operation code that a
    // session failure had left stored beside it.
    fEnded = true;
    CheckBridgeCall();
}

namespace {

VxrCompletion Completion(const BridgeCompletion& completion)
{
    // Tested first so that no VxrCompletion is built around an empty callable; a caller without a
    // completion gives the export a default-constructed one.
    if (!completion)
        return VxrCompletion();
    return VxrCompletion(completion);
}

const unsigned char* Begin(BridgeBases bases)
{
    return bases.data();
}

const unsigned char* End(BridgeBases bases)
{
    // One past the last base, as the exports take half-open ranges: for 5 bases at p, Begin gives
    // p and End gives p + 5. With no bases the two are equal, so the range is empty even if data()
    // is null.
    return bases.data() + bases.size();
}

// Keeps the order and number of the paths, and an empty list stays an empty list. It serves the
// exports that take a whole list of files.
std::vector<std::string> Texts(const std::vector<Path>& paths)
{
    std::vector<std::string> texts;
    texts.reserve(paths.size());
    for (const Path& path : paths)
        texts.push_back(path.utf8());
    return texts;
}

// Converts each inner list with the overload above. An empty inner list keeps its place, so the
// lists after it do not shift against the condition labels passed beside them.
std::vector<std::vector<std::string>> Texts(const std::vector<std::vector<Path>>& lists)
{
    std::vector<std::vector<std::string>> texts;
    texts.reserve(lists.size());
    for (const auto& list : lists)
        texts.push_back(Texts(list));
    return texts;
}

// A string_view need not end in a null character, so the text travels as two pointers and not as a
// C string: "ACGT" gives an end 4 past its start. Nothing is copied here, so the caller's text
// must stay alive until the export returns.
CharRange Range(std::string_view text)
{
    return CharRange{text.data(), text.data() + text.size()};
}

} // namespace

// The old operation code is dropped before start, not after it, since dropping it afterwards would
// also lose a code stored by start itself. A failed start is not thrown here; the caller's check
// finds it.
void BridgeStart()
{
    (void)dllOperationFailed();
    start(CorvantServerFolderPath().utf8().c_str(), "CorvantServer");
}

void BridgeStop()
{
    stop();
}

// Starts the library only when the session code is exactly 3. A working session is left alone, and
// so is one that failed with another code, which the next check reports instead of having it
// covered by a restart. Calling this repeatedly is therefore harmless to a running session.
void BridgeStartIfNotStarted()
{
    constexpr int kNotStarted = 3;
    if (sessionFailed() == kNotStarted)
        BridgeStart();
}

void BridgeBeginContig(const char* name)
{
    // A null name is sent as an empty string, so the export is not given a null pointer.
    beginContig(name ? name : "");
}

void BridgeBeginFragment(const char* name, bool forward, bool reference)
{
    beginFragment(name ? name : "", forward, reference);
}

// Takes three separate half-open ranges and passes them on without comparing their lengths. Ends
// are counted in elements, not bytes: 10 peaks take 20 bytes, but peaksEnd is peaksBegin + 10.
void BridgeFragmentSetBases(const std::uint8_t* basesBegin, const std::uint8_t* basesEnd,
                            const std::uint8_t* confidencesBegin, const std::uint8_t* confidencesEnd,
                            const std::uint16_t* peaksBegin, const std::uint16_t* peaksEnd)
{
    fragmentSetBases(basesBegin, basesEnd, confidencesBegin, confidencesEnd, peaksBegin, peaksEnd);
}

void BridgeAddToContig(std::int32_t offset)
{
    addToContig(offset);
}

// The callback is a plain function pointer without a context argument, so a lambda with captures
// cannot be passed; the callback must reach its state another way.
void BridgeEvidenceBasedEndsTrim(void (*callback)(int start, int end))
{
    evidenceBasedEndsTrim(callback);
}

// This and the editors below are called without WatchedOpening, which is kept for exports that
// hand an item to the desktop's opener. A failure stays stored until the caller checks.
void BridgeOpenAmbiguityHelper() { openAmbiguityHelper(); }
void BridgeOpenGsnapAdvancedOptionsEditor() { openGsnapAdvancedOptionsEditor(); }
void BridgeOpenBwaMemAdvancedOptionsEditor() { openBwaMemAdvancedOptionsEditor(); }
void BridgeOpenVelvetAdvancedOptionsEditor() { openVelvetAdvancedOptionsEditor(); }
void BridgeOpenCuffdiffAdvancedOptionsEditor() { openCuffdiffAdvancedOptionsEditor(); }
void BridgeOpenCufflinksAdvancedOptionsEditor() { openCufflinksAdvancedOptionsEditor(); }
void BridgeOpenCuffquantAdvancedOptionsEditor() { openCuffquantAdvancedOptionsEditor(); }
void BridgeOpenCuffnormAdvancedOptionsEditor() { openCuffnormAdvancedOptionsEditor(); }
void BridgeOpenExternalDataBrowser(const Path& folder)
{
    // Capturing by reference is fine because WatchedOpening runs the lambda before it returns,
    // while folder is still alive.
    WatchedOpening([&] { openExternalDataBrowser(folder.utf8().c_str()); });
}
void BridgeOpenExternalDataBrowserAsCompanion(const Path& folder, std::uint32_t windowNumber)
{
    WatchedOpening([&] { openExternalDataBrowserAsCompanion(folder.utf8().c_str(), windowNumber); });
}
// Not watched either. The converted list is a temporary that lasts until the export has returned.
void BridgeOpenFastQCResultsViewer(bool verifyLargeSelection, const std::vector<Path>& reports)
{
    openFastQCResultsViewer(verifyLargeSelection, Texts(reports));
}
// Only forwards, leaving the check to the caller; ViewRunInMaqview below is the form that checks
// and shows the failure itself.
void BridgeViewInMaqview(const Path& runFolder) { viewInMaqview(runFolder.utf8().c_str()); }
void BridgeViewInTablet(const Path& runFolder) { viewInTablet(runFolder.utf8().c_str()); }
// Takes a string and not a Path, so no utf8() conversion happens here: the export gets the
// caller's bytes as they are.
void BridgeOpenSnpReport(const std::string& runFolder)
{
    WatchedOpening([&] { openSnpReport(runFolder.c_str()); });
}
void BridgeOpenMethReport(const std::string& runFolder)
{
    WatchedOpening([&] { openMethReport(runFolder.c_str()); });
}
void BridgeOpenRnaTolerantReport(const std::string& runFolder)
{
    WatchedOpening([&] { openRnaTolerantReport(runFolder.c_str()); });
}
void BridgeOpenExternalFile(const std::string& file)
{
    WatchedOpening([&] { openExternalFile(file.c_str()); });
}
void BridgeOpenWithOs(const std::string& text)
{
    WatchedOpening([&] { openWithOs(text.c_str()); });
}

// Nothing is returned, so the caller hears of the run only through result and completion. The
// sequences and options are sent as ranges and need no terminating null.
void BridgeAlignUsingClustal(const Path& resultsRoot, std::string_view sequences, std::string_view userOptions,
                             BridgeResultCallback result, const BridgeCompletion& completion)
{
    alignUsingClustal(resultsRoot.utf8().c_str(), Range(sequences), Range(userOptions), result, Completion(completion));
}

void BridgeAlignUsingMuscle(const Path& resultsRoot, std::string_view sequences, std::string_view userOptions,
                            BridgeResultCallback result, const BridgeCompletion& completion)
{
    alignUsingMuscle(resultsRoot.utf8().c_str(), Range(sequences), Range(userOptions), result, Completion(completion));
}

// The three numbers in the middle share one type, so swapping two of them still compiles. Keep
// them in the export's order: quality protocol, analysis type, unaligned reads option.
void BridgeAlignUsingGsnapWithPersistentDb(const std::string& name, const Path& databaseFolder, std::int32_t qualityProtocol,
                                           std::int32_t analysisType, std::int32_t unalignedReadsOption, const Path& snpFile,
                                           const Path& firstReads, const Path& secondReads, const Path& resultsRoot,
                                           const std::string& runId, const std::string& description,
                                           const BridgeCompletion& completion)
{
    alignUsingGsnapWithPersistentDb(name.c_str(), databaseFolder.utf8().c_str(), qualityProtocol, analysisType,
                                    unalignedReadsOption, snpFile.utf8().c_str(), firstReads.utf8().c_str(),
                                    secondReads.utf8().c_str(), resultsRoot.utf8().c_str(), runId.c_str(),
                                    description.c_str(), Completion(completion));
}

// Differs from the persistent form in taking the reference as bases in memory, in place of a
// database folder, and in passing the extra consensusReady callback just before the completion.
void BridgeAlignUsingGsnapWithTemporaryDb(const std::string& referenceName, BridgeBases reference, std::int32_t qualityProtocol,
                                          std::int32_t analysisType, std::int32_t unalignedReadsOption, const Path& snpFile,
                                          const Path& firstReads, const Path& secondReads, const Path& resultsRoot,
                                          const std::string& runId, const std::string& description,
                                          BridgeConsensusReady consensusReady, const BridgeCompletion& completion)
{
    alignUsingGsnapWithTemporaryDb(referenceName.c_str(), Begin(reference), End(reference), qualityProtocol, analysisType,
                                   unalignedReadsOption, snpFile.utf8().c_str(), firstReads.utf8().c_str(),
                                   secondReads.utf8().c_str(), resultsRoot.utf8().c_str(), runId.c_str(),
                                   description.c_str(), consensusReady, Completion(completion));
}

// The four scores share one type and must keep their order: 1, 4, 6, 1 means match 1, mismatch 4,
// gap open 6, gap extension 1. Penalties are unsigned, so they are given as positive amounts; -4
// would turn into 4294967292.
void BridgeAlignUsingBwaMemWithTemporaryIndex(const std::string& referenceName, BridgeBases reference, const Path& firstReads,
                                              const Path& secondReads, const Path& resultsRoot, const std::string& runId,
                                              std::uint32_t matchScore, std::uint32_t mismatchPenalty, std::uint32_t gapOpenPenalty,
                                              std::uint32_t gapExtensionPenalty, const std::string& description,
                                              BridgeConsensusReady consensusReady, const BridgeCompletion& completion)
{
    alignUsingBwaMemWithTemporaryIndex(referenceName.c_str(), Begin(reference), End(reference), firstReads.utf8().c_str(),
                                       secondReads.utf8().c_str(), resultsRoot.utf8().c_str(), runId.c_str(), matchScore,
                                       mismatchPenalty, gapOpenPenalty, gapExtensionPenalty, description.c_str(),
                                       consensusReady, Completion(completion));
}

// The index is found by name and folder, so no bases are sent and there is no consensusReady. The
// scores keep the same order as above.
void BridgeAlignUsingBwaMemWithPersistentIndex(const std::string& name, const Path& indexFolder, const Path& firstReads,
                                               const Path& secondReads, const Path& resultsRoot, const std::string& runId,
                                               std::uint32_t matchScore, std::uint32_t mismatchPenalty, std::uint32_t gapOpenPenalty,
                                               std::uint32_t gapExtensionPenalty, const std::string& description,
                                               const BridgeCompletion& completion)
{
    alignUsingBwaMemWithPersistentIndex(name.c_str(), indexFolder.utf8().c_str(), firstReads.utf8().c_str(),
                                        secondReads.utf8().c_str(), resultsRoot.utf8().c_str(), runId.c_str(), matchScore,
                                        mismatchPenalty, gapOpenPenalty, gapExtensionPenalty, description.c_str(),
                                        Completion(completion));
}

// Unlike the GSNAP and BWA wrappers it has no run id, and it passes a result callback before the
// completion.
void BridgeAlignUsingMaq(const std::string& referenceName, BridgeBases reference, bool withSnpCalling, const Path& firstReads,
                         const Path& secondReads, const Path& resultsRoot, const std::string& description,
                         BridgeResultCallback result, const BridgeCompletion& completion)
{
    alignUsingMaq(referenceName.c_str(), Begin(reference), End(reference), withSnpCalling, firstReads.utf8().c_str(),
                  secondReads.utf8().c_str(), resultsRoot.utf8().c_str(), description.c_str(), result, Completion(completion));
}

// The bool, number and bool in the middle convert into one another silently, so a changed order
// would compile and send, say, a hash length of 31 as true.
void BridgeAssembleUsingVelvet(const Path& firstReads, const Path& secondReads, bool interleaved, std::int32_t hashLength,
                               bool strandSpecific, const Path& resultsRoot, const std::string& runId,
                               const std::string& description, BridgeResultCallback result, const BridgeCompletion& completion)
{
    assembleUsingVelvet(firstReads.utf8().c_str(), secondReads.utf8().c_str(), interleaved, hashLength, strandSpecific,
                        resultsRoot.utf8().c_str(), runId.c_str(), description.c_str(), result, Completion(completion));
}

// Five paths stand in a row and the compiler cannot tell them apart, so their order must match the
// export's. A path without text arrives as an empty string and not as a null pointer.
void BridgeRnaSeqUsingCufflinks(const Path& samBamFile, const Path& gtfReference, const Path& gtfTranscripts, const Path& gtfMask,
                                const Path& referenceFasta, std::int32_t libraryType, const Path& resultsRoot,
                                const std::string& runId, const std::string& description, const BridgeCompletion& completion)
{
    rnaSeqUsingCufflinks(samBamFile.utf8().c_str(), gtfReference.utf8().c_str(), gtfTranscripts.utf8().c_str(),
                         gtfMask.utf8().c_str(), referenceFasta.utf8().c_str(), libraryType, resultsRoot.utf8().c_str(),
                         runId.c_str(), description.c_str(), Completion(completion));
}

// The fraction stays text all the way: "0.05" is handed over as those characters, with no rounding
// or locale formatting on this side.
void BridgeMergeCufflinksAlignmentsWithCuffmerge(const std::vector<Path>& gtfFiles, const Path& gtfReference,
                                                 const Path& referenceFasta, const std::string& minIsoformFraction,
                                                 const Path& resultsRoot, const std::string& runId,
                                                 const std::string& description, const BridgeCompletion& completion)
{
    mergeCufflinksAlignmentsWithCuffmerge(Texts(gtfFiles), gtfReference.utf8().c_str(), referenceFasta.utf8().c_str(),
                                          minIsoformFraction.c_str(), resultsRoot.utf8().c_str(), runId.c_str(),
                                          description.c_str(), Completion(completion));
}

// Labels and file lists go together by position, and their lengths are not compared here. Labels
// {"A", "B"} with files {{a1, a2}, {b1}} send two groups, the first with two texts and the second
// with one.
void BridgeDifferentialExpressionUsingCuffdiff(const std::vector<std::string>& conditionLabels,
                                               const std::vector<std::vector<Path>>& conditionFiles, const Path& mergedGtf,
                                               const Path& referenceFasta, const Path& gtfMask, bool timeSeries,
                                               std::int32_t libraryType, std::int32_t dispersionMethod,
                                               std::int32_t normalizationMethod, const Path& resultsRoot,
                                               const std::string& runId, const std::string& description,
                                               const BridgeCompletion& completion)
{
    differentialExpressionUsingCuffdiff(conditionLabels, Texts(conditionFiles), mergedGtf.utf8().c_str(),
                                        referenceFasta.utf8().c_str(), gtfMask.utf8().c_str(), timeSeries, libraryType,
                                        dispersionMethod, normalizationMethod, resultsRoot.utf8().c_str(), runId.c_str(),
                                        description.c_str(), Completion(completion));
}

// Takes the transcripts file straight after the alignment file, where the Cufflinks wrapper has a
// reference GTF between them, so an argument list cannot be copied from one to the other.
void BridgeQuantifyRNASeqDataUsingCuffquant(const Path& samBamFile, const Path& gtfTranscripts, const Path& gtfMask,
                                            const Path& referenceFasta, std::int32_t libraryType, const Path& resultsRoot,
                                            const std::string& runId, const std::string& description,
                                            const BridgeCompletion& completion)
{
    quantifyRNASeqDataUsingCuffquant(samBamFile.utf8().c_str(), gtfTranscripts.utf8().c_str(), gtfMask.utf8().c_str(),
                                     referenceFasta.utf8().c_str(), libraryType, resultsRoot.utf8().c_str(), runId.c_str(),
                                     description.c_str(), Completion(completion));
}

// Follows the Cuffdiff wrapper's grouping, but takes normStandards after the merged GTF and has no
// time series, dispersion, mask or reference arguments.
void BridgeNormalizationUsingCuffnorm(const std::vector<std::string>& conditionLabels,
                                      const std::vector<std::vector<Path>>& conditionFiles, const Path& mergedGtf,
                                      const Path& normStandards, std::int32_t libraryType, std::int32_t normalizationMethod,
                                      const Path& resultsRoot, const std::string& runId, const std::string& description,
                                      const BridgeCompletion& completion)
{
    normalizationUsingCuffnorm(conditionLabels, Texts(conditionFiles), mergedGtf.utf8().c_str(), normStandards.utf8().c_str(),
                               libraryType, normalizationMethod, resultsRoot.utf8().c_str(), runId.c_str(),
                               description.c_str(), Completion(completion));
}

void BridgeFastqQualityControlReport(const std::vector<Path>& fastqFiles, const Path& resultsFolder, const std::string& runId,
                                     const std::string& description, const BridgeCompletion& completion)
{
    fastqQualityControlReport(Texts(fastqFiles), resultsFolder.utf8().c_str(), runId.c_str(), description.c_str(),
                              Completion(completion));
}

// All the inputs before the completion are strings, the read limits included, so a swapped pair is
// not caught by the compiler. The limits run minimum depth, maximum depth, minimum alternate
// reads.
void BridgeVariantCallingWithSamtools(const std::string& samBamFile, const std::string& referenceFasta,
                                      const std::string& minimumReadDepth, const std::string& maximumReadDepth,
                                      const std::string& minimumAlternateReads, const std::string& resultsRoot,
                                      const std::string& runId, const std::string& description,
                                      const BridgeCompletion& completion)
{
    variantCallingWithSamtools(samBamFile.c_str(), referenceFasta.c_str(), minimumReadDepth.c_str(), maximumReadDepth.c_str(),
                               minimumAlternateReads.c_str(), resultsRoot.c_str(), runId.c_str(), description.c_str(),
                               Completion(completion));
}

// collectionFolder is a plain string beside two Path arguments, so it alone of the three locations
// is passed without conversion.
void BridgeCreateGsnapReferenceDatabaseFromFasta(const std::string& databaseName, const Path& fastaFile, const Path& databasesRoot,
                                                 const std::string& collectionFolder, const std::string& description,
                                                 const BridgeCompletion& completion)
{
    createGsnapReferenceDatabaseFromFasta(databaseName.c_str(), fastaFile.utf8().c_str(), databasesRoot.utf8().c_str(),
                                          collectionFolder.c_str(), description.c_str(), Completion(completion));
}

// Three names surround the bases: database and sequence before them, the reference base name
// after. All are strings, so only their order tells them apart.
void BridgeCreateGsnapReferenceDatabaseFromSequence(const std::string& databaseName, const std::string& sequenceName,
                                                    BridgeBases bases, const std::string& referenceBaseName,
                                                    const Path& databasesRoot, const std::string& collectionFolder,
                                                    const std::string& description, const BridgeCompletion& completion)
{
    createGsnapReferenceDatabaseFromSequence(databaseName.c_str(), sequenceName.c_str(), Begin(bases), End(bases),
                                             referenceBaseName.c_str(), databasesRoot.utf8().c_str(), collectionFolder.c_str(),
                                             description.c_str(), Completion(completion));
}

void BridgeCreateBwaReferenceIndexFromFasta(const std::string& databaseName, const Path& fastaFile, const Path& databasesRoot,
                                            const std::string& collectionFolder, const std::string& description,
                                            const BridgeCompletion& completion)
{
    createBwaReferenceIndexFromFasta(databaseName.c_str(), fastaFile.utf8().c_str(), databasesRoot.utf8().c_str(),
                                     collectionFolder.c_str(), description.c_str(), Completion(completion));
}

// Has the same argument order as the GSNAP form, so the two can be called alike.
void BridgeCreateBwaReferenceIndexFromSequence(const std::string& databaseName, const std::string& sequenceName,
                                               BridgeBases bases, const std::string& referenceBaseName,
                                               const Path& databasesRoot, const std::string& collectionFolder,
                                               const std::string& description, const BridgeCompletion& completion)
{
    createBwaReferenceIndexFromSequence(databaseName.c_str(), sequenceName.c_str(), Begin(bases), End(bases),
                                        referenceBaseName.c_str(), databasesRoot.utf8().c_str(), collectionFolder.c_str(),
                                        description.c_str(), Completion(completion));
}

// The cancel calls take no argument, so a caller cannot say which run is meant, and they leave any
// failure for the caller's own check.
void BridgeCancelClustal() { cancelClustal(); }
void BridgeCancelGsnap() { cancelGsnap(); }
void BridgeCancelBwa() { cancelBwa(); }
void BridgeCancelMaq() { cancelMaq(); }
void BridgeCancelMuscle() { cancelMuscle(); }
void BridgeCancelVelvet() { cancelVelvet(); }
void BridgeCancelCufflinks() { cancelCufflinks(); }
void BridgeCancelCuffmerge() { cancelCuffmerge(); }
void BridgeCancelCuffdiff() { cancelCuffdiff(); }
void BridgeCancelCuffquant() { cancelCuffquant(); }
void BridgeCancelCuffnorm() { cancelCuffnorm(); }
void BridgeCancelFastQc() { cancelFastQc(); }
void BridgeCancelVariantCallingWithSamtools() { cancelVariantCallingWithSamtools(); }
void BridgeCancelGsnapReferenceDatabase() { cancelGsnapReferenceDatabase(); }
void BridgeCancelBwaReferenceIndex() { cancelBwaReferenceIndex(); }

namespace {
// Turns a verify export into a call that throws. The export's own result, if it has one, is
// ignored; the outcome is read from the stored codes straight afterwards, so these wrappers need
// no guard or check around them.
template <class Verify>
void VerifyAndCheck(Verify verify)
{
    verify();
    ThrowBridgeFailures();
}
} // namespace

// The export itself is passed, not called, so that VerifyAndCheck can run it and read the codes
// directly after it.
void BridgeVerifyClustalAvailable() { VerifyAndCheck(verifyClustalAvailable); }
void BridgeVerifyGsnapAvailable() { VerifyAndCheck(verifyGsnapAvailable); }
void BridgeVerifyBwaAvailable() { VerifyAndCheck(verifyBwaAvailable); }
void BridgeVerifyMaqAvailable() { VerifyAndCheck(verifyMaqAvailable); }
void BridgeVerifyMuscleAvailable() { VerifyAndCheck(verifyMuscleAvailable); }
void BridgeVerifyVelvetAvailable() { VerifyAndCheck(verifyVelvetAvailable); }
void BridgeVerifyCufflinksAvailable() { VerifyAndCheck(verifyCufflinksAvailable); }
void BridgeVerifyCuffmergeAvailable() { VerifyAndCheck(verifyCuffmergeAvailable); }
void BridgeVerifyCuffdiffAvailable() { VerifyAndCheck(verifyCuffdiffAvailable); }
void BridgeVerifyCuffquantAvailable() { VerifyAndCheck(verifyCuffquantAvailable); }
void BridgeVerifyCuffnormAvailable() { VerifyAndCheck(verifyCuffnormAvailable); }
void BridgeVerifyFastQcAvailable() { VerifyAndCheck(verifyFastQcAvailable); }
void BridgeVerifyGsnapReferenceDatabaseServiceAvailable() { VerifyAndCheck(verifyGsnapReferenceDatabaseServiceAvailable); }
void BridgeVerifyBwaReferenceIndexServiceAvailable() { VerifyAndCheck(verifyBwaReferenceIndexServiceAvailable); }
void BridgeVerifyVariantCallingWithSamtools() { VerifyAndCheck(verifyVariantCallingWithSamtools); }

bool BridgeIsDeroraraduvRunning() { return isDeroraraduvRunning(); }
// The port is only returned and not remembered here, so the caller must keep it and give the same
// number to the start, send and quit calls.
std::int32_t BridgeFindAvailableDeroraraduvPort() { return findAvailableDeroraraduvPort(); }
void BridgeStartDeroraraduv(std::int32_t port) { startDeroraraduv(port); }
// The packet goes over as a C string without a length, so a null character inside it would end it
// early. The reply comes back as a string the caller owns.
std::string BridgeSendToDeroraraduvWithResponse(const std::string& packet, std::int32_t port)
{
    return sendToDeroraraduvWithResponse(packet.c_str(), port);
}

void BridgeSendToDeroraraduvWithoutResponse(const std::string& packet, std::int32_t port)
{
    sendToDeroraraduvWithoutResponse(packet.c_str(), port);
}
void BridgeQuitDeroraraduv(const std::string& packet, std::int32_t port) { quitDeroraraduv(packet.c_str(), port); }
void BridgeSetDontRestartDeroraraduv() { setDontRestartDeroraraduv(); }
void BridgeSetRestartDeroraraduv() { setRestartDeroraraduv(); }

// The context is handed on without being looked at, and it must stay valid for as long as the
// poster may be called. The poster receives only this pointer and no description of the waiting
// work.
void BridgeSetMainThreadPoster(void (*poster)(void* context), void* context)
{
    vxrSetMainThreadPoster(poster, context);
}

// To be called on the main thread, whose queue it empties; the library's number is handed back as
// it is.
std::int32_t BridgeDrainMainThreadQueue()
{
    return vxrDrainMainThreadQueue();
}

// For callers that expect no bridge exception: a VXRException ends here as an alert. Exceptions of
// other types still pass through.
void ViewRunInMaqview(const char* runFolder)
{
    try {
        BeginBridgeCall();
        viewInMaqview(runFolder ? runFolder : "");
        // Stays inside the try block, since this is where a stored failure becomes the exception
        // caught below.
        CheckBridgeCall();
    } catch (const VXRException& failure) {
        ShowBridgeFailureAlert(failure, "Maqview");
    }
}

// Works as ViewRunInMaqview does, with a null folder sent as an empty string and the tool's name
// given to the alert so that the user can tell which viewer failed.
void ViewRunInTablet(const char* runFolder)
{
    try {
        BeginBridgeCall();
        viewInTablet(runFolder ? runFolder : "");
        CheckBridgeCall();
    } catch (const VXRException& failure) {
        ShowBridgeFailureAlert(failure, "Tablet");
    }
}
