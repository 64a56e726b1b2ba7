// Select > Item Named... in CorvantServer's project window, as a person uses it: the name typed
// into the Find Name dialog, Return for Find Next, once per match and once more past the last, when
// the program says that nothing follows. What is selected is judged by what File > Open Window
// (Ctrl+O) then opens: the contig editor of the one selected contig, named after it.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

TEST(ProjectFindName, FindNextSelectsEachMatchInTurnThenSaysNoneFollows)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    const std::string path = savedProjectOfContigsNamed(folder.filePath("finds.rwp3").toStdString(), {"Alpha", "Beta", "alphabet"});
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
                 {"QT_QPA_PLATFORM=xcb", glWithoutItsLeaks, "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
                  "XDG_DATA_HOME=" + folder.filePath("data").toStdString(), "HOME=" + folder.path().toStdString()});
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("finds")) << activeWindowName() << "\n" << server.errors();

    // The contig whose editor Ctrl+O brings up for the selection ("" when none comes); then the
    // project window is brought forward again, as a click on it does.
    const auto openedEditor = [&]() {
        keys({"ctrl+o"});
        const std::string suffix = " of 2";
        std::string shown;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            shown = activeWindowName();
            if (shown.size() > suffix.size() && shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0)
                break;
            std::this_thread::sleep_for(100ms);
        }
        xdotool({"search", "--onlyvisible", "--name", "^finds", "windowactivate", "--sync"});
        EXPECT_TRUE(waitForActiveWindow("finds")) << activeWindowName();
        return shown.size() > suffix.size() && shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0
                   ? shown.substr(0, shown.size() - suffix.size())
                   : "(no editor; the active window: " + shown + ")";
    };
    // Select > Item Named..., the text typed, then Return (Find Next) `presses` times.
    const auto findNext = [&](const std::string& text, int presses) {
        keys({"alt+s", "t"});
        ASSERT_TRUE(waitForActiveWindow("Find Name")) << activeWindowName() << "\n" << server.errors();
        type(text);
        for (int press = 0; press < presses; ++press)
            keys({"Return"});
    };

    // The project keeps its contigs in no fixed order, so which of the two matches comes first is
    // the project's to say; Find Next must then bring the other, and after it nothing more.
    // Upper case finds a name that holds the text in any case; Escape closes the dialog.
    keepScreenshot("find-name-start");
    ASSERT_NO_FATAL_FAILURE(findNext("ALP", 1));
    keepScreenshot("find-name-found");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("finds")) << activeWindowName();
    const std::string first = openedEditor();
    ASSERT_TRUE(first == "Alpha" || first == "alphabet") << first;
    const std::string second = first == "Alpha" ? "alphabet" : "Alpha";

    // Find Next goes on past the selected row, and past the last match it says so.
    ASSERT_NO_FATAL_FAILURE(findNext("alp", 1));
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("finds")) << activeWindowName();
    EXPECT_EQ(openedEditor(), second) << "the match after the selected " << first;

    ASSERT_NO_FATAL_FAILURE(findNext("alp", 1));
    ASSERT_TRUE(waitForActiveWindow("Item Not found")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("find-name-none-follows");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Find Name")) << activeWindowName();
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("finds")) << activeWindowName();
    EXPECT_EQ(openedEditor(), second) << "the selection stays where it was";

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
}

} // namespace
