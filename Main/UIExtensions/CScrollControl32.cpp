/*
 * Keeps a scroll position as a 32-bit cell number, shows it on a platform control limited to 16
 * bits, and moves a set of bound cell panes with it. One bound pane, the lead, supplies the
 * extent, span and origin from which Calibrate and ComputeValue derive range and value. Arrow
 * clicks, drags and ScrollBy follow one path: the step is cut to the range, value_ and the
 * platform control are updated, the bound panes scroll by that step, and dependent panes are
 * redrawn if wanted. CScrollBindingPane, separately, reports the scrolls and calibrations of a
 * scroll pane to its listeners.
 */
#include "Main/UIExtensions/CScrollControl32.h"

#include "Main/UIExtensions/CScrollingCells.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kPlatformRange = 32767;
constexpr SInt16 kBarEdge = 15;

void ActionProcedure(ControlHandle control, ControlPartCode part)
{
    // Part 0 means the mouse has left the pressed part; scrolling pauses until it comes back.
    if (part == 0)
        return;
    // The owner is looked up among the live control panes, never read from the control, so a
    // stale platform control finds nothing.
    if (auto* owner = dynamic_cast<CScrollControl32*>(CControl::FromMacControl(control)))
        owner->DoScrollPart(part);
}

} // namespace

CScrollControl32::CScrollControl32(CView* enclosure, CBureaucrat* supervisor, std::int32_t orientation,
                                   SInt16 length, std::int32_t h, std::int32_t v)
    : CScrollBar(enclosure, supervisor, orientation, length, h, v)
{
    boundPanes_ = new CPtrArray<CScrollingCells>(3);
    dependentPanes_ = new CPtrArray<CPane>(3);
    SetActionProc(ActionProcedure);
}

CScrollControl32::~CScrollControl32()
{
    // The links back to this bar are cleared while the list still exists. A pane since given
    // another bar keeps that one, hence the comparison with this.
    for (long i = 1; i <= boundPanes_->GetCount(); ++i) {
        CScrollingCells* pane = boundPanes_->GetItem(i);
        if (IsVertical() && pane->GetVerticalControl() == this)
            pane->SetVerticalControl(nullptr);
        if (!IsVertical() && pane->GetHorizontalControl() == this)
            pane->SetHorizontalControl(nullptr);
    }
    delete boundPanes_;
    delete dependentPanes_;
}

// Lays the bar along the right or bottom edge, overlapping the interior's ends by a pixel. For an
// interior from 0 to 300 it is 302 long and starts at -1; with a size box the length is 287, which
// leaves the corner free.
void CScrollControl32::AttachToEnclosureEdge(bool hasSizeBox)
{
    if (!enclosure_)
        return;
    LongRect interior;
    enclosure_->GetInterior(&interior);
    const SInt16 longer = SInt16(2 - (hasSizeBox ? kBarEdge : 0));
    FitToEnclosureInterior(!IsVertical(), IsVertical());
    Rect delta{0, 0, 0, 0};
    if (IsVertical())
        delta.bottom = longer;
    else
        delta.right = longer;
    ResizeByDelta(&delta, true);
    if (IsVertical())
        PlaceInEnclosure(SInt16(interior.right - kBarEdge), SInt16(interior.top - 1), true);
    else
        PlaceInEnclosure(SInt16(interior.left - 1), SInt16(interior.bottom - kBarEdge), true);
}

// The first pane bound becomes the lead even without makeLead. Binding a further pane without it
// leaves range and value alone.
void CScrollControl32::BindCells(CScrollingCells* pane, bool makeLead)
{
    if (!pane)
        return;
    boundPanes_->Append(pane);
    ++boundCount_;
    if (makeLead || !lead_) {
        lead_ = pane;
        // Calibrate comes first because ComputeValue cuts the lead's position to maximum_, which
        // must already be this lead's.
        Calibrate();
        ComputeValue();
    }
    if (IsVertical())
        pane->SetVerticalControl(this);
    else
        pane->SetHorizontalControl(this);
}

void CScrollControl32::UnbindCells(CScrollingCells* pane)
{
    if (!pane)
        return;
    // Runs backwards so that removing an entry does not make the loop step over the next one. It
    // goes on after a hit, so a pane bound twice is removed entirely and boundCount_ stays in
    // step.
    for (long i = boundPanes_->GetCount(); i >= 1; --i)
        if (boundPanes_->GetItem(i) == pane) {
            boundPanes_->RemoveAt(i);
            --boundCount_;
        }
    if (lead_ == pane)
        lead_ = boundPanes_->GetCount() > 0 ? boundPanes_->GetItem(1) : nullptr;
    if (IsVertical() && pane->GetVerticalControl() == this)
        pane->SetVerticalControl(nullptr);
    if (!IsVertical() && pane->GetHorizontalControl() == this)
        pane->SetHorizontalControl(nullptr);
}

