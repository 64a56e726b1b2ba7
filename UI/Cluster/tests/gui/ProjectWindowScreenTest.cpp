// The project window on a real X server with a real window manager: activation reaches the
// action chain through the window system, and a screenshot of the window is kept for review in
// build/corvant-screenshots/.
#include "ApplicationModel/ProjectItems/Project.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectSettings.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/Cluster/BridgedApplicationCluster.h"
#include "UI/Cluster/ContigCluster.h"
#include "UI/Cluster/ProjectCluster.h"
#include "UI/ContigEditor/ContigEditorWindow.h"
#include "UI/ProjectWindow/ProjectWindow.h"
#include "UI/UserPreferences/UserPreferencesDialog.h"
#include "UI_Common/LeakSuppressions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>

#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Shared set-up for every test in the binary: googletest runs SetUp once before the first test and
// TearDown once after the last. One application and one window manager process thus serve all the
// screens.
class WindowManagerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for as long as it lives, so these are
        // static rather than locals that end with SetUp.
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        windowManager.start(QStringLiteral("/usr/bin/openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted(10000)) << "openbox is needed (scripts/install-deps.sh)";
        // Windows are made once the window manager has taken the screen: the X server names its
        // check window on the root then.
        bool managed = false;
        // The first probe runs at once, later ones after 50 ms of event processing. Each xprop run
        // is itself limited to five seconds, so a hanging probe cannot block the loop for good.
        for (QDeadlineTimer deadline(10000); !managed && !deadline.hasExpired();) {
            QProcess xprop;
            xprop.start(QStringLiteral("/usr/bin/xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            managed = xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id");
            if (!managed)
                QTest::qWait(50);
        }
        // A fatal failure here keeps googletest from running the tests at all, so none of them
        // reports a missing window manager as its own error.
        ASSERT_TRUE(managed) << "openbox did not take the screen within ten seconds";
    }
    void TearDown() override
    {
        // terminate() only asks the process to end, hence the wait. The application goes last, so
        // the process is handled while Qt is still up.
        windowManager.terminate();
        windowManager.waitForFinished(5000);
        application.reset();
    }

private:
    std::unique_ptr<QApplication> application;
    QProcess windowManager;
};
// The variable exists only so that the registration runs during static initialisation, before main
// starts the tests. Googletest owns and deletes the environment.
const auto* environment = ::testing::AddGlobalTestEnvironment(new WindowManagerEnvironment);

// Each read starts three columns after the one before. Three reads lie at offsets 0, 3 and 6 and
// are named _read1, _read4 and _read7. As the step is odd, the first constructor flag alternates
// true, false, true, while the last is true for the first read alone. The caller must take over
// the returned pointer.
HXModel::Contig* makeContig(const std::string& name, std::initializer_list<const char*> reads)
{
    auto* contig = new HXModel::Contig();
    contig->setName(name, true);
    int offset = 0;
    for (const char* read : reads) {
        auto* fragment = new HXModel::Fragment(read, offset % 2 == 0, offset, offset == 0);
        fragment->setName(name + "_read" + std::to_string(offset + 1), true);
        contig->push_back(*fragment, offset);
        offset += 3;
    }
    return contig;
}

QString screenshotFolder()
{
    // mkpath also succeeds when the folder already exists, so each capture can call this.
    const QString folderName = QString::fromUtf8(rw_test_paths::binaryDir()) + "/corvant-screenshots";
    QDir().mkpath(folderName);
    return folderName;
}

// Saves the whole screen for review and answers how many colours the window shows (a blank
// window shows one or two).
// The screen's picture of the window, saved, once it shows the window drawn (more than 20
// colours) or ten seconds have passed; the colours it shows.
int captureScreen(const QWidget& window, const char* fileName);
int drawnOnScreen(const QWidget& window, const char* fileName)
{
    int colours = 0;
    // The capture stands before the deadline check, so at least one picture is taken. Each try
    // overwrites the same file, so the picture kept is the one whose colours are returned.
    for (QDeadlineTimer deadline(10000); (colours = captureScreen(window, fileName)) <= 20 && !deadline.hasExpired();)
        QTest::qWait(50);
    return colours;
}
// The window's part of the screen's picture, for telling whether it changed.
QImage onScreen(const QWidget& window)
{
    // Grabbing window 0 reads the screen itself, not the widget's own rendering, so a window that
    // is covered or not yet mapped does not pass as drawn. frameGeometry includes the border the
    // window manager adds.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(window.frameGeometry());
}

int captureScreen(const QWidget& window, const char* fileName)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(shot.save(screenshotFolder() + "/" + fileName));
    const QImage area = shot.copy(window.frameGeometry());
    QSet<QRgb> colours;
    // Every second pixel of every second row is enough: an area of 900 by 360 gives 450 * 180 =
    // 81,000 samples. The result is a lower bound on the colours present.
    for (int y = 0; y < area.height(); y += 2)
        for (int x = 0; x < area.width(); x += 2)
            colours.insert(area.pixel(x, y));
    return colours.size();
}

