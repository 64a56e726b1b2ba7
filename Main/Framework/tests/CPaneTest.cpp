// Views and panes: coordinate spaces, following the enclosure's resizing and scrolling,
// drawing order and dimming on the recording canvas, invalidation, activation, the hit test and
// click counting driven by events from the queue, cursor regions, mouse tracking, borders and
// drawing environments.
#include "Main/Framework/CEnvirons.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTask.h"
#include "Main/Framework/CTextEnvirons.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Shared log of draws and clicks in the order they happen. SetUp empties it, and tests clear it
// again before the step they want to check.
std::vector<std::string> happenings;

// A pane that paints its frame and notes what reaches it.
class Swatch : public CPane {
public:
    Swatch(CView* enclosure, const char* name, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing = kSizeFixed, std::int32_t vSizing = kSizeFixed)
        : CPane(enclosure, nullptr, width, height, h, v, hSizing, vSizing), name_(name)
    {
        SetAcceptsClicks(true);
    }
    // The frame has 32-bit coordinates while PaintRect takes a 16-bit Rect, hence the conversion.
    // The area passed in is ignored, so the whole frame is painted each time.
    void Draw(const Rect*) override
    {
        Rect r;
        LongRectToQDRect(&frame_, &r);
        PaintRect(&r);
        happenings.push_back("draw " + name_);
    }
    // Logs horizontal before vertical, whereas a Point is initialized vertical first: a click at
    // Point{10, 12} in a pane at the window's corner reads "12,10".
    void HandleClick(Point where, EventModifiers, UInt32) override
    {
        happenings.push_back("click " + name_ + " " + std::to_string(where.h) + "," + std::to_string(where.v) + " x" + std::to_string(gClickCount));
    }
    // Clearing multi refuses multiple clicks outright; otherwise the inherited rule decides.
    bool AcceptsMultiClick(Point previous, Point current) override { return multi && CPane::AcceptsMultiClick(previous, current); }
    std::string GetHelpText(Point) override { return help; }
    bool multi = true;
    std::string help;

private:
    std::string name_;
};

// Fixture for tests that need a window and a root view. The window's corner lies at global (100,
// 100), so the expected global values are window values plus 100.
class Panes : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override
    {
        openScreen();
        happenings.clear();
    }
    void TearDown() override { closeScreen(); }

    static LongRect frameOf(CPane* pane)
    {
        LongRect r;
        pane->GetFrame(&r);
        return r;
    }
    static std::pair<std::int32_t, std::int32_t> positionOf(CPane* pane)
    {
        std::int32_t h, v;
        pane->GetPosition(&h, &v);
        return {h, v};
    }
    // Bounding box of the window's update region, in global coordinates. The box is copied out
    // before the region that holds it is disposed of.
    Rect updateBox()
    {
        RgnHandle r = NewRgn();
        GetWindowRegion(window, kWindowUpdateRgn, r);
        Rect box = (**r).rgnBBox;
        DisposeRgn(r);
        return box;
    }
    // A BeginUpdate and EndUpdate pair empties the update region without drawing, so that a later
    // updateBox shows only what was invalidated since.
    void clearUpdates()
    {
        BeginUpdate(window);
        EndUpdate(window);
    }
    // A click in window coordinates, as the window hands it down: taken from the queue.
    void click(Point windowPoint, UInt32 when)
    {
        EventRecord e{};
        e.what = mouseDown;
        e.when = when;
        e.where = windowPoint;
        // Dispatching comes before the globals are set, so while the click is handled they still
        // describe the previous one. Setting them earlier would make each click look like a repeat
        // of itself.
        root->DispatchClick(&e);
        gLastMouseDown = e;
        gLastMouseUp = e;
        gLastMouseUp.what = mouseUp;
    }

};

