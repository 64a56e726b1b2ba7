// Sessions carry one confirmed tool dialog through its run: the session owns the service, stores
// the options as the user's new defaults when it is made (before the run, whether or not the run
// then finishes), runs the service under the monitor, remembers whether the run finished, opens
// the run in the viewer the options ask for, and hands the new project items to the command.
//
// The command's order: run; then, when addsItems, results (an empty list: "No contigs were
// created", unless the run was cancelled), afterRun and adding the items; else afterRun only. A tool failure leaves run as the
// tool's exception; a cancelled run yields no items and opens no viewer.
//
// Also the small front ends of the quality and variant reports (FastQC, variant calling with
// samtools), which add nothing to the project, and the viewer launchers.
#pragma once

#include "Main/ToolFrontEnds/Services/BinsServices.h"
#include "Main/ToolFrontEnds/Services/MappingServices.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"

#include <memory>
#include <string>
#include <vector>

class CDirectorOwner;

class BasicSession {
public:
    virtual ~BasicSession() = default;
    virtual void Run(CDirectorOwner* supervisor) = 0;
    virtual void AfterRun() = 0;
};

class BasicDataSession : public BasicSession {
public:
    virtual ResultItemList Results() = 0;
    virtual bool AddsItems() const = 0;
    // True when the user cancelled the run in its monitor (a multiplex run: its bins). A
    // cancelled run that brought nothing back makes the command say nothing: its "completed"
    // message would report a stopped run as done. What the finished bins of a cancelled
    // multiplex run brought back is still handed over.
    virtual bool RunCancelled() const { return false; }
};

// Open a run folder in the outside viewer; a failure is shown in one alert naming the viewer and
// goes no further.
void ViewRunInTablet(const Path& runFolder);
void ViewRunInMaqview(const Path& runFolder);

// The singleplex sessions of the mappers and the assembler: title "Aligning" or "Assembling",
// Tablet afterwards when the options' viewer is 1 and the run finished.
template <class Service, class Options>
class SingleplexSession : public BasicDataSession {
public:
    template <class... Arguments>
    SingleplexSession(const char* title, const Options& options, Arguments&&... arguments)
        : fService(options, std::forward<Arguments>(arguments)...), fTitle(title), fViewer(ViewerOf(options))
    {
        Options saved = options;
        saved.SaveAsDefaults();
    }
    void Run(CDirectorOwner* supervisor) override;
    void AfterRun() override
    {
        if (fViewer == 1 && !fNotFinished)
            ViewRunInTablet(fService.RunFolder());
    }
    ResultItemList Results() override { return fNotFinished ? ResultItemList() : fService.ResultItems(); }
    bool AddsItems() const override { return fAddsItems; }
    void SetAddsItems(bool adds) { fAddsItems = adds; }
    Service& GetService() { return fService; }
    bool NotFinished() const { return fNotFinished; }
    bool RunCancelled() const override { return fNotFinished; }

private:
    static std::int32_t ViewerOf(const GsnapOptions& options) { return options.Viewer(); }
    static std::int32_t ViewerOf(const BwaMemOptions& options) { return options.GetViewResultsUsing(); }
    static std::int32_t ViewerOf(const VelvetOptions& options) { return options.Viewer(); }

    Service fService;
    const char* fTitle;
    std::int32_t fViewer;
    bool fNotFinished = false;
    bool fAddsItems = true;
};

class GsnapSession : public SingleplexSession<GsnapService, GsnapOptions> {
public:
    GsnapSession(const GsnapOptions& options, HXCounted<CPersistentAlignment> reference)
        : SingleplexSession("Aligning", options, std::move(reference))
    {
    }
};

class BwaMemSession : public SingleplexSession<BwaMemService, BwaMemOptions> {
public:
    BwaMemSession(const BwaMemOptions& options, HXCounted<CPersistentAlignment> reference)
        : SingleplexSession("Aligning", options, std::move(reference))
    {
    }
};

class VelvetSession : public SingleplexSession<VelvetService, VelvetOptions> {
public:
    explicit VelvetSession(const VelvetOptions& options) : SingleplexSession("Assembling", options) {}
    bool AddsItems() const override { return true; }
};

// The multiplex ("with MID") sessions: the reads binned by barcode and the tool run on every bin
// under the bins monitor, which stays until the user closes it. They hand over what every bin
// brought back (also after a cancel) and never open a viewer. They store their binned options as
// the user's defaults, which keeps the viewer preference the multiplex forms do not offer.
class CompositeSession : public BasicDataSession {
public:
    CompositeSession(const char* title, std::unique_ptr<BasicBinsService> bins) : fBins(std::move(bins)), fTitle(title) {}
    void Run(CDirectorOwner* supervisor) override;
    void AfterRun() override {}
    ResultItemList Results() override { return fBins->Results(); }
    bool AddsItems() const override { return fAddsItems; }
    void SetAddsItems(bool adds) { fAddsItems = adds; }
    bool RunCancelled() const override { return fBins->Cancelled(); }
    BasicBinsService& GetBinsService() { return *fBins; }
    const std::string& Title() const { return fTitle; }

private:
    std::unique_ptr<BasicBinsService> fBins;
    std::string fTitle;
    bool fAddsItems = true;
};

class GsnapCompositeSession : public CompositeSession {
public:
    GsnapCompositeSession(const BinnedGsnapOptions& options, HXCounted<CPersistentAlignment> reference);
};

class BwaMemCompositeSession : public CompositeSession {
public:
    BwaMemCompositeSession(const BinnedBwaMemOptions& options, HXCounted<CPersistentAlignment> reference);
};

class VelvetCompositeSession : public CompositeSession {
public:
    explicit VelvetCompositeSession(const BinnedVelvetOptions& options);
    bool AddsItems() const override { return true; }
};

