// Helpers for the widget tests: answering the modal dialogs that the code under test opens, and
// making stored sessions in a run folder.
#pragma once

#include "DeroraraduvGUI/Searches/SessionStore.h"
#include "TestSupport/ModalDeadline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

// Steps that each act on the active modal widget when it is of the type they expect. The steps run in
// order, one per modal widget, from a timer, while the code under test sits in its nested loop. A modal
// widget that no step takes (the next step expects another type, or none is left) fails the test once
// it has been up for the deadline, naming the type the script waited for, and is closed so the test
// ends; so is one a step acted on that is still up that long after.
class ModalScript {
public:
    template <class Widget>
    ModalScript& on(std::function<void(Widget*)> action)
    {
        steps.push_back({ Widget::staticMetaObject.className(),
            [](QWidget* widget) { return qobject_cast<Widget*>(widget) != nullptr; },
            [action](QWidget* widget) { action(qobject_cast<Widget*>(widget)); } });
        return *this;
    }
    ModalScript()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                waiting = nullptr;
                return;
            }
            if (modal == lastHandled || steps.empty() || !steps.front().matches(modal)) {
                overdue(modal);
                return;
            }
            // Run outside the timer's own call (a timer does not fire again while its call runs), since
            // the action may open the next modal widget in a nested loop.
            const auto action = steps.front().act;
            steps.pop_front();
            lastHandled = modal;
            waiting = modal;
            upSince.start();
            QPointer<QWidget> target(modal);
            QTimer::singleShot(0, [action, target] {
                if (target)
                    action(target);
            });
        });
        timer.start();
    }
    bool finished() const { return steps.empty(); }
    std::size_t stepsLeft() const { return steps.size(); }

private:
    struct Step {
        const char* awaited;
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
    };

    // A modal widget up that no step takes now: failed and closed once it has been up too long.
    void overdue(QWidget* modal)
    {
        if (modal != waiting) {
            waiting = modal;
            upSince.start();
            return;
        }
        if (!upSince.hasExpired(RwTest::kModalAnswerDeadlineMs))
            return;
        if (modal == lastHandled)
            ADD_FAILURE() << RwTest::describeModal(modal) << " was answered but still up " << upSince.elapsed() / 1000
                          << " s later; closed to end the test";
        else
            ADD_FAILURE() << "waited " << upSince.elapsed() / 1000 << " s for "
                          << (steps.empty() ? std::string("nothing (no step left)") : std::string("a ") + steps.front().awaited)
                          << "; up instead: " << RwTest::describeModal(modal) << ", closed to end the test";
        RwTest::dismissModal(modal);
        upSince.start();
    }

    std::deque<Step> steps;
    QTimer timer;
    QPointer<QWidget> lastHandled;
    QPointer<QWidget> waiting;
    QElapsedTimer upSince;
};

// A stored session with the given number of individual sequence rows (or, grouped, one group per row).
SharedDeroraraduvSession makeStoredSession(
    const std::string& root, const std::string& id, const std::string& name, bool grouped, int rows);
