// The control manager: push buttons, check boxes, radio buttons, bevel buttons, scroll bars,
// sliders, little arrows, pop-up buttons, group boxes and static texts in a window, found with
// FindControl and followed with TrackControl, which calls an action procedure while the mouse is
// held (a scroll bar's arrows and page areas repeat; an indicator follows the mouse).
//
// A control is a handle to a plain ControlRecord, so it may move. Controls of a window are kept
// per window by the control manager, front to back in creation order; DisposeWindow's caller
// disposes of them with KillControls.
//
// Kinds and their parts:
// - push button, check box, radio button (procID 0, 1, 2): button / check box part.
// - bevel buttons (32, 33, 34: small, normal and large bevel): button part; with
//   kControlBehaviorToggles in the behaviour given to CreateBevelButtonControl a release inside
//   flips the value between 0 and 1.
// - scroll bars (16; 386 tracks live): arrows, page areas, thumb. A plain bar's value moves when
//   the thumb is released; a live bar's value follows the mouse and the action procedure is
//   called with the indicator part after every move.
// - sliders (48 plus kControlSliderLiveFeedback, kControlSliderHasTickMarks,
//   kControlSliderReverseDirection, kControlSliderNonDirectional): every point of the track is
//   the indicator. A press away from the thumb moves the thumb to the press first, then the thumb
//   follows the mouse; a live slider sets its value and calls the action procedure after every
//   move, another sets the value on release.
// - little arrows (96): the upper half is the up part, the lower half the down part. The
//   control never steps itself: the action procedure does, with the increment kept for it.
// - pop-up buttons (400; 1008 as well): at creation min holds the menu id and max the title
//   width; afterwards the range is 1..the item count and the value the current item. The menu is
//   the one in the menu list with that id (a submenu inserted with hierMenu), else the 'MENU'
//   resource, which the control then owns. TrackControl pops the menu up over the control with
//   the current item under the mouse; choosing one of its items sets the value.
// - group boxes (160 primary, 164 secondary) and static texts (288): drawn, never hit.
// - user panes (256): an empty container, neither drawn nor hit.
//
// Embedding (EmbedControl) makes a control follow its container when the container is moved,
// shown, hidden, activated, deactivated or disposed of. A window with a root control
// (CreateRootControl, a user pane over the whole window) embeds every control made afterwards in
// it; CountSubControls and GetIndexedSubControl walk a container's controls in creation order.
//
// Not supported: control definition procedures of one's own, the kinds not listed above,
// keyboard focus inside controls, help tags.
#pragma once

#include "Platform/CFString.h"
#include "Platform/Events.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Windows.h"

struct ControlRecord;
using ControlPtr = ControlRecord*;
using ControlHandle = ControlRecord**;
using ControlRef = ControlHandle;
using ControlPartCode = SInt16;
using ControlActionUPP = void (*)(ControlHandle control, ControlPartCode part);

struct ControlFontStyleRec {
    SInt16 flags;
    SInt16 font;
    SInt16 size;
    SInt16 style;
    SInt16 mode;
    SInt16 just;
    RGBColor foreColor;
    RGBColor backColor;
};

struct ControlRecord {
    WindowPtr contrlOwner;
    Rect contrlRect;
    UInt8 contrlVis;
    UInt8 contrlHilite;  // 0 active, 255 inactive, else the highlighted part
    SInt32 contrlValue;
    SInt32 contrlMin;
    SInt32 contrlMax;
    SInt16 procID;
    SInt32 contrlRfCon;
    ControlActionUPP contrlAction;
    Str255 contrlTitle;
    // Beyond the classic record, for the newer kinds.
    ControlFontStyleRec fontStyle;
    ControlHandle embedder;   // the container, or null
    Handle textData;          // a static text's Mac OS Roman bytes, or null
    MenuHandle popupMenu;     // a pop-up button's menu
    SInt16 popupMenuID;
    SInt16 popupTitleWidth;
    Boolean ownsMenu;         // the menu came from the resource and is disposed with the control
    Boolean live;             // a slider or scroll bar whose value follows the mouse
    UInt16 tickMarks;
    UInt16 behavior;          // bevel buttons: kControlBehaviorToggles
    SInt32 increment;         // little arrows
    Boolean isDefault;        // a push button drawn as the one Return answers (a thick outline round it)
};

