// The function controls and the dialog button row.
#include "Main/ToolFrontEnds/Services/FunctionControls.h"

#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

FunctionDropDown::FunctionDropDown(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                   std::int32_t v, short menuID, Action action)
    : CPopUpMenuExt(enclosure, supervisor, width, height, h, v, menuID), fAction(std::move(action))
{
}

// GetValue is read after the base class has handled the click, so the order of these calls
// matters. An empty action is skipped, since calling an empty std::function throws.
void FunctionDropDown::DoGoodClick(short part)
{
    CPopUpMenuExt::DoGoodClick(part);
    if (fAction)
        fAction(GetValue());
}

// Rect takes top, left, bottom, right. In a 400 by 300 pane with margin 10 and 80 by 20 buttons,
// all three span 270 to 290 down; OK runs from 310 to 390, Cancel from 220 to 300 and the function
// button from 10 to 90. The sums are ints, so the braces need the SInt16 casts.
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
