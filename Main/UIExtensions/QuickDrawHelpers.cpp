/*
 * Keeps one radio button of a group selected, draws and tracks disclosure triangles, and offers
 * small QuickDraw helpers for clipping, lines and justified text. The group follows its buttons
 * through the change messages they send, and its selected pointer is the only state held here. The
 * drawing functions work on the current port and its pen: justified text first shifts the pen and
 * then draws, so the port and pen position must be set beforehand.
 */
#include "Main/UIExtensions/QuickDrawHelpers.h"

#include "Main/Framework/CTextEnvirons.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/UIExtensions/detail/Ticks.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>

// ---- radio group box -----------------------------------------------------------------------

void RadioGroupBox::SelectButton(std::int32_t id)
{
    if (selected_ && selected_->GetID() == id)
        return;
    // The qualified calls go straight to CControl's SetValue, without virtual dispatch. The old
    // button is cleared before the search, so an id that matches no radio control leaves nothing
    // selected and GetSelectedId returns 0.
    if (selected_)
        selected_->CControl::SetValue(0);
    selected_ = dynamic_cast<CRadioControl*>(FindSubviewByID(id));
    if (selected_)
        selected_->CControl::SetValue(1);
}

std::int32_t RadioGroupBox::GetSelectedId() { return selected_ ? selected_->GetID() : 0; }

void RadioGroupBox::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (auto* radio = dynamic_cast<CRadioControl*>(source)) {
        // A destroyed button must be forgotten at once, or the next selection would call through a
        // dangling pointer.
        if (reason == kRadioDestroyed && radio == selected_) {
            selected_ = nullptr;
        } else if (reason == kControlValueChanged && info && *static_cast<short*>(info) == 1) {
            // Only a change to 1 is acted on. The message sent when the previous button is cleared
            // carries 0 and so cannot alter the selection again.
            if (selected_ && selected_ != radio)
                selected_->CControl::SetValue(0);
            selected_ = radio;
        }
    }
    CGroupBox::OnSourceChanged(source, reason, info);
}

// ---- disclosure triangle -------------------------------------------------------------------

namespace {

void PlotTriangle(const Rect& rect, SInt16 family, SInt16 state)
{
    DrawSmallIcon(family, state, Point{rect.top, rect.left});
}

} // namespace

void DrawDisclosureTriangle(const Rect& rect, bool open, bool secondFamily, bool enabled)
{
    PlotTriangle(rect, secondFamily ? kSecondDisclosureFamily : kDisclosureFamily, SInt16(open ? 11 : 1));
    if (!enabled) {
        // Dimmed: every other pixel of the image is cleared.
        Pattern gray;
        GetQDGlobalsGray(&gray);
        PenPat(&gray);
        PenMode(patBic);
        // The dimmed area is always 16 by 16 pixels from the top left corner, whatever the size of
        // rect.
        const Rect image{rect.top, rect.left, SInt16(rect.top + 16), SInt16(rect.left + 16)};
        PaintRect(&image);
        // The pen goes back to its defaults, not to what the caller had set.
        PenNormal();
    }
}

bool TrackDisclosureTriangle(const Rect& rect, Point mouse, bool open, bool secondFamily)
{
    if (!PtInRect(mouse, &rect))
        return false;
    const SInt16 family = secondFamily ? kSecondDisclosureFamily : kDisclosureFamily;
    const SInt16 current = SInt16(open ? 11 : 1);
    // The pressed image is one above the resting one: 1 and 2 when closed, 11 and 12 when open.
    PlotTriangle(rect, family, SInt16(current + 1));
    bool inside = true;
    Point global = Platform::MouseLocation();
    Point local = mouse;
    while (Platform::StillDownStep(&global)) {
        local = global;
        GlobalToLocal(&local);
        const bool nowInside = PtInRect(local, &rect);
        // The image is redrawn only when the mouse crosses the edge, which avoids flicker while it
        // is held still.
        if (nowInside != inside) {
            PlotTriangle(rect, family, nowInside ? SInt16(current + 1) : current);
            inside = nowInside;
        }
    }
    EventRecord up{};
    // Taking the mouse-up event off the queue gives the exact point of release and keeps it from
    // being handled later. Without such an event the present mouse position decides.
    if (GetNextEvent(mUpMask, &up)) {
        local = up.where;
        GlobalToLocal(&local);
    } else {
        local = Platform::MouseLocation();
        GlobalToLocal(&local);
    }
    if (!PtInRect(local, &rect)) {
        PlotTriangle(rect, family, current);
        return false;
    }
    // The turn is played in steps with short waits: a closed triangle goes 2, 3, 12, 11 and an
    // open one 12, 3, 2, 1. Only the picture changes; on true the caller has to record the new
    // state.
    WaitTicks(4);
    PlotTriangle(rect, family, 3);
    WaitTicks(4);
    const SInt16 otherPressed = open ? 2 : 12;
    PlotTriangle(rect, family, otherPressed);
    WaitTicks(4);
    PlotTriangle(rect, family, SInt16(otherPressed - 1));
    return true;
}

