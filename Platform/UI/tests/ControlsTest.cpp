// Controls: hit testing by part, tracking a press through queued mouse events, and a scroll
// bar's arrows repeating while held.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/ColorPicker.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Help.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives controls as a user would, by queueing mouse and key events first and then calling the
// code that takes them, and checks the answers, the values and the recorded drawing. A base
// fixture supplies a window on a reset platform; one built on it adds a recording screen canvas
// and a helper that plays a whole press, and a third adds a temporary resource file for templates.
// Tracking follows the queue until the button comes up, so a test posts the release before it
// tracks. Points are written vertical first, rectangles as top, left, bottom, right.
const unsigned char* P(const char* text)
{
    // The strings live until the program ends, since callers hold only a pointer. A short string
    // may keep its characters inside the object, so a vector that moved its elements while growing
    // would leave earlier pointers dangling; a deque does not move them.
    static std::deque<std::string> keep;  // stable addresses
    keep.push_back(std::string(1, char(std::strlen(text))) + text);
    return reinterpret_cast<const unsigned char*>(keep.back().data());
}

int arrowSteps = 0;
void countArrow(ControlHandle control, ControlPartCode part)
{
    ++arrowSteps;
    SetControlValue(control, SInt16(GetControlValue(control) + (part == kControlDownButtonPart ? 1 : -1)));
}

class ControlManager : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        Rect bounds{100, 100, 300, 400};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, documentProc, kFirstWindowOfClass, false, 0);
        // LocalToGlobal works on the current port, so the window's port has to be current before
        // release() converts its points. The content starts at 100, 100, so local 20, 40 is queued
        // as 120, 140.
        SetPort(GetWindowPort(window));
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // Posts moves and a release at window-local points.
    void release(Point localMove, Point localUp)
    {
        auto global = [&](Point p) {
            LocalToGlobal(&p);
            return p;
        };
        EventRecord moved{};
        moved.what = osEvt;
        moved.message = mouseMovedMessage << 24;
        moved.where = global(localMove);
        // The move goes in ahead of the release, because tracking ends at the release and would
        // not see a move queued behind it.
        ASSERT_EQ(Platform::PostEventRecord(moved), noErr);
        EventRecord up{};
        up.what = mouseUp;
        up.where = global(localUp);
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
    }

    WindowPtr window = nullptr;
};

TEST_F(ControlManager, ButtonCountsOnlyWhenReleasedInside)
{
    Rect r{10, 10, 30, 80};
    ControlHandle ok = NewControl(window, &r, reinterpret_cast<const unsigned char*>("\x02OK"), true, 0, 0, 1, pushButProc, 0);
    ControlHandle found = nullptr;
    ASSERT_EQ(FindControl(Point{20, 20}, window, &found), kControlButtonPart);
    ASSERT_EQ(found, ok);
    release(Point{50, 200}, Point{20, 40});  // out and back in
    EXPECT_EQ(TrackControl(ok, Point{20, 20}, nullptr), kControlButtonPart);
    release(Point{20, 40}, Point{50, 200});  // released outside
    EXPECT_EQ(TrackControl(ok, Point{20, 20}, nullptr), kControlNoPart);
    HiliteControl(ok, kControlInactivePart);
    EXPECT_EQ(FindControl(Point{20, 20}, window, &found), kControlNoPart) << "inactive controls are not hit";
}

TEST_F(ControlManager, ControlsCarryTheirHelpTags)
{
    Rect r{10, 10, 30, 80};
    ControlHandle ok = NewControl(window, &r, reinterpret_cast<const unsigned char*>("\x02OK"), true, 0, 0, 1, pushButProc, 0);
    HMHelpContentRec content{};
    content.version = kMacHelpVersion;
    content.content[0].contentType = kHMCFStringContent;
    content.content[0].tagCFString = Platform::CreateCFString("Accepts the changes");
    content.content[1].contentType = kHMNoContent;
    ASSERT_EQ(HMSetControlHelpContent(ok, &content), noErr);
    CFRelease(content.content[0].tagCFString);  // the control keeps its own reference

    // The tag lookup takes screen points. This one is converted while the origin is still 0, 0,
    // and the same global value is used again after SetOrigin has shifted the port's local
    // coordinates.
    Point global{20, 20};
    LocalToGlobal(&global);
    EXPECT_EQ(Platform::HelpTagAt(global), "Accepts the changes");
    Point beside{50, 150};
    LocalToGlobal(&beside);
    EXPECT_EQ(Platform::HelpTagAt(beside), "") << "no window callback and no control there";
    // A pane drawn last may leave the port's origin moved (a scrolled panorama): the control is
    // still found where the window shows it.
    SetOrigin(200, 300);
    EXPECT_EQ(Platform::HelpTagAt(global), "Accepts the changes") << "with the port's origin moved";
    SetOrigin(0, 0);
    DisposeControl(ok);
    EXPECT_EQ(Platform::HelpTagAt(global), "") << "the tag went with its control";
}

