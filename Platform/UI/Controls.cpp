// Controls as plain records, their drawing and tracking.
#include "Platform/UI/Controls.h"

#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/detail/HelpState.h"
#include "Platform/UI/detail/QuickdrawState.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps controls as handle-based records in one process-wide list and draws, hit-tests, tracks and
// changes them. The creation calls build a record through makeControl, which appends it to the
// list; the public calls then check a handle with live before they dereference it. A record's
// procID selects its kind, and that kind decides how drawIn paints it, which part TestControl
// reports and how TrackControl follows the mouse. Embedding is stored only as a link from a
// control to its container, so contents are found by searching the list. List order also matters:
// window drawing runs oldest to newest and hit-testing runs the other way.
struct ControlList {
    std::vector<ControlHandle> controls;
    // Each window's root control, when it has one.
    std::vector<std::pair<WindowPtr, ControlHandle>> roots;
};

// Declared ahead because release needs the list, while the reset hook inside list() needs release.
ControlList& list();

// Frees what a control holds and then its record, but leaves its entry in list().controls alone.
// That lets the reset hook call it while walking that vector; DisposeControl takes the entry out
// itself first.
void release(ControlHandle c)
{
    auto& roots = list().roots;
    roots.erase(std::remove_if(roots.begin(), roots.end(), [c](const auto& root) { return root.second == c; }), roots.end());
    Platform::detail::ForgetControlHelp(c);
    ControlRecord& r = **c;
    if (r.textData)
        DisposeHandle(r.textData);
    // Only a menu the control loaded for itself is disposed of. One found already loaded, or
    // handed in by the caller, stays theirs.
    if (r.ownsMenu && r.popupMenu)
        DisposeMenu(r.popupMenu);
    DisposeHandle(reinterpret_cast<Handle>(c));
}

// Built on first use and kept for the whole run, so the reset hook is registered just once. A
// reset empties the vectors but keeps the ControlList object, and the next control goes into the
// same one.
ControlList& list()
{
    static ControlList* l = [] {
        auto* created = new ControlList;
        Platform::AddResetHook([] {
            for (ControlHandle c : list().controls)
                release(c);
            list().controls.clear();
            list().roots.clear();
        });
        return created;
    }();
    return *l;
}

// Compares handle values only and never follows c, so null or a handle already disposed of can be
// asked about. The search is linear in the number of controls.
bool live(ControlHandle c) { return c && std::find(list().controls.begin(), list().controls.end(), c) != list().controls.end(); }

enum class Kind { Push, Check, Radio, Bevel, ScrollBar, Slider, Arrows, Popup, GroupBox, StaticText, UserPane };

// Masking with ~15 drops the four variant bits, leaving the family. The live scroll bar is
// compared whole, before any masking. Whatever matches no family is told apart by its low three
// bits, so any procID gets a kind, Push being the fallback.
Kind kindOf(SInt16 procID)
{
    if (procID == kControlScrollBarLiveProc || (procID & ~15) == scrollBarProc)
        return Kind::ScrollBar;
    if ((procID & ~15) == kControlBevelButtonSmallBevelProc)
        return Kind::Bevel;
    if ((procID & ~15) == kControlSliderProc)
        return Kind::Slider;
    if ((procID & ~15) == kControlLittleArrowsProc)
        return Kind::Arrows;
    if ((procID & ~15) == kControlGroupBoxTextTitleProc)
        return Kind::GroupBox;
    if ((procID & ~15) == kControlStaticTextProc)
        return Kind::StaticText;
    if ((procID & ~15) == kControlUserPaneProc)
        return Kind::UserPane;
    if ((procID & ~15) == kControlPopupButtonProc || (procID & ~15) == popupMenuProc)
        return Kind::Popup;
    switch (procID & 7) {
    case checkBoxProc: return Kind::Check;
    case radioButProc: return Kind::Radio;
    default: return Kind::Push;
    }
}

Kind kindOf(const ControlRecord& r) { return kindOf(r.procID); }

// Pixels along the bar for each end arrow, and also the length of a scroll bar's thumb.
constexpr SInt16 kArrowSize = 16;
// A slider thumb's length along its travel; half of it is the distance from the leading edge to
// the thumb's centre.
constexpr SInt16 kSliderThumb = 12;
// Depth of the strip for tick marks, taken from the right side of a vertical slider or the bottom
// of a horizontal one.
constexpr SInt16 kTickArea = 5;

// Orientation comes from the rectangle alone: strictly taller than wide is vertical, so a square
// control is horizontal. Resizing a control can therefore turn it.
bool vertical(const ControlRecord& r) { return (r.contrlRect.bottom - r.contrlRect.top) > (r.contrlRect.right - r.contrlRect.left); }

// Where an indicator can run along the control's long side: its first position and how far it
// can travel, and the thumb's length.
struct Track {
    int start;
    int length;
    int thumb;
};

// The travel is measured for the thumb's leading edge, so the thumb's own length is taken off as
// well. A scroll bar from 0 to 200 has start 16 and length 200 - 48 = 152: the leading edge stops
// at 168 and the thumb ends at 184, where the far arrow begins. A control too short for this gets
// length 0.
Track trackOf(const ControlRecord& r)
{
    bool v = vertical(r);
    int start = v ? r.contrlRect.top : r.contrlRect.left;
    int extent = v ? r.contrlRect.bottom - r.contrlRect.top : r.contrlRect.right - r.contrlRect.left;
    if (kindOf(r) == Kind::ScrollBar)
        return Track{start + kArrowSize, std::max(0, extent - 3 * kArrowSize), kArrowSize};
    return Track{start, std::max(0, extent - kSliderThumb), kSliderThumb};
}

// At least 1, because thumbStart divides by it and minimum may equal maximum.
int range(const ControlRecord& r) { return std::max(1, r.contrlMax - r.contrlMin); }

// Maps the value to the thumb's leading edge, rounding down. With start 16, length 152 and a range
// of 0 to 100, value 50 gives 16 + 50 * 152 / 100 = 92. The product is taken in 64 bits because a
// 32-bit value times the length may not fit in 32.
int thumbStart(const ControlRecord& r)
{
    Track t = trackOf(r);
    return t.start + int(std::int64_t(r.contrlValue - r.contrlMin) * t.length / range(r));
}

// The value that puts the thumb's leading edge at position, rounded to the nearest.
SInt32 valueAt(const ControlRecord& r, int position)
{
    Track t = trackOf(r);
    // With no room to travel, a position says nothing about the value, so the present one is kept.
    // This also avoids dividing by zero below.
    if (t.length <= 0)
        return r.contrlValue;
    // A mouse dragged past either end counts as being at that end, which keeps the result between
    // minimum and maximum.
    std::int64_t along = std::clamp(position - t.start, 0, t.length);
    // Adding half the length rounds to the nearest value. With start 16, length 152 and range 0 to
    // 100, position 93 gives (77 * 100 + 76) / 152 = 51, where plain division would give 50.
    return SInt32(r.contrlMin + (along * range(r) + t.length / 2) / t.length);
}

// Shared by drawing, hit-testing and tracking, so that all three agree on where the thumb is.
// Kinds without a thumb get an empty rectangle, which no point lies in.
Rect thumbRect(const ControlRecord& r)
{
    Kind k = kindOf(r);
    if (k != Kind::ScrollBar && k != Kind::Slider)
        return Rect{0, 0, 0, 0};
    Rect b = r.contrlRect;
    int at = thumbStart(r);
    int length = trackOf(r).thumb;
    // Tick marks narrow the thumb across its travel, so it does not cover their strip.
    SInt16 ticks = (k == Kind::Slider && r.tickMarks) ? kTickArea : 0;
    if (vertical(r))
        return Rect{SInt16(at), b.left, SInt16(at + length), SInt16(b.right - ticks)};
    return Rect{b.top, SInt16(at), SInt16(b.bottom - ticks), SInt16(at + length)};
}

// Copies the bytes out, so the text stays valid even if later calls move or resize the handle's
// block. A null handle counts as empty text.
std::string bytesOf(Handle h)
{
    if (!h)
        return {};
    return std::string(*h, std::size_t(GetHandleSize(h)));
}

