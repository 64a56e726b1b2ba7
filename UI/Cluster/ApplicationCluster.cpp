/*
 * Holds the companion's open projects, its tool windows and its report viewers, and connects the
 * application-wide menu actions to them. Opening, creating and reverting a project share one path:
 * the old clusters are asked or released, then showAndAdopt takes in the new one and shows its
 * window. A cluster that leaves projectClusters is not destroyed at once but handed to
 * releaseAfterCommand, because the command that removed it may still be running inside it. The
 * window for the state without a project follows from projectClusters and noProjectWindowWanted,
 * and updateNoProjectWindow must run after either changes. Closed tool windows and viewers are
 * noticed in eventFilter.
 */
#include "UI/Cluster/ApplicationCluster.h"

#include "ApplicationModel/Settings/HistogramSettings.h"
#include "ApplicationModel/Settings/ProjectDefaultSettings.h"
#include "Model/Contig.h"
#include "Model/Exception.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/ProjectFileDialogs.h"
#include "UI/Application/RwQActions.h"
#include "UI/HelperDialogs/MessageBox.h"
#include "Utilities/Paths.h"
#include "UI/HelperDialogs/AdvancedOptionsEditor.h"
#include "UI/HelperDialogs/AlwaysOnTopMessageBox.h"
#include "UI/HelperDialogs/AmbiguityHelperWindow.h"
#include "UI/Services/HtmlFileViewer.h"
#include "UI/GeneticCodeEditor/GeneticCodeAbbreviations.h"
#include "UI/Services/ExternalDataBrowser.h"
#include "UI/GeneticCodeEditor/GeneticCodeEditor.h"
#include "UI/UserPreferences/UserPreferencesDialog.h"
#include "UI_Common/QtConnector.h"
#include "UI_Common/WebViewAvailability.h"
#include "Utilities/Assert.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/ref.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <functional>
#include <iterator>

Q_LOGGING_CATEGORY(corvantCluster, "corvant.cluster", QtInfoMsg)