TEST_F(Panes, CoordinateSpaces)
{
    auto* outer = new Swatch(root, "outer", 200, 100, 10, 20);
    auto* inner = new Swatch(outer, "inner", 50, 40, 5, 6);
    std::int32_t h, v;
    // An origin is minus the pane's corner in the window. The nested pane adds its own offset to
    // its enclosure's: -10 - 5 = -15 and -20 - 6 = -26.
    outer->GetOrigin(&h, &v);
    EXPECT_EQ(h, -10);
    EXPECT_EQ(v, -20);
    inner->GetOrigin(&h, &v);
    EXPECT_EQ(h, -15) << "window = frame - origin, nested";
    EXPECT_EQ(v, -26);

    Point windowPoint;
    LongPoint corner{0, 0};
    inner->FrameToWindowPoint(&corner, &windowPoint);
    EXPECT_EQ(windowPoint.h, 15);
    EXPECT_EQ(windowPoint.v, 26);
    LongPoint back;
    // Point and LongPoint both list vertical first, so this is v 30, h 20. Adding the origin gives
    // h 20 - 15 = 5 and v 30 - 26 = 4.
    inner->WindowToFramePoint(Point{30, 20}, &back);
    EXPECT_EQ(back.h, 5);
    EXPECT_EQ(back.v, 4);
    // These edges don't fit the 16 bits of a Rect. They must stop at the limits, since wrapping
    // round would turn a huge rectangle into a small or inverted one.
    LongRect huge{-40000, -40000, 40000, 40000};
    Rect clamped;
    outer->FrameToWindowRect(&huge, &clamped);
    EXPECT_EQ(clamped.left, -32768);
    EXPECT_EQ(clamped.right, 32767);
    LongPoint inEnclosure{6, 5};
    inner->EnclosureToFramePoint(&inEnclosure);
    EXPECT_EQ(inEnclosure.h, 0);
    EXPECT_EQ(inEnclosure.v, 0);
    Rect global;
    LongRect f = frameOf(inner);
    inner->FrameToGlobalRect(&f, &global);
    EXPECT_EQ(global.left, 115);
    EXPECT_EQ(global.top, 126);

    // The inner pane's aperture is cut by the outer pane's.
    auto* sticking = new Swatch(outer, "sticking", 50, 40, 180, 90);
    LongRect aperture;
    // The pane is 50 by 40 but starts at (180, 90) inside a 200 by 100 enclosure, which leaves 200
    // - 180 = 20 across and 100 - 90 = 10 down.
    sticking->GetAperture(&aperture);
    EXPECT_EQ(aperture.right, 20);
    EXPECT_EQ(aperture.bottom, 10);
    EXPECT_TRUE(inner->ContainsPoint(Point{26, 15}));
    // In the pane's frame this point is h 10, v 10. It lies inside the frame, but the aperture
    // ends at v 10 and its bottom edge is exclusive.
    EXPECT_FALSE(sticking->ContainsPoint(Point{120, 200})) << "outside the aperture";
    // The search starts with the view it is called on, so root answers to its own ID of 0. The
    // next lookup finds a pane two levels down.
    EXPECT_EQ(root->FindSubviewByID(0), root);
    sticking->SetID(7);
    EXPECT_EQ(root->FindSubviewByID(7), sticking);
}

TEST_F(Panes, FollowingTheEnclosure)
{
    auto* box = new Swatch(root, "box", 200, 100, 10, 10);
    // One sizing rule for each axis, with the position and size expected after the enclosure grows
    // by 20 across and 15 down.
    struct Case {
        const char* name;
        std::int32_t hSizing, vSizing;
        std::int32_t h, v;          // position after
        std::int32_t width, height; // size after
    } const cases[] = {
        {"left and top", kSizeFixedLeft, kSizeFixedTop, 20, 20, 30, 30},
        {"right and bottom", kSizeFixedRight, kSizeFixedBottom, 40, 35, 30, 30},
        {"fixed", kSizeFixed, kSizeFixed, 20, 20, 30, 30},
        {"elastic", kSizeElastic, kSizeElastic, 20, 20, 50, 45},
    };
    std::vector<Swatch*> panes;
    for (const Case& c : cases)
        panes.push_back(new Swatch(box, c.name, 30, 30, 20, 20, c.hSizing, c.vSizing));
    // This Rect holds a change for each edge, not a place: bottom moves by 15 and right by 20. A
    // pane tied to right and bottom goes from (20, 20) to (40, 35); an elastic one grows from 30
    // by 30 to 50 by 45.
    Rect grow{0, 0, 15, 20};
    box->ResizeByDelta(&grow, true);
    for (std::size_t i = 0; i < panes.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(positionOf(panes[i]), std::make_pair(cases[i].h, cases[i].v));
        SInt16 w, hgt;
        panes[i]->GetSize(&w, &hgt);
        EXPECT_EQ(w, cases[i].width);
        EXPECT_EQ(hgt, cases[i].height);
    }

    // Moving the top-left edges moves the pane, then grows it.
    Rect edges{-10, -20, 5, 0};
    // The left edge moves by -20 and the top by -10, so the box goes from (10, 10) to (-10, 0).
    // Its width becomes 220 + 20 = 240 and its height 115 + 10 + 5 = 130.
    box->ResizeByDelta(&edges, false);
    EXPECT_EQ(positionOf(box), std::make_pair(-10, 0));
    SInt16 w, hgt;
    box->GetSize(&w, &hgt);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(hgt, 130);
    EXPECT_EQ(positionOf(panes[1]), std::make_pair(60, 50)) << "the enclosure delta was (0, 0, 15, 20)";

    // Only fixed panes follow scrolling.
    for (Swatch* p : panes)
        p->MoveWithScroll(10, 10);
    // Scrolling is subtracted from the position: 20 - 10 = 10 on both axes.
    EXPECT_EQ(positionOf(panes[2]), std::make_pair(10, 10));
    EXPECT_EQ(positionOf(panes[0]), std::make_pair(20, 20));

    auto* narrow = new Swatch(root, "narrow", 11, 5, 0, 0);
    auto* holder = new Swatch(root, "holder", 20, 20, 100, 100);
    // The pane is taken out of root before it is deleted, so that root keeps no pointer to it.
    root->RemoveSubview(narrow);
    delete narrow;
    narrow = new Swatch(holder, "narrow", 11, 5, 0, 0);
    // Centres horizontally only. The spare width is 20 - 11 = 9, and half of it is rounded down to
    // 4.
    narrow->CenterInEnclosure(true, false);
    EXPECT_EQ(positionOf(narrow).first, 4);
}

