/*
 * Supplies dialog parts (command buttons, a blank pane, a group box, a line of shortened text) and
 * two message dialogs built from them. A group box is constructed without its platform control;
 * SetTitle or CreateFromResource makes the control later, together with the blank pane inside.
 * Each message dialog is a controller that holds its window as the member dlg: the member is built
 * with the controller as its supervisor and then handed to SetWindow. The DialogController
 * destructor withdraws it again.
 */
#include "Main/UIExtensions/DialogKit.h"

#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/detail/WindowPort.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <cstring>

namespace {

constexpr int kCNTLVisibleByte = 10;
// The title is a Pascal string, so this is the offset of its length byte and the characters
// follow.
constexpr int kCNTLTitle = 22;

} // namespace

namespace {

// A push button filling rect that can become the dialog's target and sends command.
void InitCommandButton(CButton* button, CView* enclosure, CBureaucrat* supervisor, const Rect& rect,
                       const std::string& title, long command)
{
    Str255 pascal;
    StringToPascal(title, pascal);
    button->InitButton(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top),
                       rect.left, rect.top, pascal, true, pushButProc);
    button->SetTargetOnClick(true);
    button->SetClickCommand(command);
}

} // namespace

OkButton::OkButton(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title)
{
    InitCommandButton(this, enclosure, supervisor, rect, title, kCommandOK);
}

CancelButton::CancelButton(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title)
{
    InitCommandButton(this, enclosure, supervisor, rect, title, kCommandCancel);
}

CBlankPane::CBlankPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                       std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : CPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing)
{
    SetAcceptsClicks(true);
}

// Erases just the area asked for; a null area draws nothing.
void CBlankPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
}

CGroupBox::CGroupBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : CControl(enclosure, supervisor, width, height, h, v, hSizing, vSizing)
{
    bounds_ = Rect{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)};
}

void CGroupBox::MakeInner(bool titled)
{
    // The inset is 4 pixels left and right and 3 at the bottom; the top takes 16 with a title and
    // 4 without. A titled box 100 high gets an inside 81 high, from 16 to 97. The pane takes the
    // box's sizing at the moment of the call, so it matters whether the caller has already set
    // kSizeFixed.
    const SInt16 top = titled ? 16 : 4;
    inner_ = new CBlankPane(this, this, SInt16(width_ - 8), SInt16(height_ - (titled ? 19 : 7)), 4, top, hSizing_,
                            vSizing_);
}

void CGroupBox::SetTitle(const char* title)
{
    Str255 pascal;
    StringToPascal(title, pascal);
    SetTitle(pascal);
}

void CGroupBox::SetTitle(const unsigned char* title)
{
    // Once the control exists, a new title changes its text alone. The inner pane keeps the inset
    // chosen when it was made, even if the title goes from empty to filled.
    if (macControl_) {
        CControl::SetTitle(title);
        return;
    }
    Rect bounds;
    // NewControl wants bounds in the window's coordinates, while frame_ is in the box's own.
    FrameToWindowRect(&frame_, &bounds);
    WindowPtr window = PrepareWindowPort(port_);
    ControlHandle control =
        window ? NewControl(window, &bounds, title, true, 0, 0, 0, kControlGroupBoxTextTitleProc, 0) : nullptr;
    // A missing window and a failed NewControl both end here, before the inner pane is made or any
    // size changes.
    if (!control)
        throw CException(-108);
    // Made before the size grows by one and before the sizing becomes fixed, so the inside follows
    // the size and sizing the box was constructed with.
    MakeInner(title[0] > 0);
    AdoptControl(control, 0);
    visible_ = IsControlVisible(control);
    width_ = SInt16(width_ + 1);
    height_ = SInt16(height_ + 1);
    hSizing_ = vSizing_ = kSizeFixed;
    active_ = true;
    SetAcceptsClicks(true);
    ComputeFrame();
    ComputeAperture();
}

void CGroupBox::CreateFromResource(short cntlID)
{
    Handle templ = GetResourceOrThrow(FOUR_CHAR_CODE("CNTL"), cntlID, kCNTLTitle + 1);
    auto* bytes = reinterpret_cast<unsigned char*>(*templ);
    // Visibility, bounds and title are copied out before the window and control calls. The handle
    // is not locked, so bytes could go stale if memory moved during them.
    const bool visible = bytes[kCNTLVisibleByte] != 0;
    // Joins two bytes with the high one first, whatever the processor's byte order: 0x01, 0x2C
    // gives 300.
    const auto word = [bytes](int at) { return SInt16((bytes[at] << 8) | bytes[at + 1]); };
    const Rect r{word(0), word(2), word(4), word(6)};
    Str255 title;
    std::memcpy(title, bytes + kCNTLTitle, std::size_t(bytes[kCNTLTitle]) + 1);
    WindowPtr window = PrepareWindowPort(port_);
    // Created hidden. Show runs at the very end, if the template asks for it, when the frame, the
    // inner pane and the adopted control are all in place.
    ControlHandle control =
        window ? NewControl(window, &r, title, false, 0, 0, 0, kControlGroupBoxTextTitleProc, 0) : nullptr;
    if (!control)
        throw CException(-108);
    // One more than the template's own extent: left 10 and right 110 give a width of 101. Here the
    // inner pane is made after this, from the enlarged size.
    width_ = SInt16(r.right - r.left + 1);
    height_ = SInt16(r.bottom - r.top + 1);
    hPosition_ = r.left;
    vPosition_ = r.top;
    hSizing_ = vSizing_ = kSizeFixed;
    ComputeFrame();
    ComputeAperture();
    MakeInner(title[0] > 0);
    AdoptControl(control, 0);
    active_ = true;
    SetAcceptsClicks(true);
    if (visible)
        Show();
}

