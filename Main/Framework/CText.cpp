/*
 * Handles text panes in two layers. The abstract text turns commands, keys, target changes and
 * scrolling requests into calls on virtual methods, and wraps edits and style changes in tasks
 * that undo can reach; the edit text answers those calls with a TextEdit record, and the static
 * text is an edit text with editing switched off. The frame, the panorama bounds and the record's
 * two rectangles describe the same layout, so a change of font, width, size or text is followed by
 * the calls that bring them back into step. TextEdit draws and tracks in the current port, which
 * is why Prepare comes before the record calls that draw on screen. Offsets count bytes from 0,
 * while the line heights are asked for by line numbers from 1.
 */
#include "Main/Framework/CText.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CTextTasks.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Scrap.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The four arrow keys have consecutive codes, 123 to 126, so one range test in HandleKeyDown
// catches them all.
constexpr std::uint8_t kLeftArrowKey = 123, kUpArrowKey = 126;
constexpr std::uint8_t kHomeKey = 115, kPageUpKey = 116, kEndKey = 119, kPageDownKey = 121;
constexpr short kFirstTextTaskName = 1;
// Stays under 32767, the most a 16-bit TextEdit length can hold; GetCharPoint also narrows its
// offset to 16 bits and relies on this.
constexpr long kMaxTextLength = 32000;
constexpr UInt32 kCaretBlinkTicks = 32;

// Template records are big-endian: the bytes 0x01 0x2C give 300, and 0xFF 0xFE give -2 after the
// cast.
SInt16 field16(const unsigned char* record, int offset) { return SInt16((record[offset] << 8) | record[offset + 1]); }

// TextEdit's click loop gets no argument that names the pane, so EditTextClickLoop finds its text
// here. Activate sets it; Deactivate and the destructor clear it, so it does not outlive the pane.
CEditText* gActiveEditText = nullptr;

// Packs a menu number and an item into one negative command: menu 3, item 2 gives -(196608 + 2) =
// -196610. IsStyleCommand tests ranges of these numbers, so the packing must stay the same in
// both.
long itemCommand(long menuID, short item) { return -(menuID * 65536 + item); }

// The command of the item of menu whose text is text (exact comparison), 0 when none.
long findItemCommand(short menuID, ConstStr255Param text)
{
    if (!gBartender)
        return 0;
    MenuHandle menu = gBartender->GetMenuForID(menuID);
    if (!menu)
        return 0;
    Str255 itemText;
    for (short item = 1; item <= short(CountMenuItems(menu)); ++item) {
        GetMenuItemText(menu, item, itemText);
        // An item with a command number of its own answers with that; one without gets the packed
        // negative number. Both kinds can be passed to CheckCommand later.
        if (EqualString(itemText, text, true, true))
            return gBartender->GetCommandForItem(menuID, item) != 0 ? gBartender->GetCommandForItem(menuID, item) : itemCommand(menuID, item);
    }
    return 0;
}

// Answers 0 for an empty clipboard, one without text and a failing scrap call alike; Paste is then
// left disabled.
Size clipboardTextSize()
{
    ScrapRef scrap = nullptr;
    Size size = 0;
    if (GetCurrentScrap(&scrap) != noErr || GetScrapFlavorSize(scrap, FOUR_CHAR_CODE("TEXT"), &size) != noErr)
        return 0;
    return size;
}

}  // namespace

// ---- the abstract text

CAbstractText::CAbstractText()
{
    SetAcceptsClicks(true);
    SetTargetOnClick(true);
}

CAbstractText::CAbstractText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally)
    : CAbstractText()
{
    InitAbstractText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    // Has to follow InitAbstractText, which resets the flag to false.
    followHorizontally_ = followHorizontally;
}

CAbstractText::~CAbstractText()
{
    // The undo machinery may keep the last task after the pane is gone.
    if (auto* edit = dynamic_cast<CTextEditTask*>(GetRegisteredTask()))
        edit->ForgetText();
    if (auto* style = dynamic_cast<CTextStyleTask*>(GetRegisteredTask()))
        style->ForgetText();
    // The typing task is often the registered one as well, so ForgetText can reach the same task
    // twice.
    if (typingTask_)
        typingTask_->ForgetText();
}

// Leaves the text editable, stylable and clickable, with equal line heights assumed. A template or
// a static text narrows this afterwards through SetEditingMode.
void CAbstractText::InitAbstractText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth)
{
    InitPanorama(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    lineWidth_ = lineWidth;
    equalLineHeights_ = true;
    editable_ = stylable_ = true;
    followHorizontally_ = false;
    SetAcceptsClicks(true);
    SetTargetOnClick(true);
}

void CAbstractText::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPanorama::InitFromTemplate(enclosure, supervisor, record);
    // The panorama's part takes the first 38 bytes. Line width, flags, editable and stylable
    // follow as 16-bit fields, so the record needs at least 46 bytes. Flags of 0x0300 switch on
    // both whole lines and horizontal following.
    lineWidth_ = field16(record, 38);
    SInt16 flags = field16(record, 40);
    wholeLines_ = flags & 0x100;
    followHorizontally_ = flags & 0x200;
    bool selectable = AcceptsClicks();
    // Whether the text can be selected is not a field of this part: it is what the panorama's
    // initialisation left in the click flag.
    SetEditingMode(field16(record, 42) != 0, selectable, field16(record, 44) != 0);
}

void CAbstractText::SetTextString(ConstStr255Param text) { SetTextPtr(text + 1, text[0]); }
void CAbstractText::SetTextCString(const char* text) { SetTextPtr(text, long(std::strlen(text))); }

