// The function controls and the dialog button row.
#include "Main/ToolFrontEnds/Services/FunctionControls.h"

#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

FunctionButton::FunctionButton(CView* enclosure, CBureaucrat* supervisor, short cntlID, Action action)
{
    InitFromCNTL(cntlID, enclosure, supervisor);
    SetAction(std::move(action));
}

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
    InitButton(enclosure, supervisor, width, height, h, v, PascalTitle(title.substr(0, 255), text), true, pushButProc);
    SetAction(std::move(action));
}

void FunctionButton::SetAction(Action action)
{
    fAction = std::move(action);
    ActivateWhen(*this, bool(fAction));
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

FunctionDropDown::FunctionDropDown(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                   std::int32_t v, short menuID, Action action)
    : CPopUpMenuExt(enclosure, supervisor, width, height, h, v, menuID), fAction(std::move(action))
{
}

void FunctionDropDown::DoGoodClick(short part)
{
    CPopUpMenuExt::DoGoodClick(part);
    if (fAction)
        fAction(GetValue());
}

AcceptRejectButtonBox::AcceptRejectButtonBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                             std::int32_t h, std::int32_t v, const std::string& acceptTitle, SInt16 buttonWidth)
    : CPane(enclosure, supervisor, width, SInt16(height + 2), h, v, kSizeFixed, kSizeFixed),
      accept(this, supervisor, Rect{0, SInt16(width - buttonWidth), 20, width}, acceptTitle),
      reject(this, supervisor, Rect{0, SInt16(width - 2 * buttonWidth - 10), 20, SInt16(width - buttonWidth - 10)})
{
    SetAcceptsClicks(true);
}

void AcceptRejectButtonBox::EnableAccept(bool enable)
{
    if (enable)
        accept.Activate();
    else
        accept.Deactivate();
}

AcceptRejectResetButtonBox::AcceptRejectResetButtonBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                                       std::int32_t h, std::int32_t v, const std::string& acceptTitle,
                                                       FunctionButton::Action resetAction, SInt16 buttonWidth,
                                                       SInt16 resetWidth, const std::string& resetTitle)
    : AcceptRejectButtonBox(enclosure, supervisor, width, height, h, v, acceptTitle, buttonWidth),
      reset(this, supervisor, Rect{0, 0, 20, resetWidth}, resetTitle, std::move(resetAction))
{
}

DialogButtonRow::DialogButtonRow(CView* pane, CBureaucrat* supervisor, SInt16 buttonWidth, SInt16 buttonHeight, SInt16 margin,
                                 SInt16 paneWidth, SInt16 paneHeight, const std::string& okTitle,
                                 const std::string& functionTitle, FunctionButton::Action functionAction)
    : ok(pane, supervisor,
         Rect{SInt16(paneHeight - margin - buttonHeight), SInt16(paneWidth - margin - buttonWidth), SInt16(paneHeight - margin),
              SInt16(paneWidth - margin)},
         okTitle),
      cancel(pane, supervisor,
             Rect{SInt16(paneHeight - margin - buttonHeight), SInt16(paneWidth - 2 * margin - 2 * buttonWidth),
                  SInt16(paneHeight - margin), SInt16(paneWidth - 2 * margin - buttonWidth)}),
      function(pane, supervisor,
               Rect{SInt16(paneHeight - margin - buttonHeight), margin, SInt16(paneHeight - margin),
                    SInt16(margin + buttonWidth)},
               functionTitle, std::move(functionAction))
{
}
