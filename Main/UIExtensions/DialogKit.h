// Building blocks of the dialogs laid out in code: a dialog director that owns its window as a member
// (each user pairs a controller with a nested window class `Dlg` holding its panes as members),
// that window class, push buttons that send OK (100) and Cancel (101), a titled group box with
// a blank inner pane its contents go into, a one-line text shortened in the middle to fit its
// width (EllidedPath marks one that shows a file path), and two ready-made message dialogs.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CText.h"
#include "Platform/UI/Windows.h"

#include <cstdint>
#include <string>

constexpr long kCommandOK = 100;
constexpr long kCommandCancel = 101;

// Rectangles are top, left, bottom, right in the enclosure's coordinates.
class OkButton : public CButton {
public:
    OkButton(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title);
};

class CancelButton : public CButton {
public:
    CancelButton(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title = "Cancel");
};

class CBlankPane : public CPane {
public:
    CBlankPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
               std::int32_t hSizing, std::int32_t vSizing);
    // Resource-built dialogs never place an item inside it.
    bool IsTransparent() override { return true; }
    void Draw(const Rect* area) override;
};

class CGroupBox : public CControl {
public:
    CGroupBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
              std::int32_t hSizing, std::int32_t vSizing);
    // Makes the platform group box with the title and the inner pane; throws CException -108
    // when the control cannot be made.
    void SetTitle(const char* title);
    void SetTitle(const unsigned char* title) override;
    // Throws CException with the resource error (or -192) when the template cannot be read.
    void CreateFromResource(short cntlID);

    void Activate() override;
    void Deactivate() override;
    void Draw(const Rect* area) override;

    CBlankPane* Inner() const { return inner_; }

protected:
    void MakeInner(bool titled);

    Rect bounds_{0, 0, 0, 0};
    CBlankPane* inner_ = nullptr;
};

class EllidedText : public CPane {
public:
    EllidedText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                std::int32_t hSizing, std::int32_t vSizing);
    void Draw(const Rect* area) override;

    // Assigned directly; the owner then invalidates the frame.
    std::string text;
    // Drawn in grey letters, for a text that goes with a control not open now.
    bool dimmed = false;
};

class EllidedPath : public EllidedText {
public:
    using EllidedText::EllidedText;
};

// The window is a member of the derived controller, so the director must never delete it: the
// destructor lets go of it before the director's own destructor runs.
class DialogController : public CDialogDirector {
public:
    explicit DialogController(CDirectorOwner* supervisor);
    ~DialogController() override;
};

// A dialog window from global bounds and a title (cut to 255 characters), hidden until the modal
// run shows it, with its contents area and no scroll bars or size box.
class Dialog : public CDialog {
public:
    Dialog(CDirector* supervisor, const Rect& bounds, const std::string& title, SInt16 procID = movableDBoxProc);
};

// A message with one button.
class SimpleOkDialog : public DialogController {
public:
    SimpleOkDialog(CDirectorOwner* supervisor, const std::string& title, const std::string& message,
                   const std::string& buttonTitle);

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const std::string& title, const std::string& message, const std::string& buttonTitle);
        CStaticText message;
        OkButton ok;
    };
    Dlg dlg;
};

// A message with Cancel and OK buttons.
class SimpleOkCancelDialog : public DialogController {
public:
    SimpleOkCancelDialog(CDirectorOwner* supervisor, const std::string& title, const std::string& message,
                         const std::string& okTitle, const std::string& cancelTitle);

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const std::string& title, const std::string& message, const std::string& okTitle,
            const std::string& cancelTitle);
        CStaticText message;
        CancelButton cancel;
        OkButton ok;
    };
    Dlg dlg;
};
