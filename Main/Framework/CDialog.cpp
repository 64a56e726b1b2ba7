/*
 * Runs dialogs and builds them from DLOG and DITL resources. The dialog window handles tab order,
 * the default and cancel buttons, and validation; its director holds the dismiss command, where 0
 * means still open. A modal run disables the menus, then processes application events until a
 * command, a close or the end of the application sets that value. Resource dialogs first make
 * their content pane, then turn each item into a pane placed in the innermost view already around
 * it, so the order of items matters.
 */
#include "Main/Framework/CDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPicture.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Controls.h"

#include <cstring>
#include <string>

namespace {

constexpr char kEnterChar = 3, kTabChar = 9, kReturnChar = 13;
constexpr std::uint8_t kEscapeKey = 53;
// HandleCommand turns the first two into dismissals; 4 is what ModalLoop returns when a modal
// dialog ends through RequestClose without quitting. None of them may be 0, which means not
// dismissed.
constexpr long kOKCommand = 100, kCancelCommand = 101, kClosedCommand = 4;
constexpr std::int32_t kScrollPaneID = FOUR_CHAR_CODE("scpn"), kContentsID = FOUR_CHAR_CODE("pano");

// Compared with an item's type byte after its top bit is masked off; that bit is read separately.
enum : std::uint8_t { kUserItem = 0, kButtonItem = 4, kCheckBoxItem = 5, kRadioItem = 6, kControlItem = 7, kStaticTextItem = 8, kEditTextItem = 16, kIconItem = 32, kPictureItem = 64 };

// Resource data is big-endian whatever the processor. Bytes 01 02 give 258 and FF F8 give -8,
// since the result is signed.
SInt16 be16(const unsigned char* p) { return SInt16((p[0] << 8) | p[1]); }

// Walks views depth first in list order, skipping what is not shown with everything in it.
template <typename F>
void walkShown(CView* view, F f)
{
    CVoidPtrArray* subviews = view->GetSubviews();
    if (!subviews)
        return;
    for (long i = 1; i <= subviews->GetCount(); ++i) {
        auto* sub = static_cast<CView*>(subviews->GetItem(i));
        if (!sub || !sub->IsShown())
            continue;
        // The view is visited before its subviews, and the view the walk starts from is not
        // visited itself. Tab order and validation order both rest on this sequence.
        f(sub);
        walkShown(sub, f);
    }
}

// The menus as they were before a modal loop and the dialog's modal marks, put back however the
// loop is left.
class ModalState {
public:
    // Only remembers the two objects. The menus must already have been disabled by then, because
    // the destructor restores the mask saved at that time.
    ModalState(CDialogDirector* director, CDialog* dialog) : director_(director), dialog_(dialog) {}
    ~ModalState()
    {
        if (dialog_)
            dialog_->SetInModalLoop(false);
        director_->RestoreMenuBar();
    }
    // A copy would restore the menus a second time, when its own scope ends.
    ModalState(const ModalState&) = delete;
    ModalState& operator=(const ModalState&) = delete;

private:
    CDialogDirector* director_;
    CDialog* dialog_;
};

// The text after the first character up to the next separator (or the end), and where the
// rest starts.
std::string itemField(const std::string& text, std::size_t from, char separator, std::size_t* next)
{
    // from may equal the length, which gives an empty field. In "12#80" from 0, the field is "12"
    // and next is 2, the index of the separator itself.
    std::size_t end = text.find(separator, from);
    if (end == std::string::npos)
        end = text.size();
    *next = end;
    return text.substr(from, end - from);
}

std::int32_t fieldNumber(const std::string& digits)
{
    // StringToNum reads a Pascal string, hence the conversion.
    Str255 p;
    CStringToPString(p, digits.c_str());
    long n = 0;
    StringToNum(p, &n);
    return std::int32_t(n);
}

}  // namespace

// ---- dialogs

CDialog::CDialog(const Rect* bounds, bool visible, SInt16 procID, bool goAwayBox, CDirector* supervisor)
{
    // The desktop is the enclosure, so gDesktop must be set before a dialog is made.
    InitDialog(bounds, visible, procID, goAwayBox, gDesktop, supervisor);
}

void CDialog::InitDialog(const Rect* bounds, bool visible, SInt16 procID, bool goAwayBox, CView* enclosure, CDirector* supervisor)
{
    InitFromParams(bounds, visible, procID, false, goAwayBox, enclosure, supervisor);
}