TEST_F(Panes, DrawingOrderDimmingAndBorders)
{
    auto* back = new Swatch(root, "back", 200, 150, 10, 10);
    auto* first = new Swatch(back, "first", 50, 50, 10, 10);
    auto* second = new Swatch(back, "second", 50, 50, 30, 30);
    second->SetEnabled(false);
    second->SetBorder(new CPaneBorder(kBorderFrame));
    auto* hidden = new Swatch(back, "hidden", 50, 50, 60, 60);
    hidden->Hide();
    // Drops whatever was recorded during setup, so that the checks below see only what DrawWithin
    // produces.
    screen.clear();
    happenings.clear();
    Rect all{0, 0, 300, 400};
    back->DrawWithin(&all);
    // An enclosure draws before its subviews, and these draw in the order they were added. The
    // hidden pane is skipped, while the disabled one still draws.
    EXPECT_EQ(happenings, (std::vector<std::string>{"draw back", "draw first", "draw second"}));
    // The second pane's border surrounds its frame, one pixel out, in window coordinates.
    bool framed = false, dimmed = false;
    // The expected corner adds up the window at 100, the back pane at 10 and the second pane at
    // 30, less one pixel for the border.
    for (const auto& op : screen.ops) {
        if (op.kind == Platform::DrawKind::FrameRect && op.global.left == 100 + 10 + 30 - 1 && op.global.top == 100 + 10 + 30 - 1)
            framed = true;
        // Each Swatch also paints a rectangle when it draws, so the patBic mode is what tells the
        // dimming from the pane's own painting.
        if (op.kind == Platform::DrawKind::PaintRect && op.mode == patBic)
            dimmed = true;
    }
    EXPECT_TRUE(framed);
    EXPECT_TRUE(dimmed) << "a disabled pane is painted over in grey";
    (void)first;

    // A pane beyond the 16-bit window space is not shown and prepares to an empty clip.
    auto* far = new Swatch(root, "far", 100, 100, 39950, 0);
    EXPECT_FALSE(far->IsShown());
    far->Prepare();
    RgnHandle clip = NewRgn();
    // GetClip copies the current port's clip into a region that must already exist, and the test
    // disposes of that region itself.
    GetClip(clip);
    EXPECT_TRUE(EmptyRgn(clip));
    DisposeRgn(clip);
}

TEST_F(Panes, InvalidationAndVisibility)
{
    auto* pane = new Swatch(root, "pane", 40, 30, 10, 20);
    // Setting up the pane may already have invalidated something, so the region is emptied before
    // the step that is measured.
    clearUpdates();
    pane->InvalidateFrame();
    Rect box = updateBox();
    EXPECT_EQ(box.left, 110);
    EXPECT_EQ(box.top, 120);
    EXPECT_EQ(box.right, 150);
    clearUpdates();
    pane->Hide();
    EXPECT_EQ(updateBox().left, 110) << "hiding invalidates where it was";
    clearUpdates();
    pane->InvalidateFrame();
    // EmptyRect takes an address, so the returned box is first assigned to a variable.
    EXPECT_TRUE(EmptyRect(&(box = updateBox()))) << "a hidden pane invalidates nothing";
    pane->Show();

    // Hiding the target hands the target to the supervisor.
    CBureaucrat supervisor;
    // The pane is visible again at this point, so the Hide below is a real change that has to move
    // the target along to the next handler.
    pane->SetNextHandler(&supervisor);
    gTarget = pane;
    pane->Hide();
    EXPECT_EQ(gTarget, &supervisor);

    // Deactivating and activating restores exactly the subviews that were active.
    auto* holder = new Swatch(root, "holder", 100, 100, 0, 0);
    auto* on = new Swatch(holder, "on", 10, 10, 0, 0);
    auto* off = new Swatch(holder, "off", 10, 10, 20, 0);
    // This pane is inactive before its holder is. The holder must remember that, or activating it
    // again would wake both subviews.
    off->Deactivate();
    holder->Deactivate();
    EXPECT_FALSE(on->IsActive());
    holder->Activate();
    EXPECT_TRUE(on->IsActive());
    EXPECT_FALSE(off->IsActive());
}

