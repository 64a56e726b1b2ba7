#include "Main/Chromatograms/CABIPlot.h"

#include "Main/Chromatograms/TraceBaseRestoreTask.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CItemDocument.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CTask.h"

#include <algorithm>
#include <memory>

// Follows a drag in the called-base band: the base under the mouse becomes the selection's end.
class CABIPlot::CalledBaseTracker : public CMouseTask {
public:
    explicit CalledBaseTracker(CABIPlot& plot) : plot_(plot) {}
    void KeepTracking(LongPoint* current, LongPoint* previous, LongPoint* start) override
    {
        (void)previous, (void)start;
        Follow(*current);
    }
    void EndTracking(LongPoint* current, LongPoint* previous, LongPoint* start) override
    {
        (void)previous, (void)start;
        Follow(*current);
    }

private:
    void Follow(LongPoint point)
    {
        plot_.DrawToTracePoint(&point);
        const std::int32_t base = plot_.NearestCalledBase(point.h);
        if (base >= 0 && base != plot_.end_) {
            plot_.SelectCalledBases(plot_.anchor_, base);
        }
    }
    CABIPlot& plot_;
};

CABIPlot::CABIPlot(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, SInt16 hSizing,
                   SInt16 vSizing)
    : CPanorama(enclosure, supervisor, width, height, 0, 0, hSizing, vSizing)
{
    SetAcceptsClicks(true);
}

CABIPlot::~CABIPlot() = default;

void CABIPlot::ShowFragment(CItemDocument* document, CPersistentAlignment* fragment)
{
    document_ = document;
    selecting_ = false;
    visibleKnown_ = false;
    if (fragment != fragment_.Get())
        fragment_ = HXCounted<CPersistentAlignment>::Share(fragment);
    peaks_.clear();
    sampleCount_ = 0;
    hasData_ = false;
    if (!fragment)
        return;
    CPersistentAlignmentData& data = *fragment->GetData();
    forward_ = !data.IsComplemented();
    COriginalData* original = data.HasChromatogram() ? data.GetOriginalData() : nullptr;
    if (!original || !original->HasTrace())
        return;
    sampleCount_ = original->GetSamplesPerChannel();
    // Only data the item can revert to gives called bases that line up with the fragment's.
    if (data.CanRevert())
        peaks_ = original->ReadCalledPositions();
    hasData_ = true;
}

std::int32_t CABIPlot::SampleX(std::int32_t sample) const
{
    return std::max<std::int32_t>(0, forward_ ? sample : sampleCount_ - sample);
}

std::int32_t CABIPlot::CalledBaseX(std::int32_t index) const
{
    if (index < 0 || index >= CountCalledBases())
        return 0;
    return SampleX(peaks_[std::size_t(index)]);
}

std::int32_t CABIPlot::NearestCalledBase(std::int32_t x) const
{
    const std::int32_t count = CountCalledBases();
    if (count == 0)
        return -1;
    // Peaks ascend along the called bases, so their x ascends when forward and descends reversed.
    std::int32_t low = 0, high = count - 1;
    while (low < high) {
        const std::int32_t middle = (low + high) / 2;
        const bool before = forward_ ? CalledBaseX(middle) < x : CalledBaseX(middle) > x;
        if (before)
            low = middle + 1;
        else
            high = middle;
    }
    std::int32_t best = low;
    for (const std::int32_t candidate : {low - 1, low + 1}) {
        if (candidate < 0 || candidate >= count)
            continue;
        const std::int32_t distance = std::abs(CalledBaseX(candidate) - x);
        const std::int32_t bestDistance = std::abs(CalledBaseX(best) - x);
        if (distance < bestDistance || (distance == bestDistance && candidate < best))
            best = candidate;
    }
    return best;
}

void CABIPlot::SelectCalledBases(std::int32_t anchor, std::int32_t end)
{
    const std::int32_t last = CountCalledBases() - 1;
    if (last < 0)
        return;
    anchor_ = std::clamp(anchor, 0, last);
    end_ = std::clamp(end, 0, last);
    selecting_ = true;
    InvalidateCalledBaseSelection();
}

void CABIPlot::EndCalledBaseSelection()
{
    if (!selecting_)
        return;
    selecting_ = false;
    InvalidateCalledBaseSelection();
}