namespace {

// Holds project clusters that left the open projects until Qt's deferred deletion reaches it.
class RetiredProjectClusters : public QObject {
public:
    // The owner becomes the QObject parent, which lets the owner find and delete a holder that is
    // still waiting when it is destroyed itself.
    RetiredProjectClusters(std::vector<boost::shared_ptr<ProjectCluster>> clusters, QObject* owner)
        : QObject(owner), clusters(std::move(clusters))
    {
    }

private:
    // These shared pointers are what keeps the clusters alive after they have been erased from
    // projectClusters.
    std::vector<boost::shared_ptr<ProjectCluster>> clusters;
};

// The destructor of ApplicationCluster looks holders up by this name. Left to the QObject base
// class, they would be deleted only after the members of ApplicationCluster had gone.
const QString retiredClustersName = QStringLiteral("retired project clusters");

// The window that carries the menu bar while no project is open. Closing it is the user's Exit.
class NoProjectWindow : public DataWindow {
public:
    NoProjectWindow(RwQActions& actions, PathSettings& paths, ActivePathItem* parent, std::function<void()> closed)
        : DataWindow(actions, paths, parent)
        , closed(std::move(closed))
    {
        setWindowTitle(QStringLiteral("CorvantServer"));
        auto* text = new QLabel(QObject::tr("No project is open.\nChoose File > New Project or File > Open Project..."));
        text->setAlignment(Qt::AlignCenter);
        text->setMargin(20);
        setCentralWidget(text);
        // Wide enough for the whole bar, so that no menu hides behind its overflow button.
        resize(std::max(420, menuBar()->sizeHint().width() + 10), 140);
        // Shown at start, while the user may work in a dialog of the main application: the
        // window must not take the keyboard from it.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    // Runs on a real close only. hide(), which updateNoProjectWindow and hideNoProjectWindow use,
    // sends no close event and so does not trigger Exit.
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        closed();
    }

private:
    std::function<void()> closed;
};

// The tools with an advanced option editor, in ServiceType order.
struct AdvancedOptionsTool {
    const char* displayName;
    const char* packagePath;
    // Turns the chosen options into text; the constructor of ApplicationCluster wraps it in an
    // ArgsFormatter for the tool's editor.
    QString (*formatter)(const ExeArgs&);
};
// The row number is the service type, and the open...AdvancedOptionsEditor methods below pass it
// as a literal: 5 is GSNAP, for example. Moving a row means changing those numbers too.
const AdvancedOptionsTool advancedOptionsTools[] = {
    {"BWA-MEM", "BWA/Rev01", formatArgsJoinedBySpace},   {"Cuffdiff", "Cuffdiff", formatArgsJoinedBySpace},
    {"Cufflinks", "Cufflinks", formatArgsJoinedBySpace}, {"Cuffquant", "Cuffquant", formatArgsJoinedBySpace},
    {"Cuffnorm", "Cuffnorm", formatArgsJoinedBySpace},   {"GSNAP", "GSNAP/Rev01", formatArgsJoinedByEquals},
    {"Velvet", "Velvet", formatArgsJoinedBySpace},
};
constexpr int advancedOptionsToolCount = int(std::size(advancedOptionsTools));

// The tool windows that Readweaver brings up (the data browser, the ambiguity helper, the advanced
// option editors, the report viewers) are often the only windows of the companion on the screen:
// there is no application-wide menu bar on this platform, so each carries the companion's bar, the
// way to its project window, contig editors and preferences.
AuxiliaryWindowRef::Factory withCompanionMenuBar(AuxiliaryWindowRef::Factory make, RwQActions& actions, PathSettings& paths)
{
    // The factory is copied into the lambda, but actions and paths are held by reference and must
    // outlive every AuxiliaryWindowRef built from it. The bar is added when the window is made,
    // and a null window is passed on unchanged.
    return [make, &actions, &paths]() -> boost::shared_ptr<AuxiliaryWindow> {
        boost::shared_ptr<AuxiliaryWindow> window = make();
        if (window)
            window->carryMenuBar(actions, paths);
        return window;
    };
}

} // namespace

// The members receive factories, not windows. The genetic code editor's factory holds a reference
// to the abbreviations member, so that member must exist whenever the factory runs.
ApplicationCluster::ApplicationCluster(RwQActions& actions, PathSettings& pathSettings)
    : actions(actions)
    , pathSettings(pathSettings)
    , menuBar(actions, pathSettings)
    , ambiguityHelper(withCompanionMenuBar(boost::bind(&makeAmbiguityHelperWindow, static_cast<ActivePathItem*>(this)),
                                           actions, pathSettings),
                      this)
    , preferences(boost::bind(&UserPreferencesDialog::create, boost::ref(actions), static_cast<ActivePathItem*>(this)),
                  this)
    , abbreviations(boost::bind(&makeGeneticCodeAbbreviations, static_cast<ActivePathItem*>(this)), this)
    , geneticCode(boost::bind(&makeGeneticCodeEditor, boost::ref(abbreviations), static_cast<ActivePathItem*>(this)),
                  this)
    , externalDataBrowser(withCompanionMenuBar(boost::bind(&makeExternalDataBrowserWindow, static_cast<ActivePathItem*>(this)),
                                               actions, pathSettings),
                          this)
{
    // One editor per table row, in the same order, so that a service type indexes both the table
    // and this vector.
    for (const AdvancedOptionsTool& tool : advancedOptionsTools)
        advancedOptionsEditors.emplace_back(withCompanionMenuBar(boost::bind(&makeAdvancedOptionsEditor,
                                                                             boost::filesystem::path(tool.packagePath),
                                                                             ArgsFormatter(tool.formatter),
                                                                             static_cast<ActivePathItem*>(this)),
                                                                 actions, pathSettings),
                                            this);
    // The callback captures this, which is why the destructor clears it before anything else.
    pathSettings.setOpenCallback([this](const boost::filesystem::path& path) { openProject(path.string()); });
    activate();
}

