// The primer hand-off dialog.
#include "DeroraraduvGUI/ResultViews/SendPrimersToReadweaver.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

// Waits in a modal loop for one primer hand-off to end. The constructor wires the Cancel button
// and the poll, but the time limit and the timer start in exec(), so the limit counts from showing
// the dialog. Each ending stops the timer before done() reports its result.
SendPrimersToReadweaver::SendPrimersToReadweaver(int timeLimitSeconds, const QString& title, const QString& message,
    const DataExchangeFile::Primers& primers, int port, QWidget* parent)
    : QDialog(parent), file(std::make_unique<DataExchangeFile>(primers, port)), limit(timeLimitSeconds)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(message, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &SendPrimersToReadweaver::reject);
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &SendPrimersToReadweaver::checkSendingPrimersToReadweaverStatus);
}

int SendPrimersToReadweaver::exec()
{
    deadline = QDeadlineTimer(std::chrono::seconds(limit));
    timer.start();
    return QDialog::exec();
}

void SendPrimersToReadweaver::checkSendingPrimersToReadweaverStatus()
{
    // Status comes before the deadline, so primers taken by the last tick still count as Done.
    switch (file->primerExchangeStatus()) {
    case 0: timer.stop(); done(Done); break;
    case 1: timer.stop(); done(Failed); break;
    default:
        if (deadline.hasExpired()) {
            timer.stop();
            file->removePrimerExchangeFiles();
            done(TimedOut);
        }
    }
}

// QDialog also calls this for Escape and for closing the window, so those clean up like the Cancel
// button.
void SendPrimersToReadweaver::reject()
{
    timer.stop();
    file->removePrimerExchangeFiles();
    done(Cancelled);
}
