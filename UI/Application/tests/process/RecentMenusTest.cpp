// CorvantServer's two recent-file menus as a person uses them, by keys sent through the window
// system: a project imported through File > Import > Readweaver Project... is listed in File >
// Import Recent, whose entry imports it again; that menu's Clear Menu empties its list alone, so
// that its next showing has no entry to choose while File > Open Recent still opens the project
// named on the command line. And File > Save Project on a file of the previous format goes through
// the Save As dialog.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include "ApplicationModel/ProjectItems/Project.h"
#include "ApplicationModel/ProjectItems/ProjectFile.h"
#include "Model/ProjectContents.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// The number of contigs a saved project holds; -1 when it cannot be read.
int contigsOf(const std::string& path)
{
    try {
        return int(Project(path).contents()->contigs().size());
    } catch (const std::exception&) {
        return -1;
    }
}

class RecentMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
        ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
        own = savedProject(folder.filePath("own.rwp3").toStdString(), 1);
        other = savedProject(folder.filePath("other.rwp3").toStdString(), 2);
        server = std::make_unique<Child>(
            std::vector<std::string> {RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), own},
            serverEnvironmentIn(folder));
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(bridge.accept()) << server->errors();
        ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();
    }

    // File > the recent submenu of this mnemonic, once the File menu and the submenu are on the
    // screen.
    void openRecentSubmenu(const std::string& mnemonic, const std::string& screenshot)
    {
        const int windows = visibleServerWindows();
        keys({"alt+f", mnemonic});
        ASSERT_TRUE(waitForMoreServerWindows(windows, 2)) << server->errors();
        keepScreenshot(screenshot);
    }

    // A new sequence (so that the project has a change) and File > Save Project; the number of
    // contigs the file then holds.
    int savedContigs(const std::string& name)
    {
        keys({"alt+q", "c"});
        EXPECT_TRUE(waitForActiveWindow("Create New Sequence")) << activeWindowName() << "\n" << server->errors();
        keys({"ctrl+a"});
        type(name);
        keys({"Return"});
        EXPECT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();
        keys({"alt+f", "s"});
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::string> loose = looseFragmentsOf(own);
            if (std::find(loose.begin(), loose.end(), name) != loose.end())
                break;
            std::this_thread::sleep_for(100ms);
        }
        return contigsOf(own);
    }

    WindowManager windowManager;
    const OffscreenApplication application;
    QTemporaryDir folder;
    LocalListener bridge;
    std::unique_ptr<Child> server;
    std::string own;
    std::string other;
};

TEST_F(RecentMenus, ImportRecentImportsAgainAndItsClearMenuEmptiesOnlyItsList)
{
    // File > Import > Readweaver Project...: the other project's two contigs come in.
    keys({"alt+f", "i", "p"});
    ASSERT_TRUE(waitForActiveWindow("Open Project")) << activeWindowName() << "\n" << server->errors();
    keys({"ctrl+a"});
    type(other);
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();

    // File > Import Recent lists it first; Return imports it again.
    ASSERT_NO_FATAL_FAILURE(openRecentSubmenu("m", "recent-import-listed"));
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();
    EXPECT_EQ(savedContigs("first"), 5) << "one own contig and the other project's two, twice";

    // Clear Menu (its mnemonic C): the next showing holds only Clear Menu, so Return takes nothing
    // in.
    ASSERT_NO_FATAL_FAILURE(openRecentSubmenu("m", "recent-import-before-clear"));
    keys({"c"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();
    ASSERT_NO_FATAL_FAILURE(openRecentSubmenu("m", "recent-import-cleared"));
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();
    EXPECT_EQ(savedContigs("second"), 5) << "the cleared menu imported nothing";

    // File > Open Recent keeps the project opened at the start: its entry opens it anew, and first
    // asks whether to save the change made since (Save is the default).
    keys({"alt+q", "c"});
    ASSERT_TRUE(waitForActiveWindow("Create New Sequence")) << activeWindowName() << "\n" << server->errors();
    keys({"ctrl+a"});
    type("third");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();
    ASSERT_NO_FATAL_FAILURE(openRecentSubmenu("r", "recent-open-kept"));
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Readweaver", 30s)) << "the entry asks before it closes the changed project: "
                                                        << activeWindowName() << "\n" << server->errors();
    keepScreenshot("recent-open-asks");
    keys({"Return"});
    EXPECT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server->errors();
    std::vector<std::string> saved = looseFragmentsOf(own);
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<std::string> {"first", "second", "third"})) << "Save, the default, saved the change";

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server->wait(60s), 0) << server->errors();
    const std::string errors = server->errors();
    EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// A project file of the previous format opens after its notice and is written only under a new
// name: File > Save Project brings up the Save As dialog, the name typed without extension gets
// ".rwp3", the window takes the new name, the old file stays as it was, and File > Open Recent
// lists the new file first.
TEST(ProjectFileDialogs, AnOlderProjectIsSavedUnderANewNameAndListedFirst)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
    // A file of one contig without traces or original bases has the sections format 2 had.
    const std::string older = savedProject(folder.filePath("older.rwp3").toStdString(), 1);
    std::string text = readWhole(older);
    const std::string formatLine = "\nformat " + std::to_string(ProjectFile::currentFormat) + "\n";
    ASSERT_NE(text.find(formatLine), std::string::npos);
    text.replace(text.find(formatLine), formatLine.size(), "\nformat 2\n");
    std::ofstream(older, std::ios::binary | std::ios::trunc) << text;

    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), older},
                 serverEnvironmentIn(folder));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("Open Project")) << "the older format's notice: " << activeWindowName() << "\n"
                                                     << server.errors();
    keepScreenshot("older-project-notice");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("older")) << activeWindowName() << "\n" << server.errors();

    keys({"alt+f", "s"});
    ASSERT_TRUE(waitForActiveWindow("Save As")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("older-project-save-as");
    const std::string renewed = folder.filePath("renewed").toStdString();
    keys({"ctrl+a"});
    type(renewed);
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("renewed")) << activeWindowName() << "\n" << server.errors();
    EXPECT_EQ(contigsOf(renewed + ".rwp3"), 1);
    EXPECT_NE(readWhole(renewed + ".rwp3").find(formatLine), std::string::npos) << "written in the current format";
    EXPECT_EQ(readWhole(older), text) << "the older file is left as it was";

    // File > New Project, then the first entry of File > Open Recent: the file just written.
    keys({"alt+f", "n"});
    ASSERT_TRUE(waitForActiveWindow("Untitled Project")) << activeWindowName() << "\n" << server.errors();
    const int windows = visibleServerWindows();
    keys({"alt+f", "r"});
    ASSERT_TRUE(waitForMoreServerWindows(windows, 2)) << server.errors();
    keys({"Return"});
    EXPECT_TRUE(waitForActiveWindow("renewed")) << activeWindowName() << "\n" << server.errors();

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
    const std::string errors = server.errors();
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

} // namespace
