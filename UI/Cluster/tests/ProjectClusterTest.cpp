/*
 * Drives the bridged application through its menu actions and checks what becomes of projects,
 * their windows and the contig editors below them. Tests mostly save a project into a temporary
 * folder, open it through the application cluster, wait until its window is active and then
 * trigger actions as a user would. Answers to dialogs are armed before the call that opens them,
 * and what the dialog showed is read from the returned record afterwards. Assertion reports go to
 * a recorder for the life of the fixture, so tests can check for them or for their absence.
 */
#include "UI/Cluster/BridgedApplicationCluster.h"
#include "UI/Cluster/ProjectCluster.h"

#include "ApplicationModel/ProjectItems/Project.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectSettings.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/ContigEditor/ContigEditorWindow.h"
#include "UI/ContigEditor/DataInspector.h"
#include "UI/Cluster/ContigCluster.h"
#include "UI/ProjectWindow/ProjectWindow.h"
#include "UI/UserPreferences/ContigPreferencePanel.h"
#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <boost/filesystem/operations.hpp>

#include <fstream>

namespace {

// Builds two overlapping reads of 8 and 5 bases, the second placed at column 2. The unequal
// lengths give a sort by size one definite result. The caller owns the contig: insertContig takes
// the unique pointer itself, while addContig takes a raw one, hence the release() at those calls.
std::unique_ptr<HXModel::Contig> makeContig(const std::string& name)
{
    return std::unique_ptr<HXModel::Contig>(makeTestContig(name, {"ACGTACGT", "GTACG"}, 2));
}

// Types a file name into the next file dialog and accepts it.
std::shared_ptr<ModalSeen> answerFileDialog(const QString& name)
{
    return answerNextFileDialog(name);
}

class ProjectClusterTest : public ::testing::Test {
protected:
    ProjectClusterTest() { RecordingAssertReporter::install(); }
    // The reporter belongs to a process-wide instance, so it must be taken out again. This body
    // runs before the members are destroyed, so a report made while the cluster is torn down no
    // longer reaches the recorder.
    ~ProjectClusterTest() override { HXUtilities::AssertFailureReporter::instance().setReporter(nullptr); }

    std::string pathOf(const char* name) const { return folder.filePath(name).toStdString(); }

    // Writes a project file and returns its full path. The project object is gone on return, so a
    // later open starts from the disk alone. The contigs are numbered from zero:
    // savedProject("two.rwp3", 2) stores contig0 and contig1, and a count of 0 stores an empty
    // project.
    std::string savedProject(const char* name, int contigs)
    {
        Project project {HXModel::ProjectSettings()};
        for (int i = 0; i < contigs; ++i)
            project.addContig(makeContig("contig" + std::to_string(i)).release());
        project.saveAs(pathOf(name));
        return pathOf(name);
    }

    // Call this only while a project is open, as it dereferences the first entry. The count is
    // checked with EXPECT because ASSERT needs a function returning void. Fetch the reference
    // again after anything that closes or reopens the project.
    ProjectCluster& openCluster()
    {
        EXPECT_EQ(cluster.openProjects().size(), 1u);
        return **cluster.openProjects().begin();
    }

    // Opens a project and waits until its window is the active one, as a user's next command
    // would find it.
    ProjectCluster& openAndActivate(const std::string& path)
    {
        cluster.openProject(path);
        ProjectCluster& opened = openCluster();
        // Activation comes through the event loop, which this wait keeps running. Actions tied to
        // the active window are not ready to trigger before that.
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened.window()));
        return opened;
    }

    // Members are destroyed from the bottom up: the cluster goes before the actions and paths it
    // was given, and the folder with its files goes last.
    QTemporaryDir folder;
    RwQActions actions;
    PathSettings paths;
    // The bridged cluster, as in the server: closing the last project does not end the event loop.
    BridgedApplicationCluster cluster {actions, paths};
};