TEST_F(Panes, ClicksGoToTheDeepestAcceptingView)
{
    new Swatch(root, "below", 100, 100, 0, 0);
    new Swatch(root, "over", 50, 50, 20, 20);
    // Lies wholly over the lower right corner of "below", so a click there tests whether a view
    // that refuses clicks lets them through to the view behind it.
    auto* glass = new Swatch(root, "glass", 20, 20, 80, 80);
    glass->SetAcceptsClicks(false);
    struct Case {
        const char* name;
        Point where;
        std::vector<std::string> expected;
    } const cases[] = {
        {"the later of two overlapping", {30, 30}, {"click over 10,10 x1"}},
        {"the one below where only it lies", {5, 5}, {"click below 5,5 x1"}},
        {"nobody under a view that takes no clicks", {90, 90}, {}},
    };
    // The cases share one log and one click time, so the log is cleared for each. The count is
    // still x1 in the second case, although no time has passed, because the click lands on another
    // pane.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        happenings.clear();
        click(c.where, 1000);
        EXPECT_EQ(happenings, c.expected);
    }
}

TEST_F(Panes, ClickCountingAndTargets)
{
    auto* a = new Swatch(root, "a", 50, 50, 0, 0);
    auto* b = new Swatch(root, "b", 50, 50, 60, 0);
    UInt32 t = 5000;
    // The interval runs from one click to the next, not from the first: the third click comes 2 *
    // GetDblTime() - 2 after the first, but only GetDblTime() - 1 after the second, and so counts
    // as x3.
    click(Point{10, 10}, t);
    click(Point{10, 11}, t + GetDblTime() - 1);
    click(Point{10, 12}, t + 2 * GetDblTime() - 2);
    // Only two ticks after the previous click, but on the other pane, so counting starts again at
    // one.
    click(Point{10, 70}, t + 2 * GetDblTime());
    click(Point{10, 12}, t + 10 * GetDblTime());
    a->multi = false;
    // One tick later at the same spot would normally make a double click. With multi off the pane
    // refuses it and the count stays at one.
    click(Point{10, 12}, t + 10 * GetDblTime() + 1);
    EXPECT_EQ(happenings, (std::vector<std::string>{"click a 10,10 x1", "click a 11,10 x2", "click a 12,10 x3", "click b 10,10 x1",
                                                    "click a 12,10 x1", "click a 12,10 x1"}));

    // A target that does not resign keeps the click from being handled; it still counts.
    struct Stubborn : CBureaucrat {
        // Answers true when asked to become the target and false when asked to give it up.
        bool BecomeTarget(bool become) override { return become; }  // never resigns
    } stubborn;
    gTarget = &stubborn;
    b->SetTargetOnClick(true);
    b->SetNextHandler(&stubborn);
    happenings.clear();
    // The pane must become the target before it handles a click, and the present target refuses to
    // resign. Nothing is logged, but the pane is still recorded as the last view hit.
    click(Point{10, 70}, t + 20 * GetDblTime());
    EXPECT_TRUE(happenings.empty());
    EXPECT_EQ(gLastViewHit, b);
    // The stubborn handler is a local of this test, so the global target must not go on pointing
    // to it.
    gTarget = nullptr;

    // In long-coordinate mode the point is the window point plus the port bounds' corner.
    a->multi = true;
    a->SetLongCoordinates(true);
    happenings.clear();
    click(Point{10, 12}, t + 30 * GetDblTime());
    // Stops the test here if nothing was logged, since the next line indexes the first entry.
    ASSERT_EQ(happenings.size(), 1u);
    EXPECT_EQ(happenings[0], "click a 12,10 x1");
}

TEST_F(Panes, HelpAndCursorRegions)
{
    auto* outer = new Swatch(root, "outer", 200, 100, 0, 0);
    auto* inner = new Swatch(outer, "inner", 50, 50, 10, 10);
    auto* ignored = new Swatch(outer, "ignored", 50, 50, 100, 10);
    ignored->SetAcceptsClicks(false);
    outer->help = "outer help";
    // The point lies in the inner pane, whose text is still empty, so the search falls back to the
    // enclosure.
    EXPECT_EQ(root->FindHelpText(Point{20, 20}), "outer help") << "an empty subview text lets the enclosure answer";
    inner->help = "inner help";
    EXPECT_EQ(root->FindHelpText(Point{20, 20}), "inner help");

    RgnHandle region = NewRgn();
    // The point is given in window coordinates, but the region comes back in global ones: the
    // inner pane at window 10 to 60 is cut out at global 110 to 160. The pane that takes no clicks
    // leaves no hole.
    root->DispatchCursor(Point{80, 80}, region);
    Point inInner{110 + 10, 110 + 10}, inIgnored{110 + 10, 200 + 10}, plain{180, 180};
    EXPECT_FALSE(PtInRgn(inInner, region)) << "click-taking subviews are cut out";
    EXPECT_TRUE(PtInRgn(inIgnored, region));
    EXPECT_TRUE(PtInRgn(plain, region));
    DisposeRgn(region);
}