// ---- FastQC ----

class FastQcOptions : public ServiceOptions {
public:
    FastQcOptions(const Path& inputFolder, const std::vector<Path>& fastqFiles, const Path& saveLocation, bool viewResultsNow,
                  const ServiceSettings& settings);
    Path ToolFolder() const override { return RootFolder() / "FastQC"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;
    static FastQcOptions FromPreferences(const Path& rootFolder);

    const std::vector<Path>& FastqFiles() const { return fFastqFiles; }
    const Path& SaveLocation() const { return fSaveLocation; }
    bool ViewResultsNow() const { return fViewResultsNow; }

private:
    std::vector<Path> fFastqFiles;
    Path fSaveLocation;
    bool fViewResultsNow;
};

class FastQcService : public BasicDataService {
public:
    explicit FastQcService(const FastQcOptions& options) : fOptions(options) {}
    static void VerifyAvailable();
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    void CheckForFailure() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return "FastQC"; }
    // A run adds nothing to the project: one empty entry, as every report front end answers.
    ResultItemList ResultItems() const override { return ResultItemList(1); }
    const FastQcOptions& Options() const { return fOptions; }

private:
    FastQcOptions fOptions;
};

class FastQcSession : public BasicDataSession {
public:
    explicit FastQcSession(const FastQcOptions& options);
    void Run(CDirectorOwner* supervisor) override;
    void AfterRun() override {}
    ResultItemList Results() override { return fCancelled ? ResultItemList() : fService.ResultItems(); }
    bool AddsItems() const override { return true; }
    bool ViewResultsNow() const { return fService.Options().ViewResultsNow(); }
    bool Cancelled() const { return fCancelled; }
    // The save location joined with each file's report name, in list order.
    std::vector<Path> ReportFiles() const;
    // The file name less ".fastq" or else ".fq" (case-sensitive), then "_fastqc.html".
    static std::string ReportFileName(const Path& file);

private:
    FastQcService fService;
    bool fCancelled = false;
};

// Asks the companion's FastQC viewer to show reports; a failure is shown in one alert.
struct FastQCResult {
    bool chooseWhenMany = false;
    std::vector<Path> reportFiles;
    void Show() const;
};

// ---- variant calling ----

class VariantCallingWithSamtoolsOptions : public ServiceOptions {
public:
    VariantCallingWithSamtoolsOptions(const Path& inputFolder, const std::string& samPath, const std::string& referencePath,
                                      const std::string& minimumReadDepth, const std::string& maximumReadDepth,
                                      const std::string& minimumAlternateBases, const ServiceSettings& settings);
    // Nothing: the dialog's results box starts empty.
    Path ToolFolder() const override { return Path(); }
    void SaveAsDefaults() override;
    std::string Describe() const override;
    static VariantCallingWithSamtoolsOptions FromPreferences(const Path& rootFolder);
    // Writes the built-in thresholds into the preferences; the folder is left alone.
    static void RestoreDefaultPreferences();
    static constexpr const char* kPackage = "Variant Calling Using SAMtools";

    // The path, and its folder as where the next choice starts.
    void SetSamPath(const std::string& path);
    void SetReferencePath(const std::string& path);
    // The folder where the next file choice starts.
    const std::string& Folder() const { return fFolder; }
    const std::string& SamPath() const { return fSamPath; }
    const std::string& ReferencePath() const { return fReferencePath; }
    const std::string& MinimumReadDepth() const { return fMinimumReadDepth; }
    const std::string& MaximumReadDepth() const { return fMaximumReadDepth; }
    const std::string& MinimumAlternateBases() const { return fMinimumAlternateBases; }

private:
    std::string fFolder;
    std::string fSamPath;
    std::string fReferencePath;
    std::string fMinimumReadDepth;
    std::string fMaximumReadDepth;
    std::string fMinimumAlternateBases;
};

class VariantCallingWithSamtoolsService : public BasicDataService {
public:
    explicit VariantCallingWithSamtoolsService(const VariantCallingWithSamtoolsOptions& options) : fOptions(options) {}
    static void VerifyAvailable();
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    void CheckForFailure() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return "Variant Calling Using SAMtools"; }
    ResultItemList ResultItems() const override { return ResultItemList(1); }
    const VariantCallingWithSamtoolsOptions& Options() const { return fOptions; }

private:
    VariantCallingWithSamtoolsOptions fOptions;
};

class VariantCallingWithSamtoolsSession : public BasicDataSession {
public:
    explicit VariantCallingWithSamtoolsSession(const VariantCallingWithSamtoolsOptions& options);
    void Run(CDirectorOwner* supervisor) override;
    void AfterRun() override {}
    ResultItemList Results() override { return fCancelled ? ResultItemList() : fService.ResultItems(); }
    bool AddsItems() const override { return true; }
    bool Cancelled() const { return fCancelled; }
    const VariantCallingWithSamtoolsService& GetService() const { return fService; }
    // After a finished run: where the variants went (beside the alignment, under the first free
    // name "<alignment>.vcf", "<alignment>.1.vcf", ...), how many there are and which sites the
    // maximum read depth leaves out; empty when the file is not there.
    std::string ResultText() const;

private:
    VariantCallingWithSamtoolsService fService;
    bool fCancelled = false;
    std::string fResultFile;
};

// The alignment (the sorted BAM, else the SAM) and reference of a finished GSNAP or BWA run that
// an item's key names, for the variant calling dialog: both files must be in the run folder below
// `rootFolder`; false otherwise (also for a key that would leave the root).
bool FindRunAlignment(const Path& rootFolder, const ExternalDataKey& key, std::string& samPath, std::string& referencePath);
