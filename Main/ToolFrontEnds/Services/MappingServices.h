// The read-mapping services of GSNAP and BWA-MEM. Against a persistent database or index the run
// only writes its run folder. Against a temporary one, the bridge maps the reads to a copy of a
// project item, runs the SAM consensus tool and calls back: the service then reads the consensus
// ("consensus.bin") and the insertions ("Inserts.txt") from the run's working folder, splices the
// insertions that enough reads carry into a new consensus fragment, opens equally long gap runs
// in the reference copy, and after the run hands back one contig of the two.
//
// The callback comes through one process-wide target (the last mapping service made), delivered
// on the main thread by the run monitor. Run files are outside input: a consensus file shorter
// than its header, insertions out of order or outside the covered range are refused record by
// record (never read or written past a buffer); an insert list that is not our archive throws,
// and the run ends failed.
#pragma once

#include "Main/ToolFrontEnds/Services/BasicService.h"
#include "Main/ToolFrontEnds/Services/MappingOptions.h"

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Gsnap {
// One entry of "Inserts.txt": bases inserted before a reference position, and how many reads carry them.
struct Inserted {
    std::uint64_t position = 0;
    std::uint64_t count = 0;
    std::string bases; // one base code per inserted position

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & position & count & bases;
    }
};
} // namespace Gsnap

struct ConsensusRun {
    std::int32_t first = 0;
    std::int32_t end = 0;
    std::vector<std::uint8_t> consensus;     // the covered bases with the kept insertions spliced in
    std::vector<Gsnap::Inserted> insertions; // the kept insertions, ascending, inside [first, end]
    bool IsEmpty() const { return first == end; }
};

// The insertions of at least `threshold` reads. Throws std::runtime_error for an insert list that
// is missing or not our archive.
std::vector<Gsnap::Inserted> ReadKeptInsertions(const Path& insertsFile, std::uint32_t threshold);
// A list whose record count or inserted run is longer than the list's own bytes.
struct InsertListDamaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The same over a stream of `streamBytes` bytes: InsertListDamaged for counts and lengths beyond
// them (checked before anything is allocated), Boost's archive_exception for malformed text.
std::vector<Gsnap::Inserted> ReadKeptInsertions(std::istream& in, std::uintmax_t streamBytes, std::uint32_t threshold);
// consensus.bin with the insertions spliced in; an unreadable file or equal header values give an
// empty run, a file shorter than its header its bases up to where it ends.
ConsensusRun ReadConsensusRun(const Path& consensusFile, const std::vector<Gsnap::Inserted>& insertions);
// The reference's bases with a gap run before each insertion's position (positions past the end
// are refused).
std::vector<std::uint8_t> PaddedReference(const std::vector<std::uint8_t>& reference,
                                          const std::vector<Gsnap::Inserted>& insertions);

class ReadMappingService : public BasicDataService {
public:
    ~ReadMappingService() override;
    ReadMappingService(const ReadMappingService&) = delete;
    ReadMappingService& operator=(const ReadMappingService&) = delete;

    void CheckForFailure() override;
    ResultItemList ResultItems() const override;

    // Called through the bridge's consensus-ready callback.
    void OnConsensusReady();
    // The copy of the reference made by Run (null before, and for persistent runs).
    CPersistentAlignment* ReferenceCopy() const;
    const std::vector<HXCounted<CPersistentAlignment>>& Results() const { return fResults; }

    virtual std::string ConsensusName(const std::string& name) const { return ToolName() + " Consensus To " + name; }
    virtual std::string ContigName(const std::string& name) const { return ToolName() + " Aligned To " + name; }
    virtual std::string NotesText(const std::string& date) const = 0;
    virtual std::string RunDescription() const = 0;

protected:
    explicit ReadMappingService(HXCounted<CPersistentAlignment> reference);
    virtual const ServiceOptions& Options() const = 0;
    virtual bool UsesPersistentReference() const = 0;
    virtual std::uint32_t InsertThreshold() const = 0;
    virtual bool YieldsNoItems() const { return false; }
    // Binned services mark the contig and its consensus with their bin's MID.
    virtual void MarkResultContig(CPersistentAlignment& /*contig*/) const {}
    // Makes the reference copy, the first result; its bases go to the bridge.
    void CopyReference(bool removeGaps);
    std::vector<std::uint8_t> ReferenceBases() const;
    std::string ReferenceName() const;
    std::string RunKeyLocationText() const;

