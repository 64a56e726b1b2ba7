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