TEST_F(ControlManager, ScrollBarPartsAndRepeatingArrows)
{
    Rect r{0, 200, 160, 216};  // vertical: arrows 0-16 and 144-160, thumb 16 high
    ControlHandle bar = NewControl(window, &r, nullptr, true, 0, 0, 100, scrollBarProc, 0);
    struct {
        Point where;
        ControlPartCode part;
    } const parts[] = {
        {{5, 208}, kControlUpButtonPart},
        {{150, 208}, kControlDownButtonPart},
        {{20, 208}, kControlIndicatorPart},
        {{100, 208}, kControlPageDownPart},
    };
    for (const auto& p : parts)
        EXPECT_EQ(TestControl(bar, p.where), p.part);

    arrowSteps = 0;
    // Held on the down arrow for two moves inside and one outside, then released inside.
    release(Point{151, 208}, Point{152, 208});
    // The queue holds a move to 151 and the release at 152, so the action runs at the press and at
    // the move, taking the value from 0 to 1 to 2; the release adds no step.
    EXPECT_EQ(TrackControl(bar, Point{150, 208}, countArrow), kControlDownButtonPart);
    EXPECT_EQ(arrowSteps, 2) << "once at the press, once for the move inside";
    EXPECT_EQ(GetControlValue(bar), 2);
    SetControlValue(bar, 500);
    EXPECT_EQ(GetControlValue(bar), 100) << "values are kept within the range";
}

// The newer kinds, driven through the event queue: a press is taken by WaitNextEvent, found
// with FindControl and followed with TrackControl, as an application's event loop does.
class ControlKinds : public ControlManager {
protected:
    void SetUp() override
    {
        ControlManager::SetUp();
        Platform::SetScreenCanvas(&screen);
    }
    void TearDown() override
    {
        // The canvas is a member of this fixture, so the platform must let go of it before the
        // fixture is destroyed.
        Platform::SetScreenCanvas(nullptr);
        ControlManager::TearDown();
    }

    Point global(Point local)
    {
        GrafPtr saved;
        GetPort(&saved);
        SetPort(GetWindowPort(window));
        LocalToGlobal(&local);
        SetPort(saved);
        return local;
    }

    // Posts a press at a local point, moves through the others and releases at the last one;
    // answers what TrackControl answered for the control under the press.
    ControlPartCode press(Point at, std::vector<Point> path, ControlActionUPP action = nullptr, ControlHandle* hit = nullptr)
    {
        EventRecord e{};
        e.what = mouseDown;
        e.where = global(at);
        EXPECT_EQ(Platform::PostEventRecord(e), noErr);
        // The last point of the path becomes the release and the others become moves, so a path
        // needs at least one point: with none, no mouseUp would be queued for the tracking to end
        // on.
        for (std::size_t i = 0; i < path.size(); ++i) {
            EventRecord m{};
            bool last = i + 1 == path.size();
            m.what = last ? mouseUp : osEvt;
            m.message = last ? 0 : mouseMovedMessage << 24;
            m.where = global(path[i]);
            EXPECT_EQ(Platform::PostEventRecord(m), noErr);
        }
        EventRecord taken{};
        // Events are taken one at a time until the press, and older ones left in the queue are
        // dropped on the way. The moves and the release stay queued behind it for TrackControl.
        // The limit of 20 turns a press that does not arrive into a failed check instead of an
        // endless loop.
        for (int tries = 0; tries < 20; ++tries) {
            if (!WaitNextEvent(everyEvent, &taken, 0, nullptr))
                continue;
            // An update event keeps coming back while the window has an update region, and
            // BeginUpdate is what empties it; left unanswered, updates could use up the tries.
            if (taken.what == updateEvt) {
                WindowPtr w = GetWindowFromEventMessage(taken.message);
                BeginUpdate(w);
                DrawControls(w);
                EndUpdate(w);
            }
            if (taken.what == mouseDown)
                break;
        }
        EXPECT_EQ(taken.what, mouseDown);
        Point local = taken.where;
        SetPort(GetWindowPort(window));
        GlobalToLocal(&local);
        ControlHandle found = nullptr;
        ControlPartCode part = FindControl(local, window, &found);
        if (hit)
            *hit = found;
        // When nothing is hit there is no tracking, and the moves and the release stay in the
        // queue. The next press passes over them, since its loop stops only at a mouseDown.
        return part ? TrackControl(found, local, action) : ControlPartCode(kControlNoPart);
    }

    std::vector<Platform::DrawOp> opsOf(Platform::DrawKind kind)
    {
        std::vector<Platform::DrawOp> found;
        for (const auto& op : screen.ops)
            if (op.kind == kind)
                found.push_back(op);
        return found;
    }

    Platform::RecordingCanvas screen;
};

std::vector<SInt32> liveValues;
void recordLive(ControlHandle control, ControlPartCode part)
{
    EXPECT_EQ(part, kControlIndicatorPart);
    liveValues.push_back(GetControl32BitValue(control));
}

