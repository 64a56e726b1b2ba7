/*
 * Edits plain text directly in the TextEdit record that the static text base class sets up.
 * Typing, cutting, pasting and clearing follow one path: prepare the port, let TextEdit change the
 * record, adjust the bounds, scroll to the selection, and raise changeCount_. The append methods
 * add at the end of the text and raise the same counter. A file-wide pointer names the text that
 * was activated last.
 */
#include "Main/UIExtensions/SimpEditText.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kHomeKey = 115, kPageUpKey = 116, kEndKey = 119, kPageDownKey = 121;
constexpr char kForwardDelete = 127, kBackspace = 8;
constexpr long kCaretTicks = 32;
constexpr std::int32_t kEndOfText = 32767;

CSimpEditText* gActiveSimpleText = nullptr;

} // namespace

CSimpEditText* CSimpEditText::GetActiveSimpleText() { return gActiveSimpleText; }

CSimpEditText::~CSimpEditText()
{
    // Without this, GetActiveSimpleText would hand out a destroyed object. Apart from here the
    // pointer changes only in Activate, so a text that loses activation is still returned until
    // another one is activated.
    if (gActiveSimpleText == this)
        gActiveSimpleText = nullptr;
}

void CSimpEditText::InitSimpEditText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                     std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing,
                                     SInt16 lineWidth)
{
    // Must come first, since the calls below work on record_.
    InitStaticText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    SetAcceptsClicks(true);
    TEAutoView(true, record_);
    // The record draws in the port's font, whatever the pane's environment said.
    Prepare();
    GrafPtr port = nullptr;
    ::GetPort(&port);
    if (port) {
        (**record_).txFont = port->txFont;
        (**record_).txSize = port->txSize;
        (**record_).txMode = port->txMode;
        (**record_).txFace = port->txFace;
    }
}

void CSimpEditText::GetSelection(std::int32_t* start, std::int32_t* end)
{
    if (start)
        *start = (**record_).selStart;
    if (end)
        *end = (**record_).selEnd;
}

void CSimpEditText::SetSelection(std::int32_t start, std::int32_t end)
{
    if (IsActive()) {
        Prepare();
        TESetSelect(start, end, record_);
        return;
    }
    // TextEdit is not asked here, so the limits are applied by hand: in a text of 10 characters, 5
    // and 99 become 5 and 10.
    const std::int32_t length = (**record_).teLength;
    (**record_).selStart = SInt16(std::clamp(start, 0, length));
    (**record_).selEnd = SInt16(std::clamp(end, 0, length));
}

long CSimpEditText::GetLength() { return (**record_).teLength; }

std::int32_t CSimpEditText::GetSelectionLength() { return (**record_).selEnd - (**record_).selStart; }

void CSimpEditText::SetNoWordWrap()
{
    (**record_).crOnly = -1;
    // The record holds the line starts of its last layout, so they are computed again after crOnly
    // changes.
    TECalText(record_);
}

bool CSimpEditText::GetPString(Str255 text)
{
    const std::int32_t length = (**record_).teLength;
    // A Pascal string has one length byte: 300 characters give the first 255 and false, exactly
    // 255 give true.
    const std::int32_t kept = std::min(length, 255);
    text[0] = static_cast<unsigned char>(kept);
    if (kept > 0)
        std::memcpy(text + 1, *(**record_).hText, std::size_t(kept));
    return length < 256;
}

void CSimpEditText::AppendText(const char* bytes, std::int32_t count)
{
    Prepare();
    // TextEdit limits a selection to the text's length, so 32767 puts the caret after the last
    // character. The user's earlier selection is lost.
    TESetSelect(kEndOfText, kEndOfText, record_);
    TEInsert(bytes, count, record_);
    ++changeCount_;
}

void CSimpEditText::AppendRawText(const char* bytes, std::int32_t count)
{
    if (count > 0 && bytes) {
        Handle text = (**record_).hText;
        const std::int32_t length = (**record_).teLength;
        // The record's length is 16-bit: a block past TextEdit's limit is not grown.
        if (length + count <= kTextLimit) {
            // The text length is raised only once the block is known to have grown, and the handle
            // is dereferenced after the resize because SetHandleSize may move the block.
            SetHandleSize(text, length + count);
            if (MemError() == noErr && GetHandleSize(text) == length + count) {
                std::memcpy(*text + length, bytes, std::size_t(count));
                (**record_).teLength = SInt16(length + count);
            }
        }
    }
    // Counted even when nothing was added.
    ++changeCount_;
    TECalText(record_);
    AdjustBounds();
}

void CSimpEditText::afterEdit()
{
    // The bounds have to fit the new text before scrolling, or the caret could lie outside the
    // range that can be scrolled to.
    AdjustBounds();
    ScrollToSelection();
}

