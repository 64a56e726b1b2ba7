// The platform-level modal dialogs driven by queued keys and clicks (and the responder where the
// dialog places itself): key choices with their flash, clicks, dragging, the countdown dialog
// on the virtual clock, the protein output choice and the questions with a check box.
#include "Main/UIExtensions/ModalDialogs.h"

#include "Main/Framework/ErrorAlerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// One entry of a dialog's item list as ItemList writes it. The type is the Dialog Manager's item
// code: the tests use 4 for a button, 5 for a check box and 8 for static text.
struct TemplateItem {
    Rect rect;
    UInt8 type;
    std::string text;
};

// Resource numbers are big-endian, so the high byte goes first whatever the host's order: 400 is
// 0x0190 and becomes 01 90. A negative value comes out in two's complement.
void Put16(std::vector<unsigned char>& out, int value)
{
    out.push_back(UInt8((value >> 8) & 0xFF));
    out.push_back(UInt8(value & 0xFF));
}

// Builds the bytes of a DITL resource. Every item takes 14 bytes ahead of its text: 4 reserved, 8
// for the rectangle, 1 for the type and 1 for the length, so a text may have at most 255
// characters.
std::vector<unsigned char> ItemList(const std::vector<TemplateItem>& items)
{
    std::vector<unsigned char> out;
    // The format stores the count less one: four items give 00 03, and an empty list gives FF FF.
    Put16(out, int(items.size()) - 1);
    for (const TemplateItem& item : items) {
        out.insert(out.end(), 4, 0);
        for (int v : {item.rect.top, item.rect.left, item.rect.bottom, item.rect.right})
            Put16(out, v);
        out.push_back(item.type);
        out.push_back(UInt8(item.text.size()));
        out.insert(out.end(), item.text.begin(), item.text.end());
        // The next item must start at an even offset. The 14 bytes before the text are even, so
        // only an odd text length needs a filler byte, which the length byte does not count.
        if (item.text.size() & 1)
            out.push_back(0);
    }
    return out;
}

// A hidden movable modal dialog template whose item list has the same id.
std::vector<unsigned char> DialogTemplate(const Rect& bounds, SInt16 id)
{
    std::vector<unsigned char> out;
    for (int v : {bounds.top, bounds.left, bounds.bottom, bounds.right})
        Put16(out, v);
    Put16(out, movableDBoxProc);
    // Eight zero bytes hold the visible flag, the go-away flag and the reference number. A zero
    // visible flag keeps the dialog hidden until it is shown, which Open does itself.
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    Put16(out, id);
    out.push_back(0);
    return out;
}

constexpr SInt16 kTimedID = 600, kNoCancelID = 601, kQuestionID = 602;
constexpr Rect kTimedBounds{100, 100, 220, 400};
constexpr Rect kQuestionBounds{100, 100, 200, 420};
// Item numbers count from 1 in the order of the list SetUp gives for kTimedID, so reordering that
// list changes what these names select.
constexpr DialogItemIndex kWait = 1, kGo = 2, kLowerCancel = 3;

