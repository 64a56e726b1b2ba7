// The window manager: windows in front-to-back order with frames, part codes, dragging,
// growing, zooming and collapsing, and update regions.
//
// A window is a WindowRecord that begins with its port, so a WindowPtr can be used where a
// GrafPtr is expected (GetWindowPort). Its content sits at the port's global position; the frame
// (structure) adds a one-pixel border and, for windows with a title bar, a 19-pixel bar above.
// Regions of the record (strucRgn, contRgn, updateRgn) are in global coordinates.
//
// Update and activate events carry a window's serial number (GetWindowEventMessage), never its
// address: GetWindowFromEventMessage answers null for a window that has been disposed of, and
// disposing of a window drops its pending activate events, so no event reaches a dead window.
// They are computed by the event queue's sources (Events.h), which this module installs when its
// first window is created.
//
// Not supported: window groups, sheets, drawers, custom window definitions; floating windows
// are ordinary windows that the framework keeps in front.
#pragma once

#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

struct WindowRecord;
using WindowPtr = WindowRecord*;
using WindowRef = WindowPtr;
using WindowPeek = WindowRecord*;
using WindowPartCode = SInt16;
using WindowRegionCode = UInt16;

struct WindowRecord {
    GrafPort port;
    SInt16 windowKind;
    Boolean visible;
    Boolean hilited;
    Boolean goAwayFlag;
    Boolean collapsed;
    RgnHandle strucRgn;
    RgnHandle contRgn;
    RgnHandle updateRgn;
    Str255 titleStr;
    SInt16 procID;
    SInt32 refCon;
    Rect userState;  // global content rectangles for zooming
    Rect stdState;
    UInt32 serial;
    Boolean ownsStorage;
    UInt32 attributes; // the window's close and collapse boxes (ChangeWindowAttributes)
};

// FindWindow part codes.
enum : WindowPartCode {
    inDesk = 0, inNoWindow = 0, inMenuBar = 1, inSysWindow = 2, inContent = 3, inDrag = 4,
    inGrow = 5, inGoAway = 6, inZoomIn = 7, inZoomOut = 8, inCollapseBox = 11, inProxyIcon = 12,
};

// Window definition variants (procID).
enum : SInt16 {
    documentProc = 0, dBoxProc = 1, plainDBox = 2, altDBoxProc = 3, noGrowDocProc = 4,
    movableDBoxProc = 5, zoomDocProc = 8, zoomNoGrow = 12, floatProc = 1985, floatGrowProc = 1987,
    floatZoomProc = 1989, floatZoomGrowProc = 1991,
};

enum : SInt16 { dialogKind = 2, userKind = 8 };

enum : WindowRegionCode { kWindowTitleBarRgn = 0, kWindowTitleTextRgn = 1, kWindowCloseBoxRgn = 2, kWindowZoomBoxRgn = 3, kWindowDragRgn = 5, kWindowGrowRgn = 6, kWindowCollapseBoxRgn = 7, kWindowStructureRgn = 32, kWindowContentRgn = 33, kWindowUpdateRgn = 34 };

// Where a new window goes: behind = kFirstWindowOfClass in front of all, null behind all.
inline const WindowPtr kFirstWindowOfClass = reinterpret_cast<WindowPtr>(-1);

WindowPtr NewWindow(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon);
WindowPtr NewCWindow(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon);
// From a 'WIND' resource: bounds, procID, visible, goAway, refCon, title; null when missing
// (ResError says why).
WindowPtr GetNewWindow(SInt16 windowID, void* storage, WindowPtr behind);
WindowPtr GetNewCWindow(SInt16 windowID, void* storage, WindowPtr behind);
void DisposeWindow(WindowPtr window);
void CloseWindow(WindowPtr window);

