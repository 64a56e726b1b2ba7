// Directors, the desktop and framework windows, driven by mouse events taken from the queue:
// activation and the top window, modal windows and sheets blocking clicks, closing through the chain of
// directors, staggering, moving away and back, growing within limits, and content clicks
// reaching panes in window coordinates.
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDesktop.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Help.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives windows, panes, controls and directors through simulated mouse gestures and direct calls,
// then compares their state and one shared log with what is expected. The log, windowHeard, is
// filled in order by panes that are clicked or drawn, documents being destroyed, a command handler
// and a value observer. The Frameworks fixture builds a fresh owner and desktop around a test;
// clickAt queues a whole gesture and gives the press to the desktop, which routes it to a window
// and its panes. Drawing writes to the same log, so tests clear it before the step they measure,
// and look for a particular entry where updates may add others.
std::vector<std::string> windowHeard;

class Probe : public CPane {
public:
    // One sizing value serves both axes, so a probe is either fixed or elastic in width and height
    // together.
    Probe(CView* enclosure, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t sizing = kSizeFixed)
        : CPane(enclosure, nullptr, width, height, h, v, sizing, sizing)
    {
        SetAcceptsClicks(true);
    }
    // The entry gives h before v, the reverse of the field order in Point. A point 20 across and
    // 30 down in the pane is logged as "click 20,30".
    void HandleClick(Point where, EventModifiers, UInt32) override { windowHeard.push_back("click " + std::to_string(where.h) + "," + std::to_string(where.v)); }
    void Draw(const Rect*) override
    {
        Rect r;
        // The frame is kept in long coordinates and PaintRect takes a QuickDraw Rect, so it is
        // converted first.
        LongRectToQDRect(&frame_, &r);
        PaintRect(&r);
        windowHeard.push_back("draw");
    }
};

// A pane with a help tag of its own (or none when the text is empty).
class Tagged : public CPane {
public:
    Tagged(CView* enclosure, std::int32_t h, std::string text) : CPane(enclosure, nullptr, 50, 50, h, 10, kSizeFixed, kSizeFixed), text_(std::move(text))
    {
        SetAcceptsClicks(true);
    }
    std::string GetHelpText(Point) override { return text_; }

private:
    std::string text_;
};

class Document : public CDirector {
public:
    // Rect is top, left, bottom, right, so the window's content is 300 wide and 200 high wherever
    // left puts it. The resizing test counts on these sizes.
    explicit Document(CDirectorOwner* owner, SInt16 left = 100) : CDirector(owner)
    {
        Rect bounds{100, left, 300, SInt16(left + 300)};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        // Selecting in the constructor means that a newly made Document is in front and active, as
        // long as no modal window is up. Tests with two documents rely on this order.
        window_->Select();
    }
    // The entry is written while the director is being destroyed, so a test can count closed
    // documents without touching a deleted object.
    ~Document() override { windowHeard.push_back("document closed"); }
};

