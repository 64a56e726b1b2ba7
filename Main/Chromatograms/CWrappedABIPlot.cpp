#include "Main/Chromatograms/CWrappedABIPlot.h"

#include "Main/Preferences/LegacyPreferences.h"

#include "Main/Chromatograms/CABIPlotController.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPrinter.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/TextFitting.h"

#include <algorithm>
#include <cmath>

namespace {
// A selected letter, drawn in white on a block of the letters' colour.
constexpr RGBColor kInvertedLetter = {0xFFFF, 0xFFFF, 0xFFFF};
// Flag bits of a base code: 0x80 without 0x40 marks a base the user changed.
constexpr std::uint8_t kEditedFlags = 0xC0, kEdited = 0x80;

} // namespace

SInt16 CWrappedABIPlot::RowHeightFromPreferences() { return CABIPlotHeight(LegacyPreferenceRecord().traceSize); }

namespace {

// The called bases' peaks and letters and the normaliser of the original data.
void ReadCallsInto(COriginalData& original, CWrappedABIPlot::Trace& trace)
{
    trace.peaks = original.ReadCalledPositions();
    trace.normaliser = TraceNormaliser(original);
    std::vector<std::uint8_t> codes = original.ReadBases();
    if (!codes.empty())
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    trace.bases.assign(codes.begin(), codes.end());
}

// x rounded down to a multiple of step (step > 0), also below 0.
std::int32_t FloorToStep(std::int32_t x, std::int32_t step)
{
    const std::int32_t rest = x % step;
    return rest < 0 ? x - rest - step : x - rest;
}

} // namespace

CWrappedABIPlot::Trace CWrappedABIPlot::ReadTraceOf(CPersistentAlignment& item)
{
    COriginalData& original = *item.GetData()->GetOriginalData();
    Trace trace;
    const std::int32_t samples = original.GetSamplesPerChannel();
    for (std::int32_t channel = 0; channel < 4; ++channel) {
        std::vector<std::uint16_t>& values = trace.channels[std::size_t(channel)];
        values.assign(std::size_t(std::max(samples, 0)), 0);
        std::int32_t read = 0;
        if (const std::int16_t error = original.ReadTraceChannel(channel, 0, samples, read, values.data()))
            throw CException(error);
        values.resize(std::size_t(std::max(read, 0)));
    }
    ReadCallsInto(original, trace);
    return trace;
}

CWrappedABIPlot::Trace CWrappedABIPlot::ReadTraceWindowOf(CPersistentAlignment& item, std::int32_t first, std::int32_t last)
{
    COriginalData& original = *item.GetData()->GetOriginalData();
    Trace trace;
    const std::int32_t samples = std::max(original.GetSamplesPerChannel(), 0);
    trace.firstSample = first;
    trace.samples = samples;
    const std::int32_t length = std::max(last - first + 1, 0);
    // Only the part of the window that lies on the trace is read; the rest stays zeros.
    const std::int32_t from = std::clamp(first, 0, samples), to = std::clamp(last + 1, from, samples);
    for (std::int32_t channel = 0; channel < 4; ++channel) {
        std::vector<std::uint16_t>& values = trace.channels[std::size_t(channel)];
        values.assign(std::size_t(length), 0);
        if (to <= from)
            continue;
        std::int32_t read = 0;
        if (const std::int16_t error = original.ReadTraceChannel(channel, from, to - from, read, values.data() + (from - first)))
            throw CException(error);
    }
    ReadCallsInto(original, trace);
    return trace;
}

CWrappedABIPlot::SampleWindow CWrappedABIPlot::PlaceSampleWindow(std::int32_t position, std::int32_t frameWidth,
                                                                 std::int32_t scale, std::int16_t placement, bool forward,
                                                                 std::int32_t sampleCount, const SampleWindow& previous)
{
    scale = std::max(scale, 1);
    SampleWindow window;
    if (sampleCount <= 0) {
        window.right = frameWidth;
        return window;
    }
    // Half a pane, in samples.
    const std::int32_t half = (frameWidth + 1) / (2 * scale);
    constexpr std::int32_t kSpare = 35;
    const std::int32_t t = position;
    switch (placement) {
    case 1:
        window.first = forward ? t - kSpare : t - 2 * half;
        window.last = forward ? t + 2 * half : t + kSpare;
        break;
    case 2:
        window.first = t - half - kSpare;
        window.last = t + half + kSpare;
        break;
    case 3:
        window.first = forward ? t - 2 * half : t - kSpare;
        window.last = forward ? t + kSpare : t + 2 * half;
        break;
    default: return previous;
    }
    window.left = (window.first + kSpare) * scale;
    window.right = (window.last - (kSpare - 1)) * scale;
    if (!forward) {
        const std::int32_t width = sampleCount * scale, left = window.left;
        window.left = width - window.right;
        window.right = width - left;
    }
    return window;
}

