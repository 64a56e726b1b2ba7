// Dialogs and alerts: item lists, drawing, the modal loop and the responder's questions.
#include "Platform/UI/Dialogs.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/ScreenTrace.h"
#include "Platform/UI/detail/QuickdrawState.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One instance serves the whole program, so ParamText strings and the alert stage carry over from
// one dialog to the next until a platform reset puts the defaults back.
struct DialogState {
    // Replacements for ^0 to ^3 in static texts, kept as plain bytes without the length byte.
    std::string params[4];
    SInt16 lastAlertID = 0;
    // Runs from 0 to 3 and picks which four bits of an 'ALRT' stage word apply.
    SInt16 alertStage = 0;
    Platform::ModalUpdateDrawer updateDrawer = nullptr;
};

DialogState& state()
{
    // Built on first use, which also registers the reset hook exactly once. The hook assigns a
    // fresh value to the same object, so references handed out earlier stay valid across a reset.
    static DialogState* s = [] {
        auto* created = new DialogState;
        Platform::AddResetHook([] { state() = DialogState{}; });
        return created;
    }();
    return *s;
}

std::string pascal(ConstStr255Param p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string(); }

// A Pascal string has one length byte, so a text of 300 bytes becomes length 255 and its last 45
// bytes are dropped.
void toPascal(const std::string& text, Str255 out)
{
    std::size_t n = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

// The item list lives in a handle as a packed array of records, and the count is the handle's size
// divided by the record size. What comes back is a copy: changes to rectangles or flags are lost
// unless storeItems writes them back, while the handles inside the records are shared with the
// dialog. A null dialog or list gives no items.
std::vector<DialogItemRecord> itemsOf(DialogPtr d)
{
    std::vector<DialogItemRecord> items;
    if (!d || !d->items)
        return items;
    items.resize(std::size_t(GetHandleSize(d->items)) / sizeof(DialogItemRecord));
    if (!items.empty())
        std::memcpy(items.data(), *d->items, items.size() * sizeof(DialogItemRecord));
    return items;
}

void storeItems(DialogPtr d, const std::vector<DialogItemRecord>& items)
{
    // Resizing may move the block, so the handle is dereferenced only afterwards.
    SetHandleSize(d->items, Size(items.size() * sizeof(DialogItemRecord)));
    if (!items.empty())
        std::memcpy(*d->items, items.data(), items.size() * sizeof(DialogItemRecord));
}

std::string handleText(Handle h)
{
    if (!h || !*h || !IsValidHandle(h))
        return {};
    return std::string(*h, std::size_t(GetHandleSize(h)));
}

void setHandleText(Handle h, const std::string& text)
{
    if (!h || !IsValidHandle(h))
        return;
    SetHandleSize(h, Size(text.size()));
    // When the handle could not be resized the copy is skipped, as the new text might not fit the
    // old block.
    if (!text.empty() && MemError() == noErr)
        std::memcpy(*h, text.data(), text.size());
}

// One pass from left to right: with "Map" as parameter 0, "Save ^0?" becomes "Save Map?". Inserted
// text is not scanned again, so a "^1" inside a parameter stays as it is, and so do "^4" and a
// caret at the very end.
std::string substituteParams(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += state().params[text[i + 1] - '0'];
            ++i;
        } else {
            out += text[i];
        }
    }
    // Texts made outside the classic code (a library's messages) break their lines with a line
    // feed, which TextEdit would show as nothing: it is the return that breaks a line here.
    for (char& c : out)
        if (c == '\n')
            c = '\r';
    return out;
}

// The disable flag shares the type byte with the kind, so it has to be masked off before kinds are
// compared.
int baseType(const DialogItemRecord& item) { return item.type & ~itemDisable; }
bool isEdit(const DialogItemRecord& item) { return baseType(item) == editText; }
// Control kinds are ctrlItem plus a small variant number, all below statText. The upper bound
// keeps the text, icon and picture kinds out.
bool isControl(const DialogItemRecord& item) { return (baseType(item) & ctrlItem) != 0 && baseType(item) < statText; }
bool enabled(const DialogItemRecord& item) { return !(item.type & itemDisable); }

// Keeps the edit item's text in step with the TextEdit record.
void syncEditText(DialogPtr d)
{
    if (!d->textH || d->editField < 0)
        return;
    auto items = itemsOf(d);
    if (std::size_t(d->editField) >= items.size())
        return;
    // The item's handle is what other code reads, while typing goes into the TextEdit record; this
    // copies the record's text over the handle's.
    setHandleText(items[std::size_t(d->editField)].handle, std::string(*(**d->textH).hText, std::size_t((**d->textH).teLength)));
}

// A dialog has a single TextEdit record, which belongs to the field being edited. Moving the focus
// throws the record away and makes another over the new field's rectangle. An index out of range
// or an item that is not an edit field leaves the focus where it was.
void focusEdit(DialogPtr d, int index, SInt16 selStart, SInt16 selEnd)
{
    auto items = itemsOf(d);
    if (index < 0 || std::size_t(index) >= items.size() || !isEdit(items[std::size_t(index)]))
        return;
    // Must come before TEDispose, or text not yet copied to the old field's handle would go with
    // the record. It also makes focusing the same field again keep its text, because the new
    // record is filled from that handle.
    syncEditText(d);
    GrafPtr saved = GetQDPort();
    // TENew takes its font and port from the current port, so the dialog's port has to be set
    // first.
    SetPort(&d->window.port);
    if (d->textH)
        TEDispose(d->textH);
    Rect r = items[std::size_t(index)].rect;
    d->textH = TENew(&r, &r);
    std::string text = handleText(items[std::size_t(index)].handle);
    TESetText(text.data(), long(text.size()), d->textH);
    d->editField = SInt16(index);
    TESetSelect(selStart, selEnd, d->textH);
    // In a window that is not highlighted the record stays inactive; DialogSelect activates it
    // when the activate event arrives.
    if (IsWindowHilited(&d->window))
        TEActivate(d->textH);
    SetPort(saved);
}

