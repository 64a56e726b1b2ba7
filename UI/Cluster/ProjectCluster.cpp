/*
 * Runs one open project: it owns the project model, the project window, the info window and a
 * contig cluster for each contig opened, and carries out the menu commands while it is on the
 * active path. Changes to the model are followed by updates of the window's modified mark and the
 * Revert action. Closing and reverting do not destroy anything here; they emit a signal with a
 * weak pointer and leave the rest to its receiver. A cancelled or failed step travels up as
 * RwQAction::CanceledException, which stops the command around it. The cluster must be held by a
 * boost::shared_ptr, since self relies on it.
 */
#include "UI/Cluster/ProjectCluster.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/ProjectFile.h"
#include "Model/Contig.h"
#include "Model/Exception.h"
#include "Model/ProjectSettings.h"
#include "UI/Application/PathSettings.h"
#include "UI/Cluster/ContigCluster.h"
#include "UI/ContigEditor/ContigEditorWindow.h"
#include "UI/Application/ProjectFileDialogs.h"
#include "UI/Application/RwQActions.h"
#include "UI/HelperDialogs/MessageBox.h"
#include "UI/Project/ProjectInfoWindow.h"
#include "UI/ProjectWindow/ProjectWindow.h"
#include "UI/Widgets/DateTimeText.h"
#include "UI/Widgets/SmallWidgets.h"
#include "UI_Common/WaitCursorScope.h"
#include "Utilities/Assert.h"

#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <boost/filesystem/operations.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/ref.hpp>

// Info is the lowest level enabled by default, so the debug lines in eventFilter stay silent until
// a logging rule turns them on.
Q_LOGGING_CATEGORY(corvantProject, "corvant.project", QtInfoMsg)

