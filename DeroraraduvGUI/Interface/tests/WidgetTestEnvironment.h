// Helpers for the widget tests: answering the modal dialogs that the code under test opens, and
// making stored sessions in a run folder.
#pragma once

#include "DeroraraduvGUI/Searches/SessionStore.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>

// Steps that each act on the active modal widget when it is of the type they expect. The steps run in
// order, one per modal widget, from a timer, while the code under test sits in its nested loop.
class ModalScript {
public:
    template <class Widget>
    ModalScript& on(std::function<void(Widget*)> action)
    {
        steps.push_back({ [](QWidget* widget) { return qobject_cast<Widget*>(widget) != nullptr; },
            [action](QWidget* widget) { action(qobject_cast<Widget*>(widget)); } });
        return *this;
    }
    ModalScript()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || steps.empty() || modal == lastHandled || !steps.front().first(modal))
                return;
            // Run outside the timer's own call (a timer does not fire again while its call runs), since
            // the action may open the next modal widget in a nested loop.
            const auto action = steps.front().second;
            steps.pop_front();
            lastHandled = modal;
            QPointer<QWidget> target(modal);
            QTimer::singleShot(0, [action, target] {
                if (target)
                    action(target);
            });
        });
        timer.start();
    }
    bool finished() const { return steps.empty(); }

private:
    std::deque<std::pair<std::function<bool(QWidget*)>, std::function<void(QWidget*)>>> steps;
    QTimer timer;
    QPointer<QWidget> lastHandled;
};

// A stored session with the given number of individual sequence rows (or, grouped, one group per row).
SharedDeroraraduvSession makeStoredSession(
    const std::string& root, const std::string& id, const std::string& name, bool grouped, int rows);