// The control's text settings for drawing: the system font unless its style says otherwise.
void useControlFont(const ControlRecord& r, SInt16 defaultSize)
{
    const ControlFontStyleRec& s = r.fontStyle;
    TextFont((s.flags & kControlUseFontMask) ? s.font : SInt16(systemFont));
    SInt16 size = defaultSize;
    // The add flag counts only together with the size flag. It makes the style's size an offset
    // from the default: default 12 with size -2 gives 10.
    if (s.flags & kControlUseSizeMask)
        size = (s.flags & kControlAddFontSizeMask) ? SInt16(defaultSize + s.size) : s.size;
    TextSize(size);
    TextFace((s.flags & kControlUseFaceMask) ? Style(s.style) : Style(0));
    TextMode((s.flags & kControlUseModeMask) ? s.mode : SInt16(srcOr));
}

// Measures the port's current font, so the font and size must be set before the call. For top 0,
// bottom 20, ascent 12 and descent 3 the baseline is (20 + 12 - 3) / 2 = 14, so the text spans 2
// to 17.
SInt16 centredBaseline(const Rect& b)
{
    FontInfo info;
    GetFontInfo(&info);
    return SInt16((b.top + b.bottom + info.ascent - info.descent) / 2);
}

// Centres by the title's measured width. A title wider than the rectangle starts to the left of
// it, since nothing here shortens the text.
void drawTitleCentred(const Rect& b, ConstStr255Param title)
{
    MoveTo(SInt16((b.left + b.right - StringWidth(title)) / 2), centredBaseline(b));
    DrawString(title);
}

void drawBevel(const ControlRecord& r)
{
    Rect b = r.contrlRect;
    EraseRect(&b);
    FrameRect(&b);
    int depth = (r.procID & 15) + 1;  // small 1, normal 2, large 3 pixels of bevel
    Pattern gray;
    GetQDGlobalsGray(&gray);
    PenPat(&gray);
    // Each pass draws one gray line along the bottom and up the right side, a pixel further in
    // than the last, just inside the black frame.
    for (int i = 1; i <= depth; ++i) {
        MoveTo(SInt16(b.left + i), SInt16(b.bottom - 1 - i));
        LineTo(SInt16(b.right - 1 - i), SInt16(b.bottom - 1 - i));
        LineTo(SInt16(b.right - 1 - i), SInt16(b.top + i));
    }
    PenNormal();
    drawTitleCentred(b, r.contrlTitle);
    // A toggled button, whose value is not 0, looks the same as one being pressed. Insetting by 1
    // keeps the frame itself from being inverted.
    if (r.contrlHilite == kControlButtonPart || r.contrlValue != 0) {
        Rect inner = b;
        InsetRect(&inner, 1, 1);
        InvertRect(&inner);
    }
}

void drawSlider(const ControlRecord& r)
{
    Rect b = r.contrlRect;
    EraseRect(&b);
    bool v = vertical(r);
    Rect thumb = thumbRect(r);
    // The groove through the middle of the thumb's path.
    if (v) {
        SInt16 x = SInt16((thumb.left + thumb.right) / 2);
        // The groove starts and ends half a thumb in from the ends, which is as far as the thumb's
        // centre can go.
        MoveTo(x, SInt16(b.top + kSliderThumb / 2));
        LineTo(x, SInt16(b.bottom - kSliderThumb / 2));
    } else {
        SInt16 y = SInt16((thumb.top + thumb.bottom) / 2);
        MoveTo(SInt16(b.left + kSliderThumb / 2), y);
        LineTo(SInt16(b.right - kSliderThumb / 2), y);
    }
    // Two marks are the least that can be spread, since the spacing divides by tickMarks - 1. A
    // slider with one mark draws none.
    if (r.tickMarks >= 2) {
        Track t = trackOf(r);
        for (int i = 0; i < r.tickMarks; ++i) {
            // Marks line up with the thumb's centre, not its leading edge. With start 0, length
            // 100 and 5 marks they fall at 6, 31, 56, 81 and 106.
            SInt16 at = SInt16(t.start + kSliderThumb / 2 + i * t.length / (r.tickMarks - 1));
            if (v) {
                MoveTo(SInt16(b.right - kTickArea + 1), at);
                LineTo(SInt16(b.right - 1), at);
            } else {
                MoveTo(at, SInt16(b.bottom - kTickArea + 1));
                LineTo(at, SInt16(b.bottom - 1));
            }
        }
    }
    // An inactive slider's thumb is only outlined, without erasing first, so the groove shows
    // through it.
    if (r.contrlHilite == kControlInactivePart) {
        FrameRect(&thumb);
        return;
    }
    // Clears the groove from under the thumb before the thumb is filled or outlined.
    EraseRect(&thumb);
    if (r.contrlHilite == kControlIndicatorPart)
        PaintRect(&thumb);
    else
        FrameRect(&thumb);
}

void drawArrows(const ControlRecord& r)
{
    Rect b = r.contrlRect;
    EraseRect(&b);
    FrameRect(&b);
    // The same midpoint that TestControl uses to tell up from down, so the half that is
    // highlighted is the half that was hit.
    SInt16 mid = SInt16((b.top + b.bottom) / 2);
    MoveTo(b.left, mid);
    LineTo(SInt16(b.right - 1), mid);
    SInt16 cx = SInt16((b.left + b.right) / 2);
    // An up and a down chevron.
    MoveTo(SInt16(cx - 3), SInt16(mid - 3));
    LineTo(cx, SInt16(mid - 6));
    LineTo(SInt16(cx + 3), SInt16(mid - 3));
    MoveTo(SInt16(cx - 3), SInt16(mid + 3));
    LineTo(cx, SInt16(mid + 6));
    LineTo(SInt16(cx + 3), SInt16(mid + 3));
    if (r.contrlHilite == kControlUpButtonPart || r.contrlHilite == kControlDownButtonPart) {
        Rect half = b;
        InsetRect(&half, 1, 1);
        // Neither half includes the dividing line: a rectangle's bottom row is excluded, so the
        // upper half ends just above mid, and the lower one starts at mid + 1.
        if (r.contrlHilite == kControlUpButtonPart)
            half.bottom = mid;
        else
            half.top = SInt16(mid + 1);
        InvertRect(&half);
    }
}

void drawPopup(const ControlRecord& r)
{
    Rect b = r.contrlRect;
    EraseRect(&b);
    Rect box = b;
    // The title's width shifts the box to the right, but no further than the control's right edge.
    box.left = SInt16(std::min<int>(b.right, b.left + r.popupTitleWidth));
    if (r.popupTitleWidth > 0) {
        MoveTo(b.left, centredBaseline(b));
        DrawString(r.contrlTitle);
    }
    // One pixel is given up on the right and at the bottom, so the drop shadow still falls inside
    // the control's rectangle.
    box.right = SInt16(box.right - 1);
    box.bottom = SInt16(box.bottom - 1);
    FrameRect(&box);
    MoveTo(SInt16(box.left + 2), box.bottom);  // the drop shadow
    LineTo(box.right, box.bottom);
    LineTo(box.right, SInt16(box.top + 2));
    // The value is a menu item's number, counted from 1. Without a menu, or with a value beyond
    // its items, the box stays blank.
    if (r.popupMenu && r.contrlValue >= 1 && r.contrlValue <= CountMenuItems(r.popupMenu)) {
        Str255 item;
        GetMenuItemText(r.popupMenu, SInt16(r.contrlValue), item);
        MoveTo(SInt16(box.left + 6), centredBaseline(box));
        DrawString(item);
    }
    SInt16 cx = SInt16(box.right - 10), cy = SInt16((box.top + box.bottom) / 2);
    MoveTo(SInt16(cx - 4), SInt16(cy - 2));  // the menu's down-pointing mark
    LineTo(SInt16(cx + 4), SInt16(cy - 2));
    LineTo(cx, SInt16(cy + 2));
    LineTo(SInt16(cx - 4), SInt16(cy - 2));
    // While its menu is open the box is inverted inside its frame and shadow.
    if (r.contrlHilite == kControlMenuPart) {
        Rect inner = box;
        InsetRect(&inner, 1, 1);
        InvertRect(&inner);
    }
}

