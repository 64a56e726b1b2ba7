// What the files of the on-screen level share: the state of the screen (the application, the
// widgets of the classic windows, the signal pipes, the handlers) and its trace (internal to the
// on-screen level).
#pragma once

#include "Platform/Screen/Screen.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>

namespace Platform::ScreenDetail {

class ClassicWindow;

// A signal's way into the window system's loop: the handler only writes a byte to the pipe
// (wake is safe in a signal handler), and the loop runs the wake-up once it has read the bytes.
struct SignalPipe {
    int fds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;

    bool open(void (*wakeUp)())
    {
        if (notifier)
            return true;
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [this, wakeUp] {
            char bytes[16];
            while (::read(fds[0], bytes, sizeof bytes) > 0) {
            }
            wakeUp();
        });
        return true;
    }
    void wake() const
    {
        const int saved = errno;
        const char byte = 1;
        (void)!::write(fds[1], &byte, 1);
        errno = saved;
    }
    void close()
    {
        if (!notifier)
            return;
        delete notifier;
        notifier = nullptr;
        ::close(fds[0]);
        ::close(fds[1]);
        fds[0] = fds[1] = -1;
    }
};

struct ScreenState {
    QApplication* app = nullptr;
    // The offscreen application kept when the screen stops (see StopScreen), still reachable.
    QApplication* retiredApp = nullptr;
    bool ownsApp = false;
    ScreenMode mode = ScreenMode::NoDisplay;
    std::map<UInt32, ClassicWindow*> windows;  // by the window's serial number
    ClassicWindow* menuOnly = nullptr;         // the bar alone, while no document window shows
    ClassicWindow* lastBarClicked = nullptr;
    int lastBarAction = -1;
    WindowPtr lastFront = nullptr;
    UInt32 lastFrontSerial = 0;  // the serial number of lastFront, which a new window may reuse the address of
    // The window in front before a notice was put on the screen ahead of long work (its serial
    // number, 0 for none): when the notice has gone and that window is in front again, it is raised
    // but not activated, since the person may have gone on in another program (RW Zerodivovav's
    // session) meanwhile. A notice that takes the place of another keeps the window of the first:
    // the window in front before it is a notice already gone.
    UInt32 frontBeforeNotice = 0;
    UInt32 presentedFront = 0;  // the window a present last brought to the front (its serial number)
    bool presenting = false;  // while the windows just shown are put on the screen ahead of work
    bool trace = false;
    std::string screenshotPath;
    bool screenshotScheduled = false;
    SignalPipe screenshotRequests;  // SIGUSR1: the loop takes the shot
    int screenshotsTaken = 0;
    SignalPipe endRequests;  // SIGTERM and SIGHUP: the loop calls the handler
    EndRequestHandler endHandler = nullptr;
    FileDropHandler dropHandler = nullptr;
    DragTrackingHandler dragTracker = nullptr;
    bool reconciling = false;
    unsigned long waits = 0, pumps = 0;  // for the trace: how often the program looked
    bool postedSinceIdle = false;        // for the trace: an event came since the program last slept
    int beepsSounded = 0;                 // of the system beeps the program made (SysBeep)
};

ScreenState& screenState();

void trace(const std::string& line);

// The answers of the window system's own dialogs (files, folders, printing, page setup).
std::optional<std::string> hostAnswer(const HostQuestion& question);

// The scrap's text to the system's clipboard, and the clipboard's text of another program to the scrap.
void publishScrapText();
void takeSystemClipboard();

void writeScreenshotWhenDrawn(const std::string& path, int triesLeft);

// The signals that ask the loop for a picture of the screen (SIGUSR1) and for the end (SIGTERM, SIGHUP).
void installScreenshotSignal();
void removeScreenshotSignal();
void installEndSignals();
void removeEndSignals();

} // namespace Platform::ScreenDetail