const unsigned char* PascalText(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

// Fixture that starts the application for each test and supplies the three dialogs from a scratch
// resource file. Events are mostly queued before a dialog is run, because the call that runs it
// returns only once the dialog has ended.
class ModalDialogs : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A failure here leaves SetUp at once and the test body is skipped, but TearDown still
        // runs; resetting the null scratch pointer there does nothing.
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        scratch = std::make_unique<ScratchResourceFile>();
        AddDialog(kTimedID, kTimedBounds,
                  {{{80, 20, 100, 90}, 4, "Wait"},
                   {{80, 110, 100, 180}, 4, "Go"},
                   {{80, 200, 100, 270}, 4, "cancel"},
                   {{10, 10, 60, 290}, 8, ""}});
        // The second title only begins with "Cancel", so this dialog shows that Escape needs the
        // whole title to match.
        AddDialog(kNoCancelID, kTimedBounds, {{{80, 20, 100, 90}, 4, "OK"}, {{80, 110, 100, 220}, 4, "Cancel later"}});
        // The check box is item 2, OK item 3 and Cancel item 4. Its rectangle is repeated in the
        // tests that click it, so both places must change together.
        AddDialog(kQuestionID, kQuestionBounds,
                  {{{10, 10, 40, 310}, 8, ""},
                   {{45, 10, 61, 200}, 5, "Do not ask again"},
                   {{70, 240, 90, 310}, 4, "OK#100"},
                   {{70, 150, 90, 230}, 4, "Cancel#101"}});
    }
    void TearDown() override
    {
        scratch.reset();
        stopApplication();
    }

    void AddDialog(SInt16 id, const Rect& bounds, const std::vector<TemplateItem>& items)
    {
        // Both resources share one id because DialogTemplate writes that same id as the number of
        // the item list.
        scratch->Add(FOUR_CHAR_CODE("DLOG"), id, DialogTemplate(bounds, id));
        scratch->Add(FOUR_CHAR_CODE("DITL"), id, ItemList(items));
    }
    // Made where its template says, shown in front.
    DialogPtr Open(SInt16 id)
    {
        DialogPtr dialog = GetNewDialog(id, nullptr, kFirstWindowOfClass);
        if (dialog) {
            ShowWindow(GetDialogWindow(dialog));
            SelectWindow(GetDialogWindow(dialog));
            // Item 2 becomes the default of whichever dialog is opened, which in kNoCancelID is
            // "Cancel later".
            SetDialogDefaultItem(dialog, kGo);
        }
        return dialog;
    }
    // Where an item of a dialog placed on the main screen lies: the placement rewrites the
    // template's bounds, which the dialog is then made from.
    static Point PlacedItemCentre(SInt16 id, const Rect& item, WindowPtr parent = nullptr)
    {
        // The placement has to run before the bounds are read, and with the same parent as the
        // later question, or the click would be aimed at another spot.
        PositionDialogResource(FOUR_CHAR_CODE("DLOG"), id, parent, 2);
        Handle dlog = GetResource(FOUR_CHAR_CODE("DLOG"), id);
        const auto* bytes = reinterpret_cast<const unsigned char*>(*dlog);
        // The bounds lead the template, top then left, high byte first as Put16 wrote them. The
        // cast to SInt16 brings back negative coordinates.
        const SInt16 top = SInt16((bytes[0] << 8) | bytes[1]), left = SInt16((bytes[2] << 8) | bytes[3]);
        // Item rectangles are relative to the dialog, so its top left corner is added. The check
        // box {45, 10, 61, 200} gives top + 53 and left + 105.
        return Point{SInt16(top + (item.top + item.bottom) / 2), SInt16(left + (item.left + item.right) / 2)};
    }
    static EventRecord Key(unsigned char c, EventKind what = keyDown)
    {
        EventRecord e{};
        e.what = what;
        // Escape comes with its key code, as from a keyboard.
        e.message = c == kEscapeCharCode ? UInt32(c) | (53u << 8) : c;
        return e;
    }
    // The assertion ends only this helper, not the calling test, so a failed post is reported and
    // the test goes on.
    static void Post(const EventRecord& e) { ASSERT_EQ(Platform::PostEventRecord(e), noErr); }
    static void PostMouse(EventKind what, Point global)
    {
        EventRecord e{};
        e.what = what;
        e.where = global;
        Post(e);
    }
    static void Click(Point global)
    {
        // Both halves are queued together so that the release is already waiting when the press is
        // tracked.
        PostMouse(mouseDown, global);
        PostMouse(mouseUp, global);
    }
    // Compares whole drawn strings, not parts of them, so a line broken by a text box must be
    // looked up piece by piece.
    bool Drawn(const std::string& text) const
    {
        const std::vector<std::string> texts = screen.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::unique_ptr<ScratchResourceFile> scratch;
};

