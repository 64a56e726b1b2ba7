// Input for the widget tests as a person gives it: the X server's pointer moved over a widget and
// clicked, keys pressed (xdotool), never a handler called or a control's value set. Menus and
// dialogs that run their own loop are answered by ScreenSteps, whose steps run from a timer inside
// whatever loop is running when the window they wait for is up.
#pragma once

#include "TestSupport/ModalDeadline.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPixmap>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace ScreenInput {

// xdotool with its argument vector; true when it ran and ended well.
inline bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start("/usr/bin/xdotool", arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Turns the event loop until the condition holds; false when it did not within the limit.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(milliseconds))
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A window is ready for input once the X server shows it.
inline bool shown(QWidget* widget)
{
    return widget && widget->isVisible() && widget->window()->windowHandle() && widget->window()->windowHandle()->isExposed();
}

// The X server's pointer moved to the global point. xdotool's --sync waits for the pointer to
// move, which it never does when it is there already.
inline bool movePointer(QPoint global)
{
    if (QCursor::pos() == global)
        return true;
    return xdotool({ "mousemove", "--sync", QString::number(global.x()), QString::number(global.y()) });
}

// Two clicks at one place within the double-click interval are a double-click to the toolkit. A
// person who clicks twice means two clicks, so the second single click waits out the interval,
// as the toolkit's own test clicks do. The interval is counted from when the last click was sent
// (`noteClickSent`): the toolkit compares the X server's times of the presses, and starting xdotool
// in a busy test build can take longer than a tenth of the interval.
struct LastClick {
    QElapsedTimer sent;
    QPoint place;
};
inline LastClick& lastClick()
{
    static LastClick last;
    return last;
}
inline void keepClicksApart(QPoint global)
{
    const LastClick& last = lastClick();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (last.sent.isValid() && last.sent.elapsed() < interval
        && (global - last.place).manhattanLength() <= 2 * QGuiApplication::styleHints()->startDragDistance())
        QTest::qWait(int(interval - last.sent.elapsed()) + 20);
}
inline void noteClickSent(QPoint global)
{
    lastClick().place = global;
    lastClick().sent.start();
}

// Where a person clicks a widget: the middle, but the mark of a check box or radio button, since
// only the mark and its text take the click and a wide box holds empty room beyond its text.
inline QPoint clickPlace(QWidget* widget)
{
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
        return QPoint(widget->height() / 2, widget->height() / 2);
    return widget->rect().center();
}

// Counts the button and key releases the window system delivers to the application, so that a
// click or key is known to have been handled before the test looks at its effect.
class Releases : public QObject {
public:
    Releases() { qApp->installEventFilter(this); }
    ~Releases() override { qApp->removeEventFilter(this); }
    std::size_t buttons = 0, keys = 0;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        // One event reaches several objects on its way up (the widget, its parents): count it at the
        // window only.
        if (event->spontaneous() && target->isWindowType()) {
            if (event->type() == QEvent::MouseButtonRelease)
                ++buttons;
            else if (event->type() == QEvent::KeyRelease)
                ++keys;
        }
        return false;
    }
};

// The pointer over the widget's point (in its own coordinates), then the button (1 left, 3 right)
// pressed and let go, `times` times in a row (2: a double-click), with the modifier key ("ctrl",
// "shift") held when one is given. Returns once the application has had the releases, which may
// be after a menu or dialog that the press opened has been answered by ScreenSteps.
inline testing::AssertionResult click(QWidget* widget, QPoint at, int button = 1, const QString& modifier = QString(), int times = 1)
{
    if (!shown(widget))
        return testing::AssertionFailure() << "the widget to click is not on the screen";
    Releases releases;
    const QPoint global = widget->mapToGlobal(at);
    keepClicksApart(global);
    if (!movePointer(global))
        return testing::AssertionFailure() << "xdotool could not move the pointer";
    if (!modifier.isEmpty() && !xdotool({ "keydown", modifier }))
        return testing::AssertionFailure() << "xdotool could not hold " << modifier.toStdString();
    const bool clicked = xdotool({ "click", "--repeat", QString::number(times), QString::number(button) });
    noteClickSent(global);
    if (!modifier.isEmpty())
        (void)xdotool({ "keyup", modifier });
    if (!clicked)
        return testing::AssertionFailure() << "xdotool could not click";
    if (!waitUntil([&] { return releases.buttons >= std::size_t(times); }))
        return testing::AssertionFailure() << "the click at " << global.x() << " " << global.y() << " never arrived";
    return testing::AssertionSuccess();
}

// The same click sent without waiting for it to arrive, for the steps of ScreenSteps: the X server
// delivers it after the input sent before it, in the order a person gave them.
inline void sendClick(QWidget* widget, QPoint at, int button = 1, int times = 1)
{
    keepClicksApart(widget->mapToGlobal(at));
    (void)movePointer(widget->mapToGlobal(at));
    xdotool({ "click", "--repeat", QString::number(times), QString::number(button) });
    noteClickSent(widget->mapToGlobal(at));
}
inline void sendClickMiddle(QWidget* widget) { sendClick(widget, clickPlace(widget)); }

// A click in the middle of the widget (a button, a box).
inline testing::AssertionResult clickMiddle(QWidget* widget) { return click(widget, widget ? clickPlace(widget) : QPoint()); }