CWrappedABIPlot::CWrappedABIPlot(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, Trace trace,
                                 std::int32_t rowSamples)
    : CABIPlot(enclosure, supervisor, width, height, kSizeElastic, kSizeElastic), trace_(std::move(trace)),
      rowHeight_(RowHeightFromPreferences())
{
    const std::int32_t samples = SampleCount();
    singleLine_ = rowSamples <= 0;
    rowSamples_ = rowSamples > 0 ? rowSamples : std::max(samples, 1);
    LongRect bounds{0, 0, CountRows() * rowHeight_, rowSamples_};
    SetBounds(&bounds);
}

void CWrappedABIPlot::ShowFragment(CAlignmentDocument* document, CPersistentAlignment* fragment)
{
    if (!IsWholeTrace()) {
        ShowFragment(document, fragment, currentBase_);
        return;
    }
    CABIPlot::ShowFragment(document, fragment);
    if (printing_)
        return;
    if (singleLine_)
        rowSamples_ = std::max(GetLinearWidth(), 1);
    const LongRect bounds{0, 0, CountRows() * rowHeight_, rowSamples_};
    SetBounds(&bounds);
    if (CScrollPane* scroll = GetScrollPane()) {
        scroll->Calibrate();
        scroll->UpdateThumbs();
    }
}

void CWrappedABIPlot::ShowFragment(CAlignmentDocument* document, CPersistentAlignment* fragment, std::int32_t base)
{
    currentBase_ = base;
    if (IsWholeTrace()) {
        ShowFragment(document, fragment);
        return;
    }
    CABIPlot::ShowFragment(document, fragment);
    if (!printing_)
        LoadSampleWindow(PlacementMode());
}

void CWrappedABIPlot::ForgetThrownAwayFragment()
{
    CABIPlot::ForgetThrownAwayFragment();
    trace_ = Trace{};
    window_ = SampleWindow{};
    if (printing_)
        return;
    LongRect frame;
    GetFrame(&frame);
    rowSamples_ = std::max<std::int32_t>(frame.right - frame.left, 1);
    window_.right = rowSamples_;
    const LongRect bounds{0, 0, rowHeight_, rowSamples_};
    SetBounds(&bounds);
    const LongPoint origin{0, 0};
    ScrollTo(&origin, false);
    if (CScrollPane* scroll = GetScrollPane()) {
        scroll->Calibrate();
        scroll->UpdateThumbs();
    }
    InvalidateFrame();
}

std::int16_t CWrappedABIPlot::PlacementMode() const
{
    std::int16_t hint = 2;
    if (LegacyPreferenceRecord().multiTraceFollowHint && GetPlacementHint(&hint))
        return hint;
    return 2;
}

void CWrappedABIPlot::LoadSampleWindow(std::int16_t placement)
{
    LongRect frame;
    GetFrame(&frame);
    const std::int32_t width = frame.right - frame.left;
    CPersistentAlignment* fragment = GetFragment();
    if (!fragment || !HasData()) {
        trace_ = Trace{};
        window_ = SampleWindow{};
        window_.right = width;
    } else {
        const std::int32_t count = CountFragmentBases();
        const std::int32_t base = std::clamp(currentBase_, 0, std::max(count - 1, 0));
        const std::int32_t position =
            count > 0 ? std::min<std::int32_t>(fragment->GetData()->GetTracePositionAt(base, false), GetSampleCount()) : 0;
        window_ = PlaceSampleWindow(position, width, GetHorizontalScale(), placement, IsShownForward(), GetSampleCount(), window_);
        trace_ = ReadTraceWindowOf(*fragment, window_.first, window_.last);
    }
    // Trace x stays the whole trace's, so that the bases and their calls keep their places; only
    // the window's part of it scrolls.
    rowSamples_ = std::max(GetLinearWidth(), 1);
    const LongRect bounds{0, window_.left, rowHeight_, window_.right};
    SetBounds(&bounds);
    const LongPoint origin{0, window_.left};
    ScrollTo(&origin, false);
    InvalidateFrame();
}

bool CWrappedABIPlot::FollowContigCursor()
{
    if (IsWholeTrace())
        return CABIPlot::FollowContigCursor();
    std::int32_t base = 0, overshoot = 0;
    if (!CursorOvershoot(&base, &overshoot))
        return false;
    LongPoint before{0, 0};
    GetAbsolutePosition(&before);
    // The samples are loaded on the side the cursor came from, so that the view can slide.
    std::int16_t saved = 2;
    const bool hinted = GetPlacementHint(&saved);
    if (hinted)
        SetPlacementHint(overshoot < 0 ? 1 : 3);
    const std::int16_t placement = PlacementMode();
    ShowFragment(GetDocument(), GetFragment(), base);
    if (hinted)
        SetPlacementHint(saved);
    // A window placed on one side holds the view slid by the overshoot (the cursor 30 pixels
    // inside the edge it crossed); a centred one only the middle of it, where it stays.
    if (placement == 1 || placement == 3) {
        const LongPoint slid{before.v, before.h + overshoot};
        ScrollTo(&slid, false);
    }
    InvalidateFrame();
    if (CABIPlotController* controller = GetController())
        controller->Redraw();
    return true;
}

void CWrappedABIPlot::ResizeByDelta(const Rect* delta, bool redraw)
{
    CABIPlot::ResizeByDelta(delta, redraw);
    LayOut();
}