TEST_F(ProjectClusterTest, FailedOpensShowTheirMessage)
{
    const std::string foreign = pathOf("foreign.rwp3");
    std::ofstream(foreign) << "not a project\n";
    const std::string damaged = pathOf("damaged.rwp3");
    // Carries the header line that the foreign file lacks, so the two bad files lead to different
    // messages.
    std::ofstream(damaged) << "RWP3 companion project\nformat 1\ncontig 5\nabcde\nend\n";
    struct Row {
        const char* name;
        std::string path;
        QString text;
        QString informative;
        // A missing file stays in the recent list, while a file that exists but cannot be read as
        // a project is taken off it.
        bool leavesRecentList;
    };
    const Row rows[] = {
        {"missing", pathOf("missing.rwp3"), QString("File \"%1\" not found.").arg(pathOf("missing.rwp3").c_str()),
         "Try opening another project.", false},
        {"foreign", foreign, QString("The file \"%1\" is not a valid Readweaver project.").arg(foreign.c_str()),
         "Try opening another project.", true},
        {"damaged", damaged, QString("The file %1 is damaged.\nPlease restart Readweaver.").arg(damaged.c_str()), "",
         true},
    };
    for (const Row& row : rows) {
        // Listed beforehand, so an absence afterwards shows that the failed open removed the path.
        paths.addOpenRecent(row.path);
        const auto seen = pressOnNextModal(Qt::Key_Return);
        cluster.openProject(row.path);
        EXPECT_EQ(seen->title, "Open Project") << row.name;
        EXPECT_EQ(seen->text, row.text) << row.name;
        EXPECT_EQ(seen->informativeText, row.informative) << row.name;
        EXPECT_TRUE(cluster.openProjects().empty()) << row.name;
        const auto& recent = paths.openRecentPaths();
        const bool listed = std::find(recent.begin(), recent.end(), row.path) != recent.end();
        EXPECT_EQ(listed, !row.leavesRecentList) << row.name;
    }
}

TEST_F(ProjectClusterTest, OpenedProjectShowsItsWindowAndTakesArrivingContigs)
{
    const std::string path = savedProject("two.rwp3", 2);
    cluster.openProject(path);
    ProjectCluster& project = openCluster();
    ASSERT_TRUE(project.window());
    EXPECT_TRUE(project.window()->isVisible());
    EXPECT_EQ(project.window()->windowTitle(), "two[*]");
    EXPECT_EQ(project.window()->itemModel().rowCount(), 2);
    // The list keeps the newest path in front.
    EXPECT_EQ(paths.openRecentPaths().front(), path);

    cluster.insertContig(makeContig("arrived"));
    EXPECT_EQ(project.window()->itemModel().rowCount(), 3);
    EXPECT_TRUE(project.window()->isWindowModified());
    // With a project open, an arriving contig raises no report, unlike in the next test.
    EXPECT_TRUE(RecordingAssertReporter::messages().empty());
}

TEST_F(ProjectClusterTest, ContigWithoutProjectIsReportedAndDropped)
{
    cluster.insertContig(makeContig("orphan"));
    // Stops the test on an empty list, since the next line reads entry 0.
    ASSERT_EQ(RecordingAssertReporter::messages().size(), 1u);
    EXPECT_EQ(RecordingAssertReporter::messages()[0], "No project to insert into");
}

