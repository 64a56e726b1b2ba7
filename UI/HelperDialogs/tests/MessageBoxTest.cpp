#include "UI/HelperDialogs/MessageBox.h"

#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

namespace {

TEST(MessageBoxTest, AnswersFollowTheDefaultButtons)
{
    struct Row {
        const char* name;
        std::function<bool()> ask;
        Qt::Key key;
        bool expected;
    };
    const auto confirm = [] {
        return HXMessageBox::confirm(QMessageBox::Warning, "T", "text", "info", "Set to Defaults", nullptr);
    };
    const auto confirmDefaultCancel = [] {
        return HXMessageBox::confirmDefaultCancel(QMessageBox::Warning, "T", "text", "info", "Go", nullptr);
    };
    const auto yesNo = [] { return HXMessageBox::askYesNo(QMessageBox::Question, "T", "text", "info", nullptr); };
    const Row rows[] = {
        {"confirm, Return", confirm, Qt::Key_Return, true},
        {"confirm, Escape", confirm, Qt::Key_Escape, false},
        {"confirm default cancel, Return", confirmDefaultCancel, Qt::Key_Return, false},
        {"yes/no, Return", yesNo, Qt::Key_Return, false},
        {"yes/no, Escape", yesNo, Qt::Key_Escape, false},
    };
    for (const Row& row : rows) {
        const auto seen = pressOnNextModal(row.key);
        EXPECT_EQ(row.ask(), row.expected) << row.name;
        EXPECT_TRUE(seen->seen) << row.name;
        EXPECT_EQ(seen->text, "text") << row.name;
        EXPECT_EQ(seen->informativeText, "info") << row.name;
    }
    const auto seen = clickOnNextModal("Yes");
    EXPECT_TRUE(yesNo());
}

TEST(MessageBoxTest, NoticeShowsItsTextsAndReturnsOnOk)
{
    const auto seen = pressOnNextModal(Qt::Key_Return);
    HXMessageBox::notify(QMessageBox::Critical, "Open Project", "File \"x\" not found.", "", nullptr);
    EXPECT_EQ(seen->title, "Open Project");
    EXPECT_EQ(seen->text, "File \"x\" not found.");
    EXPECT_TRUE(seen->informativeText.isEmpty());
}

} // namespace