// Draws in the current port, which DrawDialog sets. index counts from 0, whereas aDefItem and the
// number given to a user item's procedure count from 1.
void drawItem(DialogPtr d, const DialogItemRecord& item, int index)
{
    if (item.hidden)
        return;
    Rect r = item.rect;
    switch (baseType(item)) {
    case statText: {
        // Parameters are put in at drawing time and the handle keeps its "^0", so a later
        // ParamText shows at the next redraw.
        std::string text = substituteParams(handleText(item.handle));
        TETextBox(text.data(), long(text.size()), &r, teFlushLeft);
        break;
    }
    case editText: {
        Rect frame = r;
        // The frame lies three pixels outside the item's rectangle, clear of the text that fills
        // it.
        InsetRect(&frame, -3, -3);
        FrameRect(&frame);
        // The field being edited is drawn from its TextEdit record, which knows the selection and
        // scroll position; the other fields are drawn from their handles.
        if (d->editField == index && d->textH) {
            TEUpdate(&r, d->textH);
        } else {
            std::string text = handleText(item.handle);
            TETextBox(text.data(), long(text.size()), &r, teFlushLeft);
        }
        break;
    }
    case iconItem:
    case picItem:
        FrameRect(&r);
        break;
    case userItem:
        if (item.userProc)
            item.userProc(d, DialogItemIndex(index + 1));
        break;
    default:
        if (isControl(item))
            Draw1Control(reinterpret_cast<ControlHandle>(item.handle));
        break;
    }
    // An aDefItem of 0 means no default and matches nothing, since index + 1 is at least 1.
    if (index + 1 == d->aDefItem && isControl(item)) {
        // The default button's thick outline.
        Rect outline = r;
        // Four pixels out with a pen three pixels thick leaves a gap of one pixel round the
        // button. For a button from 110 to 130 vertically the outline runs from 106 to 134, and
        // its top edge covers 106 to 108.
        InsetRect(&outline, -4, -4);
        PenSize(3, 3);
        FrameRoundRect(&outline, 16, 16);
        // The thick pen would otherwise carry over to the frames of the items drawn after this
        // one.
        PenNormal();
    }
}

// A click or a key press on an item flashes it the way a button does.
void flashButton(DialogPtr d, int item)
{
    auto items = itemsOf(d);
    if (item < 1 || std::size_t(item) > items.size() || !isControl(items[std::size_t(item - 1)]))
        return;
    auto control = reinterpret_cast<ControlHandle>(items[std::size_t(item - 1)].handle);
    HiliteControl(control, kControlButtonPart);
    // With a virtual clock, time is moved on by hand so that the highlight lasts a while on that
    // clock; with a real clock there is no wait here.
    if (Platform::IsVirtualClock())
        Platform::AdvanceVirtualClock(8);
    HiliteControl(control, kControlNoPart);
}

// Tells whether a key press may choose the item (counted from 1). Hidden and disabled items are
// refused, and so is a control that is inactive, even though its item is enabled.
bool itemUsable(DialogPtr d, int item)
{
    auto items = itemsOf(d);
    if (item < 1 || std::size_t(item) > items.size())
        return false;
    const DialogItemRecord& record = items[std::size_t(item - 1)];
    if (record.hidden || !enabled(record))
        return false;
    if (isControl(record))
        return IsControlActive(reinterpret_cast<ControlHandle>(record.handle));
    return true;
}

// Shared by the dialog and alert creators. texts must hold one entry for each record of parsed, at
// the same index. The window is made invisible, so the caller can finish the record (resource id,
// default item) and then show it.
DialogPtr buildDialog(void* storage, const Rect* bounds, ConstStr255Param title, SInt16 procID, WindowPtr behind, Boolean goAway, SInt32 refCon, const std::vector<DialogItemRecord>& parsed, const std::vector<std::string>& texts)
{
    auto* d = storage ? static_cast<DialogRecord*>(storage) : new DialogRecord{};
    // Clearing comes before NewWindow, which fills in the window inside this record. It leaves
    // textH null and the default and cancel items at 0, meaning none.
    std::memset(static_cast<void*>(d), 0, sizeof *d);
    NewWindow(&d->window, bounds, title, false, procID, behind, goAway, refCon);
    // GetDialogFromWindow recognises a dialog by this kind.
    d->window.windowKind = dialogKind;
    // The window is a member of the dialog record rather than a block of its own, so its memory
    // goes with the record in DisposeDialog.
    d->window.ownsStorage = false;
    // -1 stands for no field; the 0 left by the clearing would name the first item.
    d->editField = -1;
    d->items = NewHandle(0);
    // Handles are put into this copy and parsed stays as it was, which lets runAlert build a
    // second dialog from the same list.
    std::vector<DialogItemRecord> items = parsed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        DialogItemRecord& item = items[i];
        Str255 text;
        toPascal(texts[i], text);
        int type = baseType(item);
        if (type == statText || type == editText) {
            item.handle = NewHandle(0);
            setHandleText(item.handle, texts[i]);
        } else if (type == ctrlItem + resCtrl) {
            // A control from its 'CNTL' template keeps the template's bounds, as the item's.
            ControlHandle c = GetNewControl(item.resourceID, &d->window);
            item.handle = reinterpret_cast<Handle>(c);
            if (c)
                GetControlBounds(c, &item.rect);
        } else if (isControl(item)) {
            SInt16 proc = type == kButtonDialogItem ? pushButProc : type == kCheckBoxDialogItem ? checkBoxProc : type == kRadioButtonDialogItem ? radioButProc : pushButProc;
            // Starts at value 0 in the range 0 to 1, enough for a check box or radio button to be
            // off or on.
            item.handle = reinterpret_cast<Handle>(NewControl(&d->window, &item.rect, text, true, 0, 0, 1, proc, 0));
        }
    }
    // The list has to be stored before focusEdit, which reads the items back from the dialog.
    storeItems(d, items);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (isEdit(items[i])) {
            // The first edit field in list order gets the focus with its whole text selected, so
            // typing replaces it.
            focusEdit(d, int(i), 0, kTextLimit);
            break;
        }
    return d;
}