TEST_F(ModalDialogs, KeysChooseTheDefaultOrTheCancelButtonAndFlashIt)
{
    const struct {
        const char* name;
        SInt16 dialogID;
        EventRecord event;
        DialogItemIndex item;
    } cases[] = {
        {"Return", kTimedID, Key(kReturnCharCode), kGo},
        {"Enter", kTimedID, Key(kEnterCharCode), kGo},
        {"Escape finds a lower-case cancel", kTimedID, Key(kEscapeCharCode), kLowerCancel},
        {"another key", kTimedID, Key('x'), 0},
        {"Escape without a button titled Cancel", kNoCancelID, Key(kEscapeCharCode), 0},
    };
    for (const auto& c : cases) {
        DialogPtr dialog = Open(c.dialogID);
        ASSERT_NE(dialog, nullptr) << c.name;
        EventRecord event = c.event;
        UInt32 before = TickCount();
        // Item 0 means that nothing was chosen and the dialog should stay open.
        EXPECT_EQ(HandleMovableModalEvent(dialog, &event), c.item) << c.name;
        EXPECT_EQ(TickCount() - before, c.item ? 8u : 0u) << c.name << ": a chosen button is flashed for 8 ticks";

        for (EventKind kind : {keyDown, keyUp, autoKey}) {
            event.what = kind;
            // The preset -1 is no item number, so it shows that the filter leaves the result alone
            // when the key chooses nothing.
            DialogItemIndex hit = -1;
            EXPECT_EQ(ModalDialogKeyFilter(dialog, &event, &hit), c.item != 0) << c.name << " " << kind;
            EXPECT_EQ(hit, c.item ? c.item : -1) << c.name << " " << kind;
        }
        DisposeModalDialog(dialog);
    }
    DialogPtr dialog = Open(kTimedID);
    EventRecord click{};
    click.what = mouseDown;
    DialogItemIndex hit = 0;
    EXPECT_FALSE(ModalDialogKeyFilter(dialog, &click, &hit)) << "only keys";
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the C and
    // a of "Canc" would be read as part of the length byte.
    EXPECT_EQ(FindButtonByTitle(dialog, PascalText("\x04" "Canc")), 0) << "whole titles only";
    // Upper and lower case count as equal, which is also how Escape finds the button titled
    // "cancel".
    EXPECT_EQ(FindButtonByTitle(dialog, PascalText("\x02" "GO")), kGo);
    EXPECT_EQ(FindButtonByTitle(dialog, PascalText("\x00")), 0) << "the static text is no button";
    DisposeModalDialog(dialog);
}

TEST_F(ModalDialogs, ClicksChooseItemsAndTheTitleBarDrags)
{
    DialogPtr dialog = Open(kTimedID);
    ASSERT_NE(dialog, nullptr);
    // The centre of Go, {80, 110, 100, 180} within the dialog: 90 down and 145 across, so (190,
    // 245) on the screen.
    const Point go{SInt16(kTimedBounds.top + 90), SInt16(kTimedBounds.left + 145)};
    EventRecord down{};
    down.what = mouseDown;

    // The press is handed over directly while the release comes from the queue, so the release
    // must be posted before the call that tracks the button.
    PostMouse(mouseUp, go);
    down.where = go;
    EXPECT_EQ(HandleMovableModalEvent(dialog, &down), kGo);

    // The static text ends at 290 and the dialog is 300 wide, so 295 lies in the strip between
    // them, above the row of buttons.
    down.where = Point{SInt16(kTimedBounds.top + 30), SInt16(kTimedBounds.left + 300 - 5)};
    EXPECT_EQ(HandleMovableModalEvent(dialog, &down), 0) << "inside, on no item";
    down.where = Point{600, 700};
    EXPECT_EQ(HandleMovableModalEvent(dialog, &down), 0) << "outside the dialog";

    // Pressed in the title bar and released 40 pixels lower and 30 to the right.
    const Point title{SInt16(kTimedBounds.top - 8), SInt16(kTimedBounds.left + 150)};
    PostMouse(mouseUp, Point{SInt16(title.v + 40), SInt16(title.h + 30)});
    down.where = title;
    EXPECT_EQ(HandleMovableModalEvent(dialog, &down), 0);
    Point origin{0, 0};
    // LocalToGlobal works in the current port, so the dialog's port must be set first. The
    // content's corner then reads (140, 130) after the drag from (100, 100).
    SetPort(GetDialogPort(dialog));
    LocalToGlobal(&origin);
    EXPECT_EQ(origin.v, kTimedBounds.top + 40);
    EXPECT_EQ(origin.h, kTimedBounds.left + 30);
    DisposeModalDialog(dialog);
}