void CDialog::MakeContents(bool hBar, bool vBar, bool sizeBox)
{
    // Both bars are needed: ScrollToShowPane does nothing in a dialog with one bar or none.
    scrolls_ = hBar && vBar;
    CView* enclosure = this;
    CScrollPane* scroller = nullptr;
    if (hBar || vBar || sizeBox) {
        // The 100 by 100 size is provisional; fitting to the enclosure just below gives the real
        // one.
        scroller = new CScrollPane(this, this, 100, 100, 0, 0, kSizeElastic, kSizeElastic, hBar, vBar, sizeBox);
        scroller->FitToEnclosureFrame(true, true);
        scroller->SetSteps(10, 10);
        scroller->SetID(kScrollPaneID);
        enclosure = scroller;
    }
    // Sits in the scroll pane if there is one, otherwise directly in the dialog. Items from
    // resources are later placed inside it.
    contents_ = new CPanorama(enclosure, this, 100, 100, 0, 0, kSizeElastic, kSizeElastic);
    contents_->FitToEnclosureInterior(true, true);
    contents_->SetAcceptsClicks(true);
    if (scroller)
        scroller->SetPanorama(contents_);
    LongRect interior;
    enclosure->GetInterior(&interior);
    // Moved to start at 0, 0: an interior of 10, 10, 210, 310 becomes 0, 0, 200, 300. The bounds
    // then match the visible interior exactly.
    OffsetLongRect(&interior, -interior.left, -interior.top);
    contents_->SetBounds(&interior);
    contents_->SetID(kContentsID);
}

CButton* CDialog::FindButton(long command)
{
    // The lambda captures nothing because FindView takes a plain function with a data pointer, so
    // the command travels through that pointer. The predicate accepts nothing but buttons, which
    // is what the static cast below relies on.
    CView* found = FindView([](CView* view, void* data) {
        auto* button = dynamic_cast<CButton*>(view);
        return button && button->GetClickCommand() == *static_cast<long*>(data);
    }, &command);
    return static_cast<CButton*>(found);
}

void CDialog::EnableButton(long command, bool enable)
{
    // A command without a button is ignored, so callers need not know which buttons a dialog has.
    CButton* button = FindButton(command);
    if (!button)
        return;
    // Inactive, the button only remembers; the dialog's next activation draws it.
    if (enable)
        button->Activate();
    else
        button->Deactivate();
}

void CDialog::SetDefaultButtonByCommand(long command)
{
    // 0 leaves the present default button alone. Any other command that matches no button removes
    // it, since FindButton then passes null on.
    if (command != 0)
        SetDefaultButton(FindButton(command));
}

void CDialog::SetDefaultButton(CButton* button)
{
    if (button == defaultButton_)
        return;
    // The old button loses its mark before the new one gets it, so two buttons are never shown as
    // default. The control is told as well as the button object, where a control exists.
    if (defaultButton_) {
        defaultButton_->SetDefaultOutline(false);
        Boolean off = false;
        if (defaultButton_->GetMacControl())
            SetControlData(defaultButton_->GetMacControl(), 0, FOUR_CHAR_CODE("dflt"), 1, &off);
    }
    if (button) {
        button->SetDefaultOutline(true);
        Boolean on = true;
        if (button->GetMacControl())
            SetControlData(button->GetMacControl(), 0, FOUR_CHAR_CODE("dflt"), 1, &on);
    }
    // May become null; Return and Enter then go to the inherited key handling.
    defaultButton_ = button;
}

// The caller sets current; the other members are filled in here. For stops A, B, C and current B,
// previous is A and next is C. From C, next wraps to A; from A, previous wraps to C. If current is
// not among the stops, next is the first and previous the last. With a single stop, both are that
// stop.
void CDialog::FindTabNeighbours(TabNeighbours* n)
{
    n->found = false;
    n->first = n->last = n->next = n->previous = nullptr;
    walkShown(this, [n](CView* view) {
        if (!view->CanBecomeTarget())
            return;
        if (!n->first)
            n->first = view;
        if (view == n->current)
            n->found = true;
        else if (n->found && !n->next)
            n->next = view;
        else if (!n->found)
            n->previous = view;
        n->last = view;
    });
    if (!n->next)
        n->next = n->first;
    if (!n->previous)
        n->previous = n->last;
}