// Gives a copy of the resource, so later calls that move or purge memory cannot disturb the
// parsing. A missing resource and an empty one both come back as no bytes.
std::vector<unsigned char> resourceBytes(ResType type, SInt16 id)
{
    Handle h = GetResource(type, id);
    if (!h)
        return {};
    return std::vector<unsigned char>(reinterpret_cast<unsigned char*>(*h), reinterpret_cast<unsigned char*>(*h) + GetHandleSize(h));
}

// Resource numbers are big-endian and signed: the bytes FF FE give -2. There is no range check, so
// the caller must have compared the size with the last offset it reads.
SInt16 word(const std::vector<unsigned char>& b, std::size_t at) { return SInt16((b[at] << 8) | b[at + 1]); }

// The answer text "item N", "ok", "cancel" as an item of d.
DialogItemIndex itemFromAnswer(DialogPtr d, const std::string& answer)
{
    // rfind with position 0 tests for a prefix; the number starts after its five characters, so
    // "item 3" gives 3.
    if (answer.rfind("item ", 0) == 0)
        return DialogItemIndex(std::atoi(answer.c_str() + 5));
    // When the dialog names no default or cancel item, the customary numbers 1 and 2 stand in.
    if (answer == "ok")
        return d->aDefItem ? d->aDefItem : 1;
    if (answer == "cancel")
        return d->cancelItem ? d->cancelItem : 2;
    // A bare number such as "2" works as well. Text that does not start with a number gives 0,
    // which is no item.
    return DialogItemIndex(std::atoi(answer.c_str()));
}

// One line for the responder's notes: the texts in item order with the empty ones left out, such
// as "Save changes? | Cancel | OK", converted to UTF-8.
std::string describe(DialogPtr d)
{
    std::string text;
    for (const std::string& t : Platform::DialogItemTexts(d)) {
        if (t.empty())
            continue;
        if (!text.empty())
            text += " | ";
        text += MacRomanToUTF8(t);
    }
    return text;
}

// Asks the responder, then the events; answers the item hit. question is "alert 151" or similar.
DialogItemIndex runModal(DialogPtr d, const std::string& question, ModalFilterUPP filter)
{
    ShowWindow(&d->window);
    // ModalDialog serves whichever dialog is in front, so d has to be brought there before the
    // loop.
    SelectWindow(&d->window);
    if (auto answer = Platform::ResponderAnswer(question)) {
        DialogItemIndex item = itemFromAnswer(d, *answer);
        Platform::ResponderNote(question + ": " + describe(d) + " -> item " + std::to_string(item));
        return item;
    }
    DialogItemIndex hit = 0;
    // ModalDialog can come back without an item, for instance when a filter answers true and
    // leaves the item at 0. The alert then keeps running until there is a real answer.
    while (true) {
        ModalDialog(filter, &hit);
        if (hit != 0)
            break;
    }
    return hit;
}

}  // namespace

namespace Platform {

// Kept in the resettable state, so a platform reset forgets the drawer and it must be set again.
// Null turns the drawing off.
void SetModalUpdateDrawer(ModalUpdateDrawer drawer) { state().updateDrawer = drawer; }

namespace {
// Outside the resettable state: the writer belongs to the screen, which outlives every reset.
ScreenTraceWriter& screenTraceWriter()
{
    static ScreenTraceWriter writer = nullptr;
    return writer;
}
}  // namespace

void SetScreenTraceWriter(ScreenTraceWriter writer) { screenTraceWriter() = writer; }

void ScreenTraceLine(const std::string& line)
{
    // With no writer set the line is dropped.
    if (ScreenTraceWriter writer = screenTraceWriter())
        writer(line);
}

// Reads a 'DITL': a count word, then for each item four bytes that are skipped, the rectangle, the
// type, a data length and the data. Each output may be null when it is not wanted. False means the
// list ends too early, and the outputs may then already hold the items read before that point.
bool ParseItemList(const unsigned char* bytes, std::size_t length, std::vector<DialogItemRecord>* items, std::vector<std::string>* texts, std::vector<SInt16>* resourceIDs)
{
    if (length < 2)
        return false;
    // The stored number is one less than the count: 2 means three items.
    int count = ((bytes[0] << 8) | bytes[1]) + 1;
    std::size_t at = 2;
    for (int i = 0; i < count; ++i) {
        // The fixed part is 14 bytes: 4 skipped, 8 of rectangle, 1 of type and 1 of length. It is
        // checked before any of it is read, and the data is checked once its length is known.
        if (at + 14 > length)
            return false;
        DialogItemRecord item{};
        item.rect = Rect{SInt16((bytes[at + 4] << 8) | bytes[at + 5]), SInt16((bytes[at + 6] << 8) | bytes[at + 7]),
                         SInt16((bytes[at + 8] << 8) | bytes[at + 9]), SInt16((bytes[at + 10] << 8) | bytes[at + 11])};
        item.type = bytes[at + 12];
        std::size_t dataLength = bytes[at + 13];
        if (at + 14 + dataLength > length)
            return false;
        const unsigned char* data = bytes + at + 14;
        int type = item.type & ~itemDisable;
        std::string text;
        // For these kinds the data is a resource id and the text stays empty. The empty text is
        // still added below, which keeps items and texts in step.
        if (type == iconItem || type == picItem || type == ctrlItem + resCtrl) {
            if (dataLength >= 2)
                item.resourceID = SInt16((data[0] << 8) | data[1]);
        } else {
            text.assign(reinterpret_cast<const char*>(data), dataLength);
        }
        if (items)
            items->push_back(item);
        if (texts)
            texts->push_back(text);
        if (resourceIDs)
            resourceIDs->push_back(item.resourceID);
        // Data is padded to an even length: 5 bytes of data move on by 14 + 5 + 1 = 20. A missing
        // pad byte after the last item does no harm, as nothing is read beyond it.
        at += 14 + dataLength + (dataLength & 1);
    }
    return true;
}

// One string per item, empty for kinds without text, so entry i belongs to item i + 1; runAlert
// relies on this to find its Cancel button. Static texts have their parameters filled in, edit
// fields are given as typed.
std::vector<std::string> DialogItemTexts(DialogPtr d)
{
    std::vector<std::string> out;
    if (d && d->textH)
        syncEditText(d);
    for (const DialogItemRecord& item : itemsOf(d)) {
        if (baseType(item) == statText)
            out.push_back(substituteParams(handleText(item.handle)));
        else if (baseType(item) == editText)
            out.push_back(handleText(item.handle));
        else if (isControl(item)) {
            Str255 title;
            GetControlTitle(reinterpret_cast<ControlHandle>(item.handle), title);
            out.push_back(pascal(title));
        } else
            out.emplace_back();
    }
    return out;
}

}  // namespace Platform