void CAbstractText::SetTextHandle(Handle text)
{
    if (!text)
        return;
    SInt8 state = HGetState(text);
    HLock(text);
    SetTextPtr(*text, long(GetHandleSize(text)));
    HSetState(text, state);
}

void CAbstractText::InsertTextHandle(Handle text, bool redraw)
{
    if (!text)
        return;
    SInt8 state = HGetState(text);
    // Inserting allocates and may move unlocked blocks, so the handle is locked while its bytes
    // are read. The insertion throws when the text would grow too long; the caller's lock state is
    // put back on that path too.
    HLock(text);
    try {
        InsertTextPtr(*text, long(GetHandleSize(text)), redraw);
    } catch (...) {
        HSetState(text, state);
        throw;
    }
    HSetState(text, state);
}

std::string CAbstractText::GetTextAsString()
{
    Handle text = GetTextHandle();
    if (!text)
        return {};
    // Copies as many bytes as the text is long, without converting anything: line ends stay '\r'
    // and letters stay in the text's own encoding.
    return std::string(*text, std::size_t(GetLength()));
}

void CAbstractText::SetEditingMode(bool editable, bool selectable, bool stylable)
{
    // Being selectable is the condition for the other two: asking for editable and stylable with
    // selectable false gives a text with neither.
    editable_ = editable && selectable;
    SetAcceptsClicks(selectable);
    stylable_ = stylable && selectable;
    SetTargetOnClick(selectable);
}

void CAbstractText::GetEditingMode(bool* editable, bool* selectable, bool* stylable)
{
    if (editable)
        *editable = editable_;
    if (selectable)
        *selectable = AcceptsClicks();
    if (stylable)
        *stylable = stylable_;
}

void CAbstractText::SetFontNameCString(const char* name)
{
    Str255 pascal;
    CStringToPString(pascal, name);
    SetFontName(pascal);
}

void CAbstractText::SetFontName(ConstStr255Param name)
{
    SInt16 font = GetFontNumberByName(name);
    // A name with no font behind it yields a negative number and falls back to font 0, the system
    // font.
    SetFontNumber(font < 0 ? 0 : font);
}

void CAbstractText::SetFollowHorizontally(bool follow) { followHorizontally_ = follow; }

std::int32_t CAbstractText::GetLineHeight(long line) { return GetLinesHeight(line, line); }

void CAbstractText::GetCharBefore(long* offset, Str255 character)
{
    character[0] = 0;
    if (!offset || *offset <= 0)
        return;
    // One script system here: a character is one byte.
    Handle text = GetTextHandle();
    // The offset moves first and the byte is read at its new place: from 3 it becomes 2 and byte 2
    // is returned. At 0 the offset stays and the string is empty, which is how a caller walking
    // backwards knows to stop.
    --*offset;
    character[0] = 1;
    character[1] = static_cast<unsigned char>((*text)[*offset]);
}

void CAbstractText::GetCharAfter(long* offset, Str255 character)
{
    character[0] = 0;
    if (!offset || *offset >= GetLength())
        return;
    Handle text = GetTextHandle();
    // The mirror of GetCharBefore: the byte at the offset is read first, then the offset moves
    // past it. At the end of the text the string is empty and the offset stays.
    character[0] = 1;
    character[1] = static_cast<unsigned char>((*text)[*offset]);
    ++*offset;
}

void CAbstractText::SetWholeLines(bool on)
{
    wholeLines_ = on;
    // The frame is rebuilt from the pane's full height on each call, so repeated calls do not
    // shrink it further. With lines of 12 in a height of 100, 100 % 12 = 4 comes off and the frame
    // is 96 high.
    frame_.bottom = frame_.top + height_;
    if (wholeLines_) {
        if (equalLineHeights_) {
            std::int32_t line = GetLineHeight(1);
            if (line > 0)
                frame_.bottom -= height_ % line;
        } else {
            // With uneven lines the heights are added up until one no longer fits: 20, 30 and 40
            // in a height of 60 leave a frame of 50. A first line taller than the pane leaves a
            // frame without height.
            std::int32_t top = frame_.top, fits = frame_.top;
            for (long line = 1; line <= GetNumLines(); ++line) {
                top += GetLineHeight(line);
                if (top > frame_.top + height_)
                    break;
                fits = top;
            }
            frame_.bottom = std::max(frame_.top, fits);
        }
    }
    ComputeAperture();
}

bool CAbstractText::GetWholeLines() { return wholeLines_; }

void CAbstractText::EndTypingSequence()
{
    if (typingTask_)
        typingTask_->EndTyping();
    // Only the reference is dropped; the task is neither deleted nor unregistered here, so it can
    // still be undone. The next key starts a new one.
    typingTask_ = nullptr;
}

void CAbstractText::SelectionChanged()
{
    // Observers hear first, and the typing task is looked up afterwards, so a sequence that an
    // observer ended is not told.
    NotifyObservers(kTextSelectionChanged, nullptr);
    if (typingTask_)
        typingTask_->SelectionChanged();
}

void CAbstractText::SelectAll(bool draw) { SetSelection(0, GetLength(), draw); }

CTextEditTask* CAbstractText::MakeEditTask(long command) { return new CTextEditTask(this, command, kFirstTextTaskName); }

// With the first name at 1, style tasks are named by string 6.
CTask* CAbstractText::MakeStyleTask(long command) { return new CTextStyleTask(this, command, kFirstTextTaskName < 1 ? 0 : short(kFirstTextTaskName + 5)); }

// Clears the typing reference and the registered one, each only when it points at this task;
// another task in either place stays.
void CAbstractText::ForgetTask(CTask* task)
{
    if (typingTask_ == task)
        typingTask_ = nullptr;
    if (GetRegisteredTask() == task)
        SetRegisteredTask(nullptr);
}

