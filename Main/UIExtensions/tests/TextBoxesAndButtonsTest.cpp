// Text boxes that keep to their limit when typed or pasted into (the alert answered by the
// responder), the end test of a text file, and the paired push buttons of which one is pressed.
#include "Main/UIExtensions/TextBoxesAndButtons.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// In a dialog of a running application, which keeps the typing's undo task.
class TextBoxes : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        dialog = std::make_unique<SimpleOkDialog>(app, "Boxes", "", "OK");
        // The last argument is the limit, 10 characters. The box belongs to the dialog, so the
        // test never deletes it.
        box = new CTextBox(dialog->dlg.GetContents(), &dialog->dlg, 200, 20, 10, 10, 0, 0, 10);
        box->Activate();
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        // The dialog was built on the running application and goes before it is stopped. Its box
        // goes with it, so the box pointer must not be used after this.
        dialog.reset();
        stopApplication();
    }
    void Set(const std::string& text) { box->SetTextPtr(text.data(), long(text.size())); }
    // The character travels both as an argument and in the event's message. The cast to unsigned
    // char keeps a byte such as 0x8E from being sign-extended and filling the upper bits of the
    // message.
    void Type(char character)
    {
        EventRecord event{};
        event.what = keyDown;
        event.message = static_cast<unsigned char>(character);
        box->HandleKeyDown(character, 0, &event);
    }
    static void PutOnScrap(const std::string& text)
    {
        // Emptying the scrap first leaves the new text as its only content, so no case pastes what
        // an earlier one put there.
        ZeroScrap();
        PutScrap(SInt32(text.size()), FOUR_CHAR_CODE("TEXT"), text.data());
    }
    std::string Content() { return box->GetTextAsString(); }

    std::unique_ptr<SimpleOkDialog> dialog;
    CTextBox* box = nullptr; // the dialog's
};

TEST_F(TextBoxes, TypingStopsAtTheLimit)
{
    // Equal start and end mean an insertion point. What counts is the length after the key: with
    // all ten characters selected, 'x' replaces them and one remains, so a full box still takes
    // it. Backspace only shortens the text and passes too.
    const struct {
        const char* name;
        std::string text;
        long start, end;
        char key;
        std::string after;
    } cases[] = {
        {"room left", "abc", 3, 3, 'x', "abcx"},
        {"full: a letter is refused", "0123456789", 10, 10, 'x', "0123456789"},
        {"full, all selected: replaced", "0123456789", 0, 10, 'x', "x"},
        {"full: backspace passes", "0123456789", 10, 10, char(kBackspaceCharCode), "012345678"},
        {"full: an accented letter is refused too", "0123456789", 10, 10, char(0x8E), "0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.text);
        box->SetSelection(c.start, c.end, false);
        Type(c.key);
        EXPECT_EQ(Content(), c.after);
    }
    // Without a limit typing goes on.
    auto* open = new CTextBox(dialog->dlg.GetContents(), &dialog->dlg, 200, 20, 10, 40, 0, 0, 0);
    // The limit of 0 given above means none, so an eleventh character is taken.
    open->SetTextPtr("0123456789", 10);
    open->SetSelection(10, 10, false);
    EventRecord event{};
    event.what = keyDown;
    open->HandleKeyDown('x', 0, &event);
    EXPECT_EQ(open->GetTextAsString(), "0123456789x");
}

TEST_F(TextBoxes, PastingKeepsToTheLimitWithAnAlert)
{
    // The room is the limit less the characters that stay. In the last case ten characters lose
    // the two selected, eight stay, and "vw" of the five pasted fits between "01" and "456789".
    // The alert comes whenever something had to be left out, even if a part was pasted.
    const struct {
        const char* name;
        std::string text, scrap;
        long start, end;
        std::string after;
        bool alert;
    } cases[] = {
        {"fits", "abc", "defg", 3, 3, "abcdefg", false},
        {"too long into an empty box: the first 10", "", "0123456789ABCDE", 0, 0, "0123456789", true},
        {"into a full box: nothing", "0123456789", "vwxyz", 10, 10, "0123456789", true},
        {"replacing a selection: what fits", "0123456789", "vwxyz", 2, 4, "01vw456789", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is counted for each case, so the entries of the case before have to go first.
        Platform::ResetResponder();
        // The answer is scripted for every case, whether or not an alert is due; the log tells
        // which of them raised it.
        Platform::SetResponderScript("alert 30700 -> item 1\n");
        Set(c.text);
        box->SetSelection(c.start, c.end, false);
        PutOnScrap(c.scrap);
        box->PerformClipboardCommand(cmdPaste);
        EXPECT_EQ(Content(), c.after);
        ASSERT_EQ(Platform::ResponderLog().size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_NE(Platform::ResponderLog()[0].find("at most 10 characters"), std::string::npos)
                << Platform::ResponderLog()[0];
        }
    }
}

TEST(TextFiles, KnowTheirEnd)
{
    ScratchResourceFile folder; // a scratch folder of the test's own
    const std::string path = folder.Folder() + "/lines.txt";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before it is opened for reading.
    std::ofstream(path) << "one\rtwo\r";
    FSSpec spec;
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &spec), noErr);
    CTextFile file(&spec);
    file.Open(fsRdPerm);
    EXPECT_FALSE(file.IsAtEnd());
    // The file is exactly eight bytes long, two words of three letters with a carriage return
    // each. One read takes it all, and the end is known without a further read that finds nothing.
    char buffer[8];
    file.ReadSome(buffer, 8);
    EXPECT_TRUE(file.IsAtEnd());
    file.Close();
}

