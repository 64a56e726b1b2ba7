// Controls as plain records, their drawing and tracking.
#include "Platform/UI/Controls.h"

#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/detail/QuickdrawState.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct ControlList {
    std::vector<ControlHandle> controls;
};

ControlList& list()
{
    static ControlList* l = [] {
        auto* created = new ControlList;
        Platform::AddResetHook([] {
            for (ControlHandle c : list().controls)
                DisposeHandle(reinterpret_cast<Handle>(c));
            list().controls.clear();
        });
        return created;
    }();
    return *l;
}

bool live(ControlHandle c) { return c && std::find(list().controls.begin(), list().controls.end(), c) != list().controls.end(); }

constexpr SInt16 kArrowSize = 16;

bool vertical(const ControlRecord& r) { return (r.contrlRect.bottom - r.contrlRect.top) >= (r.contrlRect.right - r.contrlRect.left); }

Rect thumbRect(const ControlRecord& r)
{
    Rect b = r.contrlRect;
    int range = std::max(1, r.contrlMax - r.contrlMin);
    if (vertical(r)) {
        int track = (b.bottom - b.top) - 3 * kArrowSize;
        int top = b.top + kArrowSize + (r.contrlValue - r.contrlMin) * std::max(0, track) / range;
        return Rect{SInt16(top), b.left, SInt16(top + kArrowSize), b.right};
    }
    int track = (b.right - b.left) - 3 * kArrowSize;
    int left = b.left + kArrowSize + (r.contrlValue - r.contrlMin) * std::max(0, track) / range;
    return Rect{b.top, SInt16(left), b.bottom, SInt16(left + kArrowSize)};
}

void drawIn(ControlHandle c)
{
    ControlRecord& r = **c;
    if (!r.contrlVis || !IsWindowVisible(r.contrlOwner))
        return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(r.contrlOwner));
    Rect b = r.contrlRect;
    PenNormal();
    TextFont(systemFont);
    TextSize(12);
    Str255 title;
    std::memcpy(title, r.contrlTitle, std::size_t(r.contrlTitle[0]) + 1);
    FontInfo info;
    GetFontInfo(&info);
    SInt16 baseline = SInt16((b.top + b.bottom + info.ascent - info.descent) / 2);
    switch (r.procID & ~7) {
    case scrollBarProc: {
        EraseRect(&b);
        FrameRect(&b);
        if (r.contrlMax > r.contrlMin && r.contrlHilite != kControlInactivePart) {
            Rect t = thumbRect(r);
            PaintRect(&t);
        }
        break;
    }
    default:
        switch (r.procID & 7) {
        case checkBoxProc:
        case radioButProc: {
            Rect box{SInt16((b.top + b.bottom) / 2 - 6), SInt16(b.left + 2), SInt16((b.top + b.bottom) / 2 + 6), SInt16(b.left + 14)};
            EraseRect(&box);
            if ((r.procID & 7) == radioButProc) {
                FrameOval(&box);
                if (r.contrlValue) {
                    InsetRect(&box, 3, 3);
                    PaintOval(&box);
                }
            } else {
                FrameRect(&box);
                if (r.contrlValue) {
                    MoveTo(box.left, box.top);
                    LineTo(SInt16(box.right - 1), SInt16(box.bottom - 1));
                    MoveTo(SInt16(box.right - 1), box.top);
                    LineTo(box.left, SInt16(box.bottom - 1));
                }
            }
            MoveTo(SInt16(b.left + 18), baseline);
            DrawString(title);
            break;
        }
        default: {
            EraseRoundRect(&b, 8, 8);
            FrameRoundRect(&b, 8, 8);
            MoveTo(SInt16((b.left + b.right - StringWidth(title)) / 2), baseline);
            DrawString(title);
            if (r.contrlHilite == kControlButtonPart)
                InvertRoundRect(&b, 8, 8);
            break;
        }
        }
    }
    SetPort(saved);
}

}  // namespace

ControlHandle NewControl(WindowPtr owner, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 value, SInt16 min, SInt16 max, SInt16 procID, SInt32 refCon)
{
    if (!Platform::IsLiveWindow(owner) || !boundsRect)
        return nullptr;
    auto c = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
    if (!c)
        return nullptr;
    ControlRecord& r = **c;
    r.contrlOwner = owner;
    r.contrlRect = *boundsRect;
    r.contrlVis = visible;
    r.contrlMin = min;
    r.contrlMax = std::max(min, max);
    r.contrlValue = std::clamp(value, r.contrlMin, r.contrlMax);
    r.procID = procID;
    r.contrlRfCon = refCon;
    if (title)
        std::memcpy(r.contrlTitle, title, std::size_t(title[0]) + 1);
    list().controls.push_back(c);
    drawIn(c);
    return c;
}

void DisposeControl(ControlHandle c)
{
    if (!live(c))
        return;
    auto& l = list().controls;
    l.erase(std::find(l.begin(), l.end(), c));
    DisposeHandle(reinterpret_cast<Handle>(c));
}

void KillControls(WindowPtr window)
{
    std::vector<ControlHandle> doomed;
    for (ControlHandle c : list().controls)
        if ((**c).contrlOwner == window)
            doomed.push_back(c);
    for (ControlHandle c : doomed)
        DisposeControl(c);
}

void ShowControl(ControlHandle c)
{
    if (live(c) && !(**c).contrlVis) {
        (**c).contrlVis = 1;
        drawIn(c);
    }
}