// Control definitions.
enum : SInt16 {
    pushButProc = 0, checkBoxProc = 1, radioButProc = 2, scrollBarProc = 16,
    kControlBevelButtonSmallBevelProc = 32, kControlBevelButtonNormalBevelProc = 33, kControlBevelButtonLargeBevelProc = 34,
    kControlSliderProc = 48, kControlLittleArrowsProc = 96,
    kControlGroupBoxTextTitleProc = 160, kControlGroupBoxSecondaryTextTitleProc = 164,
    kControlUserPaneProc = 256, kControlStaticTextProc = 288, kControlScrollBarLiveProc = 386,
    kControlPopupButtonProc = 400, popupMenuProc = 1008,
};
// Slider variations, added to kControlSliderProc.
enum : SInt16 {
    kControlSliderLiveFeedback = 1, kControlSliderHasTickMarks = 2, kControlSliderReverseDirection = 4,
    kControlSliderNonDirectional = 8,
};
// Slider orientations for CreateSliderControl.
enum : UInt16 { kControlSliderPointsDownOrRight = 0, kControlSliderPointsUpOrLeft = 1, kControlSliderDoesNotPoint = 2 };
// Bevel button behaviour.
enum : UInt16 { kControlBehaviorPushbutton = 0, kControlBehaviorToggles = 0x0100 };
enum : SInt16 { kControlBevelButtonSmallBevel = 0, kControlBevelButtonNormalBevel = 1, kControlBevelButtonLargeBevel = 2 };
// Part codes.
enum : ControlPartCode {
    kControlNoPart = 0, kControlLabelPart = 1, kControlMenuPart = 2, kControlButtonPart = 10,
    kControlCheckBoxPart = 11, kControlRadioButtonPart = 11, kControlUpButtonPart = 20, kControlDownButtonPart = 21,
    kControlPageUpPart = 22, kControlPageDownPart = 23, kControlIndicatorPart = 129, inButton = 10, inCheckBox = 11,
    inUpButton = 20, inDownButton = 21, inPageUp = 22, inPageDown = 23, inThumb = 129, kControlEntireControl = 0,
};
constexpr UInt8 kControlInactivePart = 255;
// ControlFontStyleRec flags.
enum : SInt16 {
    kControlUseFontMask = 0x0001, kControlUseFaceMask = 0x0002, kControlUseSizeMask = 0x0004,
    kControlUseForeColorMask = 0x0008, kControlUseBackColorMask = 0x0010, kControlUseModeMask = 0x0020,
    kControlUseJustMask = 0x0040, kControlAddFontSizeMask = 0x0100,
};
// Control data tags.
constexpr FourCharCode kControlStaticTextTextTag = FOUR_CHAR_CODE("text");
constexpr FourCharCode kControlStaticTextCFStringTag = FOUR_CHAR_CODE("cfst");
constexpr FourCharCode kControlFontStyleTag = FOUR_CHAR_CODE("font");
constexpr FourCharCode kControlPopupButtonMenuHandleTag = FOUR_CHAR_CODE("mhan");
constexpr FourCharCode kControlPopupButtonMenuIDTag = FOUR_CHAR_CODE("mnid");
constexpr FourCharCode kControlLittleArrowsIncrementValueTag = FOUR_CHAR_CODE("incr");
constexpr FourCharCode kControlSliderLiveFeedbackTag = FOUR_CHAR_CODE("live");
constexpr FourCharCode kControlPushButtonDefaultTag = FOUR_CHAR_CODE("dflt");
constexpr OSStatus errDataNotSupported = -30580;
constexpr OSStatus errControlIsNotEmbedder = -30590;
constexpr OSStatus errInvalidPartCode = -30597;
constexpr OSStatus errRootAlreadyExists = -30595;
constexpr OSStatus errNoRootControl = -30600;

ControlHandle NewControl(WindowPtr owner, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 value, SInt16 min, SInt16 max, SInt16 procID, SInt32 refCon);
// From 'CNTL' id: bounds, value, visible byte, filler, max, min, procID, refCon, title. Null
// (ResError set, resNotFound for a missing template) when missing or malformed.
ControlHandle GetNewControl(SInt16 controlID, WindowPtr owner);
// The newer creators answer noErr, or paramErr for a window that is not live or bad arguments,
// memFullErr when there is no room.
OSStatus CreatePushButtonControl(WindowPtr window, const Rect* bounds, CFStringRef title, ControlRef* outControl);
OSStatus CreateBevelButtonControl(WindowPtr window, const Rect* bounds, CFStringRef title, SInt16 thickness, UInt16 behavior, ControlRef* outControl);
OSStatus CreateSliderControl(WindowPtr window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum, UInt16 orientation, UInt16 numTickMarks, Boolean liveTracking, ControlActionUPP liveTrackingProc, ControlRef* outControl);
OSStatus CreateLittleArrowsControl(WindowPtr window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum, SInt32 increment, ControlRef* outControl);
OSStatus CreateGroupBoxControl(WindowPtr window, const Rect* bounds, CFStringRef title, Boolean primary, ControlRef* outControl);
OSStatus CreateStaticTextControl(WindowPtr window, const Rect* bounds, CFStringRef text, const ControlFontStyleRec* style, ControlRef* outControl);
// menuID names a menu in the menu list or a 'MENU' resource; titleWidth pixels at the left show
// the title (0 for none).
OSStatus CreatePopupButtonControl(WindowPtr window, const Rect* bounds, CFStringRef title, SInt16 menuID, Boolean variableWidth, SInt16 titleWidth, SInt16 titleJustification, Style titleStyle, ControlRef* outControl);

