// A submenu that greys out its own entry in the parent menu while none of its actions can be
// chosen (enabled, visible and not a separator), and comes back as soon as one can. It listens to
// its actions being added and changed; since its own entry changing is itself such a change to
// the parent, the state climbs through nested child-aware menus. Removing an action does not
// re-evaluate, and a menu that never received an action keeps Qt's enabled default.
#pragma once

#include <QMenu>

class ChildAwareMenu : public QMenu {
public:
    explicit ChildAwareMenu(QWidget* parent = nullptr) : QMenu(parent) { }
    explicit ChildAwareMenu(const QString& title, QWidget* parent = nullptr) : QMenu(title, parent) { }

    bool event(QEvent* event) override;
    void updateEnabled();
    bool hasEnabledChild() const;
};