// The casts to 16 bits keep a negative h from spilling into the high word: h = -1 and v = 2 give
// 0x0002FFFF.
std::int32_t MakeLongFromShorts(SInt16 h, SInt16 v)
{
    // A point's two halves as QuickDraw stores them: v in the high word, h in the low one.
    return std::int32_t((std::uint32_t(std::uint16_t(v)) << 16) | std::uint16_t(h));
}

void IntersectClipWithRect(RgnHandle* saved, const Rect& rect)
{
    *saved = NewRgn();
    // The caller owns the saved region, and has to set it as the clip again and dispose of it.
    GetClip(*saved);
    RgnHandle narrowed = NewRgn();
    RectRgn(narrowed, &rect);
    SectRgn(*saved, narrowed, narrowed);
    // SetClip copies the region, so the narrowed one can be disposed of right after.
    SetClip(narrowed);
    DisposeRgn(narrowed);
}

// ---- QuickDrawX ----------------------------------------------------------------------------

namespace QuickDrawX {

namespace {

void PenBy(SInt16 dh)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    if (port)
        MoveTo(SInt16(port->pnLoc.h + dh), port->pnLoc.v);
}

} // namespace

// With the pen at 100 and a text 31 wide, the shift is 15 and drawing starts at 85.
void JustifyCenter::Apply(ConstStr255Param text) const { PenBy(SInt16(-(TextWidth(text + 1, 0, text[0]) / 2))); }

void JustifyRight::Apply(ConstStr255Param text) const { PenBy(SInt16(-TextWidth(text + 1, 0, text[0]))); }

Point RectCenter(const Rect& rect)
{
    // A Point holds v before h. The sums are formed as int, so large coordinates do not overflow
    // before the halving.
    return Point{SInt16((rect.top + rect.bottom) / 2), SInt16((rect.left + rect.right) / 2)};
}

Line RectMidLine(const Rect& rect)
{
    const SInt16 middle = SInt16((rect.top + rect.bottom) / 2);
    return Line{Point{middle, rect.left}, Point{middle, rect.right}};
}

Line MakeLine(Point start, Point end) { return Line{start, end}; }

void DrawLine(const Line& line)
{
    MoveTo(line.start.h, line.start.v);
    LineTo(line.end.h, line.end.v);
}

void DrawJustifiedString(const std::string& text, const Justification& justification)
{
    Str255 pascal;
    StringToPascal(text, pascal);
    justification.Apply(pascal);
    DrawText(pascal + 1, 0, pascal[0]);
}

void DrawJustifiedStringAt(const std::string& text, Point at, const Justification& justification)
{
    MoveTo(at.h, at.v);
    DrawJustifiedString(text, justification);
}

void DrawNumber(long number)
{
    Str255 digits;
    NumToString(number, digits);
    DrawText(digits + 1, 0, digits[0]);
}

void DrawNumberAt(long number, Point at)
{
    MoveTo(at.h, at.v);
    DrawNumber(number);
}

} // namespace QuickDrawX

void ReplaceTextEnvirons(CPane* pane, SInt16 font, SInt16 size, Style face)
{
    auto* environment = new CTextEnvirons;
    // The srcOr mode adds the letters to what is already drawn and leaves the background between
    // them alone.
    TextInfoRecord info{font, size, face, srcOr};
    environment->SetTextInfo(&info);
    pane->AppendEnvironment(environment);
}