void CScrollControl32::AddDependentPane(CPane* pane)
{
    if (pane)
        dependentPanes_->Append(pane);
}

// Cuts a step so that it ends at the limit: with value_ 75 and maximum_ 81, a step of 19 becomes
// 6; at 81 it becomes 0, and no pane is moved.
void CScrollControl32::ClampDelta(std::int32_t* delta)
{
    // A value already past its limit (panes scrolled beyond the range, as a margin above the
    // first row is) stays where it is: a step forward must never turn into a step back.
    if (*delta < 0)
        *delta = std::min(0, std::max(*delta, minimum_ - value_));
    else if (*delta > 0)
        *delta = std::max(0, std::min(*delta, maximum_ - value_));
}

// Paging moves by the page less pageOverlap_: with a page of 20 and an overlap of 1 the step is
// 19, so one cell stays in view.
void CScrollControl32::DoScrollPart(ControlPartCode part)
{
    std::int32_t delta = 0;
    switch (part) {
    case kControlUpButtonPart: delta = -arrowStep_; break;
    case kControlDownButtonPart: delta = arrowStep_; break;
    case kControlPageUpPart: delta = pageOverlap_ - pageSize_; break;
    case kControlPageDownPart: delta = pageSize_ - pageOverlap_; break;
    default: break;
    }
    ClampDelta(&delta);
    if (delta != 0) {
        // std::clamp needs its low bound not to exceed its high one, and maximum_ can lie below
        // minimum_ when the content is shorter than the view.
        value_ = std::clamp(value_ + delta, minimum_, std::max(minimum_, maximum_));
        UpdateControl();
        MovePanes(delta, true);
        DrawDependents();
        PrepareControl();
    }
    if (part == kControlPageUpPart || part == kControlPageDownPart) {
        UInt32 finalTicks = 0;
        Delay(10, &finalTicks);
    }
    // Reads the lead's new position, so it has to follow MovePanes.
    if (!IsVertical() && delta != 0)
        KeepContigRowsInView(delta);
}

// After a horizontal step, scrolls the lead's vertical bar so that rows whose fragments have left
// the view sideways give way to rows with fragments in it. A fragment is the column span
// ContigRowSpan reports; rows for which it returns false are passed over. A step left can only
// scroll up, a step right only down.
void CScrollControl32::KeepContigRowsInView(std::int32_t delta)
{
    CScrollingCells* lead = lead_;
    CScrollControl32* vertical = lead ? lead->GetVerticalControl() : nullptr;
    const std::int32_t rowCount = lead ? lead->ContigRowCount() : -1;
    if (!vertical || rowCount < 0)
        return;
    LongPoint position;
    lead->GetCellPosition(&position);
    SInt16 spanColumns = 0, spanRows = 0;
    lead->GetFrameSpan(&spanColumns, &spanRows);
    const std::int32_t r0 = position.v, c0 = position.h, rows = spanRows, columns = spanColumns;
    std::int32_t start = 0, end = 0;
    if (delta < 0) {
        // Rows at the bottom of the view whose fragments start beyond its right edge...
        std::int32_t k = 0;
        // Counts upward from the last visible row and stops at the first fragment that does not
        // start beyond the right edge, so k is the number of rows that can leave at the bottom.
        for (std::int32_t i = std::min(r0 + rows - 1, rowCount); i >= 1; --i) {
            if (!lead->ContigRowSpan(i, &start, &end))
                continue;
            if (start <= c0 + columns)
                break;
            ++k;
        }
        // ...make room for rows above the view whose fragments reach into it again.
        std::int32_t u = r0 - k <= 0 ? r0 - 1 : k;
        // u is k, limited so that the view goes no higher than row 1: with r0 3 and k 5, u is 2.
        if (u > 0) {
            // Starts at the row that would become the top one. Each fragment that ends left of the
            // view takes one off u; the first that reaches past c0 stops the search and its row
            // becomes the top one.
            for (std::int32_t i = std::max(r0 - u, 0); i <= r0 - 1; ++i) {
                if (!lead->ContigRowSpan(i, &start, &end))
                    continue;
                if (c0 < end)
                    break;
                if (--u == 0)
                    break;
            }
        }
        if (u > 0)
            vertical->ScrollBy(-u, true);
        return;
    }
    // Rows at the top of the view whose fragments ended left of it...
    std::int32_t k = 0;
    for (std::int32_t i = r0; i <= rowCount; ++i) {
        if (!lead->ContigRowSpan(i, &start, &end))
            continue;
        if (end > c0)
            break;
        ++k;
    }
    // ...give way to rows below it whose fragments have come into view.
    std::int32_t t = k;
    // Keeps the last row from rising above the bottom of the view: with r0 10, 5 rows in view,
    // rowCount 16 and k 4, t becomes 2 and the view would hold rows 12 to 16.
    if (rowCount < rows + r0 + k - 1)
        t = rowCount - rows - r0 + 1;
    if (t > 0) {
        // Starts at the row that would be the new bottom one. With the same numbers, if row 16
        // starts beyond the right edge and row 15 does not, t drops to 1 and row 15 ends up at the
        // bottom.
        for (std::int32_t j = rows + t + r0 - 1; j >= r0 + 1; --j) {
            if (!lead->ContigRowSpan(j, &start, &end))
                continue;
            if (start <= c0 + columns)
                break;
            if (--t == 0)
                break;
        }
    }
    if (t > 0)
        vertical->ScrollBy(t, true);
}

