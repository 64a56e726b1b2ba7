// The application and its switchboard, driven by events posted to the queue and run through
// the event loop: Command keys and function keys becoming commands, errors turned into one
// alert each while the loop goes on, quitting that stops at a refusing document, sleep times,
// idle and urgent chores, undo and redo, and going to the background and back.
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CSwitchboard.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CTask.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/ObjectStore/CException.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> log;

class Doc : public CDirector {
public:
    Doc(CDirectorOwner* owner, int index) : CDirector(owner), index_(index)
    {
        Rect bounds{SInt16(100 + 20 * index), SInt16(100 + 20 * index), SInt16(300 + 20 * index), SInt16(400 + 20 * index)};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        window_->Select();
    }
    ~Doc() override { log.push_back("closed " + std::to_string(index_)); }
    bool RequestClose(bool quitting) override
    {
        if (refuse)
            return false;
        if (fail)
            throw CException(-36);
        return CDirector::RequestClose(quitting);
    }
    void HandleCommand(long command) override
    {
        if (command == 18) {
            log.push_back("cut");
            return;
        }
        if (command == 77)
            throw std::runtime_error("not ours");
        if (command == 78)
            throw CException(1);
        CDirector::HandleCommand(command);
    }
    void EnableCommands() override
    {
        CDirector::EnableCommands();
        if (cutEnabled)
            gBartender->EnableCommand(18);
    }
    void HandleKeyDown(char c, std::uint8_t keyCode, EventRecord*) override { log.push_back(std::string("key ") + c + " " + std::to_string(keyCode)); }
    void Idle(long* maxSleep) override
    {
        if (wantsSleep)
            *maxSleep = wantsSleep;
    }
    bool refuse = false;
    bool fail = false;
    bool cutEnabled = false;
    long wantsSleep = 0;

private:
    int index_;
};

class App : public CApplication {
public:
    void CreateDocument() override { docs.push_back(new Doc(this, int(docs.size()))); }
    std::vector<Doc*> docs;
};

class Chore : public CChore {
public:
    explicit Chore(long sleep) : sleep_(sleep) {}
    ~Chore() override { log.push_back("chore deleted"); }
    void Perform(long* maxSleep) override
    {
        log.push_back("chore");
        *maxSleep = sleep_;
    }

private:
    long sleep_;
};

class Flip : public CTask {
public:
    Flip() : CTask(1) {}
    void Undo() override
    {
        log.push_back(IsUndone() ? "redo" : "undo");
        CTask::Undo();
    }
};

class Application : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Platform::SetScreenCanvas(&screen);
        app = new App;
        app->Initialize();
        log.clear();
    }
    void TearDown() override
    {
        app->ShutDown();
        delete app;
        delete gDesktop;
        delete gBartender;
        gBartender = nullptr;
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }

    static void key(char c, std::uint8_t keyCode, EventModifiers modifiers = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        e.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    // Runs the loop until the queue is empty (each step takes one event or idles).
    void pump(int steps = 20)
    {
        for (int i = 0; i < steps; ++i)
            app->ProcessOneEvent();
    }
    Doc* newDoc()
    {
        app->CreateDocument();
        return app->docs.back();
    }

    Platform::RecordingCanvas screen;
    App* app = nullptr;
};

TEST_F(Application, KeysBecomeCommandsOrReachTheTarget)
{
    ASSERT_NE(gDesktop, nullptr);
    ASSERT_NE(gBartender, nullptr);
    key('n', 45, cmdKey);
    pump();
    ASSERT_EQ(app->docs.size(), 1u) << "Command-N is New";
    Doc* doc = app->docs[0];
    EXPECT_EQ(gTarget, doc);
    key('j', 38, cmdKey);
    key('x', 7);
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"key j 38", "key x 7"})) << "no menu item has J";

    // F2 is Cut: dropped while Cut is disabled, performed when enabled.
    log.clear();
    key(0x10, 120);
    pump();
    EXPECT_TRUE(log.empty());
    doc->cutEnabled = true;
    key(0x10, 120);
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"cut"}));
    EXPECT_EQ(Platform::HighlightedMenu(), 0) << "the highlight is removed";
}

