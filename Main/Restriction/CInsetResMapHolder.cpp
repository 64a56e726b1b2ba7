/*
 * Runs a pane whose bottom strip can be dragged to ask for another height. GetInterior cuts the
 * strip off the frame for the panes inside, Draw paints it, and SetViewCursor and HandleClick both
 * ask OnGrabBar, so the cursor changes just where a press starts a drag. A finished drag gives a
 * distance, DraggedHeight turns it into a limited height, and the listener gets that height; the
 * holder does not resize itself.
 */
#include "Main/Restriction/CInsetResMapHolder.h"

#include "Main/Framework/CWindow.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

void CInsetResMapHolder::InitInsetHolder(CView* enclosure, CBureaucrat* supervisor, CLinearRPane* map,
                                         std::int16_t smallest, std::int16_t largest)
{
    InitPane(enclosure, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    map_ = map;
    smallest_ = smallest;
    // std::clamp needs a lower limit that is not above the upper one, so a largest below the
    // smallest is raised to it.
    largest_ = std::max(smallest, largest);
    SetAcceptsClicks(true);
}

SInt16 CInsetResMapHolder::DraggedHeight(std::int32_t distance) const
{
    SInt16 width = 0, height = 0;
    const_cast<CInsetResMapHolder*>(this)->GetSize(&width, &height);
    // Added in 32 bits so the sum cannot wrap: height 100 dragged by 150 with limits 60 and 200
    // gives 200.
    return SInt16(std::clamp<std::int32_t>(std::int32_t(height) + distance, smallest_, largest_));
}

bool CInsetResMapHolder::OnGrabBar(Point drawingPoint)
{
    if (!map_)
        return false;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    return drawingPoint.v >= drawing.bottom - kGrabBarHeight && drawingPoint.v < drawing.bottom && drawingPoint.h >= drawing.left &&
           drawingPoint.h < drawing.right;
}

void CInsetResMapHolder::GetInterior(LongRect* interior)
{
    GetFrame(interior);
    // A frame lower than the bar gives an empty interior, not one with its bottom above its top.
    interior->bottom = std::max(interior->top, interior->bottom - kGrabBarHeight);
}

void CInsetResMapHolder::Draw(const Rect*)
{
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    Rect bar = drawing;
    bar.top = SInt16(std::max<std::int32_t>(drawing.top, drawing.bottom - kGrabBarHeight));
    EraseRect(&bar);
    // With the bottom at 100 the lines lie at 98 and 96.
    for (const SInt16 above : {SInt16(1), SInt16(3)}) {
        MoveTo(drawing.left, SInt16(drawing.bottom - 1 - above));
        LineTo(SInt16(drawing.right - 1), SInt16(drawing.bottom - 1 - above));
    }
    if (map_) {
        const Rect handle{bar.top, SInt16(std::max<std::int32_t>(drawing.left, drawing.right - kHandleWidth)), drawing.bottom,
                          drawing.right};
        PaintRect(&handle);
    }
}

void CInsetResMapHolder::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    if (!OnGrabBar(drawingPoint))
        return;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    const Rect bar{SInt16(drawing.bottom - kGrabBarHeight), drawing.left, drawing.bottom, drawing.right};
    // The outline may go anywhere in the window's content; the height is limited when it lands.
    Rect limit = drawing;
    if (CWindow* window = GetWindow()) {
        LongRect content{};
        window->GetAperture(&content);
        const Rect windowRect{SInt16(content.top), SInt16(content.left), SInt16(content.bottom), SInt16(content.right)};
        LongRect inFrame{};
        WindowToFrameRect(&windowRect, &inFrame);
        FrameToDrawingRect(&inFrame, &limit);
    }
    Point start = drawingPoint;
    const std::int32_t offset = DragRectOutline(&start, bar, limit, kDragVertical);
    // The vertical distance is the high word, read as signed: 0xFFF6 means 10 pixels up.
    const auto distance = std::int16_t((offset >> 16) & 0xFFFF);
    if (distance == 0)
        return;
    SInt16 width = 0, height = 0;
    GetSize(&width, &height);
    const SInt16 wanted = DraggedHeight(distance);
    // A drag past a limit already reached asks for the present height, so nobody is told.
    if (wanted != height && heightListener_)
        heightListener_(wanted);
}

void CInsetResMapHolder::SetViewCursor(Point windowPoint, RgnHandle mouseRegion)
{
    if (OnGrabBar(WindowToDrawingPoint(windowPoint)))
        if (CursHandle cursor = GetCursor(kResizeCursor); cursor && *cursor) {
            SetCursor(*cursor);
            return;
        }
    CPane::SetViewCursor(windowPoint, mouseRegion);
}
