/*
 * Drives a real cluster through its advanced options requests and checks the editor windows,
 * argument files and message boxes that result. The fixture points XDG_DATA_HOME at a temporary
 * folder, so the tests can place files where the cluster looks for the user's arguments. One test
 * follows a readable file from opening through an edit and Ok to a reopened editor; the other runs
 * a table of unreadable cases, each with its expected boxes in order.
 */
#include "UI/Cluster/BridgedApplicationCluster.h"

#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/HelperDialogs/AdvancedOptionsEditor.h"
#include "UI/HelperDialogs/tests/ModalRecorder.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <boost/filesystem/operations.hpp>

#include <fstream>

namespace fs = boost::filesystem;

namespace {

// The tools' user files go to a fresh application-support folder; no shipped default files exist
// beside the test program, as in an installation that lost them.
class AdvancedOptionsRequestTest : public ::testing::Test {
protected:
    // The old value is read in the initializer list, before the body overwrites the variable, so
    // the destructor can put it back for later tests in the process.
    AdvancedOptionsRequestTest() : previousDataHome(qgetenv("XDG_DATA_HOME"))
    {
        EXPECT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
    }
    ~AdvancedOptionsRequestTest() override { qputenv("XDG_DATA_HOME", previousDataHome); }

    fs::path userFile(const char* packagePath) const
    {
        return fs::path(home.path().toStdString()) / "Brindle Works" / "Readweaver" / "PlugIns" / packagePath /
               "Config.ser";
    }

    QByteArray previousDataHome;
    QTemporaryDir home;
    RwQActions actions;
    PathSettings paths;
    // Declared last because it is built from actions and paths and so must be destroyed before
    // them.
    BridgedApplicationCluster cluster {actions, paths};
};

TEST_F(AdvancedOptionsRequestTest, ARequestOpensTheToolsOneEditorOverTheUsersArguments)
{
    // A valued argument previews as name=value and a flag as its bare name, each followed by a
    // space, so these two give "--batch=4 --novelsplicing ".
    const ExeArgs gsnap({CommandlineArg(true, CommandlineArg::Valued, "--batch", "4", ""),
                         CommandlineArg(true, CommandlineArg::Flag, "--novelsplicing", "", "")});
    fs::create_directories(userFile("GSNAP/Rev01").parent_path());
    gsnap.to(userFile("GSNAP/Rev01"));

    cluster.openGsnapAdvancedOptionsEditor();
    auto* editor = dynamic_cast<AdvancedOptionsEditor*>(cluster.advancedOptionsEditorWindow(5));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "GSNAP Advanced Options");
    EXPECT_EQ(editor->preview().text().toPlainText(), "--batch=4 --novelsplicing ");
    cluster.openGsnapAdvancedOptionsEditor();
    EXPECT_EQ(cluster.advancedOptionsEditorWindow(5), editor) << "raised, not made again";
    EXPECT_FALSE(cluster.advancedOptionsEditorWindow(0)) << "one editor per tool";

    // Row 0, column 1 holds the value of --batch; Ok then writes the 8 to the user file, where the
    // reopened editor finds it.
    editor->model().setData(editor->model().index(0, 1), "8", Qt::EditRole);
    editor->mainPane().buttonBox().button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(cluster.advancedOptionsEditorWindow(5)) << "a closed editor is let go";
    EXPECT_EQ(ExeArgs::from(userFile("GSNAP/Rev01")).list()[0].value(), "8");

    cluster.openGsnapAdvancedOptionsEditor();
    auto* reopened = dynamic_cast<AdvancedOptionsEditor*>(cluster.advancedOptionsEditorWindow(5));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->preview().text().toPlainText(), "--batch=8 --novelsplicing ") << "the files are read again";
    reopened->close();
}

TEST_F(AdvancedOptionsRequestTest, UnreadableArgumentFilesOpenNoEditorAndSaySo)
{
    struct Row {
        const char* name;
        void (ApplicationCluster::*open)();
        int serviceType;
        const char* packagePath;
        bool damagedUserFile;
        std::vector<std::pair<std::string, std::string>> boxes;
    };
    const std::string incomplete = "Readweaver installation is incomplete. Please re-install to work with ";
    // With no user file only the missing defaults are reported; a damaged one first brings the
    // reset notice, and the reset then finds no defaults, hence two boxes.
    const Row rows[] = {
        {"no files", &ApplicationCluster::openVelvetAdvancedOptionsEditor, 6, "Velvet", false,
         {{"Velvet Parameters Error", incomplete + "Velvet."}}},
        {"damaged user file, no defaults", &ApplicationCluster::openBwaMemAdvancedOptionsEditor, 0, "BWA/Rev01", true,
         {{"BWA Parameters Error", "Current parameters are unusable. They will be reset to defaults for BWA."},
          {"BWA-MEM Parameters Error", incomplete + "BWA-MEM."}}},
    };
    for (const Row& row : rows) {
        if (row.damagedUserFile) {
            fs::create_directories(userFile(row.packagePath).parent_path());
            std::ofstream(userFile(row.packagePath).string()) << "damaged";
        }
        const ModalRecorder modals;
        (cluster.*row.open)();
        EXPECT_FALSE(cluster.advancedOptionsEditorWindow(row.serviceType)) << row.name;
        // A wrong count must end the test here, since the loop below indexes seen() by the
        // expected boxes.
        ASSERT_EQ(modals.seen().size(), row.boxes.size()) << row.name;
        for (std::size_t i = 0; i < row.boxes.size(); ++i) {
            EXPECT_EQ(modals.seen()[i].title, row.boxes[i].first) << row.name;
            EXPECT_EQ(modals.seen()[i].text, row.boxes[i].second) << row.name;
            EXPECT_TRUE(modals.seen()[i].staysOnTop) << row.name;
        }
        // The damaged file must survive under a second name in the same folder.
        if (row.damagedUserFile) {
            EXPECT_TRUE(fs::exists(userFile(row.packagePath).parent_path() / "Config_unusable.ser")) << row.name;
        }
    }
}

} // namespace
