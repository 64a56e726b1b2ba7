// The in-place name field (see the header).
#include "Main/Application/ProjectViews/CEditDataName.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CSwitchboard.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The field now being edited, or null; a plain pointer that owns nothing. Activate sets it, while
// Deactivate and the destructor clear it only if it still names the field concerned, so a field
// that goes away late cannot wipe out the entry of a newer one.
CEditDataName* gActiveNameField = nullptr;

constexpr unsigned char kEnterKey = 3, kBackspaceKey = 8, kTabKey = 9, kReturnKey = 13, kEscapeKey = 27,
                        kFirstArrowKey = 28, kLastArrowKey = 31, kForwardDeleteKey = 127;
constexpr UInt32 kNameLoopSleep = 20;

// The keys that pass when the name is full: they shorten it, end it or move the caret.
bool PassesAtTheLimit(unsigned char key)
{
    return key == kBackspaceKey || key == kForwardDeleteKey || key == kEnterKey || key == kTabKey ||
           key == kEscapeKey || (key >= kFirstArrowKey && key <= kLastArrowKey);
}

} // namespace

CEditDataName::~CEditDataName()
{
    if (gActiveNameField == this)
        gActiveNameField = nullptr;
}

CEditDataName* CEditDataName::GetActiveNameField() { return gActiveNameField; }

void CEditDataName::InitEditDataName(CView* enclosure, CBureaucrat* supervisor, bool centred, SInt16 width,
                                     SInt16 height, std::int32_t h, std::int32_t v)
{
    InitSimpEditText(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed, -1);
    SetNoWordWrap();
    SetFontNumber(kApplicationFont);
    // A preference size of zero or less falls back to the default size.
    const long size = ThePreferenceTable().GetProjectWindowFontSize();
    SetFontSize(SInt16(size > 0 ? size : kDefaultFontSize));
    if (centred)
        SetAlignmentCommand(cmdAlignCenter);
}

std::string CEditDataName::GetName() { return GetTextAsString().substr(0, std::size_t(kNameLimit)); }

void CEditDataName::SetName(const std::string& name)
{
    // Cut here as well as on typing and pasting, because a name set by the program passes through
    // neither of those checks.
    const std::string kept = name.substr(0, std::size_t(kNameLimit));
    SetTextPtr(kept.data(), long(kept.size()));
}

void CEditDataName::SelectWholeName() { SetSelection(0, std::int32_t(GetLength())); }

void CEditDataName::Draw(const Rect* area)
{
    LongRect frame = frame_;
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    Rect outline = drawing;
    InsetRect(&outline, -1, -1);
    // The frame lies a pixel outside the field, where the field's own clip cut it off: the open
    // field showed no edge at all, and an emptied one nothing on screen.
    RgnHandle fieldClip = NewRgn();
    // The clip is saved, widened by one pixel on each side for the frame, and put back before the
    // base class draws, so that the text stays inside the field's own clip.
    GetClip(fieldClip);
    ClipRect(&outline);
    FrameRect(&outline);
    SetClip(fieldClip);
    DisposeRgn(fieldClip);
    CSimpEditText::Draw(area);
}

// InvalidateFrame covers the field itself; the ring one pixel outside it, which Draw paints, has
// to be invalidated separately in window coordinates. Without a port only the first step is done.
void CEditDataName::InvalidateWithOutline()
{
    InvalidateFrame();
    if (!port_)
        return;
    PrepareWindow();
    Rect outline{};
    LongRect frame = frame_;
    FrameToWindowRect(&frame, &outline);
    InsetRect(&outline, -1, -1);
    InvalidateRect(&outline);
}

void CEditDataName::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    // The other field is deactivated first, so that at most one is registered as active when
    // Activate records this one.
    if (gActiveNameField && gActiveNameField != this)
        gActiveNameField->Deactivate();
    Activate();
    CSimpEditText::HandleClick(drawingPoint, modifiers, when);
}

void CEditDataName::Activate()
{
    CSimpEditText::Activate();
    gActiveNameField = this;
}

void CEditDataName::Deactivate()
{
    CSimpEditText::Deactivate();
    if (gActiveNameField == this)
        gActiveNameField = nullptr;
}

void CEditDataName::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Taken as unsigned so that characters above 127 do not turn negative: tolower is undefined
    // for such values, and the arrow key range compares codes from 28 to 31.
    const auto key = static_cast<unsigned char>(character);
    if (event && (event->modifiers & cmdKey)) {
        switch (std::tolower(key)) {
        case 'a': SelectWholeName(); break;
        case 'c': HandleCommand(cmdCopy); break;
        case 'x': HandleCommand(cmdCut); break;
        case 'v': HandleCommand(cmdPaste); break;
        default: break;
        }
        // Every command combination ends here, including unknown ones, so its letter is never
        // typed into the name.
        return;
    }
    // These keys never reach the text. In the edit loop, HandleLoopEvent afterwards ends the edit
    // on Enter and Return, while Tab leaves it running with the whole name selected.
    if (key == kEnterKey || key == kTabKey || key == kReturnKey) {
        SelectWholeName();
        return;
    }
    // A typed character replaces the selection, so only the unselected length counts. In a full
    // name with 3 characters selected, kept is the limit minus 3 and the key goes through; with
    // nothing selected it is refused, with a beep only when there is an event.
    const std::int32_t kept = std::int32_t(GetLength()) - GetSelectionLength();
    if (kept >= kNameLimit && !PassesAtTheLimit(key)) {
        if (event)
            SysBeep(1);
        return;
    }
    CSimpEditText::HandleKeyDown(character, keyCode, event);
}

