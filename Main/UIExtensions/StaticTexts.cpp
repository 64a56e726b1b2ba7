/*
 * Shows text that the user cannot edit in three kinds of pane, and draws a rounded border with an
 * optional shadow. The first pane hands its text to a platform control. The second keeps a string,
 * breaks it into lines whenever it changes, and draws from those lines later. The third keeps its
 * text in a memory handle that it owns, draws again when the text changes, and falls back to a
 * saved copy while the text is empty.
 */
#include "Main/UIExtensions/StaticTexts.h"

#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/StyledText.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/CFString.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- platform static text ------------------------------------------------------------------

CarbonStaticText::CarbonStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                   std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : CControl(enclosure, supervisor, width, height, h, v, hSizing, vSizing)
{
    Rect bounds;
    FrameToWindowRect(&frame_, &bounds);
    WindowPtr window = port_ ? GetWindowFromPort(port_) : nullptr;
    ControlRef control = nullptr;
    const OSStatus status = CreateStaticTextControl(window, &bounds, nullptr, nullptr, &control);
    // A call that reports success but gives no control counts as a failure too, with -108. The
    // exception leaves the constructor, so AdoptControl is reached only with a control that
    // exists.
    if (status != noErr || !control)
        throw CException(status != noErr ? OSErr(status) : OSErr(-108));
    AdoptControl(control, 0);
}

void CarbonStaticText::SetText(const std::string& text)
{
    if (!macControl_)
        return;
    // The bytes are read as Mac Roman, one byte to a character, so text in another encoding has to
    // be converted before it gets here.
    CFStringRef string = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                                 CFIndex(text.size()), kCFStringEncodingMacRoman, false);
    SetControlData(macControl_, 0, kControlStaticTextCFStringTag, sizeof string, &string);
    CFRelease(string);
    InvalidateFrame();
}

std::string CarbonStaticText::GetText()
{
    if (!macControl_)
        return {};
    char buffer[1024];
    Size actual = 0;
    if (GetControlData(macControl_, 0, kControlStaticTextTextTag, sizeof buffer, buffer, &actual) != noErr)
        return {};
    // The reported size is that of the whole text and can exceed the buffer: for 3000 bytes only
    // 1024 were filled in, and the clamp keeps the string to those.
    return std::string(buffer, std::size_t(std::clamp<Size>(actual, 0, Size(sizeof buffer))));
}

// ---- scrollable static text ----------------------------------------------------------------

SimpleStaticText::SimpleStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                   std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitPanorama(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
}

void SimpleStaticText::SetText(const std::string& text)
{
    text_ = text;
    // InvalidateFrame also rebuilds lines_, so it must follow every change of text_, or Draw would
    // show the old lines.
    InvalidateFrame();
}

void SimpleStaticText::SetTextBytes(const char* bytes, std::size_t length)
{
    text_.assign(bytes, length);
    InvalidateFrame();
}

void SimpleStaticText::SetJustification(std::int32_t code)
{
    // Draw takes -1 as right-aligned, 1 as centred and 0 as left-aligned; codes other than 40 and
    // 42 give left.
    justification_ = code == 40 ? -1 : code == 42 ? 1 : 0;
}

SInt16 SimpleStaticText::LineHeight()
{
    // The line height depends on the port's current font, so the pane's style is put in place for
    // the measurement and the port's own style is restored afterwards.
    TextStyleState saved;
    SaveAndSetTextStyle(&saved, font_, size_, face_, 0);
    const SInt16 height = CurrentLineHeight();
    RestoreTextStyle(&saved);
    return height;
}