TEST_F(ProjectClusterTest, ClosingAsksOnlyForModifiedProjects)
{
    const std::string path = savedProject("one.rwp3", 1);
    openAndActivate(path);
    actions.Close.trigger();
    EXPECT_TRUE(cluster.openProjects().empty()) << "an unmodified project closes without a question";

    openAndActivate(path);
    // Gives the project a change the file lacks: two contigs in memory, one on disk.
    cluster.insertContig(makeContig("more"));
    auto seen = clickOnNextModal("Cancel");
    actions.Close.trigger();
    EXPECT_EQ(seen->text, "Save changes to \"one\" before closing?");
    EXPECT_EQ(cluster.openProjects().size(), 1u) << "Cancel keeps the project open";

    seen = clickOnNextModal("Discard");
    actions.Close.trigger();
    // Shows that the question really came up, as the project would also be gone had it closed
    // silently.
    EXPECT_TRUE(seen->seen);
    EXPECT_TRUE(cluster.openProjects().empty());
    // Reads the file again from disk, where a save would have left two contigs.
    Project unchanged(path);
    EXPECT_EQ(unchanged.itemCount(), 1u) << "Discard wrote nothing";
}

TEST_F(ProjectClusterTest, SaveOfAnUntitledProjectGoesThroughSaveAsWithTheProjectExtension)
{
    // A cluster made from settings alone has no file behind it. It does not come through
    // openProject, so it is adopted explicitly and its window is created by a separate call.
    const auto untitled
        = cluster.adoptProjectCluster(boost::make_shared<ProjectCluster>(actions, paths, HXModel::ProjectSettings()));
    untitled->createProjectWindow();
    untitled->addContig(makeContig("c").release());
    ASSERT_TRUE(QTest::qWaitForWindowActive(untitled->window()));
    paths.setLastFolder(folder.path().toStdString());
    // The typed extension is replaced and not appended to: renamed.txt is saved as renamed.rwp3.
    // The answer must be armed before Save, which opens the dialog because the project has no path
    // yet.
    answerFileDialog(folder.filePath("renamed.txt"));
    actions.Save.trigger();
    EXPECT_EQ(untitled->path(), pathOf("renamed.rwp3"));
    EXPECT_TRUE(boost::filesystem::exists(pathOf("renamed.rwp3")));
    EXPECT_FALSE(untitled->project().isModified());
    EXPECT_EQ(untitled->window()->windowTitle(), "renamed[*]");
    EXPECT_FALSE(actions.RevertToSavedProject.isEnabled()) << "saved and unmodified";

    // Reverting needs both a saved file and a change since the save. The file exists by now, so
    // this one contig is enough to enable the action.
    untitled->addContig(makeContig("d").release());
    EXPECT_TRUE(actions.RevertToSavedProject.isEnabled());
}

TEST_F(ProjectClusterTest, CancelledSaveAsCancelsTheClose)
{
    const auto untitled
        = cluster.adoptProjectCluster(boost::make_shared<ProjectCluster>(actions, paths, HXModel::ProjectSettings()));
    untitled->createProjectWindow();
    untitled->addContig(makeContig("c").release());
    ASSERT_TRUE(QTest::qWaitForWindowActive(untitled->window()));
    // Save in the question, then Escape in the file dialog.
    const auto question = clickOnNextModal("Save");
    // Tied to the first answer because the file dialog exists only after Save is pressed in the
    // question. An Escape armed independently could hit the question instead.
    pressOnModalAfter(question, Qt::Key_Escape, "the file dialog that Save opens");
    actions.Close.trigger();
    // Without a file name nothing was saved, so the close is given up and the contig stays in
    // memory.
    EXPECT_EQ(cluster.openProjects().size(), 1u);
}

TEST_F(ProjectClusterTest, RevertReopensTheSavedFile)
{
    const std::string path = savedProject("kept.rwp3", 1);
    openAndActivate(path);
    cluster.insertContig(makeContig("unsaved"));
    ASSERT_TRUE(actions.RevertToSavedProject.isEnabled());
    const auto seen = clickOnNextModal("Revert");
    actions.RevertToSavedProject.trigger();
    EXPECT_TRUE(seen->text.contains("Reverting to the previously saved version of this project, \"kept\""));
    // Looked up anew because the project was opened again from its file. Its single item is the
    // saved contig; the inserted one is gone.
    ProjectCluster& reopened = openCluster();
    EXPECT_EQ(reopened.project().itemCount(), 1u);
    EXPECT_FALSE(reopened.project().isModified());
    ASSERT_TRUE(reopened.window());
}

