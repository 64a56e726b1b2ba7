// Windows that show HTML reports written by outside tools (FastQC), one report per window, as the
// file was when it was loaded. A report may read nothing but itself and the files of its own
// folder: no other local file and nothing remote, since a report is outside input.
#pragma once

#include "UI/Application/ActivePath.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <string>

class QWebEngineView;
class ReportFolderGuard;

class HtmlFileViewer : public QWidget {
    Q_OBJECT

public:
    HtmlFileViewer();
    ~HtmlFileViewer() override;

    // The widget whose window title follows the loaded file; none at first.
    void setTitleWindow(QWidget* window) { titleWindow = window; }
    // A local file, its path in UTF-8.
    void load(const std::string& path);
    QWebEngineView* view() const { return webView; }

private:
    QWebEngineView* webView;
    ReportFolderGuard* guard;
    QWidget* titleWindow = nullptr;
};

class HtmlFileViewerMainWindow : public AuxiliaryWindow {
public:
    explicit HtmlFileViewerMainWindow(ActivePathItem* parent);
    HtmlFileViewer& viewer() { return *htmlViewer; }

private:
    HtmlFileViewer* htmlViewer;
};

boost::shared_ptr<AuxiliaryWindow> makeHtmlFileViewerMainWindow(ActivePathItem* parent);
// True when the reference no longer holds a viewer window.
bool holdsNoHtmlViewer(const AuxiliaryWindowRef& reference);
// The window title for a report: the whole path up to three elements, else "..." and the last
// three ("...lab/run/report.html").
QString shortenedPath(const std::string& path);