TEST_F(ControlKinds, SlidersFollowTheMouseLiveOrOnRelease)
{
    // 112 wide: the 12-pixel thumb travels 100 pixels, one value unit each.
    Rect r{20, 10, 40, 122};
    // In the live drag the thumb starts at 10 to 22 with its middle under the press at 16. Moving
    // to 66 is 50 pixels, so 50; 400 runs past the end and is held at 100; the release at 96 is 80
    // from the start, so 80. The press itself leaves the value at 0 and is expected to make no
    // call. On the plain slider the same release sets 80 without calling the action.
    struct Case {
        const char* name;
        bool live;
        Point pressAt;
        std::vector<Point> path;
        std::vector<SInt32> seen;  // by the action procedure
        SInt32 final;
    } const cases[] = {
        {"live thumb dragged", true, {30, 16}, {{30, 66}, {30, 400}, {30, 96}}, {50, 100, 80}, 80},
        {"plain thumb dragged", false, {30, 16}, {{30, 66}, {30, 96}}, {}, 80},
        {"live track pressed", true, {30, 66}, {{30, 76}, {30, 76}}, {50, 60}, 60},
        {"plain track pressed", false, {30, 66}, {{30, 66}}, {}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlRef slider = nullptr;
        ASSERT_EQ(CreateSliderControl(window, &r, 0, 0, 100, kControlSliderPointsDownOrRight, 0, c.live, recordLive, &slider), noErr);
        liveValues.clear();
        ControlHandle hit = nullptr;
        // Minus one in place of an address asks for the control's own action procedure, here the
        // recordLive given at creation. A live press on the track at 66 brings the thumb's middle
        // there for 50, and the move to 76 gives 60; the release at 76 changes nothing and adds no
        // call.
        EXPECT_EQ(press(c.pressAt, c.path, reinterpret_cast<ControlActionUPP>(-1), &hit), kControlIndicatorPart);
        EXPECT_EQ(hit, slider);
        EXPECT_EQ(liveValues, c.seen);
        EXPECT_EQ(GetControl32BitValue(slider), c.final);
        Rect thumb = Platform::ControlThumbRect(slider);
        EXPECT_EQ(thumb.left, 10 + c.final);
        DisposeControl(slider);
    }
}

TEST_F(ControlKinds, SliderDrawsTicksAndAHeldThumb)
{
    Rect r{20, 10, 45, 122};
    ControlRef slider = nullptr;
    ASSERT_EQ(CreateSliderControl(window, &r, 60, 60, 100, kControlSliderDoesNotPoint, 5, true, nullptr, &slider), noErr);
    EXPECT_EQ(GetControlVariant(slider), kControlSliderLiveFeedback | kControlSliderHasTickMarks | kControlSliderNonDirectional);
    // Ticks are counted as vertical lines that start at or below local 40, which leaves out
    // anything drawn higher up. A line's from point is compared in global coordinates, so the
    // limit is converted first.
    Point topLeft = global(Point{40, 10});
    int ticks = 0;
    for (const auto& op : opsOf(Platform::DrawKind::Line))
        if (op.from.v >= topLeft.v && op.from.h == op.to.h)
            ++ticks;
    EXPECT_EQ(ticks, 5);
    screen.clear();
    // While the thumb is held it is painted; once released it is framed again.
    press(Point{30, 16}, {{30, 36}, {30, 36}});
    auto painted = opsOf(Platform::DrawKind::PaintRect);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front().local.left, 10);
    EXPECT_EQ(GetControlValue(slider), 60 + 20 * 40 / 100);
    EXPECT_FALSE(IsControlHilited(slider));
    SInt32 before = GetControl32BitValue(slider);
    DeactivateControl(slider);
    EXPECT_EQ(press(Point{30, 50}, {{30, 50}}), kControlNoPart) << "an inactive slider is not hit";
    EXPECT_EQ(GetControl32BitValue(slider), before);
}

TEST_F(ControlKinds, BevelButtonsPushOrToggle)
{
    Rect r{10, 10, 40, 90};
    ControlRef push = nullptr, toggle = nullptr;
    ASSERT_EQ(CreateBevelButtonControl(window, &r, CFSTR("Go"), kControlBevelButtonLargeBevel, kControlBehaviorPushbutton, &push), noErr);
    // Three pixels of bevel, each an L of two lines.
    EXPECT_EQ(opsOf(Platform::DrawKind::Line).size(), 6u);
    EXPECT_EQ(screen.texts().back(), "Go");
    Rect r2{50, 10, 80, 90};
    ASSERT_EQ(CreateBevelButtonControl(window, &r2, CFSTR("Bold"), kControlBevelButtonSmallBevel, kControlBehaviorToggles, &toggle), noErr);
    EXPECT_EQ(CreateBevelButtonControl(window, &r2, CFSTR("x"), 7, 0, &push), paramErr);

    EXPECT_EQ(press(Point{20, 20}, {{20, 30}}), kControlButtonPart);
    EXPECT_EQ(GetControlValue(push), 0) << "a push bevel keeps no value";
    screen.clear();
    // A toggle changes only when the release lands inside: this press takes it from 0 to 1, the
    // next is released at 200, 200 and leaves 1, and the last takes it back to 0.
    EXPECT_EQ(press(Point{60, 20}, {{60, 30}}), kControlButtonPart);
    EXPECT_EQ(GetControlValue(toggle), 1);
    EXPECT_FALSE(opsOf(Platform::DrawKind::InvertRect).empty()) << "a toggle that is on is drawn pressed";
    EXPECT_EQ(press(Point{60, 20}, {{200, 200}}), kControlNoPart) << "released outside";
    EXPECT_EQ(GetControlValue(toggle), 1);
    EXPECT_EQ(press(Point{60, 20}, {{60, 21}}), kControlButtonPart);
    EXPECT_EQ(GetControlValue(toggle), 0);
}

