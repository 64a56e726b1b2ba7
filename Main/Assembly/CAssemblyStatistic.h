// The live record of an assembly run (group, pass, planned and done comparisons, phase, start and
// end ticks), and the subject/observer pair through which the progress dialog follows it. The
// engine writes the statistic and notifies; observers are called synchronously, in attach order.
#pragma once

#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <list>

class CHXSubject;

class CHXObserver {
public:
    virtual ~CHXObserver() { fSubject = nullptr; }
    virtual void Update() = 0;
    virtual void SetSubject(CHXSubject* subject) { fSubject = subject; }
    virtual CHXSubject* GetSubject() const { return fSubject; }

private:
    CHXSubject* fSubject = nullptr;
};

class CHXSubject {
public:
    virtual ~CHXSubject() = default;
    // A null observer adds nothing; attaching twice gives two entries.
    virtual void Attach(CHXObserver* observer);
    // Removes every entry of the observer; its subject pointer stays.
    virtual void Detach(CHXObserver* observer);
    virtual void Notify();

private:
    std::list<CHXObserver*> fObservers;
};

class CAssemblyStatistic : public HXSwizzlerObject, public CHXSubject {
public:
    void SetGroupCount(std::uint32_t count) { fGroupCount = count; }
    void SetByName(bool byName) { fByName = byName; }
    void MarkStart();
    void MarkEnd();
    void StartGroup(const CAssemblyHandle* handle);
    void NextPass() { ++fPassNumber; }
    void StartPass(std::uint32_t comparisons)
    {
        fProgressValue = 0;
        fPassComparisons = comparisons;
    }
    void AddGroupComparisons(std::uint32_t count) { fGroupComparisons += count; }
    void CountComparison() { ++fProgressValue; }
    // As many CountComparison calls at once (a batch of pairs).
    void CountComparisons(std::uint32_t count) { fProgressValue += count; }
    void SetComparing() { fPhase = 1; }
    void SetAdjustingGaps() { fPhase = 2; }
    void SetGroupComparisons(std::uint32_t count) { fGroupComparisons = count; }

    std::uint32_t GetProgressValue() const { return fProgressValue; }
    std::uint32_t GetPassComparisons() const { return fPassComparisons; }
    std::uint32_t GetGroupIndex() const { return fGroupIndex; }
    std::uint32_t GetPassNumber() const { return fPassNumber; }
    const CAssemblyHandle* GetHandle() const { return fHandle; }
    std::uint32_t GetGroupComparisons() const { return fGroupComparisons; }
    std::uint32_t GetGroupCount() const { return fGroupCount; }
    bool IsByName() const { return fByName; }
    bool IsComparing() const { return fPhase == 1; }
    // Ticks are sixtieths of a second; both answers are whole seconds.
    std::uint32_t GetElapsedSeconds() const { return (fEndTicks - fStartTicks) / 60; }
    std::uint32_t GetSecondsSinceStart() const;

private:
    bool fByName = false;
    std::uint32_t fProgressValue = 0;
    std::uint32_t fGroupIndex = 0;
    std::uint32_t fPassNumber = 0;
    const CAssemblyHandle* fHandle = nullptr;
    std::int16_t fPhase = 1;
    std::uint32_t fEndTicks = 0;
    std::uint32_t fStartTicks = 0;
    std::uint32_t fPassComparisons = 0;
    std::uint32_t fGroupComparisons = 0;
    std::uint32_t fGroupCount = 0;
};
