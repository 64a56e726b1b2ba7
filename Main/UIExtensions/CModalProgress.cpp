/*
 * Shows a dialog with a percent text, a filled bar or a striped pole and reports its buttons while
 * the caller works. The caller creates it, names the items to draw in, shows it, then feeds it
 * percentages, directly or by phases. Poll fetches events itself; FilterEvent serves a caller with
 * its own event loop. Drawing meets in Draw, which the dialog's item procedure reaches through
 * gDrawing. That pointer, the bar's edge and the pole's offset are shared by the process, so only
 * one progress may be shown at a time.
 */
#include "Main/UIExtensions/CModalProgress.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstring>

namespace {

// One bar is drawn at a time: the right edge of its filled part and the pole's stripe offset.
std::int16_t gFilledEdge = 0;
// Runs from 0 to 7; each step moves the stripes one pixel to the right.
std::int16_t gPoleOffset = 0;
constexpr std::int16_t kPoleStripeWidth = 8;

// The dialog's user items keep a pointer to the drawing procedure alone: the progress shown (one
// at a time) is the one they draw.
CModalProgress* gDrawing = nullptr;

const RGBColor kBarBackground{0xCCCC, 0xCCCC, 0xFFFF};
const RGBColor kBarFill{0x4444, 0x4444, 0x4444};

// Makes the dialog's port current for one scope and puts the former port back on every way out,
// early returns included. With a null dialog the port stays as it is.
class PortSaver {
public:
    explicit PortSaver(DialogPtr dialog)
    {
        GetPort(&saved_);
        if (dialog)
            SetPort(GrafPtr(GetDialogPort(dialog)));
    }
    ~PortSaver() { SetPort(saved_); }

private:
    GrafPtr saved_ = nullptr;
};

// The outputs are cleared first, so an item number outside the dialog's list gives type 0, a null
// handle and an empty box. Callers test for these instead of an error code.
void ItemBox(DialogPtr dialog, std::int16_t item, DialogItemType* type, Handle* handle, Rect* box)
{
    *type = 0;
    *handle = nullptr;
    *box = Rect{0, 0, 0, 0};
    if (dialog && item > 0 && item <= CountDITL(dialog))
        GetDialogItem(dialog, item, type, handle, box);
}

// A Pascal string of at most 255 bytes.
struct PText {
    explicit PText(const std::string& text)
    {
        const std::size_t length = std::min<std::size_t>(text.size(), 255);
        bytes[0] = static_cast<unsigned char>(length);
        std::memcpy(bytes + 1, text.data(), length);
    }
    Str255 bytes{};
};

} // namespace

CModalProgress::CModalProgress(WindowRecord* parent) : parent_(parent) {}

CModalProgress::~CModalProgress()
{
    // A user item drawn later would otherwise reach the destroyed object through this pointer.
    if (gDrawing == this)
        gDrawing = nullptr;
    if (dialog_) {
        // The sheet lets go of its parent first, so the parent takes its clicks again.
        if (sheet_)
            (void)HideSheetWindow(GetDialogWindow(dialog_));
        DisposeDialog(dialog_);
    }
    dialog_ = nullptr;
}

std::int16_t CModalProgress::FilledEdge() { return gFilledEdge; }

void CModalProgress::GetItem(std::int16_t item, SInt16* type, Handle* handle, Rect* box) const
{
    ItemBox(dialog_, item, type, handle, box);
}