// A pane that follows the mouse until the button comes up, as the tables and the item views do,
// and notes the click count each press had.
class TrackingPane : public CPane {
public:
    TrackingPane(CView* enclosure) : CPane(enclosure, nullptr, 100, 60, 10, 10, kSizeFixed, kSizeFixed) { SetAcceptsClicks(true); }
    void HandleClick(Point, EventModifiers, UInt32) override
    {
        counts.push_back(gClickCount);
        Point at;
        while (Platform::StillDownStep(&at)) {
        }
    }
    std::vector<short> counts;
};

// A double-click on a view that tracks the mouse: the tracking loop takes the first mouse-up from
// the queue, and the second press must still count 2 (counting 1, double-clicking a project icon
// would never open it).
TEST_F(Application, DoubleClickOnATrackingViewCountsTwo)
{
    Doc* doc = newDoc();
    auto* pane = new TrackingPane(doc->GetWindow());
    pump();
    Rect content;
    GetWindowBounds(doc->GetWindow()->GetMacWindow(), kWindowContentRgn, &content);
    Point at{SInt16(content.top + 30), SInt16(content.left + 40)};
    auto post = [&](EventKind what, UInt32 when) {
        EventRecord e{};
        e.what = what;
        e.where = at;
        e.when = when;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    };
    UInt32 now = TickCount();
    post(mouseDown, now);
    post(mouseUp, now + 2);
    post(mouseDown, now + 10);
    post(mouseUp, now + 12);
    pump();
    EXPECT_EQ(pane->counts, (std::vector<short>{1, 2}));

    // Slower than the double-click time is two single clicks.
    pane->counts.clear();
    now = TickCount() + 100;
    post(mouseDown, now);
    post(mouseUp, now + 2);
    post(mouseDown, now + 2 + GetDblTime() + 5);
    post(mouseUp, now + 2 + GetDblTime() + 7);
    pump();
    EXPECT_EQ(pane->counts, (std::vector<short>{1, 1}));
}

// A pane that notes each press it gets (and its click count).
class PressNotingPane : public CPane {
public:
    PressNotingPane(CView* enclosure, SInt16 width, SInt16 height)
        : CPane(enclosure, nullptr, width, height, 0, 0, kSizeFixed, kSizeFixed)
    {
        SetAcceptsClicks(true);
    }
    void HandleClick(Point, EventModifiers, UInt32) override { counts.push_back(gClickCount); }
    std::vector<short> counts;
};

// A row that opens a window over itself on its n-th click, as the project list opens a contig's
// editor, saying so to the click counter when `says` (a list's double-click); a button that brings
// up a dialog where it was clicked does not say so.
class OpeningPane : public PressNotingPane {
public:
    OpeningPane(CView* enclosure, App& app, short opensOn, bool says)
        : PressNotingPane(enclosure, 200, 150), app_(app), opensOn_(opensOn), says_(says)
    {
    }
    void HandleClick(Point at, EventModifiers modifiers, UInt32 when) override
    {
        PressNotingPane::HandleClick(at, modifiers, when);
        if (gClickCount != opensOn_ || opened)
            return;
        app_.CreateDocument();
        opened = new PressNotingPane(app_.docs.back()->GetWindow(), 300, 200);
        if (says_)
            NoteClickOpenedWindow();
    }
    PressNotingPane* opened = nullptr;

private:
    App& app_;
    short opensOn_;
    bool says_;
};

// The presses of a quick run of clicks after the one that opened a window over the pointer were
// made before that window was there: they reach no view when the view said its double-click
// opened it (a row clicked once, then double-clicked, selected a read in the new editor). Any
// other press takes its window as usual: a person's first click in a dialog that came up where
// the last one was clicked, a press after the double-click time, or one elsewhere.
struct OpeningRunCase {
    const char* name;
    short opensOn;
    bool says;
    UInt32 lastPressAfter;  // ticks after the release before it
    SInt16 lastPressMoved;  // pixels right of the other presses
    std::size_t pressesInTheNewWindow;
};

void PrintTo(const OpeningRunCase& c, std::ostream* out) { *out << c.name; }

