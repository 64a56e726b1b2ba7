// The project window's outside-tool commands: the dialog names the data, the session runs the tool
// under its monitor, and the contigs it makes join the project only after a finished run. A tool
// that is missing, fails or is cancelled leaves the project as it was and says which tool and why.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/CompanionCommands.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Assembly/AssemblyDialogs.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"
#include "Main/ToolFrontEnds/Services/AlignmentService.h"
#include "Main/ToolFrontEnds/Services/BinsMonitor.h"
#include "Main/ToolFrontEnds/Services/BwaMemDialog.h"
#include "Main/ToolFrontEnds/Services/ClustalPreferencesDialog.h"
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"
#include "Main/ToolFrontEnds/Services/CuffdiffDialogs.h"
#include "Main/ToolFrontEnds/Services/CufflinksDialogs.h"
#include "Main/ToolFrontEnds/Services/DirectClustal.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/Services/FastQcDialog.h"
#include "Main/ToolFrontEnds/Services/GsnapDialog.h"
#include "Main/ToolFrontEnds/Services/MaqDialog.h"
#include "Main/ToolFrontEnds/Services/PersistentReferenceDatabaseDialog.h"
#include "Main/ToolFrontEnds/Services/SelectedContigsAndFragments.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"
#include "Main/ToolFrontEnds/Services/VariantCallingWithSamtoolsDialog.h"
#include "Main/ToolFrontEnds/Services/VelvetDialog.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Platform/LaunchedProcesses.h"

#include <algorithm>
#include <memory>