namespace {

QString qPath(const std::string& path) { return QString::fromUtf8(path.c_str()); }

// Drops the folder and the last extension only: "/data/run.v2.abc" gives "run.v2".
std::string stemOf(const std::string& path) { return boost::filesystem::path(path).stem().string(); }

// Save, Discard or Cancel; Cancel throws.
bool askSaveChanges(const std::string& name)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Readweaver"),
                    QObject::tr("Save changes to \"%1\" before closing?").arg(qPath(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    const int answer = box.exec();
    if (answer == QMessageBox::Save)
        return true;
    if (answer == QMessageBox::Discard)
        return false;
    // Escape and the box's close button count as Cancel too, so a caller goes on only after a
    // clear Save or Discard.
    throw RwQAction::CanceledException();
}

void showSaveFailed(const std::string& path)
{
    HXMessageBox::notify(QMessageBox::Critical, QObject::tr("Save Project"),
                         QObject::tr("Failed to Save Project file %1.").arg(qPath(path)), QString(), nullptr);
}

// Opens the contig editor of a contig item; every other item has no editor.
class OpenContigEditor : public ProjectItemVisitor {
public:
    explicit OpenContigEditor(boost::function<void(const boost::shared_ptr<ContigProjectItem>&)> open)
        : open(std::move(open))
    {
    }
    void visitContig(const boost::shared_ptr<ContigProjectItem>& item) override { open(item); }

private:
    boost::function<void(const boost::shared_ptr<ContigProjectItem>&)> open;
};

} // namespace

// boost::ref keeps bind from copying the model and the actions; the info window has to work on
// this cluster's own model, not on a snapshot taken at construction.
ProjectCluster::ProjectCluster(RwQActions& actions, PathSettings& pathSettings,
                               const HXModel::ProjectSettings& settings)
    : actions(actions)
    , pathSettings(pathSettings)
    , projectModel(settings)
    , infoWindowRef(boost::bind(&makeProjectInfoWindow, boost::ref(projectModel), boost::ref(actions),
                                static_cast<ActivePathItem*>(this)),
                    this)
{
}

ProjectCluster::ProjectCluster(RwQActions& actions, PathSettings& pathSettings, const std::string& path)
    : actions(actions)
    , pathSettings(pathSettings)
    , projectModel(path)
    , infoWindowRef(boost::bind(&makeProjectInfoWindow, boost::ref(projectModel), boost::ref(actions),
                                static_cast<ActivePathItem*>(this)),
                    this)
{
    // A file that is both older and read-only gets the older-format notice alone. saveToFile sends
    // both kinds to a new name.
    if (projectModel.isOlderFormat())
        showOlderVersionNotice();
    else if (projectModel.isReadOnly())
        showReadOnlyNotice();
    if (boost::filesystem::exists(recoveryPathFor(path)))
        showRecoveryNotice(path);
    // Reached only if the older-format notice was not declined, so a project the user backed out
    // of does not enter the recent list.
    pathSettings.addOpenRecent(path);
}

ProjectCluster::~ProjectCluster()
{
    // The contig clusters go first, while this cluster is whole: leaving the active path they may
    // notify it.
    contigClusters.clear();
    // The filter comes off before the window is let go, so that no late close event enters
    // eventFilter while the cluster is being taken apart.
    if (AuxiliaryWindow* info = infoWindowRef.window())
        info->removeEventFilter(this);
    infoWindowRef.reset();
    releaseWindow();
}

// Does nothing without a window, so the destructor can call it for a project whose window was
// never created.
void ProjectCluster::releaseWindow()
{
    if (!projectWindow)
        return;
    // Off the active path first: the path must never hold a destroyed window.
    auto* item = static_cast<ActivePathItem*>(projectWindow.get());
    if (item->parent())
        item->deactivate();
    projectWindow->removeEventFilter(this);
    projectWindow.reset();
}

boost::shared_ptr<ProjectCluster> ProjectCluster::open(RwQActions& actions, PathSettings& pathSettings,
                                                       const std::string& path)
{
    return boost::make_shared<ProjectCluster>(actions, pathSettings, path);
}

// Cluster supplies shared_from_this, hence the cast down. It throws when no shared_ptr owns the
// object, so self cannot be used in the constructor or the destructor.
boost::shared_ptr<ProjectCluster> ProjectCluster::self()
{
    return boost::static_pointer_cast<ProjectCluster>(shared_from_this());
}

void ProjectCluster::createProjectWindow()
{
    HXASSERT(!projectWindow, "Project Window already exists");
    // Should the assertion return, the existing window is kept rather than replaced.
    if (projectWindow)
        return;
    // Both callbacks hold a plain this pointer, so the window must not call them once the cluster
    // is gone; the destructor lets go of the window for that reason.
    projectWindow = boost::make_shared<ProjectWindow>(
        projectModel, actions, pathSettings, [this](const ProjectItemPtr& item) { openEditorFor(item); },
        [this] { showProjectInfo(); });
    // The cast selects the active path's setParent, not the widget function of the same name.
    static_cast<ActivePathItem*>(projectWindow.get())->setParent(this);
    projectWindow->installEventFilter(this);
    projectWindow->show();
}

// Copies the model's state instead of just setting the mark, so the same call clears it after a
// save.
void ProjectCluster::markWindowModified()
{
    if (projectWindow)
        projectWindow->setWindowModified(projectModel.isModified());
}

void ProjectCluster::addContig(HXModel::Contig* contig)
{
    projectModel.addContig(contig);
    if (projectWindow) {
        markWindowModified();
        projectWindow->refresh();
    }
    updateRevertAction();
}

void ProjectCluster::openEditorFor(const ProjectItemPtr& item)
{
    HXASSERT(item, "ProjectItemPtr is NULL");
    if (!item)
        return;
    // The visitor sorts out the item's kind: only a contig item reaches the callback, and for
    // other kinds accept ends without opening anything.
    OpenContigEditor visitor([this](const boost::shared_ptr<ContigProjectItem>& contig) { openContigEditor(contig); });
    item->accept(visitor);
}

void ProjectCluster::openContigEditor(const boost::shared_ptr<ContigProjectItem>& item)
{
    HXASSERT(item, "ContigProjectItemPtr is NULL");
    if (!item)
        return;
    contigClusterFor(item)->showEditor();
}

boost::shared_ptr<ContigCluster> ProjectCluster::contigClusterFor(const boost::shared_ptr<ContigProjectItem>& item)
{
    // For a new item operator[] creates an empty slot, and the reference lets the cluster be
    // stored in it without a second lookup. Later requests for that item get the same cluster, and
    // with it the same selection and editor.
    boost::shared_ptr<ContigCluster>& cluster = contigClusters[item];
    if (!cluster) {
        followContigEdits(item.get());
        cluster = boost::make_shared<ContigCluster>(item, actions, pathSettings);
        // The cluster has two parents with different jobs: the Cluster link, held weakly, carries
        // refresh up to the project window, while the ActivePathItem link places the contig below
        // this project on the active path. The casts say which setParent is meant.
        static_cast<Cluster*>(cluster.get())->setParent(shared_from_this());
        static_cast<ActivePathItem*>(cluster.get())->setParent(this);
    }
    return cluster;
}

void ProjectCluster::followContigEdits(ContigProjectItem* item)
{
    // A base typed in the contig editor must mark the title and enable Revert, as Close will ask
    // to save. Unique: a contig opened again is followed once.
    const auto unique = Qt::UniqueConnection;
    // Qt recognises a repeated connection only when the slot is a member function; with a lambda
    // here a contig followed twice would report each edit twice.
    connect(item, &ContigProjectItem::contigContentsChanged, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::columnsEdited, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::fragmentChangedSignal, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::fragmentBasesDeleted, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::contigOffsetsReadjusted, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::referenceSequenceToggledSignal, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::orderHasChanged, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::sequencesAdded, this, &ProjectCluster::contigEdited, unique);
    connect(item, &ContigProjectItem::sequencesRemoved, this, &ProjectCluster::contigEdited, unique);
}

void ProjectCluster::contigEdited()
{
    markWindowModified();
    // The Revert action is shared with the other projects, so one that is off the active path must
    // not bind it to itself. Nothing is lost by waiting, because activated calls
    // updateRevertAction when this project returns.
    if (onActivePath)
        updateRevertAction();
}

boost::shared_ptr<ContigCluster> ProjectCluster::contigClusterOf(const boost::shared_ptr<ContigProjectItem>& item) const
{
    // Uses find, not operator[], so asking about a contig that was never opened leaves no empty
    // entry in the map.
    const auto found = contigClusters.find(item);
    return found == contigClusters.end() ? boost::shared_ptr<ContigCluster>() : found->second;
}

// Binds the shared actions to this project. The callbacks hold a plain this pointer, so
// deactivated has to clear them before the cluster goes away.
void ProjectCluster::activated()
{
    onActivePath = true;
    pathSettings.setImportCallback([this](const boost::filesystem::path& path) { importProject(path); });
    actions.ImportReadweaverProject.setExecuteFunction([this] { importProjectWithDialog(); });
    actions.Save.setExecuteFunction([this] { save(); });
    actions.SaveAs.setExecuteFunction([this] { saveAs(); });
    actions.Close.setExecuteFunction([this] { closeProject(); });
    actions.CreateNewSequence.setExecuteFunction([this] { createNewSequence(); });
    // The numbers 1, 2 and 3 must agree with updateConsensusActions, which compares the model's
    // method with them to place the check mark.
    actions.ConsensusByInclusivity.setExecuteFunction([this] { setConsensusMethod(1); });
    actions.ConsensusByPlurality.setExecuteFunction([this] { setConsensusMethod(2); });
    actions.ConsensusByConfidence.setExecuteFunction([this] { setConsensusMethod(3); });
    updateConsensusActions();
    updateRevertAction();
}

void ProjectCluster::deactivated()
{
    onActivePath = false;
    pathSettings.clearImportCallback();
    // The list is longer than the one in activated: GetInfo and AssemblyParameters are cleared
    // here though not set there, and Revert is bound through updateRevertAction.
    for (RwQAction* action : {&actions.ImportReadweaverProject, &actions.GetInfo, &actions.Save, &actions.SaveAs,
                              &actions.Close, &actions.RevertToSavedProject, &actions.CreateNewSequence,
                              &actions.AssemblyParameters, &actions.ConsensusByInclusivity,
                              &actions.ConsensusByPlurality, &actions.ConsensusByConfidence})
        action->clearExecuteFunction();
}

void ProjectCluster::updateConsensusActions()
{
    const int method = projectModel.settings().consensusMethod();
    actions.ConsensusByInclusivity.setChecked(method == 1);
    actions.ConsensusByPlurality.setChecked(method == 2);
    actions.ConsensusByConfidence.setChecked(method == 3);
}

void ProjectCluster::updateRevertAction()
{
    // Revert needs a saved version to go back to and a change to drop: an untitled project never
    // offers it, however much it was edited, and a saved one offers it from the first change.
    if (!projectModel.hasNoFile() && projectModel.isModified())
        actions.RevertToSavedProject.setExecuteFunction([this] { revert(); });
    else
        actions.RevertToSavedProject.clearExecuteFunction();
}

// Does not call Cluster::refresh, so a notification coming up from a contig cluster ends at the
// project window.
void ProjectCluster::refresh()
{
    if (projectWindow)
        projectWindow->refresh();
}

// Common frame for save and saveAs: it runs the given member function and turns a failure into a
// message followed by CanceledException. That exception matters to closeProject, which would
// otherwise go on to close a project whose changes were not written.
void ProjectCluster::runSaveStep(void (ProjectCluster::*step)())
{
    try {
        (this->*step)();
    } catch (const std::runtime_error& error) {
        qCWarning(corvantProject, "save failed: %s", error.what());
        showSaveFailed(projectModel.path());
        throw RwQAction::CanceledException();
    } catch (long) {
        showSaveFailed(projectModel.path());
        throw RwQAction::CanceledException();
    }
    // Only a successful step gets here; Revert is then set again from the model's new state.
    updateRevertAction();
}

void ProjectCluster::save() { runSaveStep(&ProjectCluster::saveToFile); }
void ProjectCluster::saveAs() { runSaveStep(&ProjectCluster::saveToNewFile); }

void ProjectCluster::saveToFile()
{
    // An older or read-only file may only be written under a new name.
    if (projectModel.hasNoFile() || projectModel.isReadOnly() || projectModel.isOlderFormat()) {
        saveToNewFile();
        return;
    }
    // Starts after the branch above, so the wait cursor does not cover the file dialog of
    // saveToNewFile.
    WaitCursorScope wait;
    projectModel.saveToFile();
    markWindowModified();
}

void ProjectCluster::saveToNewFile()
{
    // Without a file, path holds just the project's name, which is used whole: taking the stem of
    // a name such as "Sample 1.5" would cut it to "Sample 1".
    const std::string stem = projectModel.hasNoFile() ? projectModel.path() : stemOf(projectModel.path());
    boost::filesystem::path answer
        = getSaveProjectFileName(boost::filesystem::path(pathSettings.lastFolder()) / stem);
    // An empty answer means that no file was chosen; throwing, not returning, also stops a close
    // that was waiting for this save.
    if (answer.empty())
        throw RwQAction::CanceledException();
    // Whatever was typed, the file ends in the project extension: a missing one is added and a
    // different last one is replaced.
    answer.replace_extension(projectFileExtension);
    WaitCursorScope wait;
    projectModel.saveAs(answer.string());
    markWindowModified();
    // Saving under a new name changes the project's name, so the title is set anew here, which
    // saveToFile does not need.
    if (projectWindow)
        setProjectWindowTitle(*projectWindow, projectModel.name());
    pathSettings.addOpenRecent(answer);
}

void ProjectCluster::saveIfModified()
{
    // An unmodified project is not asked about. Discard returns normally without saving, while
    // Cancel or a failed save throws and ends the caller's command too.
    if (projectModel.isModified() && askSaveChanges(stemOf(projectModel.path())))
        save();
}

void ProjectCluster::hideWindows()
{
    for (const auto& contig : contigClusters) {
        // A contig whose editor was closed keeps its cluster in the map, so the pointer may be
        // null.
        if (ContigEditorWindow* editor = contig.second->editorWindow())
            editor->hide();
    }
    if (AuxiliaryWindow* info = infoWindowRef.window())
        info->hide();
    if (projectWindow)
        projectWindow->hide();
}

void ProjectCluster::closeProject()
{
    // Comes before the signal: if it throws, nothing has been announced and the project stays open
    // with its changes.
    saveIfModified();
    // A receiver may drop the last other reference during the signal; this one keeps the cluster
    // alive until the method has returned.
    const boost::shared_ptr<ProjectCluster> keepAlive = self();
    emit projectClusterClosing(ProjectClusterWeakPtr(keepAlive));
}

bool ProjectCluster::confirmRevert()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Readweaver"),
                    tr("The previously saved version of this project was last modified on %1.\n\n"
                       "Reverting to the previously saved version of this project, \"%2\", will cause you to "
                       "irrevocably lose all of your current changes. Do you really wish to revert to the old data?")
                        .arg(formatDateTime(projectModel.modifiedDate()), projectModel.name()),
                    QMessageBox::Cancel | QMessageBox::Ok, projectWindow.get());
    box.button(QMessageBox::Ok)->setText(tr("Revert"));
    // Cancel is both the default and the escape button, so neither Enter nor Escape pressed by
    // habit discards the changes.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void ProjectCluster::revert()
{
    // The question is parented to the window, so it must be gone before the window goes.
    if (!confirmRevert())
        throw RwQAction::CanceledException();
    const boost::shared_ptr<ProjectCluster> keepAlive = self();
    // Revert runs from this window's own menu: the window is hidden now and destroyed with the
    // cluster once the command has returned (destroyed here, its menu would crash).
    hideWindows();
    // Nothing is reloaded in this method; the receiver of the signal replaces the project, and
    // keepAlive holds this one until the emit is over.
    emit projectClusterRevert(ProjectClusterWeakPtr(keepAlive));
}