void DisposeControl(ControlHandle control);
void KillControls(WindowPtr window);
void ShowControl(ControlHandle control);
void HideControl(ControlHandle control);
void SetControlVisibility(ControlHandle control, Boolean visible, Boolean draw);
void HiliteControl(ControlHandle control, ControlPartCode part);
OSErr ActivateControl(ControlHandle control);
OSErr DeactivateControl(ControlHandle control);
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
SInt32 GetControl32BitValue(ControlHandle control);
void SetControl32BitValue(ControlHandle control, SInt32 value);
SInt32 GetControl32BitMinimum(ControlHandle control);
void SetControl32BitMinimum(ControlHandle control, SInt32 value);
SInt32 GetControl32BitMaximum(ControlHandle control);
void SetControl32BitMaximum(ControlHandle control, SInt32 value);
void SetControlTitle(ControlHandle control, ConstStr255Param title);
void GetControlTitle(ControlHandle control, Str255 title);
OSStatus SetControlTitleWithCFString(ControlHandle control, CFStringRef title);
SInt32 GetControlReference(ControlHandle control);
void SetControlReference(ControlHandle control, SInt32 data);
void SetControlAction(ControlHandle control, ControlActionUPP action);
ControlActionUPP GetControlAction(ControlHandle control);
Rect* GetControlBounds(ControlHandle control, Rect* bounds);
void SetControlBounds(ControlHandle control, const Rect* bounds);
WindowPtr GetControlOwner(ControlHandle control);
SInt16 GetControlVariant(ControlHandle control);
Boolean IsControlVisible(ControlHandle control);
Boolean IsControlActive(ControlHandle control);
Boolean IsControlHilited(ControlHandle control);
UInt16 GetControlHilite(ControlHandle control);
// Only the font, face, size and mode parts in use are drawn with; the colours and justification
// are kept. A null style clears it.
OSErr SetControlFontStyle(ControlHandle control, const ControlFontStyleRec* style);
// Tags: static text 'text' (bytes) and 'cfst' (CFStringRef; Get gives one to release), 'font'
// (ControlFontStyleRec), pop-up 'mhan' (MenuHandle) and 'mnid' (SInt16), little arrows 'incr'
// (SInt32), slider 'live' (Boolean). Another tag, or one the kind lacks: errDataNotSupported;
// a size that does not match: paramErr.
OSErr SetControlData(ControlHandle control, ControlPartCode part, ResType tag, Size size, const void* data);
OSErr GetControlData(ControlHandle control, ControlPartCode part, ResType tag, Size bufferSize, void* buffer, Size* actualSize);
OSErr GetControlDataSize(ControlHandle control, ControlPartCode part, ResType tag, Size* size);
// Puts control inside container (a group box or any control); errControlIsNotEmbedder when the
// container is the control itself or inside it.
OSErr EmbedControl(ControlHandle control, ControlHandle container);
OSErr GetSuperControl(ControlHandle control, ControlHandle* container);
// features is accepted and not used.
OSStatus CreateUserPaneControl(WindowPtr window, const Rect* bounds, UInt32 features, ControlRef* outControl);
// errRootAlreadyExists when the window has one; disposing of the root (or KillControls) removes it.
OSErr CreateRootControl(WindowPtr window, ControlHandle* outControl);
OSErr GetRootControl(WindowPtr window, ControlHandle* outControl);
// The controls directly inside a container, in creation order; index counts from 1
// (errControlIsNotEmbedder past the end).
OSErr CountSubControls(ControlHandle container, UInt16* numChildren);
OSErr GetIndexedSubControl(ControlHandle container, UInt16 index, ControlHandle* outSubControl);
// Which part of the control is at a point in its window's local coordinates (0: none, or the
// control is hidden or inactive).
ControlPartCode TestControl(ControlHandle control, Point pt);
ControlPartCode FindControl(Point pt, WindowPtr window, ControlHandle* control);
// Follows the mouse until it is released; answers the part it was released in (0 when outside).
// action (or the control's own when action is (ControlActionUPP)-1) runs for every step while
// the mouse is in the part that was pressed.
ControlPartCode TrackControl(ControlHandle control, Point startPt, ControlActionUPP action);
// TrackControl with the control's own action procedure.
ControlPartCode HandleControlClick(ControlHandle control, Point startPt, EventModifiers modifiers, ControlActionUPP action);

namespace Platform {
// The rectangle of a slider's or scroll bar's thumb at its current value, in local coordinates
// (empty for other kinds), for tests and for drawing over it.
Rect ControlThumbRect(ControlHandle control);
}  // namespace Platform
