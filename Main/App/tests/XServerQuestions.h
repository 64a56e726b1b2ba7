// Questions the process roads ask the X server about the pointer and the windows, answered over
// one connection of the test program's own rather than by starting xdotool or xprop for each.
// A road asks them at nearly every click and every look at a window's place, and a process started
// for each answer cost more of the processors than the answer. Sending input (keys, clicks, moves)
// stays xdotool's. No X header here: Xlib's macros would clash with the names of the roads.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace XServerQuestions {

// Where the pointer is on the screen; none when the X server cannot be reached.
std::optional<std::pair<int, int>> pointerPlace();

// Where a window (xdotool's decimal number) lies, as `xdotool getwindowgeometry` says it: its
// parent's place for it when the root is its parent; otherwise (inside a window manager's frame)
// its corner on the screen plus its offset in the frame, which is the frame's left and top
// extents once the manager has framed it. None when the window has gone.
std::optional<std::pair<int, int>> windowPlace(const std::string& window);

// The window manager's frame around a window (left, right, top, bottom), as its _NET_FRAME_EXTENTS
// property holds it; none when the window has gone or has no such property.
std::optional<std::array<long, 4>> frameExtents(const std::string& window);

// Whether the window's own name (WM_NAME) is there and empty; false when it is not there, is not
// empty or the window has gone.
bool nameIsEmpty(const std::string& window);

// The viewable windows whose name is `title`, as `xdotool search --onlyvisible --name` answers for
// the whole-title pattern of it (decimal numbers, in its order: each level of the window tree
// before the next, from the root down): the name is _NET_WM_NAME when that holds UTF-8 text, WM_NAME
// otherwise, and letters of ASCII compare without their case, as that search's pattern does. Empty
// when none shows or the X server cannot be reached.
std::vector<std::string> shownWindowsNamed(const std::string& title);

}  // namespace XServerQuestions