void CDialog::TabToField(bool forward)
{
    TabNeighbours n{gTarget, false, nullptr, nullptr, nullptr, nullptr};
    FindTabNeighbours(&n);
    // Null when the dialog has no shown view that can be a target; the key then does nothing.
    CView* candidate = forward ? n.next : n.previous;
    if (!candidate)
        return;
    // The change of target can be refused, and then the target and its selection stay as they are.
    if (gTarget != candidate && !candidate->BecomeTarget(true))
        return;
    // The target is checked again, as the change may have ended with some other object holding it.
    // With one stop in the dialog, the candidate is the target already and its text is just
    // selected anew.
    if (gTarget != candidate)
        return;
    if (auto* text = dynamic_cast<CAbstractText*>(candidate))
        text->SelectAll(true);
}

void CDialog::ScrollToShowPane(CPane* pane)
{
    if (!pane || !scrolls_ || !IsActive() || !contents_)
        return;
    // Panes outside the scrolled contents, such as the scroll pane itself, cannot be brought into
    // view by scrolling.
    bool inside = false;
    for (CView* up = pane->GetEnclosure(); up; up = up->GetEnclosure())
        if (up == contents_)
            inside = true;
    if (!inside)
        return;
    LongRect r;
    pane->GetFrame(&r);
    Rect window;
    // The pane and the contents have different frame coordinates, so the rectangle goes through
    // window coordinates: it is widened there by the border and 2 pixels on each side, then turned
    // into the contents' frame.
    pane->FrameToWindowRect(&r, &window);
    if (CPaneBorder* border = pane->GetBorder())
        border->OutsetRect(&window);
    InsetRect(&window, -2, -2);
    contents_->WindowToFrameRect(&window, &r);
    LongPoint position;
    contents_->GetAbsolutePosition(&position);
    SInt16 spanH, spanV;
    contents_->GetFrameSpan(&spanH, &spanV);
    LongPoint target = position;
    // With position 0, a span of 200 and a bottom at 230, the target becomes 30, just enough to
    // show the pane. The bottom is tested first, so a pane taller than the span is aligned at its
    // bottom edge. The horizontal case works alike.
    if (r.bottom >= position.v + spanV)
        target.v = r.bottom - spanV;
    else if (r.top < position.v)
        target.v = r.top;
    if (r.right >= position.h + spanH)
        target.h = r.right - spanH;
    else if (r.left < position.h)
        target.h = r.left;
    // No scrolling when the pane is already in view.
    if (!EqualLongPoint(&target, &position))
        contents_->ScrollTo(&target, true);
}

bool CDialog::ValidateFields()
{
    // The dialog takes the target first, so that the field being edited has to give it up. If the
    // change is refused, validation ends here as failed.
    if (gTarget != this && !BecomeTarget(true))
        return false;
    CDialogText* failing = nullptr;
    walkShown(this, [&failing](CView* view) {
        auto* field = dynamic_cast<CDialogText*>(view);
        // The order of the tests matters: once one field has failed, Validate is not called on the
        // rest, so the user hears about one field at a time.
        if (field && !failing && !field->Validate())
            failing = field;
    });
    if (!failing)
        return true;
    // The user is brought back to the field that failed, with its text selected for retyping.
    failing->SelectAll(true);
    failing->BecomeTarget(true);
    return false;
}

bool CDialog::IsInModalLoop() { return inModalLoop_; }

void CDialog::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (character == kReturnChar || character == kEnterChar) {
        if (defaultButton_)
            defaultButton_->SimulateClick();
        else
            CWindow::HandleKeyDown(character, keyCode, event);
        return;
    }
    if (character == kTabChar) {
        // Shift reverses the direction. Without an event there are no modifiers to read and the
        // move goes forward.
        TabToField(!(event && (event->modifiers & shiftKey)));
        return;
    }
    // Escape is recognized by its key code, not its character. Command-period does the same, and
    // both go on to the inherited handling when there is no cancel button.
    if (keyCode == kEscapeKey || (event && IsCommandPeriod(event))) {
        if (CButton* cancel = FindButton(kCancelCommand))
            cancel->SimulateClick();
        else
            CWindow::HandleKeyDown(character, keyCode, event);
        return;
    }
    CWindow::HandleKeyDown(character, keyCode, event);
}

void CDialog::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // A pane that becomes the target is scrolled into view, so tabbing cannot leave the user
    // typing out of sight. The notice is passed on in any case.
    if (reason == kBecameTarget)
        if (auto* pane = dynamic_cast<CPane*>(source))
            ScrollToShowPane(pane);
    CWindow::OnSourceChanged(source, reason, info);
}