// Lays the text out again before the base class invalidates the frame. Either
// MeasureStyledTextHeight accepts the text, and markupHeight_ holds its height while lines_ stays
// empty, or the text is plain and is split at returns into lines_. Both are cleared first, so
// nothing of the previous text remains.
void SimpleStaticText::InvalidateFrame()
{
    lines_.clear();
    markupHeight_ = 0;
    Prepare();
    TextStyleState saved;
    SaveAndSetTextStyle(&saved, font_, size_, face_, 0);
    std::int32_t height = 0;
    if (MeasureStyledTextHeight(text_, width_, &height)) {
        markupHeight_ = SInt16(std::clamp<std::int32_t>(height, 0, 32767));
    } else {
        for (const std::string& paragraph : SplitString(text_, '\r')) {
            // An empty paragraph is kept as an empty line, so blank lines take up height.
            if (!wrap_ || paragraph.empty()) {
                lines_.push_back(paragraph);
                continue;
            }
            for (const auto& [start, length] : WrapTextLines(paragraph, width_))
                lines_.push_back(paragraph.substr(std::size_t(start), std::size_t(length)));
        }
    }
    // Read before the style is restored, or it would be the height of the port's former font.
    const SInt16 lineHeight = CurrentLineHeight();
    RestoreTextStyle(&saved);
    if (CScrollPane* scroller = GetScrollPane()) {
        scroller->SetSteps(0, lineHeight);
        // Twenty lines of 16 make 321. In a pane 100 high the lowest offset is then 221, so an
        // offset of 300 left over from a longer text goes back to 221 before the new bounds are
        // set.
        const std::int32_t textHeight =
            lines_.empty() ? markupHeight_ : std::int32_t(lines_.size()) * lineHeight + 1;
        LongRect bounds = bounds_;
        if (textHeight != height_)
            bounds.bottom = bounds.top + textHeight;
        const std::int32_t lowest = std::max<std::int32_t>(0, textHeight - height_);
        if (position_.v - bounds_.top > lowest) {
            const LongPoint to{bounds_.top + lowest, bounds_.left};
            ScrollTo(&to, false);
        }
        SetBounds(&bounds);
    }
    CPanorama::InvalidateFrame();
}

void SimpleStaticText::Draw(const Rect*)
{
    TextFace(Style(face_));
    TextFont(font_);
    TextSize(size_);
    RGBColor savedColor;
    GetForeColor(&savedColor);
    RGBForeColor(&color_);
    const SInt16 lineHeight = CurrentLineHeight();
    // Content coordinates: line 1 sits at the top of the text whatever part of it is scrolled
    // into view.
    const SInt16 left = 0, top = 0;
    // The styled form is tried first; when it is refused, the lines prepared by InvalidateFrame
    // are drawn, with the first baseline one line height below the top. Justification applies to
    // these plain lines only.
    if (!DrawStyledText(text_, left, SInt16(left + width_), SInt16(top + lineHeight), TextDrawHandler::kWrap)) {
        SInt16 baseline = SInt16(top + lineHeight);
        for (const std::string& line : lines_) {
            const std::int32_t lineWidth = StringTextWidth(line);
            // With a width of 200, a line of 80 starts at 60 when centred and at 120 when
            // right-aligned. A line wider than the pane starts at 0, so its beginning stays in
            // view.
            std::int32_t x = 0;
            if (justification_ == 1)
                x = std::max<std::int32_t>(0, width_ / 2 - lineWidth / 2);
            else if (justification_ == -1)
                x = std::max<std::int32_t>(0, width_ - lineWidth);
            MoveTo(SInt16(left + x), baseline);
            DrawText(line.data(), 0, SInt16(std::min<std::size_t>(line.size(), 32767)));
            baseline = SInt16(baseline + lineHeight);
        }
    }
    RGBForeColor(&savedColor);
    TextFace(0);
}

// ---- label text ----------------------------------------------------------------------------

CLabelText::~CLabelText()
{
    // Both blocks belong to the label, and SaveText sees to it that they are never the same block,
    // so each is freed once.
    DisposeHandle(text_);
    DisposeHandle(savedText_);
}

namespace {

bool FontAvailable(SInt16 font)
{
    // A font number counts as available when the system has a name for it.
    Str255 name;
    GetFontName(font, name);
    return name[0] > 0;
}

std::string HandleText(Handle handle)
{
    if (!handle || GetHandleSize(handle) <= 0)
        return {};
    return std::string(*handle, std::size_t(GetHandleSize(handle)));
}

} // namespace