ApplicationCluster::~ApplicationCluster()
{
    pathSettings.clearOpenCallback();
    actions.NewProject.clearExecuteFunction();
    actions.Open.clearExecuteFunction();
    // The project windows leave the active path before their clusters go.
    activate();
    noProjectWindow.reset();
    // Clusters still waiting for their command to return go now, with the rest.
    for (QObject* waiting : findChildren<QObject*>(retiredClustersName, Qt::FindDirectChildrenOnly))
        delete waiting;
    projectClusters.clear();
    // The viewers go first: their chain parent is this cluster.
    for (AuxiliaryWindowRef& viewer : viewers)
        if (AuxiliaryWindow* window = viewer.window())
            window->removeEventFilter(this);
    // Cleared only after the event filters are off: eventFilter erases from this same vector, and
    // a Close event arriving during the clearing would change it underneath.
    viewers.clear();
    for (AuxiliaryWindowRef* tool : {&ambiguityHelper, &preferences, &geneticCode, &abbreviations, &externalDataBrowser})
        if (AuxiliaryWindow* window = tool->window())
            window->removeEventFilter(this);
    for (AuxiliaryWindowRef& editor : advancedOptionsEditors)
        if (AuxiliaryWindow* window = editor.window())
            window->removeEventFilter(this);
    advancedOptionsEditors.clear();
    preferences.reset();
    // Goes before the abbreviations, to which its factory holds a reference.
    geneticCode.reset();
    abbreviations.reset();
    externalDataBrowser.reset();
    // The actions belong to someone else and are only referenced here, so no function that
    // captures this may stay in them.
    actions.UserPreferences.clearExecuteFunction();
    actions.GeneticCodeEditor.clearExecuteFunction();
    actions.AmbiguityHelper.clearExecuteFunction();
    actions.ViewConfidenceHistogram60.clearExecuteFunction();
    actions.ViewConfidenceHistogram100.clearExecuteFunction();
}

// Sets the functions of seven actions, and deactivated clears the same seven. An action added here
// must be cleared there and in the destructor, because its function captures this.
void ApplicationCluster::activated()
{
    // New Project makes a project, as its text says, rather than open the external data browser:
    // otherwise the companion would have no way to start a project of its own.
    actions.NewProject.setExecuteFunction([this] { newProject(); });
    actions.Open.setExecuteFunction([this] { openProjectWithDialog(); });
    actions.UserPreferences.setExecuteFunction([this] { showPreferences(); });
    actions.GeneticCodeEditor.setExecuteFunction([this] { showGeneticCodeEditor(); });
    actions.AmbiguityHelper.setExecuteFunction([this] { showAmbiguityHelper(); });
    actions.ViewConfidenceHistogram60.setExecuteFunction([this] { toggleHistogram(HistogramSettings::Confidence60); });
    actions.ViewConfidenceHistogram100.setExecuteFunction(
        [this] { toggleHistogram(HistogramSettings::Confidence100); });
}

void ApplicationCluster::deactivated()
{
    actions.NewProject.clearExecuteFunction();
    actions.Open.clearExecuteFunction();
    actions.UserPreferences.clearExecuteFunction();
    actions.GeneticCodeEditor.clearExecuteFunction();
    actions.AmbiguityHelper.clearExecuteFunction();
    actions.ViewConfidenceHistogram60.clearExecuteFunction();
    actions.ViewConfidenceHistogram100.clearExecuteFunction();
}

// Switches the mode and then reads it back from the settings instead of assuming the result. So at
// most one of the two actions is checked, and neither is when the settings hold another mode.
void ApplicationCluster::toggleHistogram(int mode)
{
    HistogramSettings& settings = HistogramSettings::instance();
    settings.toggleHistogramMode(HistogramSettings::HistogramMode(mode));
    actions.ViewConfidenceHistogram60.setChecked(settings.histogramMode == HistogramSettings::Confidence60);
    actions.ViewConfidenceHistogram100.setChecked(settings.histogramMode == HistogramSettings::Confidence100);
}