bool CAbstractText::IsStyleCommand(long command)
{
    // Packed commands are negative, so the Font menu gives the upper bound and the Size menu the
    // lower one. If the menus were 10 and 12, the range would run from -655360 down to -851967 and
    // take in menu 11 too. It needs the Font menu's number not to exceed the Size menu's.
    bool menuItem = command <= -(kFontMenuID * 65536) && command >= -(kSizeMenuID * 65536 + 65535);
    return (command >= cmdPlain && command <= cmdPlain + 7) || (command >= cmdAlignRight && command <= cmdAlignCenter)
        || (command >= cmdSingleSpace && command <= cmdDoubleSpace) || menuItem;
}

void CAbstractText::HandleCommand(long command)
{
    // Copy is left out of this test on purpose: a text that cannot be edited can still be copied
    // from.
    if ((command == cmdCut || command == cmdPaste || command == cmdClear) && !editable_) {
        SysBeep(3);
        return;
    }
    if (command >= cmdCut && command <= cmdClear) {
        // Typing ends first, so that a cut or paste is undone on its own and later keys do not
        // join the earlier sequence.
        EndTypingSequence();
        CTextEditTask* task = MakeEditTask(command);
        SetRegisteredTask(task);
        // Copy leaves the text as it was, so it goes through SetUndoTask, while the commands that
        // edit are posted as edits.
        if (command == cmdCopy)
            SetUndoTask(task);
        else
            PostEditTask(task);
        task->Do();
        return;
    }
    if (command == cmdSelectAll) {
        Prepare();
        SelectAll(true);
        // SetSelection of the edit text sends no notice itself, so the command does it once the
        // new selection is in place.
        SelectionChanged();
        return;
    }
    if (IsStyleCommand(command)) {
        // A style command that this text may not follow ends here and is not passed on to the
        // panorama.
        if (!stylable_)
            return;
        EndTypingSequence();
        CTask* task = MakeStyleTask(command);
        SetRegisteredTask(task);
        PostEditTask(task);
        task->Do();
        return;
    }
    CPanorama::HandleCommand(command);
}

void CAbstractText::EnableCommands()
{
    CPanorama::EnableCommands();
    if (!gBartender)
        return;
    if (AcceptsClicks())
        gBartender->EnableCommand(cmdSelectAll);
    long start = 0, end = 0;
    GetSelection(&start, &end);
    if (start != end) {
        gBartender->EnableCommand(cmdCopy);
        if (editable_) {
            gBartender->EnableCommand(cmdCut);
            gBartender->EnableCommand(cmdClear);
        }
    }
    if (editable_ && clipboardTextSize() > 0)
        gBartender->EnableCommand(cmdPaste);
    if (!stylable_)
        return;
    // Goes in as the attributes asked about and comes back as those that hold for the whole
    // selection; only these get a check mark.
    SInt16 which = doFont | doFace | doSize;
    TextStyle style{};
    GetContinuousStyle(&which, &style);
    if (which & doFont) {
        // Searching the Font menu by name is slow to repeat at every menu update, so the command
        // is looked up only when the font differs from the last one. A font missing from the menu
        // is remembered as 0 and checks nothing.
        if (style.tsFont != cachedFont_) {
            cachedFont_ = style.tsFont;
            Str255 name;
            GetFontName(style.tsFont, name);
            fontCommand_ = findItemCommand(kFontMenuID, name);
        }
        if (fontCommand_ != 0)
            gBartender->CheckCommand(fontCommand_, true);
    }
    if (which & doSize) {
        SInt16 size = style.tsSize;
        // Size 0 means the system font's size in QuickDraw. It is replaced by the real number
        // because the menu item is found by its digits, such as "12".
        if (size == 0) {
            SInt16 family;
            GetSystemFont(&family, &size);
        }
        if (size != cachedSize_) {
            cachedSize_ = size;
            Str255 text;
            CStringToPString(text, std::to_string(size).c_str());
            sizeCommand_ = findItemCommand(kSizeMenuID, text);
        }
        if (sizeCommand_ != 0)
            gBartender->CheckCommand(sizeCommand_, true);
    }
    if (which & doFace) {
        if (style.tsFace == 0)
            gBartender->CheckCommand(cmdPlain, true);
        // Style bits and style commands run in the same order: a face of 3 (bits 0 and 1) checks
        // cmdBold and cmdBold + 1. The seven commands must keep consecutive numbers.
        for (int bit = 0; bit <= 6; ++bit)
            if (style.tsFace & (1 << bit))
                gBartender->CheckCommand(cmdBold + bit, true);
    }
    if (GetAlignmentCommand() != 0)
        gBartender->CheckCommand(GetAlignmentCommand(), true);
    if (GetSpacingCommand() != 0)
        gBartender->CheckCommand(GetSpacingCommand(), true);
}