std::int16_t CModalProgress::Create(std::int16_t dialogId)
{
    dialog_ = GetNewDialog(dialogId, nullptr, WindowPtr(-1));
    if (!dialog_) {
        // ResError can be 0 although no dialog came back; resNotFound then keeps the failure from
        // looking like success.
        const OSErr err = ResError();
        return std::int16_t(err ? err : resNotFound);
    }
    // For a parent window the dialog is its sheet: attached now, shown over the parent by Show.
    sheet_ = parent_ && SetWindowModality(GetDialogWindow(dialog_), kWindowModalityWindowModal, parent_) == noErr;
    // Only the low 31 bits of the address are kept, so where pointers are wider the value cannot
    // be turned back into one.
    SetWRefCon(GetDialogWindow(dialog_), SInt32(reinterpret_cast<std::intptr_t>(this) & 0x7FFFFFFF));
    DialogItemType type;
    Handle handle;
    Rect box;
    ItemBox(dialog_, 3, &type, &handle, &box);
    // itemDisable is a flag added to the item type, so it is masked out before comparing. Item 3
    // gets the outline only if the template makes it a user item.
    if (CountDITL(dialog_) >= 3 && (type & ~itemDisable) == userItem)
        SetDialogItem(dialog_, 3, type, reinterpret_cast<Handle>(&CModalProgress::DrawOutlineProc), &box);
    return 0;
}

void CModalProgress::ClearParams()
{
    // ParamText strings stay set from one dialog to the next; without this, ^0 to ^3 in the
    // template would show an earlier dialog's texts.
    const unsigned char empty[1] = {0};
    ParamText(empty, empty, empty, empty);
}

std::int16_t CModalProgress::CreateDefault(std::int16_t dialogId)
{
    ClearParams();
    return Create(dialogId);
}

std::int16_t CModalProgress::CreateWithParams(std::int16_t dialogId, const std::string& text0, const std::string& text1,
                                              const std::string& text2, const std::string& text3)
{
    // Set before the dialog is created, so its first drawing already has these texts in place of
    // ^0 to ^3.
    ParamText(PText(text0).bytes, PText(text1).bytes, PText(text2).bytes, PText(text3).bytes);
    return Create(dialogId);
}


// Serves bar and pole alike and redraws the whole display whichever item asked. It draws nothing
// before Show or after Hide, when gDrawing is null.
void CModalProgress::DrawItemProc(DialogRecord*, std::int16_t)
{
    if (gDrawing)
        gDrawing->Draw(gDrawing->GetPercent(), kDrawFrame | kDrawProgress);
}

void CModalProgress::DrawOutlineProc(DialogRecord* dialog, std::int16_t item)
{
    DialogItemType type;
    Handle handle;
    Rect box;
    ItemBox(dialog, item, &type, &handle, &box);
    PenSize(3, 3);
    FrameRoundRect(&box, 16, 16);
    // The pen belongs to the port, so a width of 3 left behind would thicken the bar's and pole's
    // frames.
    PenSize(1, 1);
}

// Accepts only a user item with a non-empty box and gives it the drawing procedure. On false the
// caller switches that display off and stores item 0.
bool CModalProgress::TakeDrawnItem(std::int16_t item)
{
    DialogItemType type;
    Handle handle;
    Rect box;
    ItemBox(dialog_, item, &type, &handle, &box);
    const bool drawn = dialog_ && item > 0 && (type & ~itemDisable) == userItem && !EmptyRect(&box);
    if (drawn)
        SetDialogItem(dialog_, item, type, reinterpret_cast<Handle>(&CModalProgress::DrawItemProc), &box);
    return drawn;
}

void CModalProgress::SetBarItem(std::int16_t item)
{
    barShown_ = TakeDrawnItem(item);
    barItem_ = barShown_ ? item : 0;
}

void CModalProgress::SetPoleItem(std::int16_t item)
{
    poleShown_ = TakeDrawnItem(item);
    poleItem_ = poleShown_ ? item : 0;
}

void CModalProgress::SetCountItem(std::int16_t item, std::int16_t step)
{
    DialogItemType type;
    Handle handle;
    Rect box;
    ItemBox(dialog_, item, &type, &handle, &box);
    countShown_ = dialog_ && item > 0 && (type & ~itemDisable) == statText && handle != nullptr;
    countItem_ = countShown_ ? item : 0;
    // A step below 1 would let DrawCount rewrite the text for an unchanged percentage.
    countStep_ = std::max<std::int16_t>(1, step);
}

