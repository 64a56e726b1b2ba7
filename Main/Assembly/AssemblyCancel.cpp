#include "Main/Assembly/AssemblyCancel.h"

#include "Platform/Events.h"
#include "Platform/UI/AppleEventSocket.h"

#include <chrono>
#include <vector>

namespace {
std::function<bool()>& CancelCheck()
{
    static std::function<bool()> check;
    return check;
}
std::function<void()>& Spinner()
{
    static std::function<void()> spinner;
    return spinner;
}
thread_local bool tComparingWorker = false;

// A query reads the project and changes nothing: answered between two batches of comparisons it
// sees the project as it stands between two steps of the run.
bool IsScriptingQuery(const EventRecord& event)
{
    if (event.what != kHighLevelEvent)
        return false;
    AppleEvent appleEvent;
    if (!Platform::PendingAppleEvent(UInt32(event.message), &appleEvent))
        return false;
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    DescType type = 0;
    Size size = 0;
    const bool read = AEGetAttributePtr(&appleEvent, keyEventClassAttr, typeType, &type, &eventClass, sizeof eventClass, &size) == noErr &&
                      AEGetAttributePtr(&appleEvent, keyEventIDAttr, typeType, &type, &eventID, sizeof eventID, &size) == noErr;
    AEDisposeDesc(&appleEvent);
    return read && eventClass == FOUR_CHAR_CODE("core") &&
           (eventID == FOUR_CHAR_CODE("cnte") || eventID == FOUR_CHAR_CODE("getd"));
}
} // namespace

void AnswerQueriesDuringAssembly()
{
    if (tComparingWorker)
        return;
    EventRecord event{};
    // Peeking lets the window system deliver what it has (input, exposes) and paint.
    (void)EventAvail(everyEvent, &event);
    // Every waiting high-level event is taken; the queries are answered and the others go back,
    // in their order, for the event loop.
    std::vector<EventRecord> later;
    while (GetNextEvent(highLevelEventMask, &event)) {
        if (IsScriptingQuery(event))
            (void)AEProcessAppleEvent(&event);
        else
            later.push_back(event);
    }
    for (const EventRecord& waiting : later)
        (void)Platform::PostEventRecord(waiting);
}

ScopedComparingWorker::ScopedComparingWorker() { tComparingWorker = true; }
ScopedComparingWorker::~ScopedComparingWorker() { tComparingWorker = false; }

void SetAssemblyCancelCheck(std::function<bool()> check) { CancelCheck() = std::move(check); }
bool AssemblyCancelRequested() { return !tComparingWorker && CancelCheck() && CancelCheck()(); }
void SetAssemblyCursorSpinner(std::function<void()> spinner) { Spinner() = std::move(spinner); }
void SpinAssemblyCursor()
{
    if (tComparingWorker)
        return;
    if (Spinner())
        Spinner()();
    // The joins and the ReAligner turn the cursor between their steps: the scripts' queries are
    // answered there too, a few times a second at most, so that no step of a run keeps them waiting.
    static std::chrono::steady_clock::time_point lastAnswered;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastAnswered >= std::chrono::milliseconds(50)) {
        lastAnswered = now;
        AnswerQueriesDuringAssembly();
    }
}