TEST_F(ProjectClusterTest, NewSequenceIsAddedOnlyWhenAccepted)
{
    const std::string path = savedProject("seq.rwp3", 0);
    ProjectCluster& project = openAndActivate(path);
    auto seen = pressOnNextModal(Qt::Key_Escape);
    actions.CreateNewSequence.trigger();
    EXPECT_EQ(seen->title, "Create New Sequence");
    EXPECT_EQ(project.project().itemCount(), 0u);
    EXPECT_FALSE(project.project().isModified()) << "cancelling changes nothing";

    seen = pressOnNextModal(Qt::Key_Return);
    actions.CreateNewSequence.trigger();
    // Guards the access to item 0 below.
    ASSERT_EQ(project.project().itemCount(), 1u);
    // The cancelled dialog used up the first number, so the accepted one gets 2, padded to four
    // digits.
    EXPECT_EQ(project.project().items()[0]->name(), "Frag[0002]") << "the counter advanced past the cancel";
    EXPECT_TRUE(project.window()->isWindowModified());
}

TEST_F(ProjectClusterTest, ConsensusActionsFollowTheProjectMethod)
{
    ProjectCluster& project = openAndActivate(savedProject("method.rwp3", 1));
    // Choosing one method clears the other's check mark and writes the choice into the project's
    // own settings, which counts as an unsaved change.
    actions.ConsensusByConfidence.trigger();
    EXPECT_TRUE(actions.ConsensusByConfidence.isChecked());
    EXPECT_FALSE(actions.ConsensusByPlurality.isChecked());
    EXPECT_EQ(project.project().settings().consensusMethod(), 3);
    EXPECT_TRUE(project.project().isModified());
}

TEST_F(ProjectClusterTest, ClosingTheWindowClosesTheProjectFromTheEventLoop)
{
    cluster.openProject(savedProject("closing.rwp3", 1));
    openCluster().window()->close();
    // Closing the window only queues the close of its project. Code that needs the project gone
    // has to let the event loop run first, as the next line does.
    EXPECT_EQ(cluster.openProjects().size(), 1u) << "not inside the close event";
    QCoreApplication::processEvents();
    EXPECT_TRUE(cluster.openProjects().empty());
}

TEST_F(ProjectClusterTest, OpeningAnotherProjectClosesTheFirst)
{
    // The first project has no changes, so the second open replaces it without a question, and no
    // answer is armed. The helper used below also checks that only one project remains.
    cluster.openProject(savedProject("first.rwp3", 1));
    cluster.openProject(savedProject("second.rwp3", 2));
    EXPECT_EQ(openCluster().project().name(), "second");
}

} // namespace

namespace {

TEST_F(ProjectClusterTest, GetInfoWithNothingSelectedShowsOneInfoWindowUntilClosed)
{
    ProjectCluster& project = openAndActivate(savedProject("info.rwp3", 1));
    ASSERT_TRUE(actions.GetInfo.isEnabled()) << "nothing is selected";
    actions.GetInfo.trigger();
    AuxiliaryWindow* info = project.infoWindow();
    ASSERT_TRUE(info);
    // The part after the dash is the project's name, taken from info.rwp3 without its extension.
    EXPECT_EQ(info->windowTitle(), "Info - info");
    // Calls the cluster directly, so this path and the menu action must lead to the same window.
    project.showProjectInfo();
    EXPECT_EQ(project.infoWindow(), info) << "shown again, not made again";
    info->close();
    EXPECT_FALSE(project.infoWindow()) << "a closed info window is let go";
    project.showProjectInfo();
    EXPECT_TRUE(project.infoWindow());
}

} // namespace

