// The project window's commands that change or hand on the selected items: new items and
// refrigerators, the project limit, dissolving, removing, duplicating and reorienting items, the
// assembly commands with their driver and binning modes, joining, the exports, and the companion
// program's sessions. Each is a free function on the project document; RegisterProjectWindowCommands
// enters them in the command table (ProjectCommandTable.h) by number.
//
// Every command that changes the project either completes or leaves the project as it was: a
// refusal or a cancel changes nothing, and a failure part-way through is reported with what was
// done (the items already moved, the files already written).
//
// Commands whose subsystem is still missing (trimming, variance tables, features, the reference
// library) are entered too, so the menus enable them as before; their bodies say plainly that the
// command is not available yet and change nothing.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class BasicDataSession;
class CAmbiguityMgr;
class CAssembler;
class CProjectGelsDoc;
class CPersistentAlignment;

namespace ProjectWindowCommands {

// The project limit, counted over fragments anywhere plus top-level refrigerators.
constexpr std::int32_t kProjectItemLimit = 32700;

// ---- new items and the project limit

// "Untitled[0005]": the pattern's first "*" replaced by the number, given at least 4 digits; an
// empty pattern counts as "Untitled[*]".
std::string DefaultSequenceName(const std::string& pattern, std::int32_t number);
// The name pattern of new sequences as the preferences keep it (key kNewSequenceNameTemplateKey,
// set on the New Project page of the Preferences dialog), at most 255 bytes; empty when unset,
// which DefaultSequenceName reads as "Untitled[*]".
constexpr const char* kNewSequenceNameTemplateKey = "NewSequenceNameTemplate";
std::string NewSequenceNameTemplate();
void SetNewSequenceNameTemplate(const std::string& pattern);
// A new sequence (refrigerator false) or refrigerator, named through the rename dialog and put
// first under the root; null when the user cancelled (nothing enters the project then).
CPersistentAlignment* NewItem(CProjectGelsDoc& document, bool refrigerator);
// Command 10041.
void PutSelectionInRefrigerator(CProjectGelsDoc& document);
// The limit message of CheckProjectLimit for `room` of `count` items.
std::string ProjectLimitMessage(std::int32_t room, std::int32_t count);
// Adds as many of the items (not yet in the project) as the limit allows to the top level, says
// so when some did not fit, and selects them.
void CheckProjectLimit(CProjectGelsDoc& document, const std::vector<CPersistentAlignment*>& items, bool clearSelection);
void AddItem(CProjectGelsDoc& document, CPersistentAlignment* item, bool clearSelection);
void AddItemsToRoot(const std::vector<CPersistentAlignment*>& items);
void ShowAddedItems(CProjectGelsDoc& document, const CAlignmentList& items, bool clearSelection);
void SelectItemsInView(CProjectGelsDoc& document, const CAlignmentList& items, bool selected);

// ---- selection helpers

CAlignmentList SelectedItems(CProjectGelsDoc& document);        // list order
CAlignmentList SelectionInOrder(CProjectGelsDoc& document);     // the order they were selected
CPersistentAlignment* GetSingleSelectedItem(CProjectGelsDoc& document);
bool IsPlainSequenceItem(CPersistentAlignment& item);
std::int32_t CountRevertibleFragments(const CAlignmentList& items);
bool ListHoldsContig(const CAlignmentList& items);
void RevertItemsOfList(const CAlignmentList& items);
std::string RevertWarningText(const CAlignmentList& items);

// ---- dissolving, removing, duplicating and reorienting

// "You are about to dissolve this contig assembly.  Are you sure you really want to do this?" and
// its plural form.
std::string DissolveQuestion(std::int32_t contigCount, bool endsReview);
std::string RemoveQuestion(std::int32_t itemCount, bool endsReview);
void DissolveContigs(CProjectGelsDoc& document);
void RemoveItems(CProjectGelsDoc& document);
void DuplicateItems(CProjectGelsDoc& document);
void ReverseComplementItems(CProjectGelsDoc& document);
void RestoreStoredStrand(CProjectGelsDoc& document);
void AdoptSelectionAtTopLevel(CProjectGelsDoc& document);

// ---- single items

void ToggleReferenceSequence(CProjectGelsDoc& document);
void RevertToExperimentalData(CProjectGelsDoc& document);
// 1053: the first selected item's chromatogram, printed with the print dialog; nothing for an item
// without revertible original data.
void PrintExperimentalData(CProjectGelsDoc& document);
void RenameSelectedItem(CProjectGelsDoc& document);
// 9975 (to the clipboard) and 9976 (to a text file): the protein translation of the one selected
// fragment or contig; false after the message when the selection is not one such item.
bool TranslateSingleSelection(CProjectGelsDoc& document, bool toFile);

// ---- assembly

void AssembleSelection(CProjectGelsDoc& document);
// Alert of Show Chromatogram (11400) in the project window.
constexpr std::int16_t kNoChromatogramHereAlert = 2156;
void AssembleToReference(CProjectGelsDoc& document);
// Command 11151 and the toolbar's automatic button: the reference-checked assembly of the
// selection, never to a reference.
void AssembleAutomaticallyFromToolbar(CProjectGelsDoc& document);
void AssembleWithReferenceChecks(CProjectGelsDoc& document, long command);
// Runs one assembly of `items` (the unselected top-level items in `others`, or none); false when
// the preview was cancelled. The items to select afterwards are left in `toSelect`.
bool RunAssembly(CProjectGelsDoc& document, CAlignmentList& items, CAlignmentList* others, CAlignmentList& toSelect);
void JoinSelection(CProjectGelsDoc& document);
void AlignManually(CProjectGelsDoc& document);

// The binning mode (0 none, 1 by name, 2 by MID): stored in the document and the project's
// parameters, the menus retitled; mode 1 re-parses the top-level fragments' names.
void SetBinningMode(CProjectGelsDoc& document, std::int32_t mode);
void ApplyBinningModeFromProject(CProjectGelsDoc& document);
void ShowBinningMode(CProjectGelsDoc& document, std::int32_t mode);
// The titles of commands 11151, 11181, 11149, 11148 and 11146 in the mode.
std::vector<std::pair<long, std::string>> BinningMenuTitles(std::int32_t mode);
void ReparseFragmentNames(CProjectGelsDoc& document);

// ---- trimming contigs to their references

struct ReferenceTrimCheck {
    bool anyReference = false;              // some contig of the list has a reference sequence
    std::vector<std::string> membersOutside; // members that lie wholly outside their reference
};
ReferenceTrimCheck CheckReferenceTrim(const CAlignmentList& items);
// False when no contig has a reference (after saying so) or the user declined the warning.
bool ConfirmReferenceTrim(CProjectGelsDoc& document, const CAlignmentList& items);
void RefreshAfterReferenceTrim(CProjectGelsDoc& document, CPersistentAlignment& contig);
void TrimContigsToReference(CProjectGelsDoc& document);

// ---- end trimming of the selection (commands 11420, 11421, 10310)

// The selected fragments (refrigerators opened, contigs left out, alert 1410 when some were),
// sorted by name, listed in the ends-trimming window with their proposed trims.
void TrimSelection(CProjectGelsDoc& document);
// The selected fragments trimmed at once by the stored phases; every trim goes to the trim log.
void TrimSelectionWithoutPreview(CProjectGelsDoc& document);
// Command 11422: the selected sequences' trimmed ends back by the amounts of the batch revert
// dialog; those that cannot be reverted within them may be reverted whole.
void BatchRevertTrimEnds(CProjectGelsDoc& document);
std::string NotRevertedQuestion(std::int32_t count);
// The stored phases on each item of the list, each trim written to the trim log. Answers the
// names of items the phases would have emptied (left untrimmed).
std::vector<std::string> ApplyTrimPhases(const CAlignmentList& items);
// Each selected contig trimmed by the evidence of its reads, every trimmed read logged.
void TrimEndsByEvidence(CProjectGelsDoc& document);
// Command 10051: the selected items screened for the vectors of the vector manager, what was found
// listed in the vector trim window. False when there is no usable vector or no selection: the
// command then goes on up the chain.
bool ScreenSelectionForVectors(CProjectGelsDoc& document);
// Command 20231: the vector chosen in the vector library dialog becomes a new sequence at the top
// of the project, named after the vector and selected alone; a cancel adds nothing.
void ImportVectorFromLibrary(CProjectGelsDoc& document);
// The new sequence of that command, its bases also kept as experimental data.
CPersistentAlignment* AddLibraryVector(CProjectGelsDoc& document, const std::string& name,
                                       const std::vector<std::uint8_t>& bases);
// The trim windows reach the project window through these (installed at start-up).
void InstallTrimWindowHooks();
// Command 11109: the selected items (containers opened) aligned to the best reference of the
// reference library in its dialog; a new contig is selected in the project window.
void AlignToBestReference(CProjectGelsDoc& document);

// ---- restriction maps (commands 15005, 11183)

// The enzyme dialog started from the first selected item's enzymes; OK stores the chosen set with
// every selected item (refrigerators opened).
void SelectEnzymesForSelection(CProjectGelsDoc& document);

// The circular genome size dialog for the first selected item, run modally over the window.
void SetCircularGenomeSize(CProjectGelsDoc& document);

// ---- sequences from consensus

// The contig's name, with " @ month/day/year, hour:minute" when asked.
std::string ConsensusSequenceName(const std::string& contigName, bool appendTimeStamp, std::uint32_t now);
// A new top-level sequence of the contig's consensus; null (after the error's alert) on failure.
CPersistentAlignment* NewSequenceFromConsensus(CPersistentAlignment& contig);
void MakeSequencesFromConsensus(CProjectGelsDoc& document);
void SequencesFromConsensusCommand(CProjectGelsDoc& document);

// ---- exports

void ExportSequences(CProjectGelsDoc& document);
void ExportConsensus(CProjectGelsDoc& document);
void ExportSubproject(CProjectGelsDoc& document);
void ExportContigs(CProjectGelsDoc& document);
// The message an export failure of the error code shows.
std::string ExportFailureMessage(std::int32_t code);

// ---- the template menu

constexpr std::int16_t kTemplateMenuId = 168;
// True for a command naming an item of the template menu, -(168 x 65536 + item); the index from 0.
bool IsTemplateMenuCommand(long command, std::int32_t& itemIndex);
// Imports the template at the index of the templates folder's listing into the open project.
void ImportTemplateAt(std::int32_t index);

// ---- developer commands

std::vector<std::string> AssertionTexts();            // 1962, shown one after the other
std::string ProcessorWidthText(bool sixtyFourBit);     // 19750
void ShowAssertionTexts();
void ShowDeveloperOperation();                         // 6001
void ShowProcessorWidth();
// 19191: each selected item's name, a tab and its called peaks' sample indexes ("," between), one
// line an item, into "peakIndexValues.txt" of the Documents folder.
void WritePeakIndexEntry(CPersistentAlignment& item, std::ostream& out);
void WritePeakIndexReport(CProjectGelsDoc& document);
// 19193 and 19194: the per-item records appended to the file at path, and the commands that
// write them for the selected items into the Documents folder.
void WriteClearRangeEntry(CPersistentAlignment& item, const std::string& path);
void WriteUnrevertTrimmableEntry(CPersistentAlignment& item, const std::string& path);
void WriteDeveloperReport(CProjectGelsDoc& document, bool unrevertTrimmable);

// ---- features

std::int32_t CountFragments(const CAlignmentList& items);
// "Do you want to open a feature listing window for each of the <n> selected sequences?"
std::string FeatureListingQuestion(std::int32_t fragments);
// True below 6 fragments; otherwise the answer to the question (OK true).
bool ConfirmFeatureListingWindows(std::int32_t fragments);
// Where the listing of the item at counter k of the selection opens: two columns 275 pixels
// apart, each pair 40 pixels right and down of the one before.
Point FeatureListingPosition(Point base, std::int32_t counter);
// Command 11555: a feature listing window for every selected top-level fragment.
void OpenFeatureListings(CProjectGelsDoc& document);
// Command 3600: the feature editor for the first selected item.
void EditFeaturesOfSelection(CProjectGelsDoc& document);

// ---- find

// Command 15555: the find item dialog over the project window, until Done.
void ShowFindDialog(CProjectGelsDoc& document);
// Command 15554: the find bases dialog that adds every item holding the typed bases to the
// selection (or takes them out), until Done.
void ShowFindSequenceDialog(CProjectGelsDoc& document);
// Command 15575: the next item (after the selection) with the name the find dialog last searched
// for; alert 2011 over the window when there is none. Enabled once the find dialog has searched.
constexpr long kFindItemAgain = 15575;
void FindItemAgain(CProjectGelsDoc& document);
bool CanFindItemAgain();
// Commands 15540 to 15545: the select items dialog of that type, until Done.
void ShowSelectItemsDialog(CProjectGelsDoc& document, long type);
// ---- variance tables

// 11162, 11164, 11165: the variance table of the first selected contig's members, compared with
// its consensus (kind 0), its top sequence (2) or its reference sequence (1); 11172, 11174, 11175
// the translated table of the same.
void OpenVarianceTableForSelection(CProjectGelsDoc& document, std::int32_t kind, bool translated = false);
// 11623: the selected items' consensus sequences compared with their references (kind 3); 11624
// the translated table of the same.
void OpenReferenceVarianceTable(CProjectGelsDoc& document, bool translated = false);
// 11625: the Validate mtDNA Profiles window over the two selected contigs, against the rCRS read
// from the user's file (asked for once, then remembered); a failure's text is shown in an alert.
void ValidateMitoProfiles(CProjectGelsDoc& document);
// ---- outside tools (ToolCommands.cpp)

// "<kind> completed.  No contigs were created by <tool>."
std::string NoContigsMessage(const std::string& kind, const std::string& toolName);
// After a session's run: the viewer and the new contigs (within the project limit, selected), or
// the no-contigs message; a session that adds no items only opens the viewer.
void RunMappingSessionResults(CProjectGelsDoc& document, BasicDataSession& session, const std::string& kind,
                              const std::string& toolName);
void AlignWithBwaMem(CProjectGelsDoc& document);   // 11262
void AlignWithGsnap(CProjectGelsDoc& document);    // 11435
void AlignWithMaq(CProjectGelsDoc& document);      // 11167
void AssembleWithVelvet(CProjectGelsDoc& document); // 11261
void RunFastQc(CProjectGelsDoc& document);          // 11267
void RunCufflinks(CProjectGelsDoc& document);       // 11263
void RunCuffmerge(CProjectGelsDoc& document);       // 11264
void RunCuffquant(CProjectGelsDoc& document);       // 11266
void RunCuffdiff(CProjectGelsDoc& document);        // 11265
void RunCuffnorm(CProjectGelsDoc& document);        // 11268
void RunVariantCalling(CProjectGelsDoc& document);  // 100363
void BuildGsnapReferenceDatabase(CProjectGelsDoc& document); // 11269
void BuildBwaReferenceIndex(CProjectGelsDoc& document);      // 11270
// More FastQC report files than this are refused; more than kFewFastQcReports are asked about.
constexpr std::size_t kMostFastQcReports = 50;
constexpr std::size_t kFewFastQcReports = 20;
void ViewFastQcReports(CProjectGelsDoc& document);             // 100362
void SendRnaSeqFileToDeroraraduv(CProjectGelsDoc& document);   // 100361
// Two or more sequences of the selection (refrigerators expanded, contigs and empty items left
// out) after the multiple-reference question; empty after a refusal (its alert shown).
CAlignmentList GetAlignmentSelection(CProjectGelsDoc& document);
void AlignWithClustalCommandLine(CProjectGelsDoc& document); // 11900
// ClustalW run directly (no bridge) on the selection; the summary is shown at the end.
void AlignWithClustal(CProjectGelsDoc& document); // 11148
void AlignWithMuscleCommandLine(CProjectGelsDoc& document);  // 11901
// Commands 11177 (histogram) and 11178 (base frequencies): the selected items in the order they
// were selected, refrigerators left out, as a report shown in the report viewer.
void ShowSelectionFrequencyReport(CProjectGelsDoc& document, bool histogram);
// Command 11405: secondary peaks called again in the selected fragments (contigs as their
// fragments), after the heterozygote dialog and the count of bases that will change.
void CallSecondaryPeaks(CProjectGelsDoc& document);

// ---- commands still waiting for their subsystem

// "<what> is not available yet in this version of Readweaver."
// ---- the shadow of the original calls (developer command 19192)

// For each current base (untrimmed), the index of the original call it came from, or -1 for a
// base typed in or a gap column: the fewest substitutions, insertions and deletions that turn
// the calls (reverse-complemented first for a reversed item) into the current bases. False, with
// every entry -1, without original calls or when the two are too long to compare.
bool RecoverShadow(const std::vector<std::uint8_t>& current, const std::vector<std::uint8_t>& original, bool complemented,
                   const CAmbiguityMgr* ambiguity, std::vector<std::int16_t>& shadow);
// Writes "shadowizedVals.txt" in the Documents folder for the first selected item.
void WriteShadowReport(CProjectGelsDoc& document);

// ---- help and the web search

// Help (10099): the page "x_project_window_abn" of the help book when the window assembles by name,
// else "x_project_window".
void ShowProjectWindowHelp(CProjectGelsDoc& document);
// The web BLAST search (6080) of the one selected item, opened in the user's browser; nothing
// unless exactly one item is selected.
void SearchBlastForSelection(CProjectGelsDoc& document);
// Hands an address to the desktop's opener under its rules (Platform/DesktopOpener.h); false when
// the address was refused or the opener could not be started.
bool OpenUrlInBrowser(const std::string& url);

std::string NotAvailableMessage(const std::string& what);
// The commands entered with a not-available body, with what each would do.
const std::map<long, std::string>& WaitingCommands();

using Handler = std::function<void(CProjectGelsDoc&, long)>;
// Enters every command of this folder in the table.
void RegisterProjectWindowCommands(std::map<long, Handler>& table);

} // namespace ProjectWindowCommands
