/*
 * Keeps a view onto content larger than its pane, with positions in units and drawing in pixels,
 * and ties it to scroll bars. A click, key or wheel turn becomes an amount in units, clamped by
 * CScrollPane or CPanorama, and ends in CPanorama::Scroll, which moves frame, aperture, origin and
 * position together. Calibrate then refits each bar's range and UpdateThumbs its value, in that
 * order, because the value is divided by the factor Calibrate computes. The two panes point at
 * each other once SetPanorama is called, and until then the scroll pane's handlers do nothing.
 * Printing uses the same scrolling without redraw.
 */
#include "Main/Framework/CPanorama.h"

#include "Main/Framework/CArray.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Virtual key codes, compared with keyCode rather than with the character.
constexpr std::uint8_t kHomeKey = 115, kEndKey = 119, kPageUpKey = 116, kPageDownKey = 121;
constexpr SInt16 kBarWidth = 16;
// One less than the bar width, so that a bar ending at the corner shares a one-pixel border line
// with what stands there.
constexpr SInt16 kCornerGap = 15;

// Reads a signed big-endian 16-bit value whatever the host's byte order: bytes 0xFF 0xFE give -2.
SInt16 field(const unsigned char* record, int offset) { return SInt16((record[offset] << 8) | record[offset + 1]); }


// Blocks for the given number of ticks, each about 1/60 second.
void pause(UInt32 ticks)
{
    UInt32 ignored;
    Delay(ticks, &ignored);
}

}  // namespace

CPanorama::CPanorama(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing) : CPanorama()
{
    InitPanorama(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
}

void CPanorama::InitPanorama(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    printClipMode_ = 2;
    // Needs the frame InitPane has just set. Until SetBounds is called the content is exactly the
    // frame at scale 1, so there is nothing to scroll.
    bounds_ = frame_;
    position_ = LongPoint{bounds_.top, bounds_.left};
    hScale_ = vScale_ = 1;
    scrollPane_ = nullptr;
}

void CPanorama::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPane::InitFromTemplate(enclosure, supervisor, record);
    bounds_ = LongRect{field(record, 22), field(record, 24), field(record, 26), field(record, 28)};
    hScale_ = field(record, 30);
    vScale_ = field(record, 32);
    position_ = LongPoint{field(record, 34), field(record, 36)};
    scrollPane_ = nullptr;
}

void CPanorama::GetExtent(std::int32_t* h, std::int32_t* v)
{
    if (h)
        *h = bounds_.right - bounds_.left;
    if (v)
        *v = bounds_.bottom - bounds_.top;
}

// The result starts at 0 whatever the bounds are, as the scroll bars need: with bounds_.left at
// -10 and position_.h at 0 it gives 10. GetAbsolutePosition returns the stored value instead.
void CPanorama::GetPosition(std::int32_t* h, std::int32_t* v)
{
    if (h)
        *h = position_.h - bounds_.left;
    if (v)
        *v = position_.v - bounds_.top;
}

// Counts whole units only, since the division drops a partly visible one: a frame 100 pixels high
// at scale 16 spans 6 units. The scales must not be 0 here.
void CPanorama::GetFrameSpan(SInt16* h, SInt16* v)
{
    if (h)
        *h = SInt16((frame_.right - frame_.left) / hScale_);
    if (v)
        *v = SInt16((frame_.bottom - frame_.top) / vScale_);
}

void CPanorama::SetBounds(const LongRect* bounds)
{
    if (!bounds)
        return;
    bounds_ = *bounds;
    // The extent has changed, so the bars need new ranges and perhaps a new factor.
    if (scrollPane_)
        scrollPane_->Calibrate();
}

void CPanorama::GetBounds(LongRect* bounds)
{
    if (bounds)
        *bounds = bounds_;
}

