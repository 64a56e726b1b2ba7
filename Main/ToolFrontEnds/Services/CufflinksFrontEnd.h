// The Cufflinks front end: transcripts assembled from aligned RNA-Seq reads (SAM or BAM) with
// optional annotation and reference files and a library type. The run writes its results into its
// run folder and adds nothing to the project.
#pragma once

#include "Main/ToolFrontEnds/Services/Sessions.h"

#include <string>

// "fr-unstranded" ... "transfrags" for the codes 0 to 6; nothing for any other code.
std::string LibraryTypeName(std::int32_t code);

class CufflinksOptions : public ServiceOptions {
public:
    CufflinksOptions(const Path& inputFolder, const Path& samBamFile, const Path& gtfReferenceFile, const Path& gtfTranscriptsFile,
                     const Path& gtfMaskFile, const Path& referenceFastaFile, std::int32_t libraryType,
                     const ServiceSettings& settings);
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

// The reports of the Cufflinks family: one bridge run each, nothing for the project.
template <class Options>
class RnaSeqService : public BasicDataService {
public:
    RnaSeqService(const Options& options, const char* toolName) : fOptions(options), fToolName(toolName) {}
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

struct CuffmergeSession : RnaSeqSession<CuffmergeOptions> {
    explicit CuffmergeSession(const CuffmergeOptions& options) : RnaSeqSession(options, "Cuffmerge", "Merging") {}
};
struct CuffquantSession : RnaSeqSession<CuffquantOptions> {
    explicit CuffquantSession(const CuffquantOptions& options) : RnaSeqSession(options, "Cuffquant", "Analyzing") {}
};