void drawGroupBox(const ControlRecord& r)
{
    Rect b = r.contrlRect;
    FontInfo info;
    GetFontInfo(&info);
    SInt16 lineHeight = SInt16(info.ascent + info.descent);
    Rect frame = b;
    // Lowers the frame's top edge to the middle of the title line: with a line height of 16 it
    // starts 8 pixels down. Without a title the frame fills the whole rectangle.
    if (r.contrlTitle[0])
        frame.top = SInt16(b.top + lineHeight / 2);
    // Group boxes are not among the kinds drawIn dims, so the inactive look is made here, by a
    // gray pattern on the frame only.
    if (r.contrlHilite == kControlInactivePart) {
        Pattern gray;
        GetQDGlobalsGray(&gray);
        PenPat(&gray);
    }
    FrameRect(&frame);
    PenNormal();
    if (r.contrlTitle[0]) {
        // Cuts a gap in the frame behind the title, two pixels wider on each side than the text,
        // which starts at left + 8. It has to follow FrameRect, or the line would run through the
        // title.
        Rect under{b.top, SInt16(b.left + 6), SInt16(b.top + lineHeight), SInt16(b.left + 10 + StringWidth(r.contrlTitle))};
        EraseRect(&under);
        MoveTo(SInt16(b.left + 8), SInt16(b.top + info.ascent));
        DrawString(r.contrlTitle);
    }
}

void drawStaticText(const ControlRecord& r)
{
    Rect b = r.contrlRect;
    // Works from a copy, so the pointer given to TETextBox does not lead into a block that could
    // move.
    std::string text = bytesOf(r.textData);
    SInt16 just = (r.fontStyle.flags & kControlUseJustMask) ? r.fontStyle.just : SInt16(teFlushDefault);
    TETextBox(text.data(), long(text.size()), &b, just);
}

// The default button's thick outline lies outside the button, as the Dialog Manager draws it.
Rect defaultOutline(const ControlRecord& r)
{
    Rect outline = r.contrlRect;
    // Four pixels out leaves room for the three-pixel pen and a one-pixel gap around the button.
    // HideControl and SetControlData also use this rectangle to have the ring repainted.
    InsetRect(&outline, -4, -4);
    return outline;
}

// Draws scroll bars, check boxes, radio buttons and push buttons; drawIn sends the other kinds to
// their own functions or draws nothing for them.
void drawClassic(const ControlRecord& r, Kind kind)
{
    Rect b = r.contrlRect;
    switch (kind) {
    case Kind::ScrollBar: {
        EraseRect(&b);
        FrameRect(&b);
        // The thumb appears only when there is something to scroll and the bar is active;
        // otherwise the bar is an empty frame.
        if (r.contrlMax > r.contrlMin && r.contrlHilite != kControlInactivePart) {
            Rect t = thumbRect(r);
            PaintRect(&t);
        }
        break;
    }
    case Kind::Check:
    case Kind::Radio: {
        // The whole control first: its title painted again over itself would thicken.
        EraseRect(&b);
        // A 12 by 12 box, centred vertically and two pixels in from the left. Its right edge is at
        // left + 14, so the title at left + 18 keeps a gap of four pixels.
        Rect box{SInt16((b.top + b.bottom) / 2 - 6), SInt16(b.left + 2), SInt16((b.top + b.bottom) / 2 + 6), SInt16(b.left + 14)};
        if (kind == Kind::Radio) {
            FrameOval(&box);
            if (r.contrlValue) {
                InsetRect(&box, 3, 3);
                PaintOval(&box);
            }
        } else {
            FrameRect(&box);
            if (r.contrlValue) {
                // The cross runs to right - 1 and bottom - 1 because the pen hangs below and to
                // the right of its point; going to the edges themselves would mark pixels outside
                // the box.
                MoveTo(box.left, box.top);
                LineTo(SInt16(box.right - 1), SInt16(box.bottom - 1));
                MoveTo(SInt16(box.right - 1), box.top);
                LineTo(box.left, SInt16(box.bottom - 1));
            }
        }
        MoveTo(SInt16(b.left + 18), centredBaseline(b));
        DrawString(r.contrlTitle);
        break;
    }
    default: {
        EraseRoundRect(&b, 8, 8);
        FrameRoundRect(&b, 8, 8);
        drawTitleCentred(b, r.contrlTitle);
        if (r.contrlHilite == kControlButtonPart)
            InvertRoundRect(&b, 8, 8);
        if (r.isDefault && kind == Kind::Push) {
            Rect outline = defaultOutline(r);
            PenSize(3, 3);
            FrameRoundRect(&outline, 16, 16);
            PenNormal();
        }
        break;
    }
    }
}

// Hiding a container hides its contents without touching their own flags, so they return as they
// were when it is shown again. The walk goes up every level, and a container that is no longer
// live counts as hidden.
bool shown(const ControlRecord& r)
{
    if (!r.contrlVis || !IsWindowVisible(r.contrlOwner))
        return false;
    for (ControlHandle up = r.embedder; up; up = (**up).embedder)
        if (!live(up) || !(**up).contrlVis)
            return false;
    return true;
}

// Draws in the owner's port and leaves the port's pen and text settings as they were.
void drawIn(ControlHandle c)
{
    ControlRecord& r = **c;
    if (!shown(r))
        return;
    GrafPtr saved;
    GetPort(&saved);
    GrafPtr port = GetWindowPort(r.contrlOwner);
    SetPort(port);
    // A copy of the port's record, made before anything is set, from which the pen and text fields
    // are put back at the end.
    GrafPort before = *port;
    PenNormal();
    Kind kind = kindOf(r);
    // Variant 4 of the group box starts from 10 point, all other controls from 12. The control's
    // own font style can still override this.
    useControlFont(r, kind == Kind::GroupBox && (r.procID & 15) == 4 ? 10 : 12);
    // An inactive button, box or pop-up is drawn dimmed, frame and title alike, so that a person
    // sees it will not answer a click.
    RGBColor fore{};
    GetForeColor(&fore);
    // Scroll bars, sliders and group boxes are absent here because their own drawing shows the
    // inactive state.
    const bool dimmed = r.contrlHilite == kControlInactivePart &&
                        (kind == Kind::Push || kind == Kind::Check || kind == Kind::Radio || kind == Kind::Popup || kind == Kind::Bevel);
    if (dimmed) {
        const RGBColor grey{0x8000, 0x8000, 0x8000};
        RGBForeColor(&grey);
    }
    switch (kind) {
    case Kind::Bevel: drawBevel(r); break;
    case Kind::Slider: drawSlider(r); break;
    case Kind::Arrows: drawArrows(r); break;
    case Kind::Popup: drawPopup(r); break;
    case Kind::GroupBox: drawGroupBox(r); break;
    case Kind::StaticText: drawStaticText(r); break;
    // A user pane has no look of its own. It serves as a container, such as a window's root.
    case Kind::UserPane: break;
    default: drawClassic(r, kind); break;
    }
    port->pnLoc = before.pnLoc;
    port->pnSize = before.pnSize;
    port->pnMode = before.pnMode;
    port->pnPat = before.pnPat;
    port->txFont = before.txFont;
    port->txFace = before.txFace;
    port->txMode = before.txMode;
    port->txSize = before.txSize;
    // The colour must be restored while the owner's port is still current, as RGBForeColor acts on
    // the current port. Hence it comes before SetPort.
    if (dimmed)
        RGBForeColor(&fore);
    SetPort(saved);
}

// Gives only the direct contents, oldest first. The result is a separate vector, so callers may
// dispose of controls while going through it.
std::vector<ControlHandle> embeddedIn(ControlHandle container)
{
    std::vector<ControlHandle> inside;
    for (ControlHandle c : list().controls)
        if ((**c).embedder == container)
            inside.push_back(c);
    return inside;
}