void CPanorama::SetPosition(const LongPoint* position)
{
    if (!position)
        return;
    position_ = *position;
    // Only the thumbs follow. The frame and origin stay, so a caller that wants the content to
    // move uses ScrollTo.
    if (scrollPane_)
        scrollPane_->UpdateThumbs();
}

void CPanorama::GetAbsolutePosition(LongPoint* position)
{
    if (position)
        *position = position_;
}

void CPanorama::SetScales(SInt16 h, SInt16 v)
{
    // A scale of at least 1 keeps the divisions in GetFrameSpan, PrintPage and ResizeFrame valid.
    hScale_ = std::max<SInt16>(1, h);
    vScale_ = std::max<SInt16>(1, v);
    if (scrollPane_)
        scrollPane_->Calibrate();
}

void CPanorama::GetScales(SInt16* h, SInt16* v)
{
    if (h)
        *h = hScale_;
    if (v)
        *v = vScale_;
}

void CPanorama::SetScrollPane(CScrollPane* scrollPane) { scrollPane_ = scrollPane; }

void CPanorama::GetScrollStep(SInt16* h, SInt16* v)
{
    // The scroll pane's steps win when there is one; a panorama on its own moves by one unit.
    if (scrollPane_) {
        scrollPane_->GetSteps(h, v);
        return;
    }
    if (h)
        *h = 1;
    if (v)
        *v = 1;
}

void CPanorama::GetBoundsOrigin(LongPoint* origin)
{
    if (origin)
        *origin = LongPoint{bounds_.top, bounds_.left};
}

// Works in two stages: the screen is shifted while the old coordinates still hold, then the frame,
// aperture, position and origin take the new ones. Callers clamp the amounts beforehand, as
// DoVerticalPart and AutoScroll do.
void CPanorama::Scroll(std::int32_t dh, std::int32_t dv, bool redraw)
{
    // Units become pixels here; position_ below still moves by units. With a scale of 16, a dv of
    // 3 moves the frame by 48 pixels.
    std::int32_t h = dh * hScale_, v = dv * vScale_;
    if (redraw) {
        // A shift as large as the pane on either axis leaves no old pixels to reuse, so the whole
        // frame is invalidated instead.
        if (std::abs(h) < width_ && std::abs(v) < height_) {
            // Existing pixels move; only the uncovered strip is drawn again.
            Prepare();
            Rect visible;
            FrameToDrawingRect(&aperture_, &visible);
            RgnHandle uncovered = NewRgn();
            // The pixels go against the scroll: a positive dv moves the content up and uncovers a
            // strip at the bottom. ScrollRect returns that strip in the current port coordinates,
            // so it is invalidated before the origin changes.
            ScrollRect(&visible, SInt16(-h), SInt16(-v), uncovered);
            InvalidateRegion(uncovered);
            DisposeRgn(uncovered);
        } else {
            InvalidateFrame();
        }
    }
    // Frame and origin move by the same pixels, which keeps the pane at its place in the window
    // while other content coordinates fall inside it.
    OffsetLongRect(&frame_, h, v);
    OffsetLongRect(&aperture_, h, v);
    position_.h += dh;
    position_.v += dv;
    hOrigin_ += h;
    vOrigin_ += v;
    // The port was prepared with the old origin; without this a later Prepare could take it as
    // still valid.
    ForgetPreparedView();
    // Subpanes hold positions of their own and have to be told of the same pixel shift.
    ForEachSubpane(subviews_, [h, v](CPane* pane) { pane->MoveWithScroll(h, v); });
    // The update is done here rather than left to the event loop, because a held scroll arrow
    // stays inside the control's tracking.
    if (redraw)
        if (CWindow* w = GetWindow())
            w->Update();
}

void CPanorama::ScrollTo(const LongPoint* position, bool redraw)
{
    if (!position)
        return;
    // The target is an absolute position, turned into a difference from the stored one. It is not
    // clamped.
    Scroll(position->h - position_.h, position->v - position_.v, redraw);
    // Calibrate comes first, since a bar's maximum also depends on the position and would
    // otherwise limit the new thumb value.
    if (scrollPane_) {
        scrollPane_->Calibrate();
        scrollPane_->UpdateThumbs();
    }
}