void CAbstractText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (event && (event->modifiers & cmdKey)) {
        CPanorama::HandleKeyDown(character, keyCode, event);
        return;
    }
    if (keyCode >= kLeftArrowKey && keyCode <= kUpArrowKey) {
        if (editable_) {
            // Arrows go straight to TypeChar and stay out of the typing task, as they move the
            // insertion point and change no text. The notice afterwards lets that task know the
            // selection moved.
            TypeChar(character, event ? event->modifiers : EventModifiers(0));
            SelectionChanged();
        }
        return;
    }
    if (keyCode == kHomeKey || keyCode == kPageUpKey || keyCode == kPageDownKey) {
        CPanorama::HandleKeyDown(character, keyCode, event);
        return;
    }
    if (keyCode == kEndKey) {
        if (!scrollPane_)
            return;
        std::int32_t extentV;
        GetExtent(nullptr, &extentV);
        SInt16 spanV;
        GetFrameSpan(nullptr, &spanV);
        // Vertical comes first in a LongPoint. An extent of 50 with a span of 20 scrolls to 30; a
        // text shorter than the frame scrolls to 0. The insertion point does not move.
        LongPoint end{std::max<std::int32_t>(0, extentV - spanV), 0};
        ScrollTo(&end, true);
        scrollPane_->UpdateThumbs();
        return;
    }
    if (!editable_)
        return;
    // One task gathers keys for as long as IsTyping holds. Once it has stopped, the next key gets
    // a fresh task, made with command 0 since no menu command is behind it, and registered before
    // the key is handed over.
    if (!typingTask_ || !typingTask_->IsTyping()) {
        if (typingTask_)
            PostEditTask(nullptr);
        typingTask_ = MakeEditTask(0);
        SetRegisteredTask(typingTask_);
        PostEditTask(typingTask_);
    }
    typingTask_->TypeKey(character, keyCode, event);
}

void CAbstractText::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Repeats with Command held are dropped, so holding such a key does not run its command again
    // and again.
    if (event && (event->modifiers & cmdKey))
        return;
    HandleKeyDown(character, keyCode, event);
}

bool CAbstractText::BecomeTarget(bool become)
{
    // The base may refuse the change; the text and the menus are then left as they were.
    if (!CPanorama::BecomeTarget(become))
        return false;
    if (become) {
        Activate();
        if (stylable_ && gBartender)
            for (short menu : {short(kFontMenuID), short(kSizeMenuID), short(kStyleMenuID)})
                gBartender->EnableMenu(menu);
    } else {
        Deactivate();
        if (stylable_ && gBartender)
            for (short menu : {short(kFontMenuID), short(kSizeMenuID), short(kStyleMenuID)})
                gBartender->DisableMenu(menu);
    }
    return true;
}

void CAbstractText::ScrollToSelection()
{
    long start = 0, end = 0;
    GetSelection(&start, &end);
    long startLine = FindLine(start), endLine = FindLine(end);
    std::int32_t visible = (frame_.bottom - frame_.top) / vScale_;
    std::int32_t below = GetLinesHeight(1, startLine + 1) / vScale_;
    std::int32_t above = endLine > 0 ? GetLinesHeight(1, endLine) / vScale_ : 0;
    std::int32_t h, v;
    GetPosition(&h, &v);
    std::int32_t newV = v;
    // Scrolls no further than needed. With lines of 12, 48 visible and position 0, a caret on line
    // index 5 has its bottom at 72, so the new position is 72 - 48 = 24. A line ending exactly at
    // 48 takes the second branch and still yields 0.
    if (below < v + visible && above >= v)
        newV = v;
    else if (below >= v + visible)
        newV = below - visible;
    else
        newV = above;
    std::int32_t newH = h;
    if (followHorizontally_) {
        LongPoint at;
        GetCharPoint(newV == above ? end : start, &at);
        // Brings the character to the frame's right edge: one at 300 in a frame 200 wide scrolls
        // to 100, one at 150 back to 0.
        newH = std::max<std::int32_t>(0, (at.h - (frame_.right - frame_.left)) / hScale_);
    }
    if (newV == v && newH == h)
        return;
    // The highlight or caret is taken off before the pixels move and drawn again at its new place;
    // otherwise the scroll would carry a copy along.
    HideSelection(true, true);
    LongPoint position{bounds_.top + newV, bounds_.left + newH};
    ScrollTo(&position, true);
    HideSelection(false, true);
}

void CAbstractText::ResizeFrame(const Rect* delta)
{
    CPanorama::ResizeFrame(delta);
    // The new height may hold a different number of whole lines, so the frame is trimmed again.
    SetWholeLines(wholeLines_);
}

void CAbstractText::SetViewCursor(Point, RgnHandle)
{
    if (AcceptsClicks())
        SetCursor(*GetCursor(iBeamCursor));
}

// ---- edit texts

CEditText::CEditText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally)
    : CEditText()
{
    InitAbstractText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    followHorizontally_ = followHorizontally;
    InitEditText();
}

CEditText::~CEditText()
{
    // Cleared so that the click loop cannot reach a text that is gone.
    if (gActiveEditText == this)
        gActiveEditText = nullptr;
    if (record_)
        TEDispose(record_);
}

void CEditText::InitEditTextPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth)
{
    InitAbstractText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    // Only the flag is set here; InitEditText trims the frame once there is a record to measure
    // lines with.
    wholeLines_ = true;
    InitEditText();
}

void CEditText::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CAbstractText::InitFromTemplate(enclosure, supervisor, record);
    InitEditText();
}

CEditText* CEditText::GetActiveEditText() { return gActiveEditText; }

void CEditText::InitEditText()
{
    ForgetPreparedView();
    // TENew takes font, face and size from the current port, so the pane's port must be current
    // before the record is made.
    if (port_)
        SetPort(port_);
    MakeTextRecord();
    SetWholeLines(wholeLines_);
    AdjustBounds();
    // A text without a fixed line width wraps to the pane, so any change of width can move every
    // line break and the whole pane has to be redrawn.
    SetRedrawAllOnResize(lineWidth_ <= 0);
    TESetClickLoop(EditTextClickLoop, record_);
    // Size 0 leaves the choice to the system. The record is given the system font and its real
    // size instead, and those calls also set line height and bounds.
    if ((**record_).txSize == 0) {
        (**record_).txSize = 12;
        SInt16 family, size;
        GetSystemFont(&family, &size);
        SetFontNumber(family);
        SetFontSize(size);
    }
    AlignTextRecord();
}