// The item list is read and copied into the dialog; the items handle is neither kept nor disposed
// of here. A null handle makes a dialog without items, and a malformed one gives null before any
// window exists. The resource id stays 0, so the responder is asked about "dialog 0".
DialogPtr NewDialog(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon, Handle items)
{
    if (!boundsRect)
        return nullptr;
    std::vector<DialogItemRecord> parsed;
    std::vector<std::string> texts;
    if (items && !Platform::ParseItemList(reinterpret_cast<const unsigned char*>(*items), std::size_t(GetHandleSize(items)), &parsed, &texts, nullptr))
        return nullptr;
    DialogPtr d = buildDialog(storage, boundsRect, title, procID, behind, goAwayFlag, refCon, parsed, texts);
    if (visible)
        ShowWindow(&d->window);
    return d;
}

DialogPtr GetNewDialog(SInt16 dialogID, void* storage, WindowPtr behind)
{
    std::vector<unsigned char> dlog = resourceBytes(FOUR_CHAR_CODE("DLOG"), dialogID);
    // The fixed fields take 20 bytes and the title follows as a Pascal string, so a title of 4
    // characters needs 25 bytes. The first test guards the reading of the length byte in the
    // second.
    if (dlog.size() < 21 || dlog.size() < 21u + dlog[20])
        return nullptr;
    Rect bounds{word(dlog, 0), word(dlog, 2), word(dlog, 4), word(dlog, 6)};
    SInt16 procID = word(dlog, 8);
    // Each flag is one byte, read at offset 10 or 12; the byte after it is skipped.
    bool visible = dlog[10] != 0;
    bool goAway = dlog[12] != 0;
    SInt32 refCon = SInt32((UInt32(dlog[14]) << 24) | (UInt32(dlog[15]) << 16) | (UInt32(dlog[16]) << 8) | dlog[17]);
    SInt16 itemsID = word(dlog, 18);
    Str255 title;
    // The extra byte is the title's length byte.
    std::memcpy(title, &dlog[20], std::size_t(dlog[20]) + 1);
    std::vector<unsigned char> ditl = resourceBytes(FOUR_CHAR_CODE("DITL"), itemsID);
    std::vector<DialogItemRecord> parsed;
    std::vector<std::string> texts;
    if (ditl.empty() || !Platform::ParseItemList(ditl.data(), ditl.size(), &parsed, &texts, nullptr))
        return nullptr;
    DialogPtr d = buildDialog(storage, &bounds, title, procID, behind, goAway, refCon, parsed, texts);
    // Gives the question its number: ModalDialog asks the responder about "dialog" followed by
    // this id.
    d->resourceID = dialogID;
    if (visible)
        ShowWindow(&d->window);
    return d;
}

// Disposes of the dialog with its texts, controls, TextEdit record and window. Text handles put in
// with SetDialogItem go too, so a caller must not use them afterwards. A null dialog, or one whose
// window is no longer live, is left alone.
void DisposeDialog(DialogPtr d)
{
    if (!d || !Platform::IsLiveWindow(&d->window))
        return;
    // Text handles belong to the items and are found through the list, so they go before the list
    // does. Controls are left to KillControls, which would otherwise meet them already disposed
    // of.
    for (const DialogItemRecord& item : itemsOf(d))
        if (baseType(item) == statText || baseType(item) == editText)
            DisposeHandle(item.handle);
    KillControls(&d->window);
    if (d->textH)
        TEDispose(d->textH);
    DisposeHandle(d->items);
    // The window lies inside the record and must be closed while the record still exists.
    CloseWindow(&d->window);
    delete d;
}

WindowPtr GetDialogWindow(DialogPtr d) { return d ? &d->window : nullptr; }
// The cast takes the window's address for the dialog's, so the window has to stay the first member
// of DialogRecord. Ordinary windows and windows no longer live give null.
DialogPtr GetDialogFromWindow(WindowPtr w) { return w && Platform::IsLiveWindow(w) && w->windowKind == dialogKind ? reinterpret_cast<DialogPtr>(w) : nullptr; }
CGrafPtr GetDialogPort(DialogPtr d) { return d ? &d->window.port : nullptr; }

// Draws in list order, so a later item covers an earlier one where they overlap. The caller's port
// is put back at the end.
void DrawDialog(DialogPtr d)
{
    if (!d)
        return;
    GrafPtr saved = GetQDPort();
    SetPort(&d->window.port);
    auto items = itemsOf(d);
    for (std::size_t i = 0; i < items.size(); ++i)
        drawItem(d, items[i], int(i));
    SetPort(saved);
}

// The region is ignored and the whole dialog is drawn.
void UpdateDialog(DialogPtr d, RgnHandle) { DrawDialog(d); }

