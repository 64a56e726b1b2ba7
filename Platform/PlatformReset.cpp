// The one reset over every process-wide table of the platform.
#include "Platform/PlatformReset.h"

#include "Platform/CFPreferences.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/Resources.h"
#include "Platform/detail/FileIdRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Platform {

namespace {

// Gathers reset functions from higher levels in one mutex-guarded list and, on a reset, runs them
// in the order added before it clears the core's own tables.
struct Hooks {
    std::mutex mutex;
    std::vector<ResetHook> hooks;
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

}  // namespace

void AddResetHook(ResetHook hook)
{
    std::lock_guard lock(hooks().mutex);
    auto& list = hooks().hooks;
    if (hook && std::find(list.begin(), list.end(), hook) == list.end())
        list.push_back(hook);
}

void ResetPlatformForTests()
{
    // The hooks run from a copy, outside the lock: std::mutex is not recursive, so a hook that
    // calls AddResetHook would otherwise deadlock. A hook added during the run waits for the next
    // reset.
    std::vector<ResetHook> toRun;
    {
        std::lock_guard lock(hooks().mutex);
        toRun = hooks().hooks;
    }
    for (ResetHook hook : toRun)
        hook();
    ResetEventQueue();
    CloseAllResourceFiles();
    ResetPreferencesCache();
    ClearVolumeSimulations();
    detail::FileIdRegistry::instance().reset();
    UseRealClock();
}

}  // namespace Platform
