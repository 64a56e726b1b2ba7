// Controls that call a stored function object instead of sending a command number, and the button
// row at the foot of a tool dialog pane. A function control made without an action is dimmed and
// calls nothing; giving it one later (SetAction) makes it live.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"

#include <functional>
#include <string>

class FunctionButton : public CButton {
public:
    using Action = std::function<void()>;

    // From a 'CNTL' resource; throws as the framework does when the template is missing.
    FunctionButton(CView* enclosure, CBureaucrat* supervisor, short cntlID, Action action);
    // Rectangle as top, left, bottom, right in the enclosure.
    FunctionButton(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title, Action action);
    FunctionButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                   const std::string& title, Action action);

    void SetAction(Action action);
    void ClearAction();
    bool HasAction() const { return bool(fAction); }
    // The action, never a command number.
    void DoGoodClick(short part) override;
    std::string GetHelpText(Point drawingPoint) override;

    std::string helpText;

private:
    Action fAction;
};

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

// The strip at the foot of a dialog: the accept button (command 100) at the right edge, "Cancel"
// (101) 10 pixels left of it, both `buttonWidth` wide and 20 high.
class AcceptRejectButtonBox : public CPane {
public:
    AcceptRejectButtonBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                          std::int32_t v, const std::string& acceptTitle, SInt16 buttonWidth);
    // Dims the accept button while the dialog's inputs cannot be accepted.
    void EnableAccept(bool enable);

    OkButton accept;
    CancelButton reject;
};

// The same with a function button at the left edge, `resetWidth` wide (the dialog's "Restore Defaults").
class AcceptRejectResetButtonBox : public AcceptRejectButtonBox {
public:
    AcceptRejectResetButtonBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, const std::string& acceptTitle, FunctionButton::Action resetAction,
                               SInt16 buttonWidth, SInt16 resetWidth, const std::string& resetTitle);

    FunctionButton reset;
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