// Return and Enter choose the default item, Escape and Command-period the cancel item. True means
// the event is used up and itemHit is set.
Boolean StdFilterProc(DialogPtr d, EventRecord* event, DialogItemIndex* itemHit)
{
    if (!d || !event)
        return false;
    if (event->what == keyDown || event->what == autoKey) {
        unsigned char c = event->message & charCodeMask;
        bool commandPeriod = (event->modifiers & cmdKey) && c == '.';
        int chosen = 0;
        if ((c == kReturnCharCode || c == kEnterCharCode) && d->aDefItem)
            chosen = d->aDefItem;
        else if ((c == kEscapeCharCode || commandPeriod) && d->cancelItem)
            chosen = d->cancelItem;
        // A key whose item is hidden, disabled or inactive is not taken. ModalDialog then passes
        // it on to DialogSelect, where it may be typed into the edit field.
        if (chosen && itemUsable(d, chosen)) {
            flashButton(d, chosen);
            *itemHit = DialogItemIndex(chosen);
            return true;
        }
    }
    return false;
}

Boolean IsDialogEvent(const EventRecord* event)
{
    if (!event)
        return false;
    switch (event->what) {
    // Update and activate events name their window in the message, and it need not be the front
    // one. Other events are judged by the front window.
    case updateEvt:
    case activateEvt:
        return GetDialogFromWindow(GetWindowFromEventMessage(event->message)) != nullptr;
    default:
        return GetDialogFromWindow(FrontWindow()) != nullptr;
    }
}

// Handles one event for a dialog and answers true when an enabled item was hit, with its number
// counted from 1. Drawing, activation and Tab do their work and answer false. dialogOut is set, to
// null if need be, even when there is no dialog for the event.
Boolean DialogSelect(const EventRecord* event, DialogPtr* dialogOut, DialogItemIndex* itemHit)
{
    if (!event)
        return false;
    DialogPtr d = nullptr;
    if (event->what == updateEvt || event->what == activateEvt)
        d = GetDialogFromWindow(GetWindowFromEventMessage(event->message));
    else
        d = GetDialogFromWindow(FrontWindow());
    if (dialogOut)
        *dialogOut = d;
    if (!d)
        return false;
    GrafPtr saved = GetQDPort();
    SetPort(&d->window.port);
    Boolean chose = false;
    auto items = itemsOf(d);
    switch (event->what) {
    case updateEvt:
        BeginUpdate(&d->window);
        DrawDialog(d);
        EndUpdate(&d->window);
        break;
    case activateEvt:
        if (d->textH)
            (event->modifiers & activeFlag) ? TEActivate(d->textH) : TEDeactivate(d->textH);
        break;
    case keyDown:
    case autoKey: {
        unsigned char c = event->message & charCodeMask;
        if (c == kTabCharCode) {
            // To the next (or, with Shift, the previous) visible edit field, all selected.
            int n = int(items.size());
            int step = (event->modifiers & shiftKey) ? -1 : 1;
            for (int k = 1; k <= n; ++k) {
                // The remainder of a negative number is negative in C++, so n is added before the
                // second remainder. Shift-Tab from index 0 of five items gives -1, then 4. k runs
                // up to n, so a lone edit field comes round to itself and is selected whole.
                int index = ((d->editField + step * k) % n + n) % n;
                if (isEdit(items[std::size_t(index)]) && !items[std::size_t(index)].hidden) {
                    focusEdit(d, index, 0, kTextLimit);
                    break;
                }
            }
            // Tab ends here even when no field was found, so it is not typed into the text.
            break;
        }
        // Command-key combinations are not typed.
        if (d->editField >= 0 && d->textH && !(event->modifiers & cmdKey)) {
            TEKey(SInt16(c), d->textH);
            // Brings the item's handle up to date after each key, so GetDialogItemText sees what
            // was typed before the caller hears of the hit.
            syncEditText(d);
            // A disabled field still takes the typing; it just does not report it.
            if (enabled(items[std::size_t(d->editField)]) && itemHit) {
                *itemHit = DialogItemIndex(d->editField + 1);
                chose = true;
            }
        }
        break;
    }
    case mouseDown: {
        Point local = event->where;
        // The event's position is in screen coordinates, the item rectangles in the window's own.
        GlobalToLocal(&local);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DialogItemRecord& item = items[i];
            if (item.hidden || !PtInRect(local, &item.rect))
                continue;
            if (isControl(item)) {
                auto control = reinterpret_cast<ControlHandle>(item.handle);
                // TrackControl answers 0 when the mouse is released outside the control, which
                // counts as no hit. A disabled item's control is still followed but not reported.
                if (TrackControl(control, local, nullptr) && enabled(item)) {
                    *itemHit = DialogItemIndex(i + 1);
                    chose = true;
                }
            } else if (isEdit(item)) {
                // Clicking another field moves the focus there first, with an empty selection;
                // TEClick then places the caret or follows a drag in the new record.
                if (d->editField != int(i))
                    focusEdit(d, int(i), 0, 0);
                TEClick(local, (event->modifiers & shiftKey) != 0, d->textH);
                if (enabled(item)) {
                    *itemHit = DialogItemIndex(i + 1);
                    chose = true;
                }
            } else if (enabled(item)) {
                *itemHit = DialogItemIndex(i + 1);
                chose = true;
            }
            // The first visible item under the mouse takes the click, even when it is disabled and
            // reports nothing. Items later in the list that overlap it are not tried.
            break;
        }
        break;
    }
    default:
        break;
    }
    SetPort(saved);
    return chose;
}

