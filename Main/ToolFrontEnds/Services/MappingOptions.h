// The options of the read mappers: the GSNAP and BWA-MEM options, each with the reads input every
// next-generation tool takes (ReadsInput), their texts for run notes and their preferences (the
// user's last choices, shared keys: "SAMinsertThreshold" and "ViewGsnapResultsUsing" serve both
// mappers).
//
// An empty database or index path means a temporary one, built from a project item chosen as the
// reference. Values are not range-checked here; the dialogs accept what the tools accept.
#pragma once

#include "Main/ToolFrontEnds/ServiceOptions.h"
#include "Main/Translation/Dialogs/ReadsInput.h"

#include <cstdint>
#include <string>

class GsnapOptions : public ServiceOptions {
public:
    GsnapOptions(const Path& inputFolder, const Path& databasePath, const ReadsInput& reads, const Path& snpFile,
                 std::int32_t viewer, std::int32_t qualityEncoding, std::int32_t analysisType,
                 std::int32_t unalignedReadsOption, std::uint32_t insertThreshold, const ServiceSettings& settings);

    Path ToolFolder() const override { return RootFolder() / "GSNAP"; }
    // Stores the choices as the user's defaults (a no-op without a preference store).
    void SaveAsDefaults() override;
    std::string Describe() const override;

    // The stored choices, in a new run under `rootFolder`; reads, database and SNP file empty.
    static GsnapOptions FromPreferences(const Path& rootFolder);
    // Puts the default document's encoding, analysis, unaligned-reads choice and insert threshold
    // over the stored ones, and with `viewerToo` its viewer; no-op without a store.
    static void ResetPreferencesToDefaults(bool viewerToo);

    const Path& DatabasePath() const { return fDatabasePath; }
    const ReadsInput& Reads() const { return fReads; }
    const Path& SnpFile() const { return fSnpFile; }
    std::uint32_t GetSamInsertThreshold() const { return fInsertThreshold; }
    std::int32_t Viewer() const { return fViewer; }
    std::int32_t QualityEncoding() const { return fQualityEncoding; }
    std::int32_t AnalysisType() const { return fAnalysisType; }
    std::int32_t GetUnalignedReadsOption() const { return fUnalignedReadsOption; }
    bool UsesPersistentDatabase() const { return !fDatabasePath.empty(); }

private:
    Path fDatabasePath;
    ReadsInput fReads;
    Path fSnpFile;
    std::uint32_t fInsertThreshold;
    std::int32_t fViewer;
    std::int32_t fQualityEncoding;
    std::int32_t fAnalysisType;
    std::int32_t fUnalignedReadsOption;
};

class BwaMemOptions : public ServiceOptions {
public:
    BwaMemOptions(const Path& inputFolder, const Path& indexPath, const ReadsInput& reads, std::int32_t matchScore,
                  std::int32_t mismatchPenalty, std::int32_t gapOpenPenalty, std::int32_t gapExtensionPenalty,
                  std::int32_t insertFilter, std::int32_t viewResultsUsing, const ServiceSettings& settings);

    static constexpr const char* DefaultName() { return "BWA"; }
    Path ToolFolder() const override { return RootFolder() / DefaultName(); }
    void SaveAsDefaults() override;
    std::string Describe() const override;
    static BwaMemOptions FromPreferences(const Path& rootFolder);
    // Puts the default document's four scores and insert filter over the stored ones, and with
    // `viewerToo` its viewer as well; no-op without a store.
    static void ResetPreferences(bool viewerToo);

    const Path& GetIndexPath() const { return fIndexPath; }
    const ReadsInput& GetReads() const { return fReads; }
    std::int32_t GetMatchScore() const { return fMatchScore; }
    std::int32_t GetMismatchPenalty() const { return fMismatchPenalty; }
    std::int32_t GetGapOpenPenalty() const { return fGapOpenPenalty; }
    std::int32_t GetGapExtensionPenalty() const { return fGapExtensionPenalty; }
    std::int32_t GetInsertFilter() const { return fInsertFilter; }
    std::int32_t GetViewResultsUsing() const { return fViewResultsUsing; }
    bool UsesPersistentIndex() const { return !fIndexPath.empty(); }
    std::string ReadsFromPhrase() const { return fReads.SourcesPhrase(); }

private:
    Path fIndexPath;
    ReadsInput fReads;
    std::int32_t fMatchScore;
    std::int32_t fMismatchPenalty;
    std::int32_t fGapOpenPenalty;
    std::int32_t fGapExtensionPenalty;
    std::int32_t fInsertFilter;
    std::int32_t fViewResultsUsing;
};
