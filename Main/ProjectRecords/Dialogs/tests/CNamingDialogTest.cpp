// The naming dialog in a running application, answered with queued keys and the responder: the
// typed name, Cancel, the length limit checked at OK, where the window opens, and the extra area
// that callers fill.
#include "Main/ProjectRecords/Dialogs/CNamingDialog.h"

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets its own started application. The helpers queue events before a dialog runs, since
// RunModal returns only when the dialog has been answered.
class NamingDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A failed start ends SetUp here, before app is used.
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override
    {
        // The responder is reset first, so no script or log of one test reaches the next.
        Platform::ResetResponder();
        stopApplication();
    }
    static void Post(EventKind what, Point where, UInt32 message = 0)
    {
        EventRecord e{};
        e.what = what;
        e.where = where;
        e.message = message;
        // A failed assertion leaves only this helper; the calling test records the failure and
        // goes on.
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Type(const std::string& keys)
    {
        // A key event's message holds the character in its low byte and the key code in the next
        // one. Only Escape is given its key code, 53; other keys carry 0 there. The cast through
        // unsigned char keeps characters above 127 from spreading sign bits over the key code.
        for (const char c : keys)
            Post(keyDown, Point{0, 0}, UInt32(static_cast<unsigned char>(c)) | (c == kEscapeCharCode ? 53u << 8 : 0u));
    }
    // Looks for one drawn text equal to the whole string; a text drawn in pieces would not be
    // found.
    bool Drawn(const std::string& text) const
    {
        for (const std::string& drawn : screen.texts())
            if (drawn == text)
                return true;
        return false;
    }
    // The window's content rectangle in global coordinates, so that rectangles of different
    // windows can be compared.
    static Rect ContentOf(CWindow* window)
    {
        Rect content{};
        GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &content);
        return content;
    }
    // The pane's frame is in its own long coordinates; it is converted to global ones to be
    // compared with ContentOf and used for mouse events.
    static Rect GlobalFrame(CPane* pane)
    {
        LongRect frame;
        pane->GetFrame(&frame);
        Rect global;
        pane->FrameToGlobalRect(&frame, &global);
        return global;
    }
};

// A document window of the application for the dialog to open over; made before the dialog, so
// gone after it.
class ParentWindow : public CDirector {
public:
    explicit ParentWindow(CDirectorOwner* application) : CDirector(application)
    {
        // A Rect lists top, left, bottom, right: this window is 300 tall and 400 wide.
        const Rect bounds{100, 100, 400, 500};
        window_ = new CWindow(&bounds, true, documentProc, false, true, this);
    }
};

// A caller's pane that counts how often it is drawn and clicked.
class CountingPane : public CPane {
public:
    using CPane::CPane;
    // Both overrides only count, so a test can tell that the event arrived without the pane
    // changing anything.
    void Draw(const Rect*) override { ++draws; }
    void HandleClick(Point, EventModifiers, UInt32) override { ++clicks; }
    int draws = 0;
    int clicks = 0;
};

// The literal starts with its length as a hex escape. Such an escape takes in every hex digit that
// follows, so a name beginning with 0 to 9 or A to F needs its literal split after the length;
// "Sau3AI" and "old" begin with other letters.
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

