// The control manager: push buttons, check boxes, radio buttons and scroll bars in a window,
// found with FindControl and followed with TrackControl, which calls an action procedure while
// the mouse is held (a scroll bar's arrows and page areas repeat; the thumb moves on release).
//
// A control is a handle to a plain ControlRecord, so it may move. Controls of a window are kept
// per window by the control manager, front to back in creation order; DisposeWindow's caller
// disposes of them with KillControls.
//
// Not supported: control definition procedures beyond the four kinds, embedding hierarchies,
// live thumb feedback.
#pragma once

#include "Platform/UI/Windows.h"

struct ControlRecord;
using ControlPtr = ControlRecord*;
using ControlHandle = ControlRecord**;
using ControlRef = ControlHandle;
using ControlPartCode = SInt16;
using ControlActionUPP = void (*)(ControlHandle control, ControlPartCode part);

struct ControlRecord {
    WindowPtr contrlOwner;
    Rect contrlRect;
    UInt8 contrlVis;
    UInt8 contrlHilite;  // 0 active, 255 inactive, else the highlighted part
    SInt16 contrlValue;
    SInt16 contrlMin;
    SInt16 contrlMax;
    SInt16 procID;
    SInt32 contrlRfCon;
    ControlActionUPP contrlAction;
    Str255 contrlTitle;
};

// Control definitions.
enum : SInt16 { pushButProc = 0, checkBoxProc = 1, radioButProc = 2, scrollBarProc = 16 };
// Part codes.
enum : ControlPartCode {
    kControlNoPart = 0, kControlButtonPart = 10, kControlCheckBoxPart = 11, kControlRadioButtonPart = 11,
    kControlUpButtonPart = 20, kControlDownButtonPart = 21, kControlPageUpPart = 22, kControlPageDownPart = 23,
    kControlIndicatorPart = 129, inButton = 10, inCheckBox = 11, inUpButton = 20, inDownButton = 21,
    inPageUp = 22, inPageDown = 23, inThumb = 129,
};
constexpr UInt8 kControlInactivePart = 255;

ControlHandle NewControl(WindowPtr owner, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 value, SInt16 min, SInt16 max, SInt16 procID, SInt32 refCon);
void DisposeControl(ControlHandle control);
void KillControls(WindowPtr window);
void ShowControl(ControlHandle control);
void HideControl(ControlHandle control);
void HiliteControl(ControlHandle control, ControlPartCode part);
void Draw1Control(ControlHandle control);
void DrawControls(WindowPtr window);
void MoveControl(ControlHandle control, SInt16 h, SInt16 v);
void SizeControl(ControlHandle control, SInt16 w, SInt16 h);
SInt16 GetControlValue(ControlHandle control);
void SetControlValue(ControlHandle control, SInt16 value);
SInt16 GetControlMinimum(ControlHandle control);
void SetControlMinimum(ControlHandle control, SInt16 value);
SInt16 GetControlMaximum(ControlHandle control);
void SetControlMaximum(ControlHandle control, SInt16 value);
void SetControlTitle(ControlHandle control, ConstStr255Param title);
void GetControlTitle(ControlHandle control, Str255 title);
SInt32 GetControlReference(ControlHandle control);
void SetControlReference(ControlHandle control, SInt32 data);
void SetControlAction(ControlHandle control, ControlActionUPP action);
Rect* GetControlBounds(ControlHandle control, Rect* bounds);
Boolean IsControlVisible(ControlHandle control);
Boolean IsControlActive(ControlHandle control);
// Which part of the control is at a point in its window's local coordinates (0: none, or the
// control is hidden or inactive).
ControlPartCode TestControl(ControlHandle control, Point pt);
ControlPartCode FindControl(Point pt, WindowPtr window, ControlHandle* control);
// Follows the mouse until it is released; answers the part it was released in (0 when outside).
// action (or the control's own when action is (ControlActionUPP)-1) runs for every step while
// the mouse is in the part that was pressed.
ControlPartCode TrackControl(ControlHandle control, Point startPt, ControlActionUPP action);
