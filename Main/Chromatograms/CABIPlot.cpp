#include "Main/Chromatograms/CABIPlot.h"

#include "Main/Documents/CAlignmentDocument.h"

#include "Main/Chromatograms/CABIPlotController.h"
#include "Main/Chromatograms/TraceBaseRestoreTask.h"
#include "Main/Chromatograms/TraceDisplaySettings.h"
#include "Main/ContigEditor/CBaseDragTask.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CItemDocument.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CTask.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/ChromatogramPreferencePanes.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/UIExtensions/ContextMenus.h"

#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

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

// Follows a drag over the fragment's bases: the base under the mouse and the anchor base, with
// every base between them, become the item's selection.
class CABIPlot::FragmentBaseTracker : public CMouseTask {
public:
    FragmentBaseTracker(CABIPlot& plot, std::int32_t anchor) : plot_(plot), anchor_(anchor) {}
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
        const std::int32_t base = plot_.FragmentBaseAtPixel(point.h, 2);
        if (base >= 0)
            plot_.SelectFragmentBases(anchor_, base);
    }
    CABIPlot& plot_;
    std::int32_t anchor_;
};

// The plot as the contig editor's base drag sees it. The drag reads positions that grow with the
// fragment's index, so bases laid out right to left are shown to it mirrored.
class CABIPlot::BaseDragView : public TraceDragView {
public:
    explicit BaseDragView(CABIPlot& plot) : plot_(plot) {}
    Point MouseInPlot(Point global) override
    {
        plot_.Prepare();
        GlobalToLocal(&global);
        LongPoint point;
        plot_.DrawingToFramePoint(global, &point);
        plot_.DrawToTracePoint(&point);
        return Point{SInt16(std::clamp<std::int32_t>(point.v, -32000, 32000)), SInt16(Along(point.h))};
    }
    void VisibleRange(std::int32_t* left, std::int32_t* right) override
    {
        LongRect aperture;
        plot_.GetAperture(&aperture);
        LongPoint first{aperture.top, aperture.left}, last{aperture.bottom - 1, aperture.right - 1};
        plot_.DrawToTracePoint(&first);
        plot_.DrawToTracePoint(&last);
        *left = std::min(Along(first.h), Along(last.h));
        *right = std::max(Along(first.h), Along(last.h));
    }
    void FrameTopBottom(std::int32_t* top, std::int32_t* bottom) override
    {
        LongRect frame;
        plot_.GetTraceFrame(&frame);
        *top = 0;
        *bottom = frame.bottom - frame.top;
    }
    std::int32_t NearestBase(std::int32_t x) override { return plot_.FragmentBaseAtPixel(Along(x), 2); }
    std::int32_t BaseX(std::int32_t base) override { return Along(plot_.FragmentBaseX(base)); }
    void SetMovingBases(bool moving) override
    {
        plot_.SetMovingBases(moving);
        // The drag runs its own loop, where no update event comes: the letters show the move now.
        if (!moving)
            plot_.InvalidateBand(kAboveTraces, true);
    }

private:
    // Trace x and the drag's x are the same where the bases' x ascend along the fragment, and
    // mirrored (within 16 bits) where they descend.
    std::int32_t Along(std::int32_t x) const
    {
        x = std::clamp<std::int32_t>(x, -32000, 32000);
        return plot_.FragmentBasesAscend() ? x : 32000 - x;
    }
    CABIPlot& plot_;
};

CABIPlot::CABIPlot(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, SInt16 hSizing,
                   SInt16 vSizing)
    : CPanorama(enclosure, supervisor, width, height, 0, 0, hSizing, vSizing)
{
    SetAcceptsClicks(true);
}

CABIPlot::~CABIPlot()
{
    if (controller_)
        controller_->ForgetPlot();
    Watch(nullptr);
}

