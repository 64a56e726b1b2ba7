// Whether a window holds the application while it shows. A framework dialog in its modal loop is
// application-modal whatever its window kind, and the screen keeps the person's keys and
// activations on it. A window starts without modality; an unknown window or modality answers
// paramErr.
//
// A sheet is window-modal: a dialog attached to its parent window, in front of it, its content's
// top at the top of the parent's content and centred across it; it moves with the parent and
// comes forward whenever the parent is selected, and it holds only the parent: the other windows
// take clicks and keys as ever. A window has at most one sheet, and a sheet has no sheet of its
// own. Closing the parent detaches its sheet (left where it is, without modality).
#pragma once

#include "Platform/UI/Windows.h"

enum : UInt32 { kWindowModalityNone = 0, kWindowModalityAppModal = 2, kWindowModalityWindowModal = 3 };

// Window-modal needs a live parent other than the window; the parent is kept only for it.
OSStatus SetWindowModality(WindowPtr window, UInt32 modality, WindowPtr parent);
OSStatus GetWindowModality(WindowPtr window, UInt32* modality, WindowPtr* parent);

// An application-modal window that answers a click on another window itself (it may close and
// let the click go on) hears such clicks: the screen hands them to the program as clicks on the
// window under the mouse instead of swallowing them, and the program's desktop routes them to
// the modal window first. Keys and activations stay on the modal window as for any other. Read
// when the window shows; paramErr for a window that is not live.
OSStatus SetWindowHearsClicksOutside(WindowPtr window, bool hears);
bool WindowHearsClicksOutside(WindowPtr window);

// A modal window the program shows while it works on without a loop of its own reading it (a
// wait notice) leaves the person's keys to the classic queue from whichever window has the
// keyboard, where the work's cancel check finds Escape; it does not take the keyboard itself.
// Held as other modal windows are, a key pressed in the window the person had just clicked, before
// the window manager moved the keyboard to the notice, was lost, and the work ran on. Clicks, the
// wheel and drops on the program's other windows do nothing while it is in front. Read when the
// window shows; paramErr for a window that is not live.
OSStatus SetWindowLeavesKeysQueued(WindowPtr window, bool leaves);
bool WindowLeavesKeysQueued(WindowPtr window);

// Attaches the sheet to the parent, places it and shows it in front of the parent. paramErr for a
// window that is not live, a parent that is the sheet or is itself a sheet, or a parent that
// already has another sheet.
OSStatus ShowSheetWindow(WindowPtr sheet, WindowPtr parent);
// Hides the sheet and detaches it from its parent, which takes clicks again; paramErr when the
// window is not an attached sheet.
OSStatus HideSheetWindow(WindowPtr sheet);
// The sheet attached to the window, or null.
WindowPtr GetSheetOfWindow(WindowPtr parent);
// True for a window whose sheet is up: the window itself takes no click or key until it goes.
bool IsWindowBlockedBySheet(WindowPtr window);
