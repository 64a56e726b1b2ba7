/*
 * Builds a modal dialog with a prompt and one text field from a template, and reads the typed name
 * back. InitNamingDialog stores its arguments in members before it calls buildWindow, which takes
 * no parameters and works from them alone. buildWindow places the template, creates the window,
 * fills the prompt and the field, and then adds the optional extra area. The text getters read the
 * field found during that build, so before a build or after a failed one they give an empty text.
 */
#include "Main/ProjectRecords/Dialogs/CNamingDialog.h"

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int16_t kPlaceOnMainScreen = 2, kPlaceHalfBelowParent = 5;

WindowPtr MacWindowOf(CWindow* window) { return window ? window->GetMacWindow() : nullptr; }

} // namespace

void CNamingDialog::InitNamingDialog(CDirectorOwner* application, CWindow* parent, const std::string& prompt,
                                     ConstStr255Param initialText, std::int32_t maxLength, SInt16 extraHeight)
{
    InitDialogDirector(application);
    parent_ = parent;
    prompt_ = prompt;
    initialText_ = initialText ? PascalToString(initialText) : std::string();
    maxLength_ = maxLength;
    extraHeight_ = extraHeight;
    buildWindow();
}

void CNamingDialog::buildWindow()
{
    const std::int16_t code = parent_ ? kPlaceHalfBelowParent : kPlaceOnMainScreen;
    // The template is placed before the window is made from it, so the window is created at its
    // final position.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kNamingDialogID, MacWindowOf(parent_), code);
    try {
        window_ = new CDLOGDialog(kNamingDialogID, this);
        CDialog* dialog = GetDialog();
        if (auto* promptText = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(kPromptItem)))
            promptText->SetTextPtr(prompt_.data(), long(prompt_.size()));
        textItem_ = dynamic_cast<CDialogText*>(dialog->FindSubviewByID(kTextItem));
        if (!textItem_)
            throw CException(resNotFound); // a template without its name field cannot answer
        textItem_->SetConstraints(false, maxLength_);
        // The initial text goes in after the constraints are set; the length is passed along
        // because the call takes a pointer and a count.
        textItem_->SetTextPtr(initialText_.data(), long(initialText_.size()));
        SetRememberedTarget(textItem_);

        if (extraHeight_ > 0) {
            // The pane goes into the dialog's contents view when there is one, otherwise straight
            // into the dialog.
            CView* enclosure = dialog->GetContents() ? static_cast<CView*>(dialog->GetContents()) : dialog;
            extraPane_ = new CPane(enclosure, dialog, kExtraAreaWidth, extraHeight_, 0, kExtraAreaTop, kSizeFixed,
                                   kSizeFixed);
            // Callers put controls here: clicks must reach them through the area.
            extraPane_->SetAcceptsClicks(true);
            extraPane_->Show();
            Rect content{};
            GetWindowBounds(dialog->GetMacWindow(), kWindowContentRgn, &content);
            // The area starts 50 below the top, so an extra height of 120 asks for a content
            // height of 170, and 25 asks for 75. A window already that tall is left as it is.
            const SInt16 wanted = SInt16(extraHeight_ + kExtraAreaTop);
            if (content.bottom - content.top < wanted) {
                dialog->ChangeSize(SInt16(content.right - content.left), wanted);
                // Placed again for the height it now has (the window's size limits may have
                // made it taller than asked), as the template was.
                GetWindowBounds(dialog->GetMacWindow(), kWindowContentRgn, &content);
                PlaceRectByCode(&content, MacWindowOf(parent_), code);
                dialog->MoveTo(content.left, content.top);
            }
        }
    } catch (...) {
        // The pane is a subview of the window and goes with it.
        CWindow* built = window_;
        // The members are cleared before the delete, so none of them points into a window being
        // destroyed. When the window's constructor itself threw, window_ was never assigned.
        window_ = nullptr;
        textItem_ = nullptr;
        extraPane_ = nullptr;
        delete built;
        throw;
    }
}

bool CNamingDialog::GetEnteredText(Str255 buffer) const
{
    const std::string text = GetEnteredString();
    // A Pascal string keeps its length in one byte, so a text of 300 characters is cut to 255,
    // which fills the 256-byte buffer exactly.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, text.data(), length);
    return true;
}

std::string CNamingDialog::GetEnteredString() const
{
    return textItem_ ? textItem_->GetTextAsString() : std::string();
}