// Builds and lists a control but does not draw it, which lets creation calls fill in more fields
// first. The caller must have checked the window; null comes back only when memory runs out.
ControlHandle makeControl(WindowPtr owner, const Rect& bounds, ConstStr255Param title, bool visible, SInt32 value, SInt32 min, SInt32 max, SInt16 procID, SInt32 refCon)
{
    // The cleared block gives every field not set below its starting state: no text, no menu, no
    // container, no highlight and the default font style.
    auto c = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
    if (!c)
        return nullptr;
    ControlRecord& r = **c;
    r.contrlOwner = owner;
    r.contrlRect = bounds;
    r.contrlVis = visible;
    r.procID = procID;
    r.contrlRfCon = refCon;
    if (title)
        std::memcpy(r.contrlTitle, title, std::size_t(title[0]) + 1);
    // Live means that the value follows the mouse during a drag. It comes either from the scroll
    // bar's own procID or from a slider's feedback bit.
    r.live = procID == kControlScrollBarLiveProc || (kindOf(procID) == Kind::Slider && (procID & kControlSliderLiveFeedback));
    r.increment = 1;
    if (kindOf(procID) == Kind::Popup) {
        // The classic form: min is the menu id, max the title's width.
        r.popupMenuID = SInt16(min);
        r.popupTitleWidth = SInt16(std::max<SInt32>(0, max));
        // A menu that is already loaded is borrowed; only when there is none is the resource
        // loaded, and then the control owns it.
        r.popupMenu = GetMenuHandle(r.popupMenuID);
        if (!r.popupMenu) {
            MenuHandle loaded = GetMenu(r.popupMenuID);
            (**c).popupMenu = loaded;
            (**c).ownsMenu = loaded != nullptr;
        }
        // Once the menu id and title width are taken out, the real range replaces them: a menu of
        // 7 items gives 1 to 7. The value passed in is dropped and the first item selected. A
        // missing or empty menu gives 1 to 1.
        min = 1;
        max = (**c).popupMenu ? std::max<SInt32>(1, CountMenuItems((**c).popupMenu)) : 1;
        value = 1;
    }
    // Dereferenced afresh, since loading a menu may allocate memory and a handle's block can move
    // when that happens.
    ControlRecord& rr = **c;
    rr.contrlMin = min;
    // Raising the maximum to at least the minimum has to come first, because std::clamp needs
    // ordered bounds.
    rr.contrlMax = std::max(min, max);
    rr.contrlValue = std::clamp(value, rr.contrlMin, rr.contrlMax);
    // In a window with a root, each new control starts out embedded in it. The root itself gets no
    // container, as it enters roots only after it is made.
    for (const auto& [window, root] : list().roots)
        if (window == owner)
            rr.embedder = root;
    // Joining at the end puts the new control on top: it is drawn last by DrawControls and tried
    // first by FindControl.
    list().controls.push_back(c);
    return c;
}

// Null, a string with no MacRoman form and one longer than 255 bytes all give an empty title,
// never a partial one.
void pascalFrom(CFStringRef s, Str255 out)
{
    out[0] = 0;
    if (s && !CFStringGetPascalString(s, out, 256, kCFStringEncodingMacRoman))
        out[0] = 0;
}

// Unlike pascalFrom this has no 255-byte limit, which static text needs. Null or a failed
// conversion gives empty text.
std::string macRomanFrom(CFStringRef s)
{
    if (!s)
        return {};
    // Room for the longest possible result plus the closing zero that CFStringGetCString writes.
    // The unused rest is cut off afterwards.
    CFIndex room = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingMacRoman) + 1;
    std::string buffer(std::size_t(room), '\0');
    if (!CFStringGetCString(s, buffer.data(), room, kCFStringEncodingMacRoman))
        return {};
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// Last step of the creation calls. Drawing waits until here so that the first picture already
// shows the style, behaviour or tick marks set after makeControl. It writes through out unchecked,
// relying on canCreate having run.
OSStatus finish(ControlHandle c, ControlRef* out)
{
    if (!c)
        return memFullErr;
    *out = c;
    drawIn(c);
    return noErr;
}

// Clears the result before judging the arguments, so a caller that ignores the error still finds
// null there.
bool canCreate(WindowPtr window, const Rect* bounds, ControlRef* out)
{
    if (out)
        *out = nullptr;
    return out && bounds && Platform::IsLiveWindow(window);
}

// Out-of-range values stop at the nearer bound, and an unchanged value causes no redraw. It does
// not test the handle, so callers must know that c is live.
void setValue(ControlHandle c, SInt32 value)
{
    SInt32 clamped = std::clamp(value, (**c).contrlMin, (**c).contrlMax);
    if (clamped != (**c).contrlValue) {
        (**c).contrlValue = clamped;
        drawIn(c);
    }
}

// Saturates instead of wrapping: 100000 becomes 32767.
SInt16 to16(SInt32 v) { return SInt16(std::clamp<SInt32>(v, -32768, 32767)); }

// Follows a thumb or a slider until the mouse is released; the value follows the mouse when the
// control is live, else it is set at the end.
void trackIndicator(ControlHandle c, Point startPt, ControlActionUPP action, Point* last)
{
    const bool v = vertical(**c);
    // Reduces points to the one coordinate that matters for this control, so the rest need not
    // care about orientation.
    auto along = [v](Point p) { return v ? p.v : p.h; };
    Rect thumb = thumbRect(**c);
    // Half the thumb is subtracted so that its centre, not its leading edge, lands under the
    // mouse. Scroll bars never need this, since they report the indicator part only for a press on
    // the thumb.
    if (kindOf(**c) == Kind::Slider && !PtInRect(startPt, &thumb)) {
        // A press on the track brings the thumb there first.
        setValue(c, valueAt(**c, along(startPt) - kSliderThumb / 2));
        if ((**c).live && action)
            action(c, kControlIndicatorPart);
        // An action may dispose of the control, so it is checked again before each further use of
        // the record.
        if (!live(c))
            return;
    }
    // Distance from the thumb's leading edge to the mouse, kept through the drag so the thumb does
    // not jump. A press at 95 on a thumb at 92 gives 3; moving to 113 then asks for the value at
    // 110.
    int grab = along(startPt) - thumbStart(**c);
    Point global = Platform::MouseLocation();
    while (Platform::StillDownStep(&global)) {
        Point at = global;
        // Converts through the current port, so TrackControl must have made the owner's port
        // current.
        GlobalToLocal(&at);
        *last = at;
        if (!live(c))
            return;
        SInt32 pending = valueAt(**c, along(at) - grab);
        // The action runs only when the value really changes, not on every step of the mouse. A
        // control that is not live keeps its value and its drawn thumb until release.
        if ((**c).live && pending != (**c).contrlValue) {
            setValue(c, pending);
            if (action)
                action(c, kControlIndicatorPart);
        }
    }
    Point at = global;
    GlobalToLocal(&at);
    *last = at;
    if (!live(c))
        return;
    // Applies the release position, which the loop may not have seen. For a control that is not
    // live this is the only change from the drag, and no action is called for it.
    SInt32 final = valueAt(**c, along(at) - grab);
    bool changed = final != (**c).contrlValue;
    setValue(c, final);
    if ((**c).live && changed && action)
        action(c, kControlIndicatorPart);
}

// Runs the menu and stores the choice as the value. Returns no part when there is no menu, nothing
// was chosen, or the control went away meanwhile.
ControlPartCode trackPopup(ControlHandle c)
{
    ControlRecord& r = **c;
    if (!r.popupMenu)
        return kControlNoPart;
    // The menu opens at the box, to the right of the title, with the current item as the one to
    // start from.
    Point corner{r.contrlRect.top, SInt16(r.contrlRect.left + r.popupTitleWidth)};
    LocalToGlobal(&corner);
    long chosen = PopUpMenuSelect(r.popupMenu, corner.v, corner.h, SInt16(r.contrlValue));
    if (!live(c))
        return kControlNoPart;
    // The result packs the menu's id in the high word and the item in the low one. Item 0 means
    // nothing was chosen.
    SInt16 menu = SInt16(chosen >> 16), item = SInt16(chosen & 0xFFFF);
    if (item == 0)
        return kControlNoPart;
    // A choice from a submenu carries another id. The value, which counts items of this menu only,
    // then stays as it was, but the click is still reported.
    if (menu == GetMenuID((**c).popupMenu))
        setValue(c, item);
    return kControlMenuPart;
}

}  // namespace