// Keeps the current point from each of the three tracking phases in one list, so its order shows
// the calls: first the start, then the moves, last the release.
class Follow : public CMouseTask {
public:
    void BeginTracking(LongPoint* start) override { seen.push_back(*start); }
    void KeepTracking(LongPoint* current, LongPoint*, LongPoint*) override { seen.push_back(*current); }
    void EndTracking(LongPoint* current, LongPoint*, LongPoint*) override { seen.push_back(*current); }
    std::vector<LongPoint> seen;
};

TEST_F(Panes, TrackingPinsTheMouse)
{
    auto* pane = new Swatch(root, "pane", 100, 100, 10, 10);
    // Puts an event at the end of the queue. An osEvt carries its kind in the high byte of the
    // message, hence the shift by 24.
    auto post = [](short what, Point global) {
        EventRecord e{};
        e.what = what;
        e.message = what == osEvt ? mouseMovedMessage << 24 : 0;
        e.where = global;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    };
    // The whole gesture is queued before TrackMouse is called, because that call doesn't return
    // until it meets the mouse-up.
    post(osEvt, Point{130, 130});  // frame (20, 20)
    post(osEvt, Point{500, 900});  // far outside
    post(mouseUp, Point{90, 95});  // above and left of the pin
    Follow task;
    LongPoint start{5, 5};
    LongRect pin{0, 0, 50, 60};
    // Frame coordinates are global ones less 100 for the window and 10 for the pane. The second
    // move becomes h 790, v 390 and is pinned to 60 and 50; the release becomes h -15, v -20 and
    // is pinned to 0 and 0.
    pane->TrackMouse(&task, &start, &pin);
    // One start, two moves and one end: the mouse-up leads to EndTracking alone, with no extra
    // KeepTracking before it.
    ASSERT_EQ(task.seen.size(), 4u);
    EXPECT_EQ(task.seen[1].h, 20);
    EXPECT_EQ(task.seen[2].h, 60) << "pinned to the right edge";
    EXPECT_EQ(task.seen[2].v, 50);
    EXPECT_EQ(task.seen[3].h, 0);
    EXPECT_EQ(task.seen[3].v, 0);
}

TEST(PaneBorders, ReachAndShadows)
{
    // The reach is the rectangle (10, 10, 50, 100) after widening, written top, left, bottom,
    // right. A frame adds one pixel on each side, and a shadow of 3 across and 2 down extends
    // right to 101 + 3 = 104 and bottom to 51 + 2 = 53.
    struct Case {
        const char* name;
        std::int32_t kind;
        SInt16 shadowH, shadowV;
        Rect reach;
    } const cases[] = {
        {"framed box", kBorderFrame, 0, 0, {9, 9, 51, 101}},
        {"box with shadow", kBorderFrame, 3, 2, {9, 9, 53, 104}},
        {"top and bottom", kBorderTop | kBorderBottom, 0, 0, {9, 10, 51, 100}},
        {"oval", kBorderOval, 0, 0, {9, 9, 51, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPaneBorder border(c.kind);
        if (c.shadowH)
            border.SetShadow(2, 2, c.shadowH, c.shadowV);
        // OutsetRect changes its argument in place, so each case starts from a new rectangle.
        Rect r{10, 10, 50, 100};
        border.OutsetRect(&r);
        EXPECT_TRUE(EqualRect(&r, &c.reach)) << r.top << " " << r.left << " " << r.bottom << " " << r.right;
    }
    CPaneBorder border;
    border.SetShadow(2, 2, 3, 2);
    EXPECT_TRUE(border.HasShadow());
    // Changing to another kind drops the shadow that was set just before.
    border.SetKind(kBorderRoundRect);
    EXPECT_FALSE(border.HasShadow()) << "only a framed box has a shadow";
    // SetShadow turns the round rectangle back into a framed box, but with a width of zero there
    // is no shadow, even though the height is 4.
    border.SetShadow(2, 2, 0, 4);
    EXPECT_EQ(border.GetKind(), kBorderFrame);
    EXPECT_FALSE(border.HasShadow());

    CTableBorder twice(kBorderFrame, new CPaneBorder(kBorderOval));
    // The inner border passes to the caller, which is why the test deletes it.
    CPaneBorder* next = twice.TakeNextBorder();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetKind(), kBorderOval);
    delete next;
}

// Log of the steps below. It is separate from the pane log and has no fixture to clear it, so the
// test does so before each sequence.
std::vector<std::string> environmentSteps;

// An environment that changes no drawing state and only logs its name, so that the order within a
// chain can be seen.
class Step : public CEnvirons {
public:
    explicit Step(std::string name) : name_(std::move(name)) {}
    void Apply() override { environmentSteps.push_back("apply " + name_); }
    void Restore() override { environmentSteps.push_back("restore " + name_); }

protected:
    // Copies this one link; Clone takes care of the chain. The added apostrophe tells a copied
    // step from its original in the log.
    CEnvirons* CloneLink() override { return new Step(name_ + "'"); }

private:
    std::string name_;
};

TEST(Environments, ChainsApplyForwardAndRestoreBackward)
{
    Step head("a");
    head.Append(new Step("b"));
    head.Append(new Step("c"));
    head.Append(new Step("d"));
    environmentSteps.clear();
    head.ApplyAll();
    // Restoring runs backward, so that each link undoes its own change before the links applied
    // ahead of it undo theirs.
    head.RestoreAll();
    EXPECT_EQ(environmentSteps, (std::vector<std::string>{"apply a", "apply b", "apply c", "apply d", "restore d", "restore c", "restore b", "restore a"}));
    CEnvirons* copy = head.Clone();
    environmentSteps.clear();
    copy->ApplyAll();
    // A last step of "d'" shows that Clone copied the chain right to its end and that the copy
    // runs its own links.
    EXPECT_EQ(environmentSteps.back(), "apply d'");
    delete copy;

    CPane pane;
    pane.AppendEnvironment(new Step("second"));
    // Push puts its link in front of the one already appended, so the chain runs in the opposite
    // order to these two calls.
    pane.PushEnvironment(new Step("first"));
    environmentSteps.clear();
    pane.ApplyEnvironment();
    EXPECT_EQ(environmentSteps, (std::vector<std::string>{"apply first", "apply second"}));
}

}  // namespace

