/*
 * Implements the sessions' runs and the FastQC and variant calling front ends. A session's
 * constructor saves the options as defaults, and its Run hands the service to a modal monitor and
 * keeps what the later queries need. The two report services pass their options to the bridge
 * together with the completion, and failures of the run surface through CheckForFailure once the
 * wait is over. Options read from preferences fall back on built-in values when there is no
 * preference table.
 */
#include "Main/ToolFrontEnds/Services/Sessions.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Services/detail/ToolPreferences.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/BinsMonitor.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

template <class Open>
void OpenInViewer(Open open, const Path& runFolder, const char* viewerName)
{
    try {
        // The guard is opened and ended inside the try, so a VXRException from either step also
        // becomes the alert. Exceptions of other types go on to the caller.
        BridgeCallGuard guard;
        open(runFolder);
        guard.End();
    } catch (const VXRException& e) {
        ShowBridgeFailureAlert(e, viewerName);
    }
}

// The monitor exists only for this call. A tool failure passes through as an exception, so a flag
// that a session assigns from the result keeps its earlier value.
bool RunMonitored(CDirectorOwner* supervisor, BasicService& service, const char* title)
{
    ServiceMonitorDialog monitor(supervisor, service, title);
    return monitor.RunService();
}

} // namespace

void ViewRunInTablet(const Path& runFolder)
{
    OpenInViewer(&BridgeViewInTablet, runFolder, "Tablet");
}

void ViewRunInMaqview(const Path& runFolder)
{
    OpenInViewer(&BridgeViewInMaqview, runFolder, "Maqview");
}

template <class Service, class Options>
void SingleplexSession<Service, Options>::Run(CDirectorOwner* supervisor)
{
    fNotFinished = !RunMonitored(supervisor, fService, fTitle);
}

// Run is defined here and not in the header, so each pairing of service and options needs an
// instantiation in this file. A new pairing without one does not link.
template class SingleplexSession<GsnapService, GsnapOptions>;
template class SingleplexSession<BwaMemService, BwaMemOptions>;
template class SingleplexSession<VelvetService, VelvetOptions>;

// ---- multiplex ----

void CompositeSession::Run(CDirectorOwner* supervisor)
{
    // The monitor returns nothing to keep: Results and RunCancelled ask the bins service itself
    // afterwards, which is why the session owns it beyond this call.
    BinsServiceMonitorDialog monitor(supervisor, *fBins, fTitle);
    monitor.Run();
}

GsnapCompositeSession::GsnapCompositeSession(const BinnedGsnapOptions& options, HXCounted<CPersistentAlignment> reference)
    : CompositeSession("Aligning MID Data with GSNAP", std::make_unique<GsnapBins>(options, std::move(reference)))
{
    // The options arrive as const, so the saving is done on a copy. The bins service has been
    // built by now, so an exception from its constructor leaves the stored defaults as they were.
    BinnedGsnapOptions saved = options;
    saved.SaveAsDefaults();
}

BwaMemCompositeSession::BwaMemCompositeSession(const BinnedBwaMemOptions& options, HXCounted<CPersistentAlignment> reference)
    : CompositeSession("Aligning MID Data with BWA-MEM", std::make_unique<BwaMemBins>(options, std::move(reference)))
{
    BinnedBwaMemOptions saved = options;
    saved.SaveAsDefaults();
}

VelvetCompositeSession::VelvetCompositeSession(const BinnedVelvetOptions& options)
    : CompositeSession("Assembling MID Data with Velvet", std::make_unique<VelvetBins>(options))
{
    BinnedVelvetOptions saved = options;
    saved.SaveAsDefaults();
}

// ---- FastQC ----

FastQcOptions::FastQcOptions(const Path& inputFolder, const std::vector<Path>& fastqFiles, const Path& saveLocation,
                             bool viewResultsNow, const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fFastqFiles(fastqFiles), fSaveLocation(saveLocation), fViewResultsNow(viewResultsNow)
{
}

void FastQcOptions::SaveAsDefaults()
{
    // The chosen files are not stored, only the folders and the viewing choice. Without a
    // preference table nothing is saved.
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetFastQcOptions({InputFolder(), fSaveLocation, fViewResultsNow});
}

std::string FastQcOptions::Describe() const
{
    // The label stands once and each file ends its own line: two files give "FastQ file(s):
    // a.fastq", then "b.fastq", then the save location.
    std::string text = "FastQ file(s): ";
    for (const Path& file : fFastqFiles)
        text += file.utf8() + "\n";
    return text + "Save location: " + fSaveLocation.utf8() + "\n";
}

FastQcOptions FastQcOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const FastQcOptionValues values =
        table ? table->GetFastQcOptions() : FastQcOptionValues{SampleDataFolderPath(), DocumentsFolderPath() / "FastQC Reports"};
    // The file list starts empty because preferences hold none. The new ServiceSettings makes a
    // fresh run name, so two calls never share a run key.
    return FastQcOptions(values.inputFolder, {}, values.reportFolder, values.viewResultsNow, ServiceSettings("FastQC", rootFolder));
}