namespace {

// Returns null when the first item is not a contig, which callers can assert on. The project must
// hold at least one item, since at(0) throws on an empty list.
boost::shared_ptr<ContigProjectItem> firstContigItem(ProjectCluster& project)
{
    return boost::dynamic_pointer_cast<ContigProjectItem>(project.project().items().at(0));
}

TEST_F(ProjectClusterTest, OpeningAContigTwiceRaisesItsOneEditorUntilClosed)
{
    ProjectCluster& project = openAndActivate(savedProject("editor.rwp3", 1));
    const auto contig = firstContigItem(project);
    ASSERT_TRUE(contig);
    project.openEditorFor(contig);
    // Holding this shared pointer keeps the contig's cluster alive through the test, so its
    // accessors can still be asked after their windows close.
    const auto contigCluster = project.contigClusterOf(contig);
    ASSERT_TRUE(contigCluster);
    ContigEditorWindow* editor = contigCluster->editorWindow();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), "contig0 of 2");
    project.openEditorFor(contig);
    EXPECT_EQ(project.contigClusterOf(contig), contigCluster) << "one cluster per contig";
    EXPECT_EQ(contigCluster->editorWindow(), editor) << "raised, not built again";

    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_TRUE(actions.DataInspectorDialog.isEnabled()) << "bound while the contig is on the active path";
    EXPECT_TRUE(actions.CopyRich.isEnabled());
    actions.DataInspectorDialog.trigger();
    DataInspectorDialog* inspector = contigCluster->dataInspectorWindow();
    ASSERT_TRUE(inspector);
    actions.DataInspectorDialog.trigger();
    EXPECT_EQ(contigCluster->dataInspectorWindow(), inspector) << "used twice, one dialog";
    inspector->close();
    EXPECT_FALSE(contigCluster->dataInspectorWindow());

    editor->close();
    EXPECT_FALSE(contigCluster->editorWindow()) << "a closed editor is let go";
    // Lets whatever the close has queued finish before the editor is opened again.
    QCoreApplication::processEvents();
    project.openEditorFor(contig);
    EXPECT_TRUE(contigCluster->editorWindow()) << "a later open builds a new window";
    // A null fragment is reported as an assertion and does not throw. The check reads the last
    // message, so earlier reports would not disturb it.
    contigCluster->openEditorFor(AlignedFragmentProjectItemPtr());
    EXPECT_EQ(RecordingAssertReporter::messages().back(), "AlignedFragmentProjectItemPtr is NULL");

    // Another window taking the activation leaves nothing of the contig bound.
    ASSERT_TRUE(QTest::qWaitForWindowActive(contigCluster->editorWindow()));
    // The contig's cluster and its editor still exist here. Losing the activation alone has to
    // disable the action.
    project.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(project.window()));
    EXPECT_FALSE(actions.DataInspectorDialog.isEnabled());
}

TEST_F(ProjectClusterTest, SortingFromTheInspectorReordersTheEditorsRows)
{
    ProjectCluster& project = openAndActivate(savedProject("sort.rwp3", 1));
    const auto contig = firstContigItem(project);
    project.openEditorFor(contig);
    const auto contigCluster = project.contigClusterOf(contig);
    // Smaller fragment first, so the sort has something to do.
    contig->sortFragments([](const AlignedFragmentProjectItemPtr& a, const AlignedFragmentProjectItemPtr& b) {
        return a->size() < b->size();
    });
    // The sort above went straight to the contig, so the editor is told to lay out its rows in the
    // new order.
    contigCluster->editorWindow()->layoutRows();
    // Confirms the starting order of 5 bases, then 8. Without it the final check could pass
    // although the button did nothing.
    ASSERT_LT(contig->items()[0]->size(), contig->items()[1]->size());
    // The sort button takes its criterion from this shared settings object, so it is set before
    // the click.
    ContigSettings::instance().setSortTypeSelectedForSortOperation(ContigSettings::BySize);
    contigCluster->showDataInspector();
    QTest::mouseClick(&contigCluster->dataInspectorWindow()->histogram().sortButton(), Qt::LeftButton);
    ContigEditorWindow* editor = contigCluster->editorWindow();
    const auto children = contig->items();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_GT(children[0]->size(), children[1]->size()) << "larger fragment first";
    // Scene coordinates grow downwards, so the smaller y is the higher row: the 8-base read must
    // now lie above the 5-base one.
    EXPECT_LT(editor->bases().fragmentItem(children[0]->fragment())->y(),
              editor->bases().fragmentItem(children[1]->fragment())->y());
    // Names and bases are separate panes, and a name must stay level with its own read after the
    // rows move.
    EXPECT_EQ(editor->names().fragmentItem(children[0]->fragment())->y(),
              editor->bases().fragmentItem(children[0]->fragment())->y());
    // The settings object outlives the fixture, so the sort type is put back for later tests.
    ContigSettings::instance().setDefaults();
}

} // namespace

