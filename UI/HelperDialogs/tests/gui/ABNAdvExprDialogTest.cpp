// The name-parsing expression dialog: its starting rule, the preview of the project's names
// (limits, columns, order) and the refusal of expressions that do not compile.
#include "UI/HelperDialogs/ABNAdvExprDialog.h"

#include "Model/ABNParams.h"
#include "Model/ProjectContents.h"
#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestApplication.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<QStringList>;

// Flattens the preview into one string list per top-level item. Each list has as many entries as
// the tree has columns at that moment, so a name with fewer handles ends in empty strings and a
// lost or extra column makes the comparison fail. An empty tree gives an empty result.
Rows previewRows(QTreeWidget& tree)
{
    Rows rows;
    for (int index = 0; index < tree.topLevelItemCount(); ++index) {
        QStringList texts;
        for (int column = 0; column < tree.columnCount(); ++column)
            texts << tree.topLevelItem(index)->text(column);
        rows.push_back(texts);
    }
    return rows;
}

// Each test fills parameters and project first, then calls open(), then works on the dialog
// through its own widgets. The dialog is given the addresses of both members, so a test can look
// at parameters afterwards to see what was written back.
class ABNAdvExprDialogTest : public ::testing::Test {
protected:
    void addNames(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            project.newSequence(name);
    }