void CSimpEditText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const bool command = event && (event->modifiers & cmdKey);
    // Command keys and the three scrolling keys are left to the base class and do not count as
    // changes.
    if (command || keyCode == kHomeKey || keyCode == kPageUpKey || keyCode == kPageDownKey) {
        CStaticText::HandleKeyDown(character, keyCode, event);
        return;
    }
    // End scrolls without moving the caret: an extent of 500 and a span of 200 give 300, and a
    // text shorter than the frame gives 0. Without a scroll pane the key does nothing.
    if (keyCode == kEndKey) {
        if (scrollPane_) {
            std::int32_t extentH = 0, extentV = 0;
            GetExtent(&extentH, &extentV);
            SInt16 spanH = 0, spanV = 0;
            GetFrameSpan(&spanH, &spanV);
            const LongPoint bottom{std::max<std::int32_t>(0, extentV - spanV), 0};
            ScrollTo(&bottom, true);
        }
        return;
    }
    Prepare();
    ++changeCount_;
    // Forward delete is turned into a backspace. With the caret at 2 in "ABCDE" it first moves to
    // 3, so the backspace removes "C" and leaves the caret at 2. A selection is deleted as it
    // stands, and at the end of the text there is nothing to delete.
    if (character == kForwardDelete) {
        const std::int32_t start = (**record_).selStart, end = (**record_).selEnd;
        if (start == end) {
            if (start >= (**record_).teLength)
                return;
            TESetSelect(start + 1, start + 1, record_);
        }
        TEKey(kBackspace, record_);
    } else {
        TEKey(static_cast<unsigned char>(character), record_);
    }
    afterEdit();
}

void CSimpEditText::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (event && (event->modifiers & cmdKey)) {
        CStaticText::HandleAutoKey(character, keyCode, event);
        return;
    }
    // Repeats take the same path as the first press, so each one is counted.
    HandleKeyDown(character, keyCode, event);
}

void CSimpEditText::HandleCommand(long command)
{
    switch (command) {
    case cmdCut:
        Prepare();
        // The shared scrap is emptied first; TECut then fills TextEdit's private scrap, and
        // TEToScrap copies that to the shared one. Copy works the same way but is no change, so it
        // leaves the counter alone.
        ZeroScrap();
        TECut(record_);
        TEToScrap();
        afterEdit();
        if (gClipboard)
            gClipboard->UpdateDisplay();
        ++changeCount_;
        break;
    case cmdCopy:
        ZeroScrap();
        TECopy(record_);
        TEToScrap();
        if (gClipboard)
            gClipboard->UpdateDisplay();
        break;
    case cmdPaste:
        Prepare();
        // TEPaste inserts from TextEdit's private scrap, so the shared scrap is fetched into it
        // first; otherwise text copied elsewhere would be missed.
        TEFromScrap();
        TEPaste(record_);
        afterEdit();
        ++changeCount_;
        break;
    case cmdClear:
        Prepare();
        TEDelete(record_);
        afterEdit();
        ++changeCount_;
        break;
    default:
        CStaticText::HandleCommand(command);
        break;
    }
}

void CSimpEditText::EnableCommands()
{
    CStaticText::EnableCommands();
    if (!gBartender)
        return;
    // HandleCommand does not test the selection itself, so enabling these commands only with a
    // selection keeps the menu from emptying the scrap for nothing.
    if (GetSelectionLength() != 0) {
        gBartender->EnableCommand(cmdCut);
        gBartender->EnableCommand(cmdCopy);
        gBartender->EnableCommand(cmdClear);
    }
    if (gClipboard && gClipboard->GetDataSize(FOUR_CHAR_CODE("TEXT")) > 0)
        gBartender->EnableCommand(cmdPaste);
}

void CSimpEditText::Idle(long* maxSleep)
{
    if (!IsVisible())
        return;
    Prepare();
    TEIdle(record_);
    // Caps the wait so that the caret keeps blinking: 60 ticks become 32, 10 stay 10. An invisible
    // pane leaves the value untouched.
    if (maxSleep)
        *maxSleep = std::min(*maxSleep, kCaretTicks);
}

void CSimpEditText::Activate()
{
    CStaticText::Activate();
    Prepare();
    LongRect frame = frame_;
    Rect drawing;
    FrameToDrawingRect(&frame, &drawing);
    TEUpdate(&drawing, record_);
    gActiveSimpleText = this;
}

void CSimpEditText::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32)
{
    Prepare();
    // TEClick follows the mouse until the button is released, with shift extending the selection;
    // the pane asks to become the target after that.
    TEClick(drawingPoint, (modifiers & shiftKey) != 0, record_);
    BecomeTarget(true);
}

void CSimpEditText::SetViewCursor(Point, RgnHandle)
{
    // A cursor resource that is missing or not loaded leaves the cursor as it is.
    if (CursHandle beam = GetCursor(iBeamCursor); beam && *beam)
        SetCursor(*beam);
}
