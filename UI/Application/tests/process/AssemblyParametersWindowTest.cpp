// CorvantServer's Assembly Parameters dialog as a person uses it, from the project window's
// "Assembly Parameters..." button: choices that Cancel throws away leave the project as it was;
// choices that OK takes become the project's (its title marked, Save writing them), and the line
// under the buttons names them; "Set as Defaults" gives the choices to the next new project and
// leaves the open one as it was. Judged by window names, the windows' pixels and the saved project.
#include "Model/AssemblyParameters.h"
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// Where things lie, from the corner windowOrigin gives: the button in the project window, the
// controls in the dialog as it opens.
constexpr int kParametersButtonX = 80;
constexpr int kParametersButtonY = 20;
constexpr int kCleanDataX = 170;
constexpr int kCleanDataY = 34;
constexpr int kLargeGapX = 313;
constexpr int kLargeGapY = 34;
constexpr int kMatchTrackRightX = 355;  // the match slider's track right of its handle
constexpr int kMatchTrackRightY = 356;
constexpr int kOkX = 327;
constexpr int kOkY = 611;
constexpr int kSetAsDefaultsX = 62;
constexpr int kSetAsDefaultsY = 611;
// The algorithm's description under the three algorithm buttons.
constexpr int kDescriptionLeft = 20;
constexpr int kDescriptionTop = 52;
constexpr int kDescriptionWidth = 420;
constexpr int kDescriptionHeight = 48;

// The assembly parameters a saved project holds, as "algorithm/min match/min overlap"; one text
// saying why when the file cannot be read.
std::string savedAssemblyParameters(const std::string& path)
{
    try {
        Project project(path);
        const HXModel::AssemblyParameters parameters = project.settings().assemblyParameters();
        return std::to_string(parameters.algorithm) + "/" + std::to_string(parameters.minMatchPercentage) + "/"
               + std::to_string(parameters.minOverlap);
    } catch (const std::exception& error) {
        return std::string("unreadable: ") + error.what();
    }
}

TEST(AssemblyParametersWindow, CancelKeepsTheProjectsParametersAndOkMakesThemItsOwn)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
    const std::string path = savedProject(folder.filePath("params.rwp3").toStdString(), 1);
    const std::string factory = savedAssemblyParameters(path);
    ASSERT_EQ(factory, "0/85/20") << "Dirty Data, 85 %, 20 bases";
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
                 serverEnvironmentIn(folder));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("params")) << activeWindowName() << "\n" << server.errors();
    const std::string summaryBefore = stillPixels("params");

    // Large Gap and a higher match, then Cancel (Escape): nothing changes.
    clickInWindow("params", kParametersButtonX, kParametersButtonY);
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("assembly-parameters-open");
    clickInWindow("Assembly Parameters", kLargeGapX, kLargeGapY);
    clickInWindow("Assembly Parameters", kMatchTrackRightX, kMatchTrackRightY);
    (void)stillPixels("Assembly Parameters");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("params")) << activeWindowName();
    EXPECT_EQ(activeWindowName(), "params") << "a cancelled dialog leaves the project unmodified";
    EXPECT_EQ(stillPixels("params"), summaryBefore) << "nor does the summary line change";

    // Clean Data and one page up on the match slider (85 to 95), then OK.
    clickInWindow("params", kParametersButtonX, kParametersButtonY);
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName() << "\n" << server.errors();
    clickInWindow("Assembly Parameters", kCleanDataX, kCleanDataY);
    clickInWindow("Assembly Parameters", kMatchTrackRightX, kMatchTrackRightY);
    (void)stillPixels("Assembly Parameters");
    keepScreenshot("assembly-parameters-chosen");
    clickInWindow("Assembly Parameters", kOkX, kOkY);
    ASSERT_TRUE(waitForActiveWindow("params*")) << "the project takes the change: " << activeWindowName() << "\n"
                                                << server.errors();
    EXPECT_NE(stillPixels("params*"), summaryBefore) << "the summary line names the new choices";
    keepScreenshot("assembly-parameters-taken");

    EXPECT_EQ(savedAssemblyParameters(path), factory) << "nothing is written before Save";
    const std::string saved = readWhole(path);
    keys({"ctrl+s"});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (readWhole(path) == saved && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(savedAssemblyParameters(path), "1/95/20") << server.errors();

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
}

// The algorithm's description in the Assembly Parameters dialog as it is shown now.
std::string algorithmDescription()
{
    (void)stillPixels("Assembly Parameters");
    return windowRegionDigest("Assembly Parameters", kDescriptionLeft, kDescriptionTop, kDescriptionWidth,
                              kDescriptionHeight);
}

TEST(AssemblyParametersWindow, SetAsDefaultsGivesTheChoicesToTheNextNewProjectOnly)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
    const std::string path = savedProject(folder.filePath("kept.rwp3").toStdString(), 1);
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
                 serverEnvironmentIn(folder));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("kept")) << activeWindowName() << "\n" << server.errors();

    // Clean Data, Set as Defaults, then Cancel (Escape): the project keeps Dirty Data and is not
    // marked changed.
    clickInWindow("kept", kParametersButtonX, kParametersButtonY);
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName() << "\n" << server.errors();
    const std::string dirtyData = algorithmDescription();
    clickInWindow("Assembly Parameters", kCleanDataX, kCleanDataY);
    const std::string cleanData = algorithmDescription();
    ASSERT_NE(cleanData, dirtyData) << "the description follows the algorithm";
    clickInWindow("Assembly Parameters", kSetAsDefaultsX, kSetAsDefaultsY);
    (void)stillPixels("Assembly Parameters");
    EXPECT_EQ(activeWindowName(), "Assembly Parameters") << "the dialog stays open";
    keepScreenshot("assembly-parameters-defaults-set");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("kept")) << activeWindowName();
    EXPECT_EQ(activeWindowName(), "kept") << "the project is not changed by the defaults";
    clickInWindow("kept", kParametersButtonX, kParametersButtonY);
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName() << "\n" << server.errors();
    EXPECT_EQ(algorithmDescription(), dirtyData) << "the open project keeps its own algorithm";
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("kept")) << activeWindowName();

    // File > New Project: the untitled project starts with the defaults, Clean Data.
    keys({"alt+f", "n"});
    ASSERT_TRUE(waitForActiveWindow("Untitled Project")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("assembly-parameters-new-project");
    clickInWindow("Untitled Project", kParametersButtonX, kParametersButtonY);
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName() << "\n" << server.errors();
    EXPECT_EQ(algorithmDescription(), cleanData) << "the new project takes the defaults";
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("Untitled Project")) << activeWindowName();

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
}

} // namespace