void CABIPlot::Watch(CPersistentAlignment* fragment)
{
    CPersistentAlignment* contig = fragment ? fragment->GetParent() : nullptr;
    if (contig && !contig->IsContig())
        contig = nullptr;
    CDataToUIInterface* fragmentLink = fragment ? &fragment->Windows() : nullptr;
    CDataToUIInterface* contigLink = contig ? &contig->Windows() : nullptr;
    // The links stay valid while the items are held: the plot holds both.
    const auto follow = [this](CDataToUIInterface*& watched, CDataToUIInterface* link) {
        if (link == watched)
            return;
        if (watched)
            watched->Unsubscribe(this);
        watched = link;
        if (watched)
            watched->Subscribe(this);
    };
    follow(watchedFragment_, fragmentLink);
    follow(watchedContig_, contigLink);
    contig_ = HXCounted<CPersistentAlignment>::Share(contig);
}

void CABIPlot::ShowFragment(CAlignmentDocument* document, CPersistentAlignment* fragment)
{
    thrownAway_ = false;
    document_ = document;
    selecting_ = false;
    visibleKnown_ = false;
    if (fragment != fragment_.Get()) {
        const auto held = HXCounted<CPersistentAlignment>::Share(fragment);
        Watch(fragment);
        fragment_ = held;
    } else {
        Watch(fragment);
    }
    peaks_.clear();
    calledCodes_.clear();
    sampleCount_ = 0;
    hasData_ = false;
    if (!fragment)
        return;
    // The trace window shows every channel at 100%; a plot beside an editor takes what the
    // fragment's plots last used.
    const TraceDisplaySettings& settings = TraceSettingsOf(*fragment);
    hidden_ = IsWholeTrace() ? std::array<bool, 4>{} : settings.hidden;
    verticalScale_ = IsWholeTrace() || settings.verticalScale <= 0 ? std::int16_t(16) : settings.verticalScale;
    // The Chromatogram preferences page decides whether reversed traces swap their colours.
    complementColours_ = LegacyPreferenceRecord().traceComplementColours;
    CPersistentAlignmentData& data = *fragment->GetData();
    forward_ = !data.IsComplemented();
    COriginalData* original = data.HasChromatogram() ? data.GetOriginalData() : nullptr;
    horizontalScale_ = ScaleFromPreferences(original);
    visibleKnown_ = false;
    if (!original || !original->HasTrace())
        return;
    sampleCount_ = original->GetSamplesPerChannel();
    // Only data the item can revert to gives called bases that line up with the fragment's.
    if (data.CanRevert()) {
        peaks_ = original->ReadCalledPositions();
        calledCodes_ = original->ReadBases();
        calledCodes_.resize(peaks_.size(), 0);
    }
    hasData_ = true;
}

void CABIPlot::ForgetThrownAwayFragment()
{
    Watch(nullptr);
    fragment_ = HXCounted<CPersistentAlignment>();
    document_ = nullptr;
    selecting_ = false;
    hasData_ = false;
    peaks_.clear();
    calledCodes_.clear();
    sampleCount_ = 0;
    visibleKnown_ = false;
    thrownAway_ = true;
    InvalidateFrame();
}

std::int32_t CABIPlot::ScaleFromPreferences(COriginalData* original)
{
    if (LegacyPreferenceRecord().traceHorizontalScale == 1)
        return 1;
    // SCF traces (sources 1 and 4) may be drawn compressed to one pixel per sample.
    if (original && CPrefPane::Preferences().GetFlag(ContigChromatogramPane::kCompressKey)) {
        const std::uint8_t source = original->GetDBRecord()->GetSourceFormat();
        if (source == 1 || source == 4)
            return 1;
    }
    return 2;
}

std::int32_t CABIPlot::SampleX(std::int32_t sample) const
{
    return std::max<std::int32_t>(0, (forward_ ? sample : sampleCount_ - sample) * horizontalScale_);
}

