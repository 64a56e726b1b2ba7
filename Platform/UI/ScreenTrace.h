// A line for the on-screen level's trace (RW_SCREEN_TRACE on a display), for what the platform
// cannot see itself: the words a program draws in dialog panes of its own making. The on-screen
// level sets the writer when it traces; without one (headless runs, no trace) a line goes nowhere.
#pragma once

#include <string>

namespace Platform {

using ScreenTraceWriter = void (*)(const std::string& line);
void SetScreenTraceWriter(ScreenTraceWriter writer);
void ScreenTraceLine(const std::string& line);

}  // namespace Platform