void CModalProgress::SetPercent(float percent)
{
    // An unchanged percentage draws nothing, so it does not move the pole either; that is left to
    // Idle.
    if (percent == percent_)
        return;
    percent_ = percent;
    SetPercentAndDraw(percent);
}

// Completes the previous phase before starting the next at the percentage reached. After a phase
// from 0 to 30, an endPercent of 80 gives start 30 and span 50. The total is 0 again, so
// SetPhaseTotal has to follow before counts have an effect.
void CModalProgress::BeginPhase(float endPercent)
{
    SetPercent(phaseStart_ + phaseSpan_);
    phaseStart_ = percent_;
    phaseSpan_ = endPercent - phaseStart_;
    phaseTotal_ = 0;
    phaseCount_ = 0;
}

void CModalProgress::SetPhaseTotal(float total) { phaseTotal_ = total; }

std::int16_t CModalProgress::SetPhaseCount(float count)
{
    phaseCount_ = count;
    // Without a total there is nothing to divide by: the percentage stays and the phase counts as
    // complete.
    if (phaseTotal_ == 0)
        return kPhaseComplete;
    // With start 30, span 50 and total 200, a count of 50 gives 0.25 * 50 + 30 = 42.5 percent.
    SetPercent(phaseSpan_ / phaseTotal_ * count + phaseStart_);
    return count < phaseTotal_ ? kPhaseRunning : kPhaseComplete;
}

void CModalProgress::SetPercentAndDraw(float percent)
{
    PortSaver port(dialog_);
    Draw(percent, kDrawProgress);
}

void CModalProgress::Draw(float percent, std::uint16_t flags)
{
    if (!dialog_)
        return;
    if (countShown_)
        DrawCount(percent, countStep_, countItem_);
    if (barShown_)
        DrawBar(percent, barItem_, flags);
    if (poleShown_)
        DrawPole(poleItem_, flags);
}

void CModalProgress::DrawCount(float percent, std::int16_t step, std::int16_t item)
{
    // The cap keeps the conversion within 16 bits; the fraction is dropped, so 42.9 shows as 42.
    const auto whole = std::int16_t(std::min(percent, 32767.0f));
    // With 40 shown and a step of 5, 44 changes nothing and 45 is written. A lower percentage is
    // not written, so the text does not run backwards.
    if (whole <= 0 || whole < countValue_ + step)
        return;
    countValue_ = whole;
    DialogItemType type;
    Handle handle;
    Rect box;
    ItemBox(dialog_, item, &type, &handle, &box);
    if (handle)
        SetDialogItemText(handle, PText(std::to_string(whole) + "%").bytes);
}

void CModalProgress::DrawBar(float percent, std::int16_t item, std::uint16_t flags)
{
    DialogItemType type;
    Handle handle;
    Rect box;
    ItemBox(dialog_, item, &type, &handle, &box);
    if (EmptyRect(&box))
        return;
    if (flags & kDrawFrame) {
        RGBBackColor(&kBarBackground);
        EraseRect(&box);
        const RGBColor black{0, 0, 0};
        RGBForeColor(&black);
        FrameRect(&box);
        // The erase removed the filled part, so the edge returns to the left and the progress step
        // below paints the bar anew.
        gFilledEdge = std::int16_t(box.left + 1);
    }
    if (flags & kDrawProgress) {
        Rect inner = box;
        InsetRect(&inner, 1, 1);
        const float clamped = std::clamp(percent, 0.0f, 100.0f);
        // For a box from 10 to 212 the inside runs from 11 to 211, so 25 percent ends at 11 + 50 =
        // 61.
        const auto right = std::int16_t(inner.left + clamped / 100.0f * float(inner.right - inner.left));
        const std::int16_t from = gFilledEdge > inner.left ? gFilledEdge : inner.left;
        // Only the strip gained since the last drawing is painted, which avoids flicker; a lower
        // percentage leaves the bar as it is until the frame is drawn again.
        if (right > from) {
            Rect filled{inner.top, from, inner.bottom, right};
            RGBForeColor(&kBarFill);
            PaintRect(&filled);
            gFilledEdge = right;
        }
        const RGBColor black{0, 0, 0};
        // The colours belong to the port, so black on white is set again for the text and controls
        // drawn after the bar.
        RGBForeColor(&black);
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        RGBBackColor(&white);
    }
}

