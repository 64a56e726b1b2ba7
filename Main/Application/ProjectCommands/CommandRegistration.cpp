// Enters the project window's commands in the command table, and the commands whose subsystem is
// not built yet with a body that says so.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/CompanionCommands.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/ParameterDialogs.h"
#include "Main/Framework/CBartender.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"

namespace ProjectWindowCommands {

// The text passed in begins the sentence, so "Clustal" would give "Clustal is not available yet in
// this version of Readweaver."
std::string NotAvailableMessage(const std::string& what)
{
    return what + " is not available yet in this version of Readweaver.";
}

// Maps a command number to the words that begin its message. The map is built on the first call
// and lives until the program ends, so the reference stays valid.
const std::map<long, std::string>& WaitingCommands()
{
    static const std::map<long, std::string> waiting = {};
    return waiting;
}

// Entries are assigned, so a number already in the table gets the new handler, and of two entries
// for one number the later wins. No document is stored: each handler works on the one passed when
// the command is dispatched.
void RegisterProjectWindowCommands(std::map<long, Handler>& table)
{
    // Serves operations that take just the document and return nothing. Those with further
    // arguments, a result or a need for the command number get their own lambda below. The stored
    // handler copies the function pointer and does not refer to this helper or the table, so it
    // remains usable after this function returns.
    auto on = [&table](long command, void (*operation)(CProjectGelsDoc&)) {
        table[command] = [operation](CProjectGelsDoc& document, long) { operation(document); };
    };
    table[10041] = [](CProjectGelsDoc& document, long) { PutSelectionInRefrigerator(document); };
    on(11159, DissolveContigs);
    on(11170, RemoveItems);
    on(9985, DuplicateItems);
    on(15000, ReverseComplementItems);
    on(15002, RestoreStoredStrand);
    on(11179, AdoptSelectionAtTopLevel);
    on(11180, ToggleReferenceSequence);
    on(10090, RevertToExperimentalData);
    table[cmdPrint] = [](CProjectGelsDoc& document, long) { document.PrintProjectWindow(); };
    on(1053, PrintExperimentalData);
    // Two command numbers lead to the same operation.
    on(11410, RenameSelectedItem);
    on(11411, RenameSelectedItem);
    on(11152, AssembleSelection);
    // This and the next operation both end in AssembleWithReferenceChecks. Each passes its number
    // on as a literal, so a change of number here must be made there too.
    on(11181, AssembleToReference);
    on(11151, AssembleAutomaticallyFromToolbar);
    // The menu item and the toolbar's Parameters button open the same dialog.
    for (const long parameters : {11153L, 11610L})
        table[parameters] = [](CProjectGelsDoc&, long) { (void)OpenAssemblyParameters(); };
    // Chromatograms are shown by a sequence's own window; here there is only the alert that says so.
    table[11400] = [](CProjectGelsDoc&, long) {
        // The cursor may still show a busy shape, so it is reset to the arrow; the alert is
        // positioned before Alert brings it up.
        InitCursor();
        PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kNoChromatogramHereAlert, nullptr, 2);
        (void)Alert(kNoChromatogramHereAlert, nullptr);
    };
    on(11149, JoinSelection);
    on(11150, AlignManually);
    on(10300, TrimContigsToReference);
    on(11420, TrimSelection);
    on(11421, TrimSelectionWithoutPreview);
    on(11422, BatchRevertTrimEnds);
    on(10310, TrimEndsByEvidence);
    on(11109, AlignToBestReference);
    on(11183, SetCircularGenomeSize);
    on(15005, SelectEnzymesForSelection);
    // When the screening answers false, the command goes to the base class. The qualified name
    // bypasses the project document's own override, which would hand the number to this table
    // again and so come back here without end.
    table[10051] = [](CProjectGelsDoc& document, long command) {
        if (!ScreenSelectionForVectors(document))
            document.CNoGoAwayDoc::HandleCommand(command);
    };
    table[1962] = [](CProjectGelsDoc&, long) { ShowAssertionTexts(); };
    table[6001] = [](CProjectGelsDoc&, long) { ShowDeveloperOperation(); };
    table[19750] = [](CProjectGelsDoc&, long) { ShowProcessorWidth(); };
    table[19191] = [](CProjectGelsDoc& document, long) { WritePeakIndexReport(document); };
    table[19192] = [](CProjectGelsDoc& document, long) { WriteShadowReport(document); };
    // One report function serves both commands; only the flag differs.
    table[19193] = [](CProjectGelsDoc& document, long) { WriteDeveloperReport(document, false); };
    table[19194] = [](CProjectGelsDoc& document, long) { WriteDeveloperReport(document, true); };
    on(10200, SequencesFromConsensusCommand);
    table[9975] = [](CProjectGelsDoc& document, long) { (void)TranslateSingleSelection(document, false); };
    table[9976] = [](CProjectGelsDoc& document, long) { (void)TranslateSingleSelection(document, true); };
    on(19692, SendSelectionToDeroraraduv);
    on(19695, SendEmptyPacketCommandOne);
    on(19696, DeleteDeroraraduvSessions);
    table[19700] = [](CProjectGelsDoc& document, long) { (void)CloseDeroraraduv(document); };
    on(19000, ExportSequences);
    on(19001, ExportConsensus);
    on(19010, ExportSubproject);
    on(19015, ExportContigs);
    on(11555, OpenFeatureListings);
    on(3600, EditFeaturesOfSelection);
    on(15555, ShowFindDialog);
    on(15554, ShowFindSequenceDialog);
    on(15575, FindItemAgain);
    // The six commands share one handler, and the number passed on tells the dialog which of them
    // was chosen.
    for (const long type : {15540L, 15541L, 15542L, 15543L, 15544L, 15545L})
        table[type] = [](CProjectGelsDoc& document, long command) { ShowSelectItemsDialog(document, command); };
    // The second argument does not follow the order of the commands: 11164 passes 2 and 11165
    // passes 1. The commands ten higher, 11172, 11174 and 11175, repeat the same values with a
    // further true. The reference table has the same kind of pair in 11623 and 11624.
    table[11162] = [](CProjectGelsDoc& document, long) { OpenVarianceTableForSelection(document, 0); };
    table[11164] = [](CProjectGelsDoc& document, long) { OpenVarianceTableForSelection(document, 2); };
    table[11165] = [](CProjectGelsDoc& document, long) { OpenVarianceTableForSelection(document, 1); };
    table[11623] = [](CProjectGelsDoc& document, long) { OpenReferenceVarianceTable(document, false); };
    table[11172] = [](CProjectGelsDoc& document, long) { OpenVarianceTableForSelection(document, 0, true); };
    table[11174] = [](CProjectGelsDoc& document, long) { OpenVarianceTableForSelection(document, 2, true); };
    table[11175] = [](CProjectGelsDoc& document, long) { OpenVarianceTableForSelection(document, 1, true); };
    table[11624] = [](CProjectGelsDoc& document, long) { OpenReferenceVarianceTable(document, true); };
    on(11625, ValidateMitoProfiles);
    on(11262, AlignWithBwaMem);
    on(11435, AlignWithGsnap);
    on(11167, AlignWithMaq);
    on(11261, AssembleWithVelvet);
    on(11267, RunFastQc);
    on(11263, RunCufflinks);
    on(11264, RunCuffmerge);
    on(11266, RunCuffquant);
    on(11265, RunCuffdiff);
    on(11268, RunCuffnorm);
    on(100363, RunVariantCalling);
    on(11269, BuildGsnapReferenceDatabase);
    on(11270, BuildBwaReferenceIndex);
    on(100362, ViewFastQcReports);
    on(100361, SendRnaSeqFileToDeroraraduv);
    on(11900, AlignWithClustalCommandLine);
    on(11148, AlignWithClustal);
    on(11901, AlignWithMuscleCommandLine);
    table[11177] = [](CProjectGelsDoc& document, long) { ShowSelectionFrequencyReport(document, true); };
    table[11178] = [](CProjectGelsDoc& document, long) { ShowSelectionFrequencyReport(document, false); };
    on(11405, CallSecondaryPeaks);
    on(10099, ShowProjectWindowHelp);
    on(6080, SearchBlastForSelection);
    // Runs last, so an entry here would replace a working handler registered above under the same
    // number. An entry must therefore go once its command has a real operation.
    for (const auto& [command, what] : WaitingCommands()) {
        const std::string message = NotAvailableMessage(what);
        // The message is captured by value, because the local string ends with each round of the
        // loop while the handler stays in the table.
        table[command] = [message](CProjectGelsDoc&, long) { ShowMessageAlertString(message); };
    }
}

} // namespace ProjectWindowCommands
