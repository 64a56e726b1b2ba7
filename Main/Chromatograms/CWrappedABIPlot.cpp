#include "Main/Chromatograms/CWrappedABIPlot.h"

#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPrinter.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {
// A selected letter, drawn in white on a block of the letters' colour.
constexpr RGBColor kInvertedLetter = {0xFFFF, 0xFFFF, 0xFFFF};
} // namespace

CWrappedABIPlot::CWrappedABIPlot(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, Trace trace,
                                 std::int32_t rowSamples)
    : CABIPlot(enclosure, supervisor, width, height, kSizeElastic, kSizeElastic), trace_(std::move(trace))
{
    const std::int32_t samples = SampleCount();
    rowSamples_ = rowSamples > 0 ? rowSamples : std::max(samples, 1);
    LongRect bounds{0, 0, CountRows() * kRowHeight, rowSamples_};
    SetBounds(&bounds);
}

std::int32_t CWrappedABIPlot::SampleCount() const
{
    std::size_t samples = 0;
    for (const auto& channel : trace_.channels)
        samples = std::max(samples, channel.size());
    return std::int32_t(samples);
}

std::int32_t CWrappedABIPlot::CountRows() const
{
    return std::max<std::int32_t>(1, (SampleCount() + rowSamples_ - 1) / rowSamples_);
}

void CWrappedABIPlot::Draw(const Rect* area)
{
    const std::int32_t rows = CountRows();
    std::int32_t firstRow = 0, lastRow = rows - 1;
    if (area) {
        firstRow = std::clamp<std::int32_t>(area->top / kRowHeight, 0, rows - 1);
        lastRow = std::clamp<std::int32_t>(area->bottom / kRowHeight, 0, rows - 1);
    }
    RGBColor saved;
    GetForeColor(&saved);
    // Every trace is drawn to one height whatever its instrument's units: the normaliser (its
    // tenth-highest called peak) reaches 75 pixels at 100%.
    const double factor = TraceVerticalFactor(kRowHeight, trace_.normaliser, kTraceFullScale);
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        const std::int32_t first = row * rowSamples_;
        const std::int32_t baseline = row * kRowHeight + kRowHeight - 1;
        const std::int32_t bandTop = row * kRowHeight + kTracePlotTracesTop;
        for (std::size_t c = 0; c < 4; ++c) {
            const std::vector<std::uint16_t>& channel = trace_.channels[c];
            const std::int32_t end = std::min<std::int32_t>(first + rowSamples_, std::int32_t(channel.size()));
            if (end <= first)
                continue;
            ForeColor(TraceChannelColour(int(c)));
            for (std::int32_t s = first; s < end; ++s) {
                const auto h = SInt16(s - first);
                const auto v = SInt16(TraceSampleY(baseline, bandTop, channel[std::size_t(s)], factor));
                if (s == first)
                    MoveTo(h, v);
                else
                    LineTo(h, v);
            }
        }
        if (!showBases_)
            continue;
        // The plot's called bases are the trace's, index for index (both read the original
        // data's called positions), so the selection picks the trace's letters directly.
        const std::size_t letters = std::min(trace_.peaks.size(), trace_.bases.size());
        const bool highlight = IsSelectingCalledBases() && !printing_;
        const auto selected = [&](std::size_t b) {
            return highlight && std::int32_t(b) >= GetSelectionStart() && std::int32_t(b) <= GetSelectionEnd();
        };
        const auto inRow = [&](std::size_t b) {
            return trace_.peaks[b] >= first && trace_.peaks[b] < first + rowSamples_;
        };
        // One block under the row's selected letters, so that neighbouring cells that overlap
        // are not inverted twice.
        std::int32_t left = rowSamples_, right = 0;
        for (std::size_t b = 0; b < letters; ++b)
            if (selected(b) && inRow(b)) {
                const std::int32_t h = trace_.peaks[b] - first;
                left = std::min(left, h);
                right = std::max(right, h + CharWidth(SInt16(std::uint8_t(trace_.bases[b]))));
            }
        RGBForeColor(&saved);
        if (left < right) {
            const Rect block{SInt16(row * kRowHeight), SInt16(left), SInt16(row * kRowHeight + kBaseBand), SInt16(right)};
            PaintRect(&block);
        }
        for (std::size_t b = 0; b < letters; ++b) {
            if (!inRow(b))
                continue;
            if (selected(b))
                RGBForeColor(&kInvertedLetter);
            else
                ForeColor(CalledBaseColour(trace_.bases[b]));
            MoveTo(SInt16(trace_.peaks[b] - first), SInt16(row * kRowHeight + kBaseBand - 4));
            DrawChar(SInt16(std::uint8_t(trace_.bases[b])));
        }
    }
    RGBForeColor(&saved);
}