TEST_F(ModalDialogs, TheLoopRunsUntilAnItemAndKeepsThePort)
{
    // In the first case 'x' chooses nothing, so the loop has to carry on to the Escape behind it.
    const struct {
        const char* name;
        std::function<void()> act;
        DialogItemIndex item;
        const char* logged;
    } cases[] = {
        {"keys", [] { Post(Key('x')); Post(Key(kEscapeCharCode)); }, kLowerCancel, nullptr},
        {"the responder", [] { Platform::SetResponderScript("dialog 600 -> item 1\n"); }, kWait,
         "dialog 600: Wait | Go | cancel -> item 1"},
        // Nobody answers a headless run: the default button (there is no cancel item).
        {"unanswered", [] {}, kGo, "dialog 600: Wait | Go | cancel -> unanswered (item 2)"},
    };
    for (const auto& c : cases) {
        // Clears the previous case's script and log; the check for exactly one log line depends on
        // it.
        Platform::ResetResponder();
        DialogPtr dialog = Open(kTimedID);
        GrafPtr before = nullptr;
        GetPort(&before);
        c.act();
        DialogItemIndex item = 0;
        RunMovableModalDialog(dialog, &item);
        EXPECT_EQ(item, c.item) << c.name;
        GrafPtr after = nullptr;
        GetPort(&after);
        EXPECT_EQ(after, before) << c.name;
        if (c.logged) {
            ASSERT_EQ(Platform::ResponderLog().size(), 1u) << c.name;
            EXPECT_EQ(Platform::ResponderLog()[0], c.logged) << c.name;
        }
        DisposeModalDialog(dialog);
    }
}

TEST_F(ModalDialogs, TheCountdownPressesTheDefaultButtonWhenTimeRunsOut)
{
    const int windows = CountWindows();
    const int beeps = Platform::BeepCount();
    const UInt32 start = TickCount();
    EXPECT_EQ(RunTimedDefaultDialog(kTimedID, kGo, 30), kGo);
    const UInt32 took = TickCount() - start;
    // At 60 ticks a second, 59 + 30 * 60 is 1859 ticks. The upper limit adds 8 for the button's
    // flash and 2 of slack, making 1869.
    EXPECT_GE(took, 59u + 30u * 60u);
    EXPECT_LE(took, 59u + 30u * 60u + 8u + 2u) << "about 31 seconds, with the flash";
    EXPECT_EQ(Platform::BeepCount() - beeps, 4) << "two at the start, then at 20 and 10 seconds left";
    EXPECT_EQ(CountWindows(), windows);
    // The text box breaks the line after the number.
    const auto firstLine = [](int shown) { return " The default button will be selected in " + std::to_string(shown) + " "; };
    for (int shown : {30, 29, 20, 10, 1})
        EXPECT_TRUE(Drawn(firstLine(shown))) << shown;
    // Reaching zero presses the button without drawing a zero first.
    EXPECT_FALSE(Drawn(firstLine(0)));
    EXPECT_EQ(CountdownText(7), " The default button will be selected in 7 seconds.");
}

TEST_F(ModalDialogs, TheFirstButtonStopsTheCountdownAndTheDialogWaits)
{
    // Return chooses item 1 here (it is the default): the countdown stops at once, and Escape
    // is posted only once the deadline has long passed. A person is at the screen, so the
    // stopped dialog waits for them however long it takes.
    Platform::SetInteractive(true);
    Post(Key(kReturnCharCode));
    // Atomic because the test thread sets it while the other thread polls it.
    std::atomic<bool> finished{false};
    std::thread late([&finished] {
        // 59 + 2 * 60 is 179 ticks, by the same sum as the 30 second countdown, and 120 more make
        // 299.
        const UInt32 pastDeadline = 59 + 2 * 60 + 120;
        while (!finished && TickCount() < pastDeadline)
            std::this_thread::yield();
        // If the dialog has already ended, an Escape posted now would stay in the queue and answer
        // the next dialog.
        if (!finished)
            Post(Key(kEscapeCharCode));
    });
    const int beeps = Platform::BeepCount();
    const DialogItemIndex item = RunTimedDefaultDialog(kTimedID, kWait, 2);
    // Must come before the join: it releases the thread from its wait even when the clock has not
    // reached 299.
    finished = true;
    late.join();
    EXPECT_EQ(item, kLowerCancel) << "the countdown did not end the dialog";
    // Just the two beeps at the start: a countdown of 2 seconds does not pass the marks at 20 and
    // 10.
    EXPECT_EQ(Platform::BeepCount() - beeps, 2);
    Platform::SetInteractive(false);

    // Headless and nobody answers the stopped dialog: it ends with its default item.
    Post(Key(kReturnCharCode));
    // Item 1 would also be the result if the Return had ended the dialog or the time had run out.
    // The "unanswered" entry in the log tells these apart from a stopped countdown.
    EXPECT_EQ(RunTimedDefaultDialog(kTimedID, kWait, 2), kWait);
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("unanswered"), std::string::npos);
}