void ShowWindow(WindowPtr window);
void HideWindow(WindowPtr window);
void ShowHide(WindowPtr window, Boolean showFlag);
void SelectWindow(WindowPtr window);
void BringToFront(WindowPtr window);
void SendBehind(WindowPtr window, WindowPtr behindWindow);
void HiliteWindow(WindowPtr window, Boolean fHilite);
WindowPtr FrontWindow();
WindowPtr FrontNonFloatingWindow();
WindowPtr GetNextWindow(WindowPtr window);
WindowPtr GetWindowList();
WindowPartCode FindWindow(Point thePoint, WindowPtr* theWindow);

void MoveWindow(WindowPtr window, SInt16 hGlobal, SInt16 vGlobal, Boolean front);
void SizeWindow(WindowPtr window, SInt16 w, SInt16 h, Boolean fUpdate);
// Tracking loops: they follow the mouse through Platform::StillDownStep.
void DragWindow(WindowPtr window, Point startPt, const Rect* boundsRect);
// The new content size as height << 16 | width, or 0 when unchanged.
long GrowWindow(WindowPtr window, Point startPt, const Rect* sizeRect);
Boolean TrackBox(WindowPtr window, Point thePt, WindowPartCode partCode);
Boolean TrackGoAway(WindowPtr window, Point thePt);
void ZoomWindow(WindowPtr window, WindowPartCode partCode, Boolean front);
OSStatus CollapseWindow(WindowPtr window, Boolean collapse);
// The boxes of a window's frame that can come and go after it is made. Every window starts with
// both, as its frame shows them; the screen follows a change with the window system's buttons.
enum : UInt32 { kWindowNoAttributes = 0, kWindowCloseBoxAttribute = 1, kWindowCollapseBoxAttribute = 8 };
OSStatus ChangeWindowAttributes(WindowPtr window, UInt32 setTheseAttributes, UInt32 clearTheseAttributes);
OSStatus GetWindowAttributes(WindowPtr window, UInt32* attributes);
Boolean IsWindowCollapsed(WindowPtr window);
void DrawGrowIcon(WindowPtr window);

void SetWTitle(WindowPtr window, ConstStr255Param title);
void GetWTitle(WindowPtr window, Str255 title);
void SetWRefCon(WindowPtr window, SInt32 data);
SInt32 GetWRefCon(WindowPtr window);
SInt16 GetWindowKind(WindowPtr window);
void SetWindowKind(WindowPtr window, SInt16 kind);
Boolean IsWindowVisible(WindowPtr window);
Boolean IsWindowHilited(WindowPtr window);
CGrafPtr GetWindowPort(WindowPtr window);
WindowPtr GetWindowFromPort(CGrafPtr port);
Rect* GetWindowPortBounds(WindowPtr window, Rect* bounds);
// Global bounds of a window region (structure or content).
OSStatus GetWindowBounds(WindowPtr window, WindowRegionCode regionCode, Rect* globalBounds);
OSStatus GetWindowRegion(WindowPtr window, WindowRegionCode regionCode, RgnHandle region);
void SetWindowStandardState(WindowPtr window, const Rect* rect);
void SetWindowUserState(WindowPtr window, const Rect* rect);
Rect* GetWindowStandardState(WindowPtr window, Rect* rect);
Rect* GetWindowUserState(WindowPtr window, Rect* rect);

// Update regions (local coordinates of the current port's window).
void InvalRect(const Rect* badRect);
void InvalRgn(RgnHandle badRgn);
void ValidRect(const Rect* goodRect);
void ValidRgn(RgnHandle goodRgn);
OSStatus InvalWindowRect(WindowPtr window, const Rect* bounds);
OSStatus InvalWindowRgn(WindowPtr window, RgnHandle region);
OSStatus ValidWindowRect(WindowPtr window, const Rect* bounds);
OSStatus ValidWindowRgn(WindowPtr window, RgnHandle region);
void BeginUpdate(WindowPtr window);
void EndUpdate(WindowPtr window);

// Events name windows by serial number.
UInt32 GetWindowEventMessage(WindowPtr window);
WindowPtr GetWindowFromEventMessage(UInt32 message);

namespace Platform {

// True while window is a live window of the window manager.
bool IsLiveWindow(WindowPtr window);
// Disposes of every window (the reset does this).
void DisposeAllWindows();

}  // namespace Platform
