// The signals that reach the window system's loop through a pipe: SIGUSR1 for another picture of
// the screen, SIGTERM and SIGHUP for the end.
#include "Platform/Screen/Screen.h"
#include "Platform/Screen/detail/ScreenState.h"

#include <signal.h>

#include <string>

namespace Platform {

namespace ScreenDetail {

void catchSignal(int signal, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal, &action, nullptr);
}

void onScreenshotSignal(int) { screenState().screenshotRequests.wake(); }

// With RW_SCREENSHOT set, SIGUSR1 asks for another picture of the screen as it is now, written
// beside the first as <name>-<n>.png: a test looks at windows that open later (dialogs, editors).
// The signal only writes to a pipe; the shot is taken in the window system's loop.
void installScreenshotSignal()
{
    const bool opened = screenState().screenshotRequests.open([] {
        ScreenState& state = screenState();
        std::string path = state.screenshotPath;
        const std::size_t dot = path.rfind(".png");
        path = (dot == std::string::npos ? path : path.substr(0, dot)) + "-" + std::to_string(++state.screenshotsTaken) + ".png";
        writeScreenshotWhenDrawn(path, 100);
    });
    if (opened)
        catchSignal(SIGUSR1, onScreenshotSignal, SA_RESTART);
}

void removeScreenshotSignal()
{
    ScreenState& s = screenState();
    if (!s.screenshotRequests.notifier)
        return;
    ::signal(SIGUSR1, SIG_DFL);
    s.screenshotRequests.close();
}

void onEndSignal(int) { screenState().endRequests.wake(); }

void installEndSignals()
{
    ScreenState& s = screenState();
    const bool opened = s.app && s.endRequests.open([] {
        trace("asked to end");
        if (const EndRequestHandler handler = screenState().endHandler)
            handler();
    });
    if (!opened)
        return;
    // The first signal asks; the next one finds the default action back and ends the process.
    catchSignal(SIGTERM, onEndSignal, SA_RESTART | SA_RESETHAND);
    catchSignal(SIGHUP, onEndSignal, SA_RESTART | SA_RESETHAND);
}

void removeEndSignals()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    screenState().endRequests.close();
}

}  // namespace ScreenDetail

}  // namespace Platform