namespace ProjectWindowCommands {

namespace {

// The companion's browser of run results, over the folder every run lies below. With a delay the
// companion waits before it brings the browser forward, by when the run's monitor is up.
void OpenExternalDataBrowser(std::uint32_t delayMilliseconds)
{
    BridgeCallGuard guard;
    const Path folder = GetProductSupportFolder();
    folder.createDirectories();
    BridgeOpenExternalDataBrowserAsCompanion(folder, delayMilliseconds);
    guard.End();
}

void BringReadweaverToFront()
{
    const ProcessSerialNumber current{0, kCurrentProcess};
    (void)SetFrontProcess(&current);
}

// The busy cursor from Spin until the end of the scope, then the arrow and Readweaver in front.
struct BusyUntilScopeEnds {
    BusyUntilScopeEnds() { CursorAnimator::Spin(); }
    ~BusyUntilScopeEnds()
    {
        CursorAnimator::ShowArrow();
        BringReadweaverToFront();
    }
};

// Shows the failure being handled for the tool's name: a selection or service failure around the
// name, any other failure of the bridge by its own message. Called only inside a catch block.
void ShowToolFailure(const std::string& toolName)
{
    try {
        throw;
    } catch (const InvalidSelectionException& e) {
        ShowMessageAlertString(e.messageFor(toolName));
    } catch (const VXRException& e) {
        ShowBridgeFailureAlert(e, toolName);
    }
}

// A tool command's body with the bridge up: a refused selection or a failure of the bridge is
// shown for the tool's name, and the project stays as it was.
template <class Body>
void RunToolCommand(const std::string& toolName, Body&& body)
{
    try {
        BridgeStartIfNotStarted();
        body();
    } catch (const InvalidSelectionException&) {
        ShowToolFailure(toolName);
    } catch (const VXRException&) {
        ShowToolFailure(toolName);
    }
}

// The companion's browser of run results is asked for again before a run, with a delay by when
// the run's monitor is up.
void RunSessionWithBrowser(CProjectGelsDoc& document, BasicSession& session)
{
    OpenExternalDataBrowser(2000);
    session.Run(&document);
}

} // namespace

std::string NoContigsMessage(const std::string& kind, const std::string& toolName)
{
    return kind + " completed.  No contigs were created by " + toolName + ".";
}

void RunMappingSessionResults(CProjectGelsDoc& document, BasicDataSession& session, const std::string& kind,
                              const std::string& toolName)
{
    if (!session.AddsItems()) {
        session.AfterRun();
        return;
    }
    ResultItemList results = session.Results();
    if (results.empty()) {
        // Cancelled in its monitor with nothing brought back: nothing to report (the message said
        // "completed" for a run the user had stopped).
        if (!session.RunCancelled())
            ShowMessageAlertString(NoContigsMessage(kind, toolName));
        return;
    }
    session.AfterRun();
    std::vector<CPersistentAlignment*> items;
    for (const auto& item : results)
        items.push_back(item.Get());
    CheckProjectLimit(document, items, true);
}

namespace {

// The steps the session commands (GSNAP, BWA-MEM, Velvet) share around their dialog: `askForSession`
// verifies the tool, builds and runs the dialog (after the first browser request) and answers the
// session, or null when the dialog was cancelled. A failure anywhere is shown for the tool's name
// and adds nothing to the project.
template <class AskForSession>
void RunSessionCommand(CProjectGelsDoc& document, const std::string& toolName, const std::string& kind,
                       AskForSession&& askForSession)
{
    // The multiplex monitor's status report names the open project.
    BinsServiceMonitorDialog::SetProjectNameSource(&CurrentProjectName);
    RunToolCommand(toolName, [&] {
        std::shared_ptr<BasicDataSession> session = askForSession();
        if (!session)
            return;
        BusyUntilScopeEnds busy;
        RunSessionWithBrowser(document, *session);
        RunMappingSessionResults(document, *session, kind, toolName);
    });
}

// A reference-guided aligner's dialog from the preferences and the selected reference.
template <class Dialog, class Options, class Service>
std::shared_ptr<BasicDataSession> AskForAlignerSession(CProjectGelsDoc& document)
{
    Service::VerifyAvailable();
    const Options options = Options::FromPreferences(GetProductSupportFolder());
    HXCounted<CPersistentAlignment> reference = GetReferenceGuidedAlignerReference(SelectionInOrder(document));
    Dialog dialog(document.GetAssemblyMode(), &document, options, std::move(reference));
    OpenExternalDataBrowser(0);
    return dialog.RunForSession();
}

} // namespace

void AlignWithBwaMem(CProjectGelsDoc& document)
{
    RunSessionCommand(document, BwaMemOptions::DefaultName(), "Alignment",
                      [&] { return AskForAlignerSession<BwaMemDialog, BwaMemOptions, BwaMemService>(document); });
}

void AlignWithGsnap(CProjectGelsDoc& document)
{
    // Every supported system here is 64-bit, so the check for a 32-bit system always passes.
    RunSessionCommand(document, "GSNAP", "Alignment",
                      [&] { return AskForAlignerSession<GsnapDialog, GsnapOptions, GsnapService>(document); });
}

void AlignWithMaq(CProjectGelsDoc& document)
{
    const std::string toolName = "Maq";
    RunToolCommand(toolName, [&] {
        MaqService::VerifyAvailable();
        CAlignmentList selected = SelectionInOrder(document);
        if (selected.GetCount() != 1)
            throw InvalidSelectionException("Please select a single sequence to be used as a Reference for ",
                                            " alignment.\n");
        CPersistentAlignment* item = selected.GetAt(1);
        if (item->GetData()->GetLength(false) <= 1)
            throw InvalidSelectionException("The selected sequence is too small for ",
                                            " alignment.  Please select a larger sequence to use as your reference.\n");
        HXCounted<CPersistentAlignment> reference = HXCounted<CPersistentAlignment>::Share(item);
        OpenExternalDataBrowser(0);
        std::shared_ptr<MaqService> service;
        {
            // The dialog goes as soon as it closes.
            MaqDialog dialog(&document, MaqOptions::FromPreferences(GetProductSupportFolder()), reference);
            service = dialog.RunForService();
        }
        if (!service)
            return;
        // The choices made in the dialog become the next run's defaults.
        MaqOptions chosen = service->Options();
        chosen.SaveAsDefaults();
        BusyUntilScopeEnds busy;
        OpenExternalDataBrowser(2000);
        bool finished = false;
        {
            ServiceMonitorDialog monitor(&document, *service, "Aligning");
            finished = monitor.RunService();
        }
        if (!finished)
            return;
        ResultItemList results = service->ResultItems();
        if (results.empty()) {
            ShowMessageAlertString(NoContigsMessage("Alignment", toolName));
            return;
        }
        std::vector<CPersistentAlignment*> items;
        for (const auto& result : results)
            items.push_back(result.Get());
        CheckProjectLimit(document, items, true);
        if (service->Options().Viewer() == 1)
            ViewRunInTablet(service->RunFolder());
        else if (service->Options().Viewer() == 2)
            ViewRunInMaqview(service->RunFolder());
    });
}

void AssembleWithVelvet(CProjectGelsDoc& document)
{
    RunSessionCommand(document, "Velvet", "Assembly", [&] {
        VelvetService::VerifyAvailable();
        OpenExternalDataBrowser(0);
        // The dialog goes as soon as it closes.
        VelvetDialog dialog(document.GetAssemblyMode(), &document,
                            VelvetOptions::FromPreferences(GetProductSupportFolder()));
        return dialog.RunForSession();
    });
}

void RunFastQc(CProjectGelsDoc& document)
{
    RunToolCommand("FastQC", [&] {
        FastQcService::VerifyAvailable();
        std::shared_ptr<BasicDataSession> session;
        {
            FastQcDialog dialog(&document, FastQcOptions::FromPreferences(GetProductSupportFolder()));
            session = dialog.Run();
        }
        if (!session)
            return;
        BusyUntilScopeEnds busy;
        session->Run(&document);
        auto& fastQc = static_cast<FastQcSession&>(*session);
        // The reports are asked for whenever the choice is set, whatever became of the run.
        if (fastQc.ViewResultsNow())
            FastQCResult{true, fastQc.ReportFiles()}.Show();
    });
}

namespace {

// The Cufflinks family: the tool checked, the companion's browser of run results asked for before
// the dialog and again (after a delay, by when the monitor is up) before the run, which adds
// nothing to the project. A failure anywhere is shown for the tool's name.
template <class Dialog, class Options, class Service>
void RunRnaSeqCommand(CProjectGelsDoc& document, const std::string& toolName)
{
    // Every supported system here is 64-bit, so the check for a 32-bit system always passes.
    RunToolCommand(toolName, [&] {
        Service::VerifyAvailable();
        OpenExternalDataBrowser(0);
        std::shared_ptr<BasicDataSession> session;
        {
            // The dialog and the options go before the run.
            Dialog dialog(&document, Options::FromPreferences(GetProductSupportFolder()));
            session = dialog.RunAndMakeSession();
        }
        if (!session)
            return;
        BusyUntilScopeEnds busy;
        RunSessionWithBrowser(document, *session);
    });
}

} // namespace

void RunCufflinks(CProjectGelsDoc& document)
{
    RunRnaSeqCommand<CufflinksDialog, CufflinksOptions, CufflinksService>(document, "Cufflinks");
}

void RunCuffmerge(CProjectGelsDoc& document)
{
    RunRnaSeqCommand<CuffmergeDialog, CuffmergeOptions, CuffmergeService>(document, "Cuffmerge");
}

void RunCuffquant(CProjectGelsDoc& document)
{
    RunRnaSeqCommand<CuffquantDialog, CuffquantOptions, CuffquantService>(document, "Cuffquant");
}

void RunCuffdiff(CProjectGelsDoc& document)
{
    RunRnaSeqCommand<CuffdiffDialog, CuffdiffOptions, CuffdiffService>(document, "Cuffdiff");
}

void RunCuffnorm(CProjectGelsDoc& document)
{
    RunRnaSeqCommand<CuffnormDialog, CuffnormOptions, CuffnormService>(document, "Cuffnorm");
}

void RunVariantCalling(CProjectGelsDoc& document)
{
    RunToolCommand(VariantCallingWithSamtoolsOptions::kPackage, [&] {
        VariantCallingWithSamtoolsService::VerifyAvailable();
        const CAlignmentList selection = SelectionInOrder(document);
        const SelectionRange selected = SelectedContigsAndFragments(selection);
        const Path rootFolder = GetProductSupportFolder();
        VariantCallingWithSamtoolsOptions options = VariantCallingWithSamtoolsOptions::FromPreferences(rootFolder);
        // One item from a mapping run names that run's alignment and reference for the dialog.
        if (selected.Count() == 1) {
            const HXCounted<CPersistentAlignment> item = HXCounted<CPersistentAlignment>::Share(&selected.First());
            const ExternalDataKey key = item->GetExternalDataKey();
            std::string alignment, reference;
            if (!key.isEmpty() && FindRunAlignment(rootFolder, key, alignment, reference)) {
                options.SetSamPath(alignment);
                options.SetReferencePath(reference);
            }
        }
        std::shared_ptr<BasicDataSession> session;
        {
            VariantCallingWithSamtoolsDialog dialog(&document, options);
            session = dialog.Run();
        }
        if (!session)
            return;
        {
            BusyUntilScopeEnds busy;
            session->Run(&document);
        }
        // The file lies in a folder of the mapping run: the person is told where, and what the
        // depth limits (100 reads at most by default) may have left out at higher coverage.
        const std::string result = static_cast<VariantCallingWithSamtoolsSession&>(*session).ResultText();
        if (!result.empty())
            ShowMessageAlertString(result);
    });
}

namespace {

// The saved reference commands: the options come from the selection (one sequence at most) and a
// fresh run; refusals of the selection name the kind ("GSNAP Database"), failures of the service
// its folder ("GSNAP_Databases").
template <class Options, class Service>
void BuildReferenceDatabase(CProjectGelsDoc& document, const std::string& kindName)
{
    try {
        BridgeStartIfNotStarted();
        Service::VerifyAvailable();
        std::vector<CPersistentAlignment*> selection;
        for (const auto& item : SelectionInOrder(document))
            selection.push_back(item.Get());
        Options options(ThePreferenceTable().GetPath("MRUforInputNGSData", SampleDataFolderPath()),
                        ServiceSettings(Options::kPackage, GetProductSupportFolder()), selection, "", {}, "");
        OpenExternalDataBrowser(0);
        std::shared_ptr<BasicSession> session;
        {
            PersistentReferenceDatabaseDialog dialog(&document, options);
            session = dialog.Run();
        }
        if (!session)
            return;
        BusyUntilScopeEnds busy;
        RunSessionWithBrowser(document, *session);
    } catch (const InvalidSelectionException& e) {
        ShowMessageAlertString(e.messageFor(kindName));
    } catch (const VXRException& e) {
        ShowBridgeFailureAlert(e, Options::kPackage);
    }
}

} // namespace

void BuildGsnapReferenceDatabase(CProjectGelsDoc& document)
{
    // Every supported system here is 64-bit, so the check for a 32-bit system always passes.
    BuildReferenceDatabase<PersistentGsnapReferenceDatabaseOptions, PersistentGsnapReferenceDatabaseService>(document,
                                                                                                           "GSNAP Database");
}

void BuildBwaReferenceIndex(CProjectGelsDoc& document)
{
    BuildReferenceDatabase<PersistentBwaReferenceIndexOptions, PersistentBwaReferenceIndexService>(document, "BWA Index");
}

void ViewFastQcReports(CProjectGelsDoc& /*document*/)
{
    constexpr SInt16 kManyReportsDialog = 10505;
    try {
        const FileTypeFilterList filters{FileTypeFilter("FastQC Output Files", MakeFileExtensionSet({"html", "htm"}))};
        const Path reportFolder = FastQcOptions::FromPreferences(GetProductSupportFolder()).SaveLocation();
        std::vector<Path> chosen;
        for (;;) {
            chosen = ChooseFilesToOpen(filters, reportFolder);
            if (chosen.size() <= kMostFastQcReports)
                break;
            ShowMessageAlert("You have selected greater than 50 files to view.  Please limit your selection to 50 or fewer files. ");
        }
        if (chosen.empty())
            return;
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        if (chosen.size() > kFewFastQcReports && !preferences.GetDontShowAgainOpenLargeNumberFastQcReports()) {
            bool dontAskAgain = false;
            if (!AskQuestionWithCheckbox(kManyReportsDialog, nullptr, &dontAskAgain, true,
                                         "Do you want to open a FastQC viewer window for each of the " +
                                             std::to_string(chosen.size()) + " selected items?"))
                return;
            if (dontAskAgain)
                preferences.SetDontShowAgainOpenLargeNumberFastQcReports();
        }
        // The reports are shown by the companion, which this may be the first command to need.
        BridgeStartIfNotStarted();
        FastQCResult{false, chosen}.Show();
    } catch (const VXRException&) {
        ShowToolFailure("Readweaver");
    }
}

void SendRnaSeqFileToDeroraraduv(CProjectGelsDoc& document)
{
    try {
        const FileTypeFilterList filters{
            FileTypeFilter("Differential Expression File", MakeFileExtensionSet({"diff", "fpkm_tracking"}))};
        const Path chosen = ChooseFileToOpen(filters, GetProductSupportFolder() / "CuffDiff");
        if (chosen.empty())
            return;
        SendToDeroraraduvWithoutResponse(document, "RnaSeq\n" + chosen.utf8());
    } catch (const VXRException&) {
        ShowToolFailure("Readweaver");
    }
}

namespace {

constexpr SInt16 kFieldAlert = 129;
constexpr SInt16 kMultipleReferencesDialog = 2811;
constexpr const char* kMultipleReferencesKey = "DontShowAgainMultipleRefSeqsForClustal";

// Runs one alignment service under the monitor and adds its contig to the project; failures are
// shown for the tool's name and leave the project as it was.
template <class Service, class Options>
void AlignWithCommandLine(CProjectGelsDoc& document, const std::string& toolName, void (*verify)(),
                          Options (CentralizedPreferenceManager::*optionsFromPreferences)() const,
                          const std::string& argumentText)
{
    RunToolCommand(toolName, [&] {
        verify();
        BusyUntilScopeEnds busy;
        CAlignmentList selection = GetAlignmentSelection(document);
        if (selection.GetCount() == 0)
            return;
        std::vector<CPersistentAlignment*> items;
        for (const auto& item : selection)
            items.push_back(item.Get());
        const Options options = (ThePreferenceTable().*optionsFromPreferences)();
        Service service(options, items, argumentText);
        OpenExternalDataBrowser(2000);
        bool finished = false;
        {
            ServiceMonitorDialog monitor(&document, service, "Aligning");
            finished = monitor.RunService();
        }
        if (!finished)
            return;
        HXCounted<CPersistentAlignment> contig = service.BuildContig(items);
        CheckProjectLimit(document, {contig.Get()}, true);
    });
}

} // namespace

CAlignmentList GetAlignmentSelection(CProjectGelsDoc& document)
{
    CAlignmentList list = SelectionInOrder(document);
    (void)list.ExpandContainers();
    if (list.GetCount() < 2) {
        (void)CommandSupport::PlacedAlert(document, CommandSupport::kTooFewItemsAlert);
        return CAlignmentList();
    }
    (void)list.RemoveContigs();
    if (list.GetCount() < 2) {
        (void)ShowAlertWithCStringParams(kFieldAlert, "Contigs will not be sent for alignment.\n\nPlease select at least 2 sequences.");
        return CAlignmentList();
    }
    (void)list.RemoveEmptyItems();
    if (list.GetCount() < 2) {
        (void)ShowAlertWithCStringParams(kFieldAlert,
                                         "Empty sequences will not be sent for alignment.\n\nPlease select at least 2 nonempty sequences.");
        return CAlignmentList();
    }
    if (list.CountWithReferenceSequence() >= 2) {
        const std::string message =
            document.GetAssemblyMode() == 1
                ? "If more than one reference sequence is aligned into the same contig, Readweaver will number the consensus "
                  "according to the first reference sequence."
                : "You have selected multiple reference sequences for alignment. Readweaver will pick the first reference "
                  "sequence and use its numbering to number the consensus.";
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        const bool go = AskQuestionUnlessSuppressed(
            kMultipleReferencesDialog, CommandSupport::ProjectWindowPtr(document),
            [&] { return preferences.GetFlag(kMultipleReferencesKey); },
            [&] { preferences.SetFlag(kMultipleReferencesKey, true); }, false, message);
        if (!go)
            return CAlignmentList();
    }
    return CAlignmentList(list);
}

void AlignWithClustalCommandLine(CProjectGelsDoc& document)
{
    AlignWithCommandLine<ClustalService, ClustalOptions>(document, "Clustal", &VerifyClustalAvailable,
                                                         &CentralizedPreferenceManager::GetClustalOptions,
                                                         StoredClustalArgumentText());
}

namespace {

// Shows a run's summary over the project window, which is drawn first: the alert's modal loop
// would take the list's update without drawing it, leaving the rows from before the run on the
// screen. The summaries break their lines with '\n'; the alert's text breaks at returns.
void ShowClustalSummary(CProjectGelsDoc& document, std::string summary)
{
    if (CWindow* window = document.GetWindow())
        window->Update();
    std::replace(summary.begin(), summary.end(), '\n', '\r');
    ShowMessageAlert138(summary.c_str());
}

} // namespace

void AlignWithClustal(CProjectGelsDoc& document)
{
    if (!IsClustalWInstalled()) {
        ShowMessageAlert("Readweaver was not able to locate the ClustalW2 executable. Please check your installation.\n");
        return;
    }
    const long selectedCount = SelectionInOrder(document).GetCount();
    CAlignmentList selection = GetAlignmentSelection(document);
    if (selection.GetCount() == 0)
        return;
    if (!AskForClustalPreferences(TheGelApp()))
        return;
    std::vector<CPersistentAlignment*> items;
    for (const auto& item : selection)
        items.push_back(item.Get());
    if (document.GetAssemblyMode() == 1) {
        ClustalByNameGroups groups(items);
        {
            AssemblyPreviewFromChunker preview(groups.SharedGrouping(), nullptr);
            CAssemblyPreview dialog(TheGelApp(), preview);
            if (dialog.RunModal(100) == 101)
                return;
        }
        ClustalByNameResults results;
        {
            BusyUntilScopeEnds busy;
            // Each group's contig joins the project as it is made: a later failure keeps it.
            results = AlignByNameWithClustalW(groups, ClustalTempFolder(),
                                              [](CPersistentAlignment& contig) { AddItemsToRoot({&contig}); });
        }
        results.selected = std::int32_t(selectedCount);
        ShowAddedItems(document, CAlignmentList(groups.items.begin(), groups.items.end()), true);
        ShowClustalSummary(document, results.Summary());
        return;
    }
    HXCounted<CPersistentAlignment> contig;
    ClustalResults results;
    {
        BusyUntilScopeEnds busy;
        results = AlignWithClustalW(ClustalTempFolder(), items, contig);
        if (contig)
            CheckProjectLimit(document, {contig.Get()}, true);
    }
    results.selected = std::int32_t(selectedCount);
    // The summary takes more lines than the plain message alert holds.
    ShowClustalSummary(document, results.Summary());
}

void AlignWithMuscleCommandLine(CProjectGelsDoc& document)
{
    AlignWithCommandLine<MuscleService, MuscleOptions>(document, "MUSCLE", &VerifyMuscleAvailable,
                                                       &CentralizedPreferenceManager::GetMuscleOptions, kMuscleArgumentText);
}

} // namespace ProjectWindowCommands