namespace {

TEST_F(Panes, DrawingHelpersInTheViewBeingDrawn)
{
    auto* pane = new Swatch(root, "pane", 100, 100, 10, 20);
    // EraseLongRect is given no view and works in the one prepared last, so without this call the
    // rectangle would not land in this pane.
    pane->Prepare();
    screen.clear();
    LongRect corner{0, 0, 10, 20};
    EraseLongRect(&corner);
    ASSERT_EQ(screen.ops.size(), 1u);
    EXPECT_EQ(screen.ops[0].global.left, 100 + 10) << "frame coordinates of the prepared pane";
    EXPECT_EQ(screen.ops[0].global.top, 100 + 20);

    // The highlight colour applies to the next invert only.
    screen.clear();
    Rect r{0, 0, 10, 10};
    UseHiliteColorOnce();
    InvertRect(&r);
    // The same call is made twice, so a difference in mode can only come from the highlight
    // setting having been used up.
    InvertRect(&r);
    ASSERT_EQ(screen.ops.size(), 2u);
    EXPECT_EQ(screen.ops[0].mode, hilite);
    EXPECT_NE(screen.ops[1].mode, hilite);

    // A picture goes to the clipboard as PDF.
    Rect frame{0, 0, 40, 60};
    // Drawing between OpenPicture and ClosePicture is recorded in the picture, so the FrameRect
    // becomes its content.
    PicHandle picture = OpenPicture(&frame);
    FrameRect(&frame);
    ClosePicture();
    PutPictureAsPDF(reinterpret_cast<Handle>(picture));
    // The test still owns the picture after it has gone to the clipboard.
    KillPicture(picture);
    ScrapRef scrap = nullptr;
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    Size size = 0;
    // The size is asked for first, so that the buffer can be allocated to fit. The same variable
    // then tells the next call how much room there is.
    ASSERT_EQ(GetScrapFlavorSize(scrap, FOUR_CHAR_CODE("PDF "), &size), noErr);
    std::string pdf(std::size_t(size), '\0');
    ASSERT_EQ(GetScrapFlavorData(scrap, FOUR_CHAR_CODE("PDF "), &size, pdf.data()), noErr);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
}

TEST_F(Panes, SmallIconsFromTheirList)
{
    char folder[] = "/tmp/rw-sicn-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    FSSpec spec;
    FSSpecFromPOSIXPath(std::string(folder) + "/Icons", &spec);
    FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
    ResFileRefNum file = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(file, 0);
    // Room for two icons of 32 bytes each: 16 rows of 16 pixels, two bytes a row. The second icon
    // starts at byte 32 and its last row at 32 + 30 = 62. Clearing matters, as a stray bit would
    // draw another run.
    Handle icons = NewHandleClear(64);
    (*icons)[32] = char(0xF0);  // icon 2, row 0: two runs of four
    (*icons)[33] = char(0x0F);
    (*icons)[34 + 2 * 14] = char(0x80);  // icon 2, row 15: one pixel
    AddResource(icons, FOUR_CHAR_CODE("SICN"), 500, nullptr);
    ASSERT_EQ(ResError(), noErr);
    // Makes root's coordinates current, so that the point given below is measured from the
    // window's corner.
    root->Prepare();
    screen.clear();
    // Icons are numbered from one, and the point is the icon's top left corner, vertical first.
    DrawSmallIcon(500, 2, Point{30, 40});
    std::vector<Rect> runs;
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::PaintRect)
            runs.push_back(op.local);
    // Each unbroken run of set bits in a row becomes one rectangle. Row 0 has columns 0 to 3 and
    // 12 to 15, giving left edges 40 and 40 + 12 = 52; row 15 has one pixel at top 30 + 15.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].left, 40);
    EXPECT_EQ(runs[0].right, 44);
    EXPECT_EQ(runs[1].left, 52);
    EXPECT_EQ(runs[2].top, 30 + 15);
    EXPECT_THROW(DrawSmallIcon(500, 3, Point{0, 0}), CException) << "no third icon";
    // Here the whole list is absent, whereas the line above asks for a number past the end of an
    // existing list.
    EXPECT_THROW(DrawSmallIcon(501, 1, Point{0, 0}), CException);
    // The file is closed before its folder is deleted, so no open resource file is left behind for
    // later lookups.
    CloseResFile(file);
    std::filesystem::remove_all(folder);
}