void CABIPlot::SetHorizontalScale(std::int32_t scale)
{
    horizontalScale_ = scale == 2 ? 2 : 1;
    visibleKnown_ = false;
}

std::uint8_t CABIPlot::GetCalledBaseCode(std::int32_t index) const
{
    return index >= 0 && index < std::int32_t(calledCodes_.size()) ? calledCodes_[std::size_t(index)] : 0;
}

std::int32_t CABIPlot::CountFragmentBases() const
{
    return fragment_ ? std::max(fragment_->GetData()->GetStoredLength(false), 0) : 0;
}

std::int32_t CABIPlot::FragmentBaseX(std::int32_t index) const
{
    if (!hasData_ || index < 0 || index >= CountFragmentBases())
        return 0;
    const std::int32_t position = std::min<std::int32_t>(fragment_->GetData()->GetTracePositionAt(index, false), sampleCount_);
    return SampleX(position);
}

bool CABIPlot::FragmentBasesAscend() const
{
    // A read reverse-complemented in its contig has its bases, and their trace positions, in
    // reverse order as well as its trace mirrored, so its x ascend along the indices like a
    // forward read's; only the direction of the trace positions themselves tells.
    const std::int32_t count = CountFragmentBases();
    return count < 2 || FragmentBaseX(0) <= FragmentBaseX(count - 1);
}

std::int32_t CABIPlot::FragmentBaseAtPixel(std::int32_t x, int mode) const
{
    const std::int32_t count = CountFragmentBases();
    if (count == 0)
        return -1;
    // The bases' x run one way along the indices, so one binary search over them in display
    // order finds the first slot right of x.
    const bool ascending = FragmentBasesAscend();
    const auto indexAt = [&](std::int32_t slot) { return ascending ? slot : count - 1 - slot; };
    std::int32_t low = 0, high = count;
    while (low < high) {
        const std::int32_t middle = (low + high) / 2;
        if (FragmentBaseX(indexAt(middle)) > x)
            high = middle;
        else
            low = middle + 1;
    }
    const std::int32_t right = low, atOrLeft = low - 1;
    switch (mode) {
    case 0: return atOrLeft < 0 ? -1 : indexAt(atOrLeft);
    case 1: return right >= count ? count : indexAt(right);
    default: break;
    }
    if (atOrLeft < 0)
        return indexAt(0);
    if (right >= count)
        return indexAt(count - 1);
    const std::int32_t leftIndex = indexAt(atOrLeft), rightIndex = indexAt(right);
    const std::int32_t leftDistance = x - FragmentBaseX(leftIndex), rightDistance = FragmentBaseX(rightIndex) - x;
    if (leftDistance != rightDistance)
        return leftDistance < rightDistance ? leftIndex : rightIndex;
    return std::min(leftIndex, rightIndex);
}

void CABIPlot::SetVerticalScale(std::int16_t scale)
{
    scale = std::max<std::int16_t>(scale, 1);
    if (scale == verticalScale_)
        return;
    verticalScale_ = scale;
    if (fragment_ && !IsWholeTrace())
        TraceSettingsOf(*fragment_).verticalScale = scale;
    InvalidateTraces();
}

std::string CABIPlot::ZoomText() const
{
    if (verticalScale_ == 16 || verticalScale_ <= 0)
        return {};
    return std::to_string(1600 / verticalScale_) + "%";
}

bool CABIPlot::IsChannelHidden(int channel) const
{
    return channel >= 0 && channel < 4 && hidden_[std::size_t(channel)];
}

void CABIPlot::SetHiddenChannels(const std::array<bool, 4>& hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    InvalidateBand(kBelowTopBand, false);
}

void CABIPlot::SaveHiddenChannels()
{
    if (fragment_)
        TraceSettingsOf(*fragment_).hidden = hidden_;
}

std::int16_t CABIPlot::GetChannelShift(int channel) const
{
    if (!fragment_ || channel < 0 || channel > 3)
        return 0;
    return TraceSettingsOf(*fragment_).shifts[std::size_t(channel)];
}

