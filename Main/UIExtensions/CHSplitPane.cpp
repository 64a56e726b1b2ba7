/*
 * Lays out two panes with a divider between them and moves it when the user drags. A click on the
 * divider goes in window coordinates to TrackSplit, which follows the mouse and passes the new
 * position to SetSplit. SetSplit alone sizes and places the children for a new split, which keeps
 * the stored value and the layout in step. InitHSplitPane must run before a split is set or
 * dragged, since it creates those children.
 */
#include "Main/UIExtensions/CHSplitPane.h"

#include "Main/UIExtensions/DrawingHelpers.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

CHSplitControl::CHSplitControl(CHSplitPane* splitPane, SInt16 width, SInt16 height, std::int32_t hPosition)
    : CPane(splitPane, splitPane, width, height, hPosition, 0, kSizeFixedLeft, kSizeElastic), splitPane_(splitPane)
{
    SetAcceptsClicks(true);
}

void CHSplitControl::Draw(const Rect*)
{
    LongRect frame{};
    GetFrame(&frame);
    Rect divider{};
    FrameToDrawingRect(&frame, &divider);
    Rect outline = divider;
    // Grown by one pixel above and below, so the frame's top and bottom lines fall outside the
    // divider and the side lines remain.
    InsetRect(&outline, 0, -1);
    FrameRect(&outline);
    Rect foot = divider;
    // On a divider less than 16 pixels high the foot starts at its top and covers all of it.
    foot.top = SInt16(std::max<std::int32_t>(divider.top, divider.bottom - 16));
    PaintRect(&foot);
}

void CHSplitControl::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    // The point is in the divider's own coordinates, so it travels through window coordinates,
    // which the split pane can convert to its own.
    LongPoint frame{};
    DrawingToFramePoint(drawingPoint, &frame);
    Point window{};
    FrameToWindowPoint(&frame, &window);
    splitPane_->TrackSplit(window);
}

void CHSplitControl::SetViewCursor(Point, RgnHandle)
{
    if (CursHandle cursor = GetCursor(kCursor); cursor && *cursor)
        SetCursor(*cursor);
}

void CHSplitPane::InitHSplitPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                 std::int32_t hPosition, std::int32_t vPosition, SInt16 minimumSplit,
                                 SInt16 maximumSplit, SInt16 initialSplit, SInt16 dividerWidth, bool flag0, bool flag1)
{
    minimumSplit_ = minimumSplit;
    maximumSplit_ = maximumSplit;
    dividerWidth_ = dividerWidth;
    flags_ = std::uint8_t((flag0 ? 1 : 0) | (flag1 ? 2 : 0));
    // No split is laid out yet: -1 differs from the initial split, so the SetSplit call below does
    // not return early and gives the panes, created 0 wide, their widths.
    split_ = -1;
    InitPane(enclosure, supervisor, width, height, hPosition, vPosition, kSizeElastic, kSizeElastic);
    divider_ = new CHSplitControl(this, dividerWidth, height, initialSplit);
    divider_->FitToEnclosureFrame(false, true);
    // The left pane keeps its width when the split pane is resized; the right one takes the change.
    first_ = new CPane(this, this, 0, height, 0, 0, kSizeFixedLeft, kSizeElastic);
    first_->FitToEnclosureFrame(false, true);
    second_ = new CPane(this, this, 0, height, 0, 0, kSizeElastic, kSizeElastic);
    second_->FitToEnclosureFrame(false, true);
    // A view that refuses clicks stops them at itself: the two panes pass them on to the views
    // their users put in them.
    first_->SetAcceptsClicks(true);
    second_->SetAcceptsClicks(true);
    SetSplit(initialSplit);
    SetAcceptsClicks(true);
}

void CHSplitPane::SetSplit(SInt16 split)
{
    const SInt16 value = std::min(std::max(split, minimumSplit_), maximumSplit_);
    if (value == split_)
        return;
    // ResizeByDelta takes a change, not a size, so the wanted width is compared with the present
    // one; a negative wanted width counts as 0.
    const auto setWidth = [](CPane* pane, std::int32_t wanted) {
        SInt16 width = 0, height = 0;
        pane->GetSize(&width, &height);
        const Rect delta{0, 0, 0, SInt16(std::max<std::int32_t>(wanted, 0) - width)};
        if (delta.right != 0)
            pane->ResizeByDelta(&delta, false);
    };
    setWidth(first_, value);
    second_->PlaceInEnclosure(SInt16(value + dividerWidth_), 0, false);
    // With width_ 500, split 200 and a divider of 6, the right pane starts at 206 and gets 294.
    setWidth(second_, width_ - value - dividerWidth_);
    divider_->PlaceInEnclosure(value, 0, false);
    split_ = value;
    InvalidateFrame();
}

void CHSplitPane::GetPanes(CPane** first, CPane** second) const
{
    if (first)
        *first = first_;
    if (second)
        *second = second_;
}

void CHSplitPane::TrackSplit(Point mouse)
{
    LongRect frame{};
    GetFrame(&frame);
    const LongRect divider{frame.top, frame.left + split_, frame.bottom, frame.left + split_ + dividerWidth_};
    const LongRect limit{frame.top, frame.left + minimumSplit_ + 1, frame.bottom, frame.left + maximumSplit_ - 1};
    Prepare();
    Rect dividerRect{}, limitRect{};
    FrameToDrawingRect(&divider, &dividerRect);
    FrameToDrawingRect(&limit, &limitRect);
    LongPoint framePoint{};
    WindowToFramePoint(mouse, &framePoint);
    Point start{};
    FrameToDrawingPoint(&framePoint, &start);
    const std::int32_t offset = DragRectOutline(&start, dividerRect, limitRect, kDragHorizontal);
    // The low word holds the horizontal distance as a signed number: 0xFFF4 is 12 pixels to the
    // left.
    const auto dh = std::int16_t(offset & 0xFFFF);
    if (dh != 0)
        SetSplit(SInt16(split_ + dh));
}