void CEditText::MakeTextRecord()
{
    LongRect interior;
    GetInterior(&interior);
    Rect r;
    LongRectToQDRect(&interior, &r);
    // An earlier record goes together with its text, so initialising a second time starts out
    // empty.
    if (record_)
        TEDispose(record_);
    record_ = TENew(&r, &r);
    if (!record_)
        throw CException(-108);
}

void CEditText::CheckInsertion(long count, bool replacesSelection)
{
    long length = GetLength(), start = 0, end = 0;
    GetSelection(&start, &end);
    // Counts the length after the insertion. A text of 31990 with 20 selected takes 25 more bytes
    // when they replace the selection (31995), but throws when they do not (32015).
    long newLength = length + count - (replacesSelection ? end - start : 0);
    if (newLength > kMaxTextLength)
        throw CException(-50, 5);
    if (newLength > length) {
        // Tries to allocate the growth and frees it at once, so that a lack of memory is raised
        // before the text has been touched.
        Handle trial = NewHandle(Size(newLength - length));
        if (!trial)
            throw CException(-108);
        DisposeHandle(trial);
    }
}

void CEditText::AlignTextRecord()
{
    LongRect interior;
    GetInterior(&interior);
    Rect& dest = (**record_).destRect;
    // The interior's left edge should lie at destRect's left plus the distance scrolled, in
    // pixels; dh is the difference still missing. With dest.left 0, a position 5 past the bounds
    // at scale 1 and interior.left 2, it is 3. Frame and origin move by the same amount, so they
    // keep their relation.
    auto dh = SInt16(hScale_ * (position_.h - bounds_.left) + dest.left - interior.left);
    auto dv = SInt16(vScale_ * (position_.v - bounds_.top) + dest.top - interior.top);
    OffsetLongRect(&frame_, dh, dv);
    hOrigin_ += dh;
    vOrigin_ += dv;
    if (lineWidth_ > 0)
        dest.right = SInt16(dest.left + lineWidth_);
    else
        dest.right = SInt16(interior.right);
    Rect view;
    LongRectToQDRect(&interior, &view);
    (**record_).viewRect = view;
    // The line breaks depend on destRect's width, which has just been set, so they are computed
    // again.
    TECalText(record_);
    ForgetPreparedView();
}

void CEditText::AdjustBounds()
{
    const Rect& view = (**record_).viewRect;
    std::int32_t height = GetLinesHeight(1, GetNumLines());
    std::int32_t width = lineWidth_ > 0 ? lineWidth_ : view.right - view.left;
    // Rounded up, so a partly filled last unit can still be scrolled to: a height of 100 at scale
    // 16 gives (100 + 15) / 16 = 7.
    LongRect bounds{0, 0, (height + vScale_ - 1) / vScale_, (width + hScale_ - 1) / hScale_};
    SetBounds(&bounds);
}

void CEditText::SetJustification(SInt16 justification)
{
    TESetAlignment(justification, record_);
    InvalidateAll();
}

void CEditText::InvalidateAll()
{
    InvalidateFrame();
    InvalidateBorder();
}

void CEditText::GetFontInfo(FontInfo* info)
{
    if (!info)
        return;
    GrafPtr saved;
    ::GetPort(&saved);
    if (port_)
        SetPort(port_);
    // Measuring needs the record's font in the port. The port is shared with other drawing, so its
    // own font, size and face are noted here and put back after the measurement, as is the current
    // port.
    SInt16 font = port_ ? port_->txFont : 0, size = port_ ? port_->txSize : 0;
    Style face = port_ ? port_->txFace : Style(0);
    TextFont((**record_).txFont);
    TextSize((**record_).txSize);
    TextFace((**record_).txFace);
    ::GetFontInfo(info);
    TextFont(font);
    TextSize(size);
    TextFace(face);
    SetPort(saved);
}

void CEditText::SetLineWidth(SInt16 width)
{
    lineWidth_ = width;
    AlignTextRecord();
}

void CEditText::SetUnlimitedLineWidth()
{
    // Long lines now run past the pane's edge, and ScrollToSelection follows the selection
    // sideways only with this flag set.
    followHorizontally_ = true;
    SetLineWidth(32767);
}

void CEditText::SetTextPtr(const void* text, long length)
{
    // Tested before the record is touched, so a text that is too long leaves the old one in place.
    if (length > kMaxTextLength)
        throw CException(-50, 5);
    TESetText(text, length, record_);
    TECalText(record_);
    AdjustBounds();
    InvalidateFrame();
}

// This is the record's own handle: the caller must not dispose of it, and the next edit changes
// it. CopyTextRange gives out a separate copy.
Handle CEditText::GetTextHandle() { return (**record_).hText; }

Handle CEditText::CopyTextRange(long start, long end)
{
    end = std::min(end, GetLength());
    // A start beyond the end is pulled back to it: a request from 8 to 5 gives an empty handle,
    // not an error. The caller owns the result.
    start = std::max(0L, std::min(start, end));
    Handle copy = NewHandle(Size(end - start));
    if (!copy)
        throw CException(-108);
    // The text's address is taken after NewHandle, as that allocation may move the record's text.
    if (end > start)
        std::memcpy(*copy, *(**record_).hText + start, std::size_t(end - start));
    return copy;
}

void CEditText::InsertTextPtr(const void* text, long length, bool redraw)
{
    // TEInsert puts the text in front of the selection and keeps the selection, so the selected
    // bytes are not subtracted.
    CheckInsertion(length, false);
    Prepare();
    TEInsert(text, length, record_);
    AdjustBounds();
    if (redraw)
        InvalidateFrame();
}