// Holds the environment for tests that need windows. The platform is reset before and after, so
// windows, queued events and open resources do not carry over between tests.
class Frameworks : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Platform::SetScreenCanvas(&screen);
        application = new CDirectorOwner;
        gDesktop = new CDesktop(application);
        // Commands start from gTarget, so it begins at the root of the chain until a document
        // becomes active.
        gTarget = application;
        windowHeard.clear();
    }
    void TearDown() override
    {
        // The owner goes before the desktop, so that windows are closed while the desktop that
        // lists them still exists.
        delete application;  // closes every director and its window
        delete gDesktop;
        gTarget = nullptr;
        // The canvas is a member of the fixture and dies after TearDown, so the platform must let
        // go of its address here.
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }

    // A press and release at a global point, taken from the queue and routed by the desktop.
    void clickAt(Point global, std::vector<Point> path = {})
    {
        // Press, moves and release are all queued before the press is dispatched, because code
        // that tracks the mouse inside DispatchClick can get the rest of the gesture only from the
        // queue.
        EventRecord e{};
        e.what = mouseDown;
        e.where = global;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        for (Point p : path) {
            EventRecord m{};
            m.what = osEvt;
            // For an osEvt the kind of event stands in the top byte of the message, hence the
            // shift by 24.
            m.message = mouseMovedMessage << 24;
            m.where = p;
            ASSERT_EQ(Platform::PostEventRecord(m), noErr);
        }
        EventRecord up{};
        up.what = mouseUp;
        // A drag ends where its last move ended; without a path the release falls on the point of
        // the press.
        up.where = path.empty() ? global : path.back();
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        EventRecord taken{};
        // Updates may come out of the queue ahead of the press. They are handled here because an
        // update event keeps being reported until its window has been updated. The bound of 20
        // ends the loop when no press arrives, and the assertion after it then fails.
        for (int i = 0; i < 20 && taken.what != mouseDown; ++i)
            if (WaitNextEvent(everyEvent, &taken, 0, nullptr) && taken.what == updateEvt)
                if (CWindow* w = FindWindowObject(GetWindowFromEventMessage(taken.message)))
                    w->Update();
        ASSERT_EQ(taken.what, mouseDown);
        gDesktop->DispatchClick(&taken);
        // Set after the dispatch, so that clickAt does not overwrite the previous press while this
        // one is still being routed.
        gLastMouseDown = taken;
        EventRecord rest{};
        // When nothing tracked the mouse, the release is still queued. Left there, it would be
        // taken as part of the next gesture, so it is drained and remembered here.
        while (WaitNextEvent(mUpMask, &rest, 0, nullptr))
            gLastMouseUp = rest;
    }

    // The top left of the content in global coordinates. Adding a pane's place in the window to it
    // gives a point for clickAt; Point takes v first, so the order is top, then left.
    static Point contentCorner(CWindow* w)
    {
        Rect r;
        w->GetContentBounds(&r);
        return Point{r.top, r.left};
    }

    Platform::RecordingCanvas screen;
    CDirectorOwner* application = nullptr;
};

// A window whose sheet is up passes no click to its panes, outside the sheet too; once the sheet
// goes they take clicks again.
TEST_F(Frameworks, AWindowWithItsSheetUpTakesNoClicks)
{
    auto* doc = new Document(application);
    CWindow* w = doc->GetWindow();
    // The pane covers 0 to 300 across and 140 to 200 down. The click at 20 across and 170 down
    // therefore reaches it as 20,30, well below a sheet 50 high.
    auto* probe = new Probe(w, 300, 60, 0, 140);
    const Rect sheetBounds{0, 0, 50, 100};
    // The title is a Pascal string whose first byte is its length, 5. This is a bare platform
    // window without a CWindow or a director, so the test has to dispose of it itself.
    WindowPtr sheet = NewCWindow(nullptr, &sheetBounds, reinterpret_cast<const unsigned char*>("\x05Sheet"), false,
                                 movableDBoxProc, WindowPtr(-1), false, 0);
    ASSERT_EQ(ShowSheetWindow(sheet, w->GetMacWindow()), noErr);
    // A window cannot be its own sheet's parent. The refused call leaves the sheet attached to the
    // document's window, which the click below depends on.
    EXPECT_EQ(ShowSheetWindow(sheet, sheet), paramErr);
    const Point corner = contentCorner(w);
    windowHeard.clear();
    clickAt(Point{SInt16(corner.v + 170), SInt16(corner.h + 20)});
    // The whole log is searched instead of expected empty, because clickAt handles updates and
    // these may add "draw".
    EXPECT_TRUE(std::find(windowHeard.begin(), windowHeard.end(), "click 20,30") == windowHeard.end()) << "held by its sheet";
    ASSERT_EQ(HideSheetWindow(sheet), noErr);
    EXPECT_EQ(HideSheetWindow(sheet), paramErr) << "no longer a sheet";
    clickAt(Point{SInt16(corner.v + 170), SInt16(corner.h + 20)});
    ASSERT_FALSE(windowHeard.empty());
    EXPECT_EQ(windowHeard.back(), "click 20,30");
    DisposeWindow(sheet);
    (void)probe;
}