bool CPanorama::AutoScroll(const LongPoint* mouse)
{
    if (!mouse)
        return false;
    SInt16 spanH, spanV, stepH, stepV;
    GetFrameSpan(&spanH, &spanV);
    GetScrollStep(&stepH, &stepV);
    // Works out one axis, in units: a step toward the mouse, cut to what is left before the edge
    // of the bounds. With bounds ending at 100, position 75, span 20 and step 10, a point past the
    // frame gives min(5, 10) = 5. A point equal to the high edge counts as outside; a negative
    // remainder gives 0.
    auto amount = [](std::int32_t at, std::int32_t low, std::int32_t high, std::int32_t boundsLow, std::int32_t boundsHigh, std::int32_t position, SInt16 span, SInt16 step) -> std::int32_t {
        if (at < low) {
            std::int32_t a = std::max(boundsLow - position, std::int32_t(-step));
            return a < 0 ? a : 0;
        }
        if (at >= high) {
            std::int32_t a = std::min(boundsHigh - position - span, std::int32_t(step));
            return a >= 0 ? a : 0;
        }
        return 0;
    };
    std::int32_t dh = amount(mouse->h, frame_.left, frame_.right, bounds_.left, bounds_.right, position_.h, spanH, stepH);
    std::int32_t dv = amount(mouse->v, frame_.top, frame_.bottom, bounds_.top, bounds_.bottom, position_.v, spanV, stepV);
    if (dh == 0 && dv == 0)
        return false;
    Scroll(dh, dv, true);
    if (scrollPane_)
        scrollPane_->UpdateThumbs();
    // UpdateThumbs leaves a bar's coordinates in the port, so the panorama is prepared again for a
    // caller that goes on tracking or drawing in it.
    Prepare();
    return true;
}

void CPanorama::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    bool scrollingKey = keyCode == kHomeKey || keyCode == kEndKey || keyCode == kPageUpKey || keyCode == kPageDownKey;
    if (!scrollingKey) {
        CPane::HandleKeyDown(character, keyCode, event);
        return;
    }
    // Without a scroll pane the four scrolling keys are swallowed and not passed on to CPane.
    if (!scrollPane_)
        return;
    if (keyCode == kHomeKey) {
        LongPoint home{bounds_.top, bounds_.left};
        ScrollTo(&home, true);
    } else if (keyCode == kEndKey) {
        std::int32_t extentH, extentV;
        GetExtent(&extentH, &extentV);
        SInt16 spanH, spanV;
        GetFrameSpan(&spanH, &spanV);
        LongPoint end{std::max(0, extentV - spanV), std::max(0, extentH - spanH)};
        ScrollTo(&end, true);
    } else {
        // Paging shares the code of a click in the bar, including its overlap, clamping and short
        // pause.
        scrollPane_->DoVerticalPart(keyCode == kPageUpKey ? kControlPageUpPart : kControlPageDownPart);
        scrollPane_->Calibrate();
    }
}

void CPanorama::DoMouseWheel(long amount)
{
    // Only the sign counts: each call moves one step, up for a positive amount, however large it
    // is.
    if (scrollPane_ && amount != 0)
        scrollPane_->DoVerticalPart(amount > 0 ? kControlUpButtonPart : kControlDownButtonPart);
}

