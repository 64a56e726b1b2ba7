/*
 * Builds a collapsible pane from two areas, a content area and a thin strip, and swaps them by
 * parking one and unparking the other. InitToolPane must run first: it creates both areas and
 * records their height difference, by which ToggleCollapsed later shifts the top of the corner
 * pane. The collapsed bit in flags_ decides which area counts as shown, and GetInterior,
 * SetContentHeight and the destructor rely on it. Toggling and resizing end in drawAtOnce, which
 * paints without waiting for an update.
 */
#include "Main/UIExtensions/ToolPanes.h"

#include "Main/Framework/CArray.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/ApplicationResources.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/UI/Quickdraw.h"

namespace {

constexpr std::int32_t kElastic = 5;

LongRect FrameOf(CPane* pane)
{
    LongRect frame{0, 0, 0, 0};
    pane->GetFrame(&frame);
    return frame;
}

SInt16 FrameHeight(CPane* pane)
{
    const LongRect frame = FrameOf(pane);
    return SInt16(frame.bottom - frame.top);
}

// The platform draws no themed window header: a light face (lighter while inactive) with a
// dark line along its bottom.
void DrawWindowHeader(const Rect& rect, bool active)
{
    // The port's colours are saved here and put back at the end, because later drawing in the same
    // port would otherwise inherit the header's greys.
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    const RGBColor face = active ? RGBColor{0xDDDD, 0xDDDD, 0xDDDD} : RGBColor{0xEEEE, 0xEEEE, 0xEEEE};
    const RGBColor edge = active ? RGBColor{0x8888, 0x8888, 0x8888} : RGBColor{0xAAAA, 0xAAAA, 0xAAAA};
    RGBBackColor(&face);
    EraseRect(&rect);
    RGBForeColor(&edge);
    MoveTo(rect.left, SInt16(rect.bottom - 1));
    LineTo(SInt16(rect.right - 1), SInt16(rect.bottom - 1));
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

} // namespace

// ---- areas

void CToolArea::InitToolArea(CToolPane* toolPane, CBureaucrat* supervisor, SInt16 height, bool drawsHeader)
{
    const LongRect frame = FrameOf(toolPane);
    // The two extra pixels put one pixel outside the pane on either side: a pane 300 wide gets an
    // area from -1 to 301.
    InitPane(toolPane, supervisor, SInt16(frame.right - frame.left + 2), height, -1, -1, kElastic, kSizeFixedTop);
    drawsHeader_ = drawsHeader ? 1 : 0;
    SetAcceptsClicks(true);
}

void CToolArea::InvalidateIfShown()
{
    if (IsShown())
        InvalidateFrame();
}

void CToolArea::GetInterior(LongRect* interior) { GetFrame(interior); }

void CToolArea::Activate()
{
    // Set before the frame is invalidated, as Draw picks the light or dark face from it.
    areaActive_ = 1;
    InvalidateFrame();
    CView::Activate();
}

void CToolArea::Deactivate()
{
    areaActive_ = 0;
    InvalidateFrame();
    CView::Deactivate();
}

void CToolArea::Draw(const Rect*)
{
    if (!drawsHeader_)
        return;
    LongRect frame = FrameOf(this);
    Rect drawing;
    FrameToDrawingRect(&frame, &drawing);
    DrawWindowHeader(drawing, areaActive_ != 0);
}

// ---- grow icon

void CToolAreaGrowIcon::InitGrowIcon(CView* enclosure, CBureaucrat* supervisor, long command)
{
    LongRect frame{0, 0, 0, 0};
    if (enclosure)
        enclosure->GetFrame(&frame);
    // The top is the enclosure's height less the icon's own 16, which lines up the two bottom
    // edges. In the collapsed strip, 6 + 2 = 8 high, that gives a top of -8.
    InitPane(enclosure, supervisor, 48, 16, 7, (frame.bottom - frame.top) - 16, kSizeFixedLeft, kSizeFixedTop);
    SetAcceptsClicks(true);
    command_ = command;
}

void CToolAreaGrowIcon::Draw(const Rect*)
{
    LongRect frame = FrameOf(this);
    Rect drawing;
    FrameToDrawingRect(&frame, &drawing);
    if (Get1ApplicationResource(FOUR_CHAR_CODE("SICN"), kIconList)) {
        try {
            // The icons sit at offsets 0, 16 and 32 and so fill the 48 pixel width. If one throws,
            // control drops to the plain box below, whose erase also removes icons already drawn.
            for (SInt16 index = 1; index <= 3; ++index)
                DrawSmallIcon(kIconList, index, Point{drawing.top, SInt16(drawing.left + 16 * (index - 1))});
            return;
        } catch (const CException&) {
            // A list with fewer than three icons draws as a missing one.
        }
    }
    EraseRect(&drawing);
    FrameRect(&drawing);
}

void CToolAreaGrowIcon::HandleClick(Point, EventModifiers, UInt32)
{
    if (command_ != 0 && nextHandler_)
        nextHandler_->HandleCommand(command_);
}

void CToolAreaGrowIcon::SetViewCursor(Point, RgnHandle)
{
    // The cursor animator's kind 256: its 'CURS', or the arrow without one.
    if (CursHandle cursor = GetCursor(kCursor); cursor && *cursor)
        SetCursor(*cursor);
    else
        InitCursor();
}

// ---- tool pane

CToolPane::~CToolPane()
{
    // The shown area goes with the subviews; the parked one is only ours.
    CToolArea* parked = IsCollapsed() ? content_ : strip_;
    // Before InitToolPane has run both pointers are null, and the delete below then does nothing.
    content_ = strip_ = nullptr;
    delete parked;
}

void CToolPane::InitToolPane(CView* enclosure, CBureaucrat* supervisor, void* clientData, long growIconCommand,
                             SInt16 contentHeight, bool hasGrowIcon, bool hasCornerPane, bool contentDrawsHeader)
{
    InitPane(enclosure, supervisor, 0, contentHeight, 0, 0, kElastic, kElastic);
    FitToEnclosureInterior(true, hasCornerPane);
    clientData_ = clientData;
    // The flag has to be set before the strip is made, since MakeCollapsedStrip reads it to choose
    // the height and whether to add an icon.
    if (hasGrowIcon)
        flags_ |= kHasGrowIcon;
    strip_ = MakeCollapsedStrip(kCollapsedHeight, growIconCommand);
    park(strip_);
    content_ = MakeContentArea(contentHeight, contentDrawsHeader);
    // Measured from the areas themselves, because the two Make methods are virtual and may choose
    // other heights. With a content area of 40 and a strip of 8 the difference is 32; without a
    // grow icon the strip is 0 high and the difference 40. The corner pane comes afterwards, as
    // GetInterior needs contentHeight_.
    contentHeight_ = FrameHeight(content_);
    heightDifference_ = SInt16(contentHeight_ - FrameHeight(strip_));
    if (hasCornerPane) {
        corner_ = new CPane(this, this, 0, 0, 0, 0, kElastic, kElastic);
        corner_->FitToEnclosureInterior(true, true);
        corner_->SetAcceptsClicks(true);
    }
    flags_ &= std::uint8_t(~kCollapsed);
    SetAcceptsClicks(true);
}

CToolArea* CToolPane::MakeContentArea(SInt16 height, bool drawsHeader)
{
    auto* area = new CToolArea;
    area->InitToolArea(this, this, height, drawsHeader);
    return area;
}

CToolArea* CToolPane::MakeCollapsedStrip(SInt16 height, long growIconCommand)
{
    auto* strip = new CToolArea;
    if (flags_ & kHasGrowIcon) {
        strip->InitToolArea(this, this, SInt16(height + 2), true);
        auto* icon = new CToolAreaGrowIcon;
        icon->InitGrowIcon(strip, this, growIconCommand);
    } else {
        strip->InitToolArea(this, this, 0, true);
    }
    return strip;
}

void CToolPane::GetInterior(LongRect* interior)
{
    if (!interior)
        return;
    GetFrame(interior);
    CToolArea* shown = shownArea();
    interior->top += IsCollapsed() ? (shown ? FrameHeight(shown) : 0) : contentHeight_;
}

void CToolPane::park(CToolArea* area)
{
    // Must mirror the move in unpark exactly, or the area would drift with each toggle.
    area->MoveBy(0, -kParkingOffset, false);
    RemoveSubview(area);
}

void CToolPane::unpark(CToolArea* area)
{
    AddSubview(area);
    subviews_->MoveTo(area, 1);
    area->MoveBy(0, kParkingOffset, false);
    // The pane's width may have changed while the area was out of its subviews, so the area is
    // fitted again, then given back its 2 extra pixels and its place at (-1, -1).
    area->FitToEnclosureFrame(true, false);
    const Rect wider{0, 0, 0, 2};
    area->ResizeByDelta(&wider, false);
    area->PlaceInEnclosure(-1, -1, false);
}

void CToolPane::moveCornerTop(std::int32_t dv)
{
    if (!corner_ || dv == 0)
        return;
    // Only the top member is set, so a positive dv lowers the top edge and makes the corner pane
    // shorter.
    const Rect delta{SInt16(dv), 0, 0, 0};
    corner_->ResizeByDelta(&delta, false);
}

void CToolPane::drawAtOnce()
{
    LongRect frame = FrameOf(this);
    Rect window;
    FrameToWindowRect(&frame, &window);
    Prepare();
    Rect drawing;
    FrameToDrawingRect(&frame, &drawing);
    EraseRect(&drawing);
    DrawWithin(&window);
    // Takes the area just painted out of the pending update, which would otherwise draw it a
    // second time.
    ValidateRect(&window);
}

void CToolPane::ToggleCollapsed(bool collapsedNow)
{
    if (collapsedNow != IsCollapsed())
        return;
    if (collapsedNow) {
        // Expanding makes room first: with heights 40 and 8 the corner's top goes down by 32
        // before the content area returns. Collapsing runs the other way and raises it last.
        moveCornerTop(heightDifference_);
        park(strip_);
        unpark(content_);
        flags_ &= std::uint8_t(~kCollapsed);
    } else {
        park(content_);
        unpark(strip_);
        moveCornerTop(-heightDifference_);
        flags_ |= kCollapsed;
    }
    drawAtOnce();
}

void CToolPane::SetContentHeight(SInt16 height)
{
    if (!IsCollapsed()) {
        const std::int32_t change = height - contentHeight_;
        moveCornerTop(change);
        const Rect taller{0, 0, SInt16(change), 0};
        content_->ResizeByDelta(&taller, false);
    }
    // Read back from the frames, so that the next toggle uses the heights the areas really have.
    // Going from 40 to 60 over a strip of 8 changes the difference from 32 to 52.
    contentHeight_ = FrameHeight(content_);
    heightDifference_ = SInt16(contentHeight_ - FrameHeight(strip_));
    drawAtOnce();
}

void* CToolPane::AttachToWindow(CView* window)
{
    if (!window)
        return clientData_;
    // A detached pane keeps no enclosure, so that it never reaches back into a window that was
    // closed meanwhile.
    enclosure_ = window;
    Show();
    // Undoes the upward move of DetachFromWindow, so the pane must be detached when this is
    // called. The fit after AddSubview adapts it to a window of another size.
    MoveBy(0, kParkingOffset, false);
    window->AddSubview(this);
    FitToEnclosureInterior(true, true);
    InvalidateFrame();
    Activate();
    flags_ &= std::uint8_t(~kDetached);
    return clientData_;
}

void CToolPane::DetachFromWindow()
{
    // Without this return a second call would move the pane up by another 5000 pixels, and one
    // attach would not bring it back.
    if (IsDetached())
        return;
    MoveBy(0, -kParkingOffset, false);
    if (enclosure_)
        enclosure_->RemoveSubview(this);
    flags_ |= kDetached;
    Deactivate();
    Hide();
    enclosure_ = nullptr;
}