class PushButtons : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        templates = std::make_unique<ScratchResourceFile>();
        // Builds one 'CNTL' resource for each button, byte by byte in the layout the Control
        // Manager reads: rectangle, value, visible flag, fill byte, maximum, minimum, definition
        // ID, a four-byte reference and a Pascal-string title.
        for (SInt16 id : {700, 701}) {
            std::vector<unsigned char> b;
            // Resource numbers are big-endian whatever the host, so the high byte goes first.
            const auto word = [&b](int v) {
                b.push_back(UInt8((v >> 8) & 0xFF));
                b.push_back(UInt8(v & 0xFF));
            };
            // Top, left, bottom, right, then the initial value 0. The buttons share the rows 50 to
            // 70 and stand side by side, 10 to 90 and 100 to 180, so a point falls on one of them
            // only.
            for (int v : {50, id == 700 ? 10 : 100, 70, id == 700 ? 90 : 180, 0})
                word(v);
            b.push_back(1);
            b.push_back(0);
            for (int v : {1, 0, int(pushButProc), 0, 0})
                word(v);
            const std::string title = id == 700 ? "Rows" : "Columns";
            b.push_back(UInt8(title.size()));
            b.insert(b.end(), title.begin(), title.end());
            templates->Add(FOUR_CHAR_CODE("CNTL"), id, b);
        }
    }
    void TearDown() override
    {
        templates.reset();
        HeadlessWindowTest::TearDown();
    }
    std::unique_ptr<ScratchResourceFile> templates;
    CommandRecorder receiver;
};

TEST_F(PushButtons, OneOfThePairIsPressed)
{
    auto* rows = new CScrollPushButton(700, root.get(), &receiver, nullptr);
    auto* columns = new CScrollPushButton(701, root.get(), &receiver, rows);
    // Only the second button is given a partner, yet the link holds both ways, so the first needs
    // no call of its own.
    EXPECT_EQ(rows->GetPartner(), columns);
    EXPECT_EQ(columns->GetPartner(), rows);

    rows->DoGoodClick(kControlButtonPart);
    EXPECT_TRUE(rows->IsPressed());
    EXPECT_FALSE(columns->IsPressed());
    ASSERT_EQ(receiver.commands.size(), 1u);
    EXPECT_EQ(receiver.commands[0], kScrollPushButtonCommand);
    // The highlight stays at 10, the value of kControlButtonPart, after the click is over; this is
    // how the pressed state shows.
    EXPECT_EQ(GetControlHilite(rows->GetMacControl()), 10);

    // The pressed one sends nothing more, from a click or a press routed to it.
    rows->DoGoodClick(kControlButtonPart);
    // A Point gives the vertical coordinate first: 60 down and 50 across lies inside the "Rows"
    // button.
    ClickAt(Point{60, 50});
    EXPECT_EQ(receiver.commands.size(), 1u);

    columns->DoGoodClick(kControlButtonPart);
    EXPECT_TRUE(columns->IsPressed());
    EXPECT_FALSE(rows->IsPressed());
    EXPECT_EQ(GetControlHilite(rows->GetMacControl()), 0);
    // Pressing "Columns" adds one command. Releasing its partner sends none, or there would be
    // three.
    EXPECT_EQ(receiver.commands.size(), 2u);

    // Destroying one unlinks the other.
    delete columns;
    // The remaining button must not keep a pointer to the deleted one, since pressing it would
    // then reach for a partner that is gone.
    EXPECT_EQ(rows->GetPartner(), nullptr);
    rows->Press();
    EXPECT_TRUE(rows->IsPressed());
}

} // namespace