void CLabelText::InitTextPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                              std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, bool framed, SInt16 font,
                              SInt16 size, bool rightInset, bool bottomInset)
{
    InitPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    Prepare();
    // This assignment drops all other flags, kReady included, so Draw does no more than frame and
    // erase until the last step sets kReady. ComputeTextRect reads the flags, so it has to follow.
    flags_ = std::uint8_t((framed ? kFramed : 0) | (rightInset ? kRightInset : 0) | (bottomInset ? kBottomInset : 0));
    ComputeTextRect();
    font_ = 0;
    // Takes the first available font out of the requested one, 3, 4 and 0; if none has a name,
    // font_ stays 0.
    for (SInt16 candidate : {font, SInt16(3), SInt16(4), SInt16(0)})
        if (FontAvailable(candidate)) {
            font_ = candidate;
            break;
        }
    size_ = size;
    mode_ = face_ = justification_ = 0;
    text_ = NewHandle(0);
    if (!text_)
        throw CException(-108);
    savedText_ = nullptr;
    flags_ |= kReady;
}

// The insets add up: a frame 100 wide and 20 high at the origin, with kFramed and kRightInset,
// gives a text rectangle from 2 to 96 across and from 2 to 18 down.
void CLabelText::ComputeTextRect()
{
    LongRectToQDRect(&frame_, &textRect_);
    if (flags_ & kFramed)
        InsetRect(&textRect_, 2, 2);
    if (flags_ & kRightInset)
        textRect_.right = SInt16(textRect_.right - 2);
    if (flags_ & kBottomInset)
        textRect_.bottom = SInt16(textRect_.bottom - 2);
}

std::string CLabelText::Text() const { return HandleText(text_); }

// Follows the same rule as Draw, so callers get the text that is on display: the saved one while
// the current one is empty.
std::string CLabelText::ShownText() const
{
    std::string shown = HandleText(text_);
    return shown.empty() ? HandleText(savedText_) : shown;
}

void CLabelText::SetText(const char* bytes, long count)
{
    if (!text_)
        return;
    // Identical text returns without drawing. An empty text is never treated as identical, so it
    // goes on to AppendText and the label is drawn again.
    if (count >= 0 && GetHandleSize(text_) == count && (count == 0 ? false : std::memcmp(*text_, bytes, std::size_t(count)) == 0))
        return;
    SetHandleSize(text_, 0);
    AppendText(bytes, count);
}

void CLabelText::AppendText(const char* bytes, long count)
{
    if (!text_ || count < 0)
        return;
    const Size before = GetHandleSize(text_);
    SetHandleSize(text_, before + count);
    // All or nothing: if the block cannot grow, it returns to its former size and the label keeps
    // the text it had. The copy below dereferences the handle only after the resize, which may
    // have moved the block.
    if (MemError() != noErr || GetHandleSize(text_) != before + count) {
        SetHandleSize(text_, before);
        return;
    }
    if (count > 0)
        std::memcpy(*text_ + before, bytes, std::size_t(count));
    // Adding zero bytes still draws, which is how SetText makes an emptied label disappear from
    // the screen.
    if (IsShown()) {
        Prepare();
        Rect frame;
        LongRectToQDRect(&frame_, &frame);
        Draw(&frame);
    }
}

void CLabelText::SetCString(const char* text) { SetText(text, long(std::strlen(text))); }

void CLabelText::SetPString(const unsigned char* text) { SetText(reinterpret_cast<const char*>(text + 1), text[0]); }

void CLabelText::SetTextFromSTR(short id)
{
    StringHandle string = GetString(id);
    // A missing string resource empties the label instead of leaving the old text.
    if (!string) {
        SetText("", 0);
        return;
    }
    Str255 copy;
    // Copied to the stack first, because SetPString resizes a handle, and that can move the block
    // of an unlocked resource.
    std::memcpy(copy, *string, std::size_t((*string)[0]) + 1);
    SetPString(copy);
}

void CLabelText::SetTextFromSTRList(short listID, short first, short last)
{
    Str255 entry;
    GetIndString(entry, listID, first);
    SetPString(entry);
    // Entries are joined without a separator, and each one added draws the label again. With first
    // 2 and last 4, entry 2 replaces the text and entries 3 and 4 are appended; if last is not
    // above first, only the first entry is used.
    for (short index = short(first + 1); index <= last; ++index) {
        GetIndString(entry, listID, index);
        if (entry[0] > 0)
            AppendText(reinterpret_cast<const char*>(entry + 1), entry[0]);
    }
}