namespace {

TEST_F(ProjectClusterTest, DataInspectorCountsTheSelectedColumn)
{
    ProjectCluster& project = openAndActivate(savedProject("inspect.rwp3", 1));
    const auto contig = firstContigItem(project);
    project.openEditorFor(contig);
    const auto contigCluster = project.contigClusterOf(contig);
    // Reads "ACGTACGT" at 0 and "GTACG" at 2: column 3 holds a T in each.
    contigCluster->selection()->toColumns();
    // The inspector reports the first column of the range, counted from one, so column 3 appears
    // as position 4. Both reads cover it, which makes T two out of two, or 100 percent, and leaves
    // A at zero.
    contigCluster->selection()->setRange(HXUtilities::Intervals::Interval(3, 5));
    contigCluster->showDataInspector();
    const QString text = contigCluster->dataInspectorWindow()->histogram().text();
    EXPECT_TRUE(text.contains("Position: 4")) << text.toStdString();
    EXPECT_TRUE(text.contains("A: %(0) #(0)")) << text.toStdString();
    EXPECT_TRUE(text.contains("T: %(100) #(2)")) << text.toStdString();
}

} // namespace

namespace {

// Closing a project while its contig editor is the active window destroys the editor's cluster
// while the chain still runs through it.
TEST_F(ProjectClusterTest, ClosingAProjectWithItsContigEditorActive)
{
    ProjectCluster& project = openAndActivate(savedProject("active.rwp3", 1));
    const auto contig = firstContigItem(project);
    project.openEditorFor(contig);
    ContigEditorWindow* editor = project.contigClusterOf(contig)->editorWindow();
    // The editor has to be active first, so that the close action is reached through the contig's
    // cluster and not through the project window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_TRUE(actions.Close.isEnabled());
    actions.Close.trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cluster.openProjects().empty());
    // The cluster that had bound these actions is gone by now, so they must have been released
    // along with it and not left enabled.
    EXPECT_FALSE(actions.DataInspectorDialog.isEnabled());
    EXPECT_FALSE(actions.CopyRich.isEnabled());
}

// The bridge's exit item once ended the companion without a word about unsaved changes (issue
// 38). Now the user is asked as on quitting; with nobody answering, the changes stay in a
// recovery file beside the project and the next open says so.
struct ExitCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* button; // none: nobody answers
    // Counts the contigs in the project's own file afterwards: 2 when the inserted one was saved,
    // otherwise the original 1.
    std::size_t itemsInTheFile;
    bool recoveryKept;
};

// The project fixture already brings the test base class, so only the parameter interface is added
// here.
class ExitFromTheBridge : public ProjectClusterTest, public ::testing::WithParamInterface<ExitCase> { };

