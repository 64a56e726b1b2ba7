// The dialog kit's controllers with member windows run modally by queued keys and clicks, its
// buttons and panes, the radio group box, the disclosure triangle tracked by
// mouse events from the queue (its images read back from the recording canvas), and the
// QuickDraw helpers.
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/ErrorAlerts.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds to the headless window a way to recognise which icon is on show. The recording canvas keeps
// drawing operations, not pixels, so the image is rebuilt from them and compared with the icon
// resource.
class DialogKit : public HeadlessWindowTest {
protected:
    // The state (index in the family's list) of the last small icon drawn at topLeft, read from
    // the painted rows after its erase; 0 when it matches none.
    int LastIconState(SInt16 family, Point topLeft) const
    {
        // The argument is in window coordinates and the recorded operations are global; the
        // window's content starts at (100, 100).
        const Rect cell{SInt16(topLeft.v + 100), SInt16(topLeft.h + 100), SInt16(topLeft.v + 116), SInt16(topLeft.h + 116)};
        std::vector<unsigned> rows(16, 0);
        // Operations are replayed in drawing order. An erase at the cell's corner clears the rows,
        // so when several images were drawn in turn, as in an animation, only the last one counts.
        for (const auto& op : screen.ops) {
            if (op.kind == Platform::DrawKind::EraseRect && op.global.top == cell.top && op.global.left == cell.left)
                std::fill(rows.begin(), rows.end(), 0u);
            // The icon arrives as runs one pixel high. Each column sets one bit, leftmost highest:
            // a run over columns 3 to 5 sets 0x1000, 0x0800 and 0x0400, which makes 0x1C00.
            if (op.kind == Platform::DrawKind::PaintRect && op.global.bottom - op.global.top == 1 &&
                op.global.top >= cell.top && op.global.top < cell.bottom)
                for (int column = op.global.left; column < op.global.right; ++column)
                    rows[std::size_t(op.global.top - cell.top)] |= 0x8000u >> (column - cell.left);
        }
        Handle list = GetResource(FOUR_CHAR_CODE("SICN"), family);
        if (!list)
            return 0;
        const auto* bits = reinterpret_cast<const unsigned char*>(*list);
        // A small icon takes 32 bytes: 16 rows of two bytes. State 2 therefore starts at byte 32.
        const int states = int(GetHandleSize(list) / 32);
        for (int state = 1; state <= states; ++state) {
            bool same = true;
            // The high byte comes first in the resource, so each row is put together by hand and
            // the result does not depend on the host's byte order.
            for (int row = 0; row < 16 && same; ++row)
                same = rows[std::size_t(row)] == ((unsigned(bits[(state - 1) * 32 + 2 * row]) << 8) | bits[(state - 1) * 32 + 2 * row + 1]);
            // Blank rows are refused, so a cell where nothing was painted cannot pass for an empty
            // icon in the list.
            if (same && std::any_of(rows.begin(), rows.end(), [](unsigned r) { return r != 0; }))
                return state;
        }
        return 0;
    }

    CommandRecorder receiver;
};

TEST_F(DialogKit, OkAndCancelSendTheirCommands)
{
    OkButton ok(root.get(), &receiver, Rect{180, 260, 200, 390}, "Align");
    CancelButton cancel(root.get(), &receiver, Rect{180, 100, 200, 250});
    // Points are given as vertical, then horizontal, in window coordinates: (190, 300) falls in
    // the OK button and (190, 150) in the Cancel button.
    ClickAt(Point{190, 300});
    ClickAt(Point{190, 150});
    EXPECT_EQ(receiver.commands, (std::vector<long>{kCommandOK, kCommandCancel}));
    Str255 title;
    cancel.GetTitle(title);
    // The first byte of a Pascal string is its length and the text starts at index 1. No title was
    // passed to the Cancel button, so this is its default.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Cancel");
    EXPECT_TRUE(ok.CanBecomeTarget());
}

TEST_F(DialogKit, GroupBoxesPlaceTheirInnerPaneBelowTheTitle)
{
    const struct {
        const char* title;
        std::int32_t top;
        SInt16 height;
    } cases[] = {{"", 4, 100 - 7}, {"Trimming", 16, 100 - 19}};
    for (const auto& c : cases) {
        CGroupBox box(root.get(), nullptr, 200, 100, 10, 10, kSizeFixed, kSizeFixed);
        EXPECT_EQ(box.Inner(), nullptr); // no control until a title is set
        // Even an empty title creates the inner pane. Code that puts controls into a group box
        // must therefore call SetTitle first.
        box.SetTitle(c.title);
        ASSERT_NE(box.Inner(), nullptr);
        std::int32_t h = 0, v = 0;
        box.Inner()->GetPosition(&h, &v);
        EXPECT_EQ(h, 4) << c.title;
        EXPECT_EQ(v, c.top) << c.title;
        SInt16 width = 0, height = 0;
        box.Inner()->GetSize(&width, &height);
        EXPECT_EQ(width, 200 - 8) << c.title;
        EXPECT_EQ(height, c.height) << c.title;
        EXPECT_TRUE(box.Inner()->IsTransparent());
    }
}

