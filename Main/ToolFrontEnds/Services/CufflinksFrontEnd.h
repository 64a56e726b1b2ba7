// The Cufflinks front end: transcripts assembled from aligned RNA-Seq reads (SAM or BAM) with
// optional annotation and reference files and a library type. The run writes its results into its
// run folder and adds nothing to the project.
#pragma once

#include "Main/ToolFrontEnds/Services/Sessions.h"

#include <string>

// "fr-unstranded" ... "transfrags" for the codes 0 to 6; nothing for any other code.
std::string LibraryTypeName(std::int32_t code);
// "Pooled", "Blind", "PerCondition", "Poisson" for 0 to 3; nothing for any other code.
std::string DispersionMethodName(std::int32_t code);
// "Geometric", "ClassicFpkm", "Quartile" for 0 to 2; nothing for any other code.
std::string NormalizationMethodName(std::int32_t code);

// The conditions Cuffdiff and Cuffnorm compare: distinct labels, each with its replicate files.
struct ConditionsAndReplicates {
    std::vector<std::string> conditionLabels;
    // Parallel to the labels: the files of each condition, in order.
    std::vector<std::vector<std::string>> replicateFiles;
};

class CufflinksOptions : public ServiceOptions {
public:
    CufflinksOptions(const Path& inputFolder, const Path& samBamFile, const Path& gtfReferenceFile, const Path& gtfTranscriptsFile,
                     const Path& gtfMaskFile, const Path& referenceFastaFile, std::int32_t libraryType,
                     const ServiceSettings& settings);
    // The stored library type, a new run and every file's chooser starting in the input folder.
    static CufflinksOptions FromPreferences(const Path& rootFolder);
    // The library type back to its built-in default (0), written at once.
    static void ResetPreferences();
    Path ToolFolder() const override { return RootFolder() / "Cufflinks"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;

    const Path& SamBamFile() const { return fSamBamFile; }
    const Path& GtfReferenceFile() const { return fGtfReferenceFile; }
    const Path& GtfTranscriptsFile() const { return fGtfTranscriptsFile; }
    const Path& GtfMaskFile() const { return fGtfMaskFile; }
    const Path& ReferenceFastaFile() const { return fReferenceFastaFile; }
    std::int32_t LibraryType() const { return fLibraryType; }

private:
    Path fSamBamFile;
    Path fGtfReferenceFile;
    Path fGtfTranscriptsFile;
    Path fGtfMaskFile;
    Path fReferenceFastaFile;
    std::int32_t fLibraryType;
};

class CufflinksService : public BasicDataService {
public:
    explicit CufflinksService(const CufflinksOptions& options) : fOptions(options) {}
    static void VerifyAvailable();
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    void CheckForFailure() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return "Cufflinks"; }
    ResultItemList ResultItems() const override { return ResultItemList(1); }

private:
    CufflinksOptions fOptions;
};

class CufflinksSession : public BasicDataSession {
public:
    explicit CufflinksSession(const CufflinksOptions& options);
    void Run(CDirectorOwner* supervisor) override;
    void AfterRun() override {}
    ResultItemList Results() override { return fCancelled ? ResultItemList() : fService.ResultItems(); }
    bool AddsItems() const override { return true; }
    bool Cancelled() const { return fCancelled; }
    const CufflinksService& Service() const { return fService; }

private:
    CufflinksService fService;
    bool fCancelled = false;
};

