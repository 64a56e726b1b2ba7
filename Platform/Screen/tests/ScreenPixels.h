// The screen as the X server shows it, for process tests that judge a window by what a person
// sees: where a top-level window lies and how many colours its pixels have on the screen (a
// window that is mapped but never drawn shows one colour, black or its frame's background). The
// program's own picture of a window cannot tell: it paints the window again for the picture.
// Include it after every other header: Xlib's macros (None, Bool, Status...) are taken back at
// its end, but its declarations stay.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <chrono>
#include <csignal>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ScreenPixels {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

class XScreen {
public:
    XScreen() : display_(XOpenDisplay(nullptr))
    {
        // A window may go between finding it and asking about it: that is no failure here.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XScreen()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool open() const { return display_ != nullptr; }

    // The viewable window whose name is exactly `title` (the program's own window, inside the
    // window manager's frame), or 0.
    unsigned long find(const std::string& title) { return findUnder(DefaultRootWindow(display_), title, 0); }
    // Every viewable window of the program whose name is exactly `title`, the top of the stack
    // first: several untitled ones (a notice and an alert) can be up together.
    std::vector<unsigned long> findEvery(const std::string& title)
    {
        std::vector<unsigned long> found;
        collectUnder(DefaultRootWindow(display_), title, 0, found);
        return found;
    }

    // Gives the keysym named `name` ("eacute") a key of its own on a keycode the keyboard leaves
    // unused, unless a key has it already. xdotool types a character the keyboard lacks by binding
    // it to a key for that one press and taking the binding back at once, and a program that reads
    // the press after the binding has gone (on a loaded machine) gets no character: a binding that
    // stays leaves no such race.
    bool bindKeysym(const std::string& name)
    {
        const KeySym wanted = XStringToKeysym(name.c_str());
        if (wanted == NoSymbol)
            return false;
        if (XKeysymToKeycode(display_, wanted) != 0)
            return true;
        int low = 0, high = 0;
        XDisplayKeycodes(display_, &low, &high);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display_, KeyCode(low), high - low + 1, &perCode);
        if (!map)
            return false;
        int spare = 0;
        for (int code = high; code >= low && spare == 0; --code) {
            bool unused = true;
            for (int level = 0; level < perCode; ++level)
                unused = unused && map[(code - low) * perCode + level] == NoSymbol;
            if (unused)
                spare = code;
        }
        XFree(map);
        if (spare == 0)
            return false;
        KeySym both[2] = {wanted, wanted};
        XChangeKeyboardMapping(display_, spare, 2, both, 1);
        XSync(display_, False);
        return true;
    }

    // Where the window's inside lies on the screen; false when it is not viewable.
    bool place(unsigned long window, Area* area)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
            return false;
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        *area = Area{x, y, attributes.width, attributes.height};
        return true;
    }

    // How many colours the screen shows in the area (every `step`th pixel each way), up to `enough`.
    int colours(const Area& area, int step = 3, int enough = 8)
    {
        const int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
        const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
        const int left = std::max(area.x, 0), top = std::max(area.y, 0);
        const int width = std::min(area.x + area.width, screenWidth) - left;
        const int height = std::min(area.y + area.height, screenHeight) - top;
        if (width <= 0 || height <= 0)
            return 0;
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), left, top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return 0;
        std::set<unsigned long> seen;
        for (int y = 0; y < height && int(seen.size()) < enough; y += step)
            for (int x = 0; x < width && int(seen.size()) < enough; x += step)
                seen.insert(image->f.get_pixel(image, x, y));
        image->f.destroy_image(image);
        return int(seen.size());
    }

    // The screen's pixels of an area wholly on the screen, row by row (0xRRGGBB); empty otherwise.
    std::vector<unsigned long> pixels(const Area& area)
    {
        std::vector<unsigned long> found;
        if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0)
            return found;
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, unsigned(area.width), unsigned(area.height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return found;
        // Written by index: the roads run in a build without optimisation, where a push_back a
        // pixel took more than reading the screen.
        found.resize(std::size_t(area.width) * std::size_t(area.height));
        unsigned long* out = found.data();
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                *out++ = image->f.get_pixel(image, x, y) & 0xFFFFFF;
        image->f.destroy_image(image);
        return found;
    }

    // Whether the first window stands above the second on the screen: the window manager's frames
    // around them, in the stack of the root's children (the bottom first).
    bool stacksAbove(unsigned long upper, unsigned long lower)
    {
        const ::Window root = DefaultRootWindow(display_);
        const ::Window upperFrame = topLevelOf(upper), lowerFrame = topLevelOf(lower);
        ::Window rootAgain = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!upperFrame || !lowerFrame || !XQueryTree(display_, root, &rootAgain, &parent, &children, &count))
            return false;
        int upperAt = -1, lowerAt = -1;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == upperFrame)
                upperAt = int(i);
            if (children[i] == lowerFrame)
                lowerAt = int(i);
        }
        if (children)
            XFree(children);
        return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
    }

