#include "Main/ContigEditor/CAgentPane.h"

#include "Main/Framework/CApplication.h"

#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"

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