void ProjectCluster::importProjectWithDialog()
{
    importProject(getOpenProjectFileName(boost::filesystem::path(pathSettings.lastFolder())));
}

void ProjectCluster::importProject(const boost::filesystem::path& path)
{
    // An empty path, as from a dialog closed without a choice, changes nothing, not even the last
    // folder.
    if (path.empty())
        return;
    // Set before the import is tried, so the next dialog starts in this folder even if the file
    // turns out to be unusable.
    pathSettings.setLastFolder(path.parent_path().string());
    try {
        WaitCursorScope wait;
        projectModel.importProject(path.string());
        // Follows the import itself, so a file that failed to import is not listed as recent.
        pathSettings.addImportRecent(path);
        markWindowModified();
        if (projectWindow)
            projectWindow->refresh();
        updateRevertAction();
    } catch (const HXModel::FileSharingException& error) {
        HXMessageBox::notify(QMessageBox::Critical, tr("Import Project"),
                             tr("Could not import file \"%1\".").arg(qPath(path.string())),
                             QString::fromUtf8(error.error().c_str()), nullptr);
    } catch (const HXModel::IOException&) {
        HXMessageBox::notify(QMessageBox::Critical, tr("Import Project"),
                             tr("The file \"%1\" is not a Readweaver project.").arg(qPath(path.string())),
                             tr("Please try importing another project."), nullptr);
    } catch (const std::runtime_error& error) {
        qCWarning(corvantProject, "import of \"%s\" failed: %s", path.string().c_str(), error.what());
    } catch (long) {
    }
}

