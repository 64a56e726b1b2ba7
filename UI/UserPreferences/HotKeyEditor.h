// The "Keyboard" page of the preferences: pick a category, pick a command, type a shortcut of up
// to four key combinations and assign it. A shortcut another command holds is taken from it only
// after a question. Shortcuts live in the actions themselves, so an assignment works at once.
#pragma once

#include "UI/UserPreferences/UserPreferencesDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

class QAction;
class RwQActions;

// A field that shows the key combinations pressed in it instead of text. Combinations pressed
// within a second of the previous one extend the sequence (up to four); a later one starts anew.
class KeySequenceEditor : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int chordInterval = 1000;

    explicit KeySequenceEditor(QWidget* parent = nullptr);

    void setKeySequence(const QKeySequence& sequence);
    const QKeySequence& keySequence() const { return captured; }
    bool chordTimerRunning() const { return chordTimer.isActive(); }

signals:
    void keySequenceChanged(const QKeySequence& value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer chordTimer;
    QKeySequence captured;
};

class HotKeyEditor : public ResetableWidget {
    Q_OBJECT

public:
    class Categories : public QHBoxLayout {
    public:
        Categories();
        QLabel label;
        QComboBox box;
    };

    class ActionTable : public QTreeWidget {
    public:
        class Item : public QTreeWidgetItem {
        public:
            explicit Item(QAction* action);
            QAction* action() const { return itemAction; }

        private:
            QAction* itemAction;
        };

        ActionTable();
        void setActions(const std::vector<QAction*>& actions);
        void clearShortcutText(const QAction* action);
        Item* currentActionItem() const { return static_cast<Item*>(currentItem()); }
    };

    class DescriptionArea : public QGroupBox {
    public:
        DescriptionArea();
        QLabel text;
    };

    class ShortcutArea : public QHBoxLayout {
    public:
        ShortcutArea();
        QLabel label;
        KeySequenceEditor field;
        QPushButton assign;
    };

    HotKeyEditor(RwQActions& actions, QWidget* parent = nullptr);

    Categories& categories() { return categoryRow; }
    ActionTable& actionTable() { return table; }
    DescriptionArea& descriptionArea() { return description; }
    ShortcutArea& shortcutArea() { return shortcut; }

public slots:
    void categorySelected(int index);
    void actionSelected(QTreeWidgetItem* item);
    void checkKeySequence(const QKeySequence& sequence);
    void assignKeySequence();
    // Puts the built-in shortcuts back on every action and shows them.
    void resetToDefaults() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RwQActions& actions;
    QVBoxLayout layout;
    Categories categoryRow;
    ActionTable table;
    DescriptionArea description;
    ShortcutArea shortcut;
};

class HotKeyPreferencesPanel : public UserPreferencesPanel {
public:
    explicit HotKeyPreferencesPanel(RwQActions& actions) : actions(actions) { }
    ResetableWidget* createWidget() override { return new HotKeyEditor(actions); }
    QString iconPath() const override { return QStringLiteral("images/preference_icons/Menu.png"); }
    QString title() const override;

private:
    RwQActions& actions;
};
