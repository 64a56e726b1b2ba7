/*
 * Holds the field to kLimit by two routes. A key press goes to the base class first and is undone
 * if the text came out too long, because only the base class knows what a key does to the text; a
 * paste is measured beforehand and refused whole. Both routes share one alert and rely on the
 * constructor having lifted the base field's own limit.
 */
#include "Main/Trimming/CPolyLinkerText.h"

#include "Main/Framework/CClipboard.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Scrap.h"

#include <exception>
#include <string>

namespace {

// Measures by copying the clipboard's text flavor into a temporary handle, which is freed again
// here. The result is in bytes, and 0 also stands for no clipboard, no text on it or no memory for
// the handle; the paste check then lets the command go on to the base class.
long ClipboardTextLength()
{
    Handle clip = NewHandle(0);
    if (!clip)
        return 0;
    long length = 0;
    if (gClipboard && gClipboard->GetScrapData(kScrapFlavorTypeText, clip))
        length = long(GetHandleSize(clip));
    DisposeHandle(clip);
    return length;
}

} // namespace

CPolyLinkerText::CPolyLinkerText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                 std::int32_t h, std::int32_t v)
{
    InitDnaText(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed);
    // The field keeps its own limit below: the text field's would refuse the 251st base silently.
    SetConstraints(false, INT32_MAX);
    SetTypingOptions(true, kInsertionSiteBullet, kInsertionSiteBullet, 0);
}

void CPolyLinkerText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    try {
        // Text and selection are taken before the base class sees the key, since a key typed over
        // a selection destroys both.
        const std::string before = GetTextAsString();
        long start = 0, end = 0;
        GetSelection(&start, &end);
        // Option-8 types the bullet, as the window's note says, whatever the keyboard's own
        // option layer gives for that key.
        EventRecord bullet{};
        if (event && (event->modifiers & optionKey) && !(event->modifiers & cmdKey) && character == '8') {
            bullet = *event;
            // Only the character byte of the message changes; the key code bits stay. The copy is
            // declared outside this block because event still points at it during the base call.
            bullet.message = (bullet.message & ~charCodeMask) | kInsertionSiteBullet;
            bullet.modifiers = EventModifiers(bullet.modifiers & ~optionKey);
            character = static_cast<char>(kInsertionSiteBullet);
            event = &bullet;
        }
        CDnaText::HandleKeyDown(character, keyCode, event);
        if (GetLength() <= kLimit)
            return;
        (void)ShowAlertWithCStringParams(kPolylinkerTooLongAlert, std::to_string(kLimit).c_str());
        // Puts back text and selection together, so bases that were typed over return and are
        // selected again.
        SetTextPtr(before.data(), long(before.size()));
        SetSelection(start, end, true);
        notifyChanged();
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4004, 3);
    }
}

std::string CPolyLinkerText::GetHelpText(Point)
{
    return "Use this field to enter the vector sequence flanking your insertion site information. Use a (\xA5) "
           "(option-8) to indicate insertion sites to be screened. This field has a maximum limit of 250 characters.";
}

void CPolyLinkerText::PerformClipboardCommand(long command)
{
    if (command == cmdPaste) {
        long start = 0, end = 0;
        GetSelection(&start, &end);
        // The selection is subtracted because a paste replaces it: with 240 characters, 20 of them
        // selected, 30 more give 250 and pass, while 31 give 251 and are refused.
        if (GetLength() - (end - start) + ClipboardTextLength() > kLimit) {
            (void)ShowAlertWithCStringParams(kPolylinkerTooLongAlert, std::to_string(kLimit).c_str());
            return;
        }
    }
    CDnaText::PerformClipboardCommand(command);
}
