// Drawing and window helpers the views share: an indexed string drawn at the pen with an
// alignment, the screen area below the menu bar, window frames set from content rectangles, and
// dragging an outline of a rectangle or region with the mouse (XOR grey, limited to a rectangle,
// optionally along one axis).
#pragma once

#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <cstdint>
#include <functional>

// alignment 0 starts at the pen, 1 centres on it, anything else ends there.
void DrawIndexedString(std::int16_t listId, std::int16_t index, std::int16_t alignment);

Rect GetScreenAreaBelowMenuBar();
// Fitted onto the screen first; the window is moved to the rectangle's top-left and sized to it.
void SetWindowFrame(WindowPtr window, const Rect& content);
void SetWindowFrameUnfitted(WindowPtr window, const Rect& content);
bool IsRectOnScreen(const Rect& rect);
LongPoint MakeLongPoint(std::int32_t v, std::int32_t h);

enum : std::int16_t { kDragFree = 0, kDragHorizontal = 1, kDragVertical = 2, kDragFirstAxis = 5 };

// Drags the region's outline while the button is down (from the queued mouse events); returns the
// offset with the vertical in the high 16 bits and the horizontal in the low 16, and leaves the
// last mouse position (local) in *start. A press that never moves more than 2 pixels gives 0.
std::int32_t DragRegionOutline(Point* start, RgnHandle region, const Rect& limit, std::int16_t axis,
                               const std::function<void(std::int32_t offset)>& step = {},
                               const std::function<void()>& redraw = {});
std::int32_t DragRectOutline(Point* start, const Rect& rect, const Rect& limit, std::int16_t axis,
                             const std::function<void(std::int32_t offset)>& step = {},
                             const std::function<void()>& redraw = {});
