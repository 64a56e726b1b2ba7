#include "Main/ContigEditor/CAgentPane.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/UIExtensions/ApplicationResources.h"
#include "Main/UIExtensions/ColorIndexes.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacRoman.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/ScreenTrace.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>

void CAgentPane::InitAgentPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, std::int16_t style,
                               bool framed, bool rightInset, bool bottomInset)
{
    iconState_ = kIconInitialising;
    style_ = style;
    InitTextPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing, framed, 3, 9, rightInset, bottomInset);
    iconState_ = kIconInactive;
    SetAcceptsClicks(true);
    NarrowForIcon();
    message_.clear();
    messageNew_ = false;
    UpdateMessage();
}

void CAgentPane::Activate()
{
    CLabelText::Activate();
    iconState_ = kIconActive;
    Redraw();
}

void CAgentPane::Deactivate()
{
    CLabelText::Deactivate();
    iconState_ = kIconInactive;
    Redraw();
}

void CAgentPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    CLabelText::ResizeByDelta(delta, redraw);
    NarrowForIcon();
}

void CAgentPane::NarrowForIcon()
{
    Rect& area = TextArea();
    if (style_ == kLargeIcon)
        area.left = SInt16(area.left + kLargeIconColumn);
    else if ((area.bottom - area.top) / 2 < area.right - area.left)
        area.left = SInt16(area.left + kSmallIconColumn);
    else
        area.top = SInt16(area.top + kSmallIconColumn);
}

void CAgentPane::DrawIcon(SInt16 down, bool withText) const
{
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    if (style_ == kLargeIcon) {
        const Rect icon{SInt16(frame.top + down), frame.left, SInt16(frame.top + down + kLargeIconSize), SInt16(frame.left + kLargeIconSize)};
        const SInt16 id = withText ? kLargeIconWithText : kLargeIconIdle;
        if (GetApplicationResource(FOUR_CHAR_CODE("ICON"), id))
            DrawResourceIconPlain(FOUR_CHAR_CODE("ICON"), id, icon);
        return;
    }
    // Items 1 and 2 the idle pane, active and inactive; item 3 the pane with something to say.
    const SInt16 item = withText ? SInt16(kIconWithText) : SInt16(iconState_ == kIconActive ? kIconActive : kIconInactive);
    if (GetApplicationResource(FOUR_CHAR_CODE("SICN"), kSmallIcons))
        DrawSmallIcon(kSmallIcons, item, Point{SInt16(frame.top + down), frame.left});
}

namespace {

// The message in a box, in the colour given: the text box of a plain record always draws black.
void DrawMessageText(const std::string& message, const Rect& box, SInt16 justification, const RGBColor& colour)
{
    TEHandle te = TEStyleNew(&box, &box);
    if (!te)
        return;
    TESetAlignment(justification, te);
    TESetText(message.data(), long(message.size()), te);
    // The whole text takes the colour; the selection is set in the record, since selecting
    // through the call would draw the text before it has its colour.
    (**te).selStart = 0;
    (**te).selEnd = (**te).teLength;
    TextStyle style{};
    style.tsColor = colour;
    TESetStyle(doColor, &style, false, te);
    (**te).selStart = (**te).selEnd = 0;
    TEUpdate(&box, te);
    TEDispose(te);
}

} // namespace

void CAgentPane::Draw(const Rect* area)
{
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    const Rect& text = TextRect();
    const Rect column{frame.top, frame.left, text.bottom, text.left};
    EraseRect(&column);
    if (!IsShown())
        return;
    const bool hasText = !ShownText().empty();
    DrawIcon(0, hasText);
    CLabelText::Draw(area);
    // The line's words are drawn by the program itself, out of the screen's sight: its trace is
    // told each new text once it is on the line.
    if (const std::string shown = ShownText(); shown != tracedText_) {
        tracedText_ = shown;
        Platform::ScreenTraceLine("status says \"" + MacRomanToUTF8(shown) + "\"");
    }
    // Offsets from the pane's top-left corner, where its icon stands.
    if (message_.empty() || text.top - frame.top > text.left - frame.left) {
        messageNew_ = false;
        return;
    }
    SInt16 below = 0;
    if (hasText) {
        // The label leaves the pen on its last line's baseline.
        Point pen{};
        GetPen(&pen);
        below = std::max<SInt16>(SInt16(pen.v - frame.top + 3), style_ == kLargeIcon ? kLargeIconSize : kMessageOffset);
    }
    if (below > text.bottom - frame.top) {
        messageNew_ = false;
        return;
    }
    Rect box = text;
    OffsetRect(&box, 0, below);
    box.bottom = std::min(box.bottom, frame.bottom);
    if (!(Flags() & kReady)) {
        EraseRect(&box);
        messageNew_ = false;
        return;
    }
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const SInt16 savedFont = port->txFont, savedSize = port->txSize, savedMode = port->txMode;
    const Style savedFace = Style(port->txFace);
    TextFont(Font());
    TextSize(FontSize());
    TextMode(srcCopy);
    TextFace(Style(Face()));
    const Rect iconBox = style_ == kLargeIcon
                             ? Rect{SInt16(frame.top + below), frame.left, SInt16(frame.top + below + kLargeIconSize),
                                    SInt16(frame.left + kLargeIconSize)}
                             : Rect{SInt16(frame.top + below), frame.left, SInt16(frame.top + below + 16), SInt16(frame.left + 16)};
    const auto drawMessage = [&](long colour) {
        ForeColor(colour);
        DrawIcon(below, true);
        EraseRect(&box);
        RGBColor text{};
        GetForeColor(&text);
        DrawMessageText(message_, box, Justification(), text);
    };
    if (messageNew_) {
        // A new message catches the eye: it blinks red twice before it stays in black.
        // Each state is put on the screen before the wait: the window system would otherwise show
        // only the last drawing once the wait is over, and the blink would never be seen.
        const auto showFor = [](UInt32 wait) {
            EventRecord none{};
            (void)EventAvail(0, &none);
            UInt32 ticks = 0;
            Delay(wait, &ticks);
        };
        for (int blink = 0; blink < 2; ++blink) {
            drawMessage(redColor);
            showFor(kBlinkTicks);
            EraseRect(&iconBox);
            EraseRect(&box);
            showFor(kBlinkTicks);
        }
        messageNew_ = false;
    }
    drawMessage(blackColor);
    TextFont(savedFont);
    TextSize(savedSize);
    TextMode(savedMode);
    TextFace(savedFace);
    PenNormal();
}

void CAgentPane::SetMessage(const std::string& message)
{
    const std::string kept = message.substr(0, 255);
    if (kept == message_)
        return;
    message_ = kept;
    messageNew_ = true;
}

void CAgentPane::MakeTextStanding()
{
    SaveText();
    ClearText();
}

void CContigAgentPane::UpdateMessage()
{
    std::string message;
    if (gApplication) {
        const long command = gApplication->GetLastSelectCommand();
        if (command > kFirstSearchCommand) {
            Str255 text{};
            GetIndString(text, kSearchNames, SInt16(command - kFirstSearchCommand));
            message = PascalToString(text);
        }
    }
    SetMessage(message);
    Redraw();
}