void CDialog::Close()
{
    // A failing field keeps the window open.
    if (ValidateFields())
        CWindow::Close();
}

// ---- dialog directors

CDialogDirector::CDialogDirector(CDirectorOwner* supervisor) : CDirector(supervisor) {}

void CDialogDirector::InitDialogDirector(CDirectorOwner* supervisor)
{
    InitDirector(supervisor);
    dismissCommand_ = 0;
}

void CDialogDirector::targetFirstField()
{
    CDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // With a null current nothing is ever found, and n.first is simply the first tab stop.
    TabNeighbours n{nullptr, false, nullptr, nullptr, nullptr, nullptr};
    dialog->FindTabNeighbours(&n);
    // A dialog without tab stops becomes the target itself, so keys still reach its key handling.
    CBureaucrat* first = n.first ? static_cast<CBureaucrat*>(n.first) : dialog;
    // A dialog may start elsewhere than at its first tab stop (the print options start at the
    // left margin, below the header and footer).
    if (auto* named = dynamic_cast<CPane*>(firstField_); named && named->IsVisible() && named->IsEnabled())
        first = firstField_;
    // Remembered even while the director is inactive, when BecomeTarget below is skipped.
    SetRememberedTarget(first);
    if (auto* text = dynamic_cast<CAbstractText*>(first))
        text->SelectAll(false);
    if (IsActive())
        first->BecomeTarget(true);
}

// Whatever the result, the changed state is put back to what it was, since keepChanges is false.
long CDialogDirector::RunModal(long defaultCommand) { return ModalLoop(defaultCommand, false); }

long CDialogDirector::ModalLoop(long defaultCommand, bool keepChanges)
{
    CDialog* dialog = GetDialog();
    // Read before the dialog runs, since editing its fields can set the flag.
    bool wasChanged = IsChanged();
    if (dialog)
        dialog->SetDefaultButtonByCommand(defaultCommand);
    // Marked modal before it is selected. CDesktop::SelectWindow puts an ordinary window behind a
    // shown modal one, so a dialog opened from another dialog would otherwise stay inactive in the
    // back.
    if (window_)
        window_->SetModal(true);
    // Comes before the restoring object is made, which needs the saved mask.
    DisableMenuBar();
    {
        ModalState restore(this, dialog);
        if (dialog)
            dialog->SetInModalLoop(true);
        if (window_)
            window_->Select();
        targetFirstField();
        // Cleared after the setup, so that a command left from an earlier run, or set while the
        // first field was chosen, does not end the loop at once.
        dismissCommand_ = 0;
        while (dismissCommand_ == 0) {
            if (!gApplication)
                break;
            // Caught for each event, so an error in handling one does not end the dialog. Code 1
            // is dropped without a report; others are shown.
            try {
                gApplication->ProcessOneEvent();
            } catch (const CException& e) {
                // Clears a menu title left highlighted when a command threw before
                // CDesktop::DispatchClick could do it.
                HiliteMenu(0);
                if (e.code != 1)
                    ReportError(e.code, e.detail);
            }
            // Told to quit: the loop ends as if cancelled and the application's own loop shuts
            // down as usual once this returns.
            if (!gApplication->IsRunning() && dismissCommand_ == 0)
                dismissCommand_ = kCancelCommand;
        }
        // Reached with 0 when there is no application to supply events; the result is then a
        // cancel, so callers never receive 0.
        if (dismissCommand_ == 0)
            dismissCommand_ = kCancelCommand;
    }
    // Cancelling undoes the changed mark even when keepChanges is set; any other result keeps it
    // then. The window is not closed here; that is left to the caller.
    if (dismissCommand_ == kCancelCommand || !keepChanges)
        SetChanged(wasChanged);
    return dismissCommand_;
}

bool CDialogDirector::ValidateDialog()
{
    CDialog* dialog = GetDialog();
    // With no dialog there is nothing to fail, which counts as valid.
    return !dialog || dialog->ValidateFields();
}

void CDialogDirector::MakeWindowModal()
{
    if (window_)
        window_->SetModal(true);
}

// Starts a dialog without a loop of its own and without touching the menus; WaitForDismiss can
// then wait for its end.
void CDialogDirector::BeginDialog()
{
    if (window_)
        window_->Select();
    targetFirstField();
    dismissCommand_ = 0;
}