// Shifts the subpanes that start at or below a pixel position, then refits the bottom of the
// bounds to the lowest subpane. A negative delta closes space.
void CPanorama::InsertVerticalSpace(std::int32_t at, std::int32_t delta)
{
    std::int32_t lowest = frame_.top;
    ForEachSubpane(subviews_, [&](CPane* pane) {
        std::int32_t h, v;
        pane->GetPosition(&h, &v);
        if (v >= at)
            pane->PlaceInEnclosure(SInt16(h), SInt16(v + delta), true);
        // Asked again because the pane may just have moved, and its new bottom edge is what
        // counts.
        pane->GetPosition(&h, &v);
        SInt16 w, ht;
        pane->GetSize(&w, &ht);
        lowest = std::max(lowest, v + ht);
    });
    // Pixels are rounded up to units so that a partly filled last unit still belongs to the
    // content: 101 pixels at scale 16 give 116 / 16 = 7.
    bounds_.bottom = (lowest + vScale_ - 1) / vScale_;
    LongRect strip{at, frame_.left, frame_.bottom, frame_.right};
    InvalidateLongRect(&strip);
}

void CPanorama::GetPixelExtent(std::int32_t* width, std::int32_t* height)
{
    std::int32_t h, v;
    GetExtent(&h, &v);
    if (width)
        *width = h * hScale_;
    if (height)
        *height = v * vScale_;
}

void CPanorama::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    if (!printer || pageWidth <= 0 || pageHeight <= 0)
        return;
    std::int32_t width, height;
    GetPixelExtent(&width, &height);
    // Rounds up to whole pages: a height of 1000 on pages of 300 gives 999 / 300 + 1 = 4, and
    // exactly 900 gives 3. Empty content on such pages still gives one page.
    auto down = SInt16((height - 1) / pageHeight + 1), across = SInt16((width - 1) / pageWidth + 1);
    printer->SetUniformStrips(down, across);
    printer->SetAllHStrips(pageWidth);
    printer->SetAllVStrips(pageHeight);
}

void CPanorama::PrintPage(SInt16 page, SInt16, SInt16, CPrinter* printer)
{
    if (!printer)
        return;
    LongRect pageRect;
    printer->GetPageRect(page, &pageRect);
    // ScrollTo recalibrates the bars, which prepares them and so can change the current port. The
    // printing port is kept and set again before the page is drawn.
    GrafPtr port = GetQDPort();
    // The page rectangle is in pixels and the position in units, so each edge is divided by its
    // axis's scale.
    LongPoint position{pageRect.top / vScale_, pageRect.left / hScale_};
    ScrollTo(&position, false);
    SetPort(port);
    PrintAreaOnPage(&pageRect);
}

void CPanorama::PreparePrinting(SInt16* firstPage, SInt16* lastPage)
{
    // PrintPage moves the position for each page; FinishPrinting returns to this one.
    savedPosition_ = position_;
    CPane::PreparePrinting(firstPage, lastPage);
}

void CPanorama::FinishPrinting()
{
    CPane::FinishPrinting();
    // No redraw is asked for, as the scrolling for the pages was done without moving pixels on the
    // screen.
    if (!EqualLongPoint(&position_, &savedPosition_))
        ScrollTo(&savedPosition_, false);
}

// Each field of delta is the movement of that edge, not a size. Moving only the right edge by 10
// widens the pane by 10, while moving the left edge by 10 narrows it.
void CPanorama::ResizeFrame(const Rect* delta)
{
    width_ = SInt16(width_ + delta->right - delta->left);
    height_ = SInt16(height_ + delta->bottom - delta->top);
    frame_.top += delta->top;
    frame_.left += delta->left;
    frame_.bottom += delta->bottom;
    frame_.right += delta->right;
    // A moved top or left edge shows a different first unit, so the position follows it: at scale
    // 16 a left edge moved by 32 pixels advances the position by 2.
    position_.h += delta->left / hScale_;
    position_.v += delta->top / vScale_;
    ForgetPreparedView();
}