void CWrappedABIPlot::DrawToTracePoint(LongPoint* point)
{
    const std::int32_t row = std::max<std::int32_t>(0, point->v / kRowHeight);
    const std::int32_t inRow = point->v - row * kRowHeight;
    const std::int32_t sample = row * rowSamples_ + std::clamp<std::int32_t>(point->h, 0, rowSamples_ - 1);
    point->h = SampleX(sample);
    point->v = inRow < kBaseBand ? kCalledBaseBandTop + inRow * 10 / kBaseBand : 34 + (inRow - kBaseBand);
}

void CWrappedABIPlot::TraceToDrawRect(LongRect* rect)
{
    const auto rowY = [](std::int32_t y) {
        if (y <= kCalledBaseBandTop)
            return std::int32_t(0);
        if (y < 34)
            return std::min<std::int32_t>(kBaseBand, (y - kCalledBaseBandTop) * kBaseBand / 10 + 1);
        return std::min<std::int32_t>(kRowHeight, kBaseBand + (y - 34));
    };
    // Trace x back to samples (x runs backwards for a reversed fragment), then to rows.
    std::int32_t first = IsShownForward() ? rect->left : GetSampleCount() - rect->right;
    std::int32_t last = IsShownForward() ? rect->right : GetSampleCount() - rect->left;
    first = std::clamp<std::int32_t>(first, 0, std::max(SampleCount() - 1, 0));
    last = std::clamp<std::int32_t>(last, first, std::max(SampleCount() - 1, 0));
    const std::int32_t firstRow = first / rowSamples_, lastRow = last / rowSamples_;
    const std::int32_t top = rowY(rect->top), bottom = rowY(rect->bottom);
    if (firstRow == lastRow)
        *rect = LongRect{firstRow * kRowHeight + top, first - firstRow * rowSamples_, firstRow * kRowHeight + bottom,
                         last - firstRow * rowSamples_ + 1};
    else
        *rect = LongRect{firstRow * kRowHeight + top, 0, lastRow * kRowHeight + bottom, rowSamples_};
    if (bottom <= top)
        rect->bottom = rect->top;
}

void CWrappedABIPlot::InvalidateCalledBaseSelection()
{
    for (std::int32_t row = 0; row < CountRows(); ++row) {
        const LongRect letters{row * kRowHeight, 0, row * kRowHeight + kBaseBand, rowSamples_};
        InvalidateLongRect(&letters);
    }
}

void CWrappedABIPlot::GetTraceFrame(LongRect* frame)
{
    *frame = LongRect{0, 0, kRowHeight, SampleCount()};
}

std::uint8_t CWrappedABIPlot::Print(CPrinter* printer, bool withBases)
{
    if (!printer)
        return 0;
    const bool shown = showBases_;
    showBases_ = withBases;
    printing_ = true;
    try {
        printer->DoPrint();
    } catch (...) {
        showBases_ = shown;
        printing_ = false;
        throw;
    }
    showBases_ = shown;
    printing_ = false;
    return 1;
}