TEST_F(Frameworks, WindowsActivateWithTheirDirectors)
{
    auto* first = new Document(application);
    CWindow* w1 = first->GetWindow();
    EXPECT_EQ(FindWindowObject(w1->GetMacWindow()), w1);
    EXPECT_EQ(gDesktop->GetTopWindow(), w1);
    EXPECT_TRUE(w1->IsActive());
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(gActiveWindow, w1);
    EXPECT_EQ(gTarget, first) << "the director's remembered target is itself at first";

    // The first window's content spans 100 to 400 across, so a left edge of 450 keeps the two
    // apart and leaves the first one's content free to be clicked.
    auto* second = new Document(application, 450);
    CWindow* w2 = second->GetWindow();
    EXPECT_EQ(gDesktop->GetTopWindow(), w2);
    EXPECT_FALSE(w1->IsActive());
    EXPECT_EQ(application->GetDirectors()->First(), second) << "the most recently activated first";
    // Positions count from 1 at the front, so the window just behind the top one has index 2.
    EXPECT_EQ(gDesktop->GetWindowIndex(w1), 2);

    // A click in the inactive window's content brings it forward without reaching its panes.
    auto* probe = new Probe(w1, 50, 50, 10, 10);
    Point corner = contentCorner(w1);
    clickAt(Point{SInt16(corner.v + 20), SInt16(corner.h + 20)});
    EXPECT_EQ(gDesktop->GetTopWindow(), w1);
    EXPECT_TRUE(windowHeard.empty() || windowHeard.back() != "click 10,10");
    // The pane starts 10 across and 10 down, so 25 across and 20 down becomes 15,10. Moving 5 to
    // the right also tells this click from the first one, which would have read 10,10.
    clickAt(Point{SInt16(corner.v + 20), SInt16(corner.h + 25)});
    ASSERT_FALSE(windowHeard.empty());
    EXPECT_EQ(windowHeard.back(), "click 15,10") << "the pane's drawing coordinates";
    (void)probe;

    // Hiding the top window activates the next visible one.
    w1->Hide();
    EXPECT_EQ(gDesktop->GetTopWindow(), w2);
    EXPECT_TRUE(w2->IsActive());

    // Close (command 4) goes through the director, which deletes itself and its window.
    gTarget = second;
    second->HandleCommand(4);
    EXPECT_EQ(windowHeard.back(), "document closed");
    // The first document's window is hidden but not closed, so it still counts.
    EXPECT_EQ(gDesktop->CountWindows(), 1);
    EXPECT_EQ(application->GetDirectors()->GetCount(), 1);
}

TEST_F(Frameworks, ModalWindowsBlockOtherWindows)
{
    auto* doc = new Document(application);
    // Both documents are created ordinary and at the same place; the second becomes modal
    // afterwards and covers the first completely.
    auto* dialog = new Document(application);
    dialog->GetWindow()->SetModal(true);
    CWindow* modal = dialog->GetWindow();
    CWindow* behind = doc->GetWindow();
    gDesktop->SelectWindow(modal);
    ASSERT_EQ(gDesktop->GetTopWindow(), modal);
    // Move the document so that part of it is clear of the dialog.
    behind->MoveTo(500, 400);
    // The count runs on, so the test compares with its value just before the click.
    int beeps = Platform::BeepCount();
    // Read after the move, since the content's global corner has changed with it.
    Point corner = contentCorner(behind);
    clickAt(Point{SInt16(corner.v + 10), SInt16(corner.h + 10)});
    // The blocked click sounds one beep and changes neither the order nor the activation.
    EXPECT_EQ(Platform::BeepCount(), beeps + 1);
    EXPECT_EQ(gDesktop->GetTopWindow(), modal);
    EXPECT_FALSE(behind->IsActive());

    EXPECT_FALSE(gDesktop->SetWindowIndex(behind, 1)) << "not in front of a modal window";
    // Selecting the document brings it forward but leaves it inactive behind the modal one.
    gDesktop->SelectWindow(behind);
    EXPECT_EQ(gDesktop->GetTopWindow(), modal);
    EXPECT_FALSE(behind->IsActive());
    EXPECT_TRUE(modal->IsActive());
}

