// The function button and the accept/reject strips at the foot of dialogs.
#include "Main/UIExtensions/ButtonBoxes.h"

#include "Platform/PascalStrings.h"

namespace {

// Cuts the title to the 255 bytes a Pascal string can hold and returns the caller's own buffer, so
// the result is valid only while that buffer lives.
const unsigned char* TitleOf(const std::string& title, Str255 buffer)
{
    StringToPascal(title.substr(0, 255), buffer);
    return buffer;
}

} // namespace

FunctionButton::FunctionButton(CView* enclosure, CBureaucrat* supervisor, short cntlID, Action action)
{
    InitFromCNTL(cntlID, enclosure, supervisor);
    // Comes after the control is set up, because SetAction also activates or dims it.
    SetAction(std::move(action));
}

// Turns the rectangle into size and position: {0, 250, 20, 330} becomes 80 wide and 20 high at h
// 250, v 0.
FunctionButton::FunctionButton(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title,
                               Action action)
    : FunctionButton(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left, rect.top,
                     title, std::move(action))
{
}

FunctionButton::FunctionButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, const std::string& title, Action action)
{
    Str255 text;
    InitButton(enclosure, supervisor, width, height, h, v, TitleOf(title, text), true, pushButProc);
    SetAction(std::move(action));
}

void FunctionButton::SetAction(Action action)
{
    fAction = std::move(action);
    if (fAction)
        Activate();
    else
        Deactivate();
}

void FunctionButton::ClearAction()
{
    fAction = nullptr;
    Deactivate();
}

void FunctionButton::DoGoodClick(short)
{
    // A dimmed button takes no click, so an empty action is our own mistake: ignore it rather
    // than take the program down.
    if (fAction)
        fAction();
}

std::string FunctionButton::GetHelpText(Point)
{
    return helpText;
}

// With width 330 and buttonWidth 80, accept spans 250 to 330 and reject 160 to 240. The pane
// itself is 2 pixels higher than asked.
AcceptRejectButtonBox::AcceptRejectButtonBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                             std::int32_t h, std::int32_t v, const std::string& acceptTitle, SInt16 buttonWidth)
    : CPane(enclosure, supervisor, width, SInt16(height + 2), h, v, kSizeFixed, kSizeFixed),
      accept(this, supervisor, Rect{0, SInt16(width - buttonWidth), 20, width}, acceptTitle),
      reject(this, supervisor, Rect{0, SInt16(width - 2 * buttonWidth - 10), 20, SInt16(width - buttonWidth - 10)})
{
    // A pane that refuses clicks would stop them here, and the buttons inside would not get them.
    SetAcceptsClicks(true);
}

void AcceptRejectButtonBox::EnableAccept(bool enable)
{
    if (enable)
        accept.Activate();
    else
        accept.Deactivate();
}

// The reset button starts at 0, so resetWidth must not exceed width - 2 * buttonWidth - 10 or it
// runs into Cancel: with 330 and 80 that is 160, and a width of 120 leaves 40 free.
AcceptRejectResetButtonBox::AcceptRejectResetButtonBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                                       std::int32_t h, std::int32_t v, const std::string& acceptTitle,
                                                       FunctionButton::Action resetAction, SInt16 buttonWidth,
                                                       SInt16 resetWidth, const std::string& resetTitle)
    : AcceptRejectButtonBox(enclosure, supervisor, width, height, h, v, acceptTitle, buttonWidth),
      reset(this, supervisor, Rect{0, 0, 20, resetWidth}, resetTitle, std::move(resetAction))
{
}