class ClickRunThatOpened : public Application, public testing::WithParamInterface<OpeningRunCase> {};

TEST_P(ClickRunThatOpened, ReachesTheNewWindowOnlyAfterTheRun)
{
    const OpeningRunCase& c = GetParam();
    Doc* doc = newDoc();
    auto* row = new OpeningPane(doc->GetWindow(), *app, c.opensOn, c.says);
    pump();
    Rect content;
    GetWindowBounds(doc->GetWindow()->GetMacWindow(), kWindowContentRgn, &content);
    const Point at{SInt16(content.top + 30), SInt16(content.left + 40)};
    auto post = [&](EventKind what, UInt32 when, Point where) {
        EventRecord e{};
        e.what = what;
        e.where = where;
        e.when = when;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    };
    // The clicks up to the one that opens, 8 ticks apart, then one more.
    UInt32 now = TickCount();
    for (short click = 1; click <= c.opensOn; ++click) {
        post(mouseDown, now, at);
        post(mouseUp, now + 2, at);
        now += 10;
    }
    const Point last{at.v, SInt16(at.h + c.lastPressMoved)};
    post(mouseDown, now - 8 + c.lastPressAfter, last);
    post(mouseUp, now - 6 + c.lastPressAfter, last);
    pump(40);
    ASSERT_NE(row->opened, nullptr);
    EXPECT_EQ(row->counts.size(), std::size_t(c.opensOn)) << "the row took a press made over the new window";
    EXPECT_EQ(row->opened->counts.size(), c.pressesInTheNewWindow);

    // Whatever came before, a press once the double-click time is past is the new window's.
    const std::size_t before = row->opened->counts.size();
    now += c.lastPressAfter + GetDblTime() + 10;
    post(mouseDown, now, at);
    post(mouseUp, now + 2, at);
    pump();
    EXPECT_EQ(row->opened->counts.size(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Application, ClickRunThatOpened,
    testing::Values(OpeningRunCase{"ThirdClickOfTheRunThatOpened", 2, true, 8, 0, 0},
                    OpeningRunCase{"FirstClickInADialogThatCameWhereTheLastClickWas", 1, false, 8, 0, 1},
                    OpeningRunCase{"DoubleClickThatOpenedWithoutSayingSo", 2, false, 8, 0, 1},
                    OpeningRunCase{"PressAfterTheDoubleClickTime", 2, true, 40, 0, 1},
                    OpeningRunCase{"PressElsewhere", 2, true, 8, 12, 1}),
    [](const testing::TestParamInfo<OpeningRunCase>& info) { return std::string(info.param.name); });

// A check box whose command closes its window: the window, and the check box with it, is gone
// when the command returns, and nothing of the check box may be used after (a group broadcast run
// after the command would read a deleted control). ASan reports such a use.
TEST_F(Application, ACheckBoxWhoseCommandClosesItsWindow)
{
    Doc* doc = newDoc();
    auto* box = new CCheckBox(120, 20, 10, 10, reinterpret_cast<const unsigned char*>("\x05" "Close"), true, doc->GetWindow(), doc);
    box->SetClickCommand(4);
    pump();
    Rect content;
    GetWindowBounds(doc->GetWindow()->GetMacWindow(), kWindowContentRgn, &content);
    EventRecord e{};
    e.where = Point{SInt16(content.top + 20), SInt16(content.left + 20)};
    e.what = mouseDown;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    e.what = mouseUp;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"closed 0"}));
    app->docs.clear();
}

TEST_F(Application, ErrorsBecomeOneAlertAndTheLoopGoesOn)
{
    Doc* doc = newDoc();
    Platform::SetResponderScript("always alert 251 -> item 1\n");
    gRunPhase = 1;
    app->SetRunning(true);
    // A foreign exception, a silent one, then Quit through Command-Q.
    struct Thrower : CChore {
        long command;
        explicit Thrower(long c) : command(c) {}
        void Perform(long*) override { gTarget->HandleCommand(command); }
    };
    app->AddUrgentChore(new Thrower(77));
    app->RunProtected();  // the first event throws; RunProtected reports and returns
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("alert 251"), std::string::npos);
    EXPECT_TRUE(app->IsRunning());
    app->AddUrgentChore(new Thrower(78));
    key('q', 12, cmdKey);
    app->RunEventLoop();
    EXPECT_EQ(Platform::ResponderLog().size(), 1u) << "code 1 is never reported";
    EXPECT_FALSE(app->IsRunning());
    EXPECT_EQ(gRunPhase, 2);
    (void)doc;
}

