// An open contig row in the project window must leave CorvantServer idle: drawing the reads' rows
// once changed a setting of the view that asked for the next paint, so the program painted for
// ever, using most of a core, while the row stayed open.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// User and system time of the process so far, in clock ticks (fields 14 and 15 of its stat line).
long cpuTicksOf(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold spaces; the fields are counted after its closing parenthesis.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14)
            user = std::stol(field);
        if (number == 15) {
            system = std::stol(field);
            break;
        }
    }
    return user + system;
}

TEST(ExpandedContigRow, LeavesTheServerIdle)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    const std::string path = savedProject(folder.filePath("first.rwp3").toStdString(), 2);
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
                 {"QT_QPA_PLATFORM=xcb", glWithoutItsLeaks, "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
                  "XDG_DATA_HOME=" + folder.filePath("data").toStdString(), "HOME=" + folder.path().toStdString()});
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName() << "\n" << server.errors();

    // The first contig's row clicked and opened with the right arrow.
    const auto [x, y] = windowOrigin("first");
    xdotool({"mousemove", std::to_string(x + contigRowX), std::to_string(y + contigRowY), "click", "1"});
    keys({"Right"});
    // The row opened and drawn, then the test: five seconds in which nothing happens, measured.
    (void)stillPixels("first");
    const long before = cpuTicksOf(server.id());
    std::this_thread::sleep_for(5s);

    const long used = cpuTicksOf(server.id()) - before;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    EXPECT_LT(used, ticksPerSecond) << "more than a fifth of a core while nothing happened: " << used << " ticks in 5 s";

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
}

} // namespace