int upSteps = 0, downSteps = 0;
void stepArrows(ControlHandle control, ControlPartCode part)
{
    (part == kControlUpButtonPart ? upSteps : downSteps)++;
    // The step is read from the control by its tag, so the procedure fits any increment: with 2,
    // an up step from 5 asks for 7. The sum is passed on unchecked, and the control keeps it in
    // range.
    SInt32 increment = 0;
    GetControlData(control, 0, kControlLittleArrowsIncrementValueTag, sizeof increment, &increment, nullptr);
    SetControl32BitValue(control, GetControl32BitValue(control) + (part == kControlUpButtonPart ? increment : -increment));
}

TEST_F(ControlKinds, LittleArrowsStepOnlyThroughTheirAction)
{
    Rect r{10, 200, 32, 213};  // up half 10-20, down half 21-31
    ControlRef arrows = nullptr;
    ASSERT_EQ(CreateLittleArrowsControl(window, &r, 5, 0, 10, 2, &arrows), noErr);
    EXPECT_EQ(TestControl(arrows, Point{12, 205}), kControlUpButtonPart);
    EXPECT_EQ(TestControl(arrows, Point{30, 205}), kControlDownButtonPart);
    EXPECT_EQ(press(Point{12, 205}, {{13, 205}, {14, 205}}), kControlUpButtonPart);
    EXPECT_EQ(GetControlValue(arrows), 5) << "without an action the arrows do not step";
    upSteps = downSteps = 0;
    // Held on up for a press and two moves (one off the control), then released on it.
    EXPECT_EQ(press(Point{12, 205}, {{13, 205}, {12, 300}, {12, 205}}, stepArrows), kControlUpButtonPart);
    EXPECT_EQ(upSteps, 2);
    EXPECT_EQ(GetControlValue(arrows), 9);
    EXPECT_EQ(press(Point{12, 205}, {{13, 205}, {14, 205}}, stepArrows), kControlUpButtonPart);
    EXPECT_EQ(GetControlValue(arrows), 10) << "kept within the range";
    EXPECT_EQ(press(Point{28, 205}, {{28, 205}}, stepArrows), kControlDownButtonPart);
    EXPECT_EQ(downSteps, 1);
    EXPECT_EQ(GetControlValue(arrows), 8);
}

TEST_F(ControlKinds, PopUpButtonChoosesFromItsMenu)
{
    MenuHandle menu = NewMenu(300, P("Sizes"));
    // In an AppendMenu string a semicolon separates items and an opening parenthesis disables its
    // item, so this makes four items, the last of them disabled.
    AppendMenu(menu, P("Small;Medium;Large;(Huge"));
    InsertMenu(menu, hierMenu);
    Rect r{60, 20, 80, 160};
    ControlRef popup = nullptr;
    ASSERT_EQ(CreatePopupButtonControl(window, &r, CFSTR("Size:"), 300, false, 40, 0, 0, &popup), noErr);
    EXPECT_EQ(GetControlMinimum(popup), 1);
    EXPECT_EQ(GetControlMaximum(popup), 4);
    EXPECT_EQ(GetControlValue(popup), 1);
    EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Size:", "Small"}));
    MenuHandle held = nullptr;
    ASSERT_EQ(GetControlData(popup, 0, kControlPopupButtonMenuHandleTag, sizeof held, &held, nullptr), noErr);
    EXPECT_EQ(held, menu);

    // The menu opens with the current item under the control: item 3 is two rows lower.
    screen.clear();
    EXPECT_EQ(press(Point{65, 80}, {{90, 80}, {99, 80}}), kControlMenuPart);
    EXPECT_EQ(GetControlValue(popup), 3);
    EXPECT_EQ(screen.texts().back(), "Large");
    // Both cases begin with item 3 chosen, so the menu opens with Large under the press at 65. One
    // row further down is item 4, which is disabled; neither it nor a point off the menu may
    // change the value.
    struct {
        const char* name;
        std::vector<Point> path;
    } const noChoice[] = {
        {"released outside the menu", {{300, 300}}},
        {"released on a disabled item", {{65 + kItemHeight, 80}}},
    };
    for (const auto& c : noChoice) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(press(Point{65, 80}, c.path), kControlNoPart);
        EXPECT_EQ(GetControlValue(popup), 3);
    }
    DisposeControl(popup);
    EXPECT_EQ(GetMenuHandle(300), menu) << "a menu of the menu list stays with it";
}

TEST_F(ControlKinds, PopUpFromAMenuResourceOwnsIt)
{
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    Rect r{60, 20, 80, 160};
    // For a popupMenuProc control the minimum passed to NewControl, here 3650, is the menu's
    // resource ID. Once the control exists its range covers the items instead, so its maximum is
    // compared with the item count.
    ControlHandle popup = NewControl(window, &r, P(""), true, 0, 3650, 0, popupMenuProc, 0);
    ASSERT_NE(popup, nullptr);
    MenuHandle menu = nullptr;
    ASSERT_EQ(GetControlData(popup, 0, kControlPopupButtonMenuHandleTag, sizeof menu, &menu, nullptr), noErr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetControlMaximum(popup), CountMenuItems(menu));
    SInt16 id = 0;
    ASSERT_EQ(GetControlData(popup, 0, kControlPopupButtonMenuIDTag, sizeof id, &id, nullptr), noErr);
    EXPECT_EQ(id, 3650);
    EXPECT_EQ(GetMenuHandle(3650), nullptr) << "not put in the menu list";
}

