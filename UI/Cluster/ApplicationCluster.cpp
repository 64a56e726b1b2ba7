#include "UI/Cluster/ApplicationCluster.h"

#include "ApplicationModel/Settings/HistogramSettings.h"
#include "Model/Contig.h"
#include "UI/Application/RwQActions.h"
#include "UI/HelperDialogs/AmbiguityHelperWindow.h"
#include "UI/Services/HtmlFileViewer.h"
#include "Utilities/Assert.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <boost/bind/bind.hpp>

#include <algorithm>

Q_LOGGING_CATEGORY(corvantCluster, "corvant.cluster", QtInfoMsg)

ApplicationCluster::ApplicationCluster(RwQActions& actions, PathSettings& pathSettings)
    : actions(actions)
    , pathSettings(pathSettings)
    , menuBar(actions, pathSettings)
    , ambiguityHelper(boost::bind(&makeAmbiguityHelperWindow, static_cast<ActivePathItem*>(this)), this)
{
    activate();
}

ApplicationCluster::~ApplicationCluster()
{
    // The viewers go first: their chain parent is this cluster.
    for (AuxiliaryWindowRef& viewer : viewers)
        if (AuxiliaryWindow* window = viewer.window())
            window->removeEventFilter(this);
    viewers.clear();
    if (AuxiliaryWindow* helper = ambiguityHelper.window())
        helper->removeEventFilter(this);
    actions.AmbiguityHelper.clearExecuteFunction();
    actions.ViewConfidenceHistogram60.clearExecuteFunction();
    actions.ViewConfidenceHistogram100.clearExecuteFunction();
}

void ApplicationCluster::activated()
{
    actions.AmbiguityHelper.setExecuteFunction([this] { showAmbiguityHelper(); });
    actions.ViewConfidenceHistogram60.setExecuteFunction([this] { toggleHistogram(HistogramSettings::Confidence60); });
    actions.ViewConfidenceHistogram100.setExecuteFunction(
        [this] { toggleHistogram(HistogramSettings::Confidence100); });
}

void ApplicationCluster::deactivated()
{
    actions.AmbiguityHelper.clearExecuteFunction();
    actions.ViewConfidenceHistogram60.clearExecuteFunction();
    actions.ViewConfidenceHistogram100.clearExecuteFunction();
}

void ApplicationCluster::toggleHistogram(int mode)
{
    HistogramSettings& settings = HistogramSettings::instance();
    settings.toggleHistogramMode(HistogramSettings::HistogramMode(mode));
    actions.ViewConfidenceHistogram60.setChecked(settings.histogramMode == HistogramSettings::Confidence60);
    actions.ViewConfidenceHistogram100.setChecked(settings.histogramMode == HistogramSettings::Confidence100);
}

bool ApplicationCluster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    bool matched = ambiguityHelper.noteClosedAndReturn(watched);
    for (AuxiliaryWindowRef& viewer : viewers)
        matched = viewer.noteClosed(watched) || matched;
    viewers.erase(std::remove_if(viewers.begin(), viewers.end(), holdsNoHtmlViewer), viewers.end());
    return matched;
}

void ApplicationCluster::insertContig(std::unique_ptr<HXModel::Contig> contig)
{
    if (!contig) {
        qCWarning(corvantCluster, "insertContig: refused an empty contig");
        return;
    }
    qCInfo(corvantCluster, "insertContig: \"%s\" with %zu fragments", contig->name().c_str(),
           contig->fragments().size());
    // No project can be open yet: project clusters arrive with the project file.
    HXASSERT(false, "No project to insert into");
}

void ApplicationCluster::showAmbiguityHelper()
{
    qCInfo(corvantCluster, "showAmbiguityHelper");
    ambiguityHelper.show();
}

void ApplicationCluster::browseExternalData(const std::string& folder)
{
    showExternalDataBrowser(folder);
}

void ApplicationCluster::browseExternalDataAsCompanion(const std::string& folder, std::uint32_t delayMilliseconds)
{
    const std::uint32_t delay = std::min(delayMilliseconds, maximumCompanionDelayMilliseconds);
    qCInfo(corvantCluster, "browseExternalDataAsCompanion: waiting %u ms", unsigned(delay));
    QTimer::singleShot(int(delay), this, [this, folder] { showExternalDataBrowser(folder); });
}

void ApplicationCluster::showExternalDataBrowser(const std::string& folder)
{
    qCInfo(corvantCluster, "browseExternalData: \"%s\"", folder.c_str());
}

void ApplicationCluster::openAdvancedOptionsEditor(const char* toolName)
{
    qCInfo(corvantCluster, "openAdvancedOptionsEditor: %s", toolName);
}

void ApplicationCluster::openBwaMemAdvancedOptionsEditor() { openAdvancedOptionsEditor("BWA-MEM"); }
void ApplicationCluster::openCuffdiffAdvancedOptionsEditor() { openAdvancedOptionsEditor("Cuffdiff"); }
void ApplicationCluster::openCufflinksAdvancedOptionsEditor() { openAdvancedOptionsEditor("Cufflinks"); }
void ApplicationCluster::openCuffquantAdvancedOptionsEditor() { openAdvancedOptionsEditor("Cuffquant"); }
void ApplicationCluster::openCuffnormAdvancedOptionsEditor() { openAdvancedOptionsEditor("Cuffnorm"); }
void ApplicationCluster::openGsnapAdvancedOptionsEditor() { openAdvancedOptionsEditor("GSNAP"); }
void ApplicationCluster::openVelvetAdvancedOptionsEditor() { openAdvancedOptionsEditor("Velvet"); }

void ApplicationCluster::openFastQcResultsViewers(const std::vector<std::string>& resultsPaths)
{
    const std::size_t shown = std::min(resultsPaths.size(), maximumFastQcViewers);
    for (std::size_t i = 0; i < shown; ++i) {
        qCInfo(corvantCluster, "openFastQcResultsViewer: \"%s\"", resultsPaths[i].c_str());
        AuxiliaryWindowRef viewer(boost::bind(&makeHtmlFileViewerMainWindow, static_cast<ActivePathItem*>(this)),
                                  this);
        try {
            viewer.show();
        } catch (const std::exception& error) {
            qCWarning(corvantCluster, "openFastQcResultsViewer: %s", error.what());
            continue;
        }
        static_cast<HtmlFileViewerMainWindow*>(viewer.window())->viewer().load(resultsPaths[i]);
        cascadeWindow(*viewer.window());
        viewers.push_back(viewer);
    }
    if (shown < resultsPaths.size())
        qCWarning(corvantCluster, "openFastQcResultsViewers: %zu reports not opened", resultsPaths.size() - shown);
}

void ApplicationCluster::cascadeWindow(QWidget& window) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    for (auto viewer = viewers.rbegin(); viewer != viewers.rend(); ++viewer) {
        const QWidget* previous = viewer->window();
        if (!previous || previous->isMinimized())
            continue;
        QRect placed = previous->geometry().translated(20, 30);
        if (placed.right() > available.right() || placed.bottom() > available.bottom())
            placed.moveTo(20, 30);
        window.setGeometry(placed);
        return;
    }
}

void ApplicationCluster::projectsClosed()
{
    QCoreApplication::exit(0);
}
