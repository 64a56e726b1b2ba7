// The X server's answers for the process roads over one connection of the test program's own.
#include "Main/App/tests/XServerQuestions.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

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

}  // namespace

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