TEST_F(ControlKinds, GroupBoxesCarryTheirEmbeddedControls)
{
    Rect boxRect{10, 10, 110, 200};
    ControlRef box = nullptr, inner = nullptr, label = nullptr;
    ASSERT_EQ(CreateGroupBoxControl(window, &boxRect, CFSTR("Reading Frames"), true, &box), noErr);
    Rect radio{30, 20, 46, 150};
    inner = NewControl(window, &radio, P("Three Frame"), true, 0, 0, 1, radioButProc, 0);
    ASSERT_EQ(EmbedControl(inner, box), noErr);
    EXPECT_EQ(EmbedControl(box, inner), errControlIsNotEmbedder) << "no loops";
    Rect textRect{60, 20, 90, 180};
    ASSERT_EQ(CreateStaticTextControl(window, &textRect, CFSTR("Frames are read\rin threes"), nullptr, &label), noErr);
    ASSERT_EQ(EmbedControl(label, box), noErr);
    auto texts = screen.texts();
    EXPECT_EQ(texts.front(), "Reading Frames");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "in threes"), texts.end()) << "static text breaks at returns";

    ControlHandle hit = nullptr;
    EXPECT_EQ(FindControl(Point{12, 12}, window, &hit), kControlNoPart) << "a group box is never hit";
    EXPECT_EQ(FindControl(Point{70, 30}, window, &hit), kControlNoPart) << "nor a static text";
    EXPECT_EQ(FindControl(Point{38, 25}, window, &hit), kControlRadioButtonPart);
    EXPECT_EQ(hit, inner);

    // MoveControl takes horizontal before vertical, unlike a Point. The embedded radio button
    // shifts with the box, from left 20, top 30 to left 60, top 40, so the point 48, 65 used below
    // is inside it.
    MoveControl(box, 50, 20);  // 40 right, 10 down
    Rect moved;
    GetControlBounds(inner, &moved);
    EXPECT_EQ(moved.left, 60);
    EXPECT_EQ(moved.top, 40);
    HideControl(box);
    EXPECT_EQ(FindControl(Point{48, 65}, window, &hit), kControlNoPart) << "hidden with its container";
    ShowControl(box);
    DeactivateControl(box);
    EXPECT_FALSE(IsControlActive(inner));
    ActivateControl(box);
    EXPECT_TRUE(IsControlActive(inner));
    DisposeControl(box);
    // Neither embedded control is disposed of by the test itself. Asking about one that went with
    // its box has to answer false rather than fail.
    EXPECT_FALSE(IsControlVisible(inner)) << "disposed with its container";
    EXPECT_FALSE(IsControlVisible(label));
}

TEST_F(ControlKinds, ControlDataByTag)
{
    Rect r{10, 10, 30, 200};
    ControlRef text = nullptr, arrows = nullptr;
    ASSERT_EQ(CreateStaticTextControl(window, &r, CFSTR("plain"), nullptr, &text), noErr);
    CFStringRef accented = Platform::CreateCFString("Gr\u00F6\u00DFe");
    ASSERT_EQ(SetControlData(text, 0, kControlStaticTextCFStringTag, sizeof accented, &accented), noErr);
    CFRelease(accented);
    Size size = 0;
    ASSERT_EQ(GetControlDataSize(text, 0, kControlStaticTextTextTag, &size), noErr);
    // The size is asked for first, so the buffer fits exactly: 5 bytes in Mac OS Roman, where
    // UTF-8 needs 7. The expected literal is split before its last letter, since that e would
    // otherwise be read as one more hex digit of the escape.
    std::string bytes(std::size_t(size), '\0');
    ASSERT_EQ(GetControlData(text, 0, kControlStaticTextTextTag, size, bytes.data(), nullptr), noErr);
    EXPECT_EQ(bytes, "Gr\x9A\xA7" "e") << "kept as Mac OS Roman";
    CFStringRef back = nullptr;
    ASSERT_EQ(GetControlData(text, 0, kControlStaticTextCFStringTag, sizeof back, &back, nullptr), noErr);
    EXPECT_EQ(Platform::StringFromCF(back), "Gr\u00F6\u00DFe");
    CFRelease(back);

    ASSERT_EQ(CreateLittleArrowsControl(window, &r, 0, 0, 9, 3, &arrows), noErr);
    SInt32 increment = 0;
    SInt16 wrongSize = 0;
    // The calls run while the table is being built, and the loop only compares the stored answers.
    // The second offers 2 bytes for a 4-byte value. The read after the loop shows that the
    // increment is still 3.
    struct {
        const char* name;
        OSErr got;
        OSErr expected;
    } const refusals[] = {
        {"a tag the kind lacks", GetControlData(arrows, 0, kControlStaticTextTextTag, 0, nullptr, nullptr), errDataNotSupported},
        {"a size that does not match", GetControlData(arrows, 0, kControlLittleArrowsIncrementValueTag, sizeof wrongSize, &wrongSize, nullptr), paramErr},
        {"an unknown tag", SetControlData(text, 0, FOUR_CHAR_CODE("zzzz"), 0, nullptr), errDataNotSupported},
        {"a disposed control", SetControlData(nullptr, 0, kControlFontStyleTag, 0, nullptr), paramErr},
    };
    for (const auto& c : refusals)
        EXPECT_EQ(c.got, c.expected) << c.name;
    ASSERT_EQ(GetControlData(arrows, 0, kControlLittleArrowsIncrementValueTag, sizeof increment, &increment, nullptr), noErr);
    EXPECT_EQ(increment, 3);
}

