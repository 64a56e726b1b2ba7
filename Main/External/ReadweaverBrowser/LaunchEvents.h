// Glancer's end of the launch events: it listens at the launch-event socket of its own process
// (Platform/LaunchedProcesses.h), where the program that launched it sends Apple events framed as
// the scripting socket frames them (a 4-byte big-endian length, then the flattened event). It
// answers every event with a reply event, opens the report files that an open-documents event
// ('aevt'/'odoc') names by file URL, and quits on the quit event ('aevt'/'quit') once the reply is
// on its way. Frames that are too large or do not read as an Apple event are answered with
// errAECorruptData and the connection is closed; other events get errAEEventNotHandled.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace Glancer {

class LaunchEvents : public QObject {
    Q_OBJECT
public:
    explicit LaunchEvents(QObject* parent = nullptr);
    ~LaunchEvents() override;
    // Listens at path (a stale socket file there is replaced); false with the reason.
    bool listen(const QString& path, QString* error);

signals:
    void openDocuments(const QStringList& paths);
    void quitRequested();

private:
    void accept();
    void readFrames(QLocalSocket* socket);

    QLocalServer* server_;
    QHash<QLocalSocket*, QByteArray> buffers_;
};

}  // namespace Glancer
