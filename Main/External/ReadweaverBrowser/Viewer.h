// Glancer as a whole: the launch events it listens to and the report windows it opens for them.
// Each report file opens in a window of its own (the same file again replaces its window's
// content, so a report rewritten under the same name shows the new one); a file that cannot be
// read is told in a message box, never by ending the program. Quitting closes every window and
// leaves the event loop.
#pragma once

#include <QObject>
#include <QStringList>

namespace Glancer {

class LaunchEvents;
class ViewerWindow;

class Viewer : public QObject {
    Q_OBJECT
public:
    explicit Viewer(QObject* parent = nullptr);
    // Listens at this process's launch-event socket; false with the reason.
    bool start(QString* error);
    // The window showing the file, or null when it could not be read (the user is told why).
    ViewerWindow* openReport(const QString& path);
    void openReports(const QStringList& paths);
    void quit();

private:
    LaunchEvents* events_;
};

}  // namespace Glancer
