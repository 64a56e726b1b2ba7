#include "Main/Assembly/AssemblyCancel.h"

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
} // namespace

ScopedComparingWorker::ScopedComparingWorker() { tComparingWorker = true; }
ScopedComparingWorker::~ScopedComparingWorker() { tComparingWorker = false; }

void SetAssemblyCancelCheck(std::function<bool()> check) { CancelCheck() = std::move(check); }
bool AssemblyCancelRequested() { return !tComparingWorker && CancelCheck() && CancelCheck()(); }
void SetAssemblyCursorSpinner(std::function<void()> spinner) { Spinner() = std::move(spinner); }
void SpinAssemblyCursor()
{
    if (!tComparingWorker && Spinner())
        Spinner()();
}
