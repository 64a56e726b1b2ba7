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

// Marks the current thread as a comparing worker while it lives: the event check and the cursor
// belong to the thread that runs the assembly, so on a worker neither is asked.
struct ScopedComparingWorker {
    ScopedComparingWorker();
    ~ScopedComparingWorker();
    ScopedComparingWorker(const ScopedComparingWorker&) = delete;
    ScopedComparingWorker& operator=(const ScopedComparingWorker&) = delete;
};
