// Geometry, screens, strings, fonts, keys, memory helpers and the callback sort.
#include "Main/Framework/FrameworkUtilities.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Menus.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

SInt16 clamp16(std::int32_t value) { return SInt16(std::clamp<std::int32_t>(value, -32768, 32767)); }

struct WindowRegistry {
    std::map<SInt32, CWindow*> bySerial;
    SInt32 nextSerial = 1;
};

WindowRegistry& windowRegistry()
{
    static WindowRegistry* r = [] {
        auto* created = new WindowRegistry;
        Platform::AddResetHook([] { windowRegistry().bySerial.clear(); });
        return created;
    }();
    return *r;
}

struct SystemFont {
    SInt16 family = systemFont;
    SInt16 size = 12;
    long spaceExtra = 0;
};

SystemFont& systemFontState()
{
    static SystemFont font;
    return font;
}

}  // namespace

void QDPointToLongPoint(Point qdPoint, LongPoint* longPoint) { *longPoint = LongPoint{qdPoint.v, qdPoint.h}; }
void LongPointToQDPoint(const LongPoint* longPoint, Point* qdPoint) { *qdPoint = Point{clamp16(longPoint->v), clamp16(longPoint->h)}; }
void SetLongPoint(LongPoint* point, std::int32_t h, std::int32_t v) { *point = LongPoint{v, h}; }
bool EqualLongPoint(const LongPoint* a, const LongPoint* b) { return a->v == b->v && a->h == b->h; }
void QDRectToLongRect(const Rect* qdRect, LongRect* longRect) { *longRect = LongRect{qdRect->top, qdRect->left, qdRect->bottom, qdRect->right}; }
void LongRectToQDRect(const LongRect* longRect, Rect* qdRect)
{
    *qdRect = Rect{clamp16(longRect->top), clamp16(longRect->left), clamp16(longRect->bottom), clamp16(longRect->right)};
}
void SetLongRect(LongRect* rect, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) { *rect = LongRect{top, left, bottom, right}; }
void OffsetLongRect(LongRect* rect, std::int32_t dh, std::int32_t dv)
{
    rect->left += dh;
    rect->right += dh;
    rect->top += dv;
    rect->bottom += dv;
}
void InsetLongRect(LongRect* rect, std::int32_t dh, std::int32_t dv)
{
    rect->left += dh;
    rect->right -= dh;
    rect->top += dv;
    rect->bottom -= dv;
}
bool SectLongRect(const LongRect* a, const LongRect* b, LongRect* out)
{
    // The result keeps its values even when empty.
    *out = LongRect{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom), std::min(a->right, b->right)};
    return !EmptyLongRect(out);
}
void UnionLongRect(const LongRect* a, const LongRect* b, LongRect* out)
{
    *out = LongRect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom), std::max(a->right, b->right)};
}
bool EmptyLongRect(const LongRect* rect) { return rect->top >= rect->bottom || rect->left >= rect->right; }
bool EqualLongRect(const LongRect* a, const LongRect* b)
{
    return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}
bool PtInLongRect(const LongPoint* point, const LongRect* rect)
{
    return point->h >= rect->left && point->h < rect->right && point->v >= rect->top && point->v < rect->bottom;
}
void PinInLongRect(const LongRect* rect, LongPoint* point)
{
    point->h = std::clamp(point->h, rect->left, std::max(rect->left, rect->right));
    point->v = std::clamp(point->v, rect->top, std::max(rect->top, rect->bottom));
}

CWindow* FindWindowObject(WindowPtr platformWindow)
{
    if (!platformWindow || GetWindowKind(platformWindow) != kFrameworkWindowKind)
        return nullptr;
    auto& map = windowRegistry().bySerial;
    auto it = map.find(GetWRefCon(platformWindow));
    return it == map.end() ? nullptr : it->second;
}

void RegisterWindowObject(WindowPtr platformWindow, CWindow* window)
{
    if (!platformWindow || !window)
        return;
    SInt32 serial = windowRegistry().nextSerial++;
    windowRegistry().bySerial[serial] = window;
    SetWindowKind(platformWindow, kFrameworkWindowKind);
    SetWRefCon(platformWindow, serial);
}

void UnregisterWindowObject(CWindow* window)
{
    auto& map = windowRegistry().bySerial;
    for (auto it = map.begin(); it != map.end();)
        it = it->second == window ? map.erase(it) : std::next(it);
}

void GetScreenPositioningBounds(Rect* rect)
{
    Rect screen = Platform::ScreenBounds();
    screen.top = SInt16(screen.top + Platform::kMenuBarHeight);
    *rect = screen;
}