TEST_F(Frameworks, ClosingClimbsTheDirectors)
{
    // This director has no window of its own. It exists to show that closing passes through a
    // middle level: it goes once both of its documents are gone.
    auto* parent = new CDirector(application);
    auto* a = new Document(parent);
    auto* b = new Document(parent);
    (void)a;
    (void)b;
    ASSERT_EQ(parent->GetDirectors()->GetCount(), 2);
    windowHeard.clear();
    EXPECT_TRUE(application->RequestClose(true));
    EXPECT_EQ(windowHeard, (std::vector<std::string>{"document closed", "document closed"}));
    EXPECT_EQ(application->GetDirectors(), nullptr) << "the windowless parent closed with its last child";
    EXPECT_EQ(gDesktop->CountWindows(), 0);
}

// A director whose deletion deletes a sibling (a window that lets go of the last hold on an item
// closes the item's other windows) must not leave the owner deleting that sibling again.
TEST(DirectorOwner, EachDirectorIsDeletedOnceWhenOneDeletesASibling)
{
    // The count lives outside the object and is reached by reference, so it can still be read
    // after the directors are gone.
    struct Counted : CDirector {
        Counted(CDirectorOwner* owner, int& deleted) : CDirector(owner), deleted_(deleted) {}
        ~Counted() override { ++deleted_; }
        int& deleted_;
    };
    struct ClosesSibling : CDirector {
        using CDirector::CDirector;
        ~ClosesSibling() override { delete sibling; }
        CDirector* sibling = nullptr;
    };
    int deleted = 0;
    auto* owner = new CDirectorOwner;
    auto* first = new ClosesSibling(owner);
    // The owner still lists this director when its sibling deletes it, so the owner's list has to
    // follow a deletion that it did not begin.
    first->sibling = new Counted(owner, deleted);
    // One more director remains after the sibling has gone, so the owner must also carry on
    // correctly. With two Counted directors, 2 means one deletion apiece; ClosesSibling is not
    // counted.
    new Counted(owner, deleted);
    delete owner;
    EXPECT_EQ(deleted, 2);
}

TEST_F(Frameworks, ChangedStateAndTheRememberedTarget)
{
    auto* doc = new Document(application);
    doc->SetChanged(true);
    // The state before this call was true and is kept as the previous one, which is what
    // SwapChangedState brings back.
    doc->SetChanged(false);
    EXPECT_FALSE(doc->IsChanged());
    doc->SwapChangedState();
    EXPECT_TRUE(doc->IsChanged()) << "swapped back to the state before the last change";

    auto* pane = new Probe(doc->GetWindow(), 10, 10, 0, 0);
    // The probe was built without a supervisor, so it is linked to the document by hand; that link
    // lets the document learn of the new target.
    pane->SetNextHandler(doc);
    ASSERT_TRUE(pane->BecomeTarget(true));
    EXPECT_EQ(doc->GetRememberedTarget(), pane);
    // The remembered target need not be a pane: a plain handler whose supervisor is the document
    // is remembered as well.
    CBureaucrat stranger(doc);
    ASSERT_TRUE(stranger.BecomeTarget(true));
    EXPECT_EQ(doc->GetRememberedTarget(), &stranger);
    // stranger is a local object and dies at the end of this test, before TearDown deletes the
    // document. Both the document and gTarget must stop pointing at it first.
    doc->SetRememberedTarget(doc);
    gTarget = doc;
}

TEST_F(Frameworks, StaggeringRestartsAfterFiveSteps)
{
    // The decorator carries the stagger from one call to the next, so one object has to place all
    // seven windows.
    CDecorator decorator;
    std::vector<Document*> docs;
    std::vector<Point> corners;
    for (int i = 0; i < 7; ++i) {
        docs.push_back(new Document(application));
        decorator.PlaceNewWindow(docs.back()->GetWindow());
        corners.push_back(contentCorner(docs.back()->GetWindow()));
    }
    const SInt16 top = Platform::kMenuBarHeight + 22;
    // Points are v, then h. Windows 1 and 2 share the starting corner; windows 3 to 6 each move 16
    // down and 8 right, so window 6 is at top + 64 and 4 + 4 * 8 = 36. Window 7 starts again at
    // the corner.
    const Point expected[] = {{top, 4}, {top, 4}, {SInt16(top + 16), 12}, {SInt16(top + 32), 20}, {SInt16(top + 48), 28}, {SInt16(top + 64), 36}, {top, 4}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(corners[std::size_t(i)].h, expected[i].h) << "window " << i + 1;
        EXPECT_EQ(corners[std::size_t(i)].v, expected[i].v) << "window " << i + 1;
    }
    // The count keeps growing when the stagger restarts.
    EXPECT_EQ(decorator.GetPlacedCount(), 7);
    Rect r;
    docs[0]->GetWindow()->GetContentBounds(&r);
    // The document was built 300 wide, so placing a window also gives it the decorator's size.
    EXPECT_EQ(r.right - r.left, decorator.GetDefaultWidth());
}