namespace {

// Called by the Control Manager again and again while the mouse is held in a bar. It finds the
// scroll pane through the bar's next handler, which makeParts sets, and leaves thumb moves to the
// thumb callback.
void trackScrollBar(ControlHandle control, ControlPartCode part)
{
    // No part means that the mouse has slid off the pressed one; scrolling pauses until it
    // returns.
    if (part == kControlNoPart || part == kControlIndicatorPart)
        return;
    auto* bar = dynamic_cast<CScrollBar*>(CControl::FromMacControl(control));
    auto* pane = bar ? dynamic_cast<CScrollPane*>(bar->GetNextHandler()) : nullptr;
    if (!pane)
        return;
    if (bar->GetOrientation() == 1)
        pane->DoVerticalPart(part);
    else
        pane->DoHorizontalPart(part);
}

}  // namespace

CScrollBar::CScrollBar(CView* enclosure, CBureaucrat* supervisor, std::int32_t orientation, SInt16 length, std::int32_t h, std::int32_t v)
    : orientation_(orientation)
{
    SetNextHandler(supervisor);
    enclosure_ = enclosure;
    if (enclosure_) {
        enclosure_->AddSubview(this);
        port_ = enclosure_->GetPort();
    }
    if (port_) {
        // The control's bounds are given in window coordinates, so the port's origin has to be at
        // 0, 0 when it is made.
        SetPort(port_);
        SetOrigin(0, 0);
    }
    ForgetPreparedView();
    printClipMode_ = 1;
    visible_ = false;
    active_ = true;
    SetAcceptsClicks(true);
    redrawAll_ = true;
    hPosition_ = h;
    vPosition_ = v;
    // The bar keeps its thickness and stays at the right or bottom edge, and only its length
    // stretches with the enclosure.
    if (orientation == 1) {
        width_ = kBarWidth;
        height_ = length;
        hSizing_ = kSizeFixedRight;
        vSizing_ = kSizeElastic;
    } else {
        width_ = length;
        height_ = kBarWidth;
        hSizing_ = kSizeElastic;
        vSizing_ = kSizeFixedBottom;
    }
    ComputeFrame();
    ComputeAperture();
    Rect bounds;
    FrameToWindowRect(&frame_, &bounds);
    WindowPtr w = port_ ? GetWindowFromPort(port_) : nullptr;
    // Made hidden and shown at the end, once its size is settled. The range 0 to 1 holds only
    // until Calibrate sets the real maximum.
    ControlHandle c = w ? NewControl(w, &bounds, nullptr, false, 0, 0, 1, kControlScrollBarLiveProc, 0) : nullptr;
    if (!c)
        throw CException(-108);
    SetControlAction(c, trackScrollBar);
    // Taken before AdoptControl, which can replace both size and position with those of the
    // control.
    const SInt16 width = width_, height = height_;
    const std::int32_t h0 = hPosition_, v0 = vPosition_;
    AdoptControl(c, 0);
    // A bar of no length yet (its pane is still to be fitted) keeps its thickness, which an empty
    // control's bounds do not tell, so that it grows into a bar with its pane.
    if (width_ != width || height_ != height) {
        width_ = width;
        height_ = height;
        hPosition_ = h0;
        vPosition_ = v0;
        ComputeFrame();
        ComputeAperture();
        FollowFrame(false);
    }
    Show();
    Prepare();
    InvalidateFrame();
}

void CScrollBar::DoThumbDragged(short change)
{
    if (thumbCallback_)
        thumbCallback_(this, change);
}

void CScrollBar::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    CControl::HandleClick(drawingPoint, modifiers, when);
    // A thumb drag scrolls through ThumbMoved, which does not recalibrate, so the range is
    // refitted once the click is over.
    if (auto* pane = dynamic_cast<CScrollPane*>(enclosure_))
        pane->Calibrate();
}

CSizeBox::CSizeBox(CView* enclosure, CBureaucrat* supervisor) { InitSizeBox(enclosure, supervisor); }

