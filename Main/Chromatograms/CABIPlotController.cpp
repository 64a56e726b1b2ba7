/*
 * Draws and runs the two small panes beside a trace plot: a control strip and a padlock indicator.
 * The strip and the plot point at one another, so the plot can reach its strip and the strip lets
 * go of the plot when destroyed. Slider moves arrive as a command and clicks as mouse positions.
 * Both end in calls on the plot, and with Command held also on its sibling plots and their strips.
 * The used part of the read is worked out ahead of drawing and cached in pixels, so it has to be
 * refreshed before a repaint when the fragment or its calls change.
 */
#include "Main/Chromatograms/CABIPlotController.h"

#include "Main/Chromatograms/CABIPlot.h"
#include "Main/Chromatograms/TracePlotScale.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {
constexpr SInt16 kButtonWidth = 11, kButtonHeight = 13, kButtonSmallHeight = 6, kButtonPitch = 13;
constexpr RGBColor kGrey = {0x9999, 0x9999, 0x9999};
constexpr RGBColor kLightGrey = {0xDDDD, 0xDDDD, 0xDDDD};

void DrawLetter(char letter)
{
    // QuickDraw's DrawString takes a Pascal string, so the length byte 1 comes before the letter.
    unsigned char text[2] = {1, static_cast<unsigned char>(letter)};
    DrawString(text);
}

// An arrow line from left to right at y, its heads pointing the read's way.
void DrawArrowLine(SInt16 left, SInt16 right, SInt16 y, bool forward)
{
    // A used part squeezed to nothing draws neither line nor head.
    if (right <= left)
        return;
    MoveTo(left, y);
    LineTo(right, y);
    // From 10 to 50, a forward line has its tip at 50 and its barbs starting at 47; a reverse one
    // has its tip at 10 and barbs at 13.
    const SInt16 tip = forward ? right : left;
    const SInt16 back = forward ? SInt16(tip - 3) : SInt16(tip + 3);
    MoveTo(back, SInt16(y - 2));
    LineTo(tip, y);
    LineTo(back, SInt16(y + 2));
}
} // namespace

CABIPlotController::~CABIPlotController()
{
    // The plot may have been given another controller meanwhile; only this strip's own
    // registration is cleared.
    if (plot_ && plot_->GetController() == this)
        plot_->SetController(nullptr);
}

SInt16 CABIPlotController::TopMargin(SInt16 plotHeight) { return plotHeight > 106 ? 12 : plotHeight > 99 ? 5 : 2; }

SInt16 CABIPlotController::SliderHeight(SInt16 plotHeight)
{
    return plotHeight >= 160 ? 68 : plotHeight > 106 ? 46 : plotHeight >= 77 ? 32 : 27;
}

SInt16 CABIPlotController::SliderTop(SInt16 plotHeight)
{
    // The margin and the offset both change above 99: a plot of 100 gives 5 + 17 = 22, one of 99
    // gives 2 + 12 = 14.
    return SInt16(TopMargin(plotHeight) + (plotHeight > 99 ? 17 : 12));
}

// Height comes before width here, while InitPane takes width first; both are SInt16, so a swapped
// call would still compile.
void CABIPlotController::InitController(CView* enclosure, CBureaucrat* supervisor, CABIPlot* plot, std::int32_t h,
                                        std::int32_t v, SInt16 height, SInt16 width)
{
    InitPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed);
    SetAcceptsClicks(true);
    plot_ = plot;
    if (plot)
        plot->SetController(this);
    // The strip's own height serves as the plot height for ChannelButton, and the cached margin
    // places the orientation area, so both are set before anything is drawn or clicked.
    plotHeight_ = height;
    margin_ = TopMargin(height);
    // The title "0" marks the slider of a plot too low to label its switches.
    const unsigned char zero[2] = {1, '0'};
    const unsigned char none[1] = {0};
    // Without a plot the slider starts at the full-scale divisor.
    const short scale = plot ? plot->GetVerticalScale() : short(kTraceFullScale);
    // The slider's minimum is at its top: its value is the divisor itself, so that up zooms in.
    const short value = short(std::clamp<int>(scale, 1, kSliderMaximum));
    slider_ = new CSlidder(this, this, 16, SliderHeight(height), 5, SliderTop(height), height <= 70 ? zero : none, value, 1,
                           kSliderMaximum, true, 0x38);
    // The slider names this strip as its supervisor, and its moves come back through HandleCommand
    // under this number.
    slider_->SetClickCommand(cmdSliderMoved);
    UpdateUsedPart();
}

