/*
 * Drives a HotKeyEditor over a real RwQActions set and checks three views of each shortcut against
 * one another: the action itself, its table row and the key field. Tests select a row, type keys
 * into the field and either press Assign or expect the editor to ask first. Typed keys join the
 * current sequence while the field's chord timer runs, so the order and timing of key presses
 * matter. Questions are modal, which is why their answers are set up before the key press that
 * raises them.
 */
#include "UI/UserPreferences/HotKeyEditor.h"

#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QKeyEvent>
#include <QTest>

namespace {

class HotKeyEditorTest : public ::testing::Test {
protected:
    // The body runs after both members are built, so the editor already exists when the default
    // shortcuts are put in place.
    HotKeyEditorTest() { actions.restoreDefaultShortcuts(); }

    KeySequenceEditor& field() { return editor.shortcutArea().field; }
    QPushButton& assign() { return editor.shortcutArea().assign; }
    HotKeyEditor::ActionTable::Item* current() { return editor.actionTable().currentActionItem(); }

    // Selects the row of an action of the shown category.
    void selectRow(const QAction& action)
    {
        // The cast relies on the table's top-level rows all being ActionTable::Item objects. An
        // action outside the shown category matches no row, and the selection stays where it was.
        // The assertion then fails, but it leaves only this helper: the calling test carries on.
        HotKeyEditor::ActionTable& table = editor.actionTable();
        for (int row = 0; row < table.topLevelItemCount(); ++row)
            if (static_cast<HotKeyEditor::ActionTable::Item*>(table.topLevelItem(row))->action() == &action)
                table.setCurrentItem(table.topLevelItem(row));
        ASSERT_EQ(current()->action(), &action);
    }

    // Types one combination after the pause, so it starts a new sequence.
    void typeAfterPause(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A key typed while the timer runs would be appended to the sequence of an earlier call.
        // The extra 100 ms gives the timer room to fire. With no timer running there is nothing to
        // wait for.
        if (field().chordTimerRunning())
            QTest::qWait(KeySequenceEditor::chordInterval + 100);
        QTest::keyClick(&field(), key, modifiers);
    }

    // The editor holds on to these actions, so they must be declared before it: members are built
    // in this order and destroyed in reverse.
    RwQActions actions;
    HotKeyEditor editor {actions};
};

TEST_F(HotKeyEditorTest, OpensOnTheFirstFileActionWithAssignDisabled)
{
    EXPECT_EQ(editor.categories().box.currentText(), "File");
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->action(), &actions.NewProject);
    EXPECT_EQ(editor.actionTable().topLevelItemCount(), int(actions.fileActions().size()));
    EXPECT_FALSE(assign().isEnabled());
    EXPECT_EQ(editor.descriptionArea().text.text(), actions.NewProject.description());
    EXPECT_EQ(editor.actionTable().headerItem()->text(1), "Current Shortcut");
}

TEST_F(HotKeyEditorTest, EachCategoryListsItsActionsAndShowsTheirShortcuts)
{
    for (int index = 0; index < RwQActions::categoryCount; ++index) {
        editor.categories().box.setCurrentIndex(index);
        const std::vector<QAction*> listed = actions.categoryActions(RwQActions::Category(index));
        // This has to be fatal and come before the row checks, since listed.front() needs a list
        // that isn't empty and current() needs a row.
        ASSERT_EQ(editor.actionTable().topLevelItemCount(), int(listed.size())) << index;
        EXPECT_EQ(current()->action(), listed.front()) << index;
    }
    editor.categories().box.setCurrentIndex(0);
    selectRow(actions.Open);
    EXPECT_EQ(current()->text(1), "Ctrl+Shift+O");
    EXPECT_EQ(field().text(), "Ctrl+Shift+O");
    // Open is still selected from above. Had the call refilled the table, the selection would have
    // moved to a category's first action.
    editor.categorySelected(8);
    EXPECT_EQ(current()->action(), &actions.Open) << "an index past the categories changes nothing";
}