// Runs the front dialog until an item is hit or the filter ends it. Without a dialog in front it
// returns at once with item 0.
void ModalDialog(ModalFilterUPP filter, DialogItemIndex* itemHit)
{
    // Stands in for a null itemHit, so the code below can write through the pointer.
    DialogItemIndex scratch = 0;
    if (!itemHit)
        itemHit = &scratch;
    *itemHit = 0;
    DialogPtr d = GetDialogFromWindow(FrontWindow());
    if (!d)
        return;
    std::string question = std::string(d->isAlert ? "alert " : "dialog ") + std::to_string(d->resourceID);
    // An answer from the responder settles the dialog before any event is read, so the filter is
    // not called.
    if (auto answer = Platform::ResponderAnswer(question)) {
        *itemHit = itemFromAnswer(d, *answer);
        Platform::ResponderNote(question + ": " + describe(d) + " -> item " + std::to_string(*itemHit));
        return;
    }
    UInt32 idleSince = TickCount();
    while (true) {
        EventRecord event;
        if (!WaitNextEvent(everyEvent, &event, 1, nullptr)) {
            // Keeps the caret blinking while no events arrive.
            if (d->textH)
                TEIdle(d->textH);
            // Without a person at the machine nobody would end the loop, so after a quiet spell
            // the cancel item is taken, else the default, else item 1. The unsigned subtraction
            // stays right when the tick count wraps: from 0xFFFFFFFB to 5 is 10 ticks.
            if (!Platform::IsInteractive() && TickCount() - idleSince >= Platform::kUnansweredTicks) {
                *itemHit = d->cancelItem ? d->cancelItem : d->aDefItem ? d->aDefItem : 1;
                Platform::ResponderNote(question + ": " + describe(d) + " -> unanswered (item " + std::to_string(*itemHit) + ")");
                return;
            }
            continue;
        }
        // An event of whatever kind starts the wait for an answer afresh.
        idleSince = TickCount();
        // A filter replaces StdFilterProc instead of adding to it. Return and Escape then choose
        // buttons only if the filter sees to it, for instance by calling StdFilterProc itself.
        if (filter ? filter(d, &event, itemHit) : StdFilterProc(d, &event, itemHit))
            return;
        // While the dialog is modal, clicks outside it only beep; other windows still update.
        if (event.what == mouseDown) {
            WindowPtr hit = nullptr;
            FindWindow(event.where, &hit);
            if (hit != &d->window) {
                SysBeep(1);
                continue;
            }
        }
        if (event.what == updateEvt && GetWindowFromEventMessage(event.message) != &d->window) {
            // Another window's update: its owner draws it, where the program has named one. What
            // is left is emptied all the same, or it would come back at once and keep the queue
            // from moving.
            WindowPtr other = GetWindowFromEventMessage(event.message);
            if (Platform::ModalUpdateDrawer drawer = state().updateDrawer) {
                // The drawer may leave another port set, so the current one is kept and put back.
                GrafPtr saved = nullptr;
                GetPort(&saved);
                drawer(other);
                SetPort(saved);
            }
            BeginUpdate(other);
            EndUpdate(other);
            continue;
        }
        DialogPtr which = nullptr;
        // Events that hit no enabled item, such as updates, keep the loop going.
        if (DialogSelect(&event, &which, itemHit) && which == d)
            return;
    }
}

// A number out of range leaves the outputs untouched, so the caller should give them values
// beforehand. Outputs that are not wanted may be null.
void GetDialogItem(DialogPtr d, DialogItemIndex item, DialogItemType* itemType, Handle* handle, Rect* box)
{
    auto items = itemsOf(d);
    if (item < 1 || std::size_t(item) > items.size())
        return;
    const DialogItemRecord& record = items[std::size_t(item - 1)];
    if (itemType)
        *itemType = record.type;
    if (handle)
        *handle = record.handle;
    if (box)
        *box = record.rect;
}

// Changes the stored record and nothing else: there is no redraw, and the handle that was there
// before is not disposed of. A null box keeps the old rectangle.
void SetDialogItem(DialogPtr d, DialogItemIndex item, DialogItemType itemType, Handle handle, const Rect* box)
{
    auto items = itemsOf(d);
    if (item < 1 || std::size_t(item) > items.size())
        return;
    DialogItemRecord& record = items[std::size_t(item - 1)];
    record.type = UInt8(itemType);
    // For a user item the handle argument is really the drawing procedure, which drawItem calls.
    // The new type decides this, not the old one.
    if (baseType(record) == userItem)
        record.userProc = reinterpret_cast<UserItemProcPtr>(handle);
    else
        record.handle = handle;
    if (box)
        record.rect = *box;
    storeItems(d, items);
}

void GetDialogItemText(Handle item, Str255 text)
{
    if (text)
        toPascal(handleText(item), text);
}

void SetDialogItemText(Handle item, ConstStr255Param text)
{
    setHandleText(item, pascal(text));
    // The text of the field being edited changes under its TextEdit record too.
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w)) {
        DialogPtr d = GetDialogFromWindow(w);
        if (!d || d->editField < 0 || !d->textH)
            continue;
        auto items = itemsOf(d);
        if (items[std::size_t(d->editField)].handle == item) {
            std::string t = pascal(text);
            // Without this the next syncEditText would write the old text back over the new one.
            TESetText(t.data(), long(t.size()), d->textH);
        }
        if (IsWindowVisible(w))
            for (const DialogItemRecord& record : items)
                if (record.handle == item)
                    InvalWindowRect(w, &record.rect);
    }
}

// Also moves the focus to the item. Numbers out of range and items that are not edit fields are
// turned away by focusEdit.
void SelectDialogItemText(DialogPtr d, DialogItemIndex item, SInt16 start, SInt16 end) { focusEdit(d, item - 1, start, end); }

void HideDialogItem(DialogPtr d, DialogItemIndex item)
{
    auto items = itemsOf(d);
    if (item < 1 || std::size_t(item) > items.size())
        return;
    items[std::size_t(item - 1)].hidden = true;
    // The control has a visibility of its own, which must agree with the item's flag.
    if (isControl(items[std::size_t(item - 1)]))
        HideControl(reinterpret_cast<ControlHandle>(items[std::size_t(item - 1)].handle));
    // The flag was set in a copy, so it takes effect only once the list is stored.
    storeItems(d, items);
    // The area is marked for the next update event, which redraws the dialog without the item.
    InvalWindowRect(&d->window, &items[std::size_t(item - 1)].rect);
}

