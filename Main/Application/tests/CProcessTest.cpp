// Cooperative processes on the test clock: stepping when due, the refresher redrawing a pane once
// however often it was queued, and autosave: never for a project without a file, waiting while the
// user is busy, the question before saving, and new settings replacing the timer.
#include "Main/Application/tests/ApplicationFixture.h"
#include "Main/Application/CProcess.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPane.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ApplicationTest::Answer;

namespace fs = std::filesystem;

// Drives cooperative processes and the autosave timer by a clock the tests move themselves, so a
// due time can be checked to the tick. The first tests step a counting process or a pane refresher
// directly through the running and next-step lists. The autosave tests share a fixture that
// creates an untitled project, starts the timer, moves the clock to its due tick and fires it; the
// firing reaches the application as a command, where successful saves are counted. Clock, process
// lists and noted user activity are shared state, so what a test changes there is put back or set
// anew.
class CountingProcess : public CProcess {
public:
    // With movesDueBy left at 0, Step only counts and the caller's rescheduling by the period
    // shows; any other value makes Step choose its own due tick.
    explicit CountingProcess(UInt32 movesDueBy = 0) : CProcess(nullptr), movesDueBy_(movesDueBy) {}
    void Step() override
    {
        ++steps;
        if (movesDueBy_)
            dueTick_ = TickCount() + movesDueBy_;
    }
    int steps = 0;

private:
    UInt32 movesDueBy_;
};

TEST(CProcess, StepsOnlyWhenDueAndThenOnePeriodLater)
{
    Platform::UseVirtualClock(1000);
    struct Case {
        const char* name;
        UInt32 due;
        UInt32 movesDueBy;
        int steps;
        UInt32 dueAfter;
    };
    // The next due tick counts from now, not from the missed time: the overdue case was due at
    // 900, runs at 1000 and is next due at 1050, not 950. A step that set its own time keeps it,
    // 1000 + 500 = 1500, and the period of 50 is not added.
    const Case cases[] = {
        {"not yet", 1010, 0, 0, 1010},
        {"due now", 1000, 0, 1, 1000 + 50},
        {"overdue", 900, 0, 1, 1000 + 50},
        {"the step sets its own time", 1000, 500, 1, 1500},
    };
    for (const Case& c : cases) {
        CountingProcess process(c.movesDueBy);
        process.SetPeriod(50);
        process.SetDueTick(c.due);
        StepProcessIfDue(process);
        EXPECT_EQ(process.steps, c.steps) << c.name;
        EXPECT_EQ(process.GetDueTick(), c.dueAfter) << c.name;
    }
    Platform::UseRealClock();
}

TEST(CProcess, StartStopAndTheNextStepList)
{
    Platform::UseVirtualClock(100);
    {
        // The inner block makes the destructor run before the lists are examined below.
        CountingProcess process;
        EXPECT_FALSE(process.IsStarted());
        process.Start();
        // Starting twice must leave a single entry in the running list, or the process would be
        // stepped twice a round. Starting also makes it due at the current tick, here 100.
        process.Start();
        EXPECT_TRUE(process.IsStarted());
        EXPECT_EQ(std::count(RunningProcesses().begin(), RunningProcesses().end(), &process), 1);
        EXPECT_EQ(process.GetDueTick(), 100u);
        process.StepAtNextEvent();
        process.StepAtNextEvent();
        EXPECT_EQ(NextStepProcesses().size(), 1u);
        StepNextStepProcesses();
        EXPECT_EQ(process.steps, 1);
        EXPECT_TRUE(NextStepProcesses().empty());
        // Listed again because the step above emptied the next-step list; the destructor now has
        // to take the process out of both lists.
        process.StepAtNextEvent();
    } // destroyed while started and listed for a step
    EXPECT_TRUE(RunningProcesses().empty());
    EXPECT_TRUE(NextStepProcesses().empty());
    StepNextStepProcesses(); // nothing freed is stepped
    Platform::UseRealClock();
}