TEST_F(HotKeyEditorTest, FreeSequenceIsAssignedWithoutAQuestion)
{
    selectRow(actions.Close);
    typeAfterPause(Qt::Key_F7, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(assign().isEnabled());
    // No answer is armed in this test, so a question raised by the key press would be left open
    // with nothing to close it.
    EXPECT_FALSE(QApplication::activeModalWidget());
    assign().click();
    EXPECT_EQ(actions.Close.shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | int(Qt::Key_F7)));
    EXPECT_EQ(current()->text(1), field().text());
    EXPECT_EQ(actions.actionForShortcut(QKeySequence(Qt::CTRL | Qt::ALT | int(Qt::Key_F7))), &actions.Close);
}

TEST_F(HotKeyEditorTest, TheSelectedActionsOwnSequenceDisablesAssign)
{
    selectRow(actions.Open);
    typeAfterPause(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field().keySequence(), actions.Open.shortcut());
    EXPECT_FALSE(assign().isEnabled());
}

TEST_F(HotKeyEditorTest, AHeldSequenceMovesOnlyAfterReassign)
{
    const QKeySequence openKeys = actions.Open.shortcut();
    selectRow(actions.Close);
    // The answer is armed first because the question opens inside the key press. By the time
    // typeAfterPause returns, the dialog has been seen and closed, and its texts can be read.
    const auto cancelled = clickOnNextModal("Cancel");
    typeAfterPause(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(cancelled->seen);
    EXPECT_EQ(cancelled->text, "Shortcut key Ctrl+Shift+O is currently assigned to :\nOpen Project....");
    EXPECT_EQ(cancelled->informativeText, "Would you like to reassign it?");
    EXPECT_EQ(actions.Open.shortcut(), openKeys);
    EXPECT_TRUE(actions.Close.shortcut().isEmpty());
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_FALSE(assign().isEnabled()) << "assigning now would give two actions one shortcut";

    // Same keys, other answer: Reassign moves the shortcut at once, with no click on Assign. Open
    // loses Ctrl+Shift+O and Close gets it.
    const auto reassigned = clickOnNextModal("Reassign");
    typeAfterPause(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(reassigned->seen);
    EXPECT_TRUE(actions.Open.shortcut().isEmpty());
    EXPECT_EQ(actions.Close.shortcut(), openKeys);
    // Row 1 of the File category is Open, which is no longer the selected row, so the editor has
    // to refresh more than the current item.
    EXPECT_EQ(editor.actionTable().topLevelItem(1)->text(1), "") << "the old owner's cell is emptied";
    EXPECT_EQ(current()->text(1), field().text());
}

// Each row is a list of key presses and the sequence the field should hold after them. For the
// last row, Ctrl+A, B, C, D and E are sent and Ctrl+A, B, C, D remain, because a QKeySequence
// holds at most four combinations.
TEST_F(HotKeyEditorTest, CapturedKeysFollowTheirRules)
{
    const struct {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QKeySequence expected;
    } rows[] = {
        {"modifiers alone add nothing",
         {{Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_Alt, Qt::AltModifier},
          {Qt::Key_Meta, Qt::MetaModifier}, {Qt::Key_J, Qt::ControlModifier}},
         QKeySequence(Qt::CTRL | int(Qt::Key_J))},
        {"the keypad modifier is dropped", {{Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier}},
         QKeySequence(Qt::CTRL | int(Qt::Key_5))},
        {"dead keys add nothing", {{Qt::Key_Dead_Acute, Qt::NoModifier}, {Qt::Key_F2, Qt::NoModifier}},
         QKeySequence(Qt::Key_F2)},
        {"a fifth combination is dropped",
         {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_B, Qt::NoModifier}, {Qt::Key_C, Qt::NoModifier},
          {Qt::Key_D, Qt::NoModifier}, {Qt::Key_E, Qt::NoModifier}},
         QKeySequence(Qt::CTRL | int(Qt::Key_A), Qt::Key_B, Qt::Key_C, Qt::Key_D)},
    };
    // No action holds a shortcut, so no sequence typed here raises the reassign question.
    for (QAction* action : actions.allActions())
        action->setShortcut(QKeySequence());
    for (const auto& row : rows) {
        // Without this pause the first key of a row could be taken as a continuation of the row
        // before it.
        if (field().chordTimerRunning())
            QTest::qWait(KeySequenceEditor::chordInterval + 100);
        field().setKeySequence(QKeySequence());
        // Sent as plain events: the test library has no text for dead keys.
        for (const auto& [key, modifiers] : row.keys) {
            // sendEvent delivers the event before it returns, so the field can be read straight
            // after the loop. The keys of one row follow without a pause and therefore build a
            // single sequence.
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(&field(), &press);
        }
        EXPECT_EQ(field().keySequence(), row.expected) << row.name;
    }
}

TEST_F(HotKeyEditorTest, AKeyAfterThePauseStartsANewSequenceAndDeleteClearsIt)
{
    typeAfterPause(Qt::Key_F3);
    // Once the pause has passed, F4 replaces F3. Without it the field would hold the two-step
    // sequence F3, F4.
    QTest::qWait(KeySequenceEditor::chordInterval + 100);
    QTest::keyClick(&field(), Qt::Key_F4);
    EXPECT_EQ(field().keySequence(), QKeySequence(Qt::Key_F4));
    QTest::qWait(KeySequenceEditor::chordInterval + 100);
    // Backspace empties the field and isn't captured as a key of its own.
    QTest::keyClick(&field(), Qt::Key_Backspace);
    EXPECT_TRUE(field().keySequence().isEmpty());
    EXPECT_TRUE(field().text().isEmpty());
}

TEST_F(HotKeyEditorTest, ReturnInTheFieldAssigns)
{
    selectRow(actions.Close);
    typeAfterPause(Qt::Key_F9, Qt::ShiftModifier);
    // Return follows at once, possibly while the chord timer still runs. The expected shortcut is
    // Shift+F9 alone, so Return must not be added as a second combination.
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_EQ(actions.Close.shortcut(), QKeySequence(Qt::SHIFT | int(Qt::Key_F9)));
}

TEST_F(HotKeyEditorTest, AnEmptySequenceClearsTheSelectedActionsShortcut)
{
    selectRow(actions.Open);
    // An empty sequence is looked up like any other, and the first action without a shortcut
    // counts as its holder. Here that is New Project and not Open, so the selected action isn't
    // the holder and Assign is enabled.
    field().setKeySequence(QKeySequence());
    EXPECT_TRUE(assign().isEnabled()) << "the first action without a shortcut is another one";
    assign().click();
    EXPECT_TRUE(actions.Open.shortcut().isEmpty());

    // Choosing the category again selects its first row, New Project. It is itself the holder of
    // the empty sequence, so there is nothing to assign.
    editor.categorySelected(0);
    ASSERT_EQ(current()->action(), &actions.NewProject);
    field().setKeySequence(QKeySequence());
    EXPECT_FALSE(assign().isEnabled()) << "New Project is the first action without a shortcut";
}

TEST_F(HotKeyEditorTest, SetToDefaultsPutsTheBuiltInShortcutsBack)
{
    // The actions are changed behind the editor's back, one losing its shortcut and one gaining
    // F11. The reset has to undo both and also refresh the table cells.
    actions.Open.setShortcut(QKeySequence());
    actions.Close.setShortcut(QKeySequence(Qt::Key_F11));
    editor.resetToDefaults();
    EXPECT_EQ(actions.Open.shortcut(), QKeySequence("Ctrl+Shift+O"));
    EXPECT_TRUE(actions.Close.shortcut().isEmpty());
    EXPECT_EQ(editor.actionTable().topLevelItem(1)->text(1), "Ctrl+Shift+O");
}

} // namespace