// The title may be null, which leaves it empty. For a pop-up procID, min and max carry the menu id
// and the title's width.
ControlHandle NewControl(WindowPtr owner, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 value, SInt16 min, SInt16 max, SInt16 procID, SInt32 refCon)
{
    if (!Platform::IsLiveWindow(owner) || !boundsRect)
        return nullptr;
    ControlHandle c = makeControl(owner, *boundsRect, title, visible, value, min, max, procID, refCon);
    if (c)
        drawIn(c);
    return c;
}

ControlHandle GetNewControl(SInt16 controlID, WindowPtr owner)
{
    Handle h = GetResource(FOUR_CHAR_CODE("CNTL"), controlID);
    if (!h || !Platform::IsLiveWindow(owner))
        return nullptr;
    std::size_t size = std::size_t(GetHandleSize(h));
    const auto* b = reinterpret_cast<const unsigned char*>(*h);
    constexpr std::size_t kFixed = 22;  // bounds 8, value 2, visible 1, filler 1, max 2, min 2, procID 2, refCon 4
    // First makes sure the title's length byte can be read, then that the whole title is there. A
    // five-letter title needs 22 + 1 + 5 = 28 bytes.
    if (size < kFixed + 1 || size < kFixed + 1 + b[kFixed])
        return nullptr;
    // Resource numbers are stored high byte first, so they are put together byte by byte whatever
    // the machine's own order.
    auto s16 = [b](std::size_t at) { return SInt16((b[at] << 8) | b[at + 1]); };
    Rect bounds{s16(0), s16(2), s16(4), s16(6)};
    SInt32 refCon = SInt32((UInt32(b[18]) << 24) | (UInt32(b[19]) << 16) | (UInt32(b[20]) << 8) | b[21]);
    Str255 title;
    std::memcpy(title, b + kFixed, std::size_t(b[kFixed]) + 1);
    // The resource holds the maximum at 12 and the minimum at 14, the reverse of NewControl's
    // argument order.
    return NewControl(owner, &bounds, title, b[10] != 0, s16(8), s16(14), s16(12), s16(16), refCon);
}

OSStatus CreatePushButtonControl(WindowPtr window, const Rect* bounds, CFStringRef title, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl))
        return paramErr;
    Str255 t;
    pascalFrom(title, t);
    return finish(makeControl(window, *bounds, t, true, 0, 0, 1, pushButProc, 0), outControl);
}

OSStatus CreateBevelButtonControl(WindowPtr window, const Rect* bounds, CFStringRef title, SInt16 thickness, UInt16 behavior, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl) || thickness < kControlBevelButtonSmallBevel || thickness > kControlBevelButtonLargeBevel)
        return paramErr;
    Str255 t;
    pascalFrom(title, t);
    // The thickness goes into the variant bits, where drawBevel reads it back as the bevel's
    // depth.
    ControlHandle c = makeControl(window, *bounds, t, true, 0, 0, 1, SInt16(kControlBevelButtonSmallBevelProc + thickness), 0);
    if (c)
        (**c).behavior = behavior;
    return finish(c, outControl);
}

OSStatus CreateSliderControl(WindowPtr window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum, UInt16 orientation, UInt16 numTickMarks, Boolean liveTracking, ControlActionUPP liveTrackingProc, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl) || orientation > kControlSliderDoesNotPoint)
        return paramErr;
    // The options become variant bits of the procID. makeControl reads the live bit from there,
    // and GetControlVariant hands them back; the number of tick marks is kept separately.
    SInt16 proc = kControlSliderProc;
    if (liveTracking)
        proc |= kControlSliderLiveFeedback;
    if (numTickMarks > 0)
        proc |= kControlSliderHasTickMarks;
    if (orientation == kControlSliderPointsUpOrLeft)
        proc |= kControlSliderReverseDirection;
    if (orientation == kControlSliderDoesNotPoint)
        proc |= kControlSliderNonDirectional;
    ControlHandle c = makeControl(window, *bounds, nullptr, true, value, minimum, maximum, proc, 0);
    if (c) {
        (**c).tickMarks = numTickMarks;
        (**c).contrlAction = liveTrackingProc;
    }
    return finish(c, outControl);
}

// The increment is only stored for callers to read. Tracking reports which arrow is pressed, and
// the action or the caller has to change the value.
OSStatus CreateLittleArrowsControl(WindowPtr window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum, SInt32 increment, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl))
        return paramErr;
    ControlHandle c = makeControl(window, *bounds, nullptr, true, value, minimum, maximum, kControlLittleArrowsProc, 0);
    if (c)
        (**c).increment = increment;
    return finish(c, outControl);
}

OSStatus CreateGroupBoxControl(WindowPtr window, const Rect* bounds, CFStringRef title, Boolean primary, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl))
        return paramErr;
    Str255 t;
    pascalFrom(title, t);
    return finish(makeControl(window, *bounds, t, true, 0, 0, 0, primary ? kControlGroupBoxTextTitleProc : kControlGroupBoxSecondaryTextTitleProc, 0), outControl);
}

OSStatus CreateStaticTextControl(WindowPtr window, const Rect* bounds, CFStringRef text, const ControlFontStyleRec* style, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl))
        return paramErr;
    ControlHandle c = makeControl(window, *bounds, nullptr, true, 0, 0, 0, kControlStaticTextProc, 0);
    if (!c)
        return memFullErr;
    if (style)
        (**c).fontStyle = *style;
    std::string bytes = macRomanFrom(text);
    // The control is already in the list, so a failure must go through DisposeControl to take it
    // out again. outControl is still null then, from canCreate.
    if (SetControlData(c, 0, kControlStaticTextTextTag, Size(bytes.size()), bytes.data()) != noErr) {
        DisposeControl(c);
        return memFullErr;
    }
    return finish(c, outControl);
}

OSStatus CreatePopupButtonControl(WindowPtr window, const Rect* bounds, CFStringRef title, SInt16 menuID, Boolean, SInt16 titleWidth, SInt16, Style titleStyle, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl))
        return paramErr;
    Str255 t;
    pascalFrom(title, t);
    // The menu id and title width travel as minimum and maximum, which makeControl unpacks for
    // pop-ups.
    ControlHandle c = makeControl(window, *bounds, t, true, 0, menuID, titleWidth, kControlPopupButtonProc, 0);
    // The style affects both the title and the chosen item, as both are drawn with the control's
    // font. Plain style, 0, leaves the flag unset.
    if (c && titleStyle) {
        (**c).fontStyle.flags |= kControlUseFaceMask;
        (**c).fontStyle.style = titleStyle;
    }
    return finish(c, outControl);
}

void DisposeControl(ControlHandle c)
{
    if (!live(c))
        return;
    // Contents go first, each taking its own contents along, so no control is left pointing at a
    // container that has gone.
    for (ControlHandle inside : embeddedIn(c))
        DisposeControl(inside);
    auto& l = list().controls;
    // Looked up only now, because disposing of the contents has already removed entries from this
    // vector.
    l.erase(std::find(l.begin(), l.end(), c));
    release(c);
}

void KillControls(WindowPtr window)
{
    std::vector<ControlHandle> doomed;
    // Embedded controls are left out since their container disposes of them. Collecting first is
    // necessary because DisposeControl changes the list being walked.
    for (ControlHandle c : list().controls)
        if ((**c).contrlOwner == window && !(**c).embedder)
            doomed.push_back(c);
    for (ControlHandle c : doomed)
        DisposeControl(c);
}

void ShowControl(ControlHandle c)
{
    if (live(c) && !(**c).contrlVis) {
        (**c).contrlVis = 1;
        drawIn(c);
        // The contents kept their own flags while the container was hidden; drawIn skips those
        // that are hidden themselves.
        for (ControlHandle inside : embeddedIn(c))
            drawIn(inside);
    }
}

void HideControl(ControlHandle c)
{
    if (!live(c) || !(**c).contrlVis)
        return;
    // Has to be read before the flag is cleared, since afterwards shown would be false every time.
    // A control that was not on screen leaves nothing to repaint.
    bool wasShown = shown(**c);
    (**c).contrlVis = 0;
    if (!wasShown)
        return;
    // Marks the area for updating instead of erasing it, so the window can repaint what lies
    // beneath. A default button's ring lies outside its bounds and must be included.
    Rect b = (**c).isDefault ? defaultOutline(**c) : (**c).contrlRect;
    InvalWindowRect((**c).contrlOwner, &b);
    for (ControlHandle inside : embeddedIn(c)) {
        Rect ib = (**inside).contrlRect;
        InvalWindowRect((**inside).contrlOwner, &ib);
    }
}