// Used both for drawing and for hit testing, so the two can't drift apart. For a plot of 120 the
// slider ends at 29 + 46 = 75 and the first row starts at 78; channel 3 is in column 1, row 1,
// giving left 15, top 93, right 26, bottom 106.
Rect CABIPlotController::ChannelButton(int channel) const
{
    const SInt16 top = SInt16(SliderTop(plotHeight_) + SliderHeight(plotHeight_) + 3);
    const SInt16 height = plotHeight_ < 75 ? kButtonSmallHeight : kButtonHeight;
    const SInt16 left = SInt16(2 + (channel % 2) * kButtonPitch);
    const SInt16 row = SInt16(top + (channel / 2) * (height + 2));
    return Rect{row, left, SInt16(row + height), SInt16(left + kButtonWidth)};
}

void CABIPlotController::UpdateUsedPart()
{
    // Zero on both sides means the whole read is used, which is what stays when an early return
    // below is taken.
    usedLeft_ = usedRight_ = 0;
    if (!plot_ || !plot_->HasData() || plot_->CountCalledBases() <= 0 || plot_->CountFragmentBases() <= 0)
        return;
    LongRect frame;
    GetFrame(&frame);
    const std::int32_t span = std::int32_t(frame.right - frame.left) - 11;
    if (span <= 0)
        return;
    // The calls the fragment's bases span, as shares of the whole read: from the first call at or
    // after the base lowest in the trace to the last at or before the highest. A base beyond the
    // calls stands on the read's own end.
    CPersistentAlignment* fragment = plot_->GetFragment();
    CPersistentAlignmentData& data = *fragment->GetData();
    const std::int32_t bases = plot_->CountFragmentBases();
    const std::int32_t count = plot_->CountCalledBases();
    // A fragment may run against its trace, in which case its last base is the lowest one there
    // and the two ends change places.
    const bool ascending = data.GetTracePositionAt(0, false) <= data.GetTracePositionAt(bases - 1, false);
    std::int32_t first = fragment->ItemToOriginalAfter(ascending ? 0 : bases - 1, false);
    std::int32_t last = fragment->ItemToOriginalBefore(ascending ? bases - 1 : 0, false);
    // A negative result means no call was found on that side, so the search ran off the read: past
    // the end for the first, before the start for the last.
    if (first < 0)
        first = count - 1;
    if (last < 0)
        last = 0;
    // The order can come out reversed, for instance when no call lies between the two ends;
    // swapping keeps the used part from having a negative length.
    if (first > last)
        std::swap(first, last);
    // Multiplying before dividing keeps the fraction. With span 50, 200 calls, first 40 and last
    // 159, the left inset is 40 * 50 / 200 = 10 and the right one is 50 - 160 * 50 / 200 = 10. The
    // last call counts as used, hence the + 1: a last of 199 leaves 0.
    usedLeft_ = first * span / count;
    usedRight_ = span - (last + 1) * span / count;
}

void CABIPlotController::HandleCommand(long command)
{
    if (command != cmdSliderMoved || !slider_ || !plot_) {
        CPane::HandleCommand(command);
        return;
    }
    // Up zooms in: the top of the slider is the smallest divisor.
    const short scale = slider_->GetValue();
    plot_->SetVerticalScale(scale);
    // With Command held every trace beside this one takes the same zoom.
    if (CABIPlot::HeldModifiers() & cmdKey)
        for (CABIPlot* sibling : plot_->SiblingPlots()) {
            sibling->SetVerticalScale(scale);
            // A sibling may have no strip, or one whose slider has not been created yet.
            if (CABIPlotController* controller = sibling->GetController(); controller && controller->slider_)
                controller->slider_->SetValue(scale);
        }
}