TEST_F(ControlKinds, DrawingLeavesThePortsTextAsItWas)
{
    SetPort(GetWindowPort(window));
    TextFont(4);
    TextSize(9);
    TextFace(bold);
    ControlFontStyleRec style{};
    // Only the fields named in flags count, so the rest of the zeroed record is ignored. Font 3
    // and size 10 differ from the port's 4 and 9, so a setting left behind in the port would show.
    style.flags = kControlUseFontMask | kControlUseSizeMask;
    style.font = 3;
    style.size = 10;
    Rect r{10, 10, 30, 90};
    ControlRef button = nullptr;
    ASSERT_EQ(CreatePushButtonControl(window, &r, CFSTR("OK"), &button), noErr);
    ASSERT_EQ(SetControlFontStyle(button, &style), noErr);
    ASSERT_FALSE(screen.ops.empty());
    // Setting the style draws the button again, so the last text has the new font. The vector from
    // opsOf is gone at the end of the statement, so the element is copied and not held by
    // reference.
    const auto drawn = opsOf(Platform::DrawKind::Text).back();
    EXPECT_EQ(drawn.font, 3);
    EXPECT_EQ(drawn.size, 10);
    GrafPtr port = GetWindowPort(window);
    EXPECT_EQ(port->txFont, 4);
    EXPECT_EQ(port->txSize, 9);
    EXPECT_EQ(port->txFace, bold);
}

// The default button (the one Return answers) carries the thick outline round it, as an alert's
// does; only a push button takes the tag, and one that stops being the default has the outline
// drawn over again by the window.
TEST_F(ControlKinds, TheDefaultButtonIsDrawnWithItsOutline)
{
    SetPort(GetWindowPort(window));
    const Rect bounds{40, 40, 60, 120};
    ControlRef button = nullptr;
    ASSERT_EQ(CreatePushButtonControl(window, &bounds, CFSTR("OK"), &button), noErr);
    // Counts frames standing 4 pixels outside the button on every side and drawn with a pen 3
    // wide: for 40, 40, 60, 120 that is 36, 36, 64, 124. Each comparison adds 1 or 0, so other
    // round frames are not counted.
    const auto outlines = [&] {
        int found = 0;
        for (const Platform::DrawOp& op : opsOf(Platform::DrawKind::FrameRoundRect))
            found += op.local.top == bounds.top - 4 && op.local.left == bounds.left - 4 && op.local.bottom == bounds.bottom + 4 &&
                     op.local.right == bounds.right + 4 && op.penSize.h == 3;
        return found;
    };
    screen.clear();
    Draw1Control(button);
    EXPECT_EQ(outlines(), 0) << "not the default yet";

    Boolean on = true;
    ASSERT_EQ(SetControlData(button, 0, kControlPushButtonDefaultTag, sizeof on, &on), noErr);
    EXPECT_EQ(outlines(), 1) << "drawn at once";
    Boolean read = false;
    ASSERT_EQ(GetControlData(button, 0, kControlPushButtonDefaultTag, sizeof read, &read, nullptr), noErr);
    EXPECT_TRUE(read);
    screen.clear();
    Draw1Control(button);
    EXPECT_EQ(outlines(), 1) << "and every time the button is drawn";

    const Rect everything{-32000, -32000, 32000, 32000};
    // Validating everything empties the update region first. Otherwise an area still waiting from
    // earlier could already contain the ring, and the last check would pass whatever the tag did.
    ValidWindowRect(window, &everything);
    on = false;
    ASSERT_EQ(SetControlData(button, 0, kControlPushButtonDefaultTag, sizeof on, &on), noErr);
    screen.clear();
    Draw1Control(button);
    EXPECT_EQ(outlines(), 0);
    RgnHandle update = NewRgn();
    GetWindowRegion(window, kWindowUpdateRgn, update);
    // The point is 37, 80: above the button's top edge at 40 but inside the outline, which begins
    // at 36. The update region is in global coordinates, so the point is converted before it is
    // tested.
    Point ring{SInt16(bounds.top - 3), SInt16((bounds.left + bounds.right) / 2)};
    LocalToGlobal(&ring);
    EXPECT_TRUE(PtInRgn(ring, update)) << "the outline's place is to be drawn again";
    DisposeRgn(update);

    ControlHandle box = NewControl(window, &bounds, reinterpret_cast<const unsigned char*>("\x03" "Box"), true, 0, 0, 1, checkBoxProc, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SetControlData(box, 0, kControlPushButtonDefaultTag, sizeof on, &on), errDataNotSupported);
    DisposeControl(box);
    DisposeControl(button);
}

