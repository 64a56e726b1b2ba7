// How long assembly loops learn of a user cancel (command-period or escape) and give the busy
// cursor a turn. The application installs its event check; without one nothing cancels.
#pragma once

#include <functional>

// Codes a cancel surfaces as: inside a comparison, and elsewhere.
constexpr int kComparisonCancelled = 10010;
constexpr int kUserCancelled = -128;

void SetAssemblyCancelCheck(std::function<bool()> check);
bool AssemblyCancelRequested();
void SetAssemblyCursorSpinner(std::function<void()> spinner);
void SpinAssemblyCursor();

// Answers the scripting queries waiting in the event queue (count and get data), so that a script
// asking how far the program is gets its answer while an assembly keeps the main thread; every other
// event waits for the event loop, after the assembly. Also lets the window system deliver input and
// paint. Does nothing on a comparing worker.
void AnswerQueriesDuringAssembly();

// Marks the current thread as a comparing worker while it lives: the event check and the cursor
// belong to the thread that runs the assembly, so on a worker neither is asked.
struct ScopedComparingWorker {
    ScopedComparingWorker();
    ~ScopedComparingWorker();
    ScopedComparingWorker(const ScopedComparingWorker&) = delete;
    ScopedComparingWorker& operator=(const ScopedComparingWorker&) = delete;
};
