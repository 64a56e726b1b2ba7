// Dialogs and alerts answered three ways: by the responder's script, by keys (Return, Escape,
// Tab) and clicks through the event queue, and not at all (the responder logs it).
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Checks what dialog calls return, log, draw and leave behind. Alert, StandardAlert and
// ModalDialog come back only when something ends them, so the input is usually queued or scripted
// before the call; one test posts its key from inside the dialog's filter. The fixture resets the
// platform around each test, since the event queue, the responder's log and the windows are shared
// state. Dialogs built in code take their items from bytes packed by ditlBytes, which also feeds
// the parser test at the end.
const unsigned char* P(const char* text)
{
    // A deque does not move its elements on push_back, so pointers handed out earlier stay good. A
    // vector would move the strings, and short ones keep their characters inside the object.
    static std::deque<std::string> keep;  // stable addresses
    // The length goes in front as a single byte, so a text may have at most 255 characters: "Name"
    // becomes 4, N, a, m, e.
    keep.push_back(std::string(1, char(std::strlen(text))) + text);
    return reinterpret_cast<const unsigned char*>(keep.back().data());
}

struct Item {
    Rect rect;
    UInt8 type;
    std::string text;
};

// Packs the items in the layout of a dialog item list resource, the form NewDialog and
// ParseItemList read. An item's position in the vector plus one is its item number.
std::vector<unsigned char> ditlBytes(const std::vector<Item>& items)
{
    std::vector<unsigned char> b;
    // High byte first, whatever the host's own order: 320 is written as 1, 64.
    auto word = [&](int v) {
        b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        b.push_back(static_cast<unsigned char>(v & 0xFF));
    };
    // The list stores its count less one: five items give 4, one item gives 0.
    word(int(items.size()) - 1);
    for (const Item& item : items) {
        // Four zero bytes hold the place of the item's handle, which has no meaning in stored
        // data.
        word(0);
        word(0);
        word(item.rect.top);
        word(item.rect.left);
        word(item.rect.bottom);
        word(item.rect.right);
        b.push_back(item.type);
        b.push_back(static_cast<unsigned char>(item.text.size()));
        b.insert(b.end(), item.text.begin(), item.text.end());
        // Each item must end on an even offset. The fixed part is 14 bytes, so only the text
        // decides: "abc" gets a zero after it, "OK" does not. The length byte does not count the
        // padding.
        if (item.text.size() & 1)
            b.push_back(0);
    }
    return b;
}

void postKey(char c, EventModifiers modifiers = 0)
{
    EventRecord e{};
    e.what = keyDown;
    // The cast keeps a character above 127 from being sign-extended into the upper bits of the
    // message.
    e.message = static_cast<unsigned char>(c);
    e.modifiers = modifiers;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
}

// Queues press and release at the same global point by reusing one record, so a button sees the
// mouse let go inside it.
void postClick(Point global)
{
    EventRecord e{};
    e.what = mouseDown;
    e.where = global;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    e.what = mouseUp;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
}

class DialogManager : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        // The alerts asked for by number in these tests, 150 and 151, come from this resource
        // file. A fatal failure here keeps the test body from running.
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // A name dialog: OK (default), Cancel, a label and two edit fields.
    DialogPtr nameDialog()
    {
        // The order sets the numbers used below: OK is 1, Cancel 2, the label 3, the fields 4 and
        // 5. Each rectangle is top, left, bottom, right in the dialog's own coordinates.
        std::vector<unsigned char> bytes = ditlBytes({
            {{80, 250, 100, 320}, kButtonDialogItem, "OK"},
            {{80, 160, 100, 240}, kButtonDialogItem, "Cancel"},
            {{10, 20, 26, 320}, kStaticTextDialogItem | itemDisable, "Name of ^0:"},
            {{34, 23, 50, 317}, kEditTextDialogItem, "untitled"},
            {{58, 23, 74, 317}, kEditTextDialogItem, ""},
        });
        Handle items = nullptr;
        EXPECT_EQ(PtrToHand(bytes.data(), &items, long(bytes.size())), noErr);
        Rect bounds{100, 100, 210, 440};
        DialogPtr d = NewDialog(nullptr, &bounds, P("Name"), true, movableDBoxProc, kFirstWindowOfClass, false, 0, items);
        DisposeHandle(items);
        SetDialogDefaultItem(d, 1);
        SetDialogCancelItem(d, 2);
        return d;
    }

    static std::string itemText(DialogPtr d, DialogItemIndex item)
    {
        Handle h = nullptr;
        DialogItemType type;
        Rect box;
        GetDialogItem(d, item, &type, &h, &box);
        Str255 text;
        GetDialogItemText(h, text);
        // The first byte of a Str255 is its length and no zero ends it, so the string is built
        // from the count.
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
};

