// The X server's answers for the process roads over one connection of the test program's own.
#include "Main/App/tests/XServerQuestions.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace XServerQuestions {

namespace {

// The one connection, opened at the first question and kept for the program's life. A window
// asked about may go meanwhile: the error that brings is an answer of none here, not the end of
// the program (Xlib's own handler ends it).
Display* questionsDisplay()
{
    static Display* const display = [] {
        Display* opened = XOpenDisplay(nullptr);
        if (opened)
            XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        return opened;
    }();
    return display;
}

std::mutex& questionsLock()
{
    static std::mutex lock;
    return lock;
}

// xdotool's decimal window number as an X window; 0 when it is none.
::Window windowOfNumber(const std::string& window)
{
    if (window.empty())
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long number = std::strtoul(window.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' ? ::Window(number) : 0;
}

// A window's text property as its bytes; empty when it is not there or holds no text.
std::string propertyBytes(Display* display, ::Window window, Atom property, Atom wantedType)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    std::string bytes;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, wantedType, &type, &format, &items, &after, &value) == Success
        && value && format == 8 && (wantedType == AnyPropertyType || type == wantedType))
        bytes.assign(reinterpret_cast<const char*>(value), items);
    if (value)
        XFree(value);
    return bytes;
}

bool sameLettersIgnoringCase(const std::string& left, const std::string& right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t at = 0; at < left.size(); ++at) {
        unsigned char a = static_cast<unsigned char>(left[at]), b = static_cast<unsigned char>(right[at]);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

bool namedSo(Display* display, ::Window window, const std::string& title, Atom netName, Atom utf8)
{
    std::string name = propertyBytes(display, window, netName, utf8);
    if (name.empty())
        name = propertyBytes(display, window, XA_WM_NAME, AnyPropertyType);
    return sameLettersIgnoringCase(name, title);
}

// One level's matches first, then each child's own levels, in the tree's order. A window that is
// not viewable has no viewable window under it (viewable means mapped with every ancestor
// mapped), so its part of the tree is left unasked: each question is a round trip to the server,
// and most of a program's windows (hidden dialogs, their parts) are unmapped.
void collectShownNamed(Display* display, ::Window under, const std::string& title, Atom netName, Atom utf8,
                       std::vector<std::string>& found)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return;
    std::vector<::Window> viewable;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            viewable.push_back(children[i]);
    }
    if (children)
        XFree(children);
    for (::Window window : viewable)
        if (namedSo(display, window, title, netName, utf8))
            found.push_back(std::to_string(window));
    for (::Window window : viewable)
        collectShownNamed(display, window, title, netName, utf8, found);
}

}  // namespace

std::vector<std::string> shownWindowsNamed(const std::string& title)
{
    const std::lock_guard held(questionsLock());
    Display* display = questionsDisplay();
    std::vector<std::string> found;
    if (!display)
        return found;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False), utf8 = XInternAtom(display, "UTF8_STRING", False);
    // A window that goes during the walk is an error the handler above takes as "not there", as
    // xdotool's own walk skips it.
    collectShownNamed(display, DefaultRootWindow(display), title, netName, utf8, found);
    return found;
}

std::optional<std::pair<int, int>> pointerPlace()
{
    const std::lock_guard held(questionsLock());
    Display* display = questionsDisplay();
    if (!display)
        return std::nullopt;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
        return std::nullopt;
    return std::pair{rootX, rootY};
}

std::optional<std::pair<int, int>> windowPlace(const std::string& window)
{
    const std::lock_guard held(questionsLock());
    Display* display = questionsDisplay();
    const ::Window asked = windowOfNumber(window);
    if (!display || !asked)
        return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, asked, &attributes))
        return std::nullopt;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, asked, &root, &parent, &children, &count))
        return std::nullopt;
    if (children)
        XFree(children);
    if (parent == attributes.root)
        return std::pair{attributes.x, attributes.y};
    // xdotool takes the window's place in its parent as a point of the window itself: its corner
    // on the screen and its offset in the frame, added.
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, asked, attributes.root, attributes.x, attributes.y, &x, &y, &child))
        return std::nullopt;
    return std::pair{x, y};
}

std::optional<std::array<long, 4>> frameExtents(const std::string& window)
{
    const std::lock_guard held(questionsLock());
    Display* display = questionsDisplay();
    const ::Window asked = windowOfNumber(window);
    if (!display || !asked)
        return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, asked, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after, &value) != Success)
        return std::nullopt;
    std::optional<std::array<long, 4>> found;
    // Format 32 items come as longs, whatever a long's size.
    if (value && type == XA_CARDINAL && format == 32 && items == 4) {
        const long* numbers = reinterpret_cast<const long*>(value);
        found = std::array<long, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    if (value)
        XFree(value);
    return found;
}

bool nameIsEmpty(const std::string& window)
{
    const std::lock_guard held(questionsLock());
    Display* display = questionsDisplay();
    const ::Window asked = windowOfNumber(window);
    if (!display || !asked)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, asked, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &items, &after, &value) != Success)
        return false;
    if (value)
        XFree(value);
    // A property that is not there comes back as the type None.
    return type != 0 && items == 0 && after == 0;
}

}  // namespace XServerQuestions