// Watches the tool windows and viewers for being closed. Returning true stops the Close event
// here, so the window's own closeEvent does not run for it.
bool ApplicationCluster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // The first tool that recognises the window ends the search, since || does not evaluate the
    // rest.
    bool matched = ambiguityHelper.noteClosedAndReturn(watched) || preferences.noteClosedAndReturn(watched) ||
                   geneticCode.noteClosedAndReturn(watched) || abbreviations.noteClosedAndReturn(watched) ||
                   externalDataBrowser.noteClosedAndReturn(watched);
    for (AuxiliaryWindowRef& editor : advancedOptionsEditors)
        matched = matched || editor.noteClosedAndReturn(watched);
    // Here the call stands before the ||, so every viewer is told about the close even after a
    // match.
    for (AuxiliaryWindowRef& viewer : viewers)
        matched = viewer.noteClosed(watched) || matched;
    // Entries are removed after the loop, because erasing inside it would invalidate its iterator.
    viewers.erase(std::remove_if(viewers.begin(), viewers.end(), holdsNoHtmlViewer), viewers.end());
    return matched;
}

// Takes ownership of the contig and passes it to the first cluster of the set. The set is ordered
// by pointer and not by time of opening, but openProject and newProject close the other projects
// first, so there is normally just one.
void ApplicationCluster::insertContig(std::unique_ptr<HXModel::Contig> contig)
{
    if (!contig) {
        qCWarning(corvantCluster, "insertContig: refused an empty contig");
        return;
    }
    qCInfo(corvantCluster, "insertContig: \"%s\" with %zu fragments", contig->name().c_str(),
           contig->fragments().size());
    // Without a project the contig is not stored: the unique_ptr frees it when this method is
    // left, and the sender has to send it again.
    if (projectClusters.empty()) {
        // Nothing else on this platform's screen offers a way to open a project: the
        // window with the menu bar comes forward, so the contig can be sent again into one.
        noProjectWindowWanted = true;
        updateNoProjectWindow();
        HXASSERT(false, "No project to insert into");
        return;
    }
    (*projectClusters.begin())->addContig(contig.release());
}

// Replaces the open projects by the one at this path. Failures end in a message box and not in an
// exception, which matters to callers such as the recent-file callback and the revert slot.
void ApplicationCluster::openProject(const std::string& path)
{
    const QString title = tr("Open Project");
    const QString qPath = QString::fromUtf8(path.c_str());
    try {
        // Checked before anything closes, so a wrong path leaves the open projects as they are.
        if (!boost::filesystem::exists(boost::filesystem::status(path))) {
            HXMessageBox::notify(QMessageBox::Critical, title, tr("File \"%1\" not found.").arg(qPath),
                                 tr("Try opening another project."), nullptr);
            return;
        }
        // A cancel here comes from the question about unsaved changes. It has its own handler so
        // that it returns at once, with the projects still open and the recent list untouched.
        try {
            closeAllProjects();
        } catch (const RwQAction::CanceledException&) {
            return;
        }
        // The old projects are already closed at this point. If opening throws, none is open, and
        // the update that closeAllProjects scheduled brings up the window without a project.
        showAndAdopt(ProjectCluster::open(actions, pathSettings, path));
        qCInfo(corvantCluster, "openProject: \"%s\"", path.c_str());
        return;
    } catch (const RwQAction::CanceledException&) {
    } catch (const HXModel::FileSharingException& error) {
        HXMessageBox::notify(QMessageBox::Critical, title, tr("Could not open file \"%1\".").arg(qPath),
                             QString::fromUtf8(error.error().c_str()), nullptr);
    } catch (const HXModel::IOException&) {
        HXMessageBox::notify(QMessageBox::Critical, title,
                             tr("The file \"%1\" is not a valid Readweaver project.").arg(qPath),
                             tr("Try opening another project."), nullptr);
    } catch (const std::runtime_error& error) {
        // The message box does not show the exception's text, so the log is the only place that
        // keeps it.
        qCWarning(corvantCluster, "openProject: \"%s\": %s", path.c_str(), error.what());
        HXMessageBox::notify(QMessageBox::Critical, title,
                             tr("The file %1 is damaged.\nPlease restart Readweaver.").arg(qPath), QString(), nullptr);
    }
    // Reached only after one of the outer handlers has run, when opening was begun but did not
    // succeed. The path then leaves the recent list.
    pathSettings.removeOpenRecent(path);
}