void CABIPlotController::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    if (!plot_ || !plot_->HasData()) {
        CPane::HandleClick(drawingPoint, modifiers, when);
        return;
    }
    LongPoint point;
    DrawingToFramePoint(drawingPoint, &point);
    LongRect frame;
    GetFrame(&frame);
    // Clicks are tested relative to the strip's top left corner, the same coordinates
    // ChannelButton and the orientation area use.
    const Point local{SInt16(point.v - frame.top), SInt16(point.h - frame.left)};
    // The area is set by drawing, so before the first draw it is empty and no click lands in it.
    if (PtInRect(local, &orientation_)) {
        (void)NoteAlert(plot_->ShowsWholeTrace() ? kWholeTraceOrientationAlert : kOrientationAlert, nullptr);
        return;
    }
    for (int channel = 0; channel < 4; ++channel) {
        const Rect box = ChannelButton(channel);
        if (!PtInRect(local, &box))
            continue;
        // All four states are kept, not just the clicked one, because Option may change them all
        // and dragging out has to restore them all.
        std::array<bool, 4> before{};
        for (int c = 0; c < 4; ++c)
            before[std::size_t(c)] = plot_->IsChannelHidden(c);
        std::array<bool, 4> hidden = before;
        // With only A hidden, an Option-click on C gives true and hides all four, while an
        // Option-click on A gives false and shows all four.
        const bool hide = !hidden[std::size_t(channel)];
        // Option sets all four switches to the clicked one's new state.
        if (modifiers & optionKey)
            hidden.fill(hide);
        else
            hidden[std::size_t(channel)] = hide;
        // The new state holds while the button is held over the switch; leaving it shows the
        // channels as they were, and a release outside keeps them so.
        plot_->SetHiddenChannels(hidden);
        InvalidateFrame();
        bool inside = true;
        Point mouse{};
        while (Platform::StillDownStep(&mouse)) {
            Point local = mouse;
            // GlobalToLocal converts by the current port, so the pane is prepared before the mouse
            // position is translated.
            Prepare();
            GlobalToLocal(&local);
            LongPoint at;
            DrawingToFramePoint(local, &at);
            const Point inFrame{SInt16(at.v - frame.top), SInt16(at.h - frame.left)};
            const bool now = PtInRect(inFrame, &box) != 0;
            // The plot is touched only when the mouse crosses the switch's edge, not on every step
            // of the loop.
            if (now == inside)
                continue;
            inside = now;
            plot_->SetHiddenChannels(inside ? hidden : before);
            InvalidateFrame();
        }
        // The loop has already put the earlier state back by now, so nothing is saved and no
        // sibling changes.
        if (!inside)
            return;
        // Saving waits for the release, so states shown only while dragging are not stored.
        plot_->SaveHiddenChannels();
        // With Command held the four switches reach every trace beside this one.
        if (modifiers & cmdKey)
            for (CABIPlot* sibling : plot_->SiblingPlots()) {
                // Siblings take the full set of four, so a switch that differed from this trace's
                // is overwritten even if it was not the one clicked.
                sibling->SetHiddenChannels(hidden);
                sibling->SaveHiddenChannels();
                if (CABIPlotController* controller = sibling->GetController())
                    controller->InvalidateFrame();
            }
        return;
    }
    CPane::HandleClick(drawingPoint, modifiers, when);
}

void CABIPlotController::drawChannelButton(int channel, const Rect& box)
{
    const bool hidden = plot_ && plot_->IsChannelHidden(channel);
    Rect inner = box;
    RGBForeColor(hidden ? &kGrey : &kLightGrey);
    PaintRect(&inner);
    ForeColor(blackColor);
    FrameRect(&inner);
    if (!hidden) {
        // Raised: a light edge top-left.
        ForeColor(whiteColor);
        // One stroke up the left side and along the top, a pixel inside the black frame.
        MoveTo(SInt16(box.left + 1), SInt16(box.bottom - 2));
        LineTo(SInt16(box.left + 1), SInt16(box.top + 1));
        LineTo(SInt16(box.right - 2), SInt16(box.top + 1));
    }
    if (box.bottom - box.top < kButtonHeight)
        return; // too low for a letter
    TextFont(kFontIDGeneva);
    TextSize(9);
    TextFace(hidden ? bold : normal);
    if (hidden)
        RGBForeColor(&kGrey);
    else
        ForeColor(TraceChannelColour(channel));
    MoveTo(SInt16(box.left + 3), SInt16(box.bottom - 3));
    // The channel number indexes the letters directly, so it must be 0 to 3.
    DrawLetter("ACGT"[channel]);
    TextFace(normal);
    ForeColor(blackColor);
}