void HideControl(ControlHandle c)
{
    if (!live(c) || !(**c).contrlVis)
        return;
    (**c).contrlVis = 0;
    Rect b = (**c).contrlRect;
    InvalWindowRect((**c).contrlOwner, &b);
}

void HiliteControl(ControlHandle c, ControlPartCode part)
{
    if (!live(c) || (**c).contrlHilite == UInt8(part))
        return;
    (**c).contrlHilite = UInt8(part);
    drawIn(c);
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
    OffsetRect(&b, SInt16(h - b.left), SInt16(v - b.top));
    drawIn(c);
}

void SizeControl(ControlHandle c, SInt16 w, SInt16 h)
{
    if (!live(c))
        return;
    Rect& b = (**c).contrlRect;
    b.right = SInt16(b.left + w);
    b.bottom = SInt16(b.top + h);
    drawIn(c);
}

SInt16 GetControlValue(ControlHandle c) { return live(c) ? (**c).contrlValue : 0; }
void SetControlValue(ControlHandle c, SInt16 value)
{
    if (!live(c))
        return;
    SInt16 clamped = std::clamp(value, (**c).contrlMin, (**c).contrlMax);
    if (clamped != (**c).contrlValue) {
        (**c).contrlValue = clamped;
        drawIn(c);
    }
}
SInt16 GetControlMinimum(ControlHandle c) { return live(c) ? (**c).contrlMin : 0; }
void SetControlMinimum(ControlHandle c, SInt16 value)
{
    if (!live(c))
        return;
    (**c).contrlMin = value;
    (**c).contrlMax = std::max((**c).contrlMax, value);
    SetControlValue(c, (**c).contrlValue);
}
SInt16 GetControlMaximum(ControlHandle c) { return live(c) ? (**c).contrlMax : 0; }
void SetControlMaximum(ControlHandle c, SInt16 value)
{
    if (!live(c))
        return;
    (**c).contrlMax = std::max((**c).contrlMin, value);
    (**c).contrlValue = std::min((**c).contrlValue, (**c).contrlMax);
    drawIn(c);
}
void SetControlTitle(ControlHandle c, ConstStr255Param title)
{
    if (!live(c) || !title)
        return;
    std::memcpy((**c).contrlTitle, title, std::size_t(title[0]) + 1);
    drawIn(c);
}
void GetControlTitle(ControlHandle c, Str255 title)
{
    if (!title)
        return;
    title[0] = 0;
    if (live(c))
        std::memcpy(title, (**c).contrlTitle, std::size_t((**c).contrlTitle[0]) + 1);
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
Rect* GetControlBounds(ControlHandle c, Rect* bounds)
{
    if (live(c) && bounds)
        *bounds = (**c).contrlRect;
    return bounds;
}
Boolean IsControlVisible(ControlHandle c) { return live(c) && (**c).contrlVis; }
Boolean IsControlActive(ControlHandle c) { return live(c) && (**c).contrlHilite != kControlInactivePart; }

ControlPartCode TestControl(ControlHandle c, Point pt)
{
    if (!live(c) || !(**c).contrlVis || (**c).contrlHilite == kControlInactivePart || !PtInRect(pt, &(**c).contrlRect))
        return kControlNoPart;
    const ControlRecord& r = **c;
    if ((r.procID & ~7) == scrollBarProc) {
        if (r.contrlMax <= r.contrlMin)
            return kControlNoPart;
        Rect t = thumbRect(r);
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
    switch (r.procID & 7) {
    case checkBoxProc: return kControlCheckBoxPart;
    case radioButProc: return kControlRadioButtonPart;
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
    if (action == reinterpret_cast<ControlActionUPP>(-1))
        action = (**c).contrlAction;
    WindowPtr owner = (**c).contrlOwner;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(owner));
    Point global = Platform::MouseLocation();
    Point at = startPt;
    bool indicator = pressed == kControlIndicatorPart;
    HiliteControl(c, pressed);
    // The first step acts at once, as a press on an arrow scrolls before any repeat.
    if (action && !indicator)
        action(c, pressed);
    while (Platform::StillDownStep(&global)) {
        at = global;
        GlobalToLocal(&at);
        if (!live(c))
            break;  // the action disposed of the control
        bool inside = TestControl(c, at) == pressed || (indicator && PtInRect(at, &(**c).contrlRect));
        HiliteControl(c, inside ? pressed : 0);
        if (inside && action && !indicator)
            action(c, pressed);
    }
    at = global;
    GlobalToLocal(&at);
    SetPort(saved);
    if (!live(c))
        return kControlNoPart;
    HiliteControl(c, 0);
    if (indicator) {
        // The thumb moves by how far the mouse went, in the bar's value units.
        const ControlRecord& r = **c;
        bool v = vertical(r);
        int track = (v ? r.contrlRect.bottom - r.contrlRect.top : r.contrlRect.right - r.contrlRect.left) - 3 * kArrowSize;
        int moved = v ? at.v - startPt.v : at.h - startPt.h;
        if (track > 0)
            SetControlValue(c, SInt16(r.contrlValue + moved * (r.contrlMax - r.contrlMin) / track));
        return kControlIndicatorPart;
    }
    ControlPartCode released = TestControl(c, at);
    return released == pressed ? pressed : ControlPartCode(kControlNoPart);
}