void CABIPlot::UpdateVisibleRange(std::int32_t left, std::int32_t right, bool force)
{
    if (!force && visibleKnown_ && left == visibleLeft_ && right == visibleRight_)
        return;
    visibleLeft_ = left;
    visibleRight_ = right;
    visibleKnown_ = true;
    ++visibleRangeUpdates_;
    const std::int32_t count = CountCalledBases();
    firstVisible_ = 0;
    lastVisible_ = -1;
    if (count == 0)
        return;
    // The called bases' x ascend along the indices when forward and descend when reversed, so the
    // visible ones are one run, found by two binary searches.
    const auto firstIndexWhere = [&](auto&& predicate) {
        std::int32_t low = 0, high = count;
        while (low < high) {
            const std::int32_t middle = (low + high) / 2;
            if (predicate(CalledBaseX(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    std::int32_t first = 0, last = -1;
    if (forward_) {
        first = firstIndexWhere([&](std::int32_t x) { return x >= left; });
        last = firstIndexWhere([&](std::int32_t x) { return x > right; }) - 1;
    } else {
        first = firstIndexWhere([&](std::int32_t x) { return x <= right; });
        last = firstIndexWhere([&](std::int32_t x) { return x < left; }) - 1;
    }
    // Between two peaks the run is empty; widened, it still names the bases on either side.
    firstVisible_ = std::max(0, first - 2);
    lastVisible_ = std::min(count - 1, last + 2);
}

void CABIPlot::GetTraceFrame(LongRect* frame) { GetFrame(frame); }

void CABIPlot::GetBandRect(SInt16 kind, LongRect* band)
{
    LongRect frame;
    GetTraceFrame(&frame);
    std::int32_t top = 0, bottom = frame.bottom - frame.top;
    switch (kind) {
    case kCalledBaseBand: top = 22, bottom = 33; break;
    case kTopBand:
    case kTopBandToo: top = 0, bottom = 21; break;
    case kHeaderBand: top = 0, bottom = 12; break;
    case kAboveTraces: top = 0, bottom = 32; break;
    case kTraceArea: top = 32; break;
    case kBelowTopBand: top = 21; break;
    default: break;
    }
    *band = LongRect{frame.top + top, frame.left + 1, frame.top + std::max(top, bottom), frame.right - 1};
}

void CABIPlot::InvalidateBand(SInt16 kind, bool drawNow)
{
    LongRect band;
    GetBandRect(kind, &band);
    TraceToDrawRect(&band);
    if (!drawNow) {
        InvalidateLongRect(&band);
        return;
    }
    Rect area;
    FrameToDrawingRect(&band, &area);
    DrawNow(&area);
}

void CABIPlot::DrawToTracePoint(LongPoint* point) { (void)point; }

void CABIPlot::TraceToDrawRect(LongRect* rect) { (void)rect; }

void CABIPlot::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)modifiers, (void)when;
    if (!hasData_)
        return;
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    LongPoint trace = framePoint;
    DrawToTracePoint(&trace);
    LongRect frame;
    GetTraceFrame(&frame);
    const std::int32_t y = trace.v - frame.top;
    if (y < kCalledBaseBandTop || y > kCalledBaseBandBottom || CountCalledBases() == 0) {
        EndCalledBaseSelection();
        return;
    }
    const std::int32_t base = NearestCalledBase(trace.h);
    SelectCalledBases(base, base);
    CalledBaseTracker tracker(*this);
    LongRect pin;
    GetFrame(&pin);
    TrackMouse(&tracker, &framePoint, &pin);
}

bool CABIPlot::CanRestoreCalledBases()
{
    if (!selecting_ || !hasData_ || !fragment_ || !fragment_->GetData()->CanRevert())
        return false;
    if (IsWholeTrace()) {
        const CPersistentAlignment* parent = fragment_->GetParent();
        if (parent && parent->IsContig())
            return false;
    }
    return true;
}

void CABIPlot::EnableCommands()
{
    CPanorama::EnableCommands();
    if (!gBartender || !selecting_)
        return;
    for (const long command : {cmdSelectAllCalledBases, cmdEndCalledBaseSelection, cmdExtendToTraceStart, cmdExtendToTraceEnd})
        gBartender->EnableCommand(command);
    if (CanRestoreCalledBases())
        gBartender->EnableCommand(cmdRestoreCalledBases);
}

void CABIPlot::HandleCommand(long command)
{
    const std::int32_t last = CountCalledBases() - 1;
    if (!selecting_ || !hasData_) {
        CPanorama::HandleCommand(command);
        return;
    }
    // Display order: the trace's start is its left end, the last called base for a reversed read.
    const std::int32_t displayFirst = forward_ ? 0 : last;
    const std::int32_t displayLast = forward_ ? last : 0;
    switch (command) {
    case cmdSelectAllCalledBases: SelectCalledBases(displayFirst, displayLast); break;
    case cmdEndCalledBaseSelection: EndCalledBaseSelection(); break;
    case cmdExtendToTraceStart: SelectCalledBases(displayFirst, forward_ ? GetSelectionEnd() : GetSelectionStart()); break;
    case cmdExtendToTraceEnd: SelectCalledBases(forward_ ? GetSelectionStart() : GetSelectionEnd(), displayLast); break;
    case cmdRestoreCalledBases: {
        if (!CanRestoreCalledBases())
            break;
        auto task = std::make_unique<CTraceBaseRestoreTask>();
        task->InitTraceBaseRestoreTask();
        task->RestoreSelectedBases(this);
        task.reset();
        // Nothing of the restore is left to undo, nor is the task the document had before.
        if (document_)
            document_->PostEditTask(nullptr);
        else
            PostEditTask(nullptr);
        break;
    }
    default: CPanorama::HandleCommand(command); break;
    }
}