void CGroupBox::Activate()
{
    CControl::Activate();
    CView::Activate();
}

void CGroupBox::Deactivate()
{
    CControl::Deactivate();
    CView::Deactivate();
    // The control draws itself dimmed at once, its blank inside with it, and marks that drawn: a
    // pane that lies over the box without being inside it (a list in a titled frame) was rubbed
    // out and never drawn again while the window stayed behind another. Drawn again at the next
    // update, in order, the box and what lies over it come back.
    CPane::InvalidateFrame();
}

void CGroupBox::Draw(const Rect* area)
{
    CControl::Draw(area);
    // The platform draws the box only; the panes inside it follow, each with its border: an edit
    // field's frame lies outside the field, and a box that drew its fields alone showed them
    // without frames. The area is in window coordinates, as the panes' rectangles are.
    Rect whole;
    // A null area means the whole box. The rectangle is declared outside this block because area
    // still points to it in the call below.
    if (!area) {
        LongRect frame;
        GetFrame(&frame);
        FrameToWindowRect(&frame, &whole);
        area = &whole;
    }
    DrawSubviewsWithin(subviews_, area, printing_);
}

EllidedText::EllidedText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                         std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : CPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing)
{
}

void EllidedText::Draw(const Rect*)
{
    if (text.empty())
        return;
    Prepare();
    // A copy is shortened, so text stays whole and each drawing fits it afresh to the current
    // width.
    std::string shown = text;
    TruncateTextMiddle(shown, width_ - 1);
    MoveTo(SInt16(frame_.left), SInt16(frame_.bottom - 5));
    GrafPtr port = GetQDPort();
    // The port's text mode is put back after drawing, so the dimmed mode does not leak into
    // whatever is drawn next.
    const SInt16 mode = port ? port->txMode : SInt16(srcOr);
    if (dimmed)
        TextMode(grayishTextOr);
    // DrawText takes a 16-bit count, hence the limit of 32767.
    DrawText(shown.data(), 0, SInt16(std::min<std::size_t>(shown.size(), 32767)));
    TextMode(mode);
}

DialogController::DialogController(CDirectorOwner* supervisor) : CDialogDirector(nullptr)
{
    InitDialogDirector(supervisor);
}

// The message dialogs hold their window as a member of the derived class, and C++ destroys that
// member before this body runs. The pointer is cleared here, ahead of the base class's destructor.
DialogController::~DialogController() { SetWindow(nullptr); }

Dialog::Dialog(CDirector* supervisor, const Rect& bounds, const std::string& title, SInt16 procID)
    : CDialog(&bounds, false, procID, true, supervisor)
{
    MakeContents(false, false, false);
    Str255 pascal;
    StringToPascal(title, pascal);
    SetTitle(pascal);
}

namespace {

const Rect kMessageDialogBounds{200, 200, 410, 600};
// Rect lists top, left, bottom, right, so this button is 130 wide and 20 high. The dialog is 400 x
// 210, which leaves 10 pixels at the right and below, and 10 between this button and Cancel.
const Rect kMessageOkRect{180, 260, 200, 390};
const Rect kMessageCancelRect{180, 100, 200, 250};

// The message pane: 350 x 160 at (10, 10), wrapping to its width.
void InitMessage(CStaticText* pane, CDialog* dialog, const std::string& message)
{
    pane->InitStaticText(dialog->GetContents(), dialog, 350, 160, 10, 10, kSizeElastic, kSizeElastic, -1);
    pane->SetTextPtr(message.data(), long(message.size()));
}

} // namespace

SimpleOkDialog::SimpleOkDialog(CDirectorOwner* supervisor, const std::string& title, const std::string& message,
                               const std::string& buttonTitle)
    : DialogController(supervisor), dlg(this, title, message, buttonTitle)
{
    // By now dlg is fully built. While it was being built it got a controller whose base part
    // alone was complete.
    SetWindow(&dlg);
}

SimpleOkDialog::Dlg::Dlg(CDirector* controller, const std::string& title, const std::string& message,
                         const std::string& buttonTitle)
    : Dialog(controller, kMessageDialogBounds, title), ok(GetContents(), this, kMessageOkRect, buttonTitle)
{
    // The parameter hides the member of the same name, so the pane needs this-> and the plain name
    // is the text.
    InitMessage(&this->message, this, message);
}

SimpleOkCancelDialog::SimpleOkCancelDialog(CDirectorOwner* supervisor, const std::string& title,
                                           const std::string& message, const std::string& okTitle,
                                           const std::string& cancelTitle)
    : DialogController(supervisor), dlg(this, title, message, okTitle, cancelTitle)
{
    SetWindow(&dlg);
}

SimpleOkCancelDialog::Dlg::Dlg(CDirector* controller, const std::string& title, const std::string& message,
                               const std::string& okTitle, const std::string& cancelTitle)
    : Dialog(controller, kMessageDialogBounds, title), cancel(GetContents(), this, kMessageCancelRect, cancelTitle),
      ok(GetContents(), this, kMessageOkRect, okTitle)
{
    // As in SimpleOkDialog, this->message is the pane and message the text.
    InitMessage(&this->message, this, message);
}