void CScrollControl32::ScrollBy(std::int32_t delta, bool redraw)
{
    ClampDelta(&delta);
    if (delta == 0)
        return;
    value_ = std::clamp(value_ + delta, minimum_, std::max(minimum_, maximum_));
    UpdateControl();
    MovePanes(delta, redraw);
    if (redraw)
        DrawDependents();
    PrepareControl();
}

void CScrollControl32::ScrollTo(std::int32_t position, bool refreshDependents)
{
    const std::int32_t target = std::clamp(position, minimum_, std::max(minimum_, maximum_));
    // The value stays the lead's first cell minus its origin, as everywhere else: the panes move
    // by the difference, without redrawing.
    MovePanes(target - value_, false);
    value_ = target;
    UpdateControl();
    if (refreshDependents)
        DrawDependents();
    PrepareControl();
}

void CScrollControl32::DoThumbDragged(short controlDelta)
{
    // controlDelta is in control units, which scale_ turns into cells: for a range of 100000,
    // scale_ is about 3.05 and a delta of 10 gives 30 cells.
    std::int32_t delta = std::int32_t(controlDelta * scale_);
    ClampDelta(&delta);
    value_ = std::clamp(value_ + delta, minimum_, std::max(minimum_, maximum_));
    UpdateControl();
    if (delta != 0) {
        MovePanes(delta, true);
        for (long i = 1; i <= boundPanes_->GetCount(); ++i)
            boundPanes_->GetItem(i)->InvalidateFrame();
        DrawDependents();
    }
}

void CScrollControl32::ResizeByDelta(const Rect* delta, bool redraw)
{
    CScrollBar::ResizeByDelta(delta, redraw);
    Calibrate();
    ComputeValue();
}

void CScrollControl32::Calibrate()
{
    if (!lead_)
        return;
    std::int32_t extentColumns = 0, extentRows = 0, spanColumns = 0, spanRows = 0;
    std::int32_t column = 0, row = 0, originColumn = 0, originRow = 0;
    lead_->GetExtent(&extentColumns, &extentRows);
    SInt16 spanH = 0, spanV = 0;
    lead_->GetFrameSpan(&spanH, &spanV);
    spanColumns = spanH;
    spanRows = spanV;
    lead_->GetPosition(&column, &row);
    lead_->GetCellOrigin(&originColumn, &originRow);
    const std::int32_t extent = IsVertical() ? extentRows : extentColumns;
    const std::int32_t span = IsVertical() ? spanRows : spanColumns;
    const std::int32_t position = IsVertical() ? row : column;
    const std::int32_t origin = IsVertical() ? originRow : originColumn;
    pageSize_ = std::int16_t(std::clamp(span, 0, 32767));
    // The highest first cell at which the view is still full: 100 rows with 20 in view give 81,
    // for rows 81 to 100. A lead already scrolled further raises the maximum to its own position.
    maximum_ = std::max(extent - span + 1, position - origin);
    if (value_ > maximum_)
        value_ = maximum_;
    UpdateControl();
    if (position < origin) {
        value_ = std::min(minimum_, maximum_);
        UpdateControl();
    }
}

