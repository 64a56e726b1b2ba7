#include "UI_Common/ChildAwareMenu.h"

#include <QAction>
#include <QEvent>

bool ChildAwareMenu::event(QEvent* event)
{
    if (event->type() == QEvent::ActionChanged || event->type() == QEvent::ActionAdded)
        updateEnabled();
    return QMenu::event(event);
}

void ChildAwareMenu::updateEnabled()
{
    menuAction()->setEnabled(hasEnabledChild());
}

bool ChildAwareMenu::hasEnabledChild() const
{
    for (const QAction* action : actions())
        if (action->isEnabled() && action->isVisible() && !action->isSeparator())
            return true;
    return false;
}