void CSizeBox::InitSizeBox(CView* enclosure, CBureaucrat* supervisor)
{
    LongRect frame{0, 0, 0, 0};
    if (enclosure)
        enclosure->GetFrame(&frame);
    // Sits in the bottom right corner of the enclosure's frame and stays there as the enclosure
    // grows.
    InitPane(enclosure, supervisor, 15, 15, frame.right - 15, frame.bottom - 15, kSizeFixedRight, kSizeFixedBottom);
    SetAcceptsClicks(true);
}

void CSizeBox::Draw(const Rect*)
{
    Rect r;
    LongRectToQDRect(&frame_, &r);
    if (IsActive()) {
        if (useSmallIcon_) {
            DrawSmallIcon(200, 1, Point{r.top, r.left});
        } else {
            PenNormal();
            if (CWindow* w = GetWindow())
                DrawGrowIcon(w->GetMacWindow());
        }
        return;
    }
    // An inactive box is outlined and its inside erased, which removes the grow icon drawn while
    // it was active.
    FrameRect(&r);
    InsetRect(&r, 1, 1);
    EraseRect(&r);
}

void CSizeBox::Activate()
{
    if (active_)
        return;
    CView::Activate();
    InvalidateFrame();
}

void CSizeBox::Deactivate()
{
    if (!active_)
        return;
    active_ = false;
    ForgetPreparedView();
    if (IsShown()) {
        Rect area;
        FrameToWindowRect(&aperture_, &area);
        RefreshArea(&area);
        // The area has just been refreshed, so it is taken out of the update region to avoid a
        // second drawing.
        ValidateRect(&area);
    }
}

CScrollPane::CScrollPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, bool hasHBar, bool hasVBar, bool hasSizeBox)
    : CScrollPane()
{
    InitScrollPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing, hasHBar, hasVBar, hasSizeBox);
}

void CScrollPane::InitScrollPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, bool hasHBar, bool hasVBar, bool hasSizeBox)
{
    InitPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    SetAcceptsClicks(true);
    makeParts(hasHBar, hasVBar, hasSizeBox);
}

void CScrollPane::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPane::InitFromTemplate(enclosure, supervisor, record);
    hStep_ = field(record, 22);
    vStep_ = field(record, 24);
    hOverlap_ = field(record, 26);
    vOverlap_ = field(record, 28);
    makeParts(field(record, 30) != 0, field(record, 32) != 0, field(record, 34) != 0);
}

void CScrollPane::makeParts(bool hasHBar, bool hasVBar, bool hasSizeBox)
{
    // Both bars, or a size box with either of them, need the corner left free. In a pane 200 wide
    // the horizontal bar is then 185 long; a bar alone runs the full length.
    SInt16 gap = (hasSizeBox || (hasHBar && hasVBar)) ? kCornerGap : 0;
    // A pane made at no size and fitted to its window afterwards has no room for the corner: its
    // bars start at no length (a negative one would leave them without their thickness as well)
    // and grow with the pane.
    const SInt16 hLength = SInt16(std::max(0, width_ - gap)), vLength = SInt16(std::max(0, height_ - gap));
    if (hasHBar) {
        // The pane is both enclosure and supervisor of its bar. The supervisor becomes the next
        // handler, by which the callbacks find their way back here without captured state.
        hBar_ = new CScrollBar(this, this, 0, hLength, frame_.left, frame_.bottom - kBarWidth);
        hBar_->SetThumbCallback([](CScrollBar* bar, short change) {
            if (auto* pane = dynamic_cast<CScrollPane*>(bar->GetNextHandler()))
                pane->ThumbMoved(change, 0);
        });
    }
    if (hasVBar) {
        vBar_ = new CScrollBar(this, this, 1, vLength, frame_.right - kBarWidth, frame_.top);
        vBar_->SetThumbCallback([](CScrollBar* bar, short change) {
            if (auto* pane = dynamic_cast<CScrollPane*>(bar->GetNextHandler()))
                pane->ThumbMoved(0, change);
        });
    }
    if (hasSizeBox)
        sizeBox_ = new CSizeBox(this, this);
}