// Returns false only when validation fails, and then the old command stays, so a running loop goes
// on. Without a window nothing is recorded, but the answer is still true.
bool CDialogDirector::SetDismissCommand(long command, bool validate)
{
    if (!window_)
        return true;
    if (validate && !ValidateDialog())
        return false;
    dismissCommand_ = command;
    return true;
}

void CDialogDirector::DisableMenuBar()
{
    if (gBartender)
        savedMenuMask_ = gBartender->SetMenusEnabledMask(0);
}

void CDialogDirector::RestoreMenuBar()
{
    if (gBartender)
        gBartender->SetMenusEnabledMask(savedMenuMask_);
}

void CDialogDirector::WaitForDismiss()
{
    // Also ends when the application stops running, so the dismiss command can still be 0
    // afterwards. Unlike ModalLoop, exceptions pass through to the caller.
    while (dismissCommand_ == 0 && gApplication && gApplication->IsRunning())
        gApplication->ProcessOneEvent();
}

void CDialogDirector::HandleCommand(long command)
{
    if (command == kOKCommand) {
        // If a field fails, no command is recorded and the dialog stays up. The window is not
        // hidden here on success either, unlike for cancel.
        SetDismissCommand(kOKCommand, true);
        return;
    }
    if (command == kCancelCommand) {
        // Cancel skips validation, so a wrong entry cannot trap the user in the dialog.
        SetDismissCommand(kCancelCommand, false);
        if (window_)
            window_->Hide();
        return;
    }
    CDirector::HandleCommand(command);
}

bool CDialogDirector::RequestClose(bool quitting)
{
    // Brought forward first, so that the user sees the field if validation refuses the close.
    if (window_ && !window_->IsActive())
        window_->Select();
    CDialog* dialog = GetDialog();
    bool inModalLoop = dialog && dialog->IsInModalLoop();
    if (quitting && inModalLoop) {
        // The loop's caller deletes this director: the loop is ended as cancelled and the
        // window steps aside so that the rest of the application can be closed.
        dismissCommand_ = kCancelCommand;
        window_->Hide();
        return true;
    }
    // Closing counts as accepting, so the fields must validate; if they do not, the close is
    // refused and a quit with it.
    if (!SetDismissCommand(kOKCommand, true))
        return false;
    // Modeless dialogs, and modal ones outside their loop during a quit, are closed in the
    // inherited way.
    if (!window_ || !window_->IsModal() || quitting)
        return CDirector::RequestClose(quitting);
    // Replaces the 100 recorded just above by 4, so the loop's caller can tell the close box from
    // the OK button. The director itself is left for that caller to dispose of.
    dismissCommand_ = kClosedCommand;
    return true;
}

// ---- dialogs from resources

CDLOGDialog::CDLOGDialog(SInt16 dlogID, CDirector* supervisor) { InitDLOGDialog(dlogID, supervisor); }

void CDLOGDialog::InitDLOGDialog(SInt16 dlogID, CDirector* supervisor)
{
    Handle dlog = GetResource(FOUR_CHAR_CODE("DLOG"), dlogID);
    // 20 bytes of fixed fields and the title's length byte must be present, as they are read
    // without further tests.
    if (!dlog || GetHandleSize(dlog) < 21) {
        // ResError can report no error even though the resource is missing or too short, hence the
        // fallback code.
        OSErr error = ResError();
        throw CException(error != noErr ? error : -108);
    }
    // The handle is not locked, so this pointer holds only until memory may move. All values, the
    // title included, are copied into locals before InitDialog allocates anything.
    const auto* p = reinterpret_cast<const unsigned char*>(*dlog);
    Rect bounds{be16(p), be16(p + 2), be16(p + 4), be16(p + 6)};
    SInt16 procID = be16(p + 8);
    bool goAway = p[12] != 0;
    SInt16 ditlID = be16(p + 18);
    Str255 title{};
    // Cut to what the handle really holds: with 30 bytes and a length byte of 50, 9 characters are
    // copied.
    std::size_t titleLength = std::min<std::size_t>(p[20], std::size_t(GetHandleSize(dlog)) - 21);
    title[0] = static_cast<unsigned char>(titleLength);
    std::memcpy(title + 1, p + 21, titleLength);

    // Created hidden, whatever the resource says, so that the user does not watch the items being
    // added.
    InitDialog(&bounds, false, procID, goAway, gDesktop, supervisor);
    // Just these two window kinds get scroll bars and a size box; others get a plain content pane.
    // MakeContents must run before the items are created, since they are placed inside contents_.
    bool document = procID == 0 || procID == 8;
    MakeContents(document, document, document);
    SetTitle(title);
    CreateItemsFromDITL(ditlID, 0);
}