// An inactive button, check box, radio button or pop-up draws its title grey, an active one in the
// port's colour, and the port's colour is the same afterwards.
TEST_F(ControlKinds, InactiveControlsAreDrawnDimmed)
{
    SetPort(GetWindowPort(window));
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    const struct {
        const char* name;
        SInt16 procID;
    } kinds[] = {{"push button", pushButProc}, {"check box", checkBoxProc}, {"radio button", radioButProc}};
    for (const auto& kind : kinds) {
        const Rect bounds{40, 10, 60, 150};
        ControlHandle control = NewControl(window, &bounds, reinterpret_cast<const unsigned char*>("\x05Title"), true, 0, 0, 1,
                                           kind.procID, 0);
        ASSERT_NE(control, nullptr) << kind.name;
        // Inactive comes first and active second on the same control, so the second pass also
        // shows that the dimming does not outlast the state. Clearing before HiliteControl keeps
        // the previous pass's title out of the list.
        for (const bool active : {false, true}) {
            screen.clear();
            HiliteControl(control, active ? 0 : kControlInactivePart);
            Draw1Control(control);
            const std::vector<Platform::DrawOp> texts = opsOf(Platform::DrawKind::Text);
            ASSERT_FALSE(texts.empty()) << kind.name;
            EXPECT_EQ(texts.back().fore.red, active ? 0 : 0x8000) << kind.name << (active ? " active" : " inactive");
            RGBColor after{};
            GetForeColor(&after);
            EXPECT_EQ(after.red, 0) << kind.name;
        }
        DisposeControl(control);
    }
}

// A check box or radio button drawn again (each click draws it) erases its title's place first:
// a title painted over itself thickens its antialiased letters, and a clicked choice looked bold.
TEST_F(ControlKinds, CheckBoxesAndRadioButtonsEraseTheirTitleBeforeDrawingItAgain)
{
    SetPort(GetWindowPort(window));
    for (const SInt16 procID : {SInt16(checkBoxProc), SInt16(radioButProc)}) {
        const Rect bounds{40, 10, 60, 150};
        ControlHandle control = NewControl(window, &bounds, reinterpret_cast<const unsigned char*>("\x05Title"), true, 0, 0, 1, procID, 0);
        ASSERT_NE(control, nullptr);
        SetControlValue(control, 1);
        screen.clear();
        Draw1Control(control);
        const auto text = std::find_if(screen.ops.begin(), screen.ops.end(), [](const Platform::DrawOp& op) { return op.kind == Platform::DrawKind::Text; });
        ASSERT_NE(text, screen.ops.end()) << procID;
        // The search stops at the first text, because an erase after it would wipe the title. The
        // erased rectangle has to contain the whole text box; covering only part would leave old
        // letters underneath.
        const bool erased = std::any_of(screen.ops.begin(), text, [&](const Platform::DrawOp& op) {
            return op.kind == Platform::DrawKind::EraseRect && op.local.left <= text->local.left && op.local.right >= text->local.right
                && op.local.top <= text->local.top && op.local.bottom >= text->local.bottom;
        });
        EXPECT_TRUE(erased) << (procID == checkBoxProc ? "check box" : "radio button");
        DisposeControl(control);
    }
}

