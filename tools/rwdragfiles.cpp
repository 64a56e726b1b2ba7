// rwdragfiles: drags local files over a point of the screen as a file manager would (the X drag
// and drop protocol, version 5, offering text/uri-list), holds them there, then drops them or
// takes them away again.
//
//   rwdragfiles <x> <y> <hold-milliseconds> drop|leave <file>...
//
// The target is the window under the point that says it takes drags (XdndAware). The exit status
// is 0 once the drop was finished or the drag left, 1 for bad arguments, 2 when no window takes
// drags there, 3 when the target never answered.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct DragAtoms {
    Atom aware, selection, enter, position, status, leave, drop, finished, actionCopy, uriList;
    explicit DragAtoms(Display* display)
        : aware(XInternAtom(display, "XdndAware", False)), selection(XInternAtom(display, "XdndSelection", False)),
          enter(XInternAtom(display, "XdndEnter", False)), position(XInternAtom(display, "XdndPosition", False)),
          status(XInternAtom(display, "XdndStatus", False)), leave(XInternAtom(display, "XdndLeave", False)),
          drop(XInternAtom(display, "XdndDrop", False)), finished(XInternAtom(display, "XdndFinished", False)),
          actionCopy(XInternAtom(display, "XdndActionCopy", False)), uriList(XInternAtom(display, "text/uri-list", False))
    {
    }
};

bool takesDrags(Display* display, Window window, const DragAtoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool aware = XGetWindowProperty(display, window, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format, &count,
                                          &after, &data) == Success &&
                       type != None && count > 0;
    if (data)
        XFree(data);
    return aware;
}

// The outermost window under the point that takes drags, walking down from the root.
Window dragTargetAt(Display* display, int x, int y, const DragAtoms& atoms)
{
    Window root = DefaultRootWindow(display), current = root;
    for (int depth = 0; depth < 16; ++depth) {
        int childX = 0, childY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, current, x, y, &childX, &childY, &child) || child == None)
            return None;
        if (takesDrags(display, child, atoms))
            return child;
        current = child;
    }
    return None;
}

void sendMessage(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Gives the file list to whoever asks for the drag's selection.
void answerSelectionRequest(Display* display, const XSelectionRequestEvent& request, const DragAtoms& atoms, const std::string& uris)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == atoms.uriList) {
        const Atom property = request.property != None ? request.property : request.target;
        XChangeProperty(display, request.requestor, property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uris.data()), int(uris.size()));
        reply.xselection.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || (std::strcmp(argv[4], "drop") != 0 && std::strcmp(argv[4], "leave") != 0)) {
        std::fprintf(stderr, "usage: rwdragfiles <x> <y> <hold-milliseconds> drop|leave <file>...\n");
        return 1;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const auto hold = std::chrono::milliseconds(std::atoi(argv[3]));
    const bool dropping = std::strcmp(argv[4], "drop") == 0;
    std::string uris;
    for (int i = 5; i < argc; ++i)
        uris += std::string("file://") + argv[i] + "\r\n";

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "rwdragfiles: no X display\n");
        return 1;
    }
    const DragAtoms atoms(display);
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    const Window target = dragTargetAt(display, x, y, atoms);
    if (target == None) {
        std::fprintf(stderr, "rwdragfiles: no window takes drags at %d %d\n", x, y);
        return 2;
    }
    sendMessage(display, target, atoms.enter, long(source), 5L << 24, long(atoms.uriList), None, None);
    sendMessage(display, target, atoms.position, long(source), 0, (long(x) << 16) | long(y), CurrentTime, long(atoms.actionCopy));

    // Answers the target's questions while the drag is held, and until the drop is finished.
    bool answered = false, finished = false;
    auto serve = [&](std::chrono::steady_clock::time_point until, bool untilFinished) {
        while (std::chrono::steady_clock::now() < until && !(untilFinished && finished)) {
            while (XPending(display) > 0) {
                XEvent event{};
                XNextEvent(display, &event);
                if (event.type == SelectionRequest)
                    answerSelectionRequest(display, event.xselectionrequest, atoms, uris);
                else if (event.type == ClientMessage && event.xclient.message_type == atoms.status)
                    answered = true;
                else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished)
                    finished = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    serve(std::chrono::steady_clock::now() + hold, false);
    if (!dropping) {
        sendMessage(display, target, atoms.leave, long(source), 0, 0, 0, 0);
        serve(std::chrono::steady_clock::now() + std::chrono::milliseconds(200), false);
        XCloseDisplay(display);
        return answered ? 0 : 3;
    }
    sendMessage(display, target, atoms.drop, long(source), 0, CurrentTime, 0, 0);
    serve(std::chrono::steady_clock::now() + std::chrono::seconds(20), true);
    XCloseDisplay(display);
    return finished ? 0 : 3;
}
