// Shows the wait cursor while a long step runs on the GUI thread; restored however the scope ends.
#pragma once

#include <QApplication>
#include <QCursor>

class WaitCursorScope {
public:
    WaitCursorScope()
    {
        if (QCoreApplication::instance())
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursorScope()
    {
        if (QCoreApplication::instance())
            QApplication::restoreOverrideCursor();
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};
