// A push button that calls a stored function object instead of sending a command number, and the
// strip of buttons at the foot of a dialog built from it. A function button made without an
// action is dimmed and calls nothing; giving it one later (SetAction) makes it live.
//
// The strip lives here rather than with the tool dialogs because dialogs of the project records
// (the batch revert of trimmed ends) put it at their foot too.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/UIExtensions/DialogKit.h"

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
