// Opening report windows for launch events.
#include "Main/External/ReadweaverBrowser/Viewer.h"

#include "Main/External/ReadweaverBrowser/LaunchEvents.h"
#include "Main/External/ReadweaverBrowser/ViewerWindow.h"
#include "Platform/LaunchedProcesses.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>

#include <unistd.h>

namespace Glancer {

// Connects launch events to report windows: start finds this process's socket and listens on it,
// and the paths that arrive go through openReports to openReport one by one. A quit event and a
// window's Quit command both end in quit. The event source is a child of this object and is
// deleted with it.
Viewer::Viewer(QObject* parent) : QObject(parent), events_(new LaunchEvents(this))
{
    connect(events_, &LaunchEvents::openDocuments, this, &Viewer::openReports);
    connect(events_, &LaunchEvents::quitRequested, this, &Viewer::quit);
}

bool Viewer::start(QString* error)
{
    std::string reason;
    const std::string path = Platform::ProcessAppleEventSocketPath(::getpid(), &reason);
    if (path.empty()) {
        if (error)
            *error = QString::fromStdString(reason);
        return false;
    }
    return events_->listen(QString::fromStdString(path), error);
}

ViewerWindow* Viewer::openReport(const QString& path)
{
    QFile file(path);
    QString problem;
    ReportDocument report;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        try {
            report = ReadReportXml(file.readAll());
        } catch (const ReportReadError& error) {
            problem = QString::fromStdString(error.what());
        }
    }
    if (!problem.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Glancer"),
                                    tr("The report %1 could not be opened: %2").arg(QFileInfo(path).fileName(), problem));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open returns at once, unlike exec, so the remaining reports of the same event still open
        // while the box is up. The box has no parent and frees itself on closing.
        box->open();
        return nullptr;
    }
    const QString canonical = QFileInfo(path).absoluteFilePath();
    // Reached only once the new content has been read, so a report that has become unreadable
    // leaves its old window open. Windows match by absolute path.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ViewerWindow*>(widget); window && window->filePath() == canonical)
            window->close();
    auto* window = new ViewerWindow(canonical, report);
    connect(window, &ViewerWindow::quitRequested, this, &Viewer::quit);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void Viewer::openReports(const QStringList& paths)
{
    for (const QString& path : paths)
        (void)openReport(path);
}

void Viewer::quit()
{
    // Closing the windows does not end the event loop by itself, because main turns off quitting
    // on the last closed window.
    QApplication::closeAllWindows();
    QApplication::quit();
}

}  // namespace Glancer