TEST_F(Frameworks, MovedAwayAndBack)
{
    auto* doc = new Document(application);
    CWindow* w = doc->GetWindow();
    Point before = contentCorner(w);
    w->BringBack();
    EXPECT_EQ(contentCorner(w).h, before.h) << "never moved away: nothing happens";
    // While a window is away, the framework's IsVisible and the platform's IsWindowVisible
    // disagree. BringBack restores both the place and the framework's answer.
    w->MoveAway();
    EXPECT_FALSE(w->IsVisible());
    EXPECT_TRUE(IsWindowVisible(w->GetMacWindow())) << "shown, but off the screen";
    EXPECT_GT(contentCorner(w).h, 1000);
    w->BringBack();
    EXPECT_EQ(contentCorner(w).h, before.h);
    EXPECT_EQ(contentCorner(w).v, before.v);
    EXPECT_TRUE(w->IsVisible());
}

TEST_F(Frameworks, GrowingKeepsTheLimitsAndResizesPanes)
{
    auto* doc = new Document(application);
    CWindow* w = doc->GetWindow();
    auto* elastic = new Probe(w, 100, 100, 0, 0, kSizeElastic);
    Rect content;
    w->GetContentBounds(&content);
    // Five pixels in from the bottom right corner lies in the grow area. The drag from 295 to 10
    // across and 195 to 10 down would leave about 15 by 15, so the limit decides the result.
    Point grow{SInt16(content.bottom - 5), SInt16(content.right - 5)};
    // Dragged far up and left: the window stops at 100 x 100.
    clickAt(grow, {Point{SInt16(content.top + 10), SInt16(content.left + 10)}});
    w->GetContentBounds(&content);
    EXPECT_EQ(content.right - content.left, 100);
    EXPECT_EQ(content.bottom - content.top, 100);
    SInt16 width, height;
    elastic->GetSize(&width, &height);
    // The window lost 200 in width and 100 in height, and the pane takes the same change: 100 -
    // 200 = -100 and 100 - 100 = 0. Pane sizes are not cut off at zero.
    EXPECT_EQ(width, 100 - 300 + 100) << "an elastic pane follows the window";
    EXPECT_EQ(height, 100 - 200 + 100);

    w->ChangeSize(250, 150);
    elastic->GetSize(&width, &height);
    // From 100 to 250 the window gains 150, and -100 + 150 = 50. Had the negative width been
    // raised to zero, the pane would now be 150 wide and no longer match its window.
    EXPECT_EQ(width, 50);
    // The window's update draws its panes.
    windowHeard.clear();
    w->Update();
    EXPECT_EQ(windowHeard, (std::vector<std::string>{"draw"}));
}

TEST_F(Frameworks, DesktopDoubleClicksNeedCloseClicks)
{
    // A distance of 4 in both directions still makes a double click, while 5 in one direction is
    // too far.
    EXPECT_TRUE(gDesktop->AcceptsMultiClick(Point{100, 100}, Point{104, 104}));
    EXPECT_FALSE(gDesktop->AcceptsMultiClick(Point{100, 100}, Point{105, 100}));
}

// Control panes in a window, clicked through the desktop.
class Commands : public CBureaucrat {
public:
    void HandleCommand(long command) override { windowHeard.push_back("command " + std::to_string(command)); }
};

class ValueWatcher : public CCollaborator {
public:
    // What info points to depends on the reason. It is read as a short for a changed value and
    // left alone otherwise.
    void OnSourceChanged(CCollaborator*, long reason, void* info) override
    {
        if (reason == kControlValueChanged)
            windowHeard.push_back("value " + std::to_string(*static_cast<short*>(info)));
    }
};