void ProjectCluster::createNewSequence()
{
    const std::string proposed = projectModel.settings().newFragmentName();
    // The result tells two cases apart: no value when the dialog was cancelled, an empty string
    // when the name was erased.
    const std::optional<QString> name
        = CreateNewSequenceDialog::askForName(QString::fromUtf8(proposed.c_str()), projectWindow.get());
    // Cancelling changes nothing: no sequence and no placeholder contig is added. An emptied name
    // makes no nameless sequence either.
    if (!name || name->isEmpty())
        return;
    projectModel.newSequence(*name);
    markWindowModified();
    if (projectWindow)
        projectWindow->refresh();
    updateRevertAction();
}

void ProjectCluster::setConsensusMethod(int method)
{
    projectModel.setConsensusMethod(method);
    // Open editors show bases that depend on the consensus method, so each must rework them.
    // Contig clusters without an editor ignore the call.
    for (const auto& [item, cluster] : contigClusters)
        cluster->invalidateBases();
    updateConsensusActions();
    markWindowModified();
}

// Puts the mark between stem and extension: "/data/run.abc" becomes "/data/run (unsaved
// changes).abc". Writing, finding and removing the recovery file all go through this function, so
// a changed pattern would no longer find copies that are already on disk.
std::string ProjectCluster::recoveryPathFor(const std::string& projectPath)
{
    const boost::filesystem::path path(projectPath);
    return (path.parent_path() / (path.stem().string() + " (unsaved changes)" + path.extension().string())).string();
}