void CLabelText::ClearText()
{
    if (!text_ || GetHandleSize(text_) == 0)
        return;
    SetHandleSize(text_, 0);
    // If there is a saved text, this brings it up in place of the cleared one.
    if (IsShown())
        Redraw();
}

void CLabelText::SaveText()
{
    DisposeHandle(savedText_);
    // HandToHand replaces the handle it is given by a copy of the block. If that fails, savedText_
    // still equals text_ and has to be nulled, or the destructor would free the same block twice.
    savedText_ = text_;
    if (HandToHand(&savedText_) != noErr)
        savedText_ = nullptr;
}

void CLabelText::DiscardSavedText()
{
    DisposeHandle(savedText_);
    savedText_ = nullptr;
    Redraw();
}

// The font is taken as given; the search for an available one happens only in InitTextPane.
void CLabelText::SetTextStyle(SInt16 font, SInt16 size, SInt16 face, SInt16 justification)
{
    font_ = font;
    size_ = size;
    face_ = face;
    justification_ = justification;
    Redraw();
}

void CLabelText::Redraw()
{
    Prepare();
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    Draw(&frame);
}

// Command 5000 turns the highlight on and 5001 turns it off. Both end here with an immediate
// redraw, and other commands go to the base class.
void CLabelText::HandleCommand(long command)
{
    if (command != 5000 && command != 5001) {
        CPane::HandleCommand(command);
        return;
    }
    if (command == 5000)
        flags_ |= kHighlighted;
    else
        flags_ &= std::uint8_t(~kHighlighted);
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    DrawNow(&frame);
}

void CLabelText::Draw(const Rect* area)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const SInt16 savedFont = port->txFont, savedSize = port->txSize, savedMode = port->txMode;
    const Style savedFace = Style(port->txFace);
    if (flags_ & kFramed) {
        Pattern pattern;
        if (flags_ & kBlackFrame)
            GetQDGlobalsBlack(&pattern);
        else
            GetQDGlobalsGray(&pattern);
        PenPat(&pattern);
        Rect outline;
        // In print the outline follows the area passed in, while on screen it is the pane's own
        // frame.
        if (IsPrinting() && area)
            outline = *area;
        else
            LongRectToQDRect(&frame_, &outline);
        if (flags_ & kUnderline) {
            // The pen draws below its coordinate, so bottom - 1 keeps a one-pixel line inside the
            // frame.
            MoveTo(outline.left, SInt16(outline.bottom - 1));
            LineTo(outline.right, SInt16(outline.bottom - 1));
        } else {
            FrameRect(&outline);
        }
        GetQDGlobalsBlack(&pattern);
        PenPat(&pattern);
    }
    // The early return below needs no restoring of the port's text settings, because they are
    // changed only after it. The pen pattern is already black again by then.
    Handle shown = text_ && GetHandleSize(text_) > 0 ? text_ : savedText_;
    if (!shown || GetHandleSize(shown) == 0 || !(flags_ & kReady)) {
        EraseRect(&textRect_);
        return;
    }
    TextFont(font_);
    TextSize(size_);
    TextMode(mode_);
    TextFace(Style(face_));
    const std::string text = HandleText(shown);
    TETextBox(text.data(), long(text.size()), &textRect_, justification_);
    // Has to follow the text, since TETextBox erases the rectangle before it draws.
    if (flags_ & kHighlighted)
        InvertRect(&textRect_);
    TextFont(savedFont);
    TextSize(savedSize);
    TextMode(savedMode);
    TextFace(savedFace);
}

void CLabelText::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPane::ResizeByDelta(delta, redraw);
    // Computed from frame_, so it must come after the base class has applied the new size.
    ComputeTextRect();
}

// ---- rounded border ------------------------------------------------------------------------

void CLeBorder::InitLeBorder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitBorder(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    SetAcceptsClicks(true);
    SetBorderStyle(1, 0, 0, 0);
}