void CEditText::SetFontNumber(SInt16 font)
{
    (**record_).txFont = font;
    TECalText(record_);
    // Changing the font leaves the record's line height and ascent as they were; this works them
    // out again from the new font while keeping the chosen spacing.
    SetSpacingCommand(spacingCommand_);
    AdjustBounds();
    // Invalidated before and after the frame is trimmed, so that both the old and the new extent
    // are redrawn.
    InvalidateAll();
    SetWholeLines(wholeLines_);
    InvalidateAll();
}

void CEditText::SetFontStyle(SInt16 face)
{
    if (face == 0)
        (**record_).txFace = 0;
    else
        (**record_).txFace = Style((**record_).txFace ^ face);
    // Toggles the given bits: a face of 3 with 1 passed becomes 2, and passing 1 again brings back
    // 3. Zero is the way to clear them all.
    TECalText(record_);
    InvalidateAll();
    SetWholeLines(wholeLines_);
    InvalidateAll();
}

void CEditText::SetFontSize(SInt16 size)
{
    (**record_).txSize = size;
    TECalText(record_);
    // Also brings the bounds and the frame up to date and invalidates the pane, so nothing more is
    // needed here.
    SetSpacingCommand(spacingCommand_);
}

void CEditText::SetTextMode(SInt16 mode)
{
    (**record_).txMode = mode;
    TECalText(record_);
    InvalidateFrame();
}

void CEditText::SetAlignmentCommand(long command)
{
    alignmentCommand_ = command;
    SetJustification(command == cmdAlignRight ? teFlushRight : command == cmdAlignCenter ? teCenter : teFlushDefault);
}

void CEditText::SetSpacingCommand(long command)
{
    spacingCommand_ = command;
    FontInfo info;
    GetFontInfo(&info);
    SInt16 line = SInt16(info.ascent + info.descent + info.leading), ascent = info.ascent;
    // The extra space is added to the ascent as well as to the line, which puts it above the
    // letters. Ascent 10, descent 3 and leading 1 make a line of 14; one and a half spacing adds
    // 7, for a line of 21 with an ascent of 17. Both must be stored before the frame and bounds
    // are worked out from them.
    SInt16 extra = command == cmdDoubleSpace ? line : command == cmdOneAndHalfSpace ? SInt16(line / 2) : SInt16(0);
    (**record_).lineHeight = SInt16(line + extra);
    (**record_).fontAscent = SInt16(ascent + extra);
    InvalidateAll();
    SetWholeLines(wholeLines_);
    ComputeAperture();
    AdjustBounds();
    InvalidateAll();
}

std::int32_t CEditText::GetLinesHeight(long firstLine, long lastLine)
{
    std::int32_t height = TEGetHeight(lastLine, firstLine, record_);
    long length = GetLength();
    bool endsWithReturn = length > 0 && (*(**record_).hText)[length - 1] == '\r';
    if (endsWithReturn && lastLine > (**record_).nLines)
        height += TEGetHeight((**record_).nLines, (**record_).nLines, record_);
    return height;
}

long CEditText::FindOffsetAtPoint(const LongPoint* framePoint)
{
    if (!framePoint)
        return 0;
    Point p;
    LongPointToQDPoint(framePoint, &p);
    return TEGetOffset(p, record_);
}

void CEditText::GetCharPoint(long offset, LongPoint* framePoint)
{
    if (framePoint)
        QDPointToLongPoint(TEGetPoint(SInt16(offset), record_), framePoint);
}

void CEditText::GetStyleAt(long, TextStyle* style)
{
    if (!style)
        return;
    *style = TextStyle{(**record_).txFont, (**record_).txFace, (**record_).txSize, {0, 0, 0}};
    // The record holds no colour; this is the foreground colour of the current port.
    GetForeColor(&style->tsColor);
}

bool CEditText::GetContinuousStyle(SInt16* which, TextStyle* style)
{
    // One font, face and size for the whole text: every asked attribute is continuous, and
    // which stays as asked.
    (void)which;
    GetStyleAt(0, style);
    return true;
}

long CEditText::FindLine(long offset)
{
    long lines = (**record_).nLines, length = GetLength();
    if (lines == 0 || length == 0)
        return 0;
    if (lines < 2 || offset < (**record_).lineStarts[1])
        return 0;
    // At the end of the text, a final return puts the offset on the empty line below: for
    // "ab\rcd\r" (2 lines, starting at 0 and 3) offset 6 gives 2. Without that return it stays on
    // the last line.
    if (offset >= length) {
        bool endsWithReturn = (*(**record_).hText)[length - 1] == '\r';
        return endsWithReturn ? lines : lines - 1;
    }
    long line = 0;
    for (long i = 0; i < lines; ++i)
        if ((**record_).lineStarts[i] <= offset)
            line = i;
    return line;
}

long CEditText::GetLength() { return (**record_).teLength; }

long CEditText::GetNumLines()
{
    long lines = (**record_).nLines, length = GetLength();
    if (length > 0 && (*(**record_).hText)[length - 1] == '\r')
        ++lines;
    return lines;
}

void CEditText::PerformClipboardCommand(long command)
{
    Prepare();
    switch (command) {
    case cmdCut:
        // TextEdit cuts and copies into a scrap of its own. The system's scrap is emptied and then
        // filled from it, so that other programs see the text.
        ClearCurrentScrap();
        TECut(record_);
        TEToScrap();
        break;
    case cmdCopy:
        ClearCurrentScrap();
        TECopy(record_);
        TEToScrap();
        break;
    case cmdPaste:
        // Checked before the paste, with the selection counted as replaced, so that a clipboard
        // too large throws while the text is still whole.
        CheckInsertion(long(clipboardTextSize()), true);
        TEFromScrap();
        TEPaste(record_);
        break;
    case cmdClear:
        TEDelete(record_);
        break;
    default:
        return;
    }
    AdjustBounds();
    ScrollToSelection();
}

