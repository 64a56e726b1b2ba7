// Deadlines for the tests that answer real modal Qt windows. A modal window runs its own event loop
// until someone answers it; an answerer that misses it (it came late on a busy machine, or it is not
// the window the answerer looks for) used to leave the test sitting there until ctest killed it. Here
// an answerer that waited too long fails the running test, naming what it waited for and what is up,
// and closes the modal window so that its loop returns and the test ends.
// Header only: it needs Qt Widgets and GoogleTest, which only the Qt test executables link.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace RwTest {

// Long enough for a first file dialog on two cores shared by four busy programs (it reads the icon
// theme and the MIME database), short enough that a missed window costs seconds rather than
// ctest's whole timeout.
constexpr qint64 kModalAnswerDeadlineMs = 20000;

// The last resort for modal windows that no answerer of the test takes: a window left up this long
// is closed whoever should have answered it. Longer than the answerers' own deadline, so that theirs
// (which name what they waited for) speak first.
constexpr qint64 kModalWatchdogDeadlineMs = 45000;

// "QMessageBox "Save changes?" (Do you want to save ...)": enough to recognise the window in a log.
inline std::string describeModal(const QWidget* modal)
{
    if (!modal)
        return "no modal window";
    std::string text = modal->metaObject()->className();
    text += " \"" + modal->windowTitle().toStdString() + "\"";
    if (const auto* box = qobject_cast<const QMessageBox*>(modal))
        text += " (" + box->text().toStdString() + ")";
    return text;
}

// Rejects a dialog (its exec() returns) or closes any other window. Posted, not called here: the
// caller may be inside a timer that the window's own loop runs.
inline void dismissModal(QWidget* modal)
{
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, [target] {
        if (!target)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(target.data()))
            dialog->reject();
        else
            target->close();
    });
}

// The test running now, so an answerer left over from an ended test keeps out of the next one.
inline const ::testing::TestInfo* currentTest()
{
    return ::testing::UnitTest::GetInstance()->current_test_info();
}

// Fails the running test: `awaited` is what the answerer waited for, and whatever modal window is up
// is closed so the test can end.
inline void giveUpWaitingForModal(const std::string& awaited, qint64 waitedMs)
{
    QWidget* modal = QApplication::activeModalWidget();
    ADD_FAILURE() << "waited " << waitedMs / 1000 << " s for " << awaited << "; up now: " << describeModal(modal)
                  << (modal ? ", closed to end the test" : "");
    if (modal)
        dismissModal(modal);
}

// Watches every modal window of a test executable: one that stays up longer than the watchdog's
// deadline fails the running test and is closed. It catches the answerers written inline in a test
// (a timer that closes "the" modal window) as well as a window that ignores the answer it was given.
class ModalWatchdog : public QObject {
public:
    static void install()
    {
        static QPointer<ModalWatchdog> watchdog;
        if (!watchdog && QCoreApplication::instance())
            watchdog = new ModalWatchdog(QCoreApplication::instance());
    }

private:
    explicit ModalWatchdog(QObject* parent) : QObject(parent)
    {
        poll.setInterval(250);
        QObject::connect(&poll, &QTimer::timeout, this, [this] { look(); });
        poll.start();
    }
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            watched = nullptr;
            return;
        }
        if (modal != watched) {
            watched = modal;
            upSince.start();
            return;
        }
        if (!upSince.hasExpired(kModalWatchdogDeadlineMs))
            return;
        ADD_FAILURE() << describeModal(modal) << " stayed up " << upSince.elapsed() / 1000
                      << " s and nothing in the test answered it; closed to end the test";
        dismissModal(modal);
        upSince.start();
    }

    QTimer poll;
    QPointer<QWidget> watched;
    QElapsedTimer upSince;
};

} // namespace RwTest
