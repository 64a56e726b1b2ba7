/*
 * Resource lookups share one helper that swaps the current resource file around a callback, so the
 * functions built on it differ only in the call they wrap. The file name function draws on two
 * sources, the catalogue and the FSSpec, and falls back to the second when the catalogue gives an
 * empty name. The window class adds a hook to the framework's click handling.
 */
#include "Main/UIExtensions/ApplicationResources.h"

#include "Platform/LowMem.h"
#include "Platform/UI/Windows.h"

#include <cstring>

namespace {

// Refnum 0 answers for the application's container.
constexpr ResFileRefNum kApplicationFile = 0;

// The search starts at the application's file, so resource files opened after it cannot supply a
// resource of the same type and ID.
template <typename Lookup>
auto FromApplicationFile(Lookup lookup)
{
    const ResFileRefNum saved = CurResFile();
    UseResFile(kApplicationFile);
    auto result = lookup();
    UseResFile(saved);
    return result;
}

} // namespace

Handle GetApplicationResource(ResType type, ResID id)
{
    return FromApplicationFile([&] { return GetResource(type, id); });
}

Handle Get1ApplicationResource(ResType type, ResID id)
{
    return FromApplicationFile([&] { return Get1Resource(type, id); });
}

Handle GetNamedApplicationResource(ResType type, ConstStr255Param name)
{
    return FromApplicationFile([&] { return GetNamedResource(type, name); });
}

Handle GetApplicationIntlResource(short id)
{
    return FromApplicationFile([&] { return GetIntlResource(id); });
}

void GetApplicationIndString(Str255 text, short listID, short index)
{
    FromApplicationFile([&] {
        GetIndString(text, listID, index);
        // The helper stores what the lookup returns, so this void call needs a dummy value.
        return 0;
    });
}

OSErr GetLongFileName(const FSSpec* spec, Str255 name)
{
    // A caller that gets an error back finds an empty name.
    name[0] = 0;
    if (spec->name[0] >= 30) {
        FSRef ref;
        if (OSErr error = FSpMakeFSRef(spec, &ref); error != noErr)
            return error;
        HFSUniStr255 unicode{};
        if (OSErr error = FSGetCatalogInfo(&ref, 0, nullptr, &unicode, nullptr, nullptr); error != noErr)
            return error;
        if (unicode.length > 0) {
            const unsigned length = std::min<unsigned>(unicode.length, 255);
            for (unsigned i = 0; i < length; ++i) {
                const unsigned char low = static_cast<unsigned char>(unicode.unicode[i] & 0xFF);
                // U+0141 becomes 0x41, an "A", while U+010A has the low byte 10 and becomes "#".
                name[i + 1] = low < 32 ? '#' : low;
            }
            name[0] = static_cast<unsigned char>(length);
            return noErr;
        }
    }
    std::memcpy(name, spec->name, std::size_t(spec->name[0]) + 1);
    // The zero lets the characters be read as a C string too; a length of 255 leaves no room for
    // it.
    if (name[0] < 255)
        name[name[0] + 1] = 0;
    return noErr;
}

CWindow* GetPaneWindow(CPane* pane) { return pane ? pane->GetWindow() : nullptr; }

InterceptRightClickWindow::InterceptRightClickWindow(SInt16 windID, bool floating, CDirector* director)
    : CWindow(windID, floating, director)
{
    SetAcceptsClicks(true);
}

InterceptRightClickWindow::InterceptRightClickWindow(const Rect* bounds, CDirector* director)
    : CWindow(bounds, false, documentProc, false, true, director)
{
    SetAcceptsClicks(true);
}

void InterceptRightClickWindow::DispatchClick(EventRecord* event)
{
    // The window's own handling turns the event's point into window coordinates.
    const Point global = event->where;
    CWindow::DispatchClick(event);
    // The base handling has already run, so a control-click reaches the hook in addition to it,
    // not in its place.
    if (event->modifiers & controlKey)
        HandleRightClick(global);
}
