// The framework's cooperative process: a small object of the chain of command that does one step
// of work on the main thread when it is due, from the event step's next-step list, from the list of
// started processes or from an event-loop timer of its own (Platform/EventLoopTimers.h).
//
// Times are ticks (1/60 second) of the platform clock (TickCount), so tests drive them with the
// virtual clock. The lists are the main thread's only.
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Platform/MacTypes.h"

#include <vector>

class CApplication;

class CProcess : public CCollaborator {
public:
    explicit CProcess(CApplication* owner);
    // Off the list of started processes when it is there (Unregister), then the collaborator ends.
    ~CProcess() override;

    // One step of work; nothing in the base.
    virtual void Step() {}
    // Off the process list.
    virtual void Stop();
    // The destructor's step: off every list of the application's processes.
    virtual void Unregister();
    // Onto the process list (once), due now.
    virtual void Start();
    // Onto the next-step list (once): the next event step steps it when due.
    virtual void StepAtNextEvent();

    bool IsStarted() const { return started_; }
    UInt32 GetDueTick() const { return dueTick_; }
    void SetDueTick(UInt32 tick) { dueTick_ = tick; }
    UInt32 GetPeriod() const { return period_; }
    void SetPeriod(UInt32 period) { period_ = period; }
    CApplication* GetOwner() const { return owner_; }

protected:
    CApplication* owner_;
    UInt32 dueTick_ = 1;
    UInt32 period_ = 0;
    bool started_ = false;
};

// The started processes and the next-step list (main thread only).
const std::vector<CProcess*>& RunningProcesses();
const std::vector<CProcess*>& NextStepProcesses();
// Steps the process when its due tick has come; a step that did not move the due tick later
// makes it due again one period from now.
void StepProcessIfDue(CProcess& process);
// The event step's part: every process on the next-step list, which is emptied first (a process
// that wants another step asks again).
void StepNextStepProcesses();