// For a project with a file the path is computed and says nothing about whether a copy exists. For
// an untitled one it is empty until keepUnsavedChanges has written a copy.
std::string ProjectCluster::keptChangesPath() const
{
    return projectModel.hasNoFile() ? untitledChangesPath : recoveryPathFor(projectModel.path());
}

namespace {

// Finds an unused recovery name for a project that has no file. For the name "Sample" it tries
// "Sample (unsaved changes)", then "Sample 2 (unsaved changes)", then 3 and so on, so copies left
// by earlier sessions are not overwritten.
std::string freeRecoveryPathIn(const std::string& folderText, const std::string& name)
{
    namespace fs = boost::filesystem;
    boost::system::error_code error;
    fs::path folder(folderText);
    // A last folder that is unset, deleted or unreachable is replaced by the home folder; the
    // error code overload keeps the check from throwing.
    if (folderText.empty() || !fs::is_directory(folder, error))
        folder = QDir::homePath().toUtf8().toStdString();
    const std::string first = ProjectCluster::recoveryPathFor((folder / (name + projectFileExtension)).string());
    std::string candidate = first;
    for (int number = 2; fs::exists(candidate, error); ++number)
        candidate = ProjectCluster::recoveryPathFor(
            (folder / (name + " " + std::to_string(number) + projectFileExtension)).string());
    return candidate;
}

} // namespace