void SetControlVisibility(ControlHandle c, Boolean visible, Boolean draw)
{
    if (!live(c))
        return;
    // Without draw only the flag changes: nothing is painted, and no area is marked for updating.
    if (draw) {
        visible ? ShowControl(c) : HideControl(c);
        return;
    }
    (**c).contrlVis = visible;
}

void HiliteControl(ControlHandle c, ControlPartCode part)
{
    // Repeating the same part does nothing, which keeps the tracking loop from redrawing at every
    // step.
    if (!live(c) || (**c).contrlHilite == UInt8(part))
        return;
    (**c).contrlHilite = UInt8(part);
    drawIn(c);
}

// Clears the highlight on everything inside, too. No earlier state is kept, so a control
// deactivated on its own becomes active along with its container.
OSErr ActivateControl(ControlHandle c)
{
    if (!live(c))
        return paramErr;
    HiliteControl(c, 0);
    for (ControlHandle inside : embeddedIn(c))
        ActivateControl(inside);
    return noErr;
}

OSErr DeactivateControl(ControlHandle c)
{
    if (!live(c))
        return paramErr;
    HiliteControl(c, kControlInactivePart);
    for (ControlHandle inside : embeddedIn(c))
        DeactivateControl(inside);
    return noErr;
}

void Draw1Control(ControlHandle c)
{
    if (live(c))
        drawIn(c);
}

void DrawControls(WindowPtr window)
{
    for (ControlHandle c : list().controls)
        if ((**c).contrlOwner == window)
            drawIn(c);
}

void MoveControl(ControlHandle c, SInt16 h, SInt16 v)
{
    if (!live(c))
        return;
    Rect& b = (**c).contrlRect;
    // The distance is worked out before the rectangle moves. Contents keep window coordinates of
    // their own, so each is moved by the same amount, at every depth.
    SInt16 dh = SInt16(h - b.left), dv = SInt16(v - b.top);
    OffsetRect(&b, dh, dv);
    drawIn(c);
    for (ControlHandle inside : embeddedIn(c)) {
        Rect ib = (**inside).contrlRect;
        MoveControl(inside, SInt16(ib.left + dh), SInt16(ib.top + dv));
    }
}

// Keeps the top-left corner and leaves embedded controls as they are. Thumb and track need no
// update, as they are computed from the rectangle whenever used.
void SizeControl(ControlHandle c, SInt16 w, SInt16 h)
{
    if (!live(c))
        return;
    Rect& b = (**c).contrlRect;
    b.right = SInt16(b.left + w);
    b.bottom = SInt16(b.top + h);
    drawIn(c);
}

SInt32 GetControl32BitValue(ControlHandle c) { return live(c) ? (**c).contrlValue : 0; }
void SetControl32BitValue(ControlHandle c, SInt32 value)
{
    if (live(c))
        setValue(c, value);
}
SInt32 GetControl32BitMinimum(ControlHandle c) { return live(c) ? (**c).contrlMin : 0; }
// Raising the minimum pushes the others up with it: with 0 to 10 and value 4, a new minimum of 20
// makes all three 20.
void SetControl32BitMinimum(ControlHandle c, SInt32 value)
{
    if (!live(c))
        return;
    (**c).contrlMin = value;
    (**c).contrlMax = std::max((**c).contrlMax, value);
    (**c).contrlValue = std::max((**c).contrlValue, value);
    drawIn(c);
}
SInt32 GetControl32BitMaximum(ControlHandle c) { return live(c) ? (**c).contrlMax : 0; }
// Here the minimum wins: with a minimum of 5, a new maximum of 3 becomes 5, and the value comes
// down to 5 as well.
void SetControl32BitMaximum(ControlHandle c, SInt32 value)
{
    if (!live(c))
        return;
    (**c).contrlMax = std::max((**c).contrlMin, value);
    (**c).contrlValue = std::min((**c).contrlValue, (**c).contrlMax);
    drawIn(c);
}
// The 16-bit calls share the 32-bit state, and anything outside their range reads as -32768 or
// 32767.
SInt16 GetControlValue(ControlHandle c) { return to16(GetControl32BitValue(c)); }
void SetControlValue(ControlHandle c, SInt16 value) { SetControl32BitValue(c, value); }
SInt16 GetControlMinimum(ControlHandle c) { return to16(GetControl32BitMinimum(c)); }
void SetControlMinimum(ControlHandle c, SInt16 value) { SetControl32BitMinimum(c, value); }
SInt16 GetControlMaximum(ControlHandle c) { return to16(GetControl32BitMaximum(c)); }
void SetControlMaximum(ControlHandle c, SInt16 value) { SetControl32BitMaximum(c, value); }

void SetControlTitle(ControlHandle c, ConstStr255Param title)
{
    if (!live(c) || !title)
        return;
    std::memcpy((**c).contrlTitle, title, std::size_t(title[0]) + 1);
    drawIn(c);
}
// A dead handle gives an empty title, so the buffer is always set unless it is null itself.
void GetControlTitle(ControlHandle c, Str255 title)
{
    if (!title)
        return;
    title[0] = 0;
    if (live(c))
        std::memcpy(title, (**c).contrlTitle, std::size_t((**c).contrlTitle[0]) + 1);
}
OSStatus SetControlTitleWithCFString(ControlHandle c, CFStringRef title)
{
    // Null is refused here, although pascalFrom would turn it into an empty title.
    if (!live(c) || !title)
        return paramErr;
    Str255 t;
    pascalFrom(title, t);
    SetControlTitle(c, t);
    return noErr;
}
SInt32 GetControlReference(ControlHandle c) { return live(c) ? (**c).contrlRfCon : 0; }
void SetControlReference(ControlHandle c, SInt32 data)
{
    if (live(c))
        (**c).contrlRfCon = data;
}
void SetControlAction(ControlHandle c, ControlActionUPP action)
{
    if (live(c))
        (**c).contrlAction = action;
}
ControlActionUPP GetControlAction(ControlHandle c) { return live(c) ? (**c).contrlAction : nullptr; }
// Returns the caller's own pointer, not the record's. For a dead handle the rectangle is left
// untouched.
Rect* GetControlBounds(ControlHandle c, Rect* bounds)
{
    if (live(c) && bounds)
        *bounds = (**c).contrlRect;
    return bounds;
}
void SetControlBounds(ControlHandle c, const Rect* bounds)
{
    if (live(c) && bounds) {
        (**c).contrlRect = *bounds;
        drawIn(c);
    }
}
WindowPtr GetControlOwner(ControlHandle c) { return live(c) ? (**c).contrlOwner : nullptr; }
SInt16 GetControlVariant(ControlHandle c) { return live(c) ? SInt16((**c).procID & 15) : 0; }
Boolean IsControlVisible(ControlHandle c) { return live(c) && (**c).contrlVis; }
Boolean IsControlActive(ControlHandle c) { return live(c) && (**c).contrlHilite != kControlInactivePart; }
Boolean IsControlHilited(ControlHandle c) { return live(c) && (**c).contrlHilite != 0 && (**c).contrlHilite != kControlInactivePart; }
UInt16 GetControlHilite(ControlHandle c) { return live(c) ? (**c).contrlHilite : 0; }

OSErr SetControlFontStyle(ControlHandle c, const ControlFontStyleRec* style)
{
    if (!live(c))
        return paramErr;
    (**c).fontStyle = style ? *style : ControlFontStyleRec{};
    drawIn(c);
    return noErr;
}

