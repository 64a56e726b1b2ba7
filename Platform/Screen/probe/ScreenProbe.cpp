// A small classic program on the on-screen level, for its process tests: one document window with
// a menu bar of two menus, an event loop that answers clicks, keys, menus and updates the classic
// way, and a line on the standard output for everything the person did, so the test can follow.
// The Edit menu also opens a dialog ('DLOG' 128), a movable modal window tagged with a program
// kind of its own (as a class library tags its dialogs) and an alert ('ALRT' 129), the resources
// coming from the file RW_PROBE_RESOURCES names. Its Sheet item hangs a sheet from the first window,
// or takes it away again; Long Alert shows 'ALRT' 130 with a long text of two lines; Busy keeps
// the program from its events for a second and a half, as a long redraw does; Wait Notice Until
// Released shows a wait notice until the file RW_PROBE_RELEASE names appears.
//
// Usage: ScreenProbe (ends with status 0 when Quit is chosen, 3 when the screen cannot start)
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/Screen/Screen.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr MenuID kFileMenu = 128, kEditMenu = 129;
constexpr SInt16 kProbeDialog = 128, kProbeAlert = 129, kProbeTextAlert = 130;
constexpr SInt16 kLibraryWindowKind = 1001;

const unsigned char* pascal(const char* text)
{
    static unsigned char buffer[256];
    std::size_t n = std::strlen(text);
    buffer[0] = static_cast<unsigned char>(n);
    std::memcpy(buffer + 1, text, n);
    return buffer;
}

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string why;
    if (Platform::StartScreen(argc, argv, &why) == Platform::ScreenMode::NoDisplay) {
        std::fprintf(stderr, "ScreenProbe: %s\n", why.c_str());
        return 3;
    }
    MenuHandle file = NewMenu(kFileMenu, pascal("File"));
    AppendMenu(file, pascal("New Window/N;(Disabled;-;Quit/Q"));
    InsertMenu(file, 0);
    if (const char* resources = std::getenv("RW_PROBE_RESOURCES")) {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(resources, &spec);
        if (FSpOpenResFile(&spec, fsRdPerm) <= 0)
            std::fprintf(stderr, "ScreenProbe: no resources in %s\n", resources);
    }
    MenuHandle edit = NewMenu(kEditMenu, pascal("Edit"));
    AppendMenu(edit, pascal("Mark/M;Count;Dialog/D;Movable Modal/E;Alert/L;Sheet/T;Long Alert/G;Busy/B;Alert Then Busy/J;Notice Then Busy/K;Wait Notice Until Released/U"));
    InsertMenu(edit, 0);
    DrawMenuBar();

    Rect bounds{80, 60, 280, 420};
    WindowPtr window = NewWindow(nullptr, &bounds, pascal("Probe"), true, documentProc, kFirstWindowOfClass, true, 0);
    SetPort(GetWindowPort(window));
    int windows = 1;
    bool marked = false;
    UInt32 lastUp = 0;
    Point lastUpAt{0, 0};
    bool running = true;
    auto command = [&](long choice) {
        if (choice == ((long(kFileMenu) << 16) | 4)) {
            running = false;
        } else if (choice == ((long(kEditMenu) << 16) | 1)) {
            marked = !marked;
        } else if (choice == ((long(kFileMenu) << 16) | 1)) {
            Rect next{SInt16(100 + 20 * windows), SInt16(80 + 20 * windows), SInt16(260 + 20 * windows), SInt16(380 + 20 * windows)};
            ++windows;
            NewWindow(nullptr, &next, pascal(("Probe " + std::to_string(windows)).c_str()), true, documentProc, kFirstWindowOfClass, true, 0);
        } else if (choice == ((long(kEditMenu) << 16) | 3)) {
            if (DialogPtr d = GetNewDialog(kProbeDialog, nullptr, kFirstWindowOfClass))
                ShowWindow(GetDialogWindow(d));
            else
                say("no dialog");
        } else if (choice == ((long(kEditMenu) << 16) | 4)) {
            Rect modal{100, 120, 220, 420};
            WindowPtr w = NewWindow(nullptr, &modal, pascal("Movable Modal"), false, movableDBoxProc, kFirstWindowOfClass, false, 0);
            SetWindowKind(w, kLibraryWindowKind);
            ShowWindow(w);
        } else if (choice == ((long(kEditMenu) << 16) | 6)) {
            if (WindowPtr sheet = GetSheetOfWindow(window)) {
                (void)HideSheetWindow(sheet);
                DisposeDialog(GetDialogFromWindow(sheet));
                say("sheet gone");
            } else {
                // A movable modal dialog, which on its own would hold the whole program.
                Rect box{0, 0, 100, 300};
                Handle items = GetResource(FOUR_CHAR_CODE("DITL"), kProbeDialog);
                if (items)
                    (void)HandToHand(&items);
                DialogPtr d = items ? NewDialog(nullptr, &box, pascal("Probe Sheet"), false, movableDBoxProc, kFirstWindowOfClass, false, 0, items) : nullptr;
                if (d && ShowSheetWindow(GetDialogWindow(d), window) == noErr) {
                    say("sheet shown");
                } else {
                    if (d)
                        DisposeDialog(d);
                    say("no sheet");
                }
            }
        } else if (choice == ((long(kEditMenu) << 16) | 8)) {
            HiliteMenu(0);
            say("busy");
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            say("idle");
        } else if (choice == ((long(kEditMenu) << 16) | 9)) {
            // An answer that starts long work, which asks for no event until it is done.
            HiliteMenu(0);
            say("alert " + std::to_string(Alert(kProbeAlert, nullptr)));
            say("busy");
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            say("idle");
        } else if (choice == ((long(kEditMenu) << 16) | 10)) {
            // A notice put up before long work that asks for no event until it is done.
            HiliteMenu(0);
            if (DialogPtr d = GetNewDialog(kProbeDialog, nullptr, kFirstWindowOfClass)) {
                ShowWindow(GetDialogWindow(d));
                DrawDialog(d);
                QDFlushPortBuffer(GetDialogPort(d), nullptr);
                say("busy");
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                say("idle");
                DisposeDialog(d);
            } else {
                say("no dialog");
            }
        } else if (choice == ((long(kEditMenu) << 16) | 11)) {
            // A wait notice, which leaves the keys where they are, up until the file
            // RW_PROBE_RELEASE names appears: the test decides when the work ends.
            HiliteMenu(0);
            const char* release = std::getenv("RW_PROBE_RELEASE");
            DialogPtr d = release ? GetNewDialog(kProbeDialog, nullptr, kFirstWindowOfClass) : nullptr;
            if (d) {
                WindowPtr notice = GetDialogWindow(d);
                (void)SetWindowLeavesKeysQueued(notice, true);
                SelectWindow(notice);
                ShowWindow(notice);
                DrawDialog(d);
                QDFlushPortBuffer(GetDialogPort(d), nullptr);
                say("waiting");
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                // Waits as a program waits on another: the window system's events are handled
                // (the activation may go elsewhere), the person's stay queued.
                while (!std::filesystem::exists(release) && std::chrono::steady_clock::now() < deadline) {
                    EventRecord ignored;
                    (void)WaitNextEvent(0, &ignored, 1, nullptr);
                }
                say("released");
                DisposeDialog(d);
            } else {
                say("no dialog");
            }
        } else if (choice == ((long(kEditMenu) << 16) | 5)) {
            HiliteMenu(0);
            say("alert " + std::to_string(Alert(kProbeAlert, nullptr)));
        } else if (choice == ((long(kEditMenu) << 16) | 7)) {
            // A message of the kind a library gives, its line broken with a line feed.
            HiliteMenu(0);
            ParamText(pascal("The run could not start: the parameters are not correct.\nCheck the log file in the Run "
                             "folder for specific information for Velvet."),
                      nullptr, nullptr, nullptr);
            say("alert " + std::to_string(Alert(kProbeTextAlert, nullptr)));
        }
        HiliteMenu(0);
    };
    while (running) {
        EventRecord event;
        if (!WaitNextEvent(everyEvent, &event, 600, nullptr))
            continue;
        switch (event.what) {
        case mouseDown: {
            WindowPtr hit = nullptr;
            WindowPartCode part = FindWindow(event.where, &hit);
            if (part == inMenuBar) {
                // The program's menu enabling runs here, before the menu shows.
                CheckMenuItem(edit, 1, marked);
                long choice = MenuSelect(event.where);
                say("menu " + std::to_string(choice >> 16) + " " + std::to_string(choice & 0xFFFF));
                command(choice);
            } else if (part == inContent) {
                if (hit != FrontWindow())
                    SelectWindow(hit);
                // Follows the mouse as tracking views do, then says what kind of click it was.
                Point at;
                while (Platform::StillDownStep(&at)) {
                }
                EventRecord up;
                bool tracked = Platform::TakeTrackedMouseUp(&up);
                bool dbl = tracked && event.when - lastUp <= GetDblTime() && std::abs(event.where.h - lastUpAt.h) < 4 && std::abs(event.where.v - lastUpAt.v) < 4;
                if (tracked) {
                    lastUp = up.when;
                    lastUpAt = up.where;
                }
                Point local = event.where;
                SetPort(GetWindowPort(hit));
                GlobalToLocal(&local);
                say(std::string(dbl ? "double-click" : "click") + " at " + std::to_string(local.h) + " " + std::to_string(local.v));
            } else if (part == inGoAway) {
                if (TrackGoAway(hit, event.where)) {
                    say("closed");
                    DisposeWindow(hit);
                }
            } else if (part == inGrow) {
                long size = GrowWindow(hit, event.where, nullptr);
                if (size) {
                    SizeWindow(hit, SInt16(size & 0xFFFF), SInt16(size >> 16), true);
                    say("grown to " + std::to_string(size & 0xFFFF) + " " + std::to_string(size >> 16));
                }
            } else if (part == inDrag) {
                SelectWindow(hit);
            }
            break;
        }
        case keyDown:
        case autoKey: {
            char c = char(event.message & charCodeMask);
            if (event.modifiers & cmdKey) {
                long choice = MenuKey(c);
                say("key menu " + std::to_string(choice >> 16) + " " + std::to_string(choice & 0xFFFF));
                command(choice);
            } else {
                say("key " + std::to_string(int(static_cast<unsigned char>(c))) + (event.modifiers & optionKey ? " option" : ""));
            }
            break;
        }
        case updateEvt: {
            WindowPtr w = GetWindowFromEventMessage(event.message);
            if (!w)
                break;
            SetPort(GetWindowPort(w));
            BeginUpdate(w);
            if (DialogPtr d = GetDialogFromWindow(w)) {
                DrawDialog(d);
                EndUpdate(w);
                break;
            }
            Rect all = GetWindowPort(w)->portRect;
            EraseRect(&all);
            Rect box{20, 20, 60, 120};
            PaintRect(&box);
            MoveTo(20, 90);
            DrawString(pascal(marked ? "Marked" : "Hello from the classic side"));
            EndUpdate(w);
            break;
        }
        case activateEvt:
            say(std::string(event.modifiers & activeFlag ? "activate" : "deactivate"));
            break;
        default: break;
        }
    }
    say("quit");
    Platform::StopScreen();
    return 0;
}