TEST(DescriptorGuard, DisposesUnlessReleased)
{
    Platform::ResetPlatformForTests();
    AEDesc kept{}, dropped{};
    // The data starts with zero bytes, so its length is passed explicitly and could not be found
    // by looking for a terminator.
    ASSERT_EQ(AECreateDesc(typeSInt32, "\0\0\0\1", 4, &kept), noErr);
    ASSERT_EQ(AECreateDesc(typeSInt32, "\0\0\0\2", 4, &dropped), noErr);
    {
        // Both guards end with this block. The released one leaves its descriptor alone, while the
        // other disposes of its own, which resets the type to typeNull.
        CWatchDesc a(&kept), b(&dropped);
        a.Release();
    }
    EXPECT_EQ(dropped.descriptorType, typeNull);
    EXPECT_EQ(kept.descriptorType, typeSInt32);
    // After Release the descriptor is the caller's to dispose of again.
    AEDisposeDesc(&kept);
}

}  // namespace

namespace {

TEST_F(Panes, TextEnvironmentsSetAndRestoreThePort)
{
    GrafPtr port = GetWindowPort(window);
    // The port starts with font 4 and the environment sets font 3, so the font left after Restore
    // shows whether the old value had been saved.
    struct Case {
        const char* name;
        bool save;
        SInt16 fontAfter;
    } const cases[] = {
        {"saving puts the port back", true, 4},
        {"without saving the setting stays", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TextFont acts on the current port, so the window's port is selected first. Setting font
        // 4 in each round keeps one case from affecting the next.
        SetPort(port);
        TextFont(4);
        CTextEnvirons env(c.save);
        TextInfoRecord info{3, 10, bold, srcOr};
        env.SetTextInfo(&info);
        env.Apply();
        EXPECT_EQ(port->txFont, 3);
        EXPECT_EQ(port->txSize, 10);
        env.Restore();
        EXPECT_EQ(port->txFont, c.fontAfter);
    }

    CColorTextEnvirons colour(true);
    SetPort(port);
    PenSize(1, 1);
    colour.Restore();  // before any saving apply: the text part only
    EXPECT_EQ(port->pnSize.h, 1);
    colour.SetPen(patXor, 3, 2);
    RGBColor red{65535, 0, 0};
    // A null colour means that the environment leaves that colour alone, which GetColors later
    // reports as an unused background.
    colour.SetColors(&red, nullptr);
    colour.SetPenPattern(5, 0);
    // Both start at -1, so the 0 expected below must really have been written by GetPatterns.
    SInt16 penID = -1, penIndex = -1;
    colour.GetPatterns(&penID, &penIndex, nullptr, nullptr);
    EXPECT_EQ(penID, 0) << "an index of 0 uses no pattern";
    colour.Apply();
    EXPECT_EQ(port->pnSize.h, 3);
    EXPECT_EQ(port->pnMode, patXor);
    EXPECT_EQ(port->rgbFgColor.red, 65535);
    // Copied while the settings are applied. The copy must carry the settings themselves and be
    // unaffected by the original's Restore.
    CEnvirons* copy = colour.Clone();
    colour.Restore();
    EXPECT_EQ(port->pnSize.h, 1);
    EXPECT_EQ(port->rgbFgColor.red, 0);
    // Each flag starts as the opposite of what is expected, so a call that wrote nothing would
    // fail the checks.
    bool usesFore = false, usesBack = true;
    RGBColor fore{};
    // Clone returns the base type, which is why a cast is needed before the colours can be read.
    static_cast<CColorTextEnvirons*>(copy)->GetColors(&usesFore, &usesBack, &fore, nullptr);
    EXPECT_TRUE(usesFore);
    EXPECT_FALSE(usesBack);
    EXPECT_EQ(fore.red, 65535);
    delete copy;
}

}  // namespace

namespace {

TEST_F(Panes, PanoramasScrollTheirFrameAndFixedSubviews)
{
    auto* panorama = new CPanorama(root, nullptr, 200, 100, 10, 10, kSizeFixed, kSizeFixed);
    // One horizontal unit is 10 pixels, so Scroll(3, 0) moves the frame by 30 pixels, while the
    // absolute position is still reported as 3 units.
    panorama->SetScales(10, 1);
    auto* riding = new Swatch(panorama, "riding", 20, 20, 0, 0, kSizeFixed, kSizeFixed);
    auto* ruler = new Swatch(panorama, "ruler", 20, 20, 50, 0, kSizeFixedLeft, kSizeFixedTop);
    std::int32_t oh, ov;
    panorama->GetOrigin(&oh, &ov);
    panorama->Scroll(3, 0, false);
    LongRect frame = frameOf(panorama);
    EXPECT_EQ(frame.left, 30);
    std::int32_t nh, nv;
    panorama->GetOrigin(&nh, &nv);
    EXPECT_EQ(nh - oh, 30);
    // Gives a pane's left edge as it appears in the window, which shows whether it moved on the
    // screen whatever happened to its enclosure's origin.
    auto windowLeft = [](CPane* pane) {
        LongRect f = frameOf(pane);
        Rect r;
        pane->FrameToWindowRect(&f, &r);
        return r.left;
    };
    EXPECT_EQ(windowLeft(riding), 10 - 30) << "a fixed subview scrolls along";
    EXPECT_EQ(windowLeft(ruler), 10 + 50) << "the others stay where they are on the screen";
    LongPoint abs;
    panorama->GetAbsolutePosition(&abs);
    EXPECT_EQ(abs.h, 3);

    // Auto-scrolling stops at the bounds.
    LongPoint home{0, 0};
    panorama->ScrollTo(&home, false);
    // Five pixels above the top and within the width, so only upward scrolling is asked for. With
    // the panorama already home nothing can move, and AutoScroll returns false.
    LongPoint above{-5, 50};
    EXPECT_FALSE(panorama->AutoScroll(&above)) << "already at the top";
}

TEST_F(Panes, ScrollPanesCalibrateAndPage)
{
    auto* scroller = new CScrollPane(root, nullptr, 216, 216, 0, 0, kSizeFixed, kSizeFixed, false, true, true);
    ASSERT_NE(scroller->GetVerticalBar(), nullptr);
    EXPECT_EQ(scroller->GetHorizontalBar(), nullptr);
    SInt16 w, h;
    scroller->GetVerticalBar()->GetSize(&w, &h);
    EXPECT_EQ(h, 216 - 15) << "a gap is left for the size box";
    // The content is 20 pixels high, and this span is what paging and the end position below are
    // worked out from.
    auto* content = new CPanorama(scroller, nullptr, 200, 20, 1, 1, kSizeElastic, kSizeElastic);
    LongRect bounds{0, 0, 100000, 200};
    content->SetBounds(&bounds);
    scroller->SetPanorama(content);
    SInt16 fh, fv;
    scroller->GetFactors(&fh, &fv);
    // A control's value has only 16 bits, so the bar counts in units of several pixels. 100000 /
    // 32767 is 3, and one more makes 4, which brings the range down to 25000.
    EXPECT_EQ(fv, 4) << "100000 / 32767 + 1";
    SInt16 stepH, stepV;
    scroller->GetSteps(&stepH, &stepV);
    // A step as large as the factor moves the bar by one whole unit for each arrow click.
    EXPECT_EQ(stepV, 4);

    // A page is the span less the overlap: 20 - 1 = 19. An overlap of 25 would give -5 and scroll
    // backward, so at least 1 is kept. The arrow uses the step of 4 and ignores the overlap.
    struct Case {
        const char* name;
        SInt16 overlap;
        short part;
        std::int32_t moved;
    } const cases[] = {
        {"page down keeps the overlap", 1, kControlPageDownPart, 19},
        {"an overlap as large as the span pages by one", 25, kControlPageDownPart, 1},
        {"an arrow down steps", 1, kControlDownButtonPart, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroller->SetOverlap(1, c.overlap);
        std::int32_t before, after, ignored;
        // The cases scroll on from one another, so the difference is checked and not the position
        // itself.
        content->GetPosition(&ignored, &before);
        scroller->DoVerticalPart(c.part);
        content->GetPosition(&ignored, &after);
        EXPECT_EQ(after - before, c.moved);
    }
    LongPoint top{0, 0};
    content->ScrollTo(&top, false);
    // At the very top an up arrow must change neither the position nor the bar, and above all not
    // make either negative.
    scroller->DoVerticalPart(kControlUpButtonPart);
    std::int32_t pv, ph;
    content->GetPosition(&ph, &pv);
    EXPECT_EQ(pv, 0) << "nothing above the start";
    EXPECT_EQ(GetControlValue(scroller->GetVerticalBar()->GetMacControl()), 0);
    content->HandleKeyDown(0, 119, nullptr);  // End
    content->GetPosition(&ph, &pv);
    // The last position still shows a full span: 100000 - 20 = 99980. The bar follows the key
    // press too, at 99980 / 4 = 24995.
    EXPECT_EQ(pv, 100000 - 20);
    EXPECT_EQ(GetControlValue(scroller->GetVerticalBar()->GetMacControl()), (100000 - 20) / 4);
}

}  // namespace