TEST_P(ExitFromTheBridge, AsksAboutUnsavedChangesAndKeepsThemWhenNobodyAnswers)
{
    const ExitCase& row = GetParam();
    const std::string path = savedProject("study.rwp3", 1);
    const std::string recovery = ProjectCluster::recoveryPathFor(path);
    EXPECT_EQ(recovery, pathOf("study (unsaved changes).rwp3"));
    openAndActivate(path);
    cluster.insertContig(makeContig("unsaved"));
    std::shared_ptr<ModalSeen> seen;
    // With no answer armed, the question stays up until the time limit passed below runs out, 300
    // milliseconds in that case. Answered cases get a full minute, so the limit does not cut in
    // before the click.
    if (row.button)
        seen = clickOnNextModal(row.button);
    // What exitServer does before it ends the event loop (which a test cannot restart).
    cluster.settleModifiedProjectsOnExit(std::chrono::milliseconds(row.button ? 60000 : 300));
    // The record exists only when an answer was armed, so the unanswered case skips the text
    // check.
    if (seen) {
        EXPECT_EQ(seen->text, "Save changes to \"study\" before closing?");
    }
    // Opens the file afresh, so the count is what reached the disk and not what the open project
    // holds.
    EXPECT_EQ(Project(path).itemCount(), row.itemsInTheFile);
    ASSERT_EQ(boost::filesystem::exists(recovery), row.recoveryKept);
    // The rest concerns only the unanswered case, the one that leaves a recovery file.
    if (!row.recoveryKept)
        return;
    // One contig from the saved file plus the inserted one.
    EXPECT_EQ(Project(recovery).itemCount(), 2u) << "the recovery file holds the unsaved contig";

    // The next open of the project points at the kept changes.
    clickOnNextModal("Discard");
    // The unanswered project is still open with its changes, so closing asks once more. Discard
    // drops them from memory but must leave the recovery file, since the notice below depends on
    // it.
    cluster.closeAllProjects();
    // Armed before the open, because the notice appears during that call.
    const auto notice = answerNextModal([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Return); });
    cluster.openProject(path);
    EXPECT_EQ(notice->text, "Changes to \"study.rwp3\" were not saved when Readweaver ended.");
    EXPECT_EQ(notice->informativeText, "They are kept in \"study (unsaved changes).rwp3\" beside it. Open that file to use them.");
}

// The function at the end names each case after its row, so a failure reads as NobodyAnswers and
// not as an index.
INSTANTIATE_TEST_SUITE_P(Answers, ExitFromTheBridge,
    ::testing::Values(ExitCase {"Save", "Save", 2, false}, ExitCase {"Discard", "Discard", 1, false},
                      ExitCase {"NobodyAnswers", nullptr, 1, true}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// File > Open Project with Cancel in the file dialog keeps the open project, which must not be
// closed before the dialog shows.
TEST_F(ProjectClusterTest, OpenProjectCancelledKeepsTheOpenProject)
{
    const std::string path = savedProject("kept-open.rwp3", 1);
    openAndActivate(path);
    pressOnNextModal(Qt::Key_Escape);
    actions.Open.trigger();
    ASSERT_EQ(cluster.openProjects().size(), 1u);
    // The path shows that the same project is still there, not an untitled one put in its place.
    EXPECT_EQ(openCluster().path(), path);
}

// New Project makes an untitled project in place of the open one, rather than open the external
// data browser and leave the companion unable to start a project.
TEST_F(ProjectClusterTest, NewProjectReplacesTheOpenProjectWithAnUntitledOne)
{
    // Opened without changes, so replacing it raises no question and no answer has to be armed.
    openAndActivate(savedProject("before.rwp3", 1));
    actions.NewProject.trigger();
    ProjectCluster& made = openCluster();
    // Tells the new project from the old one, which has a file and one contig.
    EXPECT_TRUE(made.project().hasNoFile());
    EXPECT_EQ(made.project().itemCount(), 0u);
    ASSERT_TRUE(made.window());
    EXPECT_TRUE(QTest::qWaitForWindowActive(made.window()));
}

} // namespace
