// The controller of one open project: it owns the project, its window and one contig cluster per
// opened contig, binds the project commands while its window is on the active path, and runs the
// save, close, revert and import dialogs. It tells the application cluster through two signals
// when the project is to be closed or reverted; the receiver drops its reference inside the slot,
// so the cluster keeps itself alive until the emission returns.
#pragma once

#include <chrono>

#include "ApplicationModel/ProjectItems/Project.h"
#include "UI/Application/ActivePath.h"
#include "UI/Cluster/Cluster.h"

#include <QLoggingCategory>
#include <QObject>

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <memory>
#include <string>

namespace HXModel {
class Contig;
class ProjectSettings;
}
class RwQActions;
class PathSettings;
class ProjectWindow;
class ContigProjectItem;
class ContigCluster;
class ProjectCluster;

using ProjectClusterWeakPtr = boost::weak_ptr<ProjectCluster>;
Q_DECLARE_METATYPE(ProjectClusterWeakPtr)

Q_DECLARE_LOGGING_CATEGORY(corvantProject)

class ProjectCluster : public QObject, public Cluster, public ActivePathItem {
    Q_OBJECT

public:
    // A new, untitled project.
    ProjectCluster(RwQActions& actions, PathSettings& pathSettings, const HXModel::ProjectSettings& settings);
    // The project of a file; throws what reading the file throws, and cancels (after the notice)
    // when the user declines an older file. The path joins the recent projects.
    ProjectCluster(RwQActions& actions, PathSettings& pathSettings, const std::string& path);
    ~ProjectCluster() override;

    static boost::shared_ptr<ProjectCluster> open(RwQActions& actions, PathSettings& pathSettings,
                                                  const std::string& path);

    Project& project() { return projectModel; }
    std::string path() const { return projectModel.path(); }
    ProjectWindow* window() const { return projectWindow.get(); }
    // The project information window while it is shown.
    AuxiliaryWindow* infoWindow() const { return infoWindowRef.window(); }
    void showProjectInfo() { infoWindowRef.show(); }

    void createProjectWindow();
    // Hides the project's windows at once, leaving them to go with the cluster: a command run
    // from one of their menus must not destroy that menu under its own handler.
    void hideWindows();

    // The file beside a project that keeps its unsaved changes when the companion had to end
    // without an answer about them: "<name> (unsaved changes).rwp" in the project's folder.
    static std::string recoveryPathFor(const std::string& projectPath);
    // Writes the recovery file of a modified project; false when there is nothing to keep or it
    // cannot be written. An untitled project has no folder of its own: its file goes into the
    // folder the project dialogs start in (the home folder when there is none), under a name no
    // other file has, and heads File > Open Recent, where it is found again.
    bool keepUnsavedChanges();
    // Where keepUnsavedChanges wrote, or would write for a project with a file.
    std::string keptChangesPath() const;
    // Removes the recovery file once the changes were saved or discarded on purpose.
    void forgetUnsavedChanges();
    // Asks Save or Discard about a modified project when the bridge ends the companion; there is
    // no Cancel, since Readweaver is gone. Saves on Save. False when nobody answered within `wait`.
    bool askSaveOnExit(std::chrono::milliseconds wait);
    void addContig(HXModel::Contig* contig);
    void openEditorFor(const ProjectItemPtr& item);
    // The contig cluster of an opened contig, or none.
    boost::shared_ptr<ContigCluster> contigClusterOf(const boost::shared_ptr<ContigProjectItem>& item) const;

    // Asks whether to save a modified project: Save saves, Discard goes on, Cancel (or a failed
    // save) throws RwQAction::CanceledException.
    void saveIfModified();
    void closeProject();
    void save();
    void saveAs();
    void revert();
    void importProjectWithDialog();
    void importProject(const boost::filesystem::path& path);
    void createNewSequence();
    void setConsensusMethod(int method);

    static void showOlderVersionNotice();
    static void showRecoveryNotice(const std::string& path);
    static void showReadOnlyNotice();

    void activated() override;
    void deactivated() override;
    void refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void projectClusterClosing(ProjectClusterWeakPtr cluster);
    void projectClusterRevert(ProjectClusterWeakPtr cluster);

private:
    boost::shared_ptr<ProjectCluster> self();
    void runSaveStep(void (ProjectCluster::*step)());
    bool confirmRevert();
    void releaseWindow();
    void saveToFile();
    void saveToNewFile();
    void updateRevertAction();
    void updateConsensusActions();
    void markWindowModified();
    // The modified mark and Revert to Saved Project follow every edit made through a contig item
    // (the contig editor's typed bases among them), as they follow the project window's own.
    void followContigEdits(ContigProjectItem* item);
    void contigEdited();
    void openContigEditor(const boost::shared_ptr<ContigProjectItem>& item);
    // One contig cluster per opened contig item, kept for the project's lifetime.
    boost::shared_ptr<ContigCluster> contigClusterFor(const boost::shared_ptr<ContigProjectItem>& item);

    RwQActions& actions;
    PathSettings& pathSettings;
    // Only the cluster on the active path lends its functions to the shared actions.
    bool onActivePath = false;
    std::string untitledChangesPath;
    Project projectModel;
    boost::shared_ptr<ProjectWindow> projectWindow;
    AuxiliaryWindowRef infoWindowRef;
    std::map<boost::shared_ptr<ContigProjectItem>, boost::shared_ptr<ContigCluster>> contigClusters;
};