TEST_F(Application, QuitStopsAtTheFirstRefusal)
{
    Doc* first = newDoc();
    Doc* second = newDoc();
    (void)first;
    second->refuse = true;  // the front one refuses
    app->Quit();
    EXPECT_FALSE(app->QuitAnswer());
    EXPECT_TRUE(app->IsRunning());
    EXPECT_TRUE(log.empty());

    // A close that fails keeps the application running: nothing is left unasked.
    second->refuse = false;
    second->fail = true;
    EXPECT_THROW(app->Quit(), CException);
    EXPECT_TRUE(app->IsRunning());
    second->fail = false;
    app->Quit();
    EXPECT_TRUE(app->QuitAnswer());
    EXPECT_FALSE(app->IsRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"closed 1", "closed 0"}));

    // The quit event fails with -1708 when a document refuses.
    app->SetRunning(true);
    Doc* stubborn = newDoc();
    stubborn->refuse = true;
    try {
        app->HandleQuitEvent(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const CException& e) {
        EXPECT_EQ(e.code, -1708);
    }
}

TEST_F(Application, SleepTimesAndChores)
{
    Doc* doc = newDoc();
    app->IdleAndSleepTime();
    EXPECT_EQ(gSleepTime, 600);
    doc->wantsSleep = 5;
    app->IdleAndSleepTime();
    EXPECT_EQ(gSleepTime, 5);
    doc->wantsSleep = 0;

    auto* idle = new Chore(30);
    app->AddIdleChore(idle);
    EXPECT_EQ(gSleepTime, 0) << "the next wait returns at once";
    app->IdleAndSleepTime();
    EXPECT_EQ(gSleepTime, 30);
    app->RemoveIdleChore(idle);
    delete idle;

    log.clear();
    AddUrgentFrameworkChore(new Chore(1000));
    EXPECT_TRUE(log.empty()) << "not before the event ends";
    app->ProcessOneEvent();
    app->ProcessOneEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"chore", "chore deleted"})) << "exactly once";
}

// Idle time is owed under a stream of events: each event arrived before the sleep ran out, so no
// wait ever timed out and an idle chore due every 30 ticks never ran while the stream lasted (a
// script polling the program kept the project window from taking RW Zerodivovav's primers).
TEST_F(Application, IdleChoresRunWhenDueUnderAStreamOfEvents)
{
    auto* idle = new Chore(30);
    app->AddIdleChore(idle);
    app->IdleAndSleepTime();
    log.clear();
    // An event every 10 ticks for 300 ticks: the wait never runs out of events.
    for (int step = 0; step < 30; ++step) {
        // An update of no window: routed, and nothing to draw.
        EventRecord e{};
        e.what = updateEvt;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        Platform::AdvanceVirtualClock(10);
        app->ProcessOneEvent();
    }
    const auto performed = std::count(log.begin(), log.end(), std::string("chore"));
    EXPECT_GE(performed, 9) << "due every 30 ticks over 300";
    EXPECT_LE(performed, 10) << "and not at every event";
    app->RemoveIdleChore(idle);
    delete idle;
}

TEST_F(Application, UndoThenRedo)
{
    Doc* doc = newDoc();
    doc->PostEditTask(new Flip);
    EXPECT_TRUE(doc->IsChanged());
    EXPECT_EQ(gUndoWindow, doc->GetWindow());
    EXPECT_TRUE(doc->OwnsUndoTask());
    app->HandleCommand(16);
    app->HandleCommand(16);
    EXPECT_EQ(log, (std::vector<std::string>{"undo", "redo"}));
    EXPECT_FALSE(app->IsUndone());
    gBartender->PrepareMenusForUpdate();
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(16, &menuID, &menu, &item);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(IsMenuItemEnabled(menu, MenuItemIndex(item)));
}