void ShowDialogItem(DialogPtr d, DialogItemIndex item)
{
    auto items = itemsOf(d);
    if (item < 1 || std::size_t(item) > items.size())
        return;
    // The counterpart of HideDialogItem: flag, control and stored list change together, and the
    // item appears with the next update.
    items[std::size_t(item - 1)].hidden = false;
    if (isControl(items[std::size_t(item - 1)]))
        ShowControl(reinterpret_cast<ControlHandle>(items[std::size_t(item - 1)].handle));
    storeItems(d, items);
    InvalWindowRect(&d->window, &items[std::size_t(item - 1)].rect);
}

DialogItemIndex CountDITL(DialogPtr d) { return DialogItemIndex(itemsOf(d).size()); }

OSErr SetDialogDefaultItem(DialogPtr d, DialogItemIndex item)
{
    if (!d)
        return paramErr;
    // The number is not checked here; StdFilterProc tests the item when the key is pressed. 0
    // means there is no default item.
    d->aDefItem = item;
    return noErr;
}

OSErr SetDialogCancelItem(DialogPtr d, DialogItemIndex item)
{
    if (!d)
        return paramErr;
    d->cancelItem = item;
    return noErr;
}

DialogItemIndex GetDialogDefaultItem(DialogPtr d) { return d ? d->aDefItem : 0; }
DialogItemIndex GetDialogCancelItem(DialogPtr d) { return d ? d->cancelItem : 0; }
// Turns the index from 0 into an item number from 1; 0 means no field is being edited.
DialogItemIndex GetDialogKeyboardFocusItem(DialogPtr d) { return d && d->editField >= 0 ? DialogItemIndex(d->editField + 1) : 0; }

OSErr GetDialogItemAsControl(DialogPtr d, DialogItemIndex item, ControlHandle* control)
{
    auto items = itemsOf(d);
    if (!control || item < 1 || std::size_t(item) > items.size() || !isControl(items[std::size_t(item - 1)]))
        return paramErr;
    *control = reinterpret_cast<ControlHandle>(items[std::size_t(item - 1)].handle);
    return noErr;
}

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3)
{
    // A null parameter keeps what it held before.
    ConstStr255Param params[4] = {p0, p1, p2, p3};
    // An empty string, unlike null, clears its parameter. Nothing is redrawn, so texts already on
    // the screen change when they are next drawn.
    for (int i = 0; i < 4; ++i)
        if (params[i])
            state().params[i] = pascal(params[i]);
}

namespace {

// Makes every static text of the items as high as its text set in the dialog's font needs, moving
// the items below it and the bottom of the bounds down as far; true when anything grew.
bool growToFitTexts(DialogPtr d, std::vector<DialogItemRecord>& items, const std::vector<std::string>& texts, Rect& bounds)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // Lines are measured with the current port's font, so it has to be the dialog's.
    SetPort(GetDialogPort(d));
    bool grew = false;
    for (std::size_t i = 0; i < items.size() && i < texts.size(); ++i) {
        if (baseType(items[i]) != statText)
            continue;
        // A copy, because the item's own rectangle changes below. It already includes the shifts
        // made for earlier texts.
        const Rect r = items[i].rect;
        // The text is measured with its parameters filled in, as it will be drawn; a long file
        // name may add lines.
        const std::string text = substituteParams(texts[i]);
        TEHandle te = TENew(&r, &r);
        if (!te)
            continue;
        TESetText(text.data(), long(text.size()), te);
        const int needed = (**te).nLines * (**te).lineHeight;
        TEDispose(te);
        // Three lines of 16 pixels in a rectangle 32 high need 16 more: the text and the bounds
        // grow by 16 and the items below move down by 16.
        const int extra = needed - (r.bottom - r.top);
        if (extra <= 0)
            continue;
        // Two pixels of overlap still count as below. Items beside the text start higher up and
        // stay in place. Just the list and the bounds change, not the dialog d, so the caller has
        // to build it again.
        for (std::size_t j = 0; j < items.size(); ++j)
            if (j != i && items[j].rect.top >= r.bottom - 2)
                OffsetRect(&items[j].rect, 0, SInt16(extra));
        items[i].rect.bottom = SInt16(items[i].rect.bottom + extra);
        bounds.bottom = SInt16(bounds.bottom + extra);
        grew = true;
    }
    SetPort(saved);
    return grew;
}

// Answers the item hit, or -1 when a resource is missing or malformed or when the alert's stage
// says not to show it.
DialogItemIndex runAlert(SInt16 alertID, ModalFilterUPP filter)
{
    std::vector<unsigned char> alrt = resourceBytes(FOUR_CHAR_CODE("ALRT"), alertID);
    // Eight bytes of rectangle, the item list's id and the stage word.
    if (alrt.size() < 12)
        return -1;
    std::vector<unsigned char> ditl = resourceBytes(FOUR_CHAR_CODE("DITL"), word(alrt, 8));
    std::vector<DialogItemRecord> parsed;
    std::vector<std::string> texts;
    if (ditl.empty() || !Platform::ParseItemList(ditl.data(), ditl.size(), &parsed, &texts, nullptr))
        return -1;
    DialogState& s = state();
    // The same alert again and again climbs to stage 3 and stays there; a different one starts at
    // 0. This is counted even when the alert is not shown.
    s.alertStage = alertID == s.lastAlertID ? SInt16(std::min(s.alertStage + 1, 3)) : SInt16(0);
    s.lastAlertID = alertID;
    UInt16 stages = UInt16(word(alrt, 10));
    // Four bits per stage, the lowest for stage 0. The low two bits count the beeps, 4 shows the
    // alert and 8 makes item 2 the default. A value of 13 therefore beeps once, shows the alert
    // and outlines item 2.
    unsigned stage = (stages >> (4 * s.alertStage)) & 0xF;
    for (unsigned beep = 0; beep < (stage & 3); ++beep)
        SysBeep(30);
    if (!(stage & 4))
        return -1;
    Rect bounds{word(alrt, 0), word(alrt, 2), word(alrt, 4), word(alrt, 6)};
    DialogPtr d = buildDialog(nullptr, &bounds, nullptr, dBoxProc, kFirstWindowOfClass, false, 0, parsed, texts);
    // The alert grows to show the whole of its texts as the screen's font sets them, with what lies
    // below a text moved down with it: a message longer than its resource foresaw is never cut.
    if (growToFitTexts(d, parsed, texts, bounds)) {
        // The first dialog served for measuring and was never shown. The second is built from the
        // same list, now with the larger rectangles and bounds.
        DisposeDialog(d);
        d = buildDialog(nullptr, &bounds, nullptr, dBoxProc, kFirstWindowOfClass, false, 0, parsed, texts);
    }
    d->isAlert = true;
    d->resourceID = alertID;
    d->aDefItem = (stage & 8) ? 2 : 1;
    // Escape answers the button titled Cancel, when there is one.
    auto shown = Platform::DialogItemTexts(d);
    // The title must match exactly. If no button has it, cancelItem stays 0 and StdFilterProc lets
    // Escape pass.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (isControl(parsed[i]) && shown[i] == "Cancel")
            d->cancelItem = DialogItemIndex(i + 1);
    DialogItemIndex hit = runModal(d, "alert " + std::to_string(alertID), filter);
    DisposeDialog(d);
    // Off the screen before the answer's work begins, which may be long (a refused file's reads
    // let go of): the person would see the alert stay, answered, until the next event.
    Platform::UncoverClosedWindows();
    return hit;
}

}  // namespace