TEST_F(NamingDialog, AnswersTheTypedNameOrCancel)
{
    const std::string escape(1, char(kEscapeCharCode));
    // Each case lists the keys, the command that ends the dialog (100 for OK, 101 for Cancel), the
    // text left in the field and whether an alert came up. In the last case 32 characters are
    // refused, and "PstI" then replaces them instead of being appended.
    const struct {
        const char* name;
        std::string keys;
        long result;
        std::string text;
        bool alerted;
    } cases[] = {
        {"typed over the selected initial text", "Eco57I\r", 100, "Eco57I", false},
        {"Return keeps the initial text", "\r", 100, "Sau3AI", false},
        {"Escape cancels", "BamHI" + escape, 101, "BamHI", false},
        {"exactly the limit is taken", std::string(31, 'e') + "\r", 100, std::string(31, 'e'), false},
        {"one past the limit is refused at OK, the dialog stays open", std::string(32, 'e') + "\rPstI\r", 100,
         "PstI", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ResetResponder();
        // Any alert is answered with item 1, so the refusal at OK cannot leave the test waiting
        // for a user.
        Platform::SetResponderScript("alert * -> item 1\n");
        screen.clear();
        // The keys wait in the event queue until RunModal takes them; the initial text is put in
        // later, when the dialog is built.
        Type(c.keys);
        CNamingDialog dialog;
        dialog.InitNamingDialog(app, nullptr, "Enzyme Name", P("\x06Sau3AI"), 31, 0);
        EXPECT_EQ(dialog.RunModal(100), c.result);
        Str255 entered;
        // The text is read after Cancel too: the field keeps what was typed, and only RunModal's
        // result tells the two answers apart.
        EXPECT_TRUE(dialog.GetEnteredText(entered));
        EXPECT_EQ(PascalToString(entered), c.text);
        EXPECT_TRUE(Drawn("Enzyme Name"));
        // One log entry is expected for each alert shown, so this also proves that the accepted
        // names raised none.
        EXPECT_EQ(Platform::ResponderLog().size(), c.alerted ? 1u : 0u);
        EXPECT_EQ(dialog.GetExtraPane(), nullptr);
        // Keys left over from a case that ended early would otherwise be typed into the next
        // dialog.
        FlushEvents(everyEvent, 0);
    }
}

// The expected place is computed with the same placement function and the window's actual size, so
// the test does not depend on the template's dimensions.
TEST_F(NamingDialog, OpensHalfBelowItsParentOrCentredOnTheMainScreen)
{
    CNamingDialog alone;
    alone.InitNamingDialog(app, nullptr, "Label text :", nullptr, 31, 0);
    const Rect aloneBounds = ContentOf(alone.GetWindow());
    // A rectangle of the dialog's size at the origin; PlaceRectByCode moves it to the expected
    // place. Codes 2 and 5 match the dialog's own private constants and must change with them.
    Rect expected{0, 0, SInt16(aloneBounds.bottom - aloneBounds.top), SInt16(aloneBounds.right - aloneBounds.left)};
    PlaceRectByCode(&expected, nullptr, 2);
    EXPECT_EQ(aloneBounds.top, expected.top);
    EXPECT_EQ(aloneBounds.left, expected.left);

    ParentWindow parentDirector(app);
    CWindow* parent = parentDirector.GetWindow();
    CNamingDialog over;
    over.InitNamingDialog(app, parent, "Label text :", nullptr, 31, 0);
    const Rect overBounds = ContentOf(over.GetWindow());
    expected = Rect{0, 0, SInt16(overBounds.bottom - overBounds.top), SInt16(overBounds.right - overBounds.left)};
    PlaceRectByCode(&expected, parent->GetMacWindow(), 5);
    EXPECT_EQ(overBounds.top, expected.top);
    EXPECT_EQ(overBounds.left, expected.left);
    // Half out at the parent's bottom: the dialog straddles it.
    const Rect parentBounds = ContentOf(parent);
    // These two checks do not use PlaceRectByCode, so they would catch a mistake that the dialog
    // and the computed expectation share.
    EXPECT_LT(overBounds.top, parentBounds.bottom);
    EXPECT_GT(overBounds.bottom, parentBounds.bottom);
}

TEST_F(NamingDialog, TheExtraAreaLiesBelowTheFieldAndTheWindowGrowsToHoldIt)
{
    // With the area starting at 50, the two cases need content heights of 75 and 170.
    const struct {
        const char* name;
        SInt16 extraHeight;
    } cases[] = {{"a small area fits after a few pixels", 25}, {"a tall area grows the window", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParentWindow parent(app);
        CNamingDialog dialog;
        dialog.InitNamingDialog(app, parent.GetWindow(), "Label text :", P("\x03old"), 31, c.extraHeight);
        CPane* extra = dialog.GetExtraPane();
        ASSERT_NE(extra, nullptr);
        EXPECT_TRUE(extra->IsVisible());
        const Rect content = ContentOf(dialog.GetWindow());
        // At least, not exactly: the window is never shrunk, and its size limits may make it
        // taller than asked.
        EXPECT_GE(content.bottom - content.top, c.extraHeight + 50);
        const Rect area = GlobalFrame(extra);
        EXPECT_EQ(area.top - content.top, 50);
        EXPECT_EQ(area.left - content.left, 0);
        EXPECT_EQ(area.right - area.left, 325);
        EXPECT_EQ(area.bottom - area.top, c.extraHeight);
        EXPECT_LE(area.bottom, content.bottom);
        // The field must end where the area begins or above it, or the caller's panes would cover
        // it.
        EXPECT_LE(GlobalFrame(dialog.GetTextItem()).bottom, area.top);

        // A pane the caller adds into the area is drawn with the dialog and gets its clicks
        // (the area passes them on), and the name still comes from the field.
        auto* added = new CountingPane(extra, extra, 40, 10, 5, 5, kSizeFixed, kSizeFixed);
        added->SetAcceptsClicks(true);
        added->Show();
        const Rect addedArea = GlobalFrame(added);
        EXPECT_EQ(addedArea.top, area.top + 5);
        EXPECT_EQ(addedArea.left, area.left + 5);
        // Two pixels in from the pane's top left corner, well inside its 40 by 10 area.
        const Point inside{SInt16(addedArea.top + 2), SInt16(addedArea.left + 2)};
        // The click is queued before the text because the Return at the end closes the dialog, and
        // a later click would not reach the pane.
        Post(mouseDown, inside);
        Post(mouseUp, inside);
        Type("new label\r");
        EXPECT_EQ(dialog.RunModal(100), 100);
        EXPECT_EQ(dialog.GetEnteredString(), "new label");
        EXPECT_EQ(added->clicks, 1);
        Rect whole{};
        GetWindowPortBounds(dialog.GetWindow()->GetMacWindow(), &whole);
        // The contents are drawn directly, so the draw count does not depend on an update event
        // having come while the dialog ran.
        dialog.GetWindow()->DrawContents(&whole);
        EXPECT_GT(added->draws, 0);
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(NamingDialog, ATemplateWithoutTheNameFieldLeavesNoWindowBehind)
{
    // A 'DITL' 2580 of the user's own resource file holds only OK and Cancel: the dialog cannot
    // answer, so building it fails with -192 and the half-built window is gone.
    ScratchResourceFile own;
    std::vector<unsigned char> dlog{0, 100, 0, 120, 0, 170, 2, 18, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x14, 0};
    // The scratch file's resources carry the dialog's own ID and are found in place of the
    // program's template.
    own.Add(FOUR_CHAR_CODE("DLOG"), kNamingDialogID, dlog);
    std::vector<unsigned char> ditl{0, 1};
    for (const char* text : {"OK#100", "Cancel#101"}) {
        const std::vector<unsigned char> item{0, 0, 0, 0, 0, 10, 1, 79, 0, 30, 1, 144, 4};
        ditl.insert(ditl.end(), item.begin(), item.end());
        ditl.push_back(static_cast<unsigned char>(std::strlen(text)));
        ditl.insert(ditl.end(), text, text + std::strlen(text));
        // Items start at even offsets, so an item of odd length gets a zero byte. Neither text
        // here needs it: the list grows from 2 bytes to 2 + 13 + 1 + 6 = 22, then to 22 + 13 + 1 +
        // 10 = 46.
        if (ditl.size() % 2)
            ditl.push_back(0);
    }
    own.Add(FOUR_CHAR_CODE("DITL"), 2580, ditl);
    // Taken before the build, so the last check can show that no new window stayed in front.
    const WindowPtr frontBefore = FrontWindow();
    CNamingDialog dialog;
    try {
        // An extra height is asked for although the build stops earlier, at the missing field; the
        // pane must still be null afterwards.
        dialog.InitNamingDialog(app, nullptr, "Enzyme Name", nullptr, 31, 25);
        FAIL() << "a dialog without its name field was built";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -192);
    }
    EXPECT_EQ(dialog.GetWindow(), nullptr);
    EXPECT_EQ(dialog.GetExtraPane(), nullptr);
    EXPECT_EQ(FrontWindow(), frontBefore);
}

} // namespace
