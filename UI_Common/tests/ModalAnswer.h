// Answers the next modal window a test makes the code under test open: waits for it from the
// event loop, records its title and text (for message boxes), then presses a key on it or clicks
// its button with the given text. Tests thereby walk the same modal loops a user would.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

struct ModalSeen {
    bool seen = false;
    QString title;
    QString text;
    QString informativeText;
};

// `act` runs on the modal widget once it is shown; the returned record fills in then.
inline std::shared_ptr<ModalSeen> answerNextModal(std::function<void(QWidget&)> act)
{
    auto seen = std::make_shared<ModalSeen>();
    auto* poll = new QTimer;
    // A modal window that never comes must not be answered by a later test's window.
    auto* deadline = new QElapsedTimer;
    deadline->start();
    QObject::connect(poll, &QTimer::destroyed, [deadline] { delete deadline; });
    QObject::connect(poll, &QTimer::timeout, [poll, seen, act, deadline] {
        if (deadline->hasExpired(5000)) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        seen->seen = true;
        seen->title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen->text = box->text();
            seen->informativeText = box->informativeText();
        }
        act(*modal);
    });
    poll->start(10);
    return seen;
}

inline std::shared_ptr<ModalSeen> pressOnNextModal(Qt::Key key)
{
    return answerNextModal([key](QWidget& modal) { QTest::keyClick(&modal, key); });
}

inline std::shared_ptr<ModalSeen> clickOnNextModal(const QString& buttonText)
{
    return answerNextModal([buttonText](QWidget& modal) {
        for (QAbstractButton* button : modal.findChildren<QAbstractButton*>())
            if (button->text().remove(QLatin1Char('&')) == buttonText) {
                button->click();
                return;
            }
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
}