void CScrollPane::SetPanorama(CPanorama* panorama)
{
    panorama_ = panorama;
    // The link back lets the panorama ask for steps and report changes of its bounds, scales and
    // position.
    if (panorama_)
        panorama_->SetScrollPane(this);
    Calibrate();
    UpdateThumbs();
}

void CScrollPane::SetSteps(SInt16 h, SInt16 v)
{
    hStep_ = h;
    vStep_ = v;
}

void CScrollPane::GetSteps(SInt16* h, SInt16* v)
{
    if (h)
        *h = hStep_;
    if (v)
        *v = vStep_;
}

void CScrollPane::SetOverlap(SInt16 h, SInt16 v)
{
    hOverlap_ = h;
    vOverlap_ = v;
}

// Refreshes the cached extents and spans that the scrolling methods clamp with, then fits the bars
// to them. It must run after a change of bounds, scales or frame size.
void CScrollPane::Calibrate()
{
    if (!panorama_)
        return;
    panorama_->GetExtent(&hExtent_, &vExtent_);
    panorama_->GetFrameSpan(&hSpan_, &vSpan_);
    // Bar values are 16-bit, so long content is divided by a factor: an extent of 100000 gives 3 +
    // 1 = 4 and a maximum of at most 25000. An extent below 32767 gives 1, one bar value per unit.
    hFactor_ = SInt16(hExtent_ / 32767 + 1);
    vFactor_ = SInt16(vExtent_ / 32767 + 1);
    // A step smaller than the factor might not change the bar's value at all. Steps are only
    // raised here, so they stay raised if the content shrinks again.
    hStep_ = std::max(hStep_, hFactor_);
    vStep_ = std::max(vStep_, vFactor_);
    std::int32_t ph, pv;
    panorama_->GetPosition(&ph, &pv);
    // A bar draws itself as its values change, in the port as it was last prepared: after a
    // scroll that is the panorama's, and the bar then showed again among the panorama's rows.
    if (hBar_) {
        hBar_->Prepare();
        // The maximum is the last position that fills the frame, or the current one if that lies
        // further on: extent 100, span 40 and position 70 give 70, not 60. Content that fits gives
        // 0 at position 0, leaving nothing to scroll.
        hBar_->SetMaxValue(short(std::max(ph, hExtent_ - hSpan_) / hFactor_));
    }
    if (vBar_) {
        vBar_->Prepare();
        vBar_->SetMaxValue(short(std::max(pv, vExtent_ - vSpan_) / vFactor_));
    }
}

void CScrollPane::UpdateThumbs()
{
    if (!panorama_)
        return;
    std::int32_t ph, pv;
    panorama_->GetPosition(&ph, &pv);
    if (hBar_ && hBar_->GetMacControl()) {
        hBar_->Prepare();
        // The division rounds down, so with a factor above 1 several positions share one thumb
        // value.
        SetControlValue(hBar_->GetMacControl(), short(ph / hFactor_));
    }
    if (vBar_ && vBar_->GetMacControl()) {
        vBar_->Prepare();
        SetControlValue(vBar_->GetMacControl(), short(pv / vFactor_));
    }
}

std::int32_t CScrollPane::amountFor(short part, SInt16 step, SInt16 span, SInt16 overlap, std::int32_t position, std::int32_t extent)
{
    std::int32_t amount = 0;
    switch (part) {
    case kControlUpButtonPart: amount = -step; break;
    case kControlDownButtonPart: amount = step; break;
    case kControlPageUpPart:
        pause(10);
        // A page is the span less the overlap, so some units stay in view: span 20 and overlap 1
        // move 19. An overlap as large as the span would stop paging, so one unit is used instead.
        amount = overlap - span < 0 ? overlap - span : -1;
        break;
    case kControlPageDownPart:
        pause(10);
        amount = span - overlap > 0 ? span - overlap : 1;
        break;
    default: break;
    }
    // Upward the limit is the distance to the start. Downward it is what lies below the frame:
    // position 70, extent 100 and span 20 cut a page of 19 to 10. The inner max keeps a position
    // already past the end from turning a downward click into an upward move.
    if (amount < 0)
        amount = std::max(amount, -position);
    else if (amount > 0)
        amount = std::min(amount, std::max(0, extent - position - span));
    return amount;
}

