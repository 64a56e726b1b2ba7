// The time an assembly spends in each phase of its comparisons, summed over its threads.
#include "Main/Assembly/OverlapScoring.h"

#include <chrono>
#include <mutex>

namespace {
AssemblyPhaseTimes& TotalPhaseTimes()
{
    static AssemblyPhaseTimes times;
    return times;
}

// One thread's phase times since it last added them to the total. Every comparison adds to it,
// several a pair, and a lock shared by the comparing threads for each of those took about two
// percent of the run; the total takes them when the thread ends or reads it.
struct ThreadPhaseTimes {
    AssemblyPhaseTimes sums;
    void AddToTotal()
    {
        static std::mutex adding;
        std::lock_guard<std::mutex> lock(adding);
        AssemblyPhaseTimes& total = TotalPhaseTimes();
        for (double AssemblyPhaseTimes::*phase : {&AssemblyPhaseTimes::index, &AssemblyPhaseTimes::diagonals,
                                                  &AssemblyPhaseTimes::band, &AssemblyPhaseTimes::join,
                                                  &AssemblyPhaseTimes::realign}) {
            total.*phase += sums.*phase;
            sums.*phase = 0;
        }
    }
    ~ThreadPhaseTimes() { AddToTotal(); }
};

ThreadPhaseTimes& ThisThreadPhaseTimes()
{
    thread_local ThreadPhaseTimes times;
    return times;
}
} // namespace

AssemblyPhaseTimes& PhaseTimes()
{
    ThisThreadPhaseTimes().AddToTotal();
    return TotalPhaseTimes();
}

PhaseTimer::PhaseTimer(double AssemblyPhaseTimes::*phase) : fPhase(TotalPhaseTimes().enabled ? phase : nullptr)
{
    if (fPhase)
        fStart = std::chrono::steady_clock::now();
}

PhaseTimer::~PhaseTimer()
{
    if (!fPhase)
        return;
    // Worker threads add their time too (the phases then sum thread time, not wall time).
    ThisThreadPhaseTimes().sums.*fPhase += std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count();
}