// True means that a copy was written by this call. False covers both nothing to keep and a failed
// write; the latter is logged and does not throw.
bool ProjectCluster::keepUnsavedChanges()
{
    if (!projectModel.isModified())
        return false;
    const bool untitled = projectModel.hasNoFile();
    // A project with a file has one fixed recovery path, where a newer copy replaces the older; an
    // untitled project has to look for a free one.
    const std::string target
        = untitled ? freeRecoveryPathIn(pathSettings.lastFolder(), projectModel.path()) : recoveryPathFor(projectModel.path());
    try {
        // A copy of the whole contents; the project keeps its file and stays modified.
        ProjectFile(target).save(*projectModel.contents());
        if (untitled) {
            // The chosen path must be remembered: searching again would skip the file just written
            // and give another name. The recent list is how the user finds this copy, since the
            // recovery notice appears only on opening the project it belongs to.
            untitledChangesPath = target;
            pathSettings.addOpenRecent(target);
        }
        return true;
    } catch (const std::exception& error) {
        qCWarning(corvantProject, "keeping the unsaved changes of \"%s\" failed: %s", projectModel.path().c_str(),
                  error.what());
        return false;
    }
}

void ProjectCluster::forgetUnsavedChanges()
{
    // Removal is best effort: a copy that was never written or cannot be deleted is no reason to
    // fail.
    boost::system::error_code ignored;
    // The two places are cleared independently, because a project that was untitled when its copy
    // was made may have been saved to a file since.
    if (!untitledChangesPath.empty()) {
        boost::filesystem::remove(untitledChangesPath, ignored);
        pathSettings.removeOpenRecent(untitledChangesPath);
        untitledChangesPath.clear();
    }
    if (!projectModel.hasNoFile())
        boost::filesystem::remove(recoveryPathFor(projectModel.path()), ignored);
}