TEST_F(DialogManager, ScriptedAlertIsLoggedWithItsParameters)
{
    Platform::SetResponderScript("# the user saves nothing\nalert 151 -> item 3\n");
    // The first two texts turn up in the logged message as the document's name and the word after
    // "before".
    ParamText(P("a.rwp"), P("closing"), nullptr, nullptr);
    EXPECT_EQ(Alert(151, nullptr), 3);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    const std::string& entry = Platform::ResponderLog()[0];
    EXPECT_NE(entry.find("alert 151: Save | Cancel | Don\u2019t Save | Save changes to \u201Ca.rwp\u201D before closing?"), std::string::npos) << entry;
    EXPECT_NE(entry.find("-> item 3"), std::string::npos);
    EXPECT_EQ(FrontWindow(), nullptr) << "the alert is gone";
}

TEST_F(DialogManager, AlertsAnsweredWithReturnAndEscape)
{
    // The key must be in the queue before the call, because Alert does not return until it has an
    // answer.
    postKey('\r');
    EXPECT_EQ(Alert(150, nullptr), 1) << "Return presses the default button";
    postKey(27);
    EXPECT_EQ(Alert(150, nullptr), 2) << "Escape presses Cancel";
    postKey('.', cmdKey);
    EXPECT_EQ(Alert(150, nullptr), 2) << "Command-period presses Cancel";
}

TEST_F(DialogManager, UnansweredAlertGivesUpAndSaysSo)
{
    UInt32 before = TickCount();
    EXPECT_EQ(Alert(150, nullptr), 2);
    // Unsigned subtraction stays right even if the tick count wraps between the two readings.
    EXPECT_GE(TickCount() - before, Platform::kUnansweredTicks);
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("unanswered (item 2)"), std::string::npos);
}

// A window behind a modal dialog that needs drawing while the dialog is up is handed to the
// program's drawer, and its update is emptied either way: left pending it would come back at once
// and the dialog's loop would hear nothing else.
namespace {
// The drawer and the filter are lambdas without captures, so what they record and compare has to
// live outside the test.
std::vector<WindowPtr> gDrawnUnderModal;
WindowPtr gWindowBehind = nullptr;
}  // namespace

