/*
 * Turns key presses into shortcuts and gives them to commands. Choosing a category fills the
 * table, whose new current row goes to actionSelected, which shows its shortcut and moves the
 * focus to the key field. Each sequence captured there is signalled to checkKeySequence, which
 * looks for a command that already holds it and decides whether Assign may be used.
 * assignKeySequence then writes to the action and to the row. The table holds copies of the
 * shortcut texts, so code that changes an action's shortcut must also update its row if that is
 * shown.
 */
#include "UI/UserPreferences/HotKeyEditor.h"

#include "UI/Application/RwQActions.h"
#include "UI_Common/QtConnector.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// Keys that never become part of a shortcut: modifiers pressed alone, and keys that compose
// text or have no code of their own.
bool isIgnoredKey(int key)
{
    switch (key) {
    case Qt::Key_Clear:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Direction_L:
    case Qt::Key_Direction_R:
    case Qt::Key_MediaLast:
    case Qt::Key_unknown:
        return true;
    default:
        // The range from Key_Multi_key to Key_Dead_Horn holds the compose, input method and dead
        // accent keys; codes beyond Key_Printer are dropped as a whole.
        return key > Qt::Key_Printer || (key >= Qt::Key_Multi_key && key <= Qt::Key_Dead_Horn);
    }
}

// A QKeySequence cannot be appended to, so a longer one is built from the old combinations plus
// the new one. Four is the most it holds; a full sequence comes back unchanged.
QKeySequence extendedSequence(const QKeySequence& sequence, int combination)
{
    switch (sequence.count()) {
    case 0: return QKeySequence(combination);
    case 1: return QKeySequence(sequence[0], combination);
    case 2: return QKeySequence(sequence[0], sequence[1], combination);
    case 3: return QKeySequence(sequence[0], sequence[1], sequence[2], combination);
    default: return sequence;
    }
}

} // namespace

KeySequenceEditor::KeySequenceEditor(QWidget* parent) : QLineEdit(parent), chordTimer(this)
{
    chordTimer.setSingleShot(true);
    chordTimer.setInterval(chordInterval);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// The captured sequence and the text are both set before the signal, because checkKeySequence can
// go straight on to assignKeySequence, which reads both.
void KeySequenceEditor::setKeySequence(const QKeySequence& sequence)
{
    captured = sequence;
    setText(sequence.toString(QKeySequence::NativeText));
    emit keySequenceChanged(sequence);
}

bool KeySequenceEditor::event(QEvent* event)
{
    // While the field has the focus, the keys typed are the shortcut being made, not commands.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::InputMethod) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void KeySequenceEditor::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (chordTimer.isActive())
            QLineEdit::keyPressEvent(event);
        else
            setKeySequence(QKeySequence());
        return;
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An ignored key event goes on to the parent widget, so Return reaches
        // HotKeyEditor::keyPressEvent and works as Assign instead of being captured.
        event->ignore();
        return;
    default:
        break;
    }
    if (isIgnoredKey(key))
        return;
    // Key and modifiers share one integer: Ctrl+S is 0x53 | 0x04000000 = 0x04000053. Without the
    // keypad flag, a digit on the keypad gives the same shortcut as the one in the top row.
    const int combination = key | int(event->modifiers() & ~Qt::KeypadModifier);
    // A key after the pause starts a new sequence; within it, it adds to the one being typed.
    const QKeySequence base = chordTimer.isActive() ? captured : QKeySequence();
    // Must come after base is chosen, or the timer would be running at that test and no sequence
    // would ever start anew. With Ctrl+K at 0 ms, Ctrl+C at 600 ms extends it to two combinations,
    // while a key at 2000 ms, 1400 ms later, begins a new one. A fifth key in time is dropped but
    // still restarts the wait.
    chordTimer.start();
    if (base.count() >= 4)
        return;
    setKeySequence(extendedSequence(base, combination));
}

HotKeyEditor::Categories::Categories() : label(QCoreApplication::translate("HotKeyEditor", "&Category:"))
{
    label.setBuddy(&box);
    // categorySelected casts the item's index to RwQActions::Category, so the order here must
    // follow that enum.
    box.addItems({QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Select"), QStringLiteral("Contig"),
                  QStringLiteral("Sequence"), QStringLiteral("View"), QStringLiteral("Window"),
                  QStringLiteral("Help")});
    addWidget(&label);
    addWidget(&box);
    addStretch();
}

HotKeyEditor::ActionTable::Item::Item(QAction* action) : itemAction(action)
{
    const auto* named = qobject_cast<RwQAction*>(action);
    setText(0, named ? named->name() : action->text());
    setText(1, action->shortcut().toString(QKeySequence::PortableText));
}

HotKeyEditor::ActionTable::ActionTable()
{
    setColumnCount(2);
    // Both headers are translated as one string, so a translation has to keep the line break
    // between them.
    setHeaderLabels(QCoreApplication::translate("HotKeyEditor", "Action\nCurrent Shortcut").split(QLatin1Char('\n')));
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    const int shortcutWidth = fontMetrics().horizontalAdvance(QStringLiteral("Current Shortcut"));
    setColumnWidth(0, 410 - shortcutWidth);
    // The second column takes what the first left of 410 pixels: if the header text is 110 wide,
    // the columns get 300 and 110.
    setColumnWidth(1, 410 - columnWidth(0));
}

void HotKeyEditor::ActionTable::setActions(const std::vector<QAction*>& actions)
{
    clear();
    for (QAction* action : actions)
        addTopLevelItem(new Item(action));
    // Making the first row current is what triggers actionSelected. With no actions,
    // topLevelItem(0) is null and no row is current.
    setCurrentItem(topLevelItem(0));
}