// Builds a Pascal string: one length byte, then the characters, so at most 255 of them. The bytes
// are kept in a static list, but a later call may move them, so the result is handed straight to a
// constructor.
const unsigned char* title(const char* t)
{
    static std::vector<std::string> keep;
    keep.push_back(std::string(1, char(std::strlen(t))) + t);
    return reinterpret_cast<const unsigned char*>(keep.back().data());
}

TEST_F(Frameworks, ButtonsSendTheirCommandWhenReleasedInside)
{
    auto* doc = new Document(application);
    CWindow* w = doc->GetWindow();
    static Commands commands;  // outlives the window, whose panes report to it
    auto* ok = new CButton(w, &commands, 80, 20, 20, 30, title("OK"), true, pushButProc);
    ok->SetClickCommand(100);
    SInt16 width, height;
    ok->GetSize(&width, &height);
    // The pane is 6 wider than the 80 asked for, while the control itself keeps its left edge at
    // 20; the ring's room lies around the control.
    EXPECT_EQ(width, 86) << "the pane holds the focus ring";
    Rect bounds;
    GetControlBounds(ok->GetMacControl(), &bounds);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(CControl::FromMacControl(ok->GetMacControl()), ok);
    Point corner = contentCorner(w);
    // The control covers 20 to 100 across and 30 to 50 down, so 60 and 40 is its middle.
    Point inside{SInt16(corner.v + 40), SInt16(corner.h + 60)};
    windowHeard.clear();
    clickAt(inside);
    EXPECT_EQ(windowHeard, (std::vector<std::string>{"command 100"}));
    windowHeard.clear();
    // The press is on the button but the release is not, so tracking ends without a command. The
    // release point is still inside the 300 by 200 content.
    clickAt(inside, {Point{SInt16(corner.v + 150), SInt16(corner.h + 250)}});
    EXPECT_TRUE(windowHeard.empty()) << "released outside";
    EXPECT_THROW(CButton(w, &commands, 80, 20, 20, 60, title("?"), true, 7), CException) << "an unknown kind";

    // Moving without redraw leaves the pending update region as it was.
    BeginUpdate(w->GetMacWindow());
    EndUpdate(w->GetMacWindow());
    // The button moves from 20 to 100 across to 50 to 130, clear of this area. If the move
    // invalidated anything, the region's box would grow past 5 to 15.
    Rect pendingArea{5, 5, 15, 15};
    InvalWindowRect(w->GetMacWindow(), &pendingArea);
    ok->MoveBy(30, 0, false);
    RgnHandle pending = NewRgn();
    GetWindowRegion(w->GetMacWindow(), kWindowUpdateRgn, pending);
    // The box is copied out before the region is disposed of. The update region is in global
    // coordinates, which is why the corner is added in the checks.
    Rect box = (**pending).rgnBBox;
    DisposeRgn(pending);
    EXPECT_EQ(box.left, corner.h + 5);
    EXPECT_EQ(box.right, corner.h + 15);
    GetControlBounds(ok->GetMacControl(), &bounds);
    EXPECT_EQ(bounds.left, 50) << "the platform control follows the pane";
}

TEST_F(Frameworks, ButtonGroupsSwitchEachOtherOff)
{
    auto* doc = new Document(application);
    CWindow* w = doc->GetWindow();
    static Commands commands;  // outlives the window, whose panes report to it
    auto* three = new CRadioControl(120, 16, 10, 10, title("Three Frame"), true, radioButProc, w, &commands);
    auto* six = new CRadioControl(120, 16, 10, 40, title("Six Frame"), true, radioButProc, w, &commands);
    auto* box = new CCheckBox(120, 16, 10, 70, title("Both strands"), true, w, &commands);
    three->SetClickCommand(11);
    ValueWatcher watcher;
    // The watcher follows this one button, so changes of the other two controls leave no "value"
    // entry.
    three->AddObserver(&watcher);
    Point corner = contentCorner(w);
    // Takes h first, like the constructors of the controls, and swaps to the v, h order of a
    // global Point.
    auto at = [&](SInt16 h, SInt16 v) { return Point{SInt16(corner.v + v), SInt16(corner.h + h)}; };
    windowHeard.clear();
    clickAt(at(20, 16));
    EXPECT_EQ(three->GetValue(), 1);
    // Observers hear of the new value before the click's command is sent.
    EXPECT_EQ(windowHeard, (std::vector<std::string>{"value 1", "command 11"}));
    windowHeard.clear();
    clickAt(at(20, 16));
    EXPECT_TRUE(windowHeard.empty()) << "a radio button already on sends nothing";
    six->SetValue(1);
    EXPECT_EQ(three->GetValue(), 0);
    // Setting a value from code sends no command, and being switched off sends none either; the
    // observer's entry stands alone.
    EXPECT_EQ(windowHeard, (std::vector<std::string>{"value 0"})) << "the one switched off says so";

    // Check boxes never switch each other off, but a radio button of their group does.
    box->SetGroupNumber(1);
    clickAt(at(20, 76));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(six->GetValue(), 0) << "a checked box turns off the exclusive radio button";
    three->SetValue(1);
    EXPECT_FALSE(box->IsChecked());
    // The watcher is a local object while the button lives until TearDown, so it is taken off
    // before it goes out of scope.
    three->RemoveObserver(&watcher);
}

