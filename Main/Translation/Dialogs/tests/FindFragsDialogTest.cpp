// The select items dialog in a running application: the criteria and titles of its types, Case
// Sensitive switching to the case-sensitive criterion and kept for the next dialog, the status
// line, and Return and Escape as a person presses them.
#include "Main/Translation/Dialogs/FindFragsDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using FragmentsRequest = std::tuple<long, long, std::string>;

// Runs the select items dialog against a window that answers counts from a small fixed state and
// records only the requests that change the selection. Tests either queue keys before RunDialog or
// call HandleCommand directly, then compare the recorded requests and the status line built from
// the counts. The Case Sensitive setting lives outside the dialogs, so the fixture clears it
// around each test.
class FragmentsWindow : public ItemSelectTarget {
public:
    std::int32_t SelectMatching(long action, long criterion, const std::string& text, long, const std::string&) override
    {
        // The two count queries return before anything is recorded, so refreshing the status line
        // adds nothing to the requests a test compares.
        if (action == kCountItems)
            return 4;
        if (action == kCountSelected)
            return selected;
        requests.emplace_back(action, criterion, text);
        // Selecting leaves 2 items selected whatever the text; any other recorded action leaves
        // none. That gives "2 items selected out of 4" after a Select and 0 after a Deselect.
        selected = action == kSelect ? 2 : 0;
        return 2;
    }
    std::int32_t selected = 0;
    std::vector<FragmentsRequest> requests;
};

class SelectItems : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        // Gives a reference to a setting that outlasts each dialog. It is cleared here and again
        // in TearDown, so a test neither inherits it nor passes it on.
        SelectItemsCaseSensitive() = false;
    }
    void TearDown() override
    {
        SelectItemsCaseSensitive() = false;
        stopApplication();
    }
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        // The character sits in the low byte and the key code in the next: Escape, character 27
        // with key code 53, gives 53 * 256 + 27 = 13595.
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static std::string Title(CWindow* window)
    {
        Str255 title{};
        window->GetTitle(title);
        // A Pascal string holds its length in byte 0 and its text from byte 1.
        return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
    }
};

} // namespace

TEST_F(SelectItems, EachTypeHasItsCriteriaAndTitle)
{
    // The criteria differ only in letter case between the two modes, except for the edit date,
    // which uses "When" for both.
    const struct {
        long type;
        long criterion;
        long caseSensitive;
        const char* title;
    } cases[] = {{15540, FOUR_CHAR_CODE("NAME"), FOUR_CHAR_CODE("Name"), "All Items Whose Names Contain"},
                 {15543, FOUR_CHAR_CODE("CHLD"), FOUR_CHAR_CODE("Chld"), "All Items That Contain A Fragment Named"},
                 {15544, FOUR_CHAR_CODE("CNAM"), FOUR_CHAR_CODE("cNam"),
                  "All Items That Contain A Fragment Name Containing"},
                 {15541, FOUR_CHAR_CODE("CMMT"), FOUR_CHAR_CODE("Cmmt"), "All Items Whose Comments Contain"},
                 {15542, FOUR_CHAR_CODE("LABL"), FOUR_CHAR_CODE("Labl"), "All Items Whose Labels Contain"},
                 {15545, FOUR_CHAR_CODE("When"), FOUR_CHAR_CODE("When"), "All Items Edited On"}};
    for (const auto& c : cases) {
        const SelectItemsType type = SelectItemsTypeFor(c.type);
        EXPECT_EQ(type.criterion, c.criterion) << c.type;
        EXPECT_EQ(type.caseSensitiveCriterion, c.caseSensitive) << c.type;
        // A new window for each type starts with nothing selected, hence 0 out of 4 in the status
        // line.
        FragmentsWindow window;
        CFindFragsDialog dialog;
        dialog.InitFindFragsDialog(app, &window, c.type, nullptr);
        EXPECT_EQ(Title(dialog.GetWindow()), c.title);
        EXPECT_EQ(dialog.GetStatusText(), "( 0 items selected out of 4 )");
    }
    // A type outside the table gives criterion 0 rather than an error; it is opening the dialog
    // with such a type that throws.
    EXPECT_EQ(SelectItemsTypeFor(15000).criterion, 0);
    FragmentsWindow window;
    CFindFragsDialog unknown;
    EXPECT_THROW(unknown.InitFindFragsDialog(app, &window, 15000, nullptr), CException);
}

TEST_F(SelectItems, ReturnSelectsAndCaseSensitiveSwitchesTheCriterionAndStays)
{
    // Both dialogs work on this one window, so its requests gather across them and the 2 items the
    // first selects are still selected when the second opens.
    FragmentsWindow window;
    {
        CFindFragsDialog dialog;
        dialog.InitFindFragsDialog(app, &window, 15540, nullptr);
        // All keys are queued before RunDialog, ending with the Escape that lets it return.
        for (char c : std::string("frag"))
            Key(c);
        Key(13);     // Select
        Key(27, 53); // Done
        dialog.RunDialog();
        EXPECT_EQ(dialog.GetStatusText(), "( 2 items selected out of 4 )");
    }
    {
        CFindFragsDialog dialog;
        dialog.InitFindFragsDialog(app, &window, 15540, nullptr);
        dialog.GetTextField()->SetTextPtr("Frag", 4);
        dialog.GetCaseBox()->SetValue(1);
        // The test sets the box and then sends its command itself, in place of a click; the
        // Deselect that follows must use the case-sensitive "Name" criterion.
        dialog.HandleCommand(CFindFragsDialog::kCaseSensitiveCommand);
        dialog.HandleCommand(CFindSeqDialog::kDeselectCommand);
        dialog.HandleCommand(CFindSeqDialog::kSelectNoneCommand);
        EXPECT_EQ(dialog.GetStatusText(), "( 0 items selected out of 4 )");
    }
    ASSERT_EQ(window.requests.size(), 3u);
    EXPECT_EQ(window.requests[0], FragmentsRequest(ItemSelectTarget::kSelect, FOUR_CHAR_CODE("NAME"), "frag"));
    EXPECT_EQ(window.requests[1], FragmentsRequest(ItemSelectTarget::kDeselect, FOUR_CHAR_CODE("Name"), "Frag"));
    // Only the action is compared, so the criterion and text sent with Select None are left open.
    EXPECT_EQ(std::get<0>(window.requests[2]), ItemSelectTarget::kSelectNone);
    CFindFragsDialog next;
    // Opened with another type than before, which shows that the setting is shared by the types
    // and not kept for each.
    next.InitFindFragsDialog(app, &window, 15543, nullptr);
    EXPECT_EQ(next.GetCaseBox()->GetValue(), 1) << "the box is kept for the next dialog";
}
