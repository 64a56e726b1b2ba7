// The dialog that waits while the main application takes primers from the data-exchange folder. It
// looks once a second: taken closes it with Done, a failure with Failed; past the time limit, or when
// the user cancels, the hand-off files are removed and it answers TimedOut or Cancelled.
#pragma once

#include "DeroraraduvGUI/Sessions/DataExchangeFile.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <memory>

class SendPrimersToReadweaver : public QDialog {
    Q_OBJECT
public:
    enum Result { Done = 1, Failed = 2, TimedOut = 3, Cancelled = 4 };

    SendPrimersToReadweaver(int timeLimitSeconds, const QString& title, const QString& message,
        const DataExchangeFile::Primers& primers, int port, QWidget* parent = nullptr);
    int exec() override;
    const DataExchangeFile& exchange() const { return *file; }

public slots:
    void reject() override;

private:
    // The once-a-second look at the hand-off.
    void checkSendingPrimersToReadweaverStatus();

    std::unique_ptr<DataExchangeFile> file;
    int limit;
    QDeadlineTimer deadline;
    QTimer timer;
};