void HotKeyEditor::ActionTable::clearShortcutText(const QAction* action)
{
    // The action may belong to a category not shown now; then no row matches and nothing needs
    // clearing.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        auto* item = static_cast<Item*>(topLevelItem(row));
        if (item->action() == action) {
            item->setText(1, QString());
            return;
        }
    }
}

HotKeyEditor::DescriptionArea::DescriptionArea()
    : QGroupBox(QCoreApplication::translate("HotKeyEditor", "Description"))
    , text(QStringLiteral("Some description"))
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addWidget(&text);
    text.setAttribute(Qt::WA_MacSmallSize);
    text.setMinimumHeight(text.fontMetrics().height());
}

HotKeyEditor::ShortcutArea::ShortcutArea()
    : label(QCoreApplication::translate("HotKeyEditor", "&Shortcut Key:"))
    , assign(QCoreApplication::translate("HotKeyEditor", "Assi&gn"))
{
    label.setBuddy(&field);
    assign.setDefault(true);
    assign.setAutoDefault(true);
    addWidget(&label);
    addWidget(&field);
    addWidget(&assign);
}

HotKeyEditor::HotKeyEditor(RwQActions& actions, QWidget* parent)
    : ResetableWidget(parent)
    , actions(actions)
    , layout(this)
{
    layout.setContentsMargins(20, 0, 20, 20);
    layout.addLayout(&categoryRow);
    layout.addWidget(&table, 1);
    layout.addWidget(&description);
    layout.addLayout(&shortcut);
    checked_connect(&table, SIGNAL(currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)), this,
                    SLOT(actionSelected(QTreeWidgetItem*)));
    checked_connect(&categoryRow.box, SIGNAL(currentIndexChanged(int)), this, SLOT(categorySelected(int)));
    checked_connect(&shortcut.field, SIGNAL(keySequenceChanged(const QKeySequence&)), this,
                    SLOT(checkKeySequence(const QKeySequence&)));
    checked_connect(&shortcut.assign, SIGNAL(pressed()), this, SLOT(assignKeySequence()));
    setFocusProxy(&table);
    // Comes after the connections so that selecting the first row already fills the field and the
    // description. The box chose its first item, File, before it was connected, so the table must
    // be filled by hand.
    table.setActions(actions.fileActions());
}

void HotKeyEditor::categorySelected(int index)
{
    if (index < 0 || index >= RwQActions::categoryCount)
        return;
    table.setActions(actions.categoryActions(RwQActions::Category(index)));
}

void HotKeyEditor::actionSelected(QTreeWidgetItem* item)
{
    // The setText calls below change only what the field shows; its captured sequence may still be
    // the one typed for an earlier row. Assign therefore stays off until checkKeySequence has seen
    // a new sequence.
    shortcut.assign.setEnabled(false);
    if (!item) {
        shortcut.field.setText(QString());
        description.text.setText(QString());
        return;
    }
    shortcut.field.setFocus();
    shortcut.field.setText(item->text(1));
    const auto* action = qobject_cast<RwQAction*>(static_cast<ActionTable::Item*>(item)->action());
    description.text.setText(action ? action->description() : QString());
}

void HotKeyEditor::checkKeySequence(const QKeySequence& sequence)
{
    QAction* owner = actions.actionForShortcut(sequence);
    const ActionTable::Item* current = table.currentActionItem();
    QAction* selected = current ? current->action() : nullptr;
    // A free sequence has no owner, which differs from the selected action, so Assign is enabled.
    // If the selected action already holds the sequence, there is nothing to assign and it is
    // disabled.
    shortcut.assign.setEnabled(owner != selected);
    if (sequence.isEmpty() || !owner || owner == selected)
        return;

    const auto* named = qobject_cast<RwQAction*>(owner);
    QMessageBox question(QMessageBox::Warning, tr("Readweaver"),
                         tr("Shortcut key %1 is currently assigned to :\n%2.")
                             .arg(sequence.toString(QKeySequence::PortableText), named ? named->name() : owner->text()),
                         QMessageBox::NoButton, this);
    question.setInformativeText(tr("Would you like to reassign it?"));
    QPushButton* reassign = question.addButton(tr("Reassign"), QMessageBox::AcceptRole);
    question.addButton(QMessageBox::Cancel);
    question.setDefaultButton(reassign);
    question.exec();
    if (question.clickedButton() == reassign) {
        // The old owner gives up the shortcut before the new one takes it, so two actions never
        // hold it at once.
        owner->setShortcut(QKeySequence());
        table.clearShortcutText(owner);
        assignKeySequence();
        return;
    }
    shortcut.field.setText(QString());
    // Assigning now would give the sequence to a second action, and an ambiguous shortcut
    // triggers neither.
    shortcut.assign.setEnabled(false);
}

void HotKeyEditor::assignKeySequence()
{
    ActionTable::Item* current = table.currentActionItem();
    if (!current)
        return;
    current->action()->setShortcut(shortcut.field.keySequence());
    current->setText(1, shortcut.field.text());
}

void HotKeyEditor::resetToDefaults()
{
    // The actions change first; reloading the category then rebuilds the rows from them and
    // selects the first row again.
    actions.restoreDefaultShortcuts();
    categorySelected(categoryRow.box.currentIndex());
}

void HotKeyEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        shortcut.assign.click();
}

QString HotKeyPreferencesPanel::title() const { return QCoreApplication::translate("HotKeyPreferencesPanel", "Keyboard"); }