void CModalProgress::DrawPole(std::int16_t item, std::uint16_t flags)
{
    const UInt32 now = TickCount();
    // An animation step waits for its tick, but a frame redraw must not, since the dialog has just
    // been drawn over.
    if (!(flags & kDrawFrame)) {
        if (now < nextPoleTick_)
            return;
    }
    nextPoleTick_ = now + poleInterval_;
    DialogItemType type;
    Handle handle;
    Rect box;
    ItemBox(dialog_, item, &type, &handle, &box);
    if (EmptyRect(&box))
        return;
    if (flags & kDrawFrame)
        FrameRect(&box);
    Rect inner = box;
    InsetRect(&inner, 1, 1);
    EraseRect(&inner);
    // Diagonal stripes, shifted by the offset so that they move from one step to the next.
    for (SInt16 x = SInt16(inner.left - (inner.bottom - inner.top) + gPoleOffset); x < inner.right; x = SInt16(x + kPoleStripeWidth)) {
        for (SInt16 row = inner.top; row < inner.bottom; ++row) {
            // Each row starts one pixel further right than the row above, which slants the stripe;
            // the loop over x begins one inner height to the left to make up for this. Of every 8
            // pixels 4 are painted.
            const SInt16 start = SInt16(x + (row - inner.top));
            // Cut to the inside of the frame at both ends; a dash wholly outside comes out empty
            // or reversed and is skipped below.
            Rect dash{row, std::max(start, inner.left), SInt16(row + 1), std::min(SInt16(start + kPoleStripeWidth / 2), inner.right)};
            if (dash.right > dash.left)
                PaintRect(&dash);
        }
    }
    // Only an animation step advances the stripes; a redraw with the frame repeats the present
    // position.
    if (flags == kDrawProgress)
        gPoleOffset = std::int16_t((gPoleOffset + 1) % kPoleStripeWidth);
}

void CModalProgress::Show()
{
    if (!dialog_)
        return;
    nextPoleTick_ = TickCount() + poleInterval_;
    // Must be set before DrawDialog, whose user items are drawn through it.
    gDrawing = this;
    WindowPtr window = GetDialogWindow(dialog_);
    // A parent that already holds another sheet gets the dialog as a window of its own in front.
    if (!sheet_ || ShowSheetWindow(window, parent_) != noErr) {
        if (sheet_)
            (void)SetWindowModality(window, kWindowModalityNone, nullptr);
        // From here on the dialog counts as a plain window, so Hide hides it and the destructor
        // does not treat it as a sheet.
        sheet_ = false;
        ShowWindow(window);
        SelectWindow(window);
    }
    PortSaver port(dialog_);
    DrawDialog(dialog_);
    // DrawDialog reaches only the user items; this call also brings the percent text up to date.
    Draw(percent_, kDrawFrame | kDrawProgress);
}

std::int16_t CModalProgress::Idle()
{
    if (poleShown_ && TickCount() >= nextPoleTick_) {
        PortSaver port(dialog_);
        Draw(percent_, kDrawProgress);
    }
    return percent_ >= 100.0f ? kDone : 0;
}