void CWrappedABIPlot::LayOut()
{
    // One line is as long as the trace whatever the window's width.
    if (printing_ || singleLine_)
        return;
    LongRect frame;
    GetFrame(&frame);
    const std::int32_t width = std::int32_t(frame.right - frame.left);
    // A frame narrower than 2 pixels lays out no rows: the old ones stay until it widens.
    if (width < 2 || width == rowSamples_)
        return;
    rowSamples_ = width;
    LongRect bounds{0, 0, CountRows() * rowHeight_, rowSamples_};
    SetBounds(&bounds);
    if (CScrollPane* scroll = GetScrollPane()) {
        scroll->Calibrate();
        scroll->UpdateThumbs();
    }
    InvalidateFrame();
}

std::int32_t CWrappedABIPlot::SampleCount() const
{
    if (trace_.samples >= 0)
        return trace_.samples;
    std::size_t samples = 0;
    for (const auto& channel : trace_.channels)
        samples = std::max(samples, channel.size());
    return std::int32_t(samples);
}

std::int32_t CWrappedABIPlot::GetLinearWidth() const { return SampleCount() * GetHorizontalScale(); }

std::int32_t CWrappedABIPlot::CountRows() const
{
    // A row narrower than 2 pixels lays nothing out.
    if (rowSamples_ < 2)
        return 1;
    return std::max<std::int32_t>(1, (GetLinearWidth() + rowSamples_ - 1) / rowSamples_);
}

double CWrappedABIPlot::FitScale(std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t linearWidth, std::int32_t rowHeight)
{
    const double width = pageWidth, height = pageHeight;
    const double denominator = width * 270.0 + double(rowHeight + 4) * double(std::max(linearWidth, 0));
    if (denominator <= 0 || width <= 0 || height <= 0)
        return 1.0;
    return std::min(1.0, 0.95 * std::sqrt(width * height / denominator));
}

std::int32_t CWrappedABIPlot::PrintResolution(double fitScale)
{
    if (fitScale >= 1.0 || fitScale <= 0)
        return 72;
    return std::int32_t(72.0 / fitScale + 0.5) + 1;
}

void CWrappedABIPlot::Draw(const Rect* area)
{
    const std::int32_t rows = CountRows();
    // Only what the update area and the pane's visible part share is drawn: a long trace in one
    // row is thousands of pixels wide, of which the window shows a few hundred.
    Rect visible{-32768, -32768, 32767, 32767};
    if (area)
        visible = *area;
    if (printing_) {
        visibleLeft_ = visible.left, visibleRight_ = visible.right;
    } else {
        LongRect aperture;
        GetAperture(&aperture);
        Rect shown;
        FrameToDrawingRect(&aperture, &shown);
        (void)SectRect(&visible, &shown, &visible);
        visibleLeft_ = visible.left, visibleRight_ = visible.right;
    }
    if (visible.right <= visible.left || visible.bottom <= visible.top)
        return;
    if (IsFragmentThrownAway()) {
        // The window outlived its fragment: it says so where the trace stood, and draws nothing
        // of the fragment it no longer holds.
        EraseRect(&visible);
        TextFont(systemFont);
        TextSize(12);
        TextFace(normal);
        MoveTo(50, 20);
        DrawStringText(kThrownAwayText);
        return;
    }
    const std::int32_t firstRow = std::clamp<std::int32_t>(visible.top / rowHeight_, 0, rows - 1);
    const std::int32_t lastRow = std::clamp<std::int32_t>(visible.bottom / rowHeight_, 0, rows - 1);
    RGBColor saved;
    GetForeColor(&saved);
    FragmentBases bases;
    if (showBases_)
        ReadFragmentBases(bases);
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        const std::int32_t top = row * rowHeight_;
        DrawRowTraces(row, top);
        RGBForeColor(&saved);
        // The zoom percentage only when the Chromatogram page asks for it.
        if (row == 0 && LegacyPreferenceRecord().traceZoomShown && !ZoomText().empty()) {
            TextFont(kFontIDGeneva);
            TextSize(9);
            const std::string zoom = ZoomText();
            // Beside an editor at the view's bottom left; on a whole trace at its start.
            std::int32_t left = 0;
            if (!IsWholeTrace()) {
                LongPoint at{0, 0};
                GetAbsolutePosition(&at);
                left = at.h;
            }
            const Rect box{SInt16(top + rowHeight_ - 12), SInt16(left + 1), SInt16(top + rowHeight_ - 1),
                           SInt16(left + 3 + StringTextWidth(zoom))};
            EraseRect(&box);
            MoveTo(SInt16(left + 2), SInt16(top + rowHeight_ - 3));
            DrawStringText(zoom);
        }
        if (!showBases_)
            continue;
        // On paper the selection lies in yellow under its letters; on screen it is inverted
        // over them.
        if (OnPaper() && !IsSelectingCalledBases())
            HighlightRowSelection(row, top, bases);
        DrawRowCalledBases(row, top);
        DrawRowFragmentBases(row, top, bases);
        if (!OnPaper() && !IsSelectingCalledBases())
            HighlightRowSelection(row, top, bases);
    }
    RGBForeColor(&saved);
    if (!IsWholeTrace() && firstRow == 0)
        DrawHeader();
    RGBForeColor(&saved);
    TextFont(systemFont);
    TextSize(12);
    TextFace(normal);
}

