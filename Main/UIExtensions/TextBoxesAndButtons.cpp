/*
 * Each class checks an action first and hands on to its base class what passes. The text box works
 * out how long the text would be once the selection is replaced, for typed characters and for
 * pastes alike, and edits the TextEdit record itself only to shorten a paste. The paired buttons
 * each hold a pressed flag and a pointer to the other; an accepted click reaches Press through
 * DoGoodClick, and Press releases the partner. In a new pair neither is pressed until one is
 * clicked or Press is called.
 */
#include "Main/UIExtensions/TextBoxesAndButtons.h"

#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Framework/CBartender.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"

#include <string>

namespace {

constexpr ControlPartCode kPressedPart = 10;

bool IsControlKey(unsigned char character)
{
    return character == kEnterCharCode || character == kBackspaceCharCode || character == kTabCharCode ||
           character == kEscapeCharCode || (character >= kLeftArrowCharCode && character <= kDownArrowCharCode) ||
           character == kDeleteCharCode;
}

} // namespace

// ---- text box

CTextBox::CTextBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                   std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, std::int32_t maxLength)
    : CDialogText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, -1, false, false, INT32_MAX, true),
      maximum_(maxLength)
{
}

void CTextBox::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (IsControlKey(static_cast<unsigned char>(character))) {
        CDialogText::HandleKeyDown(character, keyCode, event);
        return;
    }
    // A typed character replaces the selection, so selected characters do not count: with a limit
    // of 10, a full box with 3 selected counts as 7 and still takes the key.
    long start = 0, end = 0;
    GetSelection(&start, &end);
    // A limit of 0 or less is no limit (typing into such a box would otherwise be refused whole).
    if (maximum_ > 0 && GetLength() - (end - start) >= maximum_) {
        if (event && event->what != nullEvent)
            CBureaucrat::HandleKeyDown(character, keyCode, event);
        return;
    }
    CDialogText::HandleKeyDown(character, keyCode, event);
}

void CTextBox::PerformClipboardCommand(long command)
{
    if (command != cmdPaste || maximum_ <= 0) {
        CDialogText::PerformClipboardCommand(command);
        return;
    }
    Handle scrap = NewHandle(0);
    SInt32 offset = 0;
    // GetScrap returns a negative error code when it finds no text. That case and a failed
    // allocation both take the ordinary paste below.
    const long scrapLength = scrap ? GetScrap(scrap, FOUR_CHAR_CODE("TEXT"), &offset) : 0;
    long start = 0, end = 0;
    GetSelection(&start, &end);
    const long remaining = GetLength() - (end - start);
    if (scrapLength <= 0 || scrapLength + remaining <= maximum_) {
        if (scrap)
            DisposeHandle(scrap);
        CDialogText::PerformClipboardCommand(command);
        return;
    }
    Str255 limit;
    StringToPascal(std::to_string(maximum_), limit);
    // ParamText supplies the alert's ^0, so it has to run before StopAlert draws the text.
    ParamText(limit, nullptr, nullptr, nullptr);
    CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kTextBoxFullAlertID);
    StopAlert(kTextBoxFullAlertID, nullptr);
    // With a limit of 10 and 2 of 8 characters selected, 6 remain, so a 7-byte scrap is cut to its
    // first 4 bytes. When room is 0 or less, even the selection stays.
    const long room = maximum_ - remaining;
    if (room > 0) {
        Prepare();
        // TEInsert does not replace the selection, so it is deleted first.
        TEDelete(record_);
        TEInsert(*scrap, room, record_);
        AdjustBounds();
        ScrollToSelection();
    }
    DisposeHandle(scrap);
}

// ---- text file

bool CTextFile::IsAtEnd() { return GetMark() == GetLength(); }

// ---- paired push buttons

CScrollPushButton::CScrollPushButton(short buttonID, CView* enclosure, CBureaucrat* supervisor,
                                     CScrollPushButton* partner)
{
    InitFromCNTL(buttonID, enclosure, supervisor);
    SetClickCommand(kScrollPushButtonCommand);
    if (partner) {
        // If A and B are linked and C is built with A, B loses its link first; otherwise B would
        // still point at A and could release it.
        if (partner->partner_)
            partner->partner_->partner_ = nullptr;
        partner_ = partner;
        partner->partner_ = this;
    }
}

CScrollPushButton::~CScrollPushButton()
{
    // The partner may since have been linked to another button, so its pointer is cleared only if
    // it still points here.
    if (partner_ && partner_->partner_ == this)
        partner_->partner_ = nullptr;
    partner_ = nullptr;
}

void CScrollPushButton::release()
{
    pressed_ = false;
    if (macControl_)
        HiliteControl(macControl_, 0);
}

void CScrollPushButton::Press()
{
    pressed_ = true;
    if (macControl_)
        HiliteControl(macControl_, kPressedPart);
    if (partner_)
        partner_->release();
}

void CScrollPushButton::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    if (pressed_)
        return;
    CButton::HandleClick(drawingPoint, modifiers, when);
}

void CScrollPushButton::DoGoodClick(short part)
{
    if (pressed_)
        return;
    // The pair changes state before the base class handles the click, so code run from there
    // already sees the new IsPressed values.
    Press();
    CButton::DoGoodClick(part);
}

void CScrollPushButton::Draw(const Rect* area)
{
    // The highlight is set again after the base class has drawn, so a redraw keeps the pressed
    // look.
    CButton::Draw(area);
    if (pressed_ && macControl_)
        HiliteControl(macControl_, kPressedPart);
}