void ApplicationCluster::newProject()
{
    try {
        closeAllProjects();
    } catch (const RwQAction::CanceledException&) {
        return;
    }
    // The new project has no file yet; its settings come from the user's project defaults.
    showAndAdopt(boost::make_shared<ProjectCluster>(actions, pathSettings,
                                                    ProjectDefaultSettings::instance().makeProjectSettings()));
    qCInfo(corvantCluster, "newProject");
}

void ApplicationCluster::openProjectWithDialog()
{
    // The open projects close only once a file is chosen: Cancel in the dialog keeps them
    // open. openProject asks about unsaved changes before it closes them.
    const boost::filesystem::path chosen = getOpenProjectFileName(pathSettings.lastFolder());
    // An empty path means that the dialog was cancelled.
    if (!chosen.empty())
        openProject(chosen.string());
}

// Throws RwQAction::CanceledException when the user cancels a question, and callers must catch it.
// The loop runs over a copy of the set, which keeps the iteration valid and the clusters alive
// should projectClusters change while a question is on the screen.
void ApplicationCluster::closeAllProjects()
{
    // Every project is asked before any closes, so a cancel leaves them all open.
    for (const boost::shared_ptr<ProjectCluster>& cluster : std::set<boost::shared_ptr<ProjectCluster>>(projectClusters))
        cluster->saveIfModified();
    activate();
    // The holder takes its references before the set is cleared; in the other order, clear() could
    // destroy a cluster whose menu command is still running.
    releaseAfterCommand({projectClusters.begin(), projectClusters.end()});
    projectClusters.clear();
    scheduleNoProjectWindowUpdate();
}

void ApplicationCluster::settleModifiedProjectsOnExit(std::chrono::milliseconds wait)
{
    for (const boost::shared_ptr<ProjectCluster>& cluster : std::set<boost::shared_ptr<ProjectCluster>>(projectClusters)) {
        if (!cluster->project().isModified())
            continue;
        // The changes are put aside before the question appears, so they do not depend on its
        // being answered.
        const bool kept = cluster->keepUnsavedChanges();
        // A true answer makes the copy put aside needless, and it is dropped. Otherwise the copy
        // stays, and its path is logged so that it can be found.
        if (cluster->askSaveOnExit(wait))
            cluster->forgetUnsavedChanges();
        else if (kept)
            qCInfo(corvantCluster, "unsaved changes of \"%s\" kept in \"%s\"", cluster->path().c_str(),
                   cluster->keptChangesPath().c_str());
    }
}

// Keeps the clusters alive until the current command has returned. It does not touch
// projectClusters; callers erase their entries themselves, after this call.
void ApplicationCluster::releaseAfterCommand(std::vector<boost::shared_ptr<ProjectCluster>> clusters)
{
    if (clusters.empty())
        return;
    // The windows disappear at once although the clusters live on, so the user does not see a
    // closed project linger.
    for (const boost::shared_ptr<ProjectCluster>& cluster : clusters)
        cluster->hideWindows();
    // deleteLater, unlike a queued call, waits for the loop that dispatched this command: a
    // modal dialog the command opens next (the Open dialog) runs a nested loop that must not
    // destroy the menu still on the stack.
    auto* holder = new RetiredProjectClusters(std::move(clusters), this);
    holder->setObjectName(retiredClustersName);
    holder->deleteLater();
}