int CABIPlot::DrawnChannel(int colourChannel) const
{
    // A reversed read shows the complementary strand: its A is the stored T, its C the stored G.
    if (forward_ || !complementColours_)
        return colourChannel;
    return 3 - colourChannel;
}

int CABIPlot::SelectedBaseChannel() const
{
    if (!selecting_ || anchor_ != end_)
        return -1;
    switch (GetCalledBaseCode(anchor_) & 0x3F) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

std::int32_t CABIPlot::ShiftStep(EventModifiers modifiers)
{
    int held = 0;
    for (const EventModifiers key : {EventModifiers(cmdKey), EventModifiers(shiftKey), EventModifiers(optionKey), EventModifiers(controlKey)})
        held += (modifiers & key) != 0;
    return held <= 1 ? 1 : 1 << (held - 1);
}

void CABIPlot::ShiftChannel(int channel, std::int32_t samples)
{
    if (!fragment_ || channel < 0 || channel > 3)
        return;
    std::int16_t& shift = TraceSettingsOf(*fragment_).shifts[std::size_t(channel)];
    shift = std::int16_t(std::clamp<std::int32_t>(shift + samples, -32768, 32767));
    InvalidateTraces();
    fragment_->BroadcastChange(kTraceDisplayChanged, this);
}

bool CABIPlot::HandleShiftKey(char character, std::uint8_t keyCode, EventModifiers modifiers)
{
    (void)character;
    const int channel = SelectedBaseChannel();
    if (!hasData_ || channel < 0 || (modifiers & controlKey) == 0)
        return false;
    std::int32_t step = ShiftStep(modifiers) * (keyCode == kRightArrowKey ? 1 : -1);
    ShiftChannel(channel, forward_ ? step : -step);
    return true;
}

std::string CABIPlot::PositionText(const CPosition& position)
{
    std::string text = std::to_string(position.GetWrappedBase());
    if (position.gapIndex != 0)
        text += "." + std::to_string(position.gapIndex);
    return text;
}

bool CABIPlot::IsLabelledPosition(const CPosition& position, bool firstBase)
{
    if (firstBase)
        return true;
    const std::int32_t number = position.GetWrappedBase();
    if (position.gapIndex == 0)
        return number == 1 || number % 10 == 0;
    return position.gapIndex == 1 || position.gapIndex % 10 == 0;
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
    if (!drawNow && !movingBases_) {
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
    (void)when;
    if (!hasData_)
        return;
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    LongPoint trace = framePoint;
    DrawToTracePoint(&trace);
    LongRect frame;
    GetTraceFrame(&frame);
    const std::int32_t y = trace.v - frame.top;
    const bool control = (modifiers & controlKey) != 0;
    // The whole trace stands alone in its window: a Command-click on its position labels is the
    // one on the window's title, which the plot's window answers with its path pop-up.
    if (IsWholeTrace() && (modifiers & cmdKey) && y >= 0 && y <= kHeaderBandBottom && document_) {
        Prepare();
        Point global = drawingPoint;
        LocalToGlobal(&global);
        (void)document_->TitleClick(nullptr, global);
        return;
    }
    CContigSelection* owner = OwnerContigSelection();
    // The header band stands for the whole read: the editor selects its row (Shift adds it).
    if (owner && !IsWholeTrace() && y <= kHeaderBandBottom && fragment_) {
        EndCalledBaseSelection();
        if (!(modifiers & shiftKey))
            owner->DeselectAll();
        owner->SelectRow(fragment_.Get());
        owner->RowSelectionChanged();
        RefreshSelection();
        return;
    }
    if (y < kCalledBaseBandTop || y > kCalledBaseBandBottom || CountCalledBases() == 0) {
        EndCalledBaseSelection();
        if ((modifiers & optionKey) && !control) {
            (void)DragFragmentBase(trace.h);
            return;
        }
        // Elsewhere the plot selects the fragment's bases, in its editor when one owns it.
        if ((!IsWholeTrace() && !owner) || !fragment_ || CountFragmentBases() == 0)
            return;
        const std::int32_t base = FragmentBaseAtPixel(trace.h, 2);
        std::int32_t first = 0, last = -1;
        const bool selected = OwnerSelectedBases(&first, &last);
        if (control) {
            // The menu is for the bases selected: a click outside them selects the one clicked.
            if (!selected || base < first || base > last)
                SelectFragmentBases(base, base);
            PopUpMenu(kFragmentBasesMenu, framePoint);
            return;
        }
        std::int32_t anchor = base;
        // Shift extends the selection from its end away from the click.
        if ((modifiers & shiftKey) && selected)
            anchor = base < first ? last : first;
        SelectFragmentBases(anchor, base);
        FragmentBaseTracker tracker(*this, anchor);
        LongRect pin;
        GetFrame(&pin);
        TrackMouse(&tracker, &framePoint, &pin);
        return;
    }
    // Shift extends an active selection of calls from its anchor; otherwise a new one starts,
    // unless Control asks for the menu of the calls already selected.
    if (!selecting_ || !(modifiers & shiftKey)) {
        const std::int32_t base = NearestCalledBase(trace.h);
        const bool inside = selecting_ && base >= GetSelectionStart() && base <= GetSelectionEnd();
        if (!control || !inside) {
            if (owner)
                owner->DeselectAll();
            for (CABIPlot* sibling : SiblingPlots())
                if (sibling != this)
                    sibling->EndCalledBaseSelection();
            SelectCalledBases(base, base);
        }
        if (control) {
            PopUpMenu(kCalledBasesMenu, framePoint);
            return;
        }
    }
    CalledBaseTracker tracker(*this);
    LongRect pin;
    GetFrame(&pin);
    TrackMouse(&tracker, &framePoint, &pin);
}

void CABIPlot::PopUpMenu(short menu, LongPoint framePoint)
{
    // The menu's items are enabled from the target's chain: the plot answers first.
    (void)BecomeTarget(true);
    try {
        (void)ShowContextMenu(menu, Point{SInt16(framePoint.v), SInt16(framePoint.h)}, this, this);
    } catch (const CException&) {
        SysBeep(1);
    }
}

CContigSelection* CABIPlot::OwnerContigSelection() const
{
    return document_ && fragment_ && contig_ && &document_->GetItem() == contig_.Get() ? document_->GetContigSelection() : nullptr;
}

bool CABIPlot::OwnerSelectedBases(std::int32_t* first, std::int32_t* last) const
{
    if (!fragment_)
        return false;
    if (CContigSelection* selection = OwnerContigSelection()) {
        const std::int16_t kind = selection->GetKind();
        if (kind != CContigSelection::kFragmentBases && kind != CContigSelection::kConsensus &&
            kind != CContigSelection::kOutsideFragment)
            return false;
        std::int32_t from = 0, to = -1;
        if (!selection->GetRangeInItem(fragment_.Get(), &from, &to, nullptr, nullptr))
            return false;
        *first = std::min(from, to);
        *last = std::max(from, to);
        return true;
    }
    if (fragment_->GetSelectionStart() >= fragment_->GetSelectionEnd())
        return false;
    *first = fragment_->GetSelectionStart();
    *last = fragment_->GetSelectionEnd() - 1;
    return true;
}

bool CABIPlot::IsSelectedAsWhole() const
{
    CContigSelection* selection = OwnerContigSelection();
    return selection && selection->IsRowSelected(fragment_.Get());
}

void CABIPlot::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (!source || (source != watchedFragment_ && source != watchedContig_)) {
        CPanorama::OnSourceChanged(source, reason, info);
        return;
    }
    if (source == watchedContig_) {
        if (reason == ChangeCode::kClosing) {
            // The contig goes, and with it the editor that owned the plot.
            watchedContig_->Unsubscribe(this);
            watchedContig_ = nullptr;
            contig_ = HXCounted<CPersistentAlignment>();
            document_ = nullptr;
            InvalidateFrame();
        }
        if (reason == ChangeCode::kClosing || reason == ChangeCode::kSelection) {
            EndCalledBaseSelection();
            RefreshSelection();
        }
        return;
    }
    switch (reason) {
    case ChangeCode::kClosing: ForgetThrownAwayFragment(); return;
    case ChangeCode::kSelection: RefreshSelection(); return;
    case ChangeCode::kContents:
    case ChangeCode::kPlacement: {
        if (!fragment_)
            return;
        // A read complemented in place turns its trace round: shown again, the other way.
        if (fragment_->GetData()->IsComplemented() == forward_) {
            const auto held = fragment_;
            ShowFragment(document_, held.Get());
        }
        visibleKnown_ = false;
        InvalidateFrame();
        if (controller_)
            controller_->Redraw();
        return;
    }
    case ChangeCode::kRenamed: InvalidateFrame(); return;
    case kTraceDisplayChanged: InvalidateTraces(); return;
    default: return;
    }
}

void CABIPlot::ScrollToBase(std::int32_t base)
{
    const std::int32_t count = CountFragmentBases();
    if (!hasData_ || count == 0)
        return;
    const std::int32_t before = std::clamp(base > 0 ? base - 1 : 0, 0, count - 1);
    LongRect bounds, aperture;
    GetBounds(&bounds);
    GetAperture(&aperture);
    std::int32_t h = 0, v = 0;
    GetPosition(&h, &v);
    const std::int32_t widest = std::max<std::int32_t>(0, (bounds.right - bounds.left) - (aperture.right - aperture.left));
    const LongPoint position{v, std::clamp<std::int32_t>(FragmentBaseX(before) - 5, 0, widest)};
    if (position.h != h)
        ScrollTo(&position, true);
}

void CABIPlot::RefreshSelection()
{
    if (!hasData_)
        return;
    if (OwnerContigSelection())
        (void)FollowContigCursor();
    else if (fragment_ && fragment_->GetSelectionEnd() - fragment_->GetSelectionStart() > 1)
        // Several of the read's bases selected in its sequence window: the calls are let go.
        EndCalledBaseSelection();
    InvalidateSelection();
    if (controller_)
        controller_->InvalidateFrame();
}

bool CABIPlot::CursorOvershoot(std::int32_t* base, std::int32_t* overshoot)
{
    CContigSelection* selection = OwnerContigSelection();
    // Not while a drag is selecting: the traces hold still under the mouse.
    if (!selection || !hasData_ || IsSelectedAsWhole() || Button())
        return false;
    const std::int32_t kind = selection->GetKind();
    if (kind != CContigSelection::kFragmentBases && kind != CContigSelection::kConsensus)
        return false;
    *base = selection->GetStart() - fragment_->GetData()->GetOffset();
    if (*base < 0 || *base >= CountFragmentBases())
        return false;
    LongRect aperture;
    GetAperture(&aperture);
    LongPoint first{aperture.top, aperture.left}, last{aperture.top, aperture.right - 1};
    DrawToTracePoint(&first);
    DrawToTracePoint(&last);
    const std::int32_t left = std::min(first.h, last.h), right = std::max(first.h, last.h);
    const std::int32_t x = FragmentBaseX(*base);
    *overshoot = 0;
    if (std::max<std::int32_t>(x - 30, 0) < left)
        *overshoot = std::max<std::int32_t>(x - 30, 0) - left;
    else if (x + 30 > right)
        *overshoot = x + 30 - right;
    return *overshoot != 0;
}

bool CABIPlot::FollowContigCursor()
{
    std::int32_t base = 0, overshoot = 0;
    if (!CursorOvershoot(&base, &overshoot))
        return false;
    LongRect aperture;
    GetAperture(&aperture);
    LongRect bounds;
    GetBounds(&bounds);
    std::int32_t h = 0, v = 0;
    GetPosition(&h, &v);
    const std::int32_t widest = std::max<std::int32_t>(0, (bounds.right - bounds.left) - (aperture.right - aperture.left));
    const LongPoint position{v, std::clamp<std::int32_t>(h + overshoot, 0, widest)};
    if (position.h == h)
        return false;
    ScrollTo(&position, false);
    InvalidateFrame();
    if (controller_)
        controller_->Redraw();
    return true;
}

CAlignmentDocument* CABIPlot::ContigEditor() const
{
    CPersistentAlignmentData* parent = fragment_ ? fragment_->GetData()->GetParent() : nullptr;
    CPersistentAlignment* owner = parent && parent->IsContig() ? parent->GetOwner() : nullptr;
    auto* editor = owner ? dynamic_cast<CAlignmentDocument*>(owner->Windows().GetDocument()) : nullptr;
    return editor && editor->GetContigSelection() ? editor : nullptr;
}

bool CABIPlot::DragFragmentBase(std::int32_t x)
{
    CAlignmentDocument* editor = ContigEditor();
    CContigSelection* selection = editor ? editor->GetContigSelection() : nullptr;
    if (!selection) {
        SysBeep(1);
        return false;
    }
    const std::int32_t base = FragmentBaseAtPixel(x, 2);
    if (base < 0)
        return false;
    // Held through the drag: moving bases redraws the editor, which may drop its references.
    const auto fragment = fragment_;
    const std::int32_t column = fragment->GetData()->GetOffset() + base;
    selection->SelectRange(fragment.Get(), column, column);
    // The button is still down while it is, or while its release (or a move) waits in the queue.
    EventRecord pending;
    if (!Button() && !EventAvail(mUpMask | osMask, &pending))
        return true;
    if (CursHandle cursor = GetCursor(kBaseDragCursor); cursor && *cursor)
        SetCursor(*cursor);
    CBaseDragTask* dragging = editor->MakeBaseDragTask(column);
    if (!dragging)
        return false;
    // Kept before the tracking, as the editor's own drag does, so that one that ends at home can
    // drop it again.
    SetUndoTask(dragging);
    BaseDragView view(*this);
    try {
        dragging->TrackDragInTrace(view);
    } catch (...) {
        // A failed step leaves the block where the last one put it: a moved block keeps its task,
        // so that Undo still brings it home.
        SetMovingBases(false);
        if (dragging->CurrentPosition() == dragging->HomePosition())
            SetUndoTask(nullptr);
        throw;
    }
    if (!dragging->FinishDrag()) {
        SetUndoTask(nullptr);
        return false;
    }
    return true;
}

void CABIPlot::SelectFragmentBases(std::int32_t anchor, std::int32_t base)
{
    if (!fragment_)
        return;
    const std::int32_t last = CountFragmentBases() - 1;
    if (last < 0)
        return;
    anchor = std::clamp(anchor, 0, last);
    base = std::clamp(base, 0, last);
    const std::int32_t first = std::min(anchor, base), end = std::max(anchor, base) + 1;
    if (OwnerContigSelection()) {
        // The editor redraws its cells and tells the plots of the contig.
        document_->SelectBases(*fragment_, first, end - 1);
        return;
    }
    if (fragment_->GetSelectionStart() == first && fragment_->GetSelectionEnd() == end)
        return;
    // The window showing the item selects the bases in it, as its own clicks would.
    if (document_ && &document_->GetItem() == fragment_.Get())
        document_->SelectBases(*fragment_, first, end - 1);
    else
        fragment_->SetSelection(first, end);
    InvalidateBand(kTopBand, false);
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
    EnablePlotCommands();
}

void CABIPlot::EnablePlotCommands()
{
    if (!gBartender || !selecting_)
        return;
    for (const long command : {cmdSelectAllCalledBases, cmdEndCalledBaseSelection, cmdCalledBasesPassedOn, cmdExtendToTraceStart,
                               cmdExtendToTraceEnd})
        gBartender->EnableCommand(command);
    if (hasData_ && SelectedBaseChannel() >= 0)
        for (const long command : {cmdShiftChannelLeft, cmdShiftChannelRight, cmdResetChannelShift, cmdResetAllChannelShifts})
            gBartender->EnableCommand(command);
    if (CanRestoreCalledBases())
        gBartender->EnableCommand(cmdRestoreCalledBases);
}

EventModifiers CABIPlot::HeldModifiers()
{
    KeyMap keys{};
    GetKeys(keys);
    const auto down = [&](UInt16 code) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(keys);
        return (bytes[code >> 3] >> (code & 7) & 1) != 0;
    };
    EventModifiers modifiers = 0;
    if (down(kVK_Command))
        modifiers |= cmdKey;
    if (down(kVK_Shift))
        modifiers |= shiftKey;
    if (down(kVK_Option))
        modifiers |= optionKey;
    if (down(kVK_Control))
        modifiers |= controlKey;
    return modifiers;
}

