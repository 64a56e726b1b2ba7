// Multiplexed runs: the reads binned by barcode into a private bins folder, then the tool's
// ordinary service run on one bin after the other, every bin's result items collected. The bins
// monitor drives the steps: BinReads once; then, while the bins have a current bin and the run was
// not cancelled, RunCurrentBin, CollectResults, NextBin.
//
// The bins folder (<temporary folder>/Bins<16 hex digits>) is removed in the background when the
// service goes. Binning runs on the main thread; a bin's tool run waits as the monitor does.
#pragma once

#include "Main/ToolFrontEnds/Services/BinnedOptions.h"
#include "Main/ToolFrontEnds/Services/Binning.h"
#include "Main/ToolFrontEnds/Services/MappingServices.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"

#include <memory>
#include <string>

class BasicBinsService {
public:
    BasicBinsService(const ReadsInput& reads, const Path& barcodesFile);
    virtual ~BasicBinsService();
    BasicBinsService(const BasicBinsService&) = delete;
    BasicBinsService& operator=(const BasicBinsService&) = delete;

    virtual std::string ToolName() const = 0;

    // Throws what the binning throws (the text follows "Binning of reads failed: ").
    void BinReads();
    // Runs the current bin's service to its end; throws the run's failure.
    void RunCurrentBin();
    void NextBin();
    void CollectResults();
    void Cancel();
    bool Cancelled() const { return fCancelled; }
    // The current bin's run log: its run folder / tool name + ".log".
    Path CurrentLogFile() const;
    const ResultItemList& Results() const { return fResults; }
    const Bins& GetBins() const { return fBins; }
    const Path& BinsFolder() const { return fBinsFolder; }
    BasicDataService* CurrentService() const { return fService.get(); }
    const ReadsInput& MultiplexedReads() const { return fReads; }
    const Path& BarcodesFile() const { return fBarcodesFile; }

protected:
    virtual std::unique_ptr<BasicDataService> MakeBinService() = 0;
    BinRecord CurrentBinRecord() const;

    Bins fBins;

private:
    Path fBinsFolder;
    ReadsInput fReads;
    Path fBarcodesFile;
    std::unique_ptr<BasicDataService> fService;
    ResultItemList fResults;
    volatile bool fCancelled = false;
};

class BwaMemBins : public BasicBinsService {
public:
    BwaMemBins(const BinnedBwaMemOptions& options, HXCounted<CPersistentAlignment> reference);
    std::string ToolName() const override { return BwaMemOptions::DefaultName(); }

protected:
    std::unique_ptr<BasicDataService> MakeBinService() override;

private:
    BinnedBwaMemOptions fOptions;
    HXCounted<CPersistentAlignment> fReference;
};

class VelvetBins : public BasicBinsService {
public:
    explicit VelvetBins(const BinnedVelvetOptions& options);
    std::string ToolName() const override { return "Velvet"; }

protected:
    std::unique_ptr<BasicDataService> MakeBinService() override;

private:
    BinnedVelvetOptions fOptions;
};

class GsnapBins : public BasicBinsService {
public:
    GsnapBins(const BinnedGsnapOptions& options, HXCounted<CPersistentAlignment> reference);
    std::string ToolName() const override { return "GSNAP"; }

protected:
    std::unique_ptr<BasicDataService> MakeBinService() override;

private:
    BinnedGsnapOptions fOptions;
    HXCounted<CPersistentAlignment> fReference;
};
