/*
 * Works out where windows and dialogs go: a rectangle is placed against another by a numeric code,
 * then shifted until it lies on one screen. The functions that take a list of screens do the
 * arithmetic, and their overloads without one pass in ActiveScreens, which describes a single main
 * screen. The setting gMainScreenOnly is shared by the screen lookups and changes both which
 * screen they choose and which bounds they answer. Dialogs are placed by changing the rectangle in
 * their loaded template, so this must happen before the dialog is made, as ExportingNotice does.
 */
#include "Main/UIExtensions/WindowPlacement.h"

#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

bool gMainScreenOnly = false;

// Widened before subtracting: from -32768 to 32767 is 65535, too much for 16 bits.
std::int32_t Width(const Rect& r) { return std::int32_t(r.right) - r.left; }
std::int32_t Height(const Rect& r) { return std::int32_t(r.bottom) - r.top; }

std::int64_t IntersectionArea(const Rect& a, const Rect& b)
{
    const std::int64_t w = std::int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const std::int64_t h = std::int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    // Both sides are tested because two negative ones would multiply to a positive area. An
    // overlap of 20 by 50 gives 1000; rectangles that merely touch give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

// Falls back to the first screen when none is marked main, and to null for an empty list. The
// pointer leads into the caller's vector and is good for as long as that is unchanged.
const ScreenDevice* MainScreen(const std::vector<ScreenDevice>& screens)
{
    for (const ScreenDevice& screen : screens)
        if (screen.isMain)
            return &screen;
    return screens.empty() ? nullptr : &screens.front();
}

SInt16 Clamp16(std::int32_t value) { return SInt16(std::clamp<std::int32_t>(value, -32768, 32767)); }

// Template words are stored high byte first.
std::int16_t ReadWord(const unsigned char* bytes) { return std::int16_t((bytes[0] << 8) | bytes[1]); }
void WriteWord(unsigned char* bytes, std::int16_t value)
{
    // The cast to unsigned keeps the sign out of the shift: 258 is stored as 1, 2 and -2 as 255,
    // 254.
    bytes[0] = static_cast<unsigned char>(std::uint16_t(value) >> 8);
    bytes[1] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace

std::vector<ScreenDevice> ActiveScreens()
{
    ScreenDevice main;
    main.bounds = Platform::ScreenBounds();
    main.available = main.bounds;
    // The available area leaves out the menu bar, while bounds keeps the whole screen.
    main.available.top = SInt16(main.available.top + Platform::kMenuBarHeight);
    main.isMain = true;
    return {main};
}

void SetMainScreenOnly(bool mainScreenOnly) { gMainScreenOnly = mainScreenOnly; }
bool MainScreenOnly() { return gMainScreenOnly; }

// Keeps the size and changes the position; the result may lie off the screen. Codes 1 and 3 to 6
// keep the centred left edge and choose a top, 7 to 9 set both, and any other code, 2 among them,
// centres both ways. With code 5, a reference bottom of 400 and a height of 100, the top is 350,
// so half the rectangle hangs below the reference.
Rect PlaceRectAgainst(const Rect& rect, const Rect& reference, std::int16_t code)
{
    const std::int32_t w = Width(rect), h = Height(rect);
    const std::int32_t centredLeft = (std::int32_t(reference.left) + reference.right - w) / 2;
    const std::int32_t centredTop = (std::int32_t(reference.top) + reference.bottom - h) / 2;
    std::int32_t top = centredTop, left = centredLeft;
    switch (code) {
    case 1: top = reference.top - h; break;
    case 3: top = reference.bottom + 16; break;
    case 4: top = reference.top; break;
    case 5: top = reference.bottom - h / 2; break;
    case 6: top = reference.bottom - h / 3; break;
    case 7:
        top = reference.top;
        left = reference.right + 5;
        break;
    case 8:
        top = reference.top;
        left = reference.left - w - 5;
        break;
    case 9:
        top = reference.bottom - 5 - h;
        left = reference.left + 5;
        break;
    default: break;
    }
    return Rect{Clamp16(top), Clamp16(left), Clamp16(top + h), Clamp16(left + w)};
}

bool GetScreenBoundsForRect(const Rect& rect, const std::vector<ScreenDevice>& screens, Rect* bounds, bool* isMain)
{
    const ScreenDevice* main = MainScreen(screens);
    const ScreenDevice* chosen = main;
    if (Width(rect) > 0 && Height(rect) > 0 && !gMainScreenOnly) {
        std::int64_t bestArea = 0;
        for (const ScreenDevice& screen : screens) {
            const std::int64_t area = IntersectionArea(rect, screen.bounds);
            // The comparison is strict, so a tie stays with the earlier screen, and a rectangle
            // that touches no screen keeps the main one chosen above.
            if (area > bestArea) {
                bestArea = area;
                chosen = &screen;
            }
        }
    }
    if (!chosen)
        return false;
    // Two kinds of answer: the full bounds for an empty rectangle or the main-screen-only setting,
    // otherwise the area without the menu bar. KeepRectOnScreen has to allow for both.
    if (Width(rect) <= 0 || Height(rect) <= 0 || gMainScreenOnly)
        *bounds = chosen->bounds;
    else
        *bounds = chosen->available;
    if (isMain)
        *isMain = chosen == main;
    return true;
}

void GetScreenBoundsForRect(const Rect& rect, Rect* bounds, bool* isMain)
{
    if (!GetScreenBoundsForRect(rect, ActiveScreens(), bounds, isMain))
        *bounds = Platform::ScreenBounds();
}

void GetScreenBoundsForWindow(WindowPtr window, Rect* bounds, bool* isMain)
{
    Rect structure{}, content{};
    if (!window || GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr ||
        GetWindowBounds(window, kWindowContentRgn, &content) != noErr) {
        // The empty rectangle leads to the main screen's full bounds, so the caller still gets a
        // usable answer for a window that cannot be measured.
        GetScreenBoundsForRect(Rect{}, bounds, isMain);
        return;
    }
    GetScreenBoundsForRect(Rect{SInt16(structure.top + 1), structure.left, content.bottom, structure.right}, bounds,
                           isMain);
}

// Counts screens from 1, with -1 for the largest, or for the main one under the main-screen-only
// setting, where 1 means the main one too. Any other index fails and leaves an empty rectangle.
// The bounds include the menu bar, which callers must take off themselves.
bool GetScreenBoundsByIndex(std::int32_t index, const std::vector<ScreenDevice>& screens, Rect* bounds, bool* isMain)
{
    *bounds = Rect{};
    const ScreenDevice* main = MainScreen(screens);
    const ScreenDevice* chosen = nullptr;
    if (gMainScreenOnly) {
        if (index == -1 || index == 1)
            chosen = main;
    } else if (index == -1) {
        std::int64_t bestArea = -1;
        for (const ScreenDevice& screen : screens) {
            const std::int64_t area = std::int64_t(Width(screen.bounds)) * Height(screen.bounds);
            if (area > bestArea) {
                bestArea = area;
                chosen = &screen;
            }
        }
    } else if (index >= 1 && std::size_t(index) <= screens.size()) {
        chosen = &screens[std::size_t(index) - 1];
    }
    if (!chosen)
        return false;
    *bounds = chosen->bounds;
    if (isMain)
        *isMain = chosen == main;
    return true;
}

bool GetScreenBoundsByIndex(std::int32_t index, Rect* bounds, bool* isMain)
{
    return GetScreenBoundsByIndex(index, ActiveScreens(), bounds, isMain);
}

// Shifts the rectangle without resizing it. The answer is true when it was moved, so false covers
// both a rectangle that already fits and a list with no screens.
bool KeepRectOnScreen(Rect* rect, const std::vector<ScreenDevice>& screens)
{
    Rect bounds{};
    bool isMain = false;
    if (!GetScreenBoundsForRect(*rect, screens, &bounds, &isMain))
        return false;
    // The full bounds come back for the main-screen-only setting and for empty rectangles; the
    // menu bar is never a place for a window.
    if (isMain && bounds.top < Platform::kMenuBarHeight + MainScreen(screens)->bounds.top)
        bounds.top = SInt16(MainScreen(screens)->bounds.top + Platform::kMenuBarHeight);
    // A margin of 10 pixels is kept on each side.
    const std::int32_t top = bounds.top + 10, left = bounds.left + 10;
    const std::int32_t bottom = bounds.bottom - 10, right = bounds.right - 10;
    std::int32_t dh = 0, dv = 0;
    // Right and bottom are corrected first, then left and top, which win when the rectangle is too
    // large. On a screen from 0 to 800, a rectangle from 700 to 900 moves by -110 to 590 to 790.
    // One from 0 to 1000 would first move by -210, but its left edge then sets the shift to 10, so
    // the overhang is on the right.
    if (rect->right > right)
        dh = right - rect->right;
    if (rect->bottom > bottom)
        dv = bottom - rect->bottom;
    if (rect->left + dh < left)
        dh = left - rect->left;
    if (rect->top + dv < top)
        dv = top - rect->top;
    if (dh == 0 && dv == 0)
        return false;
    *rect = Rect{Clamp16(rect->top + dv), Clamp16(rect->left + dh), Clamp16(rect->bottom + dv), Clamp16(rect->right + dh)};
    return true;
}

bool KeepRectOnScreen(Rect* rect) { return KeepRectOnScreen(rect, ActiveScreens()); }

bool KeepWindowOnScreen(WindowPtr window)
{
    Rect content{};
    if (!window || GetWindowBounds(window, kWindowContentRgn, &content) != noErr)
        return false;
    if (!KeepRectOnScreen(&content))
        return false;
    // Moves the content's corner and leaves the window's place in the stacking order alone.
    MoveWindow(window, content.left, content.top, false);
    return true;
}

bool PlaceRectByCode(Rect* rect, WindowPtr parent, std::int16_t code)
{
    Rect reference{};
    if (!parent || GetWindowBounds(parent, kWindowContentRgn, &reference) != noErr)
        reference = Platform::ScreenBounds();
    *rect = PlaceRectAgainst(*rect, reference, code);
    // The answer tells whether the placed rectangle had to be shifted to fit, not whether placing
    // it worked.
    return KeepRectOnScreen(rect);
}

void PositionRectInWindow(Rect* rect, WindowPtr window, std::int16_t code)
{
    (void)PlaceRectByCode(rect, window, code);
    (void)FitRectToScreen(rect, window ? GetWindowPort(window) : nullptr);
}

void PlaceWindowOnMainScreen(CWindow* window, std::int16_t code)
{
    if (!window)
        return;
    Rect bounds{};
    if (GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &bounds) != noErr)
        return;
    // With no window given, the code is applied against the whole screen.
    PositionRectInWindow(&bounds, nullptr, code);
    window->MoveTo(bounds.left, bounds.top);
    window->MoveOntoScreen();
}

// Answers the content rectangle with which the window, frame included, fills a screen: layout 1
// takes the top third, 2 the lower two thirds, and any other value the whole height. It can
// briefly show and hide the window to measure its frame.
bool ComputeWindowFillRect(WindowPtr window, std::int32_t screenIndex, std::int16_t layout, Rect* rect)
{
    if (!window || !rect)
        return false;
    Rect structure{}, content{};
    (void)GetWindowBounds(window, kWindowStructureRgn, &structure);
    if (structure.bottom <= structure.top) {
        // A window never shown has no frame yet: show it once far off the screen so that the
        // platform lays its frame out, then put it back.
        Rect before{};
        (void)GetWindowBounds(window, kWindowContentRgn, &before);
        MoveWindow(window, 25000, 25000, false);
        ShowWindow(window);
        HideWindow(window);
        MoveWindow(window, before.left, before.top, false);
        (void)GetWindowBounds(window, kWindowStructureRgn, &structure);
    }
    (void)GetWindowBounds(window, kWindowContentRgn, &content);
    Rect screen{};
    bool isMain = false;
    if (!GetScreenBoundsByIndex(screenIndex, &screen, &isMain))
        return false;
    // The lookup by index answers full bounds, so the menu bar is taken off here.
    if (isMain)
        screen.top = SInt16(screen.top + Platform::kMenuBarHeight);
    InsetRect(&screen, 3, 3);
    // The frame's thickness at the sides and bottom is the distance between the structure and
    // content edges; taking it off leaves room for the frame on the screen.
    screen.left = SInt16(screen.left + (content.left - structure.left));
    screen.right = SInt16(screen.right - (structure.right - content.right));
    screen.bottom = SInt16(screen.bottom - (structure.bottom - content.bottom));
    // The split is made before the title bar is taken off, since each part needs room for its own.
    // From 23 to 623 the height is 600, and both layouts divide at 223. A title bar of 22 then
    // puts the content's top at 45 for layout 1 and at 245 for layout 2.
    const std::int32_t height = screen.bottom - screen.top;
    if (layout == 1)
        screen.bottom = SInt16(screen.bottom - 2 * height / 3);
    else if (layout == 2)
        screen.top = SInt16(screen.top + height / 3);
    screen.top = SInt16(screen.top + (content.top - structure.top));
    (void)FitRectToScreen(&screen, GetWindowPort(window));
    *rect = screen;
    return true;
}

// Changes the placement of a dialog that has yet to be made. The template must begin with its
// bounds as four words: top, left, bottom, right. The new bounds go into the loaded resource, not
// the file, and are used by a dialog made from it afterwards.
void PositionDialogResource(ResType type, std::int16_t id, WindowPtr parent, std::int16_t code)
{
    // The template is read afresh so that an earlier placement held in memory is not compounded.
    if (Handle cached = GetResource(type, id))
        ReleaseResource(cached);
    Handle resource = GetResource(type, id);
    if (!resource || GetHandleSize(resource) < 8)
        return;
    // The block may move in memory unless locked, and bytes points straight into it.
    HLock(resource);
    auto* bytes = reinterpret_cast<unsigned char*>(*resource);
    Rect bounds{ReadWord(bytes), ReadWord(bytes + 2), ReadWord(bytes + 4), ReadWord(bytes + 6)};
    PlaceRectByCode(&bounds, parent, code);
    WriteWord(bytes, bounds.top);
    WriteWord(bytes + 2, bounds.left);
    WriteWord(bytes + 4, bounds.bottom);
    WriteWord(bytes + 6, bounds.right);
    HUnlock(resource);
}

// Items count from 1. A null info is allowed and makes this a plain test of whether the item
// exists.
bool GetDITLItemInfo(std::int16_t ditlId, std::int16_t itemNumber, DitlItemInfo* info)
{
    Handle list = GetResource(FOUR_CHAR_CODE("DITL"), ditlId);
    if (!list || itemNumber < 1)
        return false;
    std::vector<DialogItemRecord> items;
    std::vector<std::string> texts;
    std::vector<SInt16> resourceIds;
    HLock(list);
    const bool parsed = Platform::ParseItemList(reinterpret_cast<const unsigned char*>(*list),
                                                std::size_t(GetHandleSize(list)), &items, &texts, &resourceIds);
    HUnlock(list);
    if (!parsed || std::size_t(itemNumber) > items.size())
        return false;
    if (info) {
        const std::size_t k = std::size_t(itemNumber) - 1;
        info->type = items[k].type;
        info->rect = items[k].rect;
        // The texts and words come in lists of their own, so each index is checked, with an empty
        // text or 0 when there is no entry.
        info->text = k < texts.size() ? texts[k] : std::string();
        info->firstWord = k < resourceIds.size() ? resourceIds[k] : 0;
    }
    return true;
}

// Puts up a notice that stays for as long as this object lives. If the dialog cannot be made, the
// constructor returns quietly and the object shows nothing.
ExportingNotice::ExportingNotice(const std::string& fileName)
{
    constexpr std::int16_t kNotice = 1026, kStatusItem = 3, kProgressTexts = 132;
    Str255 exporting{}, name{};
    const std::string what = "Exporting...";
    exporting[0] = std::uint8_t(what.size());
    std::copy(what.begin(), what.end(), exporting + 1);
    // A Str255 holds a length byte and at most 255 characters, so a longer name is cut.
    const std::string shown = fileName.substr(0, 255);
    name[0] = std::uint8_t(shown.size());
    std::copy(shown.begin(), shown.end(), name + 1);
    // Sets the texts that replace ^0 and ^1 in the dialog's items, so it has to come before the
    // dialog is drawn.
    ParamText(exporting, name, nullptr, nullptr);
    // Comes before GetNewDialog, which reads its position from the template changed here. Code 2
    // with no parent centres the notice on the screen.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kNotice, nullptr, 2);
    // A window pointer of -1 puts the dialog in front of the others.
    dialog_ = GetNewDialog(kNotice, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog_)
        return;
    Str255 status{};
    GetIndString(status, kProgressTexts, 1);
    SInt16 type = 0;
    Handle item = nullptr;
    Rect box{};
    GetDialogItem(dialog_, kStatusItem, &type, &item, &box);
    // An empty status string leaves the item's text from the template in place.
    if (item && status[0] > 0)
        SetDialogItemText(item, status);
    // The template keeps the notice hidden until its texts are in.
    ShowWindow(GetDialogWindow(dialog_));
    // Drawn here directly, because the export does not return to an event loop that would send an
    // update.
    DrawDialog(dialog_);
    // The export keeps the main thread: a look at the queue lets the window system show it.
    EventRecord pending{};
    (void)EventAvail(0, &pending);
}

ExportingNotice::~ExportingNotice()
{
    // Null when the constructor could not make the dialog.
    if (dialog_)
        DisposeDialog(dialog_);
}