TEST_F(DialogKit, EllidedTextsKeepTheirStartAndEnd)
{
    EllidedPath path(root.get(), nullptr, 101, 16, 10, 200, kSizeFixed, kSizeFixed);
    path.Show();
    const Rect everywhere{-1000, -1000, 1000, 1000};
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"fits", "/tmp/a.fasta", "/tmp/a.fasta"},
        // The window's 12-point font: 100 pixels hold 16 characters of 6, the ellipsis among them.
        {"too long", "/home/user/projects/contig/reads.fasta", std::string("/home/u") + char(0xC9) + "ds.fasta"},
    };
    // The long path keeps 7 characters at the start and 8 at the end; with the one-byte ellipsis
    // (0xC9 in Mac Roman) that makes 16, or 96 pixels. The short path has 12 characters, 72
    // pixels, and stays whole.
    for (const auto& c : cases) {
        path.text = c.text;
        screen.clear();
        path.DrawNow(&everywhere);
        std::vector<std::string> texts;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text)
                texts.push_back(op.text);
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0], c.shown) << c.name;
    }
    path.text.clear();
    screen.clear();
    path.DrawNow(&everywhere);
    // An empty path records no text operation at all, not one with an empty string.
    EXPECT_EQ(screen.count(Platform::DrawKind::Text), 0u);
}

TEST_F(DialogKit, RadioGroupBoxesKeepOneButtonOn)
{
    RadioGroupBox box(root.get(), nullptr, 200, 120, 10, 10, kSizeFixed, kSizeFixed);
    // The title must be set before the buttons are made, because they go into the inner pane that
    // SetTitle creates.
    box.SetTitle("Strand");
    // The length byte is a literal of its own because a hex escape takes every hex digit after it:
    // joined to "Forward", it would swallow the F and become 0x7F.
    auto* forward = new CRadioControl(100, 16, 10, 10, reinterpret_cast<const unsigned char*>("\x07" "Forward"), true,
                                      radioButProc, box.Inner(), &box);
    auto* reverse = new CRadioControl(100, 16, 10, 30, reinterpret_cast<const unsigned char*>("\x07" "Reverse"), true,
                                      radioButProc, box.Inner(), &box);
    forward->SetID(1);
    reverse->SetID(2);
    box.SelectButton(1);
    EXPECT_EQ(box.GetSelectedId(), 1);
    EXPECT_EQ(forward->GetValue(), 1);

    // A click on the other button moves the selection.
    Rect bounds;
    // The control's bounds are in window coordinates, as ClickAt expects; four pixels in from the
    // corner lies inside the button.
    GetControlBounds(reverse->GetMacControl(), &bounds);
    ClickAt(Point{SInt16(bounds.top + 4), SInt16(bounds.left + 4)});
    EXPECT_EQ(box.GetSelectedId(), 2);
    EXPECT_EQ(forward->GetValue(), 0);

    box.SelectButton(2); // already selected: nothing changes
    EXPECT_EQ(reverse->GetValue(), 1);
    box.SelectButton(77); // unknown: every button off
    // Zero stands for no selection, so a button in the group needs an ID other than 0 to be told
    // apart from it.
    EXPECT_EQ(box.GetSelectedId(), 0);
    EXPECT_EQ(reverse->GetValue(), 0);

    box.SelectButton(2);
    // The box must forget a button that is destroyed while selected; otherwise the next query
    // would go through a dangling pointer.
    delete reverse; // the selected button goes: no selection is left
    EXPECT_EQ(box.GetSelectedId(), 0);
}