namespace {

// What a tag holds for a control: its bytes to read, or an error.
OSErr tagFits(ControlHandle c, ResType tag, Size* needed)
{
    if (!live(c))
        return paramErr;
    Kind kind = kindOf(**c);
    // The font style belongs to every kind; each other tag is accepted only by the kind it
    // describes.
    if (tag == kControlFontStyleTag)
        *needed = sizeof(ControlFontStyleRec);
    else if (kind == Kind::StaticText && tag == kControlStaticTextTextTag)
        *needed = (**c).textData ? GetHandleSize((**c).textData) : 0;
    else if (kind == Kind::StaticText && tag == kControlStaticTextCFStringTag)
        *needed = sizeof(CFStringRef);
    else if (kind == Kind::Popup && tag == kControlPopupButtonMenuHandleTag)
        *needed = sizeof(MenuHandle);
    else if (kind == Kind::Popup && tag == kControlPopupButtonMenuIDTag)
        *needed = sizeof(SInt16);
    else if (kind == Kind::Arrows && tag == kControlLittleArrowsIncrementValueTag)
        *needed = sizeof(SInt32);
    else if (kind == Kind::Slider && tag == kControlSliderLiveFeedbackTag)
        *needed = sizeof(Boolean);
    else if (kind == Kind::Push && tag == kControlPushButtonDefaultTag)
        *needed = sizeof(Boolean);
    else
        return errDataNotSupported;
    return noErr;
}

// The text handle is created on first use and resized after that. Size 0 empties the text but
// keeps the handle.
OSErr setText(ControlHandle c, const void* bytes, Size size)
{
    if (!(**c).textData) {
        Handle h = NewHandle(0);
        if (!h)
            return memFullErr;
        (**c).textData = h;
    }
    Handle h = (**c).textData;
    SetHandleSize(h, size);
    // Must directly follow SetHandleSize, as MemError tells only about the latest memory call.
    // Copying after a failed resize could write past the block.
    if (MemError() != noErr)
        return memFullErr;
    if (size > 0)
        std::memcpy(*h, bytes, std::size_t(size));
    return noErr;
}

// The previous menu is disposed of if the control owned it, unless the same one is being set
// again. The selection is kept where possible: item 8 in a new menu of 5 items becomes 5.
void usePopupMenu(ControlHandle c, MenuHandle menu, bool owned)
{
    ControlRecord& r = **c;
    if (r.ownsMenu && r.popupMenu && r.popupMenu != menu)
        DisposeMenu(r.popupMenu);
    (**c).popupMenu = menu;
    (**c).ownsMenu = owned && menu;
    (**c).popupMenuID = menu ? GetMenuID(menu) : 0;
    (**c).contrlMin = 1;
    (**c).contrlMax = menu ? std::max<SInt32>(1, CountMenuItems(menu)) : 1;
    (**c).contrlValue = std::clamp((**c).contrlValue, (**c).contrlMin, (**c).contrlMax);
}

}  // namespace

OSErr SetControlData(ControlHandle c, ControlPartCode, ResType tag, Size size, const void* data)
{
    Size needed = 0;
    // Also turns away dead handles, so everything below may dereference c.
    if (OSErr err = tagFits(c, tag, &needed))
        return err;
    if (!data && size > 0)
        return paramErr;
    OSErr result = noErr;
    // Text may have any length from 0 up. The other tags need exactly the size that tagFits gave.
    if (tag == kControlStaticTextTextTag) {
        result = size < 0 ? OSErr(paramErr) : setText(c, data, size);
    } else if (size != needed) {
        return paramErr;
    } else if (tag == kControlFontStyleTag) {
        std::memcpy(&(**c).fontStyle, data, sizeof(ControlFontStyleRec));
    } else if (tag == kControlStaticTextCFStringTag) {
        CFStringRef s;
        std::memcpy(&s, data, sizeof s);
        std::string bytes = macRomanFrom(s);
        result = setText(c, bytes.data(), Size(bytes.size()));
    } else if (tag == kControlPopupButtonMenuHandleTag) {
        MenuHandle m;
        // Copied byte by byte because the caller's data need not be aligned for a handle.
        std::memcpy(&m, data, sizeof m);
        usePopupMenu(c, m, false);
    } else if (tag == kControlPopupButtonMenuIDTag) {
        SInt16 id;
        std::memcpy(&id, data, sizeof id);
        // Same ownership rule as in makeControl: a menu already loaded is borrowed, one loaded
        // here belongs to the control.
        MenuHandle m = GetMenuHandle(id);
        bool owned = false;
        if (!m) {
            m = GetMenu(id);
            owned = true;
        }
        if (!m)
            return resNotFound;
        usePopupMenu(c, m, owned);
    } else if (tag == kControlLittleArrowsIncrementValueTag) {
        std::memcpy(&(**c).increment, data, sizeof(SInt32));
    } else if (tag == kControlSliderLiveFeedbackTag) {
        Boolean on;
        std::memcpy(&on, data, sizeof on);
        (**c).live = on;
    } else if (tag == kControlPushButtonDefaultTag) {
        Boolean on;
        std::memcpy(&on, data, sizeof on);
        // An outline taken away leaves its ring outside the button to be drawn over by the window.
        if ((**c).isDefault && !on && shown(**c)) {
            const Rect outline = defaultOutline(**c);
            (void)InvalWindowRect((**c).contrlOwner, &outline);
        }
        (**c).isDefault = on != 0;
    }
    if (result == noErr)
        drawIn(c);
    return result;
}

OSErr GetControlDataSize(ControlHandle c, ControlPartCode, ResType tag, Size* size)
{
    Size needed = 0;
    if (OSErr err = tagFits(c, tag, &needed))
        return err;
    if (size)
        *size = needed;
    return noErr;
}

OSErr GetControlData(ControlHandle c, ControlPartCode, ResType tag, Size bufferSize, void* buffer, Size* actualSize)
{
    Size needed = 0;
    if (OSErr err = tagFits(c, tag, &needed))
        return err;
    if (actualSize)
        *actualSize = needed;
    // Passing no buffer is a way to ask for the size alone.
    if (!buffer)
        return noErr;
    if (tag == kControlStaticTextTextTag) {
        // Text is given as far as it fits, as the toolbox does.
        std::string text = bytesOf((**c).textData);
        // actualSize still reports the whole length: 300 bytes of text read into a 255-byte buffer
        // give 255 bytes and the number 300. A negative buffer size copies nothing.
        std::memcpy(buffer, text.data(), std::size_t(std::clamp<Size>(bufferSize, 0, Size(text.size()))));
        return noErr;
    }
    if (bufferSize < needed)
        return paramErr;
    const ControlRecord& r = **c;
    if (tag == kControlFontStyleTag) {
        std::memcpy(buffer, &r.fontStyle, sizeof r.fontStyle);
    } else if (tag == kControlStaticTextCFStringTag) {
        std::string text = bytesOf(r.textData);
        // A new string on every call, which the caller owns and has to release.
        CFStringRef s = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()), kCFStringEncodingMacRoman, false);
        std::memcpy(buffer, &s, sizeof s);
    } else if (tag == kControlPopupButtonMenuHandleTag) {
        std::memcpy(buffer, &r.popupMenu, sizeof r.popupMenu);
    } else if (tag == kControlPopupButtonMenuIDTag) {
        std::memcpy(buffer, &r.popupMenuID, sizeof r.popupMenuID);
    } else if (tag == kControlLittleArrowsIncrementValueTag) {
        std::memcpy(buffer, &r.increment, sizeof r.increment);
    } else if (tag == kControlSliderLiveFeedbackTag) {
        Boolean on = r.live;
        std::memcpy(buffer, &on, sizeof on);
    } else if (tag == kControlPushButtonDefaultTag) {
        Boolean on = r.isDefault;
        std::memcpy(buffer, &on, sizeof on);
    }
    return noErr;
}

OSErr EmbedControl(ControlHandle control, ControlHandle container)
{
    if (!live(control) || !live(container) || (**control).contrlOwner != (**container).contrlOwner)
        return paramErr;
    // Climbs from the container to the top. Meeting the control on the way, or the container being
    // the control itself, would close a loop that shown and DisposeControl could never leave.
    for (ControlHandle up = container; up; up = (**up).embedder)
        if (up == control)
            return errControlIsNotEmbedder;
    (**control).embedder = container;
    drawIn(control);
    return noErr;
}

// A control at the top level gives an error and a null container, not a success with null.
OSErr GetSuperControl(ControlHandle control, ControlHandle* container)
{
    if (!live(control) || !container)
        return paramErr;
    *container = (**control).embedder;
    return *container ? noErr : OSErr(errControlIsNotEmbedder);
}

