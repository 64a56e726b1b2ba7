// Cooperative processes: small objects that do one step of work on the main thread when they are
// due, from the event step's next-step list or from an event-loop timer. The refresher redraws
// panes queued for it; autosave saves the open project after its interval once the user has been
// idle for the idle delay.
//
// Times are ticks (1/60 second) of the platform clock (TickCount), so tests drive them with the
// virtual clock.
//
// Autosave and its timer: StartAutoSave installs (or replaces) the one autosave timer, which
// fires first after the interval and then every interval; a firing that finds the user busy moves
// the next firing to one idle delay from then. The run loop calls FireAutoSaveTimerIfDue on every
// event step (the timer has no thread of its own), and AutoSaveTimerDueTick tells it how long it
// may sleep.
//
// Autosave never saves a project without a file (the first save is always the user's) and never
// interrupts recent user activity (NoteUserActivity, which the event step calls for every key and
// click).
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <vector>

class CApplication;
class CGelApp;
class CPane;

class CProcess : public CCollaborator {
public:
    explicit CProcess(CApplication* owner);
    // Stops a started process.
    ~CProcess() override;

    // One step of work; nothing in the base.
    virtual void Step() {}
    // Off the process list.
    virtual void Stop();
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

// Redraws the panes queued for it, each once, at the next event step.
class CRefresherProcess : public CProcess {
public:
    static constexpr UInt32 kPeriod = 216000; // one hour
    explicit CRefresherProcess(CApplication* owner);
    ~CRefresherProcess() override;
    void QueuePane(CPane* pane);
    // Panes call this when they are destroyed.
    void ForgetPane(CPane* pane);
    void Step() override;
    std::size_t QueuedPanes() const { return panes_.size(); }

private:
    std::vector<CPane*> panes_;
};

// The autosave settings of the legacy preference record.
struct AutoSaveSettings {
    bool enabled = false;          // both switches of the record
    UInt32 interval = 36000;       // ten minutes
    UInt32 idleDelay = 7200;       // two minutes
    bool askFirst = false;
};

class CAutoSaveProcess : public CProcess {
public:
    static constexpr std::int16_t kQuestionDialog = 4300;
    static constexpr std::int16_t kSaveItem = 2, kCountdownItem = 5, kNoStopItem = 0;
    static constexpr std::int32_t kQuestionSeconds = 60;
    static constexpr long kAutoSaveCommand = 1975;
    CAutoSaveProcess(CGelApp& app);

    void Configure(UInt32 interval, UInt32 idleDelay);
    // The interval starts anew: last save and due tick from now.
    void Restart();
    UInt32 IdleDelay() const { return idleDelay_; }
    UInt32 Interval() const { return interval_; }
    void SetAskFirst(bool ask) { askFirst_ = ask; }
    // 2 save, 3 skip this save, -1 anything else; without the ask-first switch 2.
    std::int16_t AskBeforeSaving();
    void Step() override;
    // True when the timer keeps its period; false: try again one idle delay from now.
    bool TimerFired();

private:
    // The decision both paths share; true when the caller should wait for the idle delay.
    bool Decide(bool& waitForIdle);

    CGelApp& app_;
    UInt32 lastSave_;
    UInt32 interval_ = 0;
    UInt32 idleDelay_ = 0;
    bool askFirst_ = false;
};

// Starts (settings enabled) or stops autosave for the application; the process is made on first
// use and kept until ReleaseAutoSave.
void ApplyAutoSaveSettings(CGelApp& app, const AutoSaveSettings& settings);
void StartAutoSave(CGelApp& app, UInt32 interval, UInt32 idleDelay, bool askFirst = false);
void StopAutoSave();
void ReleaseAutoSave();
CAutoSaveProcess* TheAutoSaveProcess();
// The tick the autosave timer fires next, 0 when no timer is installed.
UInt32 AutoSaveTimerDueTick();
// Fires the timer when it is due; true when it fired.
bool FireAutoSaveTimerIfDue();

// Command 1975: saves the open project when it has a file and unsaved changes, with the wait
// notice saying "Autosaving Project". True when it saved.
bool AutoSaveIfModified(CGelApp& app);
// True while an autosave's save runs.
bool IsAutosaving();

// The last key press or click, in ticks.
void NoteUserActivity(UInt32 tick);
UInt32 LastUserActivity();
