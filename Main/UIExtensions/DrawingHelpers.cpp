/*
 * Draws aligned text from string lists, sets window frames and tracks a mouse drag with a grey
 * outline. The drag is the delicate part: it draws in the current port with an XOR pen, so an
 * outline is drawn once to show it and once more at the same place to erase it, and the port's pen
 * is put back at the end. DragRectOutline wraps its rectangle in a temporary region and leaves the
 * tracking to DragRegionOutline.
 */
#include "Main/UIExtensions/DrawingHelpers.h"

#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::int32_t PackOffset(std::int32_t dv, std::int32_t dh)
{
    // Both halves pass through 16 unsigned bits, or a negative dh would spread its sign over the
    // vertical half: dv 5 and dh -2 give 0x0005FFFE.
    return std::int32_t((std::uint32_t(std::uint16_t(dv)) << 16) | std::uint16_t(dh));
}

} // namespace

void DrawIndexedString(std::int16_t listId, std::int16_t index, std::int16_t alignment)
{
    const std::string text = IndexedStringToString(listId, index);
    // Measured with the same 255-byte cap as the drawing below, so a longer string still lines up.
    const SInt16 width = TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
    if (alignment == 1)
        Move(SInt16(-width / 2), 0);
    else if (alignment != 0)
        Move(SInt16(-width), 0);
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
}

Rect GetScreenAreaBelowMenuBar()
{
    Rect area = Platform::ScreenBounds();
    area.top = SInt16(area.top + Platform::kMenuBarHeight);
    return area;
}

void SetWindowFrame(WindowPtr window, const Rect& content)
{
    Rect fitted = content;
    FitWindowRectToScreen(window, &fitted);
    SetWindowFrameUnfitted(window, fitted);
}

void SetWindowFrameUnfitted(WindowPtr window, const Rect& content)
{
    if (!window)
        return;
    MoveWindow(window, content.left, content.top, false);
    SizeWindow(window, SInt16(content.right - content.left), SInt16(content.bottom - content.top), true);
}

bool IsRectOnScreen(const Rect& rect)
{
    for (const ScreenDevice& screen : ActiveScreens()) {
        Rect common;
        if (SectRect(&rect, &screen.bounds, &common))
            return true;
    }
    return false;
}

LongPoint MakeLongPoint(std::int32_t v, std::int32_t h) { return LongPoint{v, h}; }

std::int32_t DragRegionOutline(Point* start, RgnHandle region, const Rect& limit, std::int16_t axis,
                               const std::function<void(std::int32_t)>& step,
                               const std::function<void()>& redraw)
{
    if (!region || EmptyRgn(region) || EmptyRect(&limit))
        return 0;
    Rect original;
    // Only the region's bounding box is dragged, clipped to the limit, and offsets count from this
    // clipped box. The early returns leave the start point untouched.
    if (!SectRect(&(**region).rgnBBox, &limit, &original))
        return 0;
    GrafPtr port = nullptr;
    GetPort(&port);
    const SInt16 savedMode = port ? port->pnMode : SInt16(patCopy);
    const Pattern savedPattern = port ? port->pnPat : BlackPattern();
    PenMode(patXor);
    PenPat(&GrayPattern());

    const Point pressed = *start;
    Point mouse = pressed;
    Rect dragged = original;
    bool dragging = false;
    std::int16_t activeAxis = axis;
    Point global = Platform::MouseLocation();
    while (Platform::StillDownStep(&global)) {
        Point local = global;
        GlobalToLocal(&local);
        local.h = std::clamp(local.h, limit.left, limit.right);
        local.v = std::clamp(local.v, limit.top, limit.bottom);
        mouse = local;
        const std::int32_t dh = local.h - pressed.h, dv = local.v - pressed.v;
        if (!dragging) {
            if (std::abs(dh) <= 2 && std::abs(dv) <= 2)
                continue;
            dragging = true;
            // The axis is fixed once, by the move that passes the threshold: dv 5 and dh 3 lock it
            // vertical, and a tie goes horizontal.
            if (axis == kDragFirstAxis)
                activeAxis = std::abs(dv) > std::abs(dh) ? kDragVertical : kDragHorizontal;
            FrameRect(&dragged);
        }
        Rect next = original;
        OffsetRect(&next, SInt16(activeAxis == kDragVertical ? 0 : dh), SInt16(activeAxis == kDragHorizontal ? 0 : dv));
        // Pushed back so that it stays wholly inside the limit.
        if (next.right > limit.right)
            OffsetRect(&next, SInt16(limit.right - next.right), 0);
        if (next.left < limit.left)
            OffsetRect(&next, SInt16(limit.left - next.left), 0);
        if (next.bottom > limit.bottom)
            OffsetRect(&next, 0, SInt16(limit.bottom - next.bottom));
        if (next.top < limit.top)
            OffsetRect(&next, 0, SInt16(limit.top - next.top));
        // With a redraw callback the outline is erased and drawn again on each pass, even when it
        // has not moved, so that the callback paints with no outline on the screen.
        if (!EqualRect(&next, &dragged) || redraw) {
            UInt32 finalTicks = 0;
            Delay(2, &finalTicks);
            FrameRect(&dragged);
            if (redraw) {
                redraw();
                // The callback may have changed the pen, and the next outline needs XOR grey
                // again.
                PenMode(patXor);
                PenPat(&GrayPattern());
            }
            dragged = next;
            FrameRect(&dragged);
        }
        if (step)
            step(PackOffset(dragged.top - original.top, dragged.left - original.left));
    }
    if (dragging)
        FrameRect(&dragged);
    PenMode(savedMode);
    PenPat(&savedPattern);
    *start = mouse;
    // A drag brought back to where it began also gives 0, like a plain press.
    return dragging ? PackOffset(dragged.top - original.top, dragged.left - original.left) : 0;
}

std::int32_t DragRectOutline(Point* start, const Rect& rect, const Rect& limit, std::int16_t axis,
                             const std::function<void(std::int32_t)>& step, const std::function<void()>& redraw)
{
    RgnHandle region = NewRgn();
    RectRgn(region, &rect);
    const std::int32_t offset = DragRegionOutline(start, region, limit, axis, step, redraw);
    DisposeRgn(region);
    return offset;
}