void CWrappedABIPlot::DrawRowTraces(std::int32_t row, std::int32_t top)
{
    // Every trace is drawn to one height whatever its instrument's units: the normaliser (its
    // tenth-highest called peak) reaches 75 pixels at 100%.
    const double factor = TraceVerticalFactor(rowHeight_, trace_.normaliser, GetVerticalScale());
    const std::int32_t scale = GetHorizontalScale();
    const std::int32_t samples = SampleCount();
    const std::int32_t linearLeft = row * rowSamples_;
    const std::int32_t width = std::min(rowSamples_, GetLinearWidth() - linearLeft);
    const std::int32_t baseline = top + rowHeight_ - 1, bandTop = top + kTracePlotTracesTop;
    // The curve runs one step past each side of the visible span, so that its ends join the
    // neighbouring pixels drawn before.
    std::int32_t firstH = std::max(0, (visibleLeft_ - scale) / scale * scale);
    std::int32_t lastH = std::min(width, visibleRight_ + scale);
    // A window of samples may be shown past the trace's ends, where its curves lie flat.
    if (!IsWholeTrace()) {
        firstH = FloorToStep(visibleLeft_ - scale, scale);
        lastH = visibleRight_ + scale;
    }
    // In pattern mode the channels differ by pen width too (A 3, C 2, G 1, T 4), and A and T by a
    // pen pattern, so that they can be told apart on paper without colour.
    const bool patterned = LegacyPreferenceRecord().tracePatternMode;
    static constexpr SInt16 kPatternPenWidths[4] = {3, 2, 1, 4};
    static constexpr Pattern kAlternateRows{{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}};
    static constexpr Pattern kCheckers{{0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}};
    // Drawn T, A, C, G, so that G's black lies on top of the others.
    for (const int colour : {3, 0, 1, 2}) {
        if (IsChannelHidden(colour))
            continue;
        const int channel = DrawnChannel(colour);
        const std::vector<std::uint16_t>& values = trace_.channels[std::size_t(channel)];
        const std::int32_t held = std::int32_t(values.size());
        const std::int32_t shift = GetChannelShift(channel);
        ForeColor(TraceChannelColour(colour));
        if (patterned) {
            PenNormal(); // the solid pen again after A's or T's pattern
            PenSize(kPatternPenWidths[colour], kPatternPenWidths[colour]);
            if (colour == 0 || colour == 3)
                PenPat(colour == 0 ? &kAlternateRows : &kCheckers);
        }
        bool started = false;
        for (std::int32_t h = firstH; h < lastH; h += scale) {
            const std::int32_t linear = linearLeft + h;
            // The sample at this pixel, counted in the stored direction, then moved by the shift.
            const std::int32_t displayed = FloorToStep(linear, scale) / scale;
            // Outside the samples held (the trace's or the window's) the curve lies on the baseline.
            const std::int32_t sample = (IsShownForward() ? displayed : samples - displayed) - shift - trace_.firstSample;
            const std::uint16_t value = sample >= 0 && sample < held ? values[std::size_t(sample)] : 0;
            const auto v = SInt16(TraceSampleY(baseline, bandTop, value, factor));
            if (!started)
                MoveTo(SInt16(h), v), started = true;
            else
                LineTo(SInt16(h), v);
        }
    }
    if (patterned)
        PenNormal();
}

