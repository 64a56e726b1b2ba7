// The companion's commands: 203 actions in a fixed order, built once by the application object.
// Each is known by its index (its row in ActionTable.def) and by its action id, which is also its
// member name here and the key its shortcut is stored under. Every action starts unbound and
// disabled; the clusters and windows bind handlers as they join the active path.
//
// The table owns its actions (they have no Qt parent); menus and windows keep pointers.
// Members are built in index order and destroyed last to first.
#pragma once

#include "UI_Common/RwQAction.h"

#include <QKeySequence>
#include <QVariantMap>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class RwQActions {
public:
    static constexpr std::size_t count = 203;

    // The hot-key editor's categories, in the order of its category box.
    enum Category {
        FileCategory,
        EditCategory,
        SelectCategory,
        ContigCategory,
        SequenceCategory,
        ViewCategory,
        WindowCategory,
        HelpCategory,
        categoryCount
    };

    RwQActions();
    RwQActions(const RwQActions&) = delete;
    RwQActions& operator=(const RwQActions&) = delete;

    RwQAction& at(std::size_t index) { return *byIndex.at(index); }
    const RwQAction& at(std::size_t index) const { return *byIndex.at(index); }
    static const char* idAt(std::size_t index);
    // Null for an id the table does not hold; ids match case-sensitively.
    RwQAction* find(const std::string& id);
    // -1 for an action that is not one of the table's.
    int indexOf(const QAction* action) const;

    // The application-wide commands, which need no open project (25 of them); all others are
    // project actions.
    static bool isApplicationAction(std::size_t index);
    void clearProjectExecuteFunctions();
    void clearAllExecuteFunctions();

    // Shortcuts as a map from action id to PortableText. Applying sets every action's shortcut
    // (none where the map has no usable text) with an application-wide context; collecting writes
    // one entry per action that has a shortcut and touches nothing else.
    void applyHotKeys(const QVariantMap& hotKeys);
    void collectHotKeys(QVariantMap& hotKeys) const;
    // Clears every shortcut, then gives the built-in ones (DefaultShortcuts.def).
    void restoreDefaultShortcuts();

    std::vector<QAction*> allActions() const;
    std::vector<QAction*> categoryActions(Category category) const;
    static QString categoryName(Category category);
    std::vector<QAction*> fileActions() const { return categoryActions(FileCategory); }
    std::vector<QAction*> editActions() const { return categoryActions(EditCategory); }
    std::vector<QAction*> selectActions() const { return categoryActions(SelectCategory); }
    std::vector<QAction*> contigActions() const { return categoryActions(ContigCategory); }
    std::vector<QAction*> sequenceActions() const { return categoryActions(SequenceCategory); }
    std::vector<QAction*> viewActions() const { return categoryActions(ViewCategory); }
    std::vector<QAction*> windowActions() const { return categoryActions(WindowCategory); }
    std::vector<QAction*> helpActions() const { return categoryActions(HelpCategory); }
    // The first action, in table order, whose shortcut equals the sequence exactly; null if none.
    QAction* actionForShortcut(const QKeySequence& sequence) const;

private:
    bool imagesRegistered; // before the actions, which load their icons

public:
#define RW_ACTION(id, menuText, name, icon, checkable, description) RwQAction id;
#include "UI/Application/ActionTable.def"
#undef RW_ACTION

private:
    std::array<RwQAction*, count> byIndex;
};