OSStatus CreateUserPaneControl(WindowPtr window, const Rect* bounds, UInt32, ControlRef* outControl)
{
    if (!canCreate(window, bounds, outControl))
        return paramErr;
    return finish(makeControl(window, *bounds, nullptr, true, 0, 0, 0, kControlUserPaneProc, 0), outControl);
}

OSErr CreateRootControl(WindowPtr window, ControlHandle* outControl)
{
    if (!window || !outControl)
        return paramErr;
    // On this error outControl already holds the existing root, filled in by GetRootControl.
    if (GetRootControl(window, outControl) == noErr)
        return OSErr(errRootAlreadyExists);
    // The widest rectangle 16-bit coordinates allow, so the root's bounds need not follow the
    // window's size.
    const Rect everywhere{-32768, -32768, 32767, 32767};
    ControlHandle root = makeControl(window, everywhere, nullptr, true, 0, 0, 0, kControlUserPaneProc, 0);
    if (!root)
        return memFullErr;
    // Registered after creation, so only controls made from now on are embedded automatically;
    // earlier ones keep the container they have.
    list().roots.emplace_back(window, root);
    *outControl = root;
    return noErr;
}

OSErr GetRootControl(WindowPtr window, ControlHandle* outControl)
{
    if (!outControl)
        return paramErr;
    *outControl = nullptr;
    for (const auto& [owner, root] : list().roots)
        if (owner == window && live(root)) {
            *outControl = root;
            return noErr;
        }
    return OSErr(errNoRootControl);
}

OSErr CountSubControls(ControlHandle container, UInt16* numChildren)
{
    if (!live(container) || !numChildren)
        return paramErr;
    *numChildren = UInt16(embeddedIn(container).size());
    return noErr;
}

OSErr GetIndexedSubControl(ControlHandle container, UInt16 index, ControlHandle* outSubControl)
{
    if (!live(container) || !outSubControl)
        return paramErr;
    *outSubControl = nullptr;
    const std::vector<ControlHandle> inside = embeddedIn(container);
    // Indexes run from 1 in order of creation. 0 and anything beyond the count give an error and a
    // null result.
    if (index < 1 || index > inside.size())
        return OSErr(errControlIsNotEmbedder);
    *outSubControl = inside[index - 1];
    return noErr;
}

// The point is in the window's local coordinates. Hidden and inactive controls answer with no
// part, as do the kinds that only show or hold something.
ControlPartCode TestControl(ControlHandle c, Point pt)
{
    if (!live(c) || !shown(**c) || (**c).contrlHilite == kControlInactivePart || !PtInRect(pt, &(**c).contrlRect))
        return kControlNoPart;
    const ControlRecord& r = **c;
    switch (kindOf(r)) {
    case Kind::ScrollBar: {
        if (r.contrlMax <= r.contrlMin)
            return kControlNoPart;
        Rect t = thumbRect(r);
        // With a bar from 0 to 200 and its thumb at 92 to 108, a point at 10 is the up arrow, 50
        // page up, 100 the thumb, 150 page down and 190 the down arrow.
        if (PtInRect(pt, &t))
            return kControlIndicatorPart;
        bool v = vertical(r);
        int along = v ? pt.v : pt.h;
        int start = v ? r.contrlRect.top : r.contrlRect.left;
        int end = v ? r.contrlRect.bottom : r.contrlRect.right;
        if (along < start + kArrowSize)
            return kControlUpButtonPart;
        if (along >= end - kArrowSize)
            return kControlDownButtonPart;
        return along < (v ? t.top : t.left) ? kControlPageUpPart : kControlPageDownPart;
    }
    // The whole slider counts as its indicator, because trackIndicator brings the thumb to a press
    // beside it.
    case Kind::Slider: return r.contrlMax > r.contrlMin ? kControlIndicatorPart : kControlNoPart;
    case Kind::Arrows: return pt.v < (r.contrlRect.top + r.contrlRect.bottom) / 2 ? kControlUpButtonPart : kControlDownButtonPart;
    case Kind::Popup: return kControlMenuPart;
    case Kind::GroupBox:
    case Kind::StaticText:
    case Kind::UserPane: return kControlNoPart;
    case Kind::Check: return kControlCheckBoxPart;
    case Kind::Radio: return kControlRadioButtonPart;
    default: return kControlButtonPart;
    }
}

ControlPartCode FindControl(Point pt, WindowPtr window, ControlHandle* control)
{
    if (control)
        *control = nullptr;
    // The newest control is on top.
    auto& l = list().controls;
    for (auto it = l.rbegin(); it != l.rend(); ++it) {
        if ((***it).contrlOwner != window)
            continue;
        // A control that gives no part is passed over, so a click reaches those beneath. This is
        // how a group box or root pane leaves its contents clickable.
        if (ControlPartCode part = TestControl(*it, pt)) {
            if (control)
                *control = *it;
            return part;
        }
    }
    return kControlNoPart;
}

ControlPartCode TrackControl(ControlHandle c, Point startPt, ControlActionUPP action)
{
    ControlPartCode pressed = TestControl(c, startPt);
    if (!pressed)
        return kControlNoPart;
    // The value -1 is the toolbox's way of asking for the action stored in the control itself.
    if (action == reinterpret_cast<ControlActionUPP>(-1))
        action = (**c).contrlAction;
    WindowPtr owner = (**c).contrlOwner;
    GrafPtr saved;
    GetPort(&saved);
    // Mouse positions are turned into local ones through the current port, so it must be the
    // owner's until tracking ends.
    SetPort(GetWindowPort(owner));
    Kind kind = kindOf(**c);
    HiliteControl(c, pressed);
    if (pressed == kControlIndicatorPart) {
        Point last = startPt;
        trackIndicator(c, startPt, action, &last);
        SetPort(saved);
        // The control may have gone during tracking, but the saved port has been put back either
        // way.
        if (!live(c))
            return kControlNoPart;
        HiliteControl(c, 0);
        return kControlIndicatorPart;
    }
    if (kind == Kind::Popup) {
        ControlPartCode result = trackPopup(c);
        SetPort(saved);
        HiliteControl(c, 0);
        return result;
    }
    Point global = Platform::MouseLocation();
    Point at = startPt;
    // The first step acts at once, as a press on an arrow scrolls before any repeat.
    if (action)
        action(c, pressed);
    // Tested before waiting for the mouse, because the first action may already have disposed of
    // the control.
    while (live(c) && Platform::StillDownStep(&global)) {
        at = global;
        GlobalToLocal(&at);
        if (!live(c))
            break;  // the action disposed of the control
        // Only the part first pressed counts. Sliding onto another part, or off the control,
        // removes the highlight and pauses the action until the mouse returns.
        bool inside = TestControl(c, at) == pressed;
        HiliteControl(c, inside ? pressed : 0);
        if (inside && action)
            action(c, pressed);
    }
    at = global;
    // Has to come before SetPort, while the owner's port still defines local coordinates.
    GlobalToLocal(&at);
    SetPort(saved);
    if (!live(c))
        return kControlNoPart;
    HiliteControl(c, 0);
    // The release is tested on its own, since the mouse may have moved after the loop's last step.
    // Letting go elsewhere cancels the click.
    ControlPartCode released = TestControl(c, at);
    if (released != pressed)
        return kControlNoPart;
    if (kind == Kind::Bevel && ((**c).behavior & kControlBehaviorToggles))
        setValue(c, (**c).contrlValue ? 0 : 1);
    // Apart from a toggling bevel button, no value has changed here. For check boxes, radio
    // buttons and arrows the caller, or the action, must set it.
    return pressed;
}

ControlPartCode HandleControlClick(ControlHandle control, Point startPt, EventModifiers, ControlActionUPP action)
{
    return TrackControl(control, startPt, action);
}

namespace Platform {

// Opens the internal thumb rectangle to other code, in the window's local coordinates. It is empty
// for a dead handle or a kind without a thumb.
Rect ControlThumbRect(ControlHandle control) { return live(control) ? thumbRect(**control) : Rect{0, 0, 0, 0}; }

}  // namespace Platform