TEST_F(Frameworks, RadioGroupPaneKeepsOneStation)
{
    auto* doc = new Document(application);
    CWindow* w = doc->GetWindow();
    auto* group = new CRadioGroupPane(w, doc, 200, 100, 10, 10, kSizeFixed, kSizeFixed);
    std::vector<CRadioControl*> radios;
    for (int i = 0; i < 3; ++i) {
        // The group is both the enclosure and the supervisor of its buttons, which sit at 5, 30
        // and 55 down.
        radios.push_back(new CRadioControl(150, 16, 5, SInt16(5 + 25 * i), title("choice"), true, radioButProc, group, group));
        radios.back()->SetGroupNumber(0);
        // The ids are 2, 3 and 4. None is 0, the id the group reports when no choice is on.
        radios.back()->SetID(i + 2);
    }
    radios[0]->SetValue(1);
    radios[2]->SetValue(1);
    EXPECT_EQ(group->GetStationID(), 4);
    EXPECT_EQ(radios[0]->GetValue(), 0);
    group->SetStationID(3);
    EXPECT_EQ(radios[1]->GetValue(), 1);
    EXPECT_EQ(radios[2]->GetValue(), 0);
    group->SetStationID(99);
    EXPECT_EQ(group->GetStationID(), 0);
    EXPECT_EQ(radios[1]->GetValue(), 0) << "an unknown id leaves every choice off";
    group->SetStationID(2);
    // The group has to drop its pointer when the current choice is destroyed, or GetStation would
    // return a deleted button.
    delete radios[0];
    EXPECT_EQ(group->GetStation(), nullptr) << "deleting the station leaves none";
}

}  // namespace

namespace {

TEST_F(Frameworks, HelpTagsComeFromThePaneUnderTheMouse)
{
    auto* doc = new Document(application);
    CWindow* window = doc->GetWindow();
    new Tagged(window, 10, "Reads the trace");
    auto* silent = new Tagged(window, 100, "");
    // Places are relative to the enclosure: 100 + 5 = 105 across and 10 + 10 = 20 down. The case
    // at 110, 20 thus lies on this pane's top row, and its text wins over the empty one around it.
    new Tagged(silent, 5, "Inner help");
    Point corner = contentCorner(window);
    auto at = [&](int h, int v) { return Platform::HelpTagAt(Point{SInt16(corner.v + v), SInt16(corner.h + h)}); };
    struct Case {
        const char* name;
        int h, v;
        const char* text;
    } const cases[] = {
        {"a pane with a tag", 20, 20, "Reads the trace"},
        {"asked again while resting", 21, 20, "Reads the trace"},
        {"the deepest pane with a tag", 110, 20, "Inner help"},
        {"an enclosing pane without one", 150, 55, ""},
        {"the window's bare content", 250, 150, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.h, c.v), c.text) << c.name;

    // A closed window's content gives no tag and is not asked.
    Point inside{SInt16(corner.v + 20), SInt16(corner.h + 20)};
    // Deleting the director directly takes its window along and removes it from the owner, so
    // TearDown does not meet it again.
    delete doc;
    EXPECT_EQ(Platform::HelpTagAt(inside), "");
}

}  // namespace