void CLeBorder::SetBorderStyle(SInt16 borderWidth, SInt16 cornerDiameter, SInt16 shadowWidth, SInt16 margin)
{
    borderWidth_ = borderWidth;
    cornerDiameter_ = cornerDiameter;
    shadowWidth_ = shadowWidth;
    margin_ = margin;
    SetBorderWidth(borderWidth);
    SetShadowWidth(shadowWidth);
}

// The margin counts at the top and left, the shadow at the bottom and right, just as Draw paints
// them. A frame from 0 to 100 with border 1, margin 3 and shadow 2 leaves 4 to 97 in both
// directions.
void CLeBorder::GetInterior(LongRect* interior)
{
    *interior = frame_;
    interior->top += borderWidth_ + margin_;
    interior->left += borderWidth_ + margin_;
    interior->bottom -= borderWidth_ + shadowWidth_;
    interior->right -= borderWidth_ + shadowWidth_;
}

namespace {

// A quarter of the ellipse inscribed in box, from startDegrees (0 at the top, clockwise) through
// 90 degrees, as eight strokes.
void QuarterArc(const Rect& box, int startDegrees)
{
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    const auto at = [&](double degrees) {
        const double radians = degrees * M_PI / 180.0;
        return Point{SInt16(std::lround(cy - ry * std::cos(radians))), SInt16(std::lround(cx + rx * std::sin(radians)))};
    };
    // For a box from 0 to 20 both ways, a start of 90 runs from the middle of the right edge (h
    // 20, v 10) to the middle of the bottom edge (h 10, v 20), in steps of 11.25 degrees.
    Point p = at(startDegrees);
    MoveTo(p.h, p.v);
    for (int step = 1; step <= 8; ++step) {
        p = at(startDegrees + step * 90.0 / 8);
        LineTo(p.h, p.v);
    }
}

} // namespace

void CLeBorder::Draw(const Rect*)
{
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    if (!IsVisible()) {
        EraseRect(&frame);
        return;
    }
    const SInt16 w = borderWidth_, s = shadowWidth_, m = margin_, d = cornerDiameter_;
    const SInt16 r = SInt16(d / 2);
    Rect outer = frame;
    // The border gives up the shadow's width at the bottom and right, so that both together fit
    // the frame.
    outer.bottom = SInt16(outer.bottom - s);
    outer.right = SInt16(outer.right - s);
    PenNormal();
    PenSize(w, w);
    FrameRoundRect(&outer, d, d);
    if (s > 0) {
        // The pen hangs below and to the right of its position, so a line at bottom - s drawn with
        // a pen of size s ends at the frame's edge. The bottom line, the corner arc and the right
        // line together form the shadow.
        PenSize(s, s);
        MoveTo(SInt16(frame.left + r + s), SInt16(frame.bottom - s));
        LineTo(SInt16(frame.right - r - s), SInt16(frame.bottom - s));
        if (r != 0) {
            Rect corner{SInt16(outer.bottom - d - s), SInt16(outer.right - d - s), SInt16(outer.bottom + s), SInt16(outer.right + s)};
            QuarterArc(corner, 90);
        }
        MoveTo(SInt16(frame.right - s), SInt16(frame.bottom - r - s));
        LineTo(SInt16(frame.right - s), SInt16(frame.top + r + s));
    }
    if (m > 0) {
        PenSize(m, m);
        // k is the corner radius inside the border: a diameter of 12 and a border of 1 give r 6
        // and k 5, and the corner box is 12 - 2 = 10 across. Square corners have r 0, so no arc is
        // drawn.
        const SInt16 k = r != 0 ? SInt16(r - w) : 0;
        MoveTo(SInt16(outer.left + w), SInt16(outer.bottom - (m + w + k)));
        LineTo(SInt16(outer.left + w), SInt16(outer.top + k + w));
        if (k != 0) {
            Rect corner{SInt16(outer.top + w), SInt16(outer.left + w), SInt16(outer.top + d - w), SInt16(outer.left + d - w)};
            QuarterArc(corner, -90);
        }
        MoveTo(SInt16(outer.left + k + w), SInt16(outer.top + w));
        LineTo(SInt16(outer.right - (m + w + k)), SInt16(outer.top + w));
    }
    // Resets the pen, whose size would otherwise carry over to whatever is drawn next in this
    // port.
    PenNormal();
    ForeColor(blackColor);
}