    HXCounted<CPersistentAlignment> fReference;

private:
    HXCounted<CPersistentAlignment> BuildResultContig() const;

    std::vector<HXCounted<CPersistentAlignment>> fResults;
};

class GsnapService : public ReadMappingService {
public:
    GsnapService(const GsnapOptions& options, HXCounted<CPersistentAlignment> reference);
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return "GSNAP"; }
    std::string NotesText(const std::string& date) const override;
    std::string RunDescription() const override;
    std::string AnalysisSuffix() const;
    static void VerifyAvailable();
    const GsnapOptions& GetGsnapOptions() const { return fOptions; }

protected:
    const ServiceOptions& Options() const override { return fOptions; }
    bool UsesPersistentReference() const override { return fOptions.UsesPersistentDatabase(); }
    std::uint32_t InsertThreshold() const override { return fOptions.GetSamInsertThreshold(); }
    bool YieldsNoItems() const override { return fOptions.GetUnalignedReadsOption() == 4; }

private:
    GsnapOptions fOptions;
};

class BwaMemService : public ReadMappingService {
public:
    BwaMemService(const BwaMemOptions& options, HXCounted<CPersistentAlignment> reference);
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ToolName() const override { return BwaMemOptions::DefaultName(); }
    std::string NotesText(const std::string& date) const override;
    std::string RunDescription() const override;
    static void VerifyAvailable();

protected:
    const ServiceOptions& Options() const override { return fOptions; }
    bool UsesPersistentReference() const override { return fOptions.UsesPersistentIndex(); }
    std::uint32_t InsertThreshold() const override { return std::uint32_t(std::max(fOptions.GetInsertFilter(), 0)); }

private:
    BwaMemOptions fOptions;
};

// The bin a binned service runs on: the reads before binning, the bin's MID and barcode.
struct BinRecord {
    ReadsInput unbinnedReads;
    std::string mid;
    std::string barcode;
};

// The services of one bin of a multiplexed run: a run folder of their own (a new run name), and
// the bin's MID in names, notes and the attribute "MID".
class BinnedGsnapService : public GsnapService {
public:
    BinnedGsnapService(const GsnapOptions& options, HXCounted<CPersistentAlignment> reference, const BinRecord& bin);
    std::string ConsensusName(const std::string& name) const override { return fBin.mid + " " + GsnapService::ConsensusName(name); }
    std::string ContigName(const std::string& name) const override { return fBin.mid + " " + GsnapService::ContigName(name); }
    std::string NotesText(const std::string& date) const override;
    std::string RunDescription() const override;

protected:
    void MarkResultContig(CPersistentAlignment& contig) const override;

private:
    static GsnapOptions Renewed(GsnapOptions options);
    BinRecord fBin;
};

class BinnedBwaMemService : public BwaMemService {
public:
    BinnedBwaMemService(const BwaMemOptions& options, HXCounted<CPersistentAlignment> reference, const BinRecord& bin);
    std::string ConsensusName(const std::string& name) const override { return fBin.mid + " " + BwaMemService::ConsensusName(name); }
    std::string ContigName(const std::string& name) const override { return fBin.mid + " " + BwaMemService::ContigName(name); }
    std::string NotesText(const std::string& date) const override;
    std::string RunDescription() const override;

protected:
    void MarkResultContig(CPersistentAlignment& contig) const override;

private:
    static BwaMemOptions Renewed(BwaMemOptions options);
    BinRecord fBin;
};

// "December 18, 2026 01:02:03", the date form of run notes.
std::string RunNotesDate();