private:
    // The root's child that holds the window (the window manager's frame around it), or 0.
    ::Window topLevelOf(::Window window)
    {
        const ::Window root = DefaultRootWindow(display_);
        for (int depth = 0; window && depth < 8; ++depth) {
            ::Window rootAgain = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, window, &rootAgain, &parent, &children, &count))
                return 0;
            if (children)
                XFree(children);
            if (parent == root)
                return window;
            window = parent;
        }
        return 0;
    }

    // A program's own top-level windows carry a class (the window manager's frames do not), and
    // an untitled one (an alert) an empty name.
    bool programWindowNamed(::Window window, const std::string& title)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        const Atom wmClass = XInternAtom(display_, "WM_CLASS", 0);
        if (XGetWindowProperty(display_, window, wmClass, 0, 64, 0, AnyPropertyType, &type, &format, &items, &after, &value) != 0 || !value)
            return false;
        XFree(value);
        char* name = nullptr;
        const bool named = XFetchName(display_, window, &name) && name;
        const bool same = named ? title == name : title.empty();
        if (name)
            XFree(name);
        // The window system's own helpers (the clipboard's, 1 x 1 off the screen) are no windows
        // a person sees.
        XWindowAttributes attributes{};
        return same && XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable && attributes.width >= 20
            && attributes.height >= 20 && attributes.x + attributes.width > 0 && attributes.y + attributes.height > 0;
    }
    // A window that is not viewable has no viewable window under it (viewable is mapped with every
    // ancestor mapped): its part of the tree is left unasked. Most of a program's windows (hidden
    // dialogs and their parts) are unmapped, and the waits look many times a second.
    bool viewable(::Window window)
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
    }
    unsigned long findUnder(::Window window, const std::string& title, int depth)
    {
        if (depth > 0 && !viewable(window))
            return 0;
        if (depth > 0 && programWindowNamed(window, title))
            return window;
        if (depth >= 3)
            return 0;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        unsigned long found = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
            for (unsigned i = count; i-- > 0 && !found;)  // the top of the stack first
                found = findUnder(children[i], title, depth + 1);
            if (children)
                XFree(children);
        }
        return found;
    }

    void collectUnder(::Window window, const std::string& title, int depth, std::vector<unsigned long>& found)
    {
        if (depth > 0 && !viewable(window))
            return;
        if (depth > 0 && programWindowNamed(window, title)) {
            found.push_back(window);
            return;
        }
        if (depth >= 3)
            return;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
            for (unsigned i = count; i-- > 0;)
                collectUnder(children[i], title, depth + 1, found);
            if (children)
                XFree(children);
        }
    }

    Display* display_;
};

// A window of another program (a connection of its own to the X server), named, classed as a
// program's window is and placed where it is asked over the screen: the other work a person turns
// to while a program of ours is busy.
class OtherProgramWindow {
public:
    OtherProgramWindow(const std::string& title, const Area& area) : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        const int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), area.x, area.y, unsigned(area.width),
                                      unsigned(area.height), 0, BlackPixel(display_, screen), WhitePixel(display_, screen));
        XStoreName(display_, window_, title.c_str());
        // Its class, and a place chosen by the person, which the window manager keeps: written as
        // the plain properties they are, since Xutil.h, which has helpers for them, declares a
        // Region of its own that clashes with the classic one of the files including this.
        const std::string kind = std::string("other") + '\0' + "Other" + '\0';
        XChangeProperty(display_, window_, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(kind.data()), int(kind.size()));
        constexpr long kUserPosition = 1, kUserSize = 2;
        long place[18] = {kUserPosition | kUserSize, area.x, area.y, area.width, area.height};
        XChangeProperty(display_, window_, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(place), 18);
        XMapWindow(display_, window_);
        XSync(display_, 0);
    }
    ~OtherProgramWindow()
    {
        if (!display_)
            return;
        if (window_)
            XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    unsigned long id() const { return window_; }

private:
    Display* display_;
    ::Window window_ = 0;
};

// Every core busy for as long as the object lives (and never longer than `limit`, should the test
// die first): one child process per core, spinning. The spinning can be held (pause) while the test
// does what needs no load, and taken up again (resume): each spinner costs a whole core while it
// spins, which on a machine that runs other tests beside this one is their time.
class BusyCores {
public:
    explicit BusyCores(std::chrono::seconds limit)
    {
        // The cores this process may run on, which under taskset or a container's share are fewer
        // than the machine's: a spinner for each of the machine's would only slow the other tests.
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const unsigned cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                                   ? std::max(1u, unsigned(CPU_COUNT(&allowed)))
                                   : std::max(1u, std::thread::hardware_concurrency());
        const pid_t test = ::getpid();
        for (unsigned i = 0; i < cores; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                // A held spinner of a test that died would wait for its SIGCONT for ever; the
                // kernel ends it with its parent instead.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != test)
                    ::_exit(0);
                ::alarm(unsigned(limit.count()));
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (child > 0)
                children_.push_back(child);
        }
    }
    ~BusyCores()
    {
        for (pid_t child : children_)
            ::kill(child, SIGKILL);
        for (pid_t child : children_)
            ::waitpid(child, nullptr, 0);
    }
    // Holds every spinner (SIGSTOP) until resume(); a held one costs no processor time.
    void pause()
    {
        for (pid_t child : children_)
            ::kill(child, SIGSTOP);
        // The stop is delivered asynchronously: the load has gone once every spinner says stopped.
        for (pid_t child : children_) {
            int status = 0;
            ::waitpid(child, &status, WUNTRACED);
        }
    }
    void resume()
    {
        for (pid_t child : children_)
            ::kill(child, SIGCONT);
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;
    std::size_t count() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

}  // namespace ScreenPixels

// Xlib's short macro names would take the place of names in the code that follows.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Always
#undef Success
#undef CursorShape
