// The on-screen level: makes the headless user interface real for a program that a person uses.
// Every classic window becomes a top-level window of the window manager, drawn from its port; the
// Menu Manager's bar is shown on each document window; WaitNextEvent sleeps inside the window
// system's loop and input arrives as classic events; the file, print and page setup dialogs are
// the window system's (the print dialog offers a PDF file in the Documents folder).
// The program links this library; tests never do, so they stay headless with the responder.
//
// What the frame does comes back the classic way: a move moves the window (MoveWindow), a resize
// is a grow-box drag, the close button a click in the close box, activation selects the window.
// A menu title clicked in a window's bar is a click in the classic menu bar, so the program runs
// its menu enabling and calls MenuSelect, which shows the menu and answers the choice. Ctrl is the
// command key and Alt the option key. Each system beep the program makes (SysBeep) sounds through
// the window system.
//
// Not supported: sharpness beyond one device pixel per point, printing on a printer (a printer
// chosen in the print dialog gets nothing), custom-area controls in file dialogs, animated
// cursors, drags out of the program. The scrap's text is the system clipboard's, both ways.
#pragma once

#include "Platform/MacTypes.h"

#include <string>
#include <vector>

struct WindowRecord;

namespace Platform {

enum class ScreenMode {
    OnScreen,   // a display is there: windows are seen and a person answers
    Unseen,     // QT_QPA_PLATFORM=offscreen: windows exist unseen, scripts drive the program
    NoDisplay,  // neither: the program should say so and end
};

// The mode the environment asks for. With NoDisplay, why holds one line that says so.
ScreenMode ChooseScreenMode(std::string* why);

// Brings the window system up and installs the hosts (events, menus, file dialogs, drawing).
// Call once, before any window is made, with the program's arguments (the window system may take
// some). Answers the mode it runs in; NoDisplay when it could not start (why says why).
ScreenMode StartScreen(int& argc, char** argv, std::string* why);
// Removes the hosts and the windows; the classic calls go back to their headless forms.
void StopScreen();
bool ScreenStarted();

// Writes a PNG of every visible window as it looks now (the whole screen when there is a real
// one); false when there is nothing to write or the write fails. RW_SCREENSHOT=<path> in the
// environment writes one once the first window has been shown for a second, and one more,
// <name>-<n>.png, at every SIGUSR1 the process receives.
bool WriteScreenshot(const std::string& path);

// Files dragged from the desktop onto a classic window: while a handler is installed, windows
// accept a drag whose items are all local files and hand their paths to it when dropped (the
// handler runs on the main thread, inside the program's event wait). Anything else dragged in is
// refused. Null removes the handler.
using FileDropHandler = void (*)(WindowRecord* window, const std::vector<std::string>& paths);
void SetFileDropHandler(FileDropHandler handler);

// Such a drag over a window, as the drag manager's tracking messages: when it comes in, enter
// handler, enter window and in window; in window at every move; leave window and leave handler
// when it goes out or is dropped (before the drop handler runs). The point is global. Only drags
// the windows accept (see above) are tracked; the handler runs inside the program's event wait.
enum : short {
    kDragTrackingEnterHandler = 1,
    kDragTrackingEnterWindow = 2,
    kDragTrackingInWindow = 3,
    kDragTrackingLeaveWindow = 4,
    kDragTrackingLeaveHandler = 5,
};
using DragTrackingHandler = void (*)(short message, WindowRecord* window, Point globalWhere);
void SetDragTrackingHandler(DragTrackingHandler handler);

// A request from outside to end the program: SIGTERM, as a session's logout sends, or SIGHUP, its
// terminal gone. While a handler is installed either signal calls it once, on the main thread
// inside the program's event wait; another such signal after it ends the process at once, as it
// would without a handler (a program whose quit is stuck still goes). Null gives both signals
// back their default action.
using EndRequestHandler = void (*)();
void SetEndRequestHandler(EndRequestHandler handler);

}  // namespace Platform
