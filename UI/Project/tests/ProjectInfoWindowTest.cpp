/*
 * Checks the project information window against real projects: its title and table, the way typed
 * comments reach the project, and the lending of clipboard commands. Each test builds its own
 * project and passes the window the fixture's actions and path root, which outlive it because the
 * window is a local of the test body.
 */
#include "UI/Project/ProjectInfoWindow.h"

#include "ApplicationModel/ProjectItems/Project.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Root : public ActivePathRoot { };

class ProjectInfoWindowTest : public ::testing::Test {
protected:
    RwQActions actions;
    Root root;
};

TEST_F(ProjectInfoWindowTest, TitleAndSizeFollowTheProject)
{
    Project project {HXModel::ProjectSettings()};
    for (const char* name : {"a", "b", "c"})
        project.newSequence(name);
    // The size counts loose sequences and those inside contigs: 3 + 4 + 5 gives the 12 expected
    // below, beside 2 contigs.
    project.addContig(makeTestContig("four", std::vector<std::string>(4, "ACGT")));
    project.addContig(makeTestContig("five", std::vector<std::string>(5, "ACGT")));
    ProjectInfoWindow window(project, actions, &root);
    EXPECT_EQ(window.windowTitle(), "Info - Untitled Project");
    EXPECT_EQ(window.nameLabel().fullText(), "Untitled Project");
    EXPECT_TRUE(window.infoLabel().text().contains(
        "<tr><th align=\"right\">Size</th><td> : </td><td>12 sequences<br/>2 contigs</td></tr>"));
    EXPECT_TRUE(window.infoLabel().text().contains("Sequencing Project"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.statusBar()->isSizeGripEnabled());

    QTemporaryDir folder;
    project.saveAs(folder.filePath("My Assembly.rwp3").toStdString());
    // The constructor reads the title from the project's path, so a window made after saveAs()
    // shows the file name without its extension.
    ProjectInfoWindow saved(project, actions, &root);
    EXPECT_EQ(saved.windowTitle(), "Info - My Assembly");
}

TEST_F(ProjectInfoWindowTest, TypedCommentsReachTheProjectAtOnce)
{
    Project project {HXModel::ProjectSettings()};
    project.setComments("old");
    ProjectInfoWindow window(project, actions, &root);
    EXPECT_EQ(window.commentsEdit().toPlainText(), "old");
    // The comments start selected, so without this move the first key typed would replace "old"
    // instead of adding to it.
    window.commentsEdit().moveCursor(QTextCursor::End);
    QTest::keyClicks(&window.commentsEdit(), " note");
    EXPECT_EQ(project.comments(), "old note");
    EXPECT_TRUE(project.isModified());
}

TEST_F(ProjectInfoWindowTest, ClipboardCommandsFollowTheEditorSelection)
{
    Project project {HXModel::ProjectSettings()};
    project.setComments("some text");
    ProjectInfoWindow window(project, actions, &root);
    window.ActivePathItem::activate();
    ASSERT_TRUE(window.commentsEdit().textCursor().hasSelection()) << "the comments start selected";
    EXPECT_TRUE(actions.ClipboardCut.isEnabled());
    EXPECT_TRUE(actions.ClipboardCopy.isEnabled());
    // Moving the cursor drops the selection, and the editor's signal alone must turn cut and copy
    // off; the window is not activated again.
    window.commentsEdit().moveCursor(QTextCursor::End);
    EXPECT_FALSE(actions.ClipboardCut.isEnabled());
    EXPECT_FALSE(actions.ClipboardCopy.isEnabled());
    // Activating the root takes the window off the active path. Paste is checked only from here
    // on, because before this its state depends on what the clipboard holds.
    root.activate();
    for (RwQAction* action : {&actions.ClipboardCut, &actions.ClipboardCopy, &actions.ClipboardPaste})
        EXPECT_FALSE(action->isEnabled());
}

} // namespace
