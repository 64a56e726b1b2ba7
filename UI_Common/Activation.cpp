#include "UI_Common/Activation.h"

#include <QWidget>

void activateParentApplication()
{
    // No cross-process activation service exists here; the parent keeps its windows as they are.
}

void activateAndShow(QWidget* widget)
{
    if (!widget)
        return;
    widget->show();
    widget->raise();
    widget->activateWindow();
}