TEST(CRefresherProcess, APaneQueuedTwiceIsRedrawnOnce)
{
    class CountingPane : public CPane {
    public:
        void InvalidateFrame() override { ++invalidated; }
        int invalidated = 0;
    };
    CountingPane first, second;
    CRefresherProcess refresher(nullptr);
    refresher.QueuePane(&first);
    refresher.QueuePane(&first);
    refresher.QueuePane(&second);
    // Forgetting comes before the step, so the second pane is dropped from the queue while the
    // first, queued twice, still counts as one.
    refresher.ForgetPane(&second);
    EXPECT_EQ(refresher.QueuedPanes(), 1u);
    // The refresher was never started: queuing a pane is enough to put it on the next-step list,
    // which is run here by hand.
    StepNextStepProcesses();
    EXPECT_EQ(first.invalidated, 1);
    EXPECT_EQ(second.invalidated, 0) << "forgotten";
    EXPECT_EQ(refresher.QueuedPanes(), 0u);
}

// The application of the autosave tests: it answers the autosave command as the application's
// command handling does, and counts the saves it made.
class AutoSaveGelApp : public CGelApp {
public:
    void HandleCommand(long command) override
    {
        // Only a save that really happened is counted, since AutoSaveIfModified returns false when
        // it saved nothing. The return keeps the base class from handling the same command again.
        if (command == CAutoSaveProcess::kAutoSaveCommand) {
            autosaves += AutoSaveIfModified(*this) ? 1 : 0;
            return;
        }
        CGelApp::HandleCommand(command);
    }
    int autosaves = 0;
};

class AutoSave : public ApplicationTest::ApplicationFixture<AutoSaveGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-autosave", "", 1000);
        CreateUntitledProject(*app);
        // Puts the last activity at tick 0, so that activity noted by an earlier test can't hold
        // back a save in this one.
        NoteUserActivity(0);
    }
    void TearDown() override
    {
        // The autosave process was started on this application, so it is released while the
        // application still exists.
        ReleaseAutoSave();
        StopApplication();
    }
    void AddItem(const std::string& name)
    {
        HXCounted<CPersistentAlignment> fragment = app->GetProject()->NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGT");
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->Rename(name, false);
        app->GetProject()->GetRootFolder()->AppendChild(fragment.Get(), true, true);
        // Marks the project as changed, which gives autosave something to save.
        MarkProjectModified(fragment.Get(), 1);
    }
    // Gives the project a file, without which autosave leaves it alone. The result of the path
    // conversion is dropped; the assertion on the save itself decides.
    void SaveAs(const std::string& name)
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        ASSERT_TRUE(SaveProject(*app, &spec, false));
    }
    // Moves the clock to the timer's next firing and lets it fire.
    void RunTimer()
    {
        // A due tick of 0 means that no timer is running. The subtraction is unsigned, so the due
        // tick must not lie in the past: due at 1600 with the clock at 1000 advances by 600, while
        // an earlier due tick would wrap to a huge step.
        const UInt32 due = AutoSaveTimerDueTick();
        ASSERT_NE(due, 0u);
        Platform::AdvanceVirtualClock(due - TickCount());
        ASSERT_TRUE(FireAutoSaveTimerIfDue());
    }

};

TEST_F(AutoSave, AProjectThatWasNeverSavedIsLeftAlone)
{
    AddItem("unsaved");
    StartAutoSave(*app, 600, 120);
    for (int firing = 0; firing < 3; ++firing) {
        // Read before RunTimer moves the clock, so the difference is the whole wait. A firing that
        // found nothing to do must wait the full 600 again, not the idle delay of 120.
        const UInt32 before = TickCount();
        RunTimer();
        EXPECT_EQ(TickCount() - before, 600u) << "every interval";
    }
    EXPECT_EQ(app->autosaves, 0);
    EXPECT_TRUE(TheProjectGelsDoc()->IsChanged());
}

TEST_F(AutoSave, WaitsWhileTheUserIsBusyThenSaves)
{
    SaveAs("busy.rwp");
    AddItem("typed");
    StartAutoSave(*app, 600, 120);
    // The clock is moved by hand instead of with RunTimer, because the activity has to be noted
    // after the due tick is reached and before the timer fires. Ten ticks of idleness are short of
    // the 120 needed.
    Platform::AdvanceVirtualClock(600);
    NoteUserActivity(TickCount() - 10); // typing just now
    ASSERT_TRUE(FireAutoSaveTimerIfDue());
    EXPECT_EQ(app->autosaves, 0);
    EXPECT_EQ(AutoSaveTimerDueTick(), TickCount() + 120) << "again after the idle delay";

    // Noted ahead of time, since RunTimer advances and fires in one go. At the firing 120 ticks
    // from now the user has been idle for only 60, so the save is put off once more.
    NoteUserActivity(TickCount() + 60); // still typing a second later
    RunTimer();
    EXPECT_EQ(app->autosaves, 0);

    RunTimer(); // idle for the whole delay now
    EXPECT_EQ(app->autosaves, 1);
    EXPECT_FALSE(TheProjectGelsDoc()->IsChanged());
    EXPECT_EQ(AutoSaveTimerDueTick(), TickCount() + 600) << "the interval again";

    RunTimer(); // nothing changed since: nothing to save
    EXPECT_EQ(app->autosaves, 1);
}

