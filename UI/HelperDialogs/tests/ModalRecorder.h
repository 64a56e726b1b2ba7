// Answers every modal window that comes up while it lives, recording each one's title and text,
// so that a test can say "exactly these boxes, in this order" rather than "at least one". A window
// that is still up long after its answer (the answer missed it) fails the test and is closed, so
// the test ends instead of sitting in the window's loop.
#pragma once

#include "TestSupport/ModalDeadline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class ModalRecorder {
public:
    struct Seen {
        std::string title;
        std::string text;
        bool staysOnTop = false;
        Qt::WindowModality modality = Qt::NonModal;
    };

    // Each modal is handed to `answer` (by default: Return pressed on it).
    explicit ModalRecorder(std::function<void(QWidget&)> answer = {})
        : answer(std::move(answer))
    {
        QObject::connect(&poll, &QTimer::timeout, [this] { look(); });
        poll.start(10);
    }

    const std::vector<Seen>& seen() const { return windows; }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (modal == last) {
            if (answeredAt.hasExpired(RwTest::kModalAnswerDeadlineMs)) {
                ADD_FAILURE() << RwTest::describeModal(modal) << " was answered but still up "
                              << answeredAt.elapsed() / 1000 << " s later; closed to end the test";
                RwTest::dismissModal(modal);
                answeredAt.start();
            }
            return;
        }
        last = modal;
        answeredAt.start();
        Seen entry;
        entry.title = modal->windowTitle().toStdString();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            entry.text = box->text().toStdString();
        entry.staysOnTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        entry.modality = modal->windowModality();
        windows.push_back(entry);
        if (answer)
            answer(*modal);
        else
            QTest::keyClick(modal, Qt::Key_Return);
    }

    std::function<void(QWidget&)> answer;
    QTimer poll;
    QPointer<QWidget> last;
    QElapsedTimer answeredAt;
    std::vector<Seen> windows;
};