void CEditText::TypeChar(char character, EventModifiers)
{
    auto c = static_cast<unsigned char>(character);
    // Only characters that add a byte are checked. Backspace (8) and the arrows (28 to 31) pass,
    // so a text at its limit can still be shortened and moved through.
    if (c >= 32 || c == '\t' || c == '\r')
        CheckInsertion(1, true);
    Prepare();
    TEKey(SInt16(c), record_);
    AdjustBounds();
    ScrollToSelection();
}

void CEditText::SetSelection(long start, long end, bool draw)
{
    Prepare();
    // HidePen lets TextEdit change the selection without showing it on screen. The calls nest, so
    // each HidePen needs its ShowPen.
    if (!draw)
        HidePen();
    TESetSelect(start, end, record_);
    if (!draw)
        ShowPen();
}

void CEditText::GetSelection(long* start, long* end)
{
    if (start)
        *start = (**record_).selStart;
    if (end)
        *end = (**record_).selEnd;
}

void CEditText::HideSelection(bool hide, bool draw)
{
    Prepare();
    if (!draw)
        HidePen();
    if (hide)
        TEDeactivate(record_);
    else
        TEActivate(record_);
    if (!draw)
        ShowPen();
    else if (!hide)
        gSleepTime = 0;
}

void CEditText::Draw(const Rect* area)
{
    if (!area)
        return;
    Point pen;
    GetPen(&pen);
    if (!IsEnabled())
        PenPat(&GrayPattern());
    // The record draws into the port it names. When printing, that is not the pane's port, so the
    // current one is put in for the update and port_ comes back afterwards.
    GrafPtr current = GetQDPort();
    (**record_).inPort = current;
    // A printed page is wider and taller than the pane on the screen: the record's view is the
    // page while it draws.
    Rect view = (**record_).viewRect;
    if (IsPrinting() && printClipMode_ == 2)
        (**record_).viewRect = *area;
    TEUpdate(area, record_);
    (**record_).viewRect = view;
    (**record_).inPort = port_;
    PenNormal();
    MoveTo(pen.h, pen.v);
}

void CEditText::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32)
{
    Prepare();
    // Does not return until the button is up; during that time TextEdit calls EditTextClickLoop,
    // which scrolls the pane.
    TEClick(drawingPoint, (modifiers & shiftKey) != 0, record_);
    // TextEdit followed the mouse until it was released: that release is the last mouse-up.
    gLastMouseUp.what = mouseUp;
    gLastMouseUp.when = TickCount();
    // An event record gives its place in global coordinates, so the click's point is converted
    // before it is stored.
    Point global = drawingPoint;
    LocalToGlobal(&global);
    gLastMouseUp.where = global;
    gLastMouseUp.modifiers = modifiers;
    SelectionChanged();
    long start = 0, end = 0;
    GetSelection(&start, &end);
    // A text that cannot be typed into shows its selection but never an insertion point.
    if (!editable_ && IsActive())
        start != end ? TEActivate(record_) : TEDeactivate(record_);
    // A read-only text in which nothing got selected passes the target on, so keys reach the next
    // handler. With a selection it stays the target, and Copy applies to it.
    if (!editable_ && gTarget == this && start == end && nextHandler_)
        nextHandler_->BecomeTarget(true);
}

void CEditText::Activate()
{
    CAbstractText::Activate();
    Prepare();
    // A text nobody can type into shows no insertion point: only its selection, when it has one
    // (every static text of an active dialog showed a caret before its first letter). Of the texts
    // that can be typed into, only the one typed into shows its caret: the window's activation
    // reaches every field, and the others kept a caret standing still. It is drawn as activating
    // would draw it.
    const bool typedInto = editable_ && gTarget == this;
    if (typedInto || (!editable_ && (**record_).selStart != (**record_).selEnd)) {
        TEActivate(record_);
    } else {
        Rect view = (**record_).viewRect;
        TEUpdate(&view, record_);
    }
    gActiveEditText = this;
}

void CEditText::Deactivate()
{
    CAbstractText::Deactivate();
    Prepare();
    TEDeactivate(record_);
    // Another text may have been activated before this one is deactivated, and its entry must then
    // stay.
    if (gActiveEditText == this)
        gActiveEditText = nullptr;
}

void CEditText::Idle(long* maxSleep)
{
    if (!editable_ || !IsVisible())
        return;
    Prepare();
    TEIdle(record_);
    // The event loop should wait no longer than one blink, 32 ticks or about half a second, or the
    // caret would stand still.
    if (maxSleep)
        *maxSleep = long(kCaretBlinkTicks);
}

void CEditText::Scroll(std::int32_t dh, std::int32_t dv, bool redraw)
{
    // The text's destRect stays and the view moves over it, in pixels: 3 units at a scale of 12
    // are 36. It moves before the base scrolls, so that what gets redrawn is clipped to the new
    // view.
    OffsetRect(&(**record_).viewRect, SInt16(dh * hScale_), SInt16(dv * vScale_));
    CAbstractText::Scroll(dh, dv, redraw);
}

