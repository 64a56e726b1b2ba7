#include "Main/Chromatograms/CTraceDoc.h"

#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/SmarterPrinter.h"

namespace {
constexpr std::int16_t kNoChromatogram = 10012;
constexpr SInt16 kWidth = 600, kHeight = 2 * CWrappedABIPlot::kRowHeight;
} // namespace

void CTraceDoc::ITraceDoc(bool horizontalScroll, bool stayHidden)
{
    CPersistentAlignmentData& data = *GetItem().GetData();
    COriginalData* original = data.HasChromatogram() ? data.GetOriginalData() : nullptr;
    if (!original || !original->HasTrace())
        throw CException(kNoChromatogram);
    CWrappedABIPlot::Trace trace;
    const std::int32_t samples = original->GetSamplesPerChannel();
    for (std::int32_t channel = 0; channel < 4; ++channel) {
        std::vector<std::uint16_t>& values = trace.channels[std::size_t(channel)];
        values.assign(std::size_t(samples), 0);
        std::int32_t read = 0;
        if (const std::int16_t error = original->ReadTraceChannel(channel, 0, samples, read, values.data()))
            throw CException(error);
        values.resize(std::size_t(read));
    }
    trace.peaks = original->ReadCalledPositions();
    trace.normaliser = TraceNormaliser(*original);
    std::vector<std::uint8_t> codes = original->ReadBases();
    if (!codes.empty())
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    trace.bases.assign(codes.begin(), codes.end());

    hidden_ = stayHidden;
    MakeItemWindow(kWidth, kHeight, Rect{}, GetItem().GetName());
    auto* plot = new CWrappedABIPlot(window_, this, kWidth, kHeight, std::move(trace), horizontalScroll ? 0 : kWidth);
    SetMainPane(plot);
    // The window is the plot's document: a restore refreshes it, and its chain drops the
    // application's undoable task afterwards.
    plot->ShowFragment(this, &GetItem());
}

CWrappedABIPlot* CTraceDoc::GetPlot() const
{
    return dynamic_cast<CWrappedABIPlot*>(GetMainPane());
}

void CTraceDoc::MakePrinter() { printer_ = new CSmarterPrinter(this); }

bool CTraceDoc::PrintItemWindow(std::int16_t flag)
{
    CWrappedABIPlot* plot = GetPlot();
    if (!plot)
        return false;
    PrepareForPrinting(true);
    // The program's printer is the one this document made for itself.
    if (!printer_ || printer_->GetDocument() != this)
        return false;
    return plot->Print(printer_, flag != 0) != 0;
}