TEST_F(DialogKit, DisclosureTrianglesTrackTheirClick)
{
    const Rect rect{20, 20, 36, 36};
    const Point topLeft{20, 20};
    DrawDisclosureTriangle(rect, false, false, true);
    EXPECT_EQ(LastIconState(kDisclosureFamily, topLeft), 1);

    // Released outside: the closed image again, and no toggle.
    Post(mouseUp, Point{200, 200});
    // The release is queued before the call because tracking runs until it sees one. It is global:
    // (200, 200) is (100, 100) in the window, well outside the rectangle. The press point passed
    // here is in window coordinates.
    EXPECT_FALSE(TrackDisclosureTriangle(rect, Point{25, 25}, false, false));
    EXPECT_EQ(LastIconState(kDisclosureFamily, topLeft), 1);

    // Released inside: the animation ends on the open image after three pauses of 4 ticks.
    const UInt32 before = TickCount();
    Post(mouseUp, Point{100 + 25, 100 + 25});
    EXPECT_TRUE(TrackDisclosureTriangle(rect, Point{25, 25}, false, false));
    // Three pauses of 4 ticks make 12; the comparison is a lower bound since the clock may advance
    // further.
    EXPECT_GE(TickCount() - before, 12u);
    EXPECT_EQ(LastIconState(kDisclosureFamily, topLeft), 11);

    Post(mouseUp, Point{100 + 25, 100 + 25});
    EXPECT_TRUE(TrackDisclosureTriangle(rect, Point{25, 25}, true, true));
    // With both flags true the second icon family is used and the animation runs the other way,
    // ending on state 1, the closed image.
    EXPECT_EQ(LastIconState(kSecondDisclosureFamily, topLeft), 1);

    // No release is queued for this call, so a press outside the rectangle has to be turned down
    // before any tracking starts.
    EXPECT_FALSE(TrackDisclosureTriangle(rect, Point{5, 5}, false, false)); // pressed outside
}

TEST_F(DialogKit, SmallSizeBoxDrawsTheShippedGripInsideItsCorner)
{
    CSizeBox box(root.get(), nullptr);
    box.SetUseSmallIcon(true);
    box.Activate();
    LongRect frame{};
    box.GetFrame(&frame);
    Rect inWindow;
    // The frame is converted to window coordinates because LastIconState adds the window's global
    // offset itself.
    box.FrameToWindowRect(&frame, &inWindow);
    const Rect everywhere{-1000, -1000, 1000, 1000};
    ASSERT_NO_THROW(box.DrawNow(&everywhere)); // a missing icon would throw
    EXPECT_EQ(LastIconState(200, Point{inWindow.top, inWindow.left}), 1);
    // The box is 15 pixels square: nothing of the grip may fall in the icon's 16th row or column.
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::PaintRect) {
            // A rectangle's bottom and right edges are exclusive, so a limit of 15 lets paint
            // reach rows and columns 0 to 14 only.
            EXPECT_LE(op.global.bottom, kWindowTop + inWindow.top + 15);
            EXPECT_LE(op.global.right, kWindowLeft + inWindow.left + 15);
        }
}

TEST_F(DialogKit, QuickDrawHelpers)
{
    // Font and size are set first because the expected positions below depend on the 7-pixel
    // character width. Centring moves the start by 7 / 2 = 3 to 97, and right alignment moves it
    // by the full 7 to 93.
    TextFont(0);
    TextSize(14); // one character is 7 pixels wide
    const struct {
        const char* name;
        const QuickDrawX::Justification& justification;
        SInt16 x;
    } cases[] = {
        {"left", QuickDrawX::JustifyLeft(), 100},
        {"centre moves half the width, truncated", QuickDrawX::JustifyCenter(), 100 - 3},
        {"right", QuickDrawX::JustifyRight(), 100 - 7},
    };
    for (const auto& c : cases) {
        screen.clear();
        QuickDrawX::DrawJustifiedStringAt("A", Point{50, 100}, c.justification);
        ASSERT_EQ(screen.count(Platform::DrawKind::Text), 1u) << c.name;
        EXPECT_EQ(screen.ops.back().local.left, c.x) << c.name;
    }
    screen.clear();
    QuickDrawX::DrawNumberAt(-42, Point{60, 10});
    EXPECT_EQ(screen.texts(), (std::vector<std::string>{"-42"}));

    // Odd sums are cut down: (10 + 31) / 2 gives 20 and (20 + 41) / 2 gives 30.
    const Point centre = QuickDrawX::RectCenter(Rect{10, 20, 31, 41});
    EXPECT_EQ(centre.v, 20);
    EXPECT_EQ(centre.h, 30);
    const QuickDrawX::Line middle = QuickDrawX::RectMidLine(Rect{10, 20, 30, 40});
    EXPECT_EQ(middle.start.v, 20);
    EXPECT_EQ(middle.start.h, 20);
    EXPECT_EQ(middle.end.h, 40);
    // The first argument is the low word and the second the high word. In the next case -1 must
    // fill the low word only; sign extension would spoil the zero high word.
    EXPECT_EQ(MakeLongFromShorts(2, 1), 0x00010002);
    EXPECT_EQ(MakeLongFromShorts(-1, 0), 0x0000FFFF);

    RgnHandle saved = nullptr;
    // The previous clip is handed back in a region that the caller then owns: it has to be
    // restored with SetClip and disposed of, as at the end of this test. In between, a rectangle
    // 50 pixels wide shows only its first 10.
    IntersectClipWithRect(&saved, Rect{0, 0, 10, 10});
    screen.clear();
    const Rect wide{0, 0, 50, 50};
    PaintRect(&wide);
    ASSERT_EQ(screen.ops.size(), 1u);
    ASSERT_EQ(screen.ops[0].visible.size(), 1u);
    EXPECT_EQ(screen.ops[0].visible[0].right - screen.ops[0].visible[0].left, 10);
    SetClip(saved);
    DisposeRgn(saved);
}