void CWrappedABIPlot::DrawRowCalledBases(std::int32_t row, std::int32_t top)
{
    const std::int32_t linearLeft = row * rowSamples_, linearRight = linearLeft + rowSamples_;
    RGBColor saved;
    GetForeColor(&saved);
    ForeColor(blackColor);
    if (IsWholeTrace()) {
        MoveTo(0, SInt16(top + kRule));
        LineTo(SInt16(rowSamples_ - 1), SInt16(top + kRule));
    } else {
        MoveTo(SInt16(visibleLeft_), SInt16(top + kRule));
        LineTo(SInt16(visibleRight_), SInt16(top + kRule));
    }
    // The plot's called bases are the trace's, index for index (both read the original data's
    // called positions), so the selection picks the trace's letters directly.
    const std::int32_t letters = std::int32_t(std::min(trace_.peaks.size(), trace_.bases.size()));
    const bool highlight = IsSelectingCalledBases();
    const auto selected = [&](std::int32_t b) { return highlight && b >= GetSelectionStart() && b <= GetSelectionEnd(); };
    const auto x = [&](std::int32_t b) { return SampleX(trace_.peaks[std::size_t(b)]); };
    const auto inRow = [&](std::int32_t b) { return x(b) >= linearLeft && x(b) < linearRight; };
    // A letter outside the drawing's span (with its width to spare) is not drawn.
    const auto shown = [&](std::int32_t b) {
        const std::int32_t h = x(b) - linearLeft;
        return h >= visibleLeft_ - 16 && h <= visibleRight_ + 16;
    };
    // One block under the row's selected letters, 5 pixels per scale step either side of their
    // peaks, so that neighbouring cells that overlap are not inverted twice.
    const std::int32_t margin = 5 * GetHorizontalScale();
    std::int32_t left = linearRight, right = linearLeft - 1;
    for (std::int32_t b = 0; b < letters; ++b)
        if (selected(b) && inRow(b)) {
            left = std::min(left, x(b) - margin);
            right = std::max(right, x(b) + margin);
        }
    TextFont(systemFont);
    TextSize(12);
    RGBForeColor(&saved);
    if (left < right) {
        const Rect block{SInt16(top + kCalledBandTop), SInt16(std::max(left - linearLeft, 0)), SInt16(top + kCalledBandBottom),
                         SInt16(std::min(right - linearLeft, rowSamples_))};
        if (OnPaper())
            PrintHighlight(block);
        else
            PaintRect(&block);
    }
    // The Chromatogram page may hide the called letters; the rule and the selection stay.
    const bool lettersHidden = LegacyPreferenceRecord().traceCalledBasesHidden;
    for (std::int32_t b = 0; b < letters && !lettersHidden; ++b) {
        if (!inRow(b) || !shown(b))
            continue;
        char letter = trace_.bases[std::size_t(b)];
        // A reversed read shows its complement strand's letters in lower case.
        letter = char(IsShownForward() ? std::toupper(std::uint8_t(letter)) : std::tolower(std::uint8_t(letter)));
        if (selected(b) && !OnPaper())
            RGBForeColor(&kInvertedLetter);
        else
            ForeColor(CalledBaseColour(letter));
        const std::int32_t channel = std::string("ACGT").find(char(std::toupper(std::uint8_t(trace_.bases[std::size_t(b)]))));
        TextFace(channel >= 0 && channel < 4 && IsChannelHidden(channel) ? italic : normal);
        MoveTo(SInt16(x(b) - linearLeft - 4), SInt16(top + kCalledBaseline));
        DrawChar(SInt16(std::uint8_t(letter)));
    }
    TextFace(normal);
    RGBForeColor(&saved);
}

void CWrappedABIPlot::ReadFragmentBases(FragmentBases& bases)
{
    bases = FragmentBases{};
    CPersistentAlignment* fragment = GetFragment();
    if (!fragment || !HasData())
        return;
    CPersistentAlignmentData& data = *fragment->GetData();
    const std::int32_t count = CountFragmentBases();
    if (count <= 0)
        return;
    // Read once per drawing: the positions and codes of every base (reading them base by base
    // costs a record access each, which made a long trace take seconds to draw).
    std::vector<std::uint16_t> positions(static_cast<std::size_t>(count), 0);
    data.ReadTracePositions(positions.data(), 0, count, false);
    bases.codes.assign(static_cast<std::size_t>(count), 0);
    if (!data.ReadBases(bases.codes.data(), 0, count, false)) {
        bases.codes.clear();
        return;
    }
    bases.letters = bases.codes;
    CAmbiguityMgr::Instance()->DecodeToLetters(bases.letters.data(), count, true, false);
    bases.x.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        bases.x[std::size_t(i)] = SampleX(std::min<std::int32_t>(positions[std::size_t(i)], GetSampleCount()));
}

void CWrappedABIPlot::DrawRowFragmentBases(std::int32_t row, std::int32_t top, const FragmentBases& bases)
{
    CPersistentAlignment* fragment = GetFragment();
    if (!fragment || bases.codes.empty())
        return;
    CPersistentAlignmentData& data = *fragment->GetData();
    const std::int32_t linearLeft = row * rowSamples_, linearRight = linearLeft + rowSamples_;
    RGBColor saved;
    GetForeColor(&saved);
    for (std::size_t i = 0; i < bases.codes.size(); ++i) {
        const std::int32_t x = bases.x[i];
        if (x < linearLeft || x >= linearRight)
            continue;
        const std::int32_t h = x - linearLeft;
        // Outside the drawing's span, labels' width to spare.
        if (h < visibleLeft_ - 32 || h > visibleRight_ + 32)
            continue;
        const std::uint8_t code = bases.codes[i];
        const char letter = char(bases.letters[i]);
        const bool edited = (code & kEditedFlags) == kEdited;
        TextFont(kFontIDMonaco);
        TextSize(9);
        TextFace(edited ? bold : normal);
        if (edited)
            ForeColor(magentaColor);
        else
            RGBForeColor(&saved);
        MoveTo(SInt16(h - CharWidth(SInt16(std::uint8_t(letter))) / 2), SInt16(top + kFragmentBaseline));
        DrawChar(SInt16(std::uint8_t(letter)));
        TextFace(normal);
        RGBForeColor(&saved);
        // Position labels only on a whole trace: beside an editor the header band holds the
        // header line, and the editor numbers the bases; on paper a bracket marks the base the
        // plot stands about.
        if (!IsWholeTrace()) {
            if (OnPaper() && std::int32_t(i) == currentBase_)
                DrawBaseBracket(SInt16(h), SInt16(top));
            continue;
        }
        const CPosition position = data.GetPosition(std::int32_t(i));
        if (!IsLabelledPosition(position, i == 0))
            continue;
        // A small bracket over the letter and its number in the header band.
        DrawBaseBracket(SInt16(h), SInt16(top));
        TextFont(kFontIDGeneva);
        const std::string label = "#" + PositionText(position);
        MoveTo(SInt16(h - StringTextWidth(label) / 2), SInt16(top + kLabelBaseline));
        DrawStringText(label);
    }
    RGBForeColor(&saved);
}