void GetWindowFrameWidths(WindowFrameWidths* widths, GrafPtr port)
{
    *widths = WindowFrameWidths{0, 0, 0, 0};
    WindowPtr window = GetWindowFromPort(port);
    Rect structure, content;
    if (!window || GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr || GetWindowBounds(window, kWindowContentRgn, &content) != noErr)
        return;
    *widths = WindowFrameWidths{SInt16(content.top - structure.top), SInt16(content.left - structure.left),
                                SInt16(structure.bottom - content.bottom), SInt16(structure.right - content.right)};
}

bool ConstrainRectToBounds(Rect* rect, const Rect* bounds)
{
    bool changed = false;
    SInt16 boundsWidth = SInt16(bounds->right - bounds->left), boundsHeight = SInt16(bounds->bottom - bounds->top);
    if (rect->right - rect->left > boundsWidth) {
        rect->right = SInt16(rect->left + boundsWidth);
        changed = true;
    }
    if (rect->bottom - rect->top > boundsHeight) {
        rect->bottom = SInt16(rect->top + boundsHeight);
        changed = true;
    }
    if (rect->bottom > bounds->bottom) {
        OffsetRect(rect, 0, SInt16(bounds->bottom - rect->bottom));
        changed = true;
    }
    if (rect->top < bounds->top) {
        OffsetRect(rect, 0, SInt16(bounds->top - rect->top));
        changed = true;
    }
    if (rect->right > bounds->right) {
        OffsetRect(rect, SInt16(bounds->right - rect->right), 0);
        changed = true;
    }
    if (rect->left < bounds->left) {
        OffsetRect(rect, SInt16(bounds->left - rect->left), 0);
        changed = true;
    }
    return changed;
}

bool FitRectToScreen(Rect* rect, GrafPtr port)
{
    Rect bounds;
    GetScreenPositioningBounds(&bounds);
    WindowFrameWidths frame;
    GetWindowFrameWidths(&frame, port);
    bounds.top = SInt16(bounds.top + frame.top + 3);
    bounds.left = SInt16(bounds.left + frame.left + 3);
    bounds.bottom = SInt16(bounds.bottom - frame.bottom - 3);
    bounds.right = SInt16(bounds.right - frame.right - 3);
    return ConstrainRectToBounds(rect, &bounds);
}

bool FitWindowRectToScreen(WindowPtr window, Rect* rect) { return FitRectToScreen(rect, GetWindowPort(window)); }

Handle GetResourceOrThrow(ResType type, SInt16 id, Size minimumSize)
{
    Handle h = GetResource(type, id);
    if (!h) {
        OSErr error = ResError();
        throw CException(error != noErr ? error : -192);
    }
    if (GetHandleSize(h) < minimumSize)
        throw CException(-192);
    return h;
}

SInt16 CenterWindowTemplate(ResType resourceType, SInt16 id)
{
    Handle h = GetResourceOrThrow(resourceType, id, Size(sizeof(Rect)));
    auto* bytes = reinterpret_cast<unsigned char*>(*h);
    auto word = [&](int at) { return SInt16((bytes[at] << 8) | bytes[at + 1]); };
    auto put = [&](int at, SInt16 value) {
        bytes[at] = static_cast<unsigned char>((UInt16(value) >> 8) & 0xFF);
        bytes[at + 1] = static_cast<unsigned char>(UInt16(value) & 0xFF);
    };
    SInt16 top = word(0), left = word(2), bottom = word(4), right = word(6);
    Rect screen = Platform::ScreenBounds();
    SInt16 width = SInt16(right - left), height = SInt16(bottom - top);
    SInt16 newLeft = SInt16((screen.right + left - right) / 2);
    SInt16 newTop = SInt16(std::max<int>((screen.bottom + top - bottom) / 3, Platform::kMenuBarHeight + 1));
    put(0, newTop);
    put(2, newLeft);
    put(4, SInt16(newTop + height));
    put(6, SInt16(newLeft + width));
    return newTop;
}

void CStringToPString(Str255 pascalOut, const char* cString)
{
    std::memset(pascalOut, 0, 256);
    if (!cString)
        return;
    std::size_t length = std::min<std::size_t>(std::strlen(cString), 255);
    pascalOut[0] = static_cast<unsigned char>(length);
    std::memcpy(pascalOut + 1, cString, length);
}

void CopyPString(ConstStr255Param source, Str255 destination) { std::memmove(destination, source, std::size_t(source[0]) + 1); }
void CopyPStringTo(Str255 destination, ConstStr255Param source) { CopyPString(source, destination); }

void AppendPString(Str255 destination, ConstStr255Param source)
{
    std::size_t room = 255 - destination[0];
    std::size_t count = std::min<std::size_t>(room, source[0]);
    std::memmove(destination + 1 + destination[0], source + 1, count);
    destination[0] = static_cast<unsigned char>(destination[0] + count);
}

ConstStringPtr EmptyPString()
{
    static const unsigned char empty[1] = {0};
    return empty;
}