    // Builds a new dialog from the present state of parameters and project. The reference it
    // returns ends with the next open() or dialog.reset(). The wait for activation matters because
    // QApplication::focusWidget() is null while no window of the program is active.
    ABNAdvExprDialog& open()
    {
        dialog = std::make_unique<ABNAdvExprDialog>(&project, &parameters, nullptr);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    // Types the rule and presses Preview as a user would.
    void preview(const QString& expression, bool isDelimiter)
    {
        // Needs an earlier open(), since dialog is null until then. setText replaces the whole old
        // rule, so calls can follow one another without clearing the field.
        dialog->expressionField().setText(expression);
        dialog->delimiterBox().setChecked(isDelimiter);
        QTest::mouseClick(&dialog->previewButton(), Qt::LeftButton);
    }

    // Declared before dialog so that they outlive it: members are destroyed in reverse order, and
    // the dialog was built with pointers to both.
    HXModel::ABNParams parameters;
    HXModel::ProjectContents project;
    std::unique_ptr<ABNAdvExprDialog> dialog;
};

TEST_F(ABNAdvExprDialogTest, TheWindowStartsWithTheCurrentRuleSelectedAndAnEmptyPreview)
{
    // Delimiters 0, 7 and 10 stand for fixed characters and bring their own expression, shown as a
    // checked delimiter. Number 11 shows the stored expression with its own flag. The period
    // appears as \. because a bare period in a regular expression matches any character.
    const struct {
        const char* name;
        unsigned delimiter;
        HXModel::AdvancedExpression expression;
        QString text;
        bool checked;
    } rows[] = {
        {"underscore", 0, {}, "_", true},
        {"period", 7, {}, "\\.", true},
        {"space", 10, {}, " ", true},
        {"advanced, groups", 11, {"(.*)-(.*)", false}, "(.*)-(.*)", false},
        {"advanced, delimiter", 11, {"[_.]", true}, "[_.]", true},
    };
    for (const auto& row : rows) {
        // Starts each pass from fresh parameters, so the rule of the row before cannot show
        // through.
        parameters = HXModel::ABNParams();
        parameters.setExpression(row.expression);
        // For the first three rows the text expected in the field comes from this delimiter, not
        // from the default expression set just before it.
        parameters.setDelimiter(row.delimiter);
        ABNAdvExprDialog& d = open();
        EXPECT_EQ(d.windowTitle(), "Advanced Expression for Name Parsing");
        EXPECT_TRUE(d.isSizeGripEnabled());
        EXPECT_EQ(d.expressionField().text(), row.text) << row.name;
        // The whole rule is selected and has the focus, so the first key typed replaces it.
        EXPECT_EQ(d.expressionField().selectedText(), row.text) << row.name;
        EXPECT_EQ(QApplication::focusWidget(), &d.expressionField()) << row.name;
        EXPECT_EQ(d.delimiterBox().isChecked(), row.checked) << row.name;
        EXPECT_EQ(d.previewTree().columnCount(), 8);
        EXPECT_EQ(d.previewTree().headerItem()->text(7), "Handle8");
        EXPECT_EQ(d.previewTree().topLevelItemCount(), 0);
        EXPECT_GE(d.previewTree().width(), 400);
        EXPECT_EQ(d.previewTree().selectionMode(), QAbstractItemView::NoSelection);
        // Closes the window before parameters is assigned again for the next row, as the dialog
        // still points to it.
        dialog.reset();
    }
}

TEST_F(ABNAdvExprDialogTest, AStoredExpressionThatNoLongerCompilesStartsEmptyAndIsReported)
{
    // The message list is static and may hold reports from earlier tests. Without clearing it the
    // count of one below would depend on the order of the tests.
    RecordingAssertReporter::messages().clear();
    // A lone opening parenthesis is an unclosed group, so it cannot compile. Delimiter 11 is what
    // makes the dialog take up this stored expression.
    parameters.setExpression({"(", false});
    parameters.setDelimiter(11);
    ABNAdvExprDialog& d = open();
    EXPECT_EQ(d.expressionField().text(), "");
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(RecordingAssertReporter::messages().size(), 1u);
    EXPECT_EQ(RecordingAssertReporter::messages()[0], "ABNHandleExtractor expression is not valid");
}

TEST_F(ABNAdvExprDialogTest, PreviewSplitsTheProjectNamesByTheTypedRule)
{
    // The names cover three pieces, no separator at all, a dash, ten pieces (two more than the
    // eight handles) and a capital that sorts after another capital but before the small letters.
    addNames({"A_B_C", "X", "ab-cd", "abcd", "p_q_r_s_t_u_v_w_x_y", "Zed_9"});
    // With "_" the names X, ab-cd and abcd yield no row, and p_q_r_s_t_u_v_w_x_y stops at w, the
    // eighth piece. That row needs eight columns, so A_B_C is padded with five empty strings. Zed
    // comes before p because capitals have lower character codes. With "-" or two groups one name
    // matches, and two columns remain.
    const struct {
        const char* name;
        QString expression;
        bool isDelimiter;
        Rows expected;
    } rows[] = {
        {"underscore delimiter",
         "_",
         true,
         {{"A", "B", "C", "", "", "", "", ""},
          {"Zed", "9", "", "", "", "", "", ""},
          {"p", "q", "r", "s", "t", "u", "v", "w"}}},
        {"two groups", "(.*)-(.*)", false, {{"ab", "cd"}}},
        {"one group gives no handles", "(.*)", false, {}},
        {"dash delimiter", "-", true, {{"ab", "cd"}}},
    };
    ABNAdvExprDialog& d = open();
    for (const auto& row : rows) {
        preview(row.expression, row.isDelimiter);
        EXPECT_EQ(previewRows(d.previewTree()), row.expected) << row.name;
        // When no name yields handles the tree has eight columns again. The test for empty also
        // keeps front() from being called on an empty vector.
        EXPECT_EQ(d.previewTree().columnCount(), row.expected.empty() ? 8 : row.expected.front().size()) << row.name;
        EXPECT_EQ(d.previewTree().headerItem()->text(0), "Handle1") << row.name;
        EXPECT_EQ(d.focusWidget(), d.okButton()) << row.name;
    }
    // Narrows the tree to two columns and then widens it to eight, so the titles of columns 3 to 8
    // have to be set anew.
    preview("(.*)-(.*)", false);
    EXPECT_EQ(d.previewTree().headerItem()->text(1), "Handle2");
    preview("_", true);
    EXPECT_EQ(d.previewTree().headerItem()->text(7), "Handle8") << "widening again titles every column";

    // A click on a column's title fits the column to its contents again.
    QHeaderView* header = d.previewTree().header();
    // The preview just made has fitted the columns, so this width is the one the click must bring
    // back.
    const int fitted = d.previewTree().columnWidth(1);
    // At 30 pixels the column is narrower than its fitted width, and the click 15 pixels in lands
    // in the middle of the title, away from the edges where a header takes a drag as resizing.
    d.previewTree().setColumnWidth(1, 30);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 15, header->height() / 2));
    EXPECT_EQ(d.previewTree().columnWidth(1), fitted);
    EXPECT_EQ(parameters, HXModel::ABNParams()) << "Preview changes no parameter";
}

