// The top-level controller of the companion: root of the active-window chain and the performer of
// every bridge event. It is built once by the application object's cluster factory and lives as
// long as the application. Every operation runs on the GUI thread.
//
// It owns the open project's cluster (at most one project is open at a time), the Ambiguity
// Helper, the report viewers, the external data browser and one advanced option editor per tool.
// Requests are recorded in the "corvant.cluster" log category as they are performed.
#pragma once

#include "UI/Application/ActivePath.h"
#include "UI/Application/MenuBar.h"

#include "UI/Cluster/ProjectCluster.h"

#include <QLoggingCategory>
#include <QObject>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace HXModel {
class Contig;
}
class RwQActions;
class PathSettings;
class HtmlFileViewerMainWindow;

Q_DECLARE_LOGGING_CATEGORY(corvantCluster)

class ApplicationCluster : public QObject, public ActivePathRoot {
    Q_OBJECT

public:
    // How long an as-companion request may wait before the browser shows; the bridge sends 0 or
    // 2000, and a damaged value must not hold a window back for days.
    static constexpr std::uint32_t maximumCompanionDelayMilliseconds = 10000;
    // How many HTML viewers one FastQC request may open at once.
    static constexpr std::size_t maximumFastQcViewers = 64;

    ApplicationCluster(RwQActions& actions, PathSettings& pathSettings);
    ~ApplicationCluster() override;

    // A null contig is refused (logged, nothing inserted). With no project open the failed
    // assertion "No project to insert into" is reported and the contig is dropped; otherwise the
    // first open project adopts it.
    void insertContig(std::unique_ptr<HXModel::Contig> contig);

    // Closes the open projects and opens the project file at `path`; failures are shown in a
    // message box and take the path off the recent list.
    void openProject(const std::string& path);
    void openProjectWithDialog();
    // Asks each modified project whether to save; a cancel (RwQAction::CanceledException) leaves
    // every project open.
    void closeAllProjects();
    // Closes the open projects (asking about changes; Cancel keeps them) and opens a new, untitled
    // one made from the new-project defaults.
    void newProject();
    // Before the companion ends: each modified project is first written to its recovery file,
    // then the user is asked Save or Discard as on quitting. An answer removes the recovery file;
    // without one within `wait` (nobody there, no display) it stays and the next open says so.
    // Without this the bridge's exit would throw unsaved changes away.
    void settleModifiedProjectsOnExit(std::chrono::milliseconds wait);
    boost::shared_ptr<ProjectCluster> adoptProjectCluster(const boost::shared_ptr<ProjectCluster>& cluster);
    const std::set<boost::shared_ptr<ProjectCluster>>& openProjects() const { return projectClusters; }
    void showAmbiguityHelper();
    void showPreferences();
    AuxiliaryWindow* preferencesWindow() const { return preferences.window(); }
    void showGeneticCodeEditor();
    AuxiliaryWindow* geneticCodeWindow() const { return geneticCode.window(); }
    AuxiliaryWindow* abbreviationsWindow() const { return abbreviations.window(); }
    AuxiliaryWindow* externalDataBrowserWindow() const { return externalDataBrowser.window(); }
    void browseExternalData(const std::string& folder);
    // The delay is clamped to maximumCompanionDelayMilliseconds and waited on a timer, so the GUI
    // thread keeps running meanwhile.
    void browseExternalDataAsCompanion(const std::string& folder, std::uint32_t delayMilliseconds);
    void openBwaMemAdvancedOptionsEditor();
    void openCuffdiffAdvancedOptionsEditor();
    void openCufflinksAdvancedOptionsEditor();
    void openCuffquantAdvancedOptionsEditor();
    void openCuffnormAdvancedOptionsEditor();
    void openGsnapAdvancedOptionsEditor();
    void openVelvetAdvancedOptionsEditor();
    // The open editor of that tool (ServiceType 0 BWA-MEM to 6 Velvet), or null.
    AuxiliaryWindow* advancedOptionsEditorWindow(int serviceType) const;
    // Opens at most maximumFastQcViewers viewers; the rest are logged as skipped.
    void openFastQcResultsViewers(const std::vector<std::string>& resultsPaths);

    // Runs after the user's quit command has closed the projects: ends the application with
    // status 0. The bridged cluster replaces it by nothing, because the bridge ends the server.
    virtual void projectsClosed();

    // This platform has no menu bar without a window: while no project is open, a small window
    // titled "CorvantServer" carries the application's menu bar, so that New Project, Open Project
    // and Open Recent can be chosen (otherwise, with no project open, the companion would have no
    // window at all, and every contig sent to it would be refused for want of a project). It comes
    // when the last project closes and when a contig arrives with no project open, and at start when the
    // project files given on the command line did not open (without taking the keyboard then).
    // The bridge starts the companion without files while the main application's dialog is in
    // front, and no window comes then. Hidden while a project is open and after the user's Exit.
    void updateNoProjectWindow(bool activating = true);
    QWidget* noProjectWindowShown() const;
    // The user's Exit: the window stays hidden until a project opens again.
    void hideNoProjectWindow();

    // The root of the activation chain binds the application-wide commands it serves.
    void activated() override;
    void deactivated() override;

    // Tool windows the cluster watches: a closed one is let go.
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::size_t openViewerCount() const { return viewers.size(); }

public slots:
    void projectClusterClosing(ProjectClusterWeakPtr cluster);
    void projectClusterRevert(ProjectClusterWeakPtr cluster);

protected:
    RwQActions& actions;
    PathSettings& pathSettings;
    // This platform has no application-wide bar, so this one is never shown; each document window
    // shows its own, built from the same actions. It exists for the cluster's whole life.
    ReadweaverMenuBar menuBar;

private:
    void toggleHistogram(int mode);
    // Places a new viewer 20 right and 30 down from the newest one still shown, or at (20, 30)
    // when that would leave the screen; the first keeps the window system's placement.
    void cascadeWindow(QWidget& window) const;
    // Shows the tool's editor; when its argument files cannot be read, an always-on-top box says
    // the installation is incomplete and no editor opens.
    void openAdvancedOptionsEditor(int serviceType);
    std::vector<AuxiliaryWindowRef> viewers;
    AuxiliaryWindowRef ambiguityHelper;
    AuxiliaryWindowRef preferences;
    // The genetic code window opens the abbreviations window through this reference.
    AuxiliaryWindowRef abbreviations;
    AuxiliaryWindowRef geneticCode;
    AuxiliaryWindowRef externalDataBrowser;
    // Indexed by ServiceType.
    std::vector<AuxiliaryWindowRef> advancedOptionsEditors;
    // Behind the other windows and without the activation for the companion road (a tool command of
    // Readweaver asks for it beside its own dialog), in front for an explicit request.
    void showExternalDataBrowser(const std::string& folder, bool behindOtherWindows = false);
    void showAndAdopt(const boost::shared_ptr<ProjectCluster>& cluster);
    // Takes the clusters out of the open projects and hides their windows now, but keeps them
    // until control is back in the event loop that ran the current command: the command may have
    // come from one of their windows' menus (File > Open Project, Close Project, Revert, Open
    // Recent, Exit), and destroying a menu under its own handler crashes.
    void releaseAfterCommand(std::vector<boost::shared_ptr<ProjectCluster>> clusters);
    void scheduleNoProjectWindowUpdate();
    std::set<boost::shared_ptr<ProjectCluster>> projectClusters;
    std::unique_ptr<DataWindow> noProjectWindow;
    bool noProjectWindowWanted = true;
};
