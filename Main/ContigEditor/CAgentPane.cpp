#include "Main/ContigEditor/CAgentPane.h"

#include "Main/Framework/CApplication.h"

#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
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

void CAgentPane::Draw(const Rect* area)
{
    CLabelText::Draw(area);
    messageNew_ = false;
    if (message_.empty() || !IsShown())
        return;
    // Offsets from the pane's top-left corner, where its icon would stand.
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    const Rect& text = TextRect();
    if (text.top - frame.top > text.left - frame.left)
        return;
    SInt16 below = 0;
    if (!ShownText().empty()) {
        // The label leaves the pen on its last line's baseline.
        Point pen{};
        GetPen(&pen);
        below = std::max<SInt16>(SInt16(pen.v - frame.top + 3), kMessageOffset);
    }
    if (below > text.bottom - frame.top)
        return;
    Rect box = text;
    OffsetRect(&box, 0, below);
    box.bottom = std::min(box.bottom, frame.bottom);
    if (!(Flags() & kReady)) {
        EraseRect(&box);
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
    EraseRect(&box);
    TETextBox(message_.data(), long(message_.size()), &box, Justification());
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