boost::shared_ptr<ProjectCluster>
ApplicationCluster::adoptProjectCluster(const boost::shared_ptr<ProjectCluster>& cluster)
{
    // The cast selects the parent in the active path and not the QObject parent. Ownership stays
    // with the shared pointers.
    static_cast<ActivePathItem*>(cluster.get())->setParent(this);
    // The string form of connect compares the written type names, so the signal, the slot and
    // these two lines must all spell ProjectClusterWeakPtr alike.
    checked_connect(cluster.get(), SIGNAL(projectClusterClosing(ProjectClusterWeakPtr)), this,
                    SLOT(projectClusterClosing(ProjectClusterWeakPtr)));
    checked_connect(cluster.get(), SIGNAL(projectClusterRevert(ProjectClusterWeakPtr)), this,
                    SLOT(projectClusterRevert(ProjectClusterWeakPtr)));
    projectClusters.insert(cluster);
    return cluster;
}

// The cluster is adopted before its window is made, so its signals are connected and its place in
// the active path is set by the time the user can act on it.
void ApplicationCluster::showAndAdopt(const boost::shared_ptr<ProjectCluster>& cluster)
{
    adoptProjectCluster(cluster)->createProjectWindow();
    // Remembered for later: with a project open, the update below only hides the window, but once
    // the last project closes this flag lets it return.
    noProjectWindowWanted = true;
    updateNoProjectWindow();
}

// The timer is bound to this object and does not fire after its destruction. The update looks at
// projectClusters only when it runs, so a project opened in the meantime keeps the window hidden,
// and scheduling twice does no harm.
void ApplicationCluster::scheduleNoProjectWindowUpdate()
{
    // After the command: a command that closes the projects usually opens the next one.
    QTimer::singleShot(0, this, [this] { updateNoProjectWindow(); });
}

void ApplicationCluster::updateNoProjectWindow(bool activating)
{
    if (!projectClusters.empty() || !noProjectWindowWanted) {
        if (noProjectWindow)
            noProjectWindow->hide();
        return;
    }
    // Made on first need and then only hidden and shown again.
    if (!noProjectWindow)
        noProjectWindow = std::make_unique<NoProjectWindow>(actions, pathSettings, static_cast<ActivePathItem*>(this),
                                                            [this] { actions.Exit.trigger(); });
    noProjectWindow->show();
    // Without this call the window appears but leaves the keyboard where it is, because of its
    // WA_ShowWithoutActivating attribute.
    if (activating)
        noProjectWindow->activate();
}

QWidget* ApplicationCluster::noProjectWindowShown() const
{
    // Null both when the window was never made and when it is hidden.
    return noProjectWindow && noProjectWindow->isVisible() ? noProjectWindow.get() : nullptr;
}

void ApplicationCluster::hideNoProjectWindow()
{
    // Clearing the flag as well as hiding makes an update that is already scheduled leave the
    // window hidden. showAndAdopt and insertContig set the flag again.
    noProjectWindowWanted = false;
    if (noProjectWindow)
        noProjectWindow->hide();
}

// Runs while the closing cluster is still emitting its signal, so the cluster must survive this
// call; the holder made by releaseAfterCommand sees to that.
void ApplicationCluster::projectClusterClosing(ProjectClusterWeakPtr cluster)
{
    activate();
    // Building a shared_ptr from an expired weak pointer throws, so closing is not null from here
    // on.
    const boost::shared_ptr<ProjectCluster> closing(cluster);
    releaseAfterCommand({closing});
    projectClusters.erase(closing);
    scheduleNoProjectWindowUpdate();
    projectsClosed();
}

void ApplicationCluster::projectClusterRevert(ProjectClusterWeakPtr cluster)
{
    const boost::shared_ptr<ProjectCluster> reverted(cluster);
    // Copied while the cluster is certainly alive, since openProject needs the path after the
    // cluster has been released.
    const std::string path = reverted->path();
    activate();
    releaseAfterCommand({reverted});
    projectClusters.erase(reverted);
    // Harmless when reopening succeeds, because the update then finds a project. When it fails,
    // the update shows the window without a project. Unlike projectClusterClosing, this slot does
    // not call projectsClosed.
    scheduleNoProjectWindowUpdate();
    // Through the open command, so a file that went missing or was damaged since it was opened
    // is reported instead of escaping from the signal.
    openProject(path);
}