void CWrappedABIPlot::DrawBaseBracket(SInt16 h, SInt16 top)
{
    MoveTo(SInt16(h - 3), SInt16(top + 11));
    LineTo(SInt16(h - 3), SInt16(top + 10));
    LineTo(SInt16(h + 3), SInt16(top + 10));
    LineTo(SInt16(h + 3), SInt16(top + 11));
}

void CWrappedABIPlot::HighlightRowSelection(std::int32_t row, std::int32_t top, const FragmentBases& bases)
{
    CPersistentAlignment* fragment = GetFragment();
    if (!fragment || bases.x.empty())
        return;
    const std::int32_t count = std::int32_t(bases.x.size());
    std::int32_t low = 0, high = -1;
    if (!SelectedBaseRange(&low, &high))
        return;
    const std::int32_t first = std::clamp(low, 0, count);
    const std::int32_t end = std::clamp(high + 1, first, count);
    if (first >= end)
        return;
    const std::int32_t linearLeft = row * rowSamples_, linearRight = linearLeft + rowSamples_;
    // The selected bases of this row, from the leftmost x to the rightmost (a reversed read runs
    // right to left), five pixels a sample step to either side.
    std::int32_t left = linearRight, right = linearLeft - 1;
    for (std::int32_t i = first; i < end; ++i) {
        const std::int32_t x = bases.x[std::size_t(i)];
        if (x < linearLeft || x >= linearRight)
            continue;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    if (right < left)
        return;
    const std::int32_t margin = 5 * GetHorizontalScale();
    const Rect band{SInt16(top + kSelectionBandTop), SInt16(std::max(left - linearLeft - margin, 0)), SInt16(top + kRule + 1),
                    SInt16(std::min(right - linearLeft + margin, rowSamples_))};
    if (OnPaper())
        PrintHighlight(band);
    else
        InvertRect(&band);
}

void CWrappedABIPlot::PrintHighlight(const Rect& area)
{
    // Inverting means nothing on paper: yellow, framed where the traces are drawn in patterns
    // (a page for a printer without colours), filled otherwise.
    RGBColor saved;
    GetForeColor(&saved);
    ForeColor(yellowColor);
    if (LegacyPreferenceRecord().tracePatternMode)
        FrameRect(&area);
    else
        PaintRect(&area);
    RGBForeColor(&saved);
}

bool CWrappedABIPlot::SelectedBaseRange(std::int32_t* first, std::int32_t* last)
{
    CPersistentAlignment* fragment = GetFragment();
    if (!fragment || fragment->GetSelectionStart() >= fragment->GetSelectionEnd())
        return false;
    *first = fragment->GetSelectionStart();
    *last = fragment->GetSelectionEnd() - 1;
    return true;
}

std::string CWrappedABIPlot::HeaderText()
{
    CPersistentAlignment* fragment = GetFragment();
    if (!fragment)
        return {};
    if (IsSelectingCalledBases() && !OnPaper() && fragment->GetData()->CanRevert())
        return "\"Revert To Experimental Data\" command now available.";
    std::int32_t kind = 0;
    return fragment->GetDisplayName(kind);
}

void CWrappedABIPlot::InvalidateSelection()
{
    InvalidateFragmentSelection();
    InvalidateCalledBaseSelection();
    const LongRect header{0, 0, kSelectionBandTop, std::max<std::int32_t>(rowSamples_, 1)};
    InvalidateLongRect(&header);
}

void CWrappedABIPlot::DrawHeader()
{
    std::string text = HeaderText();
    const std::uint8_t mismatch = text.empty() ? 0 : HeaderMismatchBase();
    if (mismatch)
        text = "\xA5 " + text + " \xA5"; // the bullet, either side
    LongRect aperture;
    GetAperture(&aperture);
    Rect shown;
    FrameToDrawingRect(&aperture, &shown);
    const Rect band{0, shown.left, SInt16(kSelectionBandTop - 2), shown.right};
    if (!OnPaper())
        EraseRect(&band);
    if (text.empty())
        return;
    TextFont(kFontIDGeneva);
    TextSize(9);
    const Style face = mismatch ? Style(bold) : Style(normal);
    TextFace(face);
    ForeColor(blackColor);
    if (mismatch) {
        const int channel = (mismatch & 0x3F) == 1 ? 0 : (mismatch & 0x3F) == 2 ? 1 : (mismatch & 0x3F) == 4 ? 2 : 3;
        ForeColor((mismatch & 0x3F) == 1 || (mismatch & 0x3F) == 2 || (mismatch & 0x3F) == 4 || (mismatch & 0x3F) == 8
                      ? TraceChannelColour(channel)
                      : long(cyanColor));
    }
    // Wider than the pane: condensed, and what still does not fit is cut by the pane's edge.
    if (StringTextWidth(text) > shown.right - shown.left - 4)
        TextFace(Style(face | condense));
    const SInt16 width = SInt16(StringTextWidth(text));
    const SInt16 left = SInt16(std::max<int>(shown.left + 3, (shown.left + shown.right - width) / 2));
    // The whole read selected in its editor: the header shows inverted, on paper on a yellow band
    // (inverted, its text would print black on black).
    const bool selected = IsSelectedAsWhole();
    const Rect box{0, SInt16(left - 2), SInt16(kSelectionBandTop - 2), SInt16(std::min<int>(left + width + 2, shown.right))};
    if (selected && OnPaper())
        PrintHighlight(box);
    MoveTo(left, kLabelBaseline);
    DrawStringText(text);
    TextFace(normal);
    ForeColor(blackColor);
    if (selected && !OnPaper())
        InvertRect(&box);
}

bool CWrappedABIPlot::ShowFragmentBase(std::int32_t index)
{
    if (index < 0 || index >= CountFragmentBases() || rowSamples_ < 2)
        return false;
    const std::int32_t x = FragmentBaseX(index);
    const std::int32_t row = x / rowSamples_;
    const std::int32_t h = x - row * rowSamples_;
    std::int32_t left = 0, top = 0;
    GetPosition(&left, &top);
    LongRect aperture;
    GetAperture(&aperture);
    const std::int32_t width = aperture.right - aperture.left, height = aperture.bottom - aperture.top;
    const bool rowShown = row * rowHeight_ >= top && (row + 1) * rowHeight_ <= top + height;
    const bool columnShown = h >= left && h < left + width;
    if (rowShown && columnShown)
        return false;
    ScrollToBase(index);
    return true;
}

void CWrappedABIPlot::ScrollToBase(std::int32_t base)
{
    const std::int32_t count = CountFragmentBases();
    if (count == 0 || rowSamples_ < 2)
        return;
    const std::int32_t x = FragmentBaseX(std::clamp(base > 0 ? base - 1 : 0, 0, count - 1));
    LongRect bounds, aperture;
    GetBounds(&bounds);
    GetAperture(&aperture);
    LongPoint position{0, 0};
    if (singleLine_)
        position.h = std::clamp<std::int32_t>(x, 0, std::max<std::int32_t>(0, (bounds.right - bounds.left) - (aperture.right - aperture.left)));
    else
        position.v = std::max<std::int32_t>(0, x / rowSamples_ * rowHeight_);
    ScrollTo(&position, true);
}

void CWrappedABIPlot::InvalidateFragmentSelection()
{
    for (std::int32_t row = 0; row < CountRows(); ++row) {
        const LongRect band{row * rowHeight_ + kSelectionBandTop, 0, row * rowHeight_ + kRule + 1, rowSamples_};
        InvalidateLongRect(&band);
    }
}

void CWrappedABIPlot::DrawToTracePoint(LongPoint* point)
{
    const std::int32_t row = std::max<std::int32_t>(0, point->v / rowHeight_);
    point->v -= row * rowHeight_;
    point->h = row * rowSamples_ + std::clamp<std::int32_t>(point->h, 0, rowSamples_ - 1);
}

void CWrappedABIPlot::TraceToDrawRect(LongRect* rect)
{
    const std::int32_t linearRight = std::max(GetLinearWidth() - 1, 0);
    const std::int32_t left = std::clamp<std::int32_t>(rect->left, 0, linearRight);
    const std::int32_t right = std::clamp<std::int32_t>(rect->right, left, linearRight + 1);
    const std::int32_t firstRow = left / rowSamples_, lastRow = std::max(right - 1, left) / rowSamples_;
    const std::int32_t top = std::clamp<std::int32_t>(rect->top, 0, rowHeight_);
    const std::int32_t bottom = std::clamp<std::int32_t>(rect->bottom, top, rowHeight_);
    if (firstRow == lastRow)
        *rect = LongRect{firstRow * rowHeight_ + top, left - firstRow * rowSamples_, firstRow * rowHeight_ + bottom,
                         right - firstRow * rowSamples_};
    else
        *rect = LongRect{firstRow * rowHeight_ + top, 0, lastRow * rowHeight_ + bottom, rowSamples_};
}

void CWrappedABIPlot::InvalidateCalledBaseSelection()
{
    for (std::int32_t row = 0; row < CountRows(); ++row) {
        const LongRect letters{row * rowHeight_ + kCalledBandTop, 0, row * rowHeight_ + kCalledBandBottom, rowSamples_};
        InvalidateLongRect(&letters);
    }
}

void CWrappedABIPlot::InvalidateTraces()
{
    for (std::int32_t row = 0; row < CountRows(); ++row) {
        const LongRect traces{row * rowHeight_ + kTracePlotTracesTop, 0, (row + 1) * rowHeight_, rowSamples_};
        InvalidateLongRect(&traces);
    }
}

void CWrappedABIPlot::GetTraceFrame(LongRect* frame)
{
    *frame = LongRect{0, 0, rowHeight_, GetLinearWidth()};
}

void CWrappedABIPlot::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    if (printing_ && pageWidth >= 2 && screenRowWidth_ == 0) {
        screenRowWidth_ = rowSamples_;
        rowSamples_ = pageWidth;
        const LongRect bounds{0, 0, CountRows() * rowHeight_, rowSamples_};
        SetBounds(&bounds);
    }
    CABIPlot::DoPrint(printer, pageWidth, pageHeight);
}

