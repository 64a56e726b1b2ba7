#include "UI/Widgets/SmallWidgets.h"

#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QLineEdit>

namespace {

TEST(SmallWidgetsTest, AskForNameReturnsTheTextOnlyWhenAccepted)
{
    struct Row {
        const char* name;
        std::function<void(QWidget&)> answer;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {"accepted as proposed", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, QString("Frag[0001]")},
        {"cancelled", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, std::nullopt},
        {"cleared and accepted",
         [](QWidget& w) {
             w.findChild<QLineEdit*>()->clear();
             QTest::keyClick(&w, Qt::Key_Return);
         },
         QString("")},
    };
    for (const Row& row : rows) {
        const auto seen = answerNextModal(row.answer);
        EXPECT_EQ(CreateNewSequenceDialog::askForName("Frag[0001]", nullptr), row.expected) << row.name;
        EXPECT_EQ(seen->title, "Create New Sequence") << row.name;
    }
    CreateNewSequenceDialog dialog("x", nullptr);
    EXPECT_EQ(dialog.width(), 350);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST(SmallWidgetsTest, ElidedLabelShortensToItsWidthAndAsksForTheWholeText)
{
    const QString text = "A rather long project name that does not fit";
    ElidedLabel label(text, Qt::ElideRight);
    EXPECT_TRUE(label.text().isEmpty()) << "nothing shown before the first resize";
    EXPECT_EQ(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(text));
    label.show();
    label.resize(80, 20);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.startsWith(label.text().chopped(1)));
    const int narrowLength = label.text().size();
    label.resize(200, 20);
    EXPECT_GT(label.text().size(), narrowLength);
    label.resize(2000, 20);
    EXPECT_EQ(label.text(), text);
    label.setFullText("short");
    EXPECT_EQ(label.text(), "short");
}

TEST(SmallWidgetsTest, HidableContentsSwapKeepsTheFirstAlive)
{
    QWidget owner;
    HidableContentsWidget hidable(&owner);
    EXPECT_FALSE(hidable.contentsShown());
    auto* first = new QWidget(&owner);
    auto* second = new QWidget(&owner);
    hidable.setContents(first);
    hidable.setContentsHidden(false);
    EXPECT_TRUE(hidable.contentsShown());
    hidable.setContents(second);
    EXPECT_TRUE(hidable.contentsShown());
    EXPECT_EQ(second->parentWidget(), &hidable);
    EXPECT_NE(first->parent(), nullptr) << "the first stays alive with a parent";
    hidable.setContentsHidden(true);
    EXPECT_FALSE(hidable.contentsShown());
}

} // namespace