TEST_F(ModalDialogs, ProteinOutputChoice)
{
    // Each script line answers one round of the dialog: item 1 confirms, item 2 cancels, and item
    // 7 selects option 3 and leaves the dialog open. A null heading means that the heading is not
    // checked.
    const struct {
        const char* name;
        std::int32_t option;
        bool allowFirst;
        bool exporting;
        const char* script;
        bool ok;
        std::int32_t chosen;
        const char* heading;
    } cases[] = {
        {"kept and confirmed", 2, true, false, "dialog 3200 -> item 1\n", true, 2, "Copy Protein as the translation of:"},
        {"the selected bases not allowed: frame 1 instead", 0, false, true, "dialog 3200 -> item 1\n", true, 1,
         "Export Protein as the translation of:"},
        {"a choice is written back also when cancelled", 0, true, false,
         "dialog 3200 -> item 7\ndialog 3200 -> item 2\n", false, 3, nullptr},
        {"other items are ignored", 1, true, false, "dialog 3200 -> item 3\ndialog 3200 -> item 1\n", true, 1, nullptr},
    };
    const int windows = CountWindows();
    for (const auto& c : cases) {
        Platform::ResetResponder();
        Platform::SetResponderScript(c.script);
        // A copy, because the dialog writes its choice back through the pointer.
        std::int32_t option = c.option;
        EXPECT_EQ(ChooseProteinOutputDialog(&option, c.allowFirst, c.exporting), c.ok) << c.name;
        EXPECT_EQ(option, c.chosen) << c.name;
        EXPECT_EQ(CountWindows(), windows) << c.name;
        if (c.heading) {
            ASSERT_FALSE(Platform::ResponderLog().empty()) << c.name;
            EXPECT_NE(Platform::ResponderLog()[0].find(c.heading), std::string::npos) << Platform::ResponderLog()[0];
        }
    }
    // By the keyboard: Return confirms the frame that the missing selection forced.
    Platform::ResetResponder();
    Post(Key(kReturnCharCode));
    std::int32_t option = 0;
    EXPECT_TRUE(ChooseProteinOutputDialog(&option, false, false));
    EXPECT_EQ(option, 1);
}

TEST_F(ModalDialogs, QuestionsWithACheckBox)
{
    // A document window the question may belong to, away from the screen's centre.
    const Rect parentBounds{400, 560, 700, 1000};
    WindowPtr parent = NewWindow(nullptr, &parentBounds, PascalText("\x03" "Doc"), true, documentProc, kFirstWindowOfClass, false, 0);
    const struct {
        const char* name;
        bool okIsDefault;
        bool checkTheBox;
        unsigned char key;
        WindowPtr parent;
        bool ok;
        bool checked;
    } cases[] = {
        {"Return with OK the default", true, false, kReturnCharCode, nullptr, true, false},
        {"Return with Cancel the default", false, false, kReturnCharCode, nullptr, false, false},
        {"box checked, then OK", true, true, kReturnCharCode, nullptr, true, true},
        {"box checked, then Escape", true, true, kEscapeCharCode, nullptr, false, true},
        {"over its parent window", true, true, kReturnCharCode, parent, true, true},
    };
    // Counted after the parent window is made, so that window belongs to the number expected after
    // each question.
    const int windows = CountWindows();
    for (const auto& c : cases) {
        // Without this, the question text drawn in an earlier round would satisfy the Drawn check
        // of this one.
        screen.clear();
        if (c.checkTheBox)
            Click(PlacedItemCentre(kQuestionID, Rect{45, 10, 61, 200}, c.parent));
        Post(Key(c.key));
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails
        // the check below.
        bool checked = !c.checked;
        EXPECT_EQ(AskQuestionWithCheckbox(kQuestionID, c.parent, &checked, c.okIsDefault, "Remove the traces?"), c.ok)
            << c.name;
        EXPECT_EQ(checked, c.checked) << c.name;
        EXPECT_EQ(CountWindows(), windows) << c.name << ": the director went with its window";
        EXPECT_TRUE(Drawn("Remove the traces?")) << c.name;
    }
    DisposeWindow(parent);
}