void CScrollControl32::ComputeValue()
{
    if (!lead_)
        return;
    std::int32_t column = 0, row = 0, originColumn = 0, originRow = 0;
    lead_->GetPosition(&column, &row);
    lead_->GetCellOrigin(&originColumn, &originRow);
    const std::int32_t position = IsVertical() ? row - originRow : column - originColumn;
    // The minimum wins if the limits cross, a case std::clamp does not allow.
    value_ = std::max(minimum_, std::min(position, maximum_));
    UpdateControl();
}

// The platform control counts from 0, whatever minimum_ is. Ranges up to 32767 are passed
// unchanged; longer ones are divided by scale_, the number of cells per control unit. For a range
// of 100000, a value 50000 above the minimum is set as 16383 and a page of 40 becomes 13.
void CScrollControl32::UpdateControl()
{
    range_ = maximum_ - minimum_;
    scale_ = 1.0;
    if (!macControl_)
        return;
    if (range_ <= 0) {
        SetControlMinimum(macControl_, 0);
        SetControlMaximum(macControl_, 0);
        SetControlValue(macControl_, 0);
        viewSize_ = 0;
        range_ = 0;
    } else if (range_ <= kPlatformRange) {
        SetControlMinimum(macControl_, 0);
        SetControlMaximum(macControl_, SInt16(range_));
        SetControlValue(macControl_, SInt16(value_ - minimum_));
        viewSize_ = pageSize_;
    } else {
        scale_ = double(range_) / double(kPlatformRange);
        SetControlMinimum(macControl_, 0);
        SetControlMaximum(macControl_, SInt16(kPlatformRange));
        SetControlValue(macControl_, SInt16(std::int32_t(double(value_ - minimum_) / scale_)));
        // The page in control units, so the thumb keeps its proportion of the track.
        viewSize_ = std::int32_t(std::max(1.0, double(pageSize_) / scale_));
    }
}

void CScrollControl32::RefreshAll()
{
    for (long i = 1; i <= boundPanes_->GetCount(); ++i)
        boundPanes_->GetItem(i)->InvalidateFrame();
    DrawDependents();
}

void CScrollControl32::SetCellSizeAll(SInt16 size)
{
    if (boundCount_ > 0)
        for (long i = 1; i <= boundPanes_->GetCount(); ++i) {
            CScrollingCells* pane = boundPanes_->GetItem(i);
            if (IsVertical())
                pane->SetCellHeight(size);
            else
                pane->SetCellWidth(size);
        }
    DrawDependents();
}

void CScrollControl32::SetPositionAll(std::int32_t position)
{
    for (long i = 1; i <= boundPanes_->GetCount(); ++i) {
        CScrollingCells* pane = boundPanes_->GetItem(i);
        if (IsVertical())
            pane->SetFirstRow(position);
        else
            pane->SetFirstColumn(position);
    }
    DrawDependents();
}

void CScrollControl32::SetBoundsAll(std::int32_t low, std::int32_t high)
{
    for (long i = 1; i <= boundPanes_->GetCount(); ++i) {
        CScrollingCells* pane = boundPanes_->GetItem(i);
        if (IsVertical())
            pane->SetRowRange(low, high);
        else
            pane->SetColumnRange(low, high);
    }
    DrawDependents();
    UpdateControl();
}

void CScrollControl32::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32)
{
    // Control-clicks are left for contextual menus, as on every control.
    if ((modifiers & controlKey) || !macControl_)
        return;
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    Point windowPoint;
    FrameToWindowPoint(&framePoint, &windowPoint);
    const ControlPartCode part = TestControl(macControl_, windowPoint);
    // Arrow and page parts have codes below the indicator's. ActionProcedure scrolls while the
    // button is held; DoGoodClick follows only if it is released in the same part.
    if (part > 0 && part < kControlIndicatorPart) {
        if (TrackControl(macControl_, windowPoint, ActionProcedure) == part)
            DoGoodClick(part);
        return;
    }
    if (part < kControlIndicatorPart)
        return;
    const std::int32_t start = value_;
    std::int32_t last = start;
    const std::int32_t pressed = IsVertical() ? windowPoint.v : windowPoint.h;
    GrafPtr saved = nullptr;
    ::GetPort(&saved);
    Point global = Platform::MouseLocation();
    while (Platform::StillDownStep(&global)) {
        // GlobalToLocal converts by the current port, and the drawing in ScrollBy may leave
        // another one set, so the port is set on each pass.
        SetPort(GetWindowPort((**macControl_).contrlOwner));
        Point local = global;
        GlobalToLocal(&local);
        // Measured from the start of the drag, so rounding does not add up and bringing the mouse
        // back to the pressed point brings back the starting cell.
        const std::int32_t next = ThumbPositionFor(start, (IsVertical() ? local.v : local.h) - pressed);
        if (next != last) {
            SetControlValue(macControl_, SInt16(std::int32_t(next / scale_ + 0.5)));
            ScrollBy(next - last, true);
            // Takes value_ rather than next, since ScrollBy may have cut the step.
            last = value_;
        }
    }
    SetPort(saved);
}

