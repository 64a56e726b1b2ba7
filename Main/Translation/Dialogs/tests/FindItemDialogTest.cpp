// The find item dialog in a running application, driven by queued keys: typing goes to the name
// field, Return runs Find Next (the default button), the target is asked with the name criterion,
// and a name that finds nothing is told by the alert of the find kind while the dialog stays up.
#include "Main/Translation/Dialogs/FindItemDialog.h"

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks the find item dialog from both sides: what it asks the window to find, and what it tells
// the user through the responder's log. SearchWindow records each request and succeeds only when
// the text equals its preset name. One test runs the modal loop on queued keys, one sends commands
// directly, and one draws the window and reads back its texts.
class SearchWindow : public ItemSearchTarget {
public:
    bool FindItem(long kind, long criterion, const std::string& text) override
    {
        calls.emplace_back(kind, criterion, text);
        return text == found;
    }
    std::vector<std::tuple<long, long, std::string>> calls;
    std::string found;
};

class FindItem : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        Platform::ResetResponder();
        // The rule answers whatever alert comes up, so a test need not know in advance which one
        // will; the log tells it afterwards.
        Platform::SetResponderScript("always alert * -> item 1");
    }
    void TearDown() override
    {
        // The responder is reset before the application stops, so that neither answers nor log
        // entries pass to the next test.
        Platform::ResetResponder();
        stopApplication();
    }
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        // Packs the character into the low byte and the key code into the byte above it; the
        // unsigned cast keeps the character from spilling into the key code.
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Type(const std::string& text)
    {
        for (char c : text)
            Key(c);
    }
    // Matches any part of a log entry, so a test can give just the alert's number and ignore the
    // rest of the line.
    static bool Asked(const std::string& question)
    {
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.find(question) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST_F(FindItem, ReturnFindsNextByNameAndDoneCloses)
{
    SearchWindow window;
    window.found = "read7";
    CFindDialog dialog;
    dialog.InitFindDialog(app, &window, nullptr);
    // The text is typed with no click before it, so the test also shows that the name field has
    // the keyboard when the dialog opens.
    Type("read7");
    Key(13);      // Find Next
    Key(27, 53);  // Escape ends the dialog
    dialog.RunDialog();
    // Exactly one call: neither typing nor Escape may start a search of its own.
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0], std::make_tuple(ItemSearch::kFindNext, ItemSearch::kNameIgnoringCase, std::string("read7")));
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "found: nothing to tell";
}

TEST_F(FindItem, NothingFoundIsToldByTheAlertOfTheFindKind)
{
    // The two commands differ in both the kind of search and the alert: 2010 for a search from the
    // start, 2011 for one after the selection.
    const struct {
        const char* name;
        long command;
        long kind;
        const char* alert;
    } cases[] = {{"from the start", CFindDialog::kFindCommand, ItemSearch::kFindFromStart, "alert 2010"},
                 {"after the selection", CFindDialog::kFindNextCommand, ItemSearch::kFindNext, "alert 2011"}};
    for (const auto& c : cases) {
        SearchWindow window;
        CFindDialog dialog;
        dialog.InitFindDialog(app, &window, nullptr);
        dialog.GetNameField()->SetTextPtr("zzz", 3);
        // Starts each row with a fresh log, so an alert found by Asked belongs to this row; the
        // answering rule is given again after the reset.
        Platform::ResetResponder();
        Platform::SetResponderScript("always alert * -> item 1");
        // The command is sent without a modal loop, so the dismiss command can be read straight
        // afterwards: 0 means nothing asked the dialog to close.
        dialog.HandleCommand(c.command);
        ASSERT_EQ(window.calls.size(), 1u) << c.name;
        EXPECT_EQ(std::get<0>(window.calls[0]), c.kind) << c.name;
        EXPECT_TRUE(Asked(c.alert)) << c.name;
        EXPECT_EQ(dialog.GetDismissCommand(), 0) << c.name << ": the dialog stays up";
    }
}

TEST_F(FindItem, TheDialogDrawsItsFieldAndButtons)
{
    SearchWindow window;
    CFindDialog dialog;
    dialog.InitFindDialog(app, &window, nullptr);
    dialog.GetNameField()->SetTextPtr("read3", 5);
    CWindow* shown = dialog.GetWindow();
    shown->Show();
    shown->Select();
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
    Platform::TeeCanvas both(screen, *image);
    // Drawing reaches the image and the screen alike until the screen is restored below, which
    // must come before the tee canvas goes out of scope.
    Platform::SetScreenCanvas(&both);
    // Without the clear, texts from earlier drawing could satisfy the checks at the end.
    // Invalidating the whole port then makes Update redraw every part of the window.
    screen.clear();
    shown->InvalidateRect(&GetWindowPort(shown->GetMacWindow())->portRect);
    shown->Update();
    Platform::SetScreenCanvas(&screen);
    // The picture is optional; the texts checked below come from the screen canvas, so the test
    // does the same checks without it.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/find-item.png"));
    }
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Find the item whose name is or begins with:", "read3", "Find", "Find Next", "Done"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}