TEST_F(DialogManager, AWindowBehindTheDialogIsDrawnByTheProgram)
{
    struct Case {
        const char* name;
        Platform::ModalUpdateDrawer drawer;
        bool drawn;
    };
    const Platform::ModalUpdateDrawer recorder = [](WindowPtr w) { gDrawnUnderModal.push_back(w); };
    for (const Case& c : {Case{"with the program's drawer", recorder, true}, Case{"without one", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        gDrawnUnderModal.clear();
        Platform::SetModalUpdateDrawer(c.drawer);
        Rect bounds{300, 100, 500, 500};
        gWindowBehind = NewCWindow(nullptr, &bounds, P("Behind"), true, documentProc, kFirstWindowOfClass, false, 0);
        DialogPtr d = nameDialog();
        // InvalRect marks an area of the current port, so the port must be the window behind and
        // not the dialog just made. The rectangle covers its whole content: 500 - 300 = 200 high,
        // 500 - 100 = 400 wide.
        SetPort(GetWindowPort(gWindowBehind));
        Rect all{0, 0, 200, 400};
        InvalRect(&all);
        // The dialog is answered once the window behind it has had its update.
        const ModalFilterUPP answerAfterTheUpdate = [](DialogPtr, EventRecord* event, DialogItemIndex* hit) -> Boolean {
            // The key that ends the dialog is posted only on this window's update, so a hit of 1
            // proves that the update reached the filter.
            if (event->what == updateEvt && GetWindowFromEventMessage(event->message) == gWindowBehind)
                postKey('x');
            // False leaves the event to ModalDialog's own handling, which is where the update is
            // drawn and emptied. Only the key is taken here.
            if (event->what != keyDown)
                return false;
            *hit = 1;
            return true;
        };
        DialogItemIndex hit = 0;
        ModalDialog(answerAfterTheUpdate, &hit);
        EXPECT_EQ(hit, 1) << "the window's update never came";
        // Comparing the whole list also catches a second drawing of the same window.
        EXPECT_EQ(gDrawnUnderModal, c.drawn ? std::vector<WindowPtr>{gWindowBehind} : std::vector<WindowPtr>{});
        DisposeDialog(d);
        EventRecord event;
        // Drains all events still queued, so an update left pending shows up here and cannot leak
        // into the next case.
        while (WaitNextEvent(everyEvent, &event, 0, nullptr))
            EXPECT_FALSE(event.what == updateEvt && GetWindowFromEventMessage(event.message) == gWindowBehind) << "its update was left pending";
        DisposeWindow(gWindowBehind);
    }
    Platform::SetModalUpdateDrawer(nullptr);
}

// Item numbers start at 1, so -1 cannot be mistaken for a button.
TEST_F(DialogManager, MissingAlertResourcesAnswerMinusOne)
{
    EXPECT_EQ(Alert(9999, nullptr), -1);
    EXPECT_EQ(FrontWindow(), nullptr);
}

TEST_F(DialogManager, TypingTabAndReturnFillFields)
{
    DialogPtr d = nameDialog();
    EXPECT_EQ(GetDialogKeyboardFocusItem(d), 4) << "the first field has the focus, all selected";
    for (char c : std::string("seq1"))
        postKey(c);
    postKey('\t');
    for (char c : std::string("note"))
        postKey(c);
    postKey(8);  // backspace
    postKey('\r');
    DialogItemIndex hit = 0;
    // ModalDialog also returns for hits in the edit fields, so it is called again until OK or
    // Cancel is hit.
    do
        ModalDialog(nullptr, &hit);
    while (hit != 1 && hit != 2);
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(itemText(d, 4), "seq1") << "typing replaced the selected text";
    EXPECT_EQ(itemText(d, 5), "not");
    DisposeDialog(d);
}

TEST_F(DialogManager, ClickingAButtonAndOutsideTheDialog)
{
    DialogPtr d = nameDialog();
    Rect cancelBox;
    Handle h;
    DialogItemType type;
    GetDialogItem(d, 2, &type, &h, &cancelBox);
    // The middle of Cancel is (90, 200) in the dialog, vertical first. Clicks are posted in global
    // coordinates, and LocalToGlobal converts from the current port, hence the SetPort before it.
    Point inCancel{SInt16((cancelBox.top + cancelBox.bottom) / 2), SInt16((cancelBox.left + cancelBox.right) / 2)};
    SetPort(GetDialogPort(d));
    LocalToGlobal(&inCancel);
    int beeps = Platform::BeepCount();
    postClick(Point{600, 900});  // outside: a beep, nothing chosen
    postClick(inCancel);
    DialogItemIndex hit = 0;
    do
        ModalDialog(nullptr, &hit);
    while (hit == 0);
    EXPECT_EQ(hit, 2);
    EXPECT_EQ(Platform::BeepCount(), beeps + 1);
    DisposeDialog(d);
}

TEST_F(DialogManager, StandardAlertAndShownTexts)
{
    Platform::SetResponderScript("standard alert -> cancel");
    AlertStdAlertParamRec param;
    GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
    // The constant asks for the stock label, which the log shows as "Cancel". The button number
    // tells which button the script's "cancel" answer comes back as.
    param.cancelText = kAlertDefaultCancelText;
    param.cancelButton = kAlertStdAlertCancelButton;
    SInt16 hit = 0;
    ASSERT_EQ(StandardAlert(kAlertCautionAlert, P("Replace the file?"), P("It will be lost."), &param, &hit), noErr);
    EXPECT_EQ(hit, kAlertStdAlertCancelButton);
    EXPECT_NE(Platform::ResponderLog().at(0).find("OK | Cancel | Replace the file? | It will be lost."), std::string::npos) << Platform::ResponderLog().at(0);
}

// A standard alert drawn on the screen shows the whole of a long message: without an
// explanation the message takes the explanation's room too (the preference file's message of a
// damaged file lost its last line), and with one both fit their own areas.
struct AlertTextCase {
    // Also becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    bool withExplanation;
};

class StandardAlertText : public DialogManager, public testing::WithParamInterface<AlertTextCase> {};

TEST_P(StandardAlertText, EveryLineOfTheMessageIsDrawn)
{
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    // Five lines' worth of words at the alert's width, then the last one.
    std::string message;
    // Ten words of 6 characters and twenty of 7 make 200; the last word brings it to 209, within a
    // Pascal string's 255.
    for (int word = 0; word < 30; ++word)
        message += "word" + std::to_string(word) + " ";
    message += "LASTWORD.";
    ASSERT_LT(message.size(), 255u);
    // Nobody answers: the alert is drawn, then gives its default item once the wait is over.
    SInt16 hit = 0;
    const bool explained = GetParam().withExplanation;
    ASSERT_EQ(StandardAlert(kAlertCautionAlert, P(message.c_str()), explained ? P("Explained.") : nullptr, nullptr, &hit), noErr);
    // The canvas is a local, so the screen must let go of it before the test returns. Its recorded
    // texts can still be read.
    Platform::SetScreenCanvas(nullptr);
    EXPECT_EQ(hit, kAlertStdAlertOKButton);
    std::string drawn;
    // The separator keeps neighbouring texts from joining into a match that was never drawn as one
    // piece.
    for (const std::string& text : screen.texts())
        drawn += text + "|";
    if (explained) {
        EXPECT_NE(drawn.find("Explained."), std::string::npos) << drawn;
        return;
    }
    EXPECT_NE(drawn.find("LASTWORD."), std::string::npos) << drawn;
}

INSTANTIATE_TEST_SUITE_P(Alerts, StandardAlertText,
                         testing::Values(AlertTextCase{"MessageAlone", false}, AlertTextCase{"WithExplanation", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadList {
    const char* name;
    std::vector<unsigned char> bytes;
};

TEST(ItemLists, MalformedListsAreRefused)
{
    std::vector<unsigned char> good = ditlBytes({{{0, 0, 10, 10}, kStaticTextDialogItem, "abc"}});
    std::vector<DialogItemRecord> items;
    std::vector<std::string> texts;
    // The undamaged list has to parse first, or the refusals below would prove nothing.
    ASSERT_TRUE(Platform::ParseItemList(good.data(), good.size(), &items, &texts, nullptr));
    EXPECT_EQ(texts.at(0), "abc");
    // The good list is 20 bytes. {0, 3} promises four items and holds none; cutting 2 bytes leaves
    // two of the three text characters; keeping 9 stops inside the rectangle.
    const BadList cases[] = {
        {"empty", {}},
        {"countBeyondData", {0, 3}},
        {"textPastEnd", std::vector<unsigned char>(good.begin(), good.end() - 2)},
        {"headerCut", std::vector<unsigned char>(good.begin(), good.begin() + 9)},
    };
    for (const BadList& c : cases)
        EXPECT_FALSE(Platform::ParseItemList(c.bytes.data(), c.bytes.size(), nullptr, nullptr, nullptr)) << c.name;
}

}  // namespace