SInt16 GetFontNumberByName(ConstStr255Param name)
{
    if (!name)
        return -1;
    SInt16 number = 0;
    GetFNum(name, &number);
    if (number == 0) {
        Str255 systemName;
        GetFontName(systemFont, systemName);
        // The system font's own number is 0: a name that is the system font's counts as found.
        number = EqualString(name, systemName, false, false) ? 0 : -1;
    }
    if (number != -1)
        return number;
    // The font menu is built once and kept.
    static MenuHandle fontMenu = nullptr;
    if (!fontMenu || !IsValidHandle(reinterpret_cast<Handle>(fontMenu))) {
        fontMenu = NewMenu(SInt16(32000), reinterpret_cast<const unsigned char*>("\x04" "FONT"));
        AppendResMenu(fontMenu, FOUR_CHAR_CODE("FONT"));
    }
    std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
    for (UInt16 item = 1; item <= CountMenuItems(fontMenu); ++item) {
        Str255 itemName;
        GetMenuItemText(fontMenu, SInt16(item), itemName);
        std::string text(reinterpret_cast<const char*>(itemName + 1), itemName[0]);
        if (text.find(wanted) != std::string::npos || wanted.find(text) != std::string::npos) {
            SInt16 found = 0;
            GetFNum(itemName, &found);
            return found;
        }
    }
    return -1;
}

SInt16 GetFontNumberFromCString(const char* name)
{
    Str255 pascalName;
    CStringToPString(pascalName, name);
    return GetFontNumberByName(pascalName);
}

SInt16 GetFontNumberSimple(const char* name)
{
    Str255 pascalName;
    CStringToPString(pascalName, name);
    SInt16 number = 0;
    GetFNum(pascalName, &number);
    return number;
}

void GetSystemFont(SInt16* family, SInt16* size)
{
    if (family)
        *family = systemFontState().family;
    if (size)
        *size = systemFontState().size;
}

void SetSystemFont(SInt16 family, SInt16 size)
{
    SystemFont& font = systemFontState();
    if (font.family == family && font.size == size)
        return;
    font.family = family;
    font.size = size;
    font.spaceExtra = -1;  // measurement is refreshed
}

void PrepareSystemFontChange() {}

bool IsKeyPressed(UInt16 keyCode)
{
    if (keyCode > 127)
        return false;
    KeyMap keys;
    GetKeys(keys);
    return (keys[keyCode / 32] >> (keyCode % 32)) & 1u;
}

bool IsCommandPeriod(const EventRecord* event)
{
    if (!event || (event->what != keyDown && event->what != autoKey) || !(event->modifiers & cmdKey))
        return false;
    // No keyboard layout is loaded here: the event's own character is tested.
    return (event->message & charCodeMask) == '.';
}

bool CommandPeriodPending()
{
    EventRecord event;
    if (!EventAvail(keyDownMask | autoKeyMask, &event) || !IsCommandPeriod(&event))
        return false;
    FlushEvents(keyDownMask, 0);
    return true;
}

Handle NewBlock(Size size) { return NewHandle(size); }
void SetBlockSize(Handle block, Size size) { SetHandleSize(block, size); }

void DisposeBlockAndClear(Handle* blockVariable)
{
    if (!blockVariable || !*blockVariable)
        return;
    Handle block = *blockVariable;
    *blockVariable = nullptr;
    DisposeHandle(block);
}

void ReleaseResourceAndClear(Handle* resourceVariable)
{
    if (!resourceVariable || !*resourceVariable)
        return;
    Handle resource = *resourceVariable;
    *resourceVariable = nullptr;
    // Handles that are no resource, or that belong to the system files, are left alone.
    if (HomeResFile(resource) > 1)
        ReleaseResource(resource);
}

namespace {

void sortRange(long first, long last, long (*compare)(long, long, void*), void (*swap)(long, long, void*), void* data)
{
    while (last > first) {
        if (last - first <= 10) {
            // Small ranges: adjacent-exchange passes, each moving the largest to the end.
            for (long end = last; end > first; --end)
                for (long i = first; i < end; ++i)
                    if (compare(i, i + 1, data) > 0)
                        swap(i, i + 1, data);
            return;
        }
        long pivot = (first + last) / 2;
        long i = first, j = last;
        while (i <= j) {
            while (compare(i, pivot, data) < 0)
                ++i;
            while (compare(j, pivot, data) > 0)
                --j;
            if (i <= j) {
                if (i != j) {
                    swap(i, j, data);
                    // The pivot moved with the swap: follow it.
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                }
                ++i;
                --j;
            }
        }
        sortRange(first, j, compare, swap, data);
        first = i;
    }
}

}  // namespace

void SortByCallbacks(long count, long (*compare)(long i, long j, void* data), void (*swap)(long i, long j, void* data), void* data)
{
    if (count > 1 && compare && swap)
        sortRange(0, count - 1, compare, swap, data);
}

void ConstructionDoneHook() {}