void FastQcService::VerifyAvailable()
{
    BridgeVerifyFastQcAvailable();
}

// Returning means only that the run was started; its end is reported through the completion, which
// the monitor waits for.
void FastQcService::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    BridgeFastqQualityControlReport(fOptions.FastqFiles(), fOptions.SaveLocation(), fOptions.GetNameWithoutPrefix(),
                                    fOptions.Describe(), done);
    guard.End();
}

void FastQcService::Cancel()
{
    BridgeCancelFastQc();
}

void FastQcService::CheckForFailure()
{
    ThrowBridgeFailures();
}

FastQcSession::FastQcSession(const FastQcOptions& options) : fService(options)
{
    // The service already holds its own copy of the options. This one is needed because
    // SaveAsDefaults is not const.
    FastQcOptions saved = options;
    saved.SaveAsDefaults();
}

void FastQcSession::Run(CDirectorOwner* supervisor)
{
    fCancelled = !RunMonitored(supervisor, fService, "Analyzing");
}

std::vector<Path> FastQcSession::ReportFiles() const
{
    // The paths are worked out from the names alone and the disk is not consulted, so they mean
    // something only after a finished run.
    std::vector<Path> reports;
    for (const Path& file : fService.Options().FastqFiles())
        reports.push_back(fService.Options().SaveLocation() / ReportFileName(file));
    return reports;
}

std::string FastQcSession::ReportFileName(const Path& file)
{
    std::string name = file.fileName();
    for (const std::string suffix : {".fastq", ".fq"}) {
        // The length test comes first because the subtraction is unsigned: for a name such as "a"
        // it would wrap round and compare would throw.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            name.erase(name.size() - suffix.size());
            // Only one suffix is removed: "a.fq.fastq" becomes "a.fq_fastqc.html". Without the
            // break the second pass would take ".fq" as well.
            break;
        }
    }
    return name + "_fastqc.html";
}

void FastQCResult::Show() const
{
    // A VXRException ends here in the alert, so a caller cannot tell from the return whether the
    // viewer opened.
    try {
        BridgeCallGuard guard;
        BridgeOpenFastQCResultsViewer(chooseWhenMany, reportFiles);
        guard.End();
    } catch (const VXRException& e) {
        ShowBridgeFailureAlert(e, "FastQCResult");
    }
}

// ---- variant calling ----

VariantCallingWithSamtoolsOptions::VariantCallingWithSamtoolsOptions(const Path& inputFolder, const std::string& samPath,
                                                                     const std::string& referencePath,
                                                                     const std::string& minimumReadDepth,
                                                                     const std::string& maximumReadDepth,
                                                                     const std::string& minimumAlternateBases,
                                                                     const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fFolder(inputFolder.utf8()), fSamPath(samPath), fReferencePath(referencePath),
      fMinimumReadDepth(minimumReadDepth), fMaximumReadDepth(maximumReadDepth), fMinimumAlternateBases(minimumAlternateBases)
{
}

void VariantCallingWithSamtoolsOptions::SetSamPath(const std::string& path)
{
    fSamPath = path;
    // Both setters write the same folder, so whichever file was chosen last decides it:
    // "/data/run1/a.bam" gives "/data/run1".
    fFolder = Path(path).parent().utf8();
}

void VariantCallingWithSamtoolsOptions::SetReferencePath(const std::string& path)
{
    fReferencePath = path;
    fFolder = Path(path).parent().utf8();
}

void VariantCallingWithSamtoolsOptions::SaveAsDefaults()
{
    // The paths of the alignment and the reference are left out. The thresholds are stored as the
    // text they were given, without being parsed here.
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetVariantCallingWithSamtoolsOptions(
            {Path(fFolder), fMinimumReadDepth, fMaximumReadDepth, fMinimumAlternateBases});
}

std::string VariantCallingWithSamtoolsOptions::Describe() const
{
    return "SAM/BAM file: " + fSamPath + "\n" + "Reference FASTA file: " + fReferencePath + "\n" +
           "Minimum read depth: " + fMinimumReadDepth + "\n" + "Maximum read depth: " + fMaximumReadDepth + "\n" +
           "Minimum number of alternate reads supporting alternate bases: " + fMinimumAlternateBases + "\n";
}

void VariantCallingWithSamtoolsOptions::RestoreDefaultPreferences()
{
    // Changes the stored preferences only. An options object that already exists keeps its values
    // until it is made anew with FromPreferences.
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetVariantCallingWithSamtoolsOptions();
}

VariantCallingWithSamtoolsOptions VariantCallingWithSamtoolsOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const VariantCallingOptionValues values =
        table ? table->GetVariantCallingWithSamtoolsOptions() : VariantCallingOptionValues{rootFolder};
    // Both file paths start empty, since they belong to one run and are not among the preferences.
    return VariantCallingWithSamtoolsOptions(values.folder, "", "", values.minimumReadDepth, values.maximumReadDepth,
                                             values.minimumAlternateBases, ServiceSettings(kPackage, rootFolder));
}

