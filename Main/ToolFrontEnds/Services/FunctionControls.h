// Controls that call a stored function object instead of sending a command number, and the button
// row at the foot of a tool dialog pane. The function button and the accept/reject strips are the
// user interface extensions' (ButtonBoxes.h), shared with the project records' dialogs.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/UIExtensions/ButtonBoxes.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"

#include <functional>
#include <string>

class FunctionDropDown : public CPopUpMenuExt {
public:
    using Action = std::function<void(long)>;

    FunctionDropDown(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                     short menuID, Action action);
    // The pop-up's own handling first, then the action with the chosen item (1-based).
    void DoGoodClick(short part) override;

private:
    Action fAction;
};

// OK (command 100), "Cancel" (101) and a function button at the left, along the pane's bottom.
struct DialogButtonRow {
    DialogButtonRow(CView* pane, CBureaucrat* supervisor, SInt16 buttonWidth, SInt16 buttonHeight, SInt16 margin,
                    SInt16 paneWidth, SInt16 paneHeight, const std::string& okTitle, const std::string& functionTitle,
                    FunctionButton::Action functionAction);

    OkButton ok;
    CancelButton cancel;
    FunctionButton function;
};