TEST_F(ABNAdvExprDialogTest, PreviewShowsAtMostFiveHundredRowsSortedByTheFirstHandle)
{
    // The 300 names without an underscore go in first. If they counted towards the limit of 500,
    // just 200 of the Clone names would still fit and the row count below would be 200.
    std::vector<std::string> names;
    for (int index = 0; index < 300; ++index)
        names.push_back("nothing to cut " + std::to_string(index));
    // Added from 600 down to 1, so the rows come out in rising order by sorting and not by the
    // order of entry.
    for (int index = 600; index > 0; --index)
        names.push_back("Clone" + std::to_string(index) + "_F");
    addNames(names);
    ABNAdvExprDialog& d = open();
    EXPECT_EQ(d.sampleNames().size(), 900);
    preview("_", true);
    const Rows rows = previewRows(d.previewTree());
    ASSERT_EQ(rows.size(), 500u) << "names without handles do not use up the limit";
    EXPECT_EQ(d.previewTree().columnCount(), 2);
    // The comparison is by text, not by number: Clone10 comes before Clone2.
    for (std::size_t index = 1; index < rows.size(); ++index)
        EXPECT_LE(rows[index - 1][0], rows[index][0]) << "row " << index;
}

TEST_F(ABNAdvExprDialogTest, AnEmptyProjectEmptiesThePreviewAndKeepsItsColumns)
{
    ABNAdvExprDialog& d = open();
    EXPECT_TRUE(d.sampleNames().isEmpty());
    preview("_", true);
    EXPECT_EQ(d.previewTree().topLevelItemCount(), 0);
    EXPECT_EQ(d.previewTree().columnCount(), 8);
}

TEST_F(ABNAdvExprDialogTest, InvalidExpressionsAreRefusedByPreviewAndOk)
{
    addNames({"A_B"});
    // An empty pattern would compile as a regular expression, but the dialog refuses it just like
    // the unclosed group.
    for (const QString& bad : {QString(), QStringLiteral("(")}) {
        ABNAdvExprDialog& d = open();
        preview("_", true);
        // One row from A_B has to be there, or the later check that a refused preview keeps the
        // last result would prove nothing.
        ASSERT_EQ(d.previewTree().topLevelItemCount(), 1);
        d.expressionField().setText(bad);
        for (QPushButton* button : {&d.previewButton(), d.okButton()}) {
            // Set up before the click, because the message is modal: the click does not return
            // until something has answered it.
            auto seen = pressOnNextModal(Qt::Key_Return);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_TRUE(seen->seen) << bad.toStdString();
            EXPECT_EQ(seen->title, "Readweaver");
            EXPECT_EQ(seen->text, "You have entered an invalid regular expression.  Please delete or correct it "
                                  "before continuing.");
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        }
        EXPECT_EQ(d.previewTree().topLevelItemCount(), 1) << "a refused preview keeps the last one";
        // A valid preview and two refusals have gone before, and after Escape the caller's
        // parameters must still equal the defaults.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(parameters, HXModel::ABNParams());
        dialog.reset();
    }
}

TEST_F(ABNAdvExprDialogTest, OkStoresTheTypedRuleAsTheAdvancedExpression)
{
    // Both values of the flag are tried, so a dialog that stored a fixed value would fail one of
    // the passes.
    for (const bool isDelimiter : {true, false}) {
        parameters = HXModel::ABNParams();
        ABNAdvExprDialog& d = open();
        d.expressionField().setText("x");
        d.delimiterBox().setChecked(isDelimiter);
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // OK does not look for a matching entry in the list of fixed delimiters; whatever was
        // typed is stored under number 11.
        EXPECT_EQ(parameters.delimiter(), 11u) << "even a single plain character";
        EXPECT_EQ(parameters.expression().text, "x");
        EXPECT_EQ(parameters.expression().isDelimiter, isDelimiter);
        dialog.reset();
    }
}

} // namespace