void VariantCallingWithSamtoolsService::VerifyAvailable()
{
    BridgeVerifyVariantCallingWithSamtools();
}

void VariantCallingWithSamtoolsService::Run(const ServiceDone& done)
{
    // The result's path is not among the arguments: the session works it out with FreeVcfPath, so
    // the two must follow the same naming rule.
    BridgeCallGuard guard;
    BridgeVariantCallingWithSamtools(fOptions.SamPath(), fOptions.ReferencePath(), fOptions.MinimumReadDepth(),
                                     fOptions.MaximumReadDepth(), fOptions.MinimumAlternateBases(), fOptions.RootFolder().utf8(),
                                     fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
}

void VariantCallingWithSamtoolsService::Cancel()
{
    BridgeCancelVariantCallingWithSamtools();
}

void VariantCallingWithSamtoolsService::CheckForFailure()
{
    ThrowBridgeFailures();
}

VariantCallingWithSamtoolsSession::VariantCallingWithSamtoolsSession(const VariantCallingWithSamtoolsOptions& options)
    : fService(options)
{
    VariantCallingWithSamtoolsOptions saved = options;
    saved.SaveAsDefaults();
}

namespace {

// The name the tool run gives its result, taken before it starts: the first of "<stem>.vcf",
// "<stem>.1.vcf", ... beside the alignment that is not there yet.
std::string FreeVcfPath(const std::string& alignment)
{
    // Only the last extension is dropped: "/d/a.sorted.bam" gives "/d/a.sorted.vcf", and if that
    // is taken, "/d/a.sorted.1.vcf".
    const std::filesystem::path input(alignment);
    const std::string stem = input.stem().string();
    std::filesystem::path candidate = input.parent_path() / (stem + ".vcf");
    std::error_code error;
    // The link itself is examined, not its target, so a dangling link also counts as a taken name.
    // The error code keeps a failed lookup from throwing.
    for (int number = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++number)
        candidate = input.parent_path() / (stem + "." + std::to_string(number) + ".vcf");
    return candidate.string();
}

} // namespace

void VariantCallingWithSamtoolsSession::Run(CDirectorOwner* supervisor)
{
    // Must come before the run. Afterwards "a.vcf" would exist and the search would answer
    // "a.1.vcf", a file the run did not write.
    const std::string resultFile = FreeVcfPath(fService.Options().SamPath());
    fCancelled = !RunMonitored(supervisor, fService, "Analyzing");
    // Cleared on a cancel so that ResultText says nothing about a file the stopped run may have
    // left.
    fResultFile = fCancelled ? std::string() : resultFile;
}

std::string VariantCallingWithSamtoolsSession::ResultText() const
{
    std::ifstream in(fResultFile);
    // Covers a session that has not run, a cancelled run and a file that cannot be opened. A file
    // with header lines only passes and reports "0 variants".
    if (fResultFile.empty() || !in)
        return {};
    std::size_t variants = 0;
    // In a VCF file the header lines begin with '#' and each other line is one variant. The
    // emptiness test guards the look at the first character, and the comparison adds 0 or 1.
    for (std::string line; std::getline(in, line);)
        variants += !line.empty() && line[0] != '#';
    // Short enough for the message alert whatever the folder: the person chose the alignment.
    return std::to_string(variants) + (variants == 1 ? " variant" : " variants") + " written to " +
           std::filesystem::path(fResultFile).filename().string() + " beside the alignment.  Sites deeper than " +
           fService.Options().MaximumReadDepth() + " reads are left out.";
}

bool FindRunAlignment(const Path& rootFolder, const ExternalDataKey& key, std::string& samPath, std::string& referencePath)
{
    // The key's location is the tool's package name. Keys of other tools are turned away before a
    // path is built.
    if (key.location() != "GSNAP" && key.location() != "BWA")
        return false;
    Path runFolder;
    try {
        // A key that cannot be placed below the root makes the join throw, which here simply means
        // that there is no run to offer.
        runFolder = JoinPathWithPair(rootFolder, key);
    } catch (const std::invalid_argument&) {
        return false;
    }
    // A finished run keeps its alignment as the sorted BAM (the SAM is converted and removed);
    // the SAM is there when the conversion did not run.
    Path sam = runFolder / "sorted_alignment.bam";
    if (!sam.exists())
        sam = runFolder / "alignment.sam";
    const Path reference = runFolder / "reference.fasta";
    if (!sam.exists() || !reference.exists())
        return false;
    // Written only after both files were found, so on false the caller's strings keep what they
    // held.
    samPath = sam.utf8();
    referencePath = reference.utf8();
    return true;
}