// Turns a mouse movement in pixels into a cell position. With a bar 232 long, viewSize_ 20, a
// control range of 0 to 80 and scale_ 1, the track is 200, the thumb takes 40 and 160 remain for
// 81 positions, about 1.98 pixels each. From cell 30, 10 pixels forward give 30 + 5.06 + 0.5, cut
// to 35.
std::int32_t CScrollControl32::ThumbPositionFor(std::int32_t startPosition, std::int32_t mouseDelta)
{
    Rect bounds{};
    GetControlBounds(macControl_, &bounds);
    const std::int32_t length = std::max(bounds.bottom - bounds.top, bounds.right - bounds.left);
    const std::int32_t controlMinimum = GetControlMinimum(macControl_), controlMaximum = GetControlMaximum(macControl_);
    const std::int32_t lowest = std::int32_t(controlMinimum * scale_), highest = std::int32_t(controlMaximum * scale_);
    const std::int32_t viewSize = viewSize_;
    const std::int32_t track = length - 32;
    const std::int32_t denominator = viewSize + controlMaximum - controlMinimum;
    const std::int32_t travel = track - (denominator > 0 ? std::int32_t(std::int64_t(track) * viewSize / denominator) : 0);
    const double pixelsPerCell = double(travel) / double(highest - lowest + 1);
    // A bar too short for the thumb to travel leaves the position as it was.
    if (pixelsPerCell <= 0)
        return startPosition;
    // Moving forward rounds to the nearest cell, moving back toward the start.
    const double moved = double(mouseDelta) / pixelsPerCell + (mouseDelta > 0 ? 0.5 : 0.0);
    return std::clamp(std::int32_t(startPosition + moved), lowest, highest);
}

void CScrollControl32::MovePanes(std::int32_t delta, bool redraw)
{
    for (long i = 1; i <= boundPanes_->GetCount(); ++i) {
        CScrollingCells* pane = boundPanes_->GetItem(i);
        if (IsVertical())
            pane->ScrollCells(0, delta, redraw);
        else
            pane->ScrollCells(delta, 0, redraw);
    }
}

void CScrollControl32::DrawDependents()
{
    static const Rect everywhere{-30000, -30000, 30000, 30000};
    for (long i = 1; i <= dependentPanes_->GetCount(); ++i)
        dependentPanes_->GetItem(i)->DrawNow(&everywhere);
}

void CScrollControl32::PrepareControl()
{
    // A scroll made from the keyboard comes while a pane of the cells has the port, clipped to
    // its own frame: the bar is drawn under its own clip, or its thumb stays where it was drawn.
    if (macControl_) {
        Prepare();
        Draw1Control(macControl_);
    }
}

// Listeners run after the base class has scrolled. They get the distance, with v stored first in
// LongPoint.
void CScrollBindingPane::ScrollPanorama(std::int32_t dh, std::int32_t dv)
{
    CScrollPane::ScrollPanorama(dh, dv);
    const LongPoint delta{dv, dh};
    for (const Listener& listener : scrolled_)
        listener(delta);
}

void CScrollBindingPane::Calibrate()
{
    // The bars' ranges first, so the values set from the position are not cut to stale maxima.
    CScrollPane::Calibrate();
    CPanorama* panorama = GetPanorama();
    if (!panorama)
        return;
    std::int32_t h = 0, v = 0;
    panorama->GetPosition(&h, &v);
    SInt16 hStep = 1, vStep = 1;
    GetSteps(&hStep, &vStep);
    // The position is divided by the step, so 120 with a step of 15 gives 8; a step of 0 counts as
    // 1 to avoid dividing by zero.
    if (CScrollBar* bar = GetHorizontalBar())
        bar->SetValue(short(h / std::max<SInt16>(1, hStep)));
    if (CScrollBar* bar = GetVerticalBar())
        bar->SetValue(short(v / std::max<SInt16>(1, vStep)));
    // These listeners get the absolute position, not a distance, and are not called without a
    // panorama.
    const LongPoint position{v, h};
    for (const Listener& listener : calibrated_)
        listener(position);
}
