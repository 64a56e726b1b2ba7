// The commands CorvantServer's application object answers itself, chosen from the Help and File
// menus of a project window by keys sent through the window system: Help > About CorvantServer
// and Help > About Qt show their boxes; File > Exit asks about the unsaved change, keeps
// everything when the question is cancelled, saves on Save and, in the server the bridge started,
// closes the project but leaves the process running until the bridge ends it.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

TEST(ServerApplicationCommands, AboutBoxesAndExitWithItsQuestion)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
    const std::string own = savedProject(folder.filePath("own.rwp3").toStdString(), 1);
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), own},
                 serverEnvironmentIn(folder));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server.errors();

    // Help > About CorvantServer, then Help > About Qt; Return closes each.
    keys({"alt+h", "a"});
    ASSERT_TRUE(waitForActiveWindow("About CorvantServer")) << activeWindowName() << "\n" << server.errors();
    (void)stillPixels("About CorvantServer");
    keepScreenshot("application-about");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server.errors();
    keys({"alt+h", "q"});
    ASSERT_TRUE(waitForActiveWindow("About Qt")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("application-about-qt");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server.errors();

    // A change, then File > Exit: the question; Escape (Cancel) keeps the project and its change.
    keys({"alt+q", "c"});
    ASSERT_TRUE(waitForActiveWindow("Create New Sequence")) << activeWindowName() << "\n" << server.errors();
    keys({"ctrl+a"});
    type("unsaved");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("own")) << activeWindowName() << "\n" << server.errors();
    keys({"alt+f", "x"});
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("application-exit-question");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("own")) << "Cancel keeps the project: " << activeWindowName() << "\n" << server.errors();
    EXPECT_TRUE(looseFragmentsOf(own).empty()) << "nothing was saved";
    EXPECT_TRUE(server.running());

    // File > Exit again, Return (Save): the change is saved and the project closed, while the
    // server the bridge started goes on running.
    keys({"alt+f", "x"});
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << activeWindowName() << "\n" << server.errors();
    keys({"Return"});
    EXPECT_TRUE(waitUntilGone("own")) << server.errors();
    EXPECT_EQ(looseFragmentsOf(own), std::vector<std::string> {"unsaved"});
    EXPECT_TRUE(server.running()) << "the bridge ends the server, not Exit";

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
    const std::string errors = server.errors();
    EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

} // namespace