// The message dialogs in a running application: the window's content is global (200, 200) to
// (410, 600), OK at (180, 260) to (200, 390), Cancel at (180, 100) to (200, 250).
class MessageDialogs : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override { stopApplication(); }

    // For key events the low byte of the message is the character and the next byte the key code,
    // so Escape is 27 with key code 53 above it, 0x351B.
    static void Post(EventKind what, UInt32 message, Point where = Point{0, 0})
    {
        EventRecord e{};
        e.what = what;
        e.message = message;
        e.where = where;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    // Both halves of the click are queued together, since nothing can post the release once the
    // modal loop is running.
    static void Click(Point global)
    {
        Post(mouseDown, 0, global);
        Post(mouseUp, 0, global);
    }
};

TEST_F(MessageDialogs, TheDismissingCommandFollowsTheButtonOrKey)
{
    const struct {
        const char* name;
        void (*act)();
        long command;
    } cases[] = {
        {"Return presses OK", [] { Post(keyDown, 13); }, kCommandOK},
        {"Escape cancels", [] { Post(keyDown, 27 | (53u << 8)); }, kCommandCancel},
        {"click on OK", [] { Click(Point{390, 525}); }, kCommandOK},
        {"click on Cancel", [] { Click(Point{390, 375}); }, kCommandCancel},
    };
    // Windows are counted against this starting number, so the test does not depend on how many
    // the application already has open.
    const int before = CountWindows();
    for (const auto& c : cases) {
        {
            SimpleOkCancelDialog dialog(app, "Remove", "Remove the selected reads?", "Remove", "Keep");
            EXPECT_EQ(CountWindows(), before + 1) << c.name;
            EXPECT_FALSE(dialog.dlg.IsVisible()) << c.name << ": hidden until run";
            EXPECT_EQ(dialog.GetWindow(), &dialog.dlg) << c.name;
            // The input goes into the queue before RunModal, which returns only when a command
            // dismisses the dialog. The points are global: OK covers (380, 460) to (400, 590), so
            // (390, 525) is its middle, and (390, 375) is the middle of Cancel.
            c.act();
            EXPECT_EQ(dialog.RunModal(kCommandOK), c.command) << c.name;
            EXPECT_FALSE(dialog.dlg.IsInModalLoop()) << c.name;
        }
        // The member window went with its controller, disposed once (the sanitizer would see a
        // second time).
        EXPECT_EQ(CountWindows(), before) << c.name;
    }
}

TEST_F(MessageDialogs, TheLayoutHoldsWhateverTheMessage)
{
    // At 3000 characters the message is far beyond the 255 a Pascal string can hold, so it is read
    // back below as a full string.
    const std::string longMessage(3000, 'x');
    SimpleOkDialog dialog(app, "Notice", longMessage, "Understood");
    Str255 title;
    dialog.dlg.GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Notice");
    const Rect& port = GetWindowPort(dialog.dlg.GetMacWindow())->portRect;
    EXPECT_EQ(port.right - port.left, 400);
    EXPECT_EQ(port.bottom - port.top, 210) << "the window does not grow for a long message";
    LongRect frame;
    dialog.dlg.message.GetFrame(&frame);
    EXPECT_EQ(frame.right - frame.left, 350);
    EXPECT_LE(frame.bottom - frame.top, 160) << "whole lines within the 160 asked, never more";
    // Together with the limit above, this allows a height of 141 to 160: the pane may lose part of
    // a line to rounding but must not collapse.
    EXPECT_GT(frame.bottom - frame.top, 140);
    EXPECT_EQ(dialog.dlg.message.GetTextAsString(), longMessage) << "nothing of the message is lost";
    dialog.dlg.ok.GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Understood");
    EXPECT_EQ(dialog.dlg.ok.GetClickCommand(), kCommandOK);

    const std::string longTitle(300, 't');
    SimpleOkDialog titled(app, longTitle, "m", "OK");
    titled.dlg.GetTitle(title);
    // The length of a Pascal string is a single byte, so 255 of the 300 characters is the most it
    // can carry.
    EXPECT_EQ(title[0], 255) << "titles are cut to 255 characters";
}

} // namespace