void CABIPlotController::drawOrientation()
{
    LongRect frame;
    GetFrame(&frame);
    const SInt16 width = SInt16(frame.right - frame.left);
    // Stored in strip coordinates for HandleClick as well as for drawing here.
    orientation_ = Rect{margin_, 4, SInt16(margin_ + 11), SInt16(width - 3)};
    Rect drawn;
    // The drawing reaches lower than the 11-pixel click area: the black arrow's barb goes to 14
    // and the marker's bottom is at 15, so 5 more pixels are erased to leave no old marks.
    LongRect area{frame.top + orientation_.top, frame.left + orientation_.left, frame.top + orientation_.bottom + 5,
                  frame.left + orientation_.right};
    FrameToDrawingRect(&area, &drawn);
    EraseRect(&drawn);
    if (!plot_ || !plot_->HasData())
        return;
    const bool forward = plot_->IsShownForward();
    const SInt16 left = drawn.left, right = SInt16(drawn.left + (width - 11) + 4);
    ForeColor(blackColor);
    DrawArrowLine(left, right, SInt16(drawn.top + 12), forward);
    // The cached insets follow the read's own direction. Shown in reverse they trade sides: an
    // inset of 10 at the read's start moves from the left end of the line to the right.
    const SInt16 usedLeft = SInt16(left + (forward ? usedLeft_ : usedRight_));
    const SInt16 usedRight = SInt16(right - (forward ? usedRight_ : usedLeft_));
    ForeColor(blueColor);
    DrawArrowLine(usedLeft, usedRight, SInt16(drawn.top + 5), forward);
    // The marker stands at the share of the used part where the fragment's selection starts.
    CPersistentAlignment* fragment = plot_->GetFragment();
    const std::int32_t bases = plot_->CountFragmentBases();
    if (fragment && bases > 0) {
        // A selection start outside the bases, such as one just after the last base, is held to
        // the nearest base.
        const std::int32_t base = std::clamp<std::int32_t>(fragment->GetSelectionStart(), 0, bases - 1);
        std::int32_t share = usedRight - usedLeft;
        // The first base maps to 0 and the last to the full length: with 40 pixels and 101 bases,
        // base 50 gives 40 * 50 / 100 = 20. The minimum of 1 avoids dividing by zero for a single
        // base.
        share = share * base / std::max<std::int32_t>(bases - 1, 1);
        const SInt16 x = forward ? SInt16(usedLeft + share) : SInt16(usedRight - share);
        ForeColor(redColor);
        const Rect marker{SInt16(drawn.top + 2), x, SInt16(drawn.top + 15), SInt16(x + 2)};
        PaintRect(&marker);
    }
    ForeColor(blackColor);
}

// Repaints the whole strip whatever area is asked for; the background is erased first because the
// parts are painted over it.
void CABIPlotController::Draw(const Rect* area)
{
    (void)area;
    LongRect frame;
    GetFrame(&frame);
    Rect box;
    FrameToDrawingRect(&frame, &box);
    EraseRect(&box);
    ForeColor(blackColor);
    FrameRect(&box);
    drawOrientation();
    for (int channel = 0; channel < 4; ++channel) {
        const Rect local = ChannelButton(channel);
        LongRect button{frame.top + local.top, frame.left + local.left, frame.top + local.bottom, frame.left + local.right};
        Rect drawn;
        FrameToDrawingRect(&button, &drawn);
        drawChannelButton(channel, drawn);
    }
}

// Draw uses the cached insets without recomputing them, so they are refreshed before the frame is
// invalidated.
void CABIPlotController::Redraw()
{
    UpdateUsedPart();
    InvalidateFrame();
}

// Takes width before height, the other way round from InitController, and does not register itself
// with the plot.
void CABIPlotLockIndicator::InitLockIndicator(CView* enclosure, CBureaucrat* supervisor, CABIPlot* plot, std::int32_t h,
                                              std::int32_t v, SInt16 width, SInt16 height)
{
    InitPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed);
    SetAcceptsClicks(true);
    plot_ = plot;
}

// Asked afresh at each draw, so a change in the fragment's parent shows at the next repaint.
bool CABIPlotLockIndicator::IsLocked() const
{
    if (!plot_ || !plot_->ShowsWholeTrace())
        return false;
    CPersistentAlignment* fragment = plot_->GetFragment();
    CPersistentAlignment* parent = fragment ? fragment->GetParent() : nullptr;
    return parent && parent->IsContig();
}

void CABIPlotLockIndicator::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    // With no trace data the click is dropped here and does not reach CPane.
    if (!plot_ || !plot_->HasData())
        return;
    CPane::HandleClick(drawingPoint, modifiers, when);
}

void CABIPlotLockIndicator::Draw(const Rect* area)
{
    (void)area;
    LongRect frame;
    GetFrame(&frame);
    Rect box;
    FrameToDrawingRect(&frame, &box);
    EraseRect(&box);
    ForeColor(blackColor);
    if (IsLocked()) {
        // A small padlock: the shackle over a filled body.
        const Rect body{SInt16(box.top + 6), SInt16(box.left + 2), SInt16(box.top + 12), SInt16(box.left + 9)};
        PaintRect(&body);
        // The shackle's bottom two rows overlap the body, so its lower edge merges into the black
        // fill and the two read as one shape.
        const Rect shackle{SInt16(box.top + 2), SInt16(box.left + 3), SInt16(box.top + 8), SInt16(box.left + 8)};
        FrameRect(&shackle);
    }
    // The edge along its left and top.
    MoveTo(box.left, SInt16(box.bottom - 1));
    LineTo(box.left, box.top);
    LineTo(SInt16(box.right - 1), box.top);
}
