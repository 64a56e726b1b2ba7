// The assemble-by-name settings dialog driven through its controls: the delimiter list and
// "Define...", the exclusive handle buttons with the active handle label, and what OK and Cancel
// leave in the caller's parameters.
#include "UI/HelperDialogs/ABNParametersDialog.h"

#include "Model/ProjectContents.h"
#include "UI/HelperDialogs/ABNAdvExprDialog.h"
#include "UI/Widgets/SmallWidgets.h"
#include "UI_Common/tests/ModalAnswer.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog edits a working copy, which the tests read through workingCopy() while it is open.
// The fixture's parameters show what was there before and, after OK, what was stored.
class ABNParametersDialogTest : public ::testing::Test {
protected:
    ABNParametersDialog& open()
    {
        // The old dialog is destroyed only after the new one has been built, so tests that open
        // several in a loop call dialog.reset() at the end of each pass.
        dialog = std::make_unique<ABNParametersDialog>(&project, &parameters, nullptr);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    // Both are handed to the dialog by address and therefore stand before it, which makes them
    // outlive it.
    HXModel::ABNParams parameters;
    HXModel::ProjectContents project;
    std::unique_ptr<ABNParametersDialog> dialog;
};

TEST_F(ABNParametersDialogTest, ANewParameterSetOpensOnUnderscoreAndHandleOneWithItsNameSelected)
{
    ABNParametersDialog& d = open();
    EXPECT_EQ(d.windowTitle(), "Assemble by Name Settings");
    EXPECT_FALSE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    // Eleven fixed delimiters, 0 to 10, and the advanced entry at 11. The index in the list is the
    // delimiter number that the parameters store.
    ASSERT_EQ(d.delimiterBox().count(), 12);
    EXPECT_EQ(d.delimiterBox().maxVisibleItems(), 12);
    EXPECT_EQ(d.delimiterBox().itemText(10), "'  ' - Space");
    EXPECT_EQ(d.delimiterBox().itemText(11), "Advanced Expression...");
    EXPECT_EQ(d.delimiterBox().currentText(), "_ - Underscore");
    EXPECT_FALSE(d.defineButton().isEnabled());
    // Asserted because the checks that follow index rows 0 to 7.
    ASSERT_EQ(d.handleRows().size(), 8u);
    EXPECT_TRUE(d.handleRows()[0]->isActive());
    EXPECT_EQ(d.handleRows()[0]->radioButton().text(), "1:");
    EXPECT_EQ(d.handleRows()[7]->radioButton().text(), "8:");
    // The label counts handles from 1 while the parameters count from 0, so active handle 0 reads
    // "1 - Handle1".
    EXPECT_EQ(d.activeHandleLabel().fullText(), "Active Handle: 1 - Handle1");
    // alignment() also carries the vertical flags; the mask leaves the horizontal part to compare.
    EXPECT_EQ(d.activeHandleLabel().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(QApplication::focusWidget(), &d.handleRows()[0]->nameField());
    EXPECT_EQ(d.handleRows()[0]->nameField().selectedText(), "Handle1");
    // Two columns: handle i in row i / 2, column i % 2.
    const auto position = [&d](int index) { return d.handleRows()[std::size_t(index)]->mapTo(&d, QPoint(0, 0)); };
    // Positions are taken in dialog coordinates, since each row's own position is relative to its
    // parent. Handles 0 and 1 share a line, and 2 starts the next line under 0.
    EXPECT_EQ(position(0).y(), position(1).y());
    EXPECT_LT(position(0).x(), position(1).x());
    EXPECT_EQ(position(0).x(), position(2).x());
    EXPECT_LT(position(0).y(), position(2).y());
    EXPECT_EQ(position(6).y(), position(7).y());
}

TEST_F(ABNParametersDialogTest, AdvancedExpressionEnablesDefineAndKeepsTheCurrentRule)
{
    ABNParametersDialog& d = open();
    // Choosing the advanced entry changes the delimiter number but carries over the underscore
    // rule, so the user starts from what was in force instead of from nothing.
    d.delimiterBox().setCurrentIndex(11);
    EXPECT_TRUE(d.defineButton().isEnabled());
    EXPECT_EQ(d.workingCopy().delimiter(), 11u);
    EXPECT_EQ(d.workingCopy().expression().text, "_");

    // Registered before the click on "Define...", which blocks in the modal dialog until this
    // function has closed it.
    auto seen = answerNextModal([](QWidget& modal) {
        auto* expression = qobject_cast<ABNAdvExprDialog*>(&modal);
        // The cast is null for a window of another class; the assertion then leaves this function
        // before the pointer is used.
        ASSERT_NE(expression, nullptr);
        EXPECT_EQ(expression->expressionField().text(), "_");
        EXPECT_TRUE(expression->delimiterBox().isChecked());
        expression->reject();
    });
    QTest::mouseClick(&d.defineButton(), Qt::LeftButton);
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, "Advanced Expression for Name Parsing");
    // After the expression dialog closes, even by Cancel, the focus is on OK, so Return accepts
    // the settings.
    EXPECT_EQ(d.focusWidget(), d.okButton());

    // Going back to a fixed delimiter replaces the expression at once and switches "Define..." off
    // again.
    d.delimiterBox().setCurrentIndex(7);
    EXPECT_FALSE(d.defineButton().isEnabled());
    EXPECT_EQ(d.workingCopy().expression().text, "\\.") << "the period is escaped";
    EXPECT_TRUE(d.workingCopy().expression().isDelimiter);
}

TEST_F(ABNParametersDialogTest, TheLabelFollowsTheCheckedHandleAndItsTyping)
{
    ABNParametersDialog& d = open();
    ABNHandleWidget& first = *d.handleRows()[0];
    ABNHandleWidget& third = *d.handleRows()[2];
    first.nameField().setFocus();
    // Selecting everything makes the typed text replace Handle1 rather than add to it.
    first.nameField().selectAll();
    QTest::keyClicks(&first.nameField(), "Clone");
    EXPECT_EQ(d.activeHandleLabel().fullText(), "Active Handle: 1 - Clone") << "typing the active name";
    third.nameField().setFocus();
    // Nothing is selected by the test here, so the letter is added to the name, and handle 3 reads
    // Handle3x once it becomes active.
    QTest::keyClicks(&third.nameField(), "x");
    EXPECT_EQ(d.activeHandleLabel().fullText(), "Active Handle: 1 - Clone") << "another handle's name";

    // Checking the button of handle 3 releases handle 1, and the label picks up the name typed
    // while handle 3 was still inactive.
    QTest::mouseClick(&third.radioButton(), Qt::LeftButton);
    EXPECT_TRUE(third.isActive());
    EXPECT_FALSE(first.isActive()) << "the handle buttons are exclusive";
    EXPECT_EQ(d.activeHandleLabel().fullText(), "Active Handle: 3 - Handle3x");
}

TEST_F(ABNParametersDialogTest, OkStoresNamesHandleDelimiterAndExpressionCancelStoresNothing)
{
    // The same edits are made twice, first dropped by Escape and then stored by OK, so the way of
    // closing is the sole difference between the passes.
    for (const bool accept : {false, true}) {
        parameters = HXModel::ABNParams();
        ABNParametersDialog& d = open();
        d.handleRows()[3]->nameField().setText("Well");
        // The cleared name tests that an empty field is kept as such and not replaced by the
        // default Handle7.
        d.handleRows()[6]->nameField().clear();
        QTest::mouseClick(&d.handleRows()[3]->radioButton(), Qt::LeftButton);
        // "Define..." is disabled for the fixed delimiters, so the advanced entry has to be chosen
        // before the button can be clicked.
        d.delimiterBox().setCurrentIndex(11);
        auto defined = answerNextModal([](QWidget& modal) {
            auto* expression = qobject_cast<ABNAdvExprDialog*>(&modal);
            ASSERT_NE(expression, nullptr);
            expression->expressionField().setText("(\\w+)-(\\w+)");
            expression->delimiterBox().setChecked(false);
            // OK in the inner dialog writes into this dialog's working copy, not into the caller's
            // parameters; the Escape pass below proves it.
            expression->okButton()->click();
        });
        QTest::mouseClick(&d.defineButton(), Qt::LeftButton);
        // If the expression dialog did not appear, the edits never happened and the checks below
        // would mislead.
        ASSERT_TRUE(defined->seen);
        EXPECT_EQ(d.workingCopy().expression().text, "(\\w+)-(\\w+)");
        if (accept)
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
        else
            QTest::keyClick(&d, Qt::Key_Escape);
        if (!accept) {
            EXPECT_EQ(parameters, HXModel::ABNParams()) << "Cancel drops what the expression dialog changed";
        } else {
            EXPECT_EQ(parameters.handleNames()[3], "Well");
            EXPECT_EQ(parameters.handleNames()[6], "") << "an empty name is stored empty";
            // Row index 3 is the button labelled "4:"; the stored value counts from 0.
            EXPECT_EQ(parameters.activeHandle(), 3);
            EXPECT_EQ(parameters.delimiter(), 11u);
            EXPECT_EQ(parameters.expression().text, "(\\w+)-(\\w+)");
            EXPECT_FALSE(parameters.expression().isDelimiter);
        }
        dialog.reset();
    }
}

TEST_F(ABNParametersDialogTest, StoredChoicesAreShownAndADelimiterChoiceIsStored)
{
    // The delimiter, the active handle and its name are set away from their defaults, so the
    // checks cannot pass on a dialog that ignores the stored values.
    parameters.setDelimiter(9);
    parameters.setActiveHandle(6);
    parameters.setHandleName(6, "Primer");
    ABNParametersDialog& d = open();
    EXPECT_EQ(d.delimiterBox().currentText(), "/ - Slash");
    EXPECT_FALSE(d.defineButton().isEnabled());
    EXPECT_TRUE(d.handleRows()[6]->isActive());
    // Active handle 6 is shown as 7, together with its stored name.
    EXPECT_EQ(d.activeHandleLabel().fullText(), "Active Handle: 7 - Primer");
    // Choosing entry 4 sets both the number and the matching expression, a plain dash; the active
    // handle, which was not touched, comes back as 6.
    d.delimiterBox().setCurrentIndex(4);
    d.okButton()->click();
    EXPECT_EQ(parameters.delimiter(), 4u);
    EXPECT_EQ(parameters.expression().text, "-");
    EXPECT_EQ(parameters.activeHandle(), 6);
}

} // namespace