namespace {

// The page format of the printer's record in landscape at the scale that fits the whole trace on
// one page, and back to the user's orientation and scale afterwards.
class LandscapeFit {
public:
    explicit LandscapeFit(CPrinter& printer) : printer_(printer) {}
    LandscapeFit(const LandscapeFit&) = delete;
    LandscapeFit& operator=(const LandscapeFit&) = delete;
    ~LandscapeFit() { Restore(); }

    // kPMNoError once the format is turned; a failing print-system call's status otherwise, 1
    // without a print record or session.
    OSStatus Apply(std::int32_t linearWidth, std::int32_t rowHeight)
    {
        PrintRecord* record = Record();
        if (!record)
            return 1;
        if (!record->pageFormat) {
            PMPrintSession session = nullptr;
            OSStatus status = PMCreateSession(&session);
            if (status != kPMNoError)
                return status;
            PMPageFormat format = nullptr;
            status = PMCreatePageFormat(&format);
            if (status == kPMNoError)
                status = PMSessionDefaultPageFormat(session, format);
            (void)PMRelease(session);
            if (status != kPMNoError) {
                if (format)
                    (void)PMRelease(format);
                return status;
            }
            record->pageFormat = format;
        }
        PMPageFormat format = record->pageFormat;
        OSStatus status = PMGetOrientation(format, &orientation_);
        if (status == kPMNoError)
            status = PMGetScale(format, &scale_);
        if (status == kPMNoError)
            status = PMSetOrientation(format, kPMLandscape, false);
        PMRect page{};
        if (status == kPMNoError)
            status = PMGetAdjustedPageRect(format, &page);
        if (status != kPMNoError)
            return status;
        applied_ = true;
        const double fit = CWrappedABIPlot::FitScale(std::int32_t(page.right - page.left), std::int32_t(page.bottom - page.top),
                                                     linearWidth, rowHeight);
        return PMSetScale(format, std::min(100.0, fit * 100.0));
    }
    void Restore()
    {
        PrintRecord* record = Record();
        if (!applied_ || !record || !record->pageFormat)
            return;
        applied_ = false;
        (void)PMSetOrientation(record->pageFormat, orientation_, false);
        (void)PMSetScale(record->pageFormat, scale_);
    }

private:
    PrintRecord* Record() const
    {
        Handle handle = printer_.GetPrintRecord();
        return handle ? reinterpret_cast<PrintRecord*>(*handle) : nullptr;
    }

