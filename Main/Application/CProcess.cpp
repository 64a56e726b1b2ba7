/*
 * Runs two cooperative processes: one invalidates the panes queued for it, the other saves the
 * open project once its interval has passed and the user has been idle. Autosave is reached two
 * ways, by the process's own Step and by the timer that FireAutoSaveTimerIfDue polls, and both end
 * in Decide. Decide sends kAutoSaveCommand to the application, while AutoSaveIfModified carries
 * out a save and then restarts the process's interval. The process, the timer and the last
 * activity tick share one static AutoSaveState, so the timer cannot fire before StartAutoSave has
 * run.
 */
#include "Main/Application/CProcess.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CPane.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/UI/Dialogs.h"

#include <algorithm>
#include <memory>

namespace {

// Tick counts wrap after 2^32 ticks (about two years): compare by signed distance.
bool IsLater(UInt32 tick, UInt32 than)
{
    // The unsigned difference wraps as well: tick 5 is later than 0xFFFFFFF0, because the
    // difference is 21. Equal ticks give 0 and are not later. The answer holds while the two lie
    // less than 2^31 ticks apart.
    return std::int32_t(tick - than) > 0;
}

struct AutoSaveState {
    std::unique_ptr<CAutoSaveProcess> process;
    bool timerInstalled = false;
    UInt32 timerDue = 0;
    UInt32 timerPeriod = 0;
    UInt32 lastActivity = 0;
    bool autosaving = false;
};

AutoSaveState& State()
{
    static AutoSaveState state;
    return state;
}

bool ProjectHasUnsavedFile(CGelApp& app)
{
    CProject* project = app.GetProject();
    CHXNeoDatabase* database = project ? project->GetDatabase() : nullptr;
    CPersistentAlignment* root = project ? project->GetRootFolder() : nullptr;
    // A read-only project cannot be saved in place, and autosave never asks where to save.
    if (!database || !database->IsOpen() || database->GetPath().empty() || database->IsReadOnly() || !root)
        return false;
    return root->GetData()->IsModifiedInTree();
}

} // namespace

// ---- CRefresherProcess ----

CRefresherProcess::CRefresherProcess(CApplication* owner) : CProcess(owner)
{
    dueTick_ = 0;
    period_ = kPeriod;
    panes_.reserve(3);
}

CRefresherProcess::~CRefresherProcess() = default;

void CRefresherProcess::QueuePane(CPane* pane)
{
    // A pane already waiting is not added again, so several requests before the next step cost one
    // invalidation.
    if (!pane || std::find(panes_.begin(), panes_.end(), pane) != panes_.end())
        return;
    panes_.push_back(pane);
    StepAtNextEvent();
}

void CRefresherProcess::ForgetPane(CPane* pane)
{
    // The queue holds plain pointers it does not own; a destroyed pane left in it would be called
    // by Step.
    std::erase(panes_, pane);
}

void CRefresherProcess::Step()
{
    while (!panes_.empty()) {
        CPane* pane = panes_.front();
        // The front is read afresh on each turn and no iterator is kept, so the queue may change
        // while InvalidateFrame runs.
        panes_.erase(panes_.begin());
        pane->InvalidateFrame();
    }
}

// ---- CAutoSaveProcess ----

CAutoSaveProcess::CAutoSaveProcess(CGelApp& app) : CProcess(&app), app_(app), lastSave_(TickCount())
{
    period_ = 600;
}

void CAutoSaveProcess::Configure(UInt32 interval, UInt32 idleDelay)
{
    interval_ = interval;
    idleDelay_ = idleDelay;
    dueTick_ = TickCount() + interval;
    // A process already started keeps its lastSave_, so Step measures the new interval from the
    // last save and not from this call.
    if (!started_) {
        lastSave_ = TickCount();
        Start();
        // Start makes a process due now; autosave's first turn comes one interval on.
        dueTick_ = TickCount() + interval;
    }
}

void CAutoSaveProcess::Restart()
{
    lastSave_ = TickCount();
    dueTick_ = lastSave_ + interval_;
}

std::int16_t CAutoSaveProcess::AskBeforeSaving()
{
    if (!askFirst_)
        return 2;
    // Nobody at the machine: the countdown chooses the default (save) by itself, so an unattended
    // program still saves and is not left waiting on the question.
    const DialogItemIndex answer = RunTimedDefaultDialog(kQuestionDialog, kSaveItem, kQuestionSeconds,
                                                         kCountdownItem, kNoStopItem);
    return answer == 2 || answer == 3 ? std::int16_t(answer) : std::int16_t(-1);
}