class CuffmergeOptions : public ServiceOptions {
public:
    CuffmergeOptions(const Path& inputFolder, const std::vector<Path>& gtfFiles, const Path& gtfReferenceFile,
                     const Path& referenceFastaFile, const std::string& minimumIsoformFraction, const ServiceSettings& settings);
    // The stored fraction ("0.05" until one is stored), no transcripts files yet.
    static CuffmergeOptions FromPreferences(const Path& rootFolder);
    static void ResetPreferences();
    Path ToolFolder() const override { return RootFolder() / "Cuffmerge"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;

    const std::vector<Path>& GtfFiles() const { return fGtfFiles; }
    const Path& GtfReferenceFile() const { return fGtfReferenceFile; }
    const Path& ReferenceFastaFile() const { return fReferenceFastaFile; }
    const std::string& MinimumIsoformFraction() const { return fMinimumIsoformFraction; }

private:
    std::vector<Path> fGtfFiles;
    Path fGtfReferenceFile;
    Path fReferenceFastaFile;
    std::string fMinimumIsoformFraction;
};

class CuffquantOptions : public ServiceOptions {
public:
    CuffquantOptions(const Path& inputFolder, const Path& samBamFile, const Path& gtfTranscriptsFile, const Path& gtfMaskFile,
                     const Path& referenceFastaFile, std::int32_t libraryType, const ServiceSettings& settings);
    // Cufflinks' stored library type: the two tools share it.
    static CuffquantOptions FromPreferences(const Path& rootFolder);
    static void ResetPreferences();
    Path ToolFolder() const override { return RootFolder() / "Cuffquant"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;

    const Path& SamBamFile() const { return fSamBamFile; }
    const Path& GtfTranscriptsFile() const { return fGtfTranscriptsFile; }
    const Path& GtfMaskFile() const { return fGtfMaskFile; }
    const Path& ReferenceFastaFile() const { return fReferenceFastaFile; }
    std::int32_t LibraryType() const { return fLibraryType; }

private:
    Path fSamBamFile;
    Path fGtfTranscriptsFile;
    Path fGtfMaskFile;
    Path fReferenceFastaFile;
    std::int32_t fLibraryType;
};

class CuffdiffOptions : public ServiceOptions {
public:
    CuffdiffOptions(const Path& inputFolder, const ConditionsAndReplicates& conditions, const Path& mergedGtfFile,
                    const Path& referenceFastaFile, const Path& gtfMaskFile, bool treatAsTimeSeries, std::int32_t libraryType,
                    std::int32_t dispersionMethod, std::int32_t normalizationMethod, const ServiceSettings& settings);
    // No conditions (they are never stored); every chooser starts in the input folder.
    static CuffdiffOptions FromPreferences(const Path& rootFolder);
    // The four stored choices back to their built-in defaults (all 0), written at once.
    static void ResetPreferences();
    Path ToolFolder() const override { return RootFolder() / "Cuffdiff"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;

    const ConditionsAndReplicates& Conditions() const { return fConditions; }
    const Path& MergedGtfFile() const { return fMergedGtfFile; }
    const Path& ReferenceFastaFile() const { return fReferenceFastaFile; }
    const Path& GtfMaskFile() const { return fGtfMaskFile; }
    bool TreatAsTimeSeries() const { return fTreatAsTimeSeries; }
    std::int32_t LibraryType() const { return fLibraryType; }
    std::int32_t DispersionMethod() const { return fDispersionMethod; }
    std::int32_t NormalizationMethod() const { return fNormalizationMethod; }

private:
    ConditionsAndReplicates fConditions;
    Path fMergedGtfFile;
    Path fReferenceFastaFile;
    Path fGtfMaskFile;
    bool fTreatAsTimeSeries;
    std::int32_t fLibraryType;
    std::int32_t fDispersionMethod;
    std::int32_t fNormalizationMethod;
};

class CuffnormOptions : public ServiceOptions {
public:
    CuffnormOptions(const Path& inputFolder, const ConditionsAndReplicates& conditions, const Path& mergedGtfFile,
                    const Path& spikeInFile, std::int32_t libraryType, std::int32_t normalizationMethod,
                    const ServiceSettings& settings);
    static CuffnormOptions FromPreferences(const Path& rootFolder);
    static void ResetPreferences();
    Path ToolFolder() const override { return RootFolder() / "Cuffnorm"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;

    const ConditionsAndReplicates& Conditions() const { return fConditions; }
    const Path& MergedGtfFile() const { return fMergedGtfFile; }
    const Path& SpikeInFile() const { return fSpikeInFile; }
    std::int32_t LibraryType() const { return fLibraryType; }
    std::int32_t NormalizationMethod() const { return fNormalizationMethod; }

private:
    ConditionsAndReplicates fConditions;
    Path fMergedGtfFile;
    Path fSpikeInFile;
    std::int32_t fLibraryType;
    std::int32_t fNormalizationMethod;
};

// The reports of the Cufflinks family: one bridge run each, nothing for the project.
template <class Options>
class RnaSeqService : public BasicDataService {
public:
    RnaSeqService(const Options& options, const char* toolName) : fOptions(options), fToolName(toolName) {}
    // The tool's "not found" or "unsupported version" failure, raised before any dialog opens.
    static void VerifyAvailable();
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    void CheckForFailure() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return fToolName; }
    ResultItemList ResultItems() const override { return ResultItemList(1); }

private:
    Options fOptions;
    const char* fToolName;
};

template <class Options>
class RnaSeqSession : public BasicDataSession {
public:
    RnaSeqSession(const Options& options, const char* toolName, const char* title);
    void Run(CDirectorOwner* supervisor) override;
    void AfterRun() override {}
    ResultItemList Results() override { return fCancelled ? ResultItemList() : fService.ResultItems(); }
    bool AddsItems() const override { return true; }
    bool Cancelled() const { return fCancelled; }
    const RnaSeqService<Options>& Service() const { return fService; }

private:
    RnaSeqService<Options> fService;
    const char* fTitle;
    bool fCancelled = false;
};

using CuffmergeService = RnaSeqService<CuffmergeOptions>;
using CuffquantService = RnaSeqService<CuffquantOptions>;
using CuffdiffService = RnaSeqService<CuffdiffOptions>;
using CuffnormService = RnaSeqService<CuffnormOptions>;

struct CuffmergeSession : RnaSeqSession<CuffmergeOptions> {
    explicit CuffmergeSession(const CuffmergeOptions& options) : RnaSeqSession(options, "Cuffmerge", "Merging") {}
};
struct CuffquantSession : RnaSeqSession<CuffquantOptions> {
    explicit CuffquantSession(const CuffquantOptions& options) : RnaSeqSession(options, "Cuffquant", "Analyzing") {}
};
struct CuffdiffSession : RnaSeqSession<CuffdiffOptions> {
    explicit CuffdiffSession(const CuffdiffOptions& options) : RnaSeqSession(options, "Cuffdiff", "Analyzing") {}
};
struct CuffnormSession : RnaSeqSession<CuffnormOptions> {
    explicit CuffnormSession(const CuffnormOptions& options) : RnaSeqSession(options, "Cuffnorm", "Analyzing") {}
};
