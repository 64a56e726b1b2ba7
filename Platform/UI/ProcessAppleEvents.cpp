// Apple events to a process this program launched, addressed by its serial number: they travel
// over the launched program's launch-event socket (LaunchedProcesses.h). File references are
// meaningful only in the process that made them, so the direct object's file specifications and
// references go as file URLs. A program that has just been launched may not listen yet: the send
// waits for its socket while the process runs (at most kLaunchListenTicks), as events to a
// launching application wait for it to be ready.
#include "Platform/LaunchedProcesses.h"
#include "Platform/UI/AppleEvents.h"

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

namespace Platform::detail {
OSErr SendAppleEventToSocket(const std::string& path, const AppleEvent* event, AppleEvent* reply, long timeoutTicks);
OSErr SendAppleEventToProcess(const ProcessSerialNumber& process, const AppleEvent* event, AppleEvent* reply, long timeoutTicks);
}  // namespace Platform::detail

namespace {

constexpr long kLaunchListenTicks = 60 * 60;

// An FSSpec or file reference as a file URL; other descriptors are copied.
OSErr PortableFileDesc(const AEDesc& item, AEDesc* result)
{
    if (item.descriptorType == typeFSRef) {
        AEDesc spec;
        AEInitializeDesc(&spec);
        OSErr err = AECoerceDesc(&item, typeFSS, &spec);
        if (err == noErr)
            err = AECoerceDesc(&spec, typeFileURL, result);
        AEDisposeDesc(&spec);
        return err;
    }
    if (item.descriptorType == typeFSS)
        return AECoerceDesc(&item, typeFileURL, result);
    return AEDuplicateDesc(&item, result);
}

// The event with its direct object's file items (alone or in a list) made portable.
OSErr PortableEvent(const AppleEvent& event, AppleEvent* result)
{
    OSErr err = AEDuplicateDesc(&event, result);
    if (err != noErr)
        return err;
    AEDesc direct;
    AEInitializeDesc(&direct);
    if (AEGetParamDesc(&event, keyDirectObject, typeWildCard, &direct) != noErr)
        return noErr;
    AEDesc portable;
    AEInitializeDesc(&portable);
    if (direct.descriptorType == typeAEList) {
        err = AECreateList(nullptr, 0, false, &portable);
        long count = 0;
        if (err == noErr)
            err = AECountItems(&direct, &count);
        for (long index = 1; err == noErr && index <= count; ++index) {
            AEDesc item, converted;
            AEInitializeDesc(&item);
            AEInitializeDesc(&converted);
            AEKeyword keyword = 0;
            err = AEGetNthDesc(&direct, index, typeWildCard, &keyword, &item);
            if (err == noErr)
                err = PortableFileDesc(item, &converted);
            if (err == noErr)
                err = AEPutDesc(&portable, 0, &converted);
            AEDisposeDesc(&item);
            AEDisposeDesc(&converted);
        }
    } else {
        err = PortableFileDesc(direct, &portable);
    }
    if (err == noErr)
        err = AEPutParamDesc(result, keyDirectObject, &portable);
    AEDisposeDesc(&direct);
    AEDisposeDesc(&portable);
    if (err != noErr)
        AEDisposeDesc(result);
    return err;
}

bool IsSocket(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

namespace Platform::detail {

OSErr SendAppleEventToProcess(const ProcessSerialNumber& process, const AppleEvent* event, AppleEvent* reply, long timeoutTicks)
{
    if (!Platform::ProcessIsRunning(process))
        return procNotFound;
    const std::string path = Platform::ProcessAppleEventSocketPath(pid_t(process.lowLongOfPSN), nullptr);
    if (path.empty())
        return errAEEventFailed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLaunchListenTicks * 1000 / 60);
    while (!IsSocket(path)) {
        if (!Platform::ProcessIsRunning(process))
            return procNotFound;
        if (std::chrono::steady_clock::now() >= deadline)
            return errAETimeout;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    AppleEvent portable;
    AEInitializeDesc(&portable);
    OSErr err = PortableEvent(*event, &portable);
    if (err != noErr)
        return err;
    err = SendAppleEventToSocket(path, &portable, reply, timeoutTicks);
    AEDisposeDesc(&portable);
    // A program that ended after taking the event (a quit) may close before answering.
    if (err == errAEEventFailed && !Platform::ProcessIsRunning(process))
        return procNotFound;
    return err;
}

}  // namespace Platform::detail
