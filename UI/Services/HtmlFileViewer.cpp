/*
 * Shows a local HTML file in a web view whose requests pass through a guard. The viewer gives its
 * page a web profile of its own and hangs the guard on that profile; the guard lets through data:
 * URLs and files below the current folder, and blocks and logs the rest. A load first moves the
 * guard to the folder of the new file and then starts the view, so requests are judged against the
 * new folder and not the previous one.
 */
#include "UI/Services/HtmlFileViewer.h"

#include <QDir>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>

#include <vector>

Q_LOGGING_CATEGORY(corvantViewer, "corvant.viewer", QtInfoMsg)

// Refuses every request of the page but the report's own folder (and data: URLs, in which the
// reports carry their images).
class ReportFolderGuard : public QWebEngineUrlRequestInterceptor {
public:
    explicit ReportFolderGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) { }

    // The closing slash makes the prefix test end at a folder boundary: with "/lab/run/" a file in
    // "/lab/run2" does not match.
    void setFolder(const QString& path) { folder = path.endsWith('/') ? path : path + '/'; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (url.scheme() == QLatin1String("data"))
            return;
        // Until a folder has been set, local files are refused as well.
        if (url.isLocalFile() && !folder.isEmpty()) {
            // Dot-dot steps are resolved before the comparison, so "/lab/run/../other/a.png" is
            // judged as "/lab/other/a.png" and refused.
            const QString path = QDir::cleanPath(url.toLocalFile());
            if (path.startsWith(folder))
                return;
        }
        qCInfo(corvantViewer, "blocked: %s", qUtf8Printable(url.toString()));
        info.block(true);
    }

private:
    QString folder;
};

HtmlFileViewer::HtmlFileViewer()
    : webView(new QWebEngineView)
    , guard(new ReportFolderGuard(this))
{
    // A profile of the viewer's own (off the record), so the guard watches only its page.
    auto* profile = new QWebEngineProfile(this);
    profile->setUrlRequestInterceptor(guard);
    auto* page = new QWebEnginePage(profile, webView);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    webView->setPage(page);
    connect(webView, &QWebEngineView::loadFinished, this, [this](bool ok) {
        qCInfo(corvantViewer, "%s: %s", ok ? "loaded" : "not loaded", qUtf8Printable(webView->url().toLocalFile()));
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webView);
}

// Left to the base class, the children would be deleted in the order they were added, the profile
// ahead of the view that owns the page; a profile must outlive its pages.
HtmlFileViewer::~HtmlFileViewer()
{
    // The page goes before its profile.
    delete webView;
}

void HtmlFileViewer::load(const std::string& path)
{
    const QString file = QString::fromStdString(boost::filesystem::path(path).string());
    guard->setFolder(QDir::cleanPath(QFileInfo(file).absolutePath()));
    webView->load(QUrl::fromLocalFile(file));
    if (titleWindow)
        titleWindow->setWindowTitle(shortenedPath(path));
}

HtmlFileViewerMainWindow::HtmlFileViewerMainWindow(ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , htmlViewer(new HtmlFileViewer)
{
    setCentralWidget(htmlViewer);
    htmlViewer->setTitleWindow(this);
    resize(900, 700);
}

boost::shared_ptr<AuxiliaryWindow> makeHtmlFileViewerMainWindow(ActivePathItem* parent)
{
    return boost::make_shared<HtmlFileViewerMainWindow>(parent);
}

// The cast of a null window also gives null, so an empty reference counts as holding no viewer.
bool holdsNoHtmlViewer(const AuxiliaryWindowRef& reference)
{
    return dynamic_cast<HtmlFileViewerMainWindow*>(reference.window()) == nullptr;
}

// The root counts as an element: "/run/report.html" has three and is shown whole, while
// "/lab/run/report.html" has four and becomes "...lab/run/report.html".
QString shortenedPath(const std::string& text)
{
    const boost::filesystem::path path(text);
    std::vector<boost::filesystem::path> elements(path.begin(), path.end());
    std::size_t first = elements.size() > 3 ? elements.size() - 3 : 0;
    boost::filesystem::path tail;
    for (std::size_t i = first; i < elements.size(); ++i)
        tail /= elements[i];
    const QString shown = QString::fromStdString(tail.string());
    return first > 0 ? QStringLiteral("...") + shown : shown;
}
