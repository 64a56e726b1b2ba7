// The application's cooperative processes (the base is the framework's, Main/Framework/CProcess.h).
// The refresher redraws panes queued for it; autosave saves the open project after its interval once the user has been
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

#include "Main/Framework/CProcess.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <vector>

class CApplication;
class CGelApp;
class CPane;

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
