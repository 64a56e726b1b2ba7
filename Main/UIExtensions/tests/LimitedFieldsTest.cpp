// Fields holding their own limits, in the contents of a message dialog of a running application
// (which keeps the typing's undo task): keys refused or passed at the length limit, a paste cut
// back, and the check box with its number field whose range only its owner checks.
#include "Main/UIExtensions/LimitedFields.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char kLimitWarning[] = "This field is limited to only 10 characters. The text will be truncated.";

class LimitedFields : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        dialog = std::make_unique<SimpleOkDialog>(app, "Fields", "", "OK");
    }
    void TearDown() override
    {
        dialog.reset();
        stopApplication();
    }
    CView* contents() { return dialog->dlg.GetContents(); }
    // An active field of at most 10 characters; the dialog's window deletes it.
    DialogTextLimited* LimitedToTen()
    {
        auto* field = new DialogTextLimited(contents(), &dialog->dlg, 200, 20, 10, 10, 10, kSizeFixed, kSizeFixed, -1,
                                            false, false, true);
        field->Activate();
        return field;
    }
    // Whether an alert with the warning was shown since the log had `from` entries.
    static bool WarnedSince(std::size_t from)
    {
        const auto& log = Platform::ResponderLog();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].find(kLimitWarning) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<SimpleOkDialog> dialog;
};

TEST_F(LimitedFields, KeysAtTheLimit)
{
    DialogTextLimited* field = LimitedToTen();
    const struct {
        const char* name;
        const char* start;
        long selStart, selEnd;
        char character;
        std::uint8_t keyCode;
        const char* result;
        bool warned;
    } cases[] = {
        {"a letter at the limit", "0123456789", 10, 10, 'x', 0, "0123456789", true},
        {"an accented letter at the limit", "0123456789", 3, 3, char(0x8E), 0, "0123456789", true},
        {"backspace at the limit", "0123456789", 10, 10, '\b', 51, "012345678", false},
        {"an arrow at the limit", "0123456789", 10, 10, char(28), 123, "0123456789", false},
        {"a letter over two selected", "0123456789", 2, 4, 'x', 0, "01x456789", false},
        {"a letter under the limit", "012345678", 9, 9, 'x', 0, "012345678x", false},
    };
    for (const auto& c : cases) {
        Platform::SetResponderScript("alert 129 -> item 1\n");
        const std::size_t logged = Platform::ResponderLog().size();
        field->SetTextCString(c.start);
        field->SetSelection(c.selStart, c.selEnd, false);
        EventRecord e{};
        e.what = keyDown;
        e.message = long(c.keyCode) << 8 | static_cast<unsigned char>(c.character);
        field->HandleKeyDown(c.character, c.keyCode, &e);
        EXPECT_EQ(field->GetTextAsString(), c.result) << c.name;
        EXPECT_EQ(WarnedSince(logged), c.warned) << c.name;
    }
}

TEST_F(LimitedFields, APasteTooLongIsCutBack)
{
    DialogTextLimited* field = LimitedToTen();
    const struct {
        const char* name;
        const char* start;
        const char* pasted;
        const char* result;
        bool warned;
    } cases[] = {
        {"fifteen into an empty field", "", "ABCDEFGHIJKLMNO", "ABCDEFGHIJ", true},
        {"three after seven", "0123456", "ABC", "0123456ABC", false},
        {"four after seven", "0123456", "ABCD", "0123456ABC", true},
    };
    for (const auto& c : cases) {
        Platform::SetResponderScript("alert 129 -> item 1\n");
        const std::size_t logged = Platform::ResponderLog().size();
        field->SetTextCString(c.start);
        field->SetSelection(long(std::strlen(c.start)), long(std::strlen(c.start)), false);
        ClearCurrentScrap();
        ScrapRef scrap = nullptr;
        GetCurrentScrap(&scrap);
        PutScrapFlavor(scrap, FOUR_CHAR_CODE("TEXT"), 0, Size(std::strlen(c.pasted)), c.pasted);
        field->HandleCommand(cmdPaste);
        EXPECT_EQ(field->GetTextAsString(), c.result) << c.name;
        EXPECT_EQ(WarnedSince(logged), c.warned) << c.name;
    }
}

TEST_F(LimitedFields, CheckBoxesWithANumberTheOwnerChecks)
{
    std::vector<bool> heard;
    auto* pair = new IntegerCheckbox(contents(), &dialog->dlg, Rect{30, 10, 46, 230}, "Minimum quality", false,
                                     [&heard](bool on) { heard.push_back(on); }, 20, 0, 100);
    EXPECT_FALSE(pair->IsChecked());
    EXPECT_EQ(pair->GetValue(), 20);
    // Both live in the pane's enclosure, at their places.
    EXPECT_EQ(pair->CheckBox().GetEnclosure(), contents());
    EXPECT_EQ(pair->Field().GetEnclosure(), contents());
    LongRect frame;
    pair->Field().GetFrame(&frame);
    pair->Field().FrameToEnclosureRect(&frame);
    EXPECT_EQ(frame.left, 240);
    EXPECT_EQ(frame.top, 30);
    EXPECT_EQ(frame.right - frame.left, 90);
    pair->CheckBox().GetFrame(&frame);
    pair->CheckBox().FrameToEnclosureRect(&frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.top, 30);
    EXPECT_EQ(frame.right - frame.left, 210);

    // Out of the range, the field keeps what it is given and shows no alert.
    Platform::SetResponderScript("");
    pair->SetState(true, 500);
    EXPECT_TRUE(pair->IsChecked());
    EXPECT_EQ(pair->GetValue(), 500);
    EXPECT_TRUE(pair->Field().Validate());
    EXPECT_TRUE(Platform::ResponderLog().empty());

    const struct {
        const char* name;
        const char* text;
        bool inRange;
    } cases[] = {
        {"empty", "", false}, {"inside", "50", true},       {"at the top", "100", true},
        {"above", "101", false}, {"below", "-1", false},    {"not a number", "5a", false},
    };
    for (const auto& c : cases) {
        pair->Field().SetTextCString(c.text);
        EXPECT_EQ(pair->IsValueInRange(0, 100), c.inRange) << c.name;
    }

    pair->CheckBox().DoGoodClick(kControlCheckBoxPart);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // The dialog's window deletes the pane and its two members with the rest of its contents.
}

} // namespace