// Item rectangles are in window coordinates, while a pane's position is relative to its enclosure.
// If the rectangle's left is 30 in the enclosure's frame and that frame starts at -10, h becomes
// 40. An enclosure that is not a pane gets the rectangle's corner unchanged.
void CDLOGDialog::placeIn(CView* enclosure, const Rect* rect, std::int32_t* h, std::int32_t* v)
{
    LongRect frame;
    if (auto* pane = dynamic_cast<CPane*>(enclosure)) {
        pane->WindowToFrameRect(rect, &frame);
        LongRect enclosureFrame;
        pane->GetFrame(&enclosureFrame);
        // Positions are kept relative to the enclosure's frame.
        *h = frame.left - enclosureFrame.left;
        *v = frame.top - enclosureFrame.top;
        return;
    }
    *h = rect->left;
    *v = rect->top;
}

// Goes down from the contents, at each level into the first opaque subview that holds both corners
// of the rectangle, until none does. Since only views already created are found, a group pane must
// come before its members in the item list.
CView* CDLOGDialog::GetItemEnclosure(const Rect* rect)
{
    // The right and bottom edges lie just outside a rectangle: one from 10 to 50 is tested at 49,
    // so an item flush with its enclosure's edge still counts as inside.
    Point topLeft{rect->top, rect->left}, bottomRight{SInt16(rect->bottom - 1), SInt16(rect->right - 1)};
    CView* enclosure = nullptr;
    CView* level = contents_ ? static_cast<CView*>(contents_) : this;
    for (bool deeper = true; deeper;) {
        deeper = false;
        CVoidPtrArray* subviews = level->GetSubviews();
        if (!subviews)
            break;
        for (long i = 1; i <= subviews->GetCount(); ++i) {
            auto* view = static_cast<CView*>(subviews->GetItem(i));
            if (view && !view->IsTransparent() && view->ContainsPoint(topLeft) && view->ContainsPoint(bottomRight)) {
                enclosure = view;
                level = view;
                deeper = true;
                // The first match wins; siblings that overlap are not compared.
                break;
            }
        }
    }
    if (enclosure)
        return enclosure;
    return contents_ ? static_cast<CView*>(contents_) : this;
}

void CDLOGDialog::CreateItemsFromDITL(SInt16 ditlID, SInt16 offset)
{
    Handle ditl = GetResource(FOUR_CHAR_CODE("DITL"), ditlID);
    if (!ditl) {
        OSErr error = ResError();
        throw CException(error != noErr ? error : -192);
    }
    SInt8 state = HGetState(ditl);
    // Making panes allocates memory, which could move an unlocked handle while p still points into
    // it. The earlier state is put back on both ways out.
    HLock(ditl);
    try {
        const auto* p = reinterpret_cast<const unsigned char*>(*ditl);
        const Size size = GetHandleSize(ditl);
        if (size < 2)
            throw CException(-192);
        // The resource stores the number of items less one: 4 means five items, and -1 means none.
        long count = be16(p) + 1;
        Size at = 2;
        for (long n = 1; n <= count; ++n) {
            // Each item has 14 fixed bytes, then its data. Both parts are checked against the
            // handle's size before they are read, so a damaged list throws instead of reading past
            // the end.
            if (at + 14 > size)
                throw CException(-192);
            Rect rect{be16(p + at + 4), be16(p + at + 6), be16(p + at + 8), be16(p + at + 10)};
            std::uint8_t type = p[at + 12];
            std::uint8_t length = p[at + 13];
            if (at + 14 + length > size)
                throw CException(-192);
            Str255 text{};
            text[0] = length;
            std::memcpy(text + 1, p + at + 14, length);
            // The same data bytes serve as text for some types and as a resource ID for others;
            // both are taken out here and the switch uses the one that fits.
            SInt16 resourceID = length >= 2 ? be16(p + at + 14) : 0;
            // Data is padded to an even length: 5 characters take 14 + 5 + 1 = 20 bytes, so from 2
            // the next item starts at 22.
            at += 14 + length + (length & 1);

            // Set before the item is created, so the methods called below can tell which item they
            // are working on.
            currentItem_ = SInt16(n);
            CView* enclosure = GetItemEnclosure(&rect);
            CPane* pane = nullptr;
            switch (type & 0x7F) {
            case kUserItem: pane = CreateUserItem(&rect, enclosure); break;
            case kButtonItem: pane = CreateButtonItem(&rect, text, enclosure); break;
            case kCheckBoxItem: pane = CreateCheckBoxItem(&rect, text, enclosure); break;
            case kRadioItem: pane = CreateRadioItem(&rect, text, enclosure); break;
            case kControlItem: pane = CreateControlItem(&rect, resourceID, enclosure); break;
            case kStaticTextItem: pane = CreateStaticTextItem(&rect, text, enclosure); break;
            case kEditTextItem: pane = CreateEditTextItem(&rect, text, enclosure); break;
            case kIconItem: pane = CreateIconItem(&rect, resourceID, enclosure); break;
            case kPictureItem: pane = CreatePictureItem(&rect, resourceID, enclosure); break;
            default: break;
            }
            // Types without a pane are passed over, but their number is used up, so IDs follow the
            // item's place in the list: item 3 with offset 100 gets 103.
            if (pane) {
                pane->SetID(offset + n);
                // The top bit marks a disabled item, which is not told to accept clicks.
                if (!(type & 0x80))
                    pane->SetAcceptsClicks(true);
            }
        }
    } catch (...) {
        HSetState(ditl, state);
        throw;
    }
    HSetState(ditl, state);
}