void CScrollPane::DoHorizontalPart(short part)
{
    if (!panorama_)
        return;
    SInt16 step, ignored;
    // Asked of the panorama and not read from hStep_, so that a panorama overriding GetScrollStep
    // sets its own step.
    panorama_->GetScrollStep(&step, &ignored);
    std::int32_t ph, pv;
    panorama_->GetPosition(&ph, &pv);
    std::int32_t amount = amountFor(part, step, hSpan_, hOverlap_, ph, hExtent_);
    if (amount == 0)
        return;
    ScrollPanorama(amount, 0);
    Calibrate();
    UpdateThumbs();
    // UpdateThumbs prepares the vertical bar last, so this bar is prepared again for the tracking
    // that goes on in it.
    if (hBar_)
        hBar_->Prepare();
}

void CScrollPane::DoVerticalPart(short part)
{
    if (!panorama_)
        return;
    SInt16 step, ignored;
    panorama_->GetScrollStep(&ignored, &step);
    std::int32_t ph, pv;
    panorama_->GetPosition(&ph, &pv);
    // The span and extent are those of the last Calibrate; only the position is read afresh.
    std::int32_t amount = amountFor(part, step, vSpan_, vOverlap_, pv, vExtent_);
    if (amount == 0)
        return;
    ScrollPanorama(0, amount);
    Calibrate();
    UpdateThumbs();
    if (vBar_)
        vBar_->Prepare();
}

void CScrollPane::ThumbMoved(short hChange, short vChange)
{
    if (!panorama_)
        return;
    std::int32_t ph, pv;
    panorama_->GetPosition(&ph, &pv);
    // Turns a change in bar values into units. At either end it ignores the change and takes the
    // exact distance left, because the rounded maximum falls short: extent 100001, span 10 and
    // factor 4 give a maximum of 24997, which is 99988 units and not the last position, 99991.
    auto amountOn = [](CScrollBar* bar, short change, std::int32_t position, std::int32_t extent, SInt16 span, SInt16 factor) -> std::int32_t {
        if (!bar || change == 0)
            return 0;
        short value = bar->GetValue();
        if (value <= bar->GetMinValue())
            return -position;
        if (value >= bar->GetMaxValue())
            return std::max(0, extent - span - position);
        return std::int32_t(change) * factor;
    };
    std::int32_t dh = amountOn(hBar_, hChange, ph, hExtent_, hSpan_, hFactor_);
    std::int32_t dv = amountOn(vBar_, vChange, pv, vExtent_, vSpan_, vFactor_);
    if (dh != 0 || dv != 0)
        ScrollPanorama(dh, dv);
}

void CScrollPane::ScrollPanorama(std::int32_t dh, std::int32_t dv)
{
    if (panorama_)
        panorama_->Scroll(dh, dv, true);
}

void CScrollPane::GetInterior(LongRect* interior)
{
    if (!interior)
        return;
    *interior = frame_;
    // The inset of 1 and the further 15 add up to the bar's width of 16. A frame 200 wide with a
    // vertical bar has its interior from 1 to 184, where the bar begins.
    InsetLongRect(interior, 1, 1);
    if (hBar_)
        interior->bottom -= 15;
    if (vBar_)
        interior->right -= 15;
}

void CScrollPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPane::ResizeByDelta(delta, redraw);
    // The spans depend on the new size, so this follows the base class's resizing.
    Calibrate();
    UpdateThumbs();
}