bool CAutoSaveProcess::Decide(bool& waitForIdle)
{
    waitForIdle = false;
    // Nothing to save counts as a finished turn: true lets the timer keep its period.
    if (!ProjectHasUnsavedFile(app_))
        return true;
    const UInt32 now = TickCount();
    // The idle time must exceed the delay: with activity at tick 1000 and a delay of 7200, tick
    // 8200 still waits and 8201 goes on.
    if (!IsLater(now, LastUserActivity() + idleDelay_)) {
        waitForIdle = true;
        return false;
    }
    switch (AskBeforeSaving()) {
    case 3: return true;
    case 2:
        app_.HandleCommand(kAutoSaveCommand);
        return true;
    default:
        // now was read before the question, so the time the dialog stood open counts towards the
        // interval.
        dueTick_ = now + interval_;
        return false;
    }
}

void CAutoSaveProcess::Step()
{
    // A turn may come early; the time since lastSave_ decides, not the turn itself.
    if (!IsLater(TickCount(), lastSave_ + interval_))
        return;
    bool waitForIdle = false;
    (void)Decide(waitForIdle);
}

bool CAutoSaveProcess::TimerFired()
{
    bool waitForIdle = false;
    return Decide(waitForIdle);
}

// ---- autosave control ----

void StartAutoSave(CGelApp& app, UInt32 interval, UInt32 idleDelay, bool askFirst)
{
    AutoSaveState& state = State();
    if (!state.process)
        state.process = std::make_unique<CAutoSaveProcess>(app);
    state.process->SetAskFirst(askFirst);
    state.process->Configure(interval, idleDelay);
    // The old timer goes with its settings: the interval starts anew.
    state.timerInstalled = true;
    state.timerPeriod = interval;
    state.timerDue = TickCount() + interval;
}

void StopAutoSave()
{
    AutoSaveState& state = State();
    if (state.process)
        state.process->Stop();
    state.timerInstalled = false;
    state.timerDue = 0;
}

void ReleaseAutoSave()
{
    StopAutoSave();
    State().process.reset();
}

void ApplyAutoSaveSettings(CGelApp& app, const AutoSaveSettings& settings)
{
    if (settings.enabled)
        StartAutoSave(app, settings.interval, settings.idleDelay, settings.askFirst);
    else
        StopAutoSave();
}

CAutoSaveProcess* TheAutoSaveProcess()
{
    return State().process.get();
}

UInt32 AutoSaveTimerDueTick()
{
    return State().timerInstalled ? State().timerDue : 0;
}

bool FireAutoSaveTimerIfDue()
{
    AutoSaveState& state = State();
    if (!state.timerInstalled || !state.process || IsLater(state.timerDue, TickCount()))
        return false;
    // The due tick moves on before TimerFired, which may show a dialog or save; a nested call
    // meanwhile finds the timer not due.
    const UInt32 now = TickCount();
    // The period stays the interval; a busy user moves only the next firing.
    state.timerDue = now + state.timerPeriod;
    // Firing at tick 100000 with period 36000 and idle delay 7200, the next firing is at 136000,
    // or at 107200 when TimerFired returns false.
    if (!state.process->TimerFired())
        state.timerDue = now + state.process->IdleDelay();
    return true;
}

bool AutoSaveIfModified(CGelApp& app)
{
    if (!ProjectHasUnsavedFile(app))
        return false;
    AutoSaveState& state = State();
    state.autosaving = true;
    bool saved = false;
    // The flag must fall on both ways out, or a throwing save would leave IsAutosaving true.
    try {
        saved = SaveProject(app, nullptr, true);
    } catch (...) {
        state.autosaving = false;
        throw;
    }
    state.autosaving = false;
    // This also follows a save that returned false, so the process waits a whole interval before
    // its next try.
    if (state.process)
        state.process->Restart();
    return saved;
}

bool IsAutosaving()
{
    return State().autosaving;
}

void NoteUserActivity(UInt32 tick)
{
    State().lastActivity = tick;
}

UInt32 LastUserActivity()
{
    return State().lastActivity;
}