namespace {

// The title and click command of a button-like item ("OK#100").
void splitTitle(ConstStr255Param text, Str255 title, long* command)
{
    // Copied with its length byte because the split shortens the title in place. The command stays
    // 0 when there is no bartender to split it.
    std::memcpy(title, text, std::size_t(text[0]) + 1);
    *command = 0;
    if (gBartender)
        gBartender->SplitCommandFromItemText(title, command);
}

}  // namespace

// An item without content of its own becomes an empty framed pane. As an opaque pane could, it may
// become the enclosure of items that follow within it.
CPane* CDLOGDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    auto* pane = new CPane(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, kSizeFixed, kSizeFixed);
    auto* frame = new CPaneBorder(15);
    frame->SetPenSize(userItemFrameWidth_, userItemFrameWidth_);
    pane->SetBorder(frame);
    return pane;
}

CPane* CDLOGDialog::CreateButtonItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    Str255 title;
    long command;
    splitTitle(text, title, &command);
    auto* button = new CButton(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, title, true, 0);
    // This command is what FindButton looks for, so the default and cancel buttons are found
    // through the number in their title.
    button->SetClickCommand(command);
    return button;
}

CPane* CDLOGDialog::CreateCheckBoxItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    Str255 title;
    long command;
    splitTitle(text, title, &command);
    auto* box = new CCheckBox(SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, title, true, enclosure, this);
    box->SetClickCommand(command);
    return box;
}

CPane* CDLOGDialog::CreateRadioItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    Str255 title;
    long command;
    splitTitle(text, title, &command);
    // The enclosure hears the button's notices first; a radio group pane does the exclusion.
    auto* radio = new CRadioControl(SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, title, true, 2, enclosure, enclosure);
    radio->SetClickCommand(command);
    if (dynamic_cast<CRadioGroupPane*>(enclosure))
        radio->SetGroupNumber(0);
    return radio;
}

// Gives no pane, so control items are skipped while the numbering of the others stays the same.
CPane* CDLOGDialog::CreateControlItem(const Rect*, SInt16, CView*) { return nullptr; }

// Text beginning with '@' describes a pane to build. True means the text was such a description,
// even if no pane came of it; the caller then returns null instead of showing the description as
// text.
bool CDLOGDialog::makeSpecialItem(const Rect* rect, ConstStr255Param text, CView* enclosure, CPane** pane)
{
    if (text[0] < 1 || text[1] != '@')
        return false;
    Str255 rest;
    // Drops the '@' and writes a new length: "@#1#99" with length 6 becomes "#1#99" with length 5.
    // A lone '@' leaves nothing and gives a null pane.
    rest[0] = static_cast<unsigned char>(text[0] - 1);
    std::memcpy(rest + 1, text + 2, rest[0]);
    *pane = rest[0] ? CreateSpecialItem(rect, rest, enclosure) : nullptr;
    return true;
}

