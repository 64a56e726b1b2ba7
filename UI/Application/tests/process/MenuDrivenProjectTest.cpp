// CorvantServer as a person uses it: a real process on a real X server with a window manager,
// driven only by keys sent through the window system (xdotool). Two roads: a project given on the
// command line is replaced through File > Open Project... and closed through File > Close Project;
// and a project is edited from the Sequence menu, saved with Ctrl+S, kept through a cancelled Open,
// reverted, closed, replaced by File > New Project, reopened from File > Open Recent and closed
// with File > Exit. These commands must not destroy the project window and its menu while the
// menu's handler still runs, which would crash the server; each road must end with status 0 and a
// clean error stream.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

TEST(MenuDrivenProject, OpensReplacesAndClosesProjectsThroughTheMenus)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();

    const OffscreenApplication application;

    QTemporaryDir folder;
    const std::string first = savedProject(folder.filePath("first.rwp3").toStdString(), 1);
    const std::string second = savedProject(folder.filePath("second.rwp3").toStdString(), 2);

    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), first},
                 {"QT_QPA_PLATFORM=xcb", glWithoutItsLeaks, "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
                  "XDG_DATA_HOME=" + folder.filePath("data").toStdString(),
                  "HOME=" + folder.path().toStdString()});
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();

    ASSERT_TRUE(waitForActiveWindow("first")) << "the project named on the command line opens: "
                                              << activeWindowName() << "\n" << server.errors();

    // File > Open Project... from the first project's own window: the window goes while its
    // menu's command runs on into the file dialog.
    keys({"alt+f", "o"});
    ASSERT_TRUE(waitForActiveWindow("Open Project")) << activeWindowName() << "\n" << server.errors();
    keys({"ctrl+a"});
    type(second);
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("second")) << activeWindowName() << "\n" << server.errors();
    EXPECT_FALSE(visibleWindowNamed("first")) << "the first project closed";

    // File > Close Project from the window it closes.
    keys({"alt+f", "c"});
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (visibleWindowNamed("second") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(visibleWindowNamed("second")) << "Close Project closed the window";

    std::ifstream exitItem(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt", std::ios::binary);
    std::ostringstream item;
    item << exitItem.rdbuf();
    ASSERT_TRUE(bridge.send(item.str()));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
    const std::string errors = server.errors();
    EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// Started without a project, as the bridge starts it: after a contig is refused for want of a
// project, the window that carries the menu bar opens one, which is edited, saved, kept through a
// cancelled Open, reverted and closed; then New Project, Open Recent and Exit, each from the menus
// of the window the command acts on.
TEST(MenuDrivenProject, EditsSavesRevertsAndReopensAProjectThroughTheMenus)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;

    QTemporaryDir folder;
    const std::string first = savedProject(folder.filePath("first.rwp3").toStdString(), 1);
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port)},
                 {"QT_QPA_PLATFORM=xcb", glWithoutItsLeaks, "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
                  "XDG_DATA_HOME=" + folder.filePath("data").toStdString(),
                  "HOME=" + folder.path().toStdString()});
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    // Started by the bridge without a project, the companion shows nothing (the main application's
    // dialog is in front then). A contig sent to it is refused for want of a project, and the
    // window that carries the menu bar comes, so that a project can be opened for the next one.
    // The test: no window in the server's first second and a half.
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(visibleWindowNamed("CorvantServer")) << "no window at start";
    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/contig_insert_with_reads.txt")));
    ASSERT_TRUE(waitForActiveWindow("Assert failed")) << activeWindowName() << "\n" << server.errors();
    keys({"Return"});
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!visibleWindowNamed("CorvantServer") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(visibleWindowNamed("CorvantServer")) << server.errors();
    xdotool({"search", "--onlyvisible", "--name", "^CorvantServer", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("CorvantServer")) << activeWindowName() << "\n" << server.errors();

    // File > Open Project... from that window.
    keys({"alt+f", "o"});
    ASSERT_TRUE(waitForActiveWindow("Open Project")) << activeWindowName() << "\n" << server.errors();
    keys({"ctrl+a"});
    type(first);
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName() << "\n" << server.errors();
    EXPECT_TRUE(waitUntilGone("CorvantServer")) << "the menu bar's window goes once a project is open";

    // Sequence > Create New Sequence... adds a loose fragment; Ctrl+S writes it into the file.
    const auto newSequence = [&](const std::string& name) {
        keys({"alt+q", "c"});
        ASSERT_TRUE(waitForActiveWindow("Create New Sequence")) << activeWindowName() << "\n" << server.errors();
        keys({"ctrl+a"});
        type(name);
        keys({"Return"});
        ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName() << "\n" << server.errors();
    };
    newSequence("typed");
    keys({"ctrl+s"});
    deadline = std::chrono::steady_clock::now() + 30s;
    while (looseFragmentsOf(first) != std::vector<std::string> {"typed"} && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(looseFragmentsOf(first), std::vector<std::string> {"typed"}) << "Ctrl+S saved the new sequence";

    // File > Open Project... cancelled keeps the open project.
    keys({"alt+f", "o"});
    ASSERT_TRUE(waitForActiveWindow("Open Project")) << activeWindowName() << "\n" << server.errors();
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("first")) << "Cancel kept the project: " << activeWindowName() << "\n"
                                              << server.errors();

    // An unsaved sequence, then File > Revert to Saved Project... and its Revert button (Cancel is
    // the default): the window goes and the saved project comes back in a new one.
    newSequence("unsaved");
    keys({"alt+f", "j"});
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << activeWindowName() << "\n" << server.errors();
    keys({"Tab", "space"});
    ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName() << "\n" << server.errors();
    EXPECT_EQ(looseFragmentsOf(first), std::vector<std::string> {"typed"}) << "the file was not touched";

    // File > Close Project: the reverted project holds no changes, so it closes without a question,
    // and the menu bar's window is back.
    keys({"alt+f", "c"});
    ASSERT_TRUE(waitForActiveWindow("CorvantServer")) << activeWindowName() << "\n" << server.errors();
    EXPECT_FALSE(visibleWindowNamed("first"));
    EXPECT_FALSE(visibleWindowNamed("Readweaver")) << "no question about changes after the revert";

    // File > New Project makes an untitled project.
    keys({"alt+f", "n"});
    ASSERT_TRUE(waitForActiveWindow("Untitled Project")) << activeWindowName() << "\n" << server.errors();

    // File > Open Recent lists the project opened before; its first entry replaces the new one.
    const int windows = visibleServerWindows();
    keys({"alt+f", "r"});
    // Return once the File menu and its Open Recent submenu are on the screen.
    ASSERT_TRUE(waitForMoreServerWindows(windows, 2)) << server.errors();
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("first")) << "Open Recent opened the project: " << activeWindowName() << "\n"
                                              << server.errors();
    EXPECT_TRUE(waitUntilGone("Untitled Project"));

    // File > Exit closes the project from its window's own menu and leaves no window; the bridge
    // then ends the server.
    keys({"alt+f", "x"});
    EXPECT_TRUE(waitUntilGone("first")) << "Exit closed the project";
    EXPECT_TRUE(waitUntilGone("CorvantServer", 10s)) << "after Exit no window is left";


    std::ifstream exitItem(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt", std::ios::binary);
    std::ostringstream item;
    item << exitItem.rdbuf();
    ASSERT_TRUE(bridge.send(item.str()));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
    const std::string errors = server.errors();
    EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

} // namespace