void ApplicationCluster::showAmbiguityHelper()
{
    // ReportViewerTest searches the server's log for this word, so changing the text breaks that
    // test.
    qCInfo(corvantCluster, "showAmbiguityHelper");
    ambiguityHelper.show();
}

void ApplicationCluster::showPreferences()
{
    preferences.show();
}

void ApplicationCluster::showGeneticCodeEditor()
{
    geneticCode.show();
}

void ApplicationCluster::browseExternalData(const std::string& folder)
{
    showExternalDataBrowser(folder);
}

void ApplicationCluster::browseExternalDataAsCompanion(const std::string& folder, std::uint32_t delayMilliseconds)
{
    // The delay comes from the caller and is capped, so a huge value cannot put the browser off
    // indefinitely.
    const std::uint32_t delay = std::min(delayMilliseconds, maximumCompanionDelayMilliseconds);
    qCInfo(corvantCluster, "browseExternalDataAsCompanion: waiting %u ms", unsigned(delay));
    // The folder is captured by value because the caller's string may be gone when the timer
    // fires. If no browser window exists by then, the cast yields null and the sorting is skipped.
    QTimer::singleShot(int(delay), this, [this, folder, delay] {
        // After a tool has started, its new run is the newest: an open browser shows it first.
        if (delay > 0)
            if (auto* window = dynamic_cast<ExternalDataBrowserMainWindow*>(externalDataBrowser.window()))
                window->browser().sortNewestFirst();
        showExternalDataBrowser(folder, true);
    });
}

void ApplicationCluster::showExternalDataBrowser(const std::string& folder, bool behindOtherWindows)
{
    qCInfo(corvantCluster, "browseExternalData: \"%s\"", folder.c_str());
    // The folder is scanned anew on each call, so a browser that is already open also gets the
    // current runs.
    const std::vector<ExternalDataRun> runs = scanRunFolders(QDir(QString::fromStdString(folder)));
    if (behindOtherWindows)
        externalDataBrowser.showBehind();
    else
        externalDataBrowser.show();
    // Asked for only after showing, since the window may not have existed before.
    auto* window = dynamic_cast<ExternalDataBrowserMainWindow*>(externalDataBrowser.window());
    if (!window)
        return;
    // The home folder first: the table deletes runs only inside the folder it was given.
    window->browser().setHomeFolder(folder);
    window->browser().showRuns(runs);
}

void ApplicationCluster::openAdvancedOptionsEditor(int serviceType)
{
    // Must come before both lookups below. With seven rows the valid numbers are 0 to 6, so 7 and
    // -1 are logged and ignored.
    if (serviceType < 0 || serviceType >= advancedOptionsToolCount) {
        qCWarning(corvantCluster, "openAdvancedOptionsEditor: no tool %d", serviceType);
        return;
    }
    const AdvancedOptionsTool& tool = advancedOptionsTools[serviceType];
    qCInfo(corvantCluster, "openAdvancedOptionsEditor: %s", tool.displayName);
    try {
        // Showing may have to build the editor first, and a failure there arrives as an exception
        // that is reported to the user below.
        advancedOptionsEditors[std::size_t(serviceType)].show();
    } catch (const std::exception& error) {
        qCWarning(corvantCluster, "no advanced option editor for %s: %s", tool.displayName, error.what());
        const QString name = QString::fromUtf8(tool.displayName);
        AlwaysOnTopMessageBox::showModal(
            QMessageBox::Critical, tr("%1 Parameters Error").arg(name),
            tr("Readweaver installation is incomplete. Please re-install to work with %1.").arg(name));
    }
}

// Returns null for a number out of range, and also when that editor has no window.
AuxiliaryWindow* ApplicationCluster::advancedOptionsEditorWindow(int serviceType) const
{
    if (serviceType < 0 || std::size_t(serviceType) >= advancedOptionsEditors.size())
        return nullptr;
    return advancedOptionsEditors[std::size_t(serviceType)].window();
}

