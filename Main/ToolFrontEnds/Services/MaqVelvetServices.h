// The Maq and Velvet front ends, whose runs hand their result back as text: Maq's consensus
// (FASTQ), made into a consensus item that joins a copy of the reference in a new contig, and
// Velvet's contigs (FASTA), each a new sequence of the project. Both carry a note naming the tool,
// the reads and the run's external data location, and the run key as "ExternalDataKey".
//
// The result callback reaches the live service through one process-wide handler (the last Maq or
// Velvet service made); the run monitor delivers it on the main thread. Nothing a run produced
// joins the project until the command takes ResultItems after a finished run: a failed or
// cancelled run leaves the project as it was.
#pragma once

#include "Main/ToolFrontEnds/Services/BasicService.h"
#include "Main/ToolFrontEnds/Services/MappingOptions.h"

#include <cstdint>
#include <string>
#include <vector>

class MaqOptions : public ServiceOptions {
public:
    MaqOptions(const Path& inputFolder, const Path& readsFile1, const Path& readsFile2, std::int32_t viewer,
               std::int32_t analysisType, const ServiceSettings& settings);
    Path ToolFolder() const override { return RootFolder() / "Maq"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;
    static MaqOptions FromPreferences(const Path& rootFolder);
    // Puts the default document's analysis and viewer over the stored ones; no-op without a store.
    static void ResetPreferencesToDefaults();

    const Path& ReadsFile1() const { return fReadsFile1; }
    const Path& ReadsFile2() const { return fReadsFile2; }
    std::int32_t Viewer() const { return fViewer; }
    std::int32_t AnalysisType() const { return fAnalysisType; }

private:
    Path fReadsFile1;
    Path fReadsFile2;
    std::int32_t fViewer;
    std::int32_t fAnalysisType;
};

// The largest hash length the installed velveth takes: Debian builds Velvet with MAXKMERLENGTH 31,
// and velveth quietly shortens a longer one, so a run would not be what its description says.
constexpr std::int32_t kLargestVelvetHashLength = 31;

class VelvetOptions : public ServiceOptions {
public:
    VelvetOptions(const Path& inputFolder, const ReadsInput& reads, std::int32_t hashLength, bool strandSpecific,
                  std::int32_t viewer, const ServiceSettings& settings);
    Path ToolFolder() const override { return RootFolder() / "Velvet"; }
    void SaveAsDefaults() override;
    std::string Describe() const override;
    static VelvetOptions FromPreferences(const Path& rootFolder);
    // Puts the default document's hash length (at most the longest velveth takes) and strand
    // setting over the stored ones, and with `viewerToo` its viewer as well; no-op without a store.
    static void ResetPreferencesToDefaults(bool viewerToo);

    const ReadsInput& Reads() const { return fReads; }
    bool IsPaired() const { return fReads.isPaired; }
    std::int32_t HashLength() const { return fHashLength; }
    bool IsStrandSpecific() const { return fStrandSpecific; }
    std::int32_t Viewer() const { return fViewer; }

private:
    ReadsInput fReads;
    std::int32_t fHashLength;
    bool fStrandSpecific;
    std::int32_t fViewer;
};

// Base of the two services: the result handler they share.
class ToolResultService : public BasicDataService {
public:
    ~ToolResultService() override;
    virtual void OnResult(const char* begin, const char* end, const char* runKey) = 0;
    void CheckForFailure() override;

protected:
    ToolResultService();
};

class MaqService : public ToolResultService {
public:
    MaqService(const MaqOptions& options, HXCounted<CPersistentAlignment> reference);
    static void VerifyAvailable();
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return "Maq"; }
    ResultItemList ResultItems() const override;
    void OnResult(const char* begin, const char* end, const char* runKey) override;
    std::string NotesText(const std::string& date) const;
    const MaqOptions& Options() const { return fOptions; }
    const std::vector<HXCounted<CPersistentAlignment>>& Results() const { return fResults; }

private:
    MaqOptions fOptions;
    HXCounted<CPersistentAlignment> fReference;
    std::vector<HXCounted<CPersistentAlignment>> fResults;
};

class VelvetService : public ToolResultService {
public:
    // Makes the options the user's defaults, as creating a run does.
    explicit VelvetService(const VelvetOptions& options);
    static void VerifyAvailable();
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return "Velvet"; }
    ResultItemList ResultItems() const override { return fResults; }
    void OnResult(const char* begin, const char* end, const char* runKey) override;
    virtual std::string NotesText(const std::string& date) const;
    virtual std::string Description() const { return fOptions.Describe() + "\n"; }
    const VelvetOptions& Options() const { return fOptions; }

protected:
    VelvetOptions fOptions;
    std::vector<HXCounted<CPersistentAlignment>> fResults;
};

// Velvet on one bin of a multiplexed run: a run folder of its own, the bin's MID in the notes and
// the attribute "MID" on every result.
class BinnedVelvetService : public VelvetService {
public:
    BinnedVelvetService(const VelvetOptions& options, const ReadsInput& unbinnedReads, const std::string& mid,
                        const std::string& barcode);
    ResultItemList ResultItems() const override;
    std::string NotesText(const std::string& date) const override;
    std::string Description() const override;

private:
    static VelvetOptions Renewed(VelvetOptions options);
    ReadsInput fUnbinnedReads;
    std::string fMid;
    std::string fBarcode;
};

// Removes the item's leading and trailing runs of N (code 15, flag bits ignored) and moves it
// right by the leading run; an item of N only moves by its length and keeps no base.
void TrimConsensusNs(CPersistentAlignment& item);