CPane* CDLOGDialog::CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    if (CPane* special = nullptr; makeSpecialItem(rect, text, enclosure, &special))
        return special;
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    auto* pane = new CEditText(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, kSizeFixed, kSizeFixed, -1, false);
    pane->SetEditingMode(false, false, false);
    pane->SetFontNumber(staticFont_);
    // A size of 0 or less leaves the pane's own size in force; the same holds for editable fields
    // in applyEditFont.
    if (staticSize_ > 0)
        pane->SetFontSize(staticSize_);
    pane->SetTextString(text);
    return pane;
}

void CDLOGDialog::applyEditFont(CDialogText* field)
{
    field->SetFontNumber(editFont_);
    if (editSize_ > 0)
        field->SetFontSize(editSize_);
}

CPane* CDLOGDialog::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    if (CPane* special = nullptr; makeSpecialItem(rect, text, enclosure, &special))
        return special;
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    auto* field = new CDialogText;
    field->InitDialogText(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, kSizeFixed, kSizeFixed, -1);
    applyEditFont(field);
    field->SetTextString(text);
    return field;
}

CPane* CDLOGDialog::CreateIconItem(const Rect* rect, SInt16 id, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    return new CIconPane(enclosure, this, h, v, kSizeFixed, kSizeFixed, id, false);
}

CPane* CDLOGDialog::CreatePictureItem(const Rect* rect, SInt16 id, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    auto* picture = new CPicture(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, kSizeFixed, kSizeFixed);
    picture->SetPictureFromResource(id);
    return picture;
}

CPane* CDLOGDialog::CreateSpecialItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    // A text field: "!20" allows 20 characters, "!!20" makes the field required as well, and "!"
    // alone sets no limit.
    if (!s.empty() && s[0] == '!') {
        bool required = s.size() >= 2 && s[1] == '!';
        std::size_t next = 0;
        std::string digits = itemField(s, required ? 2 : 1, '!', &next);
        std::int32_t maxLength = digits.empty() ? INT32_MAX : fieldNumber(digits);
        auto* field = new CDialogText(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, -1, false, required, maxLength, true);
        applyEditFont(field);
        return field;
    }
    if (!s.empty() && s[0] == '#') {
        // A number field with a range: "#1#99" gives 1 to 99. Either end may be left out: "##50"
        // has no lower limit and "#5" no upper one.
        std::size_t next = 0;
        std::string low = itemField(s, 1, '#', &next);
        // next stands on the second separator, or at the end of the text if there is none, and
        // then there is no upper field to read.
        std::string high = next < s.size() ? itemField(s, next + 1, '#', &next) : std::string();
        std::int32_t minimum = low.empty() ? INT32_MIN : fieldNumber(low);
        std::int32_t maximum = high.empty() ? INT32_MAX : fieldNumber(high);
        auto* field = new CIntegerText;
        field->InitIntegerText(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, -1);
        field->SetRange(minimum, maximum);
        applyEditFont(field);
        return field;
    }
    // The literal is a Pascal string: its first byte, 0E, is the 14 characters of the name and
    // must change with it. Case and accents are ignored in the comparison.
    if (EqualString(text, reinterpret_cast<const unsigned char*>("\x0ERadioGroupPane"), false, false))
        return new CRadioGroupPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
    // An unknown description builds nothing, and the item is skipped.
    return nullptr;
}

// ---- directors of dialogs from resources

CDLOGDirector::CDLOGDirector(SInt16 dlogID, CDirectorOwner* supervisor) : CDialogDirector(supervisor) { MakeDialog(dlogID); }

// The director must be set up before the dialog is made, because the dialog takes it as its
// supervisor.
void CDLOGDirector::InitDLOGDirector(SInt16 dlogID, CDirectorOwner* supervisor)
{
    InitDialogDirector(supervisor);
    MakeDialog(dlogID);
}

void CDLOGDirector::MakeDialog(SInt16 dlogID)
{
    window_ = new CDLOGDialog(dlogID, this);
    // Centered while still hidden, so it does not jump on the screen. Without a decorator it stays
    // where the resource put it.
    if (gDecorator)
        gDecorator->CenterWindow(window_);
}

// Keeps processing events until something run by them sets the flag, which is volatile so that it
// is read anew on each round. It also returns for a null flag or when the application stops, so
// the caller must not take the return as proof that the flag is set.
void SpinUntilSet(const volatile unsigned char* flag)
{
    while (flag && *flag == 0 && gApplication && gApplication->IsRunning())
        gApplication->ProcessOneEvent();
}

void BeginModalWait() {}
void EndModalWait() {}