bool CABIPlot::TakesCommand(long command) const
{
    if (!selecting_)
        return false;
    switch (command) {
    case cmdSelectAllCalledBases:
    case cmdEndCalledBaseSelection:
    case cmdExtendToTraceStart:
    case cmdExtendToTraceEnd:
    case cmdRestoreCalledBases:
    case cmdShiftChannelLeft:
    case cmdShiftChannelRight:
    case cmdResetChannelShift:
    case cmdResetAllChannelShifts: return true;
    default: return false;
    }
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
    case cmdSwapSelectionEnds:
        std::swap(anchor_, end_);
        CPanorama::HandleCommand(command);
        break;
    case cmdShiftChannelLeft:
    case cmdShiftChannelRight: {
        const int channel = SelectedBaseChannel();
        if (channel < 0)
            break;
        // The modifiers held while the command was chosen set the step.
        const std::int32_t step = ShiftStep(HeldModifiers()) * (command == cmdShiftChannelRight ? 1 : -1);
        ShiftChannel(channel, forward_ ? step : -step);
        break;
    }
    case cmdResetChannelShift:
    case cmdResetAllChannelShifts: {
        const int channel = SelectedBaseChannel();
        if (channel < 0 || !fragment_)
            break;
        auto& shifts = TraceSettingsOf(*fragment_).shifts;
        if (command == cmdResetChannelShift)
            shifts[std::size_t(channel)] = 0;
        else
            shifts = {};
        InvalidateTraces();
        break;
    }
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

void CABIPlot::SetViewCursor(Point windowPoint, RgnHandle mouseRegion)
{
    const EventModifiers held = HeldModifiers();
    if (!IsWholeTrace() && (held & cmdKey) && GetEnclosure()) {
        GetEnclosure()->SetViewCursor(windowPoint, mouseRegion);
        return;
    }
    SInt16 id = 0;
    if (document_ && hasData_) {
        LongPoint trace;
        DrawingToFramePoint(WindowToDrawingPoint(windowPoint), &trace);
        DrawToTracePoint(&trace);
        LongRect frame;
        GetTraceFrame(&frame);
        const std::int32_t y = trace.v - frame.top;
        if (y >= kCalledBaseBandTop && y <= kCalledBaseBandBottom)
            id = iBeamCursor;
        else if (y >= 10 && y < kCalledBaseBandTop)
            id = (held & optionKey) && ContigEditor() ? kBaseDragCursor : kLettersCursor;
    }
    if (CursHandle cursor = id ? GetCursor(id) : nullptr; cursor && *cursor)
        SetCursor(*cursor);
    else
        InitCursor();
}