// Returns whether the event was used up, and in item the button chosen: 1, 2, or 0 for none. The
// two are separate: dragging the window gives true with item 0.
bool CModalProgress::HandleEvent(const EventRecord& event, std::int16_t* item)
{
    *item = 0;
    if (!dialog_)
        return false;
    WindowPtr window = GetDialogWindow(dialog_);
    switch (event.what) {
    case mouseDown: {
        WindowPtr hit = nullptr;
        const WindowPartCode part = FindWindow(event.where, &hit);
        if (hit != window)
            return false;
        if (part == inDrag) {
            Rect limits = Platform::ScreenBounds();
            InsetRect(&limits, -4, -4);
            DragWindow(window, event.where, &limits);
            return true;
        }
        if (part != inContent)
            return false;
        // GlobalToLocal converts for the current port, so the dialog's port has to be set first.
        PortSaver port(dialog_);
        Point local = event.where;
        GlobalToLocal(&local);
        ControlHandle control = nullptr;
        // TrackControl gives 0 when the mouse is released outside the control, and then nothing is
        // chosen. A control other than item 1 counts as item 2.
        if (FindControl(local, window, &control) && control && TrackControl(control, local, nullptr)) {
            ControlHandle okControl = nullptr;
            (void)GetDialogItemAsControl(dialog_, 1, &okControl);
            *item = control == okControl ? 1 : 2;
        }
        return true;
    }
    case keyDown:
    case autoKey: {
        if (FrontWindow() != window)
            return false;
        const char key = char(event.message & charCodeMask);
        std::int16_t chosen = 0;
        // Enter (3) and Return (13) stand for item 1, Escape (27) and Command-period for item 2.
        if (key == 3 || key == 13)
            chosen = 1;
        else if (key == 27 || (key == '.' && (event.modifiers & cmdKey)))
            chosen = 2;
        else if (key == '.')
            return true; // swallowed: a period alone means nothing here
        else
            return false;
        // A missing or dimmed button does not flash and is not reported, yet the key is used up.
        if (FlashButton(dialog_, chosen))
            *item = chosen;
        return true;
    }
    case updateEvt: {
        // Update events name their window by its serial number, never by its address.
        if (GetWindowFromEventMessage(event.message) != window)
            return false;
        PortSaver port(dialog_);
        // BeginUpdate limits drawing to the damaged area and clears it; without the pair the same
        // update event would keep coming.
        BeginUpdate(window);
        DrawDialog(dialog_);
        Draw(percent_, kDrawFrame | kDrawProgress);
        EndUpdate(window);
        return true;
    }
    default: return false;
    }
}

// Handles at most one event per call. A chosen button goes before completion, so a press is
// reported even at 100 percent. Events the dialog does not use are taken off the queue and not
// passed on.
std::int16_t CModalProgress::Poll()
{
    EventRecord event{};
    if (GetNextEvent(everyEvent, &event)) {
        std::int16_t item = 0;
        if (HandleEvent(event, &item) && item != 0)
            return item;
    }
    return Idle();
}

bool CModalProgress::FilterEvent(EventRecord& event, std::int16_t* item)
{
    const bool handled = HandleEvent(event, item);
    // The answer of Idle is dropped, so this way the caller does not hear of completion; the call
    // only keeps the pole moving.
    if (*item == 0)
        (void)Idle();
    return handled;
}

void CModalProgress::Hide()
{
    // Clicks and keys still queued from the wait are dropped, so they do not act on the window
    // behind.
    FlushEvents(everyEvent, 0);
    // A sheet is not hidden here; the destructor does that through HideSheetWindow.
    if (dialog_ && !sheet_)
        HideWindow(GetDialogWindow(dialog_));
    if (gDrawing == this)
        gDrawing = nullptr;
}

bool FlashButton(DialogRecord* dialog, std::int16_t item)
{
    ControlHandle control = nullptr;
    if (!dialog || GetDialogItemAsControl(dialog, item, &control) != noErr || !control || !IsControlActive(control))
        return false;
    HiliteControl(control, kControlButtonPart);
    UInt32 finalTicks = 0;
    // Six ticks are about a tenth of a second, long enough for the press to be seen.
    Delay(6, &finalTicks);
    HiliteControl(control, 0);
    return true;
}