TEST(ProjectWindowScreenTest, ActivatedWindowBindsItsCommandsAndIsCaptured)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("Sanger run 12.rwp3").toStdString();
    {
        // The project is written and destroyed within this block, so everything the cluster shows
        // later was read back from the file.
        Project project {HXModel::ProjectSettings()};
        project.addContig(makeContig("Contig[0001]", {"ACGTACGTTAGC", "TACGTTAGCAAT", "GTTAGCAATCCG"}));
        project.addContig(makeContig("Contig[0002]", {"GGATCCAAT", "TCCAATGGC"}));
        project.newSequence("loose read");
        project.saveAs(path);
    }

    // Actions and paths are declared before the cluster and so are destroyed after it.
    RwQActions actions;
    PathSettings paths;
    BridgedApplicationCluster cluster(actions, paths);
    cluster.openProject(path);
    ASSERT_EQ(cluster.openProjects().size(), 1u);
    ProjectWindow* window = (*cluster.openProjects().begin())->window();
    ASSERT_TRUE(window);
    window->resize(900, 360);
    // The action checks below depend on this wait: activation arrives as an event from the window
    // system, not as a result of openProject.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000)) << "the window manager activates the new window";
    EXPECT_TRUE(actions.Close.isEnabled()) << "the activated window put its project on the active path";
    EXPECT_TRUE(actions.Save.isEnabled());
    EXPECT_TRUE(actions.SelectAll.isEnabled());

    auto contig = std::unique_ptr<HXModel::Contig>(makeContig("from the bridge", {"ACGTTGCA", "GTTGCAAC"}));
    cluster.insertContig(std::move(contig));
    window->detailView().expandAll();
    // Rows count from 0, so this is the third top-level item. Selecting by rows takes in all its
    // columns, yet the label counts one item.
    window->detailView().selectionModel()->select(window->itemModel().index(2, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The file held two contigs and one loose read; the contig inserted above makes four.
    EXPECT_EQ(window->selectedLabel().text(), "1 of 4 items selected");
    // windowTitle() returns the raw text with Qt's [*] placeholder, which is shown as a
    // modification mark only while isWindowModified() is true.
    EXPECT_EQ(window->windowTitle(), "Sanger run 12[*]");
    EXPECT_TRUE(window->isWindowModified());

    EXPECT_GT(drawnOnScreen(*window, "project-window.png"), 20) << "the window is drawn, not blank";
    const QString folderName = screenshotFolder();

    // The preferences window, opened by its command, becomes active in turn.
    ASSERT_TRUE(actions.UserPreferences.isEnabled());
    // The window is looked up straight after the trigger, so the command has to create it
    // synchronously; only its activation needs waiting for.
    actions.UserPreferences.trigger();
    AuxiliaryWindow* preferences = cluster.preferencesWindow();
    ASSERT_TRUE(preferences);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preferences, 10000));
    EXPECT_FALSE(actions.Close.isEnabled()) << "the project left the active path";
    EXPECT_GT(drawnOnScreen(*preferences, "preferences-window.png"), 20) << "the preferences are drawn";
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folderName + "/preferences.png"));
    auto* dialog = dynamic_cast<UserPreferencesDialog*>(preferences);
    ASSERT_TRUE(dialog);
    // The reference picture must be taken before the panel switches, and after the preferences
    // were seen drawn. Otherwise the first paint could count as the change.
    const QImage before = onScreen(*preferences);
    dialog->showPanelTitled("Confidence");
    // The other panel once the screen shows it.
    bool changed = false;
    // The assignment inside the condition keeps the last comparison for the check after the loop.
    // One differing pixel in the window's area is enough.
    for (QDeadlineTimer deadline(10000); !(changed = onScreen(*preferences) != before) && !deadline.hasExpired();)
        QTest::qWait(50);
    EXPECT_TRUE(changed) << "the Confidence panel did not come on the screen";
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folderName + "/preferences-confidence.png"));
    preferences->close();
    // No events are processed between close() and this check, so the cluster must let go of the
    // window during the close itself.
    EXPECT_FALSE(cluster.preferencesWindow()) << "a closed preferences window is let go";
}

// The editor of a contig opened from its project, activated by the window manager, and captured.
TEST(ContigEditorScreenTest, OpenedContigIsActivatedAndCaptured)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("editor.rwp3").toStdString();
    {
        Project project {HXModel::ProjectSettings()};
        // The reads start at columns 0, 3, 6 and 9 and agree where they overlap, except in two
        // places: the N of the second read stands in column 17 against A, and the dash of the
        // third in column 16 against G. The editor so has an ambiguous base and a gap to draw.
        project.addContig(makeContig("Contig[0001]", {"ACGTACGTTAGCCATGGATCCAATTGCA", "TACGTTAGCCATGGNTCCAATTGCAGGT",
                                                      "GTTAGCCATG-ATCCAATTGCAGGTACC", "AGCCATGGATCCAATTGCAGG"}));
        project.saveAs(path);
    }
    RwQActions actions;
    PathSettings paths;
    BridgedApplicationCluster cluster(actions, paths);
    cluster.openProject(path);
    ProjectCluster& project = **cluster.openProjects().begin();
    const auto contig = boost::dynamic_pointer_cast<ContigProjectItem>(project.project().items().at(0));
    project.openEditorFor(contig);
    ContigEditorWindow* editor = project.contigClusterOf(contig)->editorWindow();
    ASSERT_TRUE(editor);
    editor->resize(760, 260);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor, 10000));
    // Closing, saving and inspecting depend on the active path, so this too is checked only after
    // activation.
    EXPECT_TRUE(actions.DataInspectorDialog.isEnabled()) << "the contig is on the active path";
    EXPECT_TRUE(actions.CopyRich.isEnabled());
    EXPECT_TRUE(actions.Save.isEnabled()) << "the contig's project stays on the path beneath it";
    EXPECT_GT(drawnOnScreen(*editor, "contig-editor.png"), 20) << "letters, rows and frames are drawn";
}

} // namespace