// Templates from a resource file of the test's own.
class ControlTemplates : public ControlKinds {
protected:
    void SetUp() override
    {
        ControlKinds::SetUp();
        // mkdtemp writes the unique name over the six X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char name[] = "/tmp/rw-cntl-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        FSSpec spec;
        FSSpecFromPOSIXPath(folder + "/Templates", &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
        // Opening the file also makes it the current resource file, which is where add() puts its
        // resources.
        file = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_GT(file, 0);
    }
    void TearDown() override
    {
        // The file is closed before its folder is deleted, so that closing can still write the
        // added resources to a file that exists.
        CloseResFile(file);
        std::filesystem::remove_all(folder);
        ControlKinds::TearDown();
    }

    // Packs a control template as the resource stores it, high byte first: 22 fixed bytes, then
    // the title behind its length byte, so the nine letters of "Truncated" make 32 bytes in all.
    // The maximum comes before the minimum, in the parameters as in the bytes.
    static std::vector<unsigned char> cntl(Rect r, SInt16 value, bool visible, SInt16 max, SInt16 min, SInt16 proc, SInt32 refCon, const std::string& title)
    {
        std::vector<unsigned char> b;
        auto word = [&](int v) {
            b.push_back(UInt8((v >> 8) & 0xFF));
            b.push_back(UInt8(v & 0xFF));
        };
        for (int v : {int(r.top), int(r.left), int(r.bottom), int(r.right), int(value)})
            word(v);
        b.push_back(visible);
        b.push_back(0);
        for (int v : {int(max), int(min), int(proc)})
            word(v);
        word(refCon >> 16);
        word(refCon & 0xFFFF);
        b.push_back(UInt8(title.size()));
        b.insert(b.end(), title.begin(), title.end());
        return b;
    }

    // PtrToHand copies the bytes into a new handle, and AddResource hands that handle over to the
    // resource file, so it is not disposed of here. ResError is read at once, before another
    // Resource Manager call can replace it.
    void add(SInt16 id, const std::vector<unsigned char>& bytes)
    {
        Handle h = nullptr;
        ASSERT_EQ(PtrToHand(bytes.data(), &h, long(bytes.size())), noErr);
        AddResource(h, FOUR_CHAR_CODE("CNTL"), id, nullptr);
        ASSERT_EQ(ResError(), noErr);
    }

    std::string folder;
    ResFileRefNum file = 0;
};

TEST_F(ControlTemplates, ControlsFromTemplates)
{
    add(1215, cntl(Rect{10, 10, 60, 200}, 0, true, 0, 0, kControlGroupBoxTextTitleProc, 77, "Optional"));
    // The variant is added to the slider's procedure ID; here it turns on live feedback, which is
    // read back below by its tag. The empty title is stored as a single zero length byte.
    add(1300, cntl(Rect{70, 10, 90, 120}, 30, false, 100, 10, SInt16(kControlSliderProc) + SInt16(kControlSliderLiveFeedback), 0, ""));
    std::vector<unsigned char> cut = cntl(Rect{0, 0, 20, 20}, 0, true, 1, 0, 0, 0, "Truncated");
    // The length byte still says 9 while only 6 letters are left, so following it would read 3
    // bytes past the end.
    cut.resize(cut.size() - 3);
    add(1301, cut);

    ControlHandle group = GetNewControl(1215, window);
    ASSERT_NE(group, nullptr);
    Str255 title;
    GetControlTitle(group, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Optional");
    EXPECT_EQ(GetControlReference(group), 77);
    EXPECT_TRUE(IsControlVisible(group));
    EXPECT_EQ(screen.texts().back(), "Optional");

    ControlHandle slider = GetNewControl(1300, window);
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(IsControlVisible(slider));
    EXPECT_EQ(GetControlValue(slider), 30);
    EXPECT_EQ(GetControlMinimum(slider), 10);
    EXPECT_EQ(GetControlMaximum(slider), 100);
    Boolean liveFlag = false;
    ASSERT_EQ(GetControlData(slider, 0, kControlSliderLiveFeedbackTag, sizeof liveFlag, &liveFlag, nullptr), noErr);
    EXPECT_TRUE(liveFlag);

    EXPECT_EQ(GetNewControl(1301, window), nullptr) << "a cut template is refused";
    EXPECT_EQ(GetNewControl(1999, window), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
}

TEST_F(ControlTemplates, DialogItemsMadeFromTemplates)
{
    add(1400, cntl(Rect{20, 20, 40, 140}, 0, true, 1, 0, kControlBevelButtonNormalBevelProc, 0, "Apply"));
    // One item: the first two bytes hold the count less one, then come 4 bytes for a handle, an
    // empty rectangle of 8, the type, and a length of 2 for the resource ID, 0x0578 or 1400, which
    // is the template added above.
    std::vector<unsigned char> ditl{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ctrlItem + resCtrl, 2, 0x05, 0x78};
    Handle items = nullptr;
    ASSERT_EQ(PtrToHand(ditl.data(), &items, long(ditl.size())), noErr);
    Rect bounds{100, 100, 200, 300};
    DialogPtr d = NewDialog(nullptr, &bounds, P("T"), true, dBoxProc, kFirstWindowOfClass, false, 0, items);
    // The item list goes as soon as the dialog has been made, so the checks below must not depend
    // on it. The right edge of 140 is the template's; the rectangle in the item list ends at 0.
    DisposeHandle(items);
    ASSERT_NE(d, nullptr);
    ControlHandle item = nullptr;
    ASSERT_EQ(GetDialogItemAsControl(d, 1, &item), noErr);
    Rect r;
    GetControlBounds(item, &r);
    EXPECT_EQ(r.right, 140);
    Str255 title;
    GetControlTitle(item, title);
    EXPECT_EQ(title[0], 5);
    DisposeDialog(d);
}

TEST_F(ControlKinds, ColourPickerAnsweredByScriptOrByKeys)
{
    RGBColor in{100, 200, 300}, out{1, 1, 1};
    // Each of the first three GetColor calls uses up one line of the script, in order. With none
    // left, the later calls show the picker and read the keyboard.
    Platform::SetResponderScript("color picker -> 65535 0 0\ncolor picker -> cancel\ncolor picker -> red\n");
    EXPECT_TRUE(GetColor(Point{0, 0}, P("Highlighter Color"), &in, &out));
    EXPECT_EQ(out.red, 65535);
    EXPECT_EQ(out.green, 0);
    out = RGBColor{1, 1, 1};
    EXPECT_FALSE(GetColor(Point{0, 0}, P("Highlighter Color"), &in, &out));
    EXPECT_FALSE(GetColor(Point{0, 0}, P("Highlighter Color"), &in, &out)) << "a nonsense answer cancels";
    EXPECT_EQ(out.red, 1) << "left alone when cancelled";
    EXPECT_EQ(Platform::ResponderLog().front(), "color picker: Highlighter Color -> 65535 0 0");

    // Typed: red replaced, green made bad then mended, blue kept; Return confirms.
    auto key = [](char c) {
        EventRecord e{};
        e.what = keyDown;
        e.message = static_cast<unsigned char>(c);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    };
    // The keys are queued before GetColor is called, since it does not return until the picker
    // closes. The first Return meets the bad x in green, beeps and leaves the picker open; 42 then
    // takes the place of the x, and the second Return accepts.
    for (char c : std::string("1000\tx\r"))
        key(c);
    for (char c : std::string("42\r"))
        key(c);
    int beeps = Platform::BeepCount();
    EXPECT_TRUE(GetColor(Point{80, 80}, P("Pick"), &in, &out));
    EXPECT_EQ(Platform::BeepCount(), beeps + 1) << "the bad field beeped";
    EXPECT_EQ(out.red, 1000);
    EXPECT_EQ(out.green, 42);
    EXPECT_EQ(out.blue, 300);
    EXPECT_EQ(FrontWindow(), window) << "the picker is gone";
    key(27);
    out = RGBColor{1, 1, 1};
    EXPECT_FALSE(GetColor(Point{80, 80}, P("Pick"), &in, &out)) << "Escape cancels";
    EXPECT_EQ(out.red, 1);
}

}  // namespace
