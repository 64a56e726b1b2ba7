// The event targets' handler lists (see the header).
#include "Platform/UI/EventTargets.h"

#include <algorithm>
#include <vector>

namespace {

// Equality covers all five fields, so the same function installed with two different userData
// values makes two entries, and removal must name the same five values as the installation.
struct InstalledHandler {
    EventTarget target;
    UInt32 eventClass;
    UInt32 kind;
    EventHandlerProcPtr handler;
    void* userData;
    bool operator==(const InstalledHandler&) const = default;
};

std::vector<InstalledHandler>& installedHandlers()
{
    static std::vector<InstalledHandler> handlers;
    return handlers;
}

} // namespace

OSStatus InstallEventHandlerOn(EventTarget target, UInt32 eventClass, UInt32 kind, EventHandlerProcPtr handler, void* userData)
{
    if (!handler)
        return paramErr;
    const InstalledHandler entry{target, eventClass, kind, handler, userData};
    auto& handlers = installedHandlers();
    if (std::find(handlers.begin(), handlers.end(), entry) == handlers.end())
        handlers.push_back(entry);
    return noErr;
}

OSStatus RemoveEventHandlerFrom(EventTarget target, UInt32 eventClass, UInt32 kind, EventHandlerProcPtr handler, void* userData)
{
    const InstalledHandler entry{target, eventClass, kind, handler, userData};
    auto& handlers = installedHandlers();
    auto found = std::find(handlers.begin(), handlers.end(), entry);
    if (found == handlers.end())
        return paramErr;
    // Erasing closes the gap without reordering the rest, so the order of installation that
    // SendEventToEventTarget depends on is kept.
    handlers.erase(found);
    return noErr;
}

OSStatus SendEventToEventTarget(const PlatformEvent& event, EventTarget target)
{
    // A handler may install or remove handlers while it runs: the walk goes over a copy.
    const std::vector<InstalledHandler> handlers = installedHandlers();
    // Because of the copy, a handler removed during this walk can still be called in it, and one
    // installed during it first hears the next event. Its userData must therefore outlive the send
    // in progress.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (it->target != target || it->eventClass != event.eventClass || it->kind != event.kind)
            continue;
        const OSStatus answer = it->handler(event, it->userData);
        // An error code also counts as taking the event: it ends the walk and goes back to the
        // sender.
        if (answer != eventNotHandledErr)
            return answer;
    }
    return eventNotHandledErr;
}