void CEditDataName::HandleCommand(long command)
{
    switch (command) {
    case cmdCopy:
    case cmdCut:
        if (GetLength() == 0 || GetSelectionLength() == 0)
            return;
        CSimpEditText::HandleCommand(command);
        return;
    case cmdPaste: Paste(); return;
    default: CSimpEditText::HandleCommand(command); return;
    }
}

// Rebuilds the whole text rather than using the base class's paste, so that the limit holds.
// Pasting "WXYZ" over positions 2 to 4 of "abcdef" gives "abWXYZef" with the caret at 2 + 4 = 6.
// If the result is too long its tail is dropped, and the caret stops at the new end.
void CEditDataName::Paste()
{
    Handle scrap = NewHandle(0);
    if (!scrap)
        return;
    SInt32 offset = 0;
    const long size = GetScrap(scrap, FOUR_CHAR_CODE("TEXT"), &offset);
    std::string pasted;
    if (size > 0 && *scrap)
        pasted.assign(reinterpret_cast<const char*>(*scrap), std::size_t(size));
    DisposeHandle(scrap);
    if (size <= 0)
        return;
    std::int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    std::string text = GetTextAsString();
    // The range is forced into the text because string replace throws when its start lies past the
    // end; clamping the end from start upwards keeps the length from going negative.
    start = std::clamp<std::int32_t>(start, 0, std::int32_t(text.size()));
    end = std::clamp<std::int32_t>(end, start, std::int32_t(text.size()));
    text.replace(std::size_t(start), std::size_t(end - start), pasted);
    // The minimum lets resize only shorten; a larger size would pad the name with null characters.
    text.resize(std::min<std::size_t>(text.size(), std::size_t(kNameLimit)));
    SetTextPtr(text.data(), long(text.size()));
    const auto caret = std::int32_t(std::min<std::size_t>(std::size_t(start) + pasted.size(), text.size()));
    SetSelection(caret, caret);
    InvalidateFrame();
}

bool CEditDataName::ContainsGlobalPoint(Point global)
{
    // Needed first, since GlobalToLocal converts through the current port.
    Prepare();
    Point local = global;
    GlobalToLocal(&local);
    LongRect frame = frame_;
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    return PtInRect(local, &drawing);
}

// Handles one event and answers whether editing goes on. A click outside the field, Enter, Return
// or an event kind not listed here ends it.
bool CEditDataName::HandleLoopEvent(EventRecord& event)
{
    long sleep = 0;
    Idle(&sleep);
    switch (event.what) {
    case mouseDown:
        if (!ContainsGlobalPoint(event.where))
            return false;
        {
            Prepare();
            Point local = event.where;
            GlobalToLocal(&local);
            HandleClick(local, event.modifiers, event.when);
        }
        return true;
    case keyDown:
    case autoKey: {
        const auto character = static_cast<char>(event.message & charCodeMask);
        HandleKeyDown(character, std::uint8_t((event.message & keyCodeMask) >> 8), &event);
        return character != char(kEnterKey) && character != char(kReturnKey);
    }
    case updateEvt:
    case activateEvt:
    case diskEvt:
        // The loop holds control while a name is edited, so window updates and activations are
        // passed on from here; otherwise other windows would not be redrawn until the edit ended.
        if (gApplication && gApplication->GetSwitchboard())
            gApplication->GetSwitchboard()->RouteEvent(&event);
        return true;
    case mouseUp:
    case keyUp: return true;
    default: return false;
    }
}

void CEditDataName::RunEditLoop()
{
    editing_ = true;
    SelectWholeName();
    while (editing_) {
        EventRecord event{};
        if (!WaitNextEvent(everyEvent, &event, kNameLoopSleep, nullptr) || event.what == nullEvent) {
            long sleep = 0;
            // Idle time goes to the field on empty turns too, not only when an event arrives.
            Idle(&sleep);
            // Nothing more will come when no one can answer (the headless run): the edit ends
            // rather than waiting for ever.
            if (!EventAvail(everyEvent, &event) && !Platform::IsInteractive())
                editing_ = false;
            continue;
        }
        editing_ = HandleLoopEvent(event);
    }
    Prepare();
    // Collapses the selection to a caret, so the finished name is not left selected.
    SetSelection(1, 1);
}

// Runs the edit until it yields a name that is not empty: clearing the field and pressing Enter
// starts another round. The result is cut to the limit, also when the original name is handed
// back.
std::string RunNameEdit(CEditDataName& field, const std::string& name)
{
    field.SetName(name);
    (void)field.BecomeTarget(true);
    field.InvalidateWithOutline();
    for (;;) {
        field.RunEditLoop();
        if (!field.GetName().empty())
            return field.GetName();
        // An empty name is never taken; when no one is there to type another, the item keeps
        // the name it had.
        EventRecord next{};
        // EventAvail only looks at the queue, so events still waiting are left for another round
        // of the loop before the old name is returned.
        if (!Platform::IsInteractive() && !EventAvail(everyEvent, &next))
            return name.substr(0, std::size_t(CEditDataName::kNameLimit));
    }
}