    CPrinter& printer_;
    bool applied_ = false;
    PMOrientation orientation_ = kPMPortrait;
    double scale_ = 100.0;
};

} // namespace

std::uint8_t CWrappedABIPlot::Print(CPrinter* printer, bool withBases)
{
    if (!printer)
        return 0;
    const LongPoint origin{0, 0};
    ScrollTo(&origin, true);
    if (printer->IsDocumentOpen()) {
        ShowMessageAlert("The printing manager is still processing a previous job.  Please wait and try again.");
        return 0;
    }
    // The whole trace on one landscape page, scaled to fit; the user's orientation and scale
    // come back however the printing ends.
    LandscapeFit fit(*printer);
    if (const OSStatus status = fit.Apply(GetLinearWidth(), rowHeight_); status != kPMNoError) {
        if (status == 1)
            ShowMessageAlert("Problem starting up Print session.");
        else
            ShowMessageAlertString("Printing Error!  Error = " + std::to_string(status));
        return 0;
    }
    const bool shown = showBases_;
    showBases_ = withBases;
    printing_ = true;
    const auto restore = [&] {
        showBases_ = shown;
        printing_ = false;
        if (screenRowWidth_ != 0) {
            rowSamples_ = screenRowWidth_;
            screenRowWidth_ = 0;
            const LongRect bounds{0, 0, CountRows() * rowHeight_, rowSamples_};
            SetBounds(&bounds);
        }
    };
    // The job's failure is told here in the trace's own words, not in the framework's alert.
    printer->SetReportsErrors(false);
    try {
        printer->DoPrint();
    } catch (...) {
        printer->SetReportsErrors(true);
        restore();
        throw;
    }
    printer->SetReportsErrors(true);
    restore();
    if (const OSStatus error = printer->GetPrintError(); error != kPMNoError)
        ShowMessageAlertString("Printing Error!  Error = " + std::to_string(error));
    return 1;
}
