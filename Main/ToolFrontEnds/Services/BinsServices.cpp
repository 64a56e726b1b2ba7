/*
 * Steps a tool over the barcode bins with one live service at a time. BinReads and NextBin
 * position fBins, then ask the derived class's MakeBinService for a service on the bin now
 * current; a null service means there is none. RunCurrentBin, CollectResults and CurrentLogFile
 * all work on that service, so results and log path must be taken before NextBin destroys it. Once
 * set, the cancel flag is not cleared here.
 */
#include "Main/ToolFrontEnds/Services/BinsServices.h"

#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"

// Stores the inputs and picks a unique folder name. The first service has to wait for BinReads,
// because a virtual call from this constructor would not reach the derived class.
BasicBinsService::BasicBinsService(const ReadsInput& reads, const Path& barcodesFile)
    : fBinsFolder(TemporaryFolderPath() / ("Bins" + Path::uniqueName().utf8())), fReads(reads), fBarcodesFile(barcodesFile)
{
}

BasicBinsService::~BasicBinsService()
{
    (void)RemoveFolderLater(fBinsFolder, 0, 120);
}

void BasicBinsService::BinReads()
{
    // fBins and the service are replaced only after the binning returns, so a throw leaves both as
    // they were.
    Bins bins = binReadsByBarcode(fBinsFolder, fReads, fBarcodesFile, fCancelled);
    fBins = bins;
    fService.reset();
    if (fBins.hasCurrent())
        fService = MakeBinService();
}

void BasicBinsService::RunCurrentBin()
{
    if (!fService)
        return;
    // A cancel reported through the callback lands in the same flag as Cancel(), so Cancelled()
    // answers for both.
    RunServiceToItsEnd(*fService, {}, [this] { fCancelled = true; });
}

void BasicBinsService::NextBin()
{
    // The order matters: the old service goes while its bin is still current, and MakeBinService
    // reads whichever bin next() has made current.
    fService.reset();
    fBins.next();
    if (fBins.hasCurrent())
        fService = MakeBinService();
}

void BasicBinsService::CollectResults()
{
    if (!fService)
        return;
    // Items are appended and null ones skipped; a second call for the same bin would add its items
    // again.
    for (const auto& item : fService->ResultItems())
        if (item)
            fResults.push_back(item);
}

void BasicBinsService::Cancel()
{
    // Set even when no service exists, so a cancel between bins is still recorded.
    fCancelled = true;
    if (fService)
        fService->Cancel();
}

Path BasicBinsService::CurrentLogFile() const
{
    return fService ? fService->RunFolder() / (fService->ToolName() + ".log") : Path();
}

BinRecord BasicBinsService::CurrentBinRecord() const
{
    // Needs a current bin; the MakeBinService overrides check hasCurrent() before they call this.
    return BinRecord{fBins.originalReads(), fBins.current().mid, fBins.current().barcode};
}

BwaMemBins::BwaMemBins(const BinnedBwaMemOptions& options, HXCounted<CPersistentAlignment> reference)
    : BasicBinsService(options.GetReads(), options.MidFile()), fOptions(options), fReference(std::move(reference))
{
}

std::unique_ptr<BasicDataService> BwaMemBins::MakeBinService()
{
    if (!fBins.hasCurrent())
        return nullptr;
    BwaMemOptions binOptions(fOptions.InputFolder(), fOptions.GetIndexPath(), fBins.currentReads(), fOptions.GetMatchScore(),
                             fOptions.GetMismatchPenalty(), fOptions.GetGapOpenPenalty(), fOptions.GetGapExtensionPenalty(),
                             fOptions.GetInsertFilter(), fOptions.GetViewResultsUsing(), ServiceSettings("BWA", fOptions.RootFolder()));
    // The reference is passed on without being moved from, since the next bin's service needs it
    // too.
    return std::make_unique<BinnedBwaMemService>(binOptions, fReference, CurrentBinRecord());
}

GsnapBins::GsnapBins(const BinnedGsnapOptions& options, HXCounted<CPersistentAlignment> reference)
    : BasicBinsService(options.Reads(), options.MidFile()), fOptions(options), fReference(std::move(reference))
{
}

std::unique_ptr<BasicDataService> GsnapBins::MakeBinService()
{
    if (!fBins.hasCurrent())
        return nullptr;
    GsnapOptions binOptions(fOptions.InputFolder(), fOptions.DatabasePath(), fBins.currentReads(), fOptions.SnpFile(),
                            fOptions.Viewer(), fOptions.QualityEncoding(), fOptions.AnalysisType(),
                            fOptions.GetUnalignedReadsOption(), fOptions.GetSamInsertThreshold(),
                            ServiceSettings("GSNAP", fOptions.RootFolder()));
    return std::make_unique<BinnedGsnapService>(binOptions, fReference, CurrentBinRecord());
}

VelvetBins::VelvetBins(const BinnedVelvetOptions& options)
    : BasicBinsService(options.Reads(), options.MidFile()), fOptions(options)
{
}

std::unique_ptr<BasicDataService> VelvetBins::MakeBinService()
{
    if (!fBins.hasCurrent())
        return nullptr;
    VelvetOptions binOptions(fOptions.InputFolder(), fBins.currentReads(), fOptions.HashLength(), fOptions.IsStrandSpecific(),
                             fOptions.Viewer(), ServiceSettings("Velvet", fOptions.RootFolder()));
    const BinRecord bin = CurrentBinRecord();
    // A Velvet service makes its options the defaults as it is made, the viewer among them; the
    // "with MID" form offers no viewer, so the one the user chose last is kept, as the run's own
    // options keep it.
    std::unique_ptr<BasicDataService> service;
    SaveKeepingViewerPreference(
        [&] { service = std::make_unique<BinnedVelvetService>(binOptions, bin.unbinnedReads, bin.mid, bin.barcode); });
    return service;
}