// The clipboard command shows the application's clipboard in its window and hides it again; the
// framework used to make no clipboard, so the command did nothing.
TEST_F(Application, TheClipboardCommandShowsAndHidesTheClipboardWindow)
{
    ASSERT_NE(gClipboard, nullptr);
    CWindow* window = gClipboard->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsVisible());
    ASSERT_EQ(ClearCurrentScrap(), noErr);
    ScrapRef scrap = nullptr;
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    ASSERT_EQ(PutScrapFlavor(scrap, FOUR_CHAR_CODE("TEXT"), 0, 5, "hello"), noErr);

    gBartender->PrepareMenusForUpdate();
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(22, &menuID, &menu, &item);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(IsMenuItemEnabled(menu, MenuItemIndex(item)));

    app->HandleCommand(22);
    EXPECT_TRUE(gClipboard->IsWindowShown());
    EXPECT_TRUE(window->IsVisible());
    auto* shown = dynamic_cast<CEditText*>(gClipboard->GetContentPane());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTextAsString(), "hello");
    app->HandleCommand(22);
    EXPECT_FALSE(gClipboard->IsWindowShown());
    EXPECT_FALSE(window->IsVisible());
}

// Outside an Apple event the application may always talk to the user; inside one the sender's
// interaction level decides, and "can interact" holds only when the interaction is required.
TEST_F(Application, InteractionIsAskedOfTheEventBeingHandled)
{
    EXPECT_TRUE(app->RequestInteraction(false));
    const struct {
        const char* name;
        SInt32 level; // 0: no level given
        bool whenRequired, whenOptional;
    } cases[] = {{"no level", 0, true, true},
                 {"never", kAENeverInteract, false, false},
                 {"can", kAECanInteract, true, false},
                 {"always", kAEAlwaysInteract, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppleEvent event{typeNull, nullptr};
        ASSERT_EQ(AECreateAppleEvent(FOUR_CHAR_CODE("misc"), FOUR_CHAR_CODE("test"), nullptr, -1, 0, &event), noErr);
        if (c.level != 0) {
            ASSERT_EQ(AEPutAttributePtr(&event, keyAEInteractLevel, typeSInt32, &c.level, sizeof c.level), noErr);
        }
        AppleEvent reply{typeNull, nullptr};
        {
            CAppleEvent handled(&event, &reply, 0);
            EXPECT_EQ(app->RequestInteraction(true), c.whenRequired);
            EXPECT_EQ(app->RequestInteraction(false), c.whenOptional);
        }
        EXPECT_TRUE(app->RequestInteraction(false)) << "the event is over";
        AEDisposeDesc(&event);
    }
}

TEST_F(Application, BackgroundAndBack)
{
    Doc* doc = newDoc();
    CWindow* w = doc->GetWindow();
    ASSERT_TRUE(w->IsActive());
    EventRecord suspend{};
    suspend.what = osEvt;
    suspend.message = suspendResumeMessage << 24;
    ASSERT_EQ(Platform::PostEventRecord(suspend), noErr);
    pump(3);
    EXPECT_TRUE(gInBackground);
    EXPECT_FALSE(w->IsActive());
    EXPECT_EQ(gTarget, app);
    // An activate event while in the background resumes the application.
    EventRecord activate{};
    activate.what = activateEvt;
    activate.modifiers = activeFlag;
    activate.message = GetWindowEventMessage(w->GetMacWindow());
    ASSERT_EQ(Platform::PostEventRecord(activate), noErr);
    pump(3);
    EXPECT_FALSE(gInBackground);
    EXPECT_TRUE(w->IsActive());
    EXPECT_EQ(gTarget, doc);

    // In the background an error only beeps.
    gInBackground = true;
    int beeps = Platform::BeepCount();
    app->ReportError(-36, 0);
    EXPECT_EQ(Platform::BeepCount(), beeps + 1);
    EXPECT_TRUE(Platform::ResponderLog().empty());
    gInBackground = false;
}

}  // namespace