// The four kinds behave alike and share one stage count, so the same id shown through two of them
// counts as a repeat.
DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP filter) { return runAlert(alertID, filter); }
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP filter) { return runAlert(alertID, filter); }
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP filter) { return runAlert(alertID, filter); }
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP filter) { return runAlert(alertID, filter); }
SInt16 GetAlertStage() { return state().alertStage; }
void ResetAlertStage()
{
    // Both values are cleared: with the id kept, the same alert shown next would start at stage 1
    // instead of 0.
    state().alertStage = 0;
    state().lastAlertID = 0;
}

// Fills in a plain alert with one OK button. The other button texts stay null, which StandardAlert
// takes as not asked for.
OSErr GetStandardAlertDefaultParams(AlertStdAlertParamRec* param, UInt32)
{
    if (!param)
        return paramErr;
    *param = AlertStdAlertParamRec{};
    param->defaultText = kAlertDefaultOKText;
    param->defaultButton = kAlertStdAlertOKButton;
    return noErr;
}

// Builds its item list in code instead of reading a resource, and gives the button hit through
// outItemHit, which may be null. A null param means the defaults above.
OSErr StandardAlert(AlertType alertType, ConstStr255Param error, ConstStr255Param explanation, const AlertStdAlertParamRec* param, SInt16* outItemHit)
{
    AlertStdAlertParamRec defaults;
    GetStandardAlertDefaultParams(&defaults, 0);
    const AlertStdAlertParamRec& p = param ? *param : defaults;
    auto buttonText = [](ConstStringPtr given, const char* standard) -> std::string {
        // Null means no such button, the pointer value -1 asks for the standard title, and
        // anything else is the title itself.
        if (!given)
            return {};
        if (given == reinterpret_cast<ConstStringPtr>(-1))
            return standard;
        return pascal(given);
    };
    std::string texts[3] = {buttonText(p.defaultText, "OK"), buttonText(p.cancelText, "Cancel"), buttonText(p.otherText, "Don't Save")};
    // Items: 1 OK, 2 Cancel, 3 other (buttons that are not asked for are hidden), 4 the
    // message, 5 the explanation.
    std::vector<DialogItemRecord> parsed;
    std::vector<std::string> itemTexts;
    SInt16 right = 400;
    for (int i = 0; i < 3; ++i) {
        DialogItemRecord button{};
        button.type = kButtonDialogItem;
        // The buttons are 70 wide and run from right to left in steps of 90: 320 to 390, then 230
        // to 300, then 140 to 210. 400 is the width of the bounds used below.
        button.rect = Rect{110, SInt16(right - 80 - 90 * i), 130, SInt16(right - 10 - 90 * i)};
        parsed.push_back(button);
        itemTexts.push_back(texts[i]);
    }
    DialogItemRecord message{};
    // Disabled, so a click on the text does not end the alert.
    message.type = statText | itemDisable;
    // Without an explanation the message has the explanation's room as well: a long message
    // (six lines of 255 characters) was cut after its third line above an empty area.
    const bool explained = explanation && explanation[0] > 0;
    message.rect = explained ? Rect{10, 70, 50, 390} : Rect{10, 70, 100, 390};
    parsed.push_back(message);
    itemTexts.push_back(pascal(error));
    // Without an explanation the rectangle has no height, but the item stays in the list so the
    // numbering holds.
    message.rect = explained ? Rect{55, 70, 100, 390} : Rect{100, 70, 100, 390};
    parsed.push_back(message);
    itemTexts.push_back(pascal(explanation));
    Rect bounds{100, 300, 240, 700};
    DialogPtr d = buildDialog(nullptr, &bounds, nullptr, p.movable ? movableDBoxProc : dBoxProc, kFirstWindowOfClass, false, 0, parsed, itemTexts);
    d->isAlert = true;
    // Unwanted buttons are hidden rather than left out, so the numbers 1 to 3 mean the same button
    // whichever are shown.
    for (int i = 0; i < 3; ++i)
        if (texts[i].empty())
            HideDialogItem(d, DialogItemIndex(i + 1));
    d->aDefItem = p.defaultButton ? p.defaultButton : 1;
    // With 0 here Escape chooses nothing, and an alert nobody answers ends with the default item.
    d->cancelItem = p.cancelButton;
    (void)alertType;  // the kinds differ only in their icon, which is not drawn here
    // The responder is asked about "standard alert" first. If it has no answer, ModalDialog asks
    // again as "alert 0", since no resource id was set.
    DialogItemIndex hit = runModal(d, "standard alert", p.filterProc);
    DisposeDialog(d);
    Platform::UncoverClosedWindows();  // as the alerts above
    if (outItemHit)
        *outItemHit = hit;
    return noErr;
}