// Keys in xdotool's names ("Down", "Return", "ctrl+a") pressed one after the other where the X
// server sends them (the window with the input focus, or a menu's grab).
inline testing::AssertionResult keys(const QStringList& names)
{
    Releases releases;
    for (const QString& name : names)
        if (!xdotool({ "key", "--clearmodifiers", name }))
            return testing::AssertionFailure() << "xdotool could not press " << name.toStdString();
    if (!waitUntil([&] { return releases.keys >= std::size_t(names.size()); }))
        return testing::AssertionFailure() << "the keys never arrived";
    return testing::AssertionSuccess();
}

// Text typed into the window that has the input focus.
inline testing::AssertionResult type(const QString& text)
{
    if (!xdotool({ "type", "--delay", "5", "--", text }))
        return testing::AssertionFailure() << "xdotool could not type";
    return testing::AssertionSuccess();
}

// The input focus given to the widget's window, as a window manager gives it to the window a
// person clicks (the widget tests run on a bare X server).
inline testing::AssertionResult focus(QWidget* widget)
{
    if (!shown(widget))
        return testing::AssertionFailure() << "the window to focus is not on the screen";
    if (!xdotool({ "windowfocus", "--sync", QString::number(widget->window()->winId()) }))
        return testing::AssertionFailure() << "xdotool could not focus the window";
    if (!waitUntil([&] { return widget->window()->isActiveWindow(); }))
        return testing::AssertionFailure() << "the window did not become active";
    return testing::AssertionSuccess();
}

// The texts of a menu's entries, separators left out.
inline QStringList entryTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Steps that each wait for a popup menu or a modal window of a type to be on the screen and then
// act on it with input (keys, typing, sendClick); they run in order from a timer, also inside the
// loop of a menu or dialog opened by a click. An action sends its input and returns (it must not
// wait for a window its input opens). A step still waiting at the deadline fails the test and the
// window up then is closed, so that no test hangs.
class ScreenSteps {
public:
    ScreenSteps()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
        sinceLastStep.start();
    }

    // The next popup menu: its entries' texts kept in *seen (when given), then the keys pressed.
    ScreenSteps& menu(const QStringList& keyNames, QStringList* seen = nullptr)
    {
        steps.push_back({ "a popup menu",
            [](QWidget*) -> QWidget* {
                QWidget* popup = QApplication::activePopupWidget();
                return qobject_cast<QMenu*>(popup) && shown(popup) ? popup : nullptr;
            },
            [keyNames, seen](QWidget* popup) {
                if (seen)
                    *seen = entryTexts(qobject_cast<QMenu*>(popup));
                for (const QString& name : keyNames)
                    xdotool({ "key", "--clearmodifiers", name });
            } });
        return *this;
    }

    // The next modal window of the type, given the input focus, then acted on.
    template <class Window>
    ScreenSteps& modal(std::function<void(Window*)> action)
    {
        steps.push_back({ Window::staticMetaObject.className(),
            [](QWidget*) -> QWidget* {
                QWidget* modal = QApplication::activeModalWidget();
                return qobject_cast<Window*>(modal) && shown(modal) ? modal : nullptr;
            },
            [action](QWidget* modal) {
                xdotool({ "windowfocus", "--sync", QString::number(modal->winId()) });
                (void)waitUntil([modal] { return modal->isActiveWindow(); }, 5000);
                action(qobject_cast<Window*>(modal));
            } });
        return *this;
    }

    // Turns the event loop until every step has run.
    testing::AssertionResult finish(int milliseconds = int(RwTest::kModalAnswerDeadlineMs))
    {
        if (waitUntil([this] { return steps.empty() && !running; }, milliseconds))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << steps.size() << " steps left, waiting for "
                                           << (steps.empty() ? "the last step to end" : steps.front().awaited);
    }

private:
    struct Step {
        const char* awaited;
        std::function<QWidget*(QWidget*)> find;
        std::function<void(QWidget*)> act;
    };

    void poll()
    {
        if (running || steps.empty())
            return;
        QWidget* target = steps.front().find(nullptr);
        // The window the last step acted on may still be up while its input is on the way.
        if (target && target == lastTarget)
            target = nullptr;
        if (!target) {
            if (sinceLastStep.hasExpired(RwTest::kModalAnswerDeadlineMs)) {
                ADD_FAILURE() << "waited " << sinceLastStep.elapsed() / 1000 << " s for " << steps.front().awaited;
                steps.clear();
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                else if (QWidget* modal = QApplication::activeModalWidget())
                    RwTest::dismissModal(modal);
            }
            return;
        }
        // Run outside the timer's own call: the action may start the next window's loop.
        const auto act = steps.front().act;
        steps.pop_front();
        running = true;
        lastTarget = target;
        QPointer<QWidget> guarded(target);
        QTimer::singleShot(0, [this, act, guarded] {
            if (guarded)
                keepPicture(guarded);
            if (guarded)
                act(guarded);
            running = false;
            sinceLastStep.start();
        });
    }

    // With RW_STEP_PICTURES naming a folder, the window each step acts on is kept there as the X
    // server shows it, for a person to look at the menus and messages a test went through.
    void keepPicture(QWidget* window)
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("RW_STEP_PICTURES"));
        if (folder.isEmpty() || !window->screen())
            return;
        QCoreApplication::processEvents();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QString testName = test ? QString("%1.%2").arg(test->test_suite_name(), test->name()) : QString("none");
        testName.replace('/', '_');
        const QString name = QString("%1/%2-%3-%4.png").arg(folder, testName).arg(++pictures, 2, 10, QChar('0')).arg(window->metaObject()->className());
        window->screen()->grabWindow(window->winId()).save(name);
    }

    std::deque<Step> steps;
    int pictures = 0;
    QTimer timer;
    QElapsedTimer sinceLastStep;
    bool running = false;
    QPointer<QWidget> lastTarget;
};

} // namespace ScreenInput