// The question before saving, answered and unanswered: nobody at the machine lets the countdown
// choose Save by itself a minute later rather than wait for ever.
TEST_F(AutoSave, TheQuestionBeforeSaving)
{
    struct Case {
        const char* name;
        const char* answer; // none: the countdown runs out
        int autosaves;
        const char* logged;
    };
    const Case cases[] = {
        {"save", "dialog 4300 -> item 2", 1, "dialog 4300 -> item 2"},
        {"skip this one", "dialog 4300 -> item 3", 0, "dialog 4300 -> item 3"},
        {"later", "dialog 4300 -> item 1", 0, "dialog 4300 -> item 1"},
        {"nobody answers", nullptr, 1, "dialog 4300 -> timed out (item 2)"},
    };
    int file = 0;
    for (const Case& c : cases) {
        // Each round saves under a new name, asked0.rwp to asked3.rwp, and then adds an item, so
        // every question is about a changed project that has a file.
        SaveAs("asked" + std::to_string(file++) + ".rwp");
        AddItem(c.name);
        // One application serves all the rounds, so the count starts again from 0 in each.
        app->autosaves = 0;
        StartAutoSave(*app, 600, 120, true);
        Answer(c.answer ? c.answer : "");
        // This is the tick at which the question appears, because RunTimer advances exactly to it.
        // Whatever the clock gains beyond it was spent in the dialog; at 60 ticks a second, 60 *
        // 60 = 3600 ticks make the minute.
        const UInt32 asked = AutoSaveTimerDueTick();
        RunTimer();
        EXPECT_EQ(app->autosaves, c.autosaves) << c.name;
        std::string logged;
        for (const std::string& line : Platform::ResponderLog())
            logged += line + "\n";
        // Exactly one entry is required before the first is read, and the joined log is printed if
        // there are more or none.
        ASSERT_EQ(Platform::ResponderLog().size(), 1u) << c.name << "\n" << logged;
        EXPECT_EQ(Platform::ResponderLog()[0], c.logged) << c.name;
        if (!c.answer) {
            EXPECT_GE(TickCount() - asked, 60u * 60u) << "a whole minute shown first";
        }
    }
}

TEST_F(AutoSave, NewSettingsReplaceTheTimerAndTurningItOffStopsIt)
{
    StartAutoSave(*app, 600, 120);
    Platform::AdvanceVirtualClock(300);
    // Restarted halfway through the first interval: the due tick becomes now + 1200, with nothing
    // carried over from the 300 ticks already waited.
    StartAutoSave(*app, 1200, 120);
    EXPECT_EQ(AutoSaveTimerDueTick(), TickCount() + 1200) << "the interval starts anew";
    EXPECT_FALSE(FireAutoSaveTimerIfDue());
    // Default settings have autosave off. That clears the due tick and stops the process but keeps
    // the object.
    ApplyAutoSaveSettings(*app, AutoSaveSettings{});
    EXPECT_EQ(AutoSaveTimerDueTick(), 0u);
    ASSERT_NE(TheAutoSaveProcess(), nullptr) << "kept for the next start";
    EXPECT_FALSE(TheAutoSaveProcess()->IsStarted());
    // Goes well past both the old and the new interval, so a timer left behind by either start
    // would fire here.
    Platform::AdvanceVirtualClock(5000);
    EXPECT_FALSE(FireAutoSaveTimerIfDue());
}

TEST_F(AutoSave, TheWaitNoticeSaysAutosaving)
{
    SaveAs("notice.rwp");
    AddItem("more");
    Answer("");
    // Forgets what was drawn so far, so the notice found below must come from this save.
    screen.clear();
    ASSERT_TRUE(AutoSaveIfModified(*app));
    const std::vector<std::string> texts = screen.texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("Autosaving Project") != std::string::npos; }),
              texts.end());
    // The autosaving state must end with the save and not outlast the call.
    EXPECT_FALSE(IsAutosaving());
}

} // namespace