// True means that the user settled the matter, by Discard or by a save that succeeded. False means
// that the changes are still unsaved, because nobody answered in time or the save did not go
// through.
bool ProjectCluster::askSaveOnExit(std::chrono::milliseconds wait)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Readweaver"),
                    tr("Save changes to \"%1\" before closing?").arg(qPath(stemOf(projectModel.path()))),
                    QMessageBox::Save | QMessageBox::Discard);
    box.setDefaultButton(QMessageBox::Save);
    bool answered = false;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&answered] { answered = true; });
    // Closes the box when the wait is over; one minute arrives here as 60000. With the box as
    // context the timer's callback is dropped if the box is destroyed first, so its reference
    // cannot outlive it.
    QTimer::singleShot(int(wait.count()), &box, [&box] { box.done(-1); });
    const int answer = box.exec();
    // Tested before the result, since only a button click sets the flag; a box closed by the timer
    // leaves it false.
    if (!answered)
        return false;
    if (answer == QMessageBox::Save) {
        try {
            save();
        } catch (const RwQAction::CanceledException&) {
            // The save failed or its dialog was cancelled: the recovery file keeps the changes.
            return false;
        }
    }
    return true;
}

void ProjectCluster::showRecoveryNotice(const std::string& path)
{
    HXMessageBox::notify(QMessageBox::Information, tr("Open Project"),
                         tr("Changes to \"%1\" were not saved when Readweaver ended.")
                             .arg(qPath(boost::filesystem::path(path).filename().string())),
                         tr("They are kept in \"%1\" beside it. Open that file to use them.")
                             .arg(qPath(boost::filesystem::path(recoveryPathFor(path)).filename().string())),
                         nullptr);
}

// Declining throws out of the constructor that calls this, so open returns no cluster and the
// project is not opened.
void ProjectCluster::showOlderVersionNotice()
{
    if (!HXMessageBox::confirm(
            QMessageBox::Information, tr("Open Project"),
            tr("This project was created by an older version of Readweaver."),
            tr("To save any changes you make, you will need to use the \"Save Project As\" command. After saving "
               "this project in the new format, you will not be able to use it with older versions of Readweaver."),
            tr("OK"), nullptr))
        throw RwQAction::CanceledException();
}

void ProjectCluster::showReadOnlyNotice()
{
    HXMessageBox::notify(QMessageBox::Information, tr("Open Project"),
                         tr("The file you are attempting to open cannot be opened with write permissions."),
                         tr("It will be opened in read-only mode."), nullptr);
}

bool ProjectCluster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // The info window is only noted as closed; the project stays open. Returning true keeps the
    // event from the window itself.
    if (infoWindowRef.noteClosed(watched)) {
        qCDebug(corvantProject, "QEvent::Close::InfoWindow");
        return true;
    }
    if (watched != projectWindow.get())
        return QObject::eventFilter(watched, event);
    // Ignoring the event and returning true leaves the window open for now, so it is still there
    // if the user cancels the save question.
    event->ignore();
    qCDebug(corvantProject, "QEvent::Close::ProjectWindow");
    // Closing may destroy the window and this cluster; that must not happen inside the window's
    // own close event, so it runs from the event loop.
    const ProjectClusterWeakPtr weak = self();
    QMetaObject::invokeMethod(
        this,
        [weak] {
            // The cluster may have gone between the close event and this call; the lock then
            // yields nothing, and otherwise it keeps the cluster alive while closing.
            if (const auto cluster = weak.lock()) {
                // Cancelling must end here, because an exception may not pass into Qt's event
                // loop; the project simply stays open.
                try {
                    cluster->closeProject();
                } catch (const RwQAction::CanceledException&) {
                }
            }
        },
        Qt::QueuedConnection);
    return true;
}