TEST_F(ModalDialogs, QuestionsTheUserSilenced)
{
    // One position serves all the questions here, since they are all asked without a parent
    // window.
    const Point box = PlacedItemCentre(kQuestionID, Rect{45, 10, 61, 200});
    int suppressed = 0;
    const auto suppress = [&suppressed] { ++suppressed; };

    // Skipped: no dialog at all (a queued Return would otherwise answer it).
    Post(Key(kReturnCharCode));
    // Cancel is the default in this call, so a dialog opened by mistake would take the Return as
    // Cancel and give false. The Return stays queued for the next question.
    EXPECT_TRUE(AskQuestionUnlessSuppressed(kQuestionID, nullptr, [] { return true; }, suppress, false, "Go on?"));
    EXPECT_EQ(suppressed, 0);

    // The queued Return answers this one, without the box.
    EXPECT_TRUE(AskQuestionUnlessSuppressed(kQuestionID, nullptr, [] { return false; }, suppress, true, "Go on?"));
    EXPECT_EQ(suppressed, 0);

    Click(box);
    Post(Key(kEscapeCharCode));
    EXPECT_FALSE(AskQuestionUnlessSuppressed(kQuestionID, nullptr, [] { return false; }, suppress, true, "Go on?"));
    EXPECT_EQ(suppressed, 1) << "silenced even when the answer was Cancel";

    // Calling an empty std::function throws. The question whether to skip is put first, so no
    // event is needed to get that far.
    EXPECT_THROW(AskQuestionUnlessSuppressed(kQuestionID, nullptr, {}, suppress, true, ""), std::bad_function_call);
    // The silencing callback is called only when the box was checked, so the click is needed to
    // reach the empty one.
    Click(box);
    Post(Key(kReturnCharCode));
    EXPECT_THROW(AskQuestionUnlessSuppressed(kQuestionID, nullptr, [] { return false; }, {}, true, ""),
                 std::bad_function_call);
}

TEST_F(ModalDialogs, ItemHelpers)
{
    DialogPtr dialog = Open(kTimedID);
    DialogItemType type = 0;
    Rect rect{};
    ControlHandle control = nullptr;
    GetDialogItemControl(dialog, kGo, &type, &rect, &control);
    // The disable bit is masked out, since only the kind of item matters here.
    EXPECT_EQ(type & ~itemDisable, ctrlItem + btnCtrl);
    EXPECT_EQ(rect.left, 110);
    ASSERT_NE(control, nullptr);
    Str255 title;
    GetControlTitle(control, title);
    // A Str255 holds its length in byte 0 and has no terminating zero, so the string is built from
    // both.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Go");

    screen.clear();
    SetDialogItemTextNow(dialog, 4, PascalText("\x05" "ready"));
    EXPECT_TRUE(Drawn("ready"));
    // The returned texts count from 0, so item 4 is at index 3.
    EXPECT_EQ(Platform::DialogItemTexts(dialog)[3], "ready");

    // Cleared again so that only what the next call draws can satisfy its check.
    screen.clear();
    SetDialogItemTextBox(dialog, 4, PascalText("\x05" "boxed"));
    EXPECT_TRUE(Drawn("boxed"));
    DisposeModalDialog(dialog);
}

} // namespace
