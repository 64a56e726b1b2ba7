/*
 * Keeps the observer list and the timing and per-group counters that a run updates as it goes.
 */
#include "Main/Assembly/CAssemblyStatistic.h"

#include "Platform/DateTimeUtils.h"

void CHXSubject::Attach(CHXObserver* observer)
{
    if (!observer)
        return;
    observer->SetSubject(this);
    fObservers.push_back(observer);
}

void CHXSubject::Detach(CHXObserver* observer)
{
    fObservers.remove(observer);
}

void CHXSubject::Notify()
{
    // An observer must not detach itself inside Update, since that would invalidate this loop's
    // iterator.
    for (CHXObserver* observer : fObservers)
        observer->Update();
}

void CAssemblyStatistic::MarkStart()
{
    fStartTicks = TickCount();
}

void CAssemblyStatistic::MarkEnd()
{
    fEndTicks = TickCount();
}

void CAssemblyStatistic::StartGroup(const CAssemblyHandle* handle)
{
    fGroupComparisons = 0;
    // Only the pointer is kept, so the handle's owner must outlive its use here.
    fHandle = handle;
    ++fGroupIndex;
    fPassNumber = 0;
}

std::uint32_t CAssemblyStatistic::GetSecondsSinceStart() const
{
    return (TickCount() - fStartTicks) / 60;
}