void CEditText::GetScrollStep(SInt16* h, SInt16* v)
{
    SInt16 stepH = 1, stepV = 1;
    CAbstractText::GetScrollStep(&stepH, &stepV);
    // A step of 1 by 1 at scale 1 counts as not set. One line and two widest characters take its
    // place; any other step is kept.
    if (stepH == 1 && stepV == 1 && hScale_ == 1 && vScale_ == 1) {
        FontInfo info;
        GetFontInfo(&info);
        stepH = SInt16(2 * info.widMax);
        stepV = (**record_).lineHeight;
    }
    if (h)
        *h = stepH;
    if (v)
        *v = stepV;
}

void CEditText::ResizeFrame(const Rect* delta)
{
    CAbstractText::ResizeFrame(delta);
    if (!record_ || !delta)
        return;
    // The text's top left corner follows the frame's; AlignTextRecord then sets the right edge and
    // breaks the lines again.
    OffsetRect(&(**record_).destRect, delta->left, delta->top);
    AlignTextRecord();
    AdjustBounds();
}

void CEditText::SetWholeLines(bool on)
{
    // Line heights come from the record. Before there is one, only the flag is kept, and
    // InitEditText calls this again.
    if (!record_) {
        wholeLines_ = on;
        return;
    }
    CAbstractText::SetWholeLines(on);
    if (wholeLines_) {
        // The screen's fonts reach below a line's box by their negative leading: a frame of whole
        // lines keeps those rows while the pane has them, so the last line's underscores and
        // tails are not cut off.
        FontInfo info{};
        GetFontInfo(&info);
        const std::int32_t below = std::max(0, -std::int32_t(info.leading));
        // With a leading of -2, a frame trimmed to 96 in a pane 100 high grows to 98; it is not
        // extended past the pane's own height.
        frame_.bottom = std::min<std::int32_t>(frame_.top + height_, frame_.bottom + below);
        ComputeAperture();
    }
    // The record's view is the new frame: left as it was, a font set after the text record was
    // made (a dialog's static text, set in the port's small font first) kept the height of that
    // font's lines, and the text was cut off above its baseline. The lines stay as they are laid
    // out (their spacing included).
    LongRect interior;
    GetInterior(&interior);
    Rect view;
    LongRectToQDRect(&interior, &view);
    (**record_).viewRect = view;
    ForgetPreparedView();
}

Boolean EditTextClickLoop()
{
    CEditText* text = CEditText::GetActiveEditText();
    if (!text)
        return true;
    // TextEdit calls this over and over while the button is down, and true tells it to go on
    // tracking. The pane is prepared again after the scroll, since TextEdit continues in whatever
    // port and origin it finds.
    text->Prepare();
    Point mouse;
    GetMouse(&mouse);
    LongPoint at;
    text->DrawingToFramePoint(mouse, &at);
    text->AutoScroll(&at);
    text->Prepare();
    return true;
}

// ---- static texts

CStaticText::CStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth)
{
    InitStaticText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
}

void CStaticText::InitStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth)
{
    InitEditTextPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    // Comes last, because the initialisation above leaves the text editable and selectable.
    SetEditingMode(false, false, false);
}

// ---- printing

void CAbstractText::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    if (!printer || pageWidth <= 0 || pageHeight <= 0)
        return;
    long lines = GetNumLines();
    std::int32_t first = lines > 0 ? GetLineHeight(1) : 0;
    // Lines count as equal when their total is the first one's height times their number: 3 lines
    // of 12 must come to 36.
    bool equal = lines > 0 && GetLinesHeight(1, lines) == first * std::int32_t(lines);
    if (equal || lines == 0) {
        SInt16 height = pageHeight;
        // The page is cut down to whole lines: 700 with lines of 12 becomes 696, so no line is
        // split between pages. A line taller than the page leaves the height alone.
        if (first > 0 && first <= pageHeight)
            height = SInt16(pageHeight - pageHeight % first);
        return CPanorama::DoPrint(printer, pageWidth, height);
    }
    std::int32_t width, extent;
    GetPixelExtent(&width, &extent);
    printer->ClearStrips();
    SInt16 strip = 1;
    // A width of 1000 on pages of 400 gives strips ending at 400, 800 and 1000. A text without
    // width still gets one strip.
    for (std::int32_t end = pageWidth;; end += pageWidth) {
        printer->SetHStripEnd(strip++, std::min(end, std::max<std::int32_t>(width, 1)));
        if (end >= width)
            break;
    }
    // A line taller than a page gets a page of its own rather than none.
    strip = 1;
    std::int32_t pageTop = 0, lineTop = 0;
    for (long line = 1; line <= lines; ++line) {
        std::int32_t height = GetLineHeight(line);
        // The page ends before the line that would overflow it. With pages of 100 and lines of 60,
        // 50 and 30, the first ends at 60; the other two take 80 and share the second, which ends
        // at 140.
        if (lineTop > pageTop && lineTop + height - pageTop > pageHeight) {
            printer->SetVStripEnd(strip++, lineTop);
            pageTop = lineTop;
        }
        lineTop += height;
    }
    printer->SetVStripEnd(strip, std::max(lineTop, pageTop + 1));
}

void CEditText::PreparePrinting(SInt16* firstPage, SInt16* lastPage)
{
    // The answer is kept in a field, as the active text may be another one by the time printing
    // ends. The highlight is taken off without drawing, so it does not appear on paper.
    selectionHiddenForPrinting_ = GetActiveEditText() == this;
    if (selectionHiddenForPrinting_)
        HideSelection(true, false);
    CAbstractText::PreparePrinting(firstPage, lastPage);
}

void CEditText::FinishPrinting()
{
    CAbstractText::FinishPrinting();
    // Brings the record back into line with the pane's frame and position before the selection is
    // shown again.
    AlignTextRecord();
    if (selectionHiddenForPrinting_)
        HideSelection(false, false);
    selectionHiddenForPrinting_ = false;
}
