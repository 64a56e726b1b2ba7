// Answers the next modal window a test makes the code under test open: waits for it from the
// event loop, records its title and text (for message boxes), then presses a key on it or clicks
// its button with the given text. Tests thereby walk the same modal loops a user would.
// Nothing here waits without end: an answerer whose window has not shown within the deadline, or
// whose answered window is still up that long after, fails the test naming the window, and the
// modal window up then (or one that comes later in the same test) is closed, so that a missed
// window ends the test instead of hanging it until ctest's timeout.
#pragma once

#include "TestSupport/ModalDeadline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

struct ModalSeen {
    bool seen = false;
    QString title;
    QString text;
    QString informativeText;
    QPointer<QWidget> widget;  // the window answered, while it lives
};

// `act` runs on the modal widget once it is shown; the returned record fills in then. `awaited`
// names the window in a failure; `matches`, when given, passes over modal windows that are not the
// awaited one (an earlier question still up, say).
inline std::shared_ptr<ModalSeen> answerNextModal(std::function<void(QWidget&)> act,
    std::string awaited = "the next modal window", std::function<bool(QWidget&)> matches = {})
{
    auto seen = std::make_shared<ModalSeen>();
    // The application owns the poll: one still looking when the last test ends (its window answered
    // and not yet gone) goes with the application instead of leaking with its captures.
    auto* poll = new QTimer(QCoreApplication::instance());
    struct Watch {
        // Started at the first look, when an event loop first runs (most often the modal window's
        // own): the time a busy machine takes to build the window is not the window missed.
        QElapsedTimer clock;
        const ::testing::TestInfo* test = RwTest::currentTest();
        bool failed = false;
    };
    auto watch = std::make_shared<Watch>();
    QObject::connect(poll, &QTimer::timeout, [poll, seen, act, watch, awaited, matches] {
        const auto stop = [poll] {
            poll->stop();
            poll->deleteLater();
        };
        // A modal window that never came must not be answered by a later test's window.
        if (RwTest::currentTest() != watch->test) {
            stop();
            return;
        }
        if (!watch->clock.isValid())
            watch->clock.start();
        QWidget* modal = QApplication::activeModalWidget();
        const bool shown = modal && modal->isVisible();
        if (watch->failed) {
            // Failed already: a window that comes late is closed too, so the test still ends.
            if (shown)
                RwTest::dismissModal(modal);
            return;
        }
        if (seen->seen) {
            // Answered: done once the window has gone; one that stays up ignored the answer.
            if (!seen->widget || !seen->widget->isVisible()) {
                stop();
            } else if (watch->clock.hasExpired(RwTest::kModalAnswerDeadlineMs)) {
                ADD_FAILURE() << awaited << " (" << RwTest::describeModal(seen->widget) << ") was answered but is still up "
                              << watch->clock.elapsed() / 1000 << " s later; closed to end the test";
                RwTest::dismissModal(seen->widget);
                stop();
            }
            return;
        }
        if (!shown || (matches && !matches(*modal))) {
            if (watch->clock.hasExpired(RwTest::kModalAnswerDeadlineMs)) {
                watch->failed = true;
                RwTest::giveUpWaitingForModal(awaited, watch->clock.elapsed());
            }
            return;
        }
        seen->seen = true;
        seen->widget = modal;
        seen->title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen->text = box->text();
            seen->informativeText = box->informativeText();
        }
        watch->clock.restart();
        act(*modal);
    });
    poll->start(10);
    return seen;
}

inline std::shared_ptr<ModalSeen> pressOnNextModal(Qt::Key key, std::string awaited = "the next modal window")
{
    return answerNextModal([key](QWidget& modal) { QTest::keyClick(&modal, key); }, std::move(awaited));
}

// Presses the key on the modal window that comes once `earlier` has been answered, and that is
// another than the one `earlier` answered: the question an answer asks next (the file dialog a
// Save button opens), however long the first window takes to come.
inline std::shared_ptr<ModalSeen> pressOnModalAfter(const std::shared_ptr<ModalSeen>& earlier, Qt::Key key, std::string awaited)
{
    return answerNextModal([key](QWidget& modal) { QTest::keyClick(&modal, key); }, std::move(awaited),
        [earlier](QWidget& modal) { return earlier->seen && earlier->widget.data() != &modal; });
}

inline bool hasButtonWithText(QWidget& modal, const QString& buttonText)
{
    for (const QAbstractButton* button : modal.findChildren<QAbstractButton*>())
        if (button->text().remove(QLatin1Char('&')) == buttonText)
            return true;
    return false;
}

// Clicks the button of that text on the next modal window that has one.
inline std::shared_ptr<ModalSeen> clickOnNextModal(const QString& buttonText)
{
    return answerNextModal(
        [buttonText](QWidget& modal) {
            for (QAbstractButton* button : modal.findChildren<QAbstractButton*>())
                if (button->text().remove(QLatin1Char('&')) == buttonText) {
                    button->click();
                    return;
                }
        },
        "a modal window with a \"" + buttonText.toStdString() + "\" button",
        [buttonText](QWidget& modal) { return hasButtonWithText(modal, buttonText); });
}

// Answers the next file dialog with a path (or a name in the folder it shows): the path put in its
// name field, then accepted; an empty path cancels it. The field is filled by hand because the
// dialog's own selectFile leaves the field alone while it has the keyboard, which it has as soon as
// the dialog is active: answered after the activation (as a busy machine's timing has it) the
// dialog kept an empty name and stayed up.
inline std::shared_ptr<ModalSeen> answerNextFileDialog(const QString& path)
{
    return answerNextModal(
        [path](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            if (path.isEmpty()) {
                dialog.reject();
                return;
            }
            dialog.selectFile(path);
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            static_cast<QDialog&>(dialog).accept();
        },
        "a file dialog", [](QWidget& modal) { return qobject_cast<QFileDialog*>(&modal) != nullptr; });
}