void ApplicationCluster::openBwaMemAdvancedOptionsEditor() { openAdvancedOptionsEditor(0); }
void ApplicationCluster::openCuffdiffAdvancedOptionsEditor() { openAdvancedOptionsEditor(1); }
void ApplicationCluster::openCufflinksAdvancedOptionsEditor() { openAdvancedOptionsEditor(2); }
void ApplicationCluster::openCuffquantAdvancedOptionsEditor() { openAdvancedOptionsEditor(3); }
void ApplicationCluster::openCuffnormAdvancedOptionsEditor() { openAdvancedOptionsEditor(4); }
void ApplicationCluster::openGsnapAdvancedOptionsEditor() { openAdvancedOptionsEditor(5); }
void ApplicationCluster::openVelvetAdvancedOptionsEditor() { openAdvancedOptionsEditor(6); }

void ApplicationCluster::openFastQcResultsViewers(const std::vector<std::string>& resultsPaths)
{
    QString why;
    // The web view is checked only when there is something to show. On refusal no viewer is made,
    // and the box lists the report paths so that the user still learns where they are.
    if (!resultsPaths.empty() && !webViewCanStart(&why)) {
        qCWarning(corvantCluster, "openFastQcResultsViewers: refused: %s", qUtf8Printable(why));
        QStringList reports;
        for (const std::string& path : resultsPaths)
            reports << QString::fromStdString(path);
        AlwaysOnTopMessageBox::showModal(QMessageBox::Warning, tr("FastQC Reports"),
                                         tr("The FastQC reports cannot be shown. %1\n\nThe reports are:\n%2")
                                             .arg(why, reports.join('\n')));
        return;
    }
    // The limit applies to each call and not to the viewers already open.
    const std::size_t shown = std::min(resultsPaths.size(), maximumFastQcViewers);
    for (std::size_t i = 0; i < shown; ++i) {
        qCInfo(corvantCluster, "openFastQcResultsViewer: \"%s\"", resultsPaths[i].c_str());
        AuxiliaryWindowRef viewer(withCompanionMenuBar(boost::bind(&makeHtmlFileViewerMainWindow,
                                                                   static_cast<ActivePathItem*>(this)),
                                                       actions, pathSettings),
                                  this);
        try {
            viewer.show();
        } catch (const std::exception& error) {
            qCWarning(corvantCluster, "openFastQcResultsViewer: %s", error.what());
            // One failing viewer does not stop the others: if the second of three fails, the first
            // and third still open. The failed one never enters viewers.
            continue;
        }
        // The cast relies on the factory above making exactly this kind of window; changing the
        // factory means changing the cast.
        static_cast<HtmlFileViewerMainWindow*>(viewer.window())->viewer().load(resultsPaths[i]);
        // Placed before it joins viewers, so that cascadeWindow finds the previous viewer as the
        // last entry and not this window itself.
        cascadeWindow(*viewer.window());
        viewers.push_back(viewer);
    }
    if (shown < resultsPaths.size())
        qCWarning(corvantCluster, "openFastQcResultsViewers: %zu reports not opened", resultsPaths.size() - shown);
}

// Places the window relative to the newest viewer that is still open and not minimized. Without
// such a viewer the window keeps the position it has.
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
        // Same size, 20 to the right and 30 down: a viewer at (100, 100) puts the next at (120,
        // 130).
        QRect placed = previous->geometry().translated(20, 30);
        // On an available area 1920 wide starting at 0, a window 800 wide moved to x = 1130 would
        // end at 1929, beyond 1919, so the cascade starts over at (20, 30) with the size
        // unchanged.
        if (placed.right() > available.right() || placed.bottom() > available.bottom())
            placed.moveTo(20, 30);
        window.setGeometry(placed);
        return;
    }
}

void ApplicationCluster::projectsClosed()
{
    // Only asks the event loop to return with code 0; the code that called this method still runs
    // to its end.
    QCoreApplication::exit(0);
}
