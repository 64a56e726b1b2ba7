// CorvantServer's assemble-by-name settings as a person reaches them: the project window's
// "Assembly Parameters..." button, the dialog's "Name Settings...", and from there "Define..." with
// the advanced expression for name parsing. A cancelled settings dialog leaves nothing behind (it
// opens again as it first did); an expression the matcher cannot compile is refused by Preview and
// by OK alike; Preview fills the table from the project's names; OK through every dialog makes the
// handle names, the checked handle and the expression the project's own, as its saved file shows.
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
// controls of each dialog as it opens.
constexpr int kParametersButtonX = 80;
constexpr int kParametersButtonY = 20;
constexpr int kNameSettingsX = 80;
constexpr int kNameSettingsY = 568;
constexpr int kDelimiterBoxX = 165;
constexpr int kDelimiterBoxY = 35;
constexpr int kDefineX = 360;
constexpr int kDefineY = 35;
constexpr int kFirstHandleX = 29;
constexpr int kFirstHandleY = 110;
constexpr int kFirstNameX = 137;
constexpr int kFirstNameY = 110;
constexpr int kSecondHandleX = 221;
constexpr int kSecondHandleY = 110;
constexpr int kPreviewX = 357;
constexpr int kPreviewY = 18;
constexpr int kAsDelimiterX = 30;
constexpr int kAsDelimiterY = 48;
constexpr int kExpressionX = 165;
constexpr int kExpressionY = 18;
constexpr int kTreeX = 14;
constexpr int kTreeY = 102;
constexpr int kTreeWidth = 390;
constexpr int kTreeHeight = 150;

// A saved project of loose reads with these names and one contig.
std::string projectOfReadsNamed(const std::string& path, const std::vector<std::string>& names)
{
    Project project {HXModel::ProjectSettings()};
    for (const std::string& name : names) {
        auto* read = new HXModel::Fragment("ACGTACGTAC", true, 0, false);
        read->setName(name, true);
        project.contents()->addFragment(read);
    }
    auto* contig = new HXModel::Contig();
    contig->setName("contig0", false);
    contig->push_back(*new HXModel::Fragment("ACGTACGTAC", true, 0, true), 0);
    contig->push_back(*new HXModel::Fragment("CGTAC", true, 1, false), 1);
    project.addContig(contig);
    project.saveAs(path);
    return path;
}

// The assemble-by-name parameters a saved project holds, as
// "delimiter/expression/as delimiter/active handle/handle 1,handle 2,...".
std::string savedNameParameters(const std::string& path)
{
    try {
        Project project(path);
        const HXModel::ABNParams parameters = project.settings().assemblyParameters().abnParams;
        std::string names;
        for (const std::string& name : parameters.handleNames())
            names += (names.empty() ? "" : ",") + name;
        return std::to_string(parameters.delimiter()) + "/" + parameters.expression().text + "/"
               + (parameters.expression().isDelimiter ? "delimiter" : "groups") + "/"
               + std::to_string(parameters.activeHandle()) + "/" + names;
    } catch (const std::exception& error) {
        return std::string("unreadable: ") + error.what();
    }
}

TEST(AssembleByNameSettings, CancelLeavesNothingBadExpressionsAreRefusedAndOkMakesTheRuleTheProjects)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
    const std::string path =
        projectOfReadsNamed(folder.filePath("plates.rwp3").toStdString(), {"ab-cd", "abcd", "A_B_C", "X"});
    const std::string factory = savedNameParameters(path);
    ASSERT_EQ(factory, "0/_/delimiter/0/Handle1,Handle2,Handle3,Handle4,Handle5,Handle6,Handle7,Handle8");
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
                 serverEnvironmentIn(folder));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("plates")) << activeWindowName() << "\n" << server.errors();

    clickInWindow("plates", kParametersButtonX, kParametersButtonY);
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName() << "\n" << server.errors();
    // The settings dialog as "Name Settings..." opens it, judged once the keyboard has left the
    // name field (whose cursor blinks) for handle 1's button, which is checked already.
    const auto openSettings = [&server] {
        clickInWindow("Assembly Parameters", kNameSettingsX, kNameSettingsY);
        EXPECT_TRUE(waitForActiveWindow("Assemble by Name Settings")) << activeWindowName() << "\n" << server.errors();
        (void)stillPixels("Assemble by Name Settings");
        clickInWindow("Assemble by Name Settings", kFirstHandleX, kFirstHandleY);
        return stillPixels("Assemble by Name Settings");
    };
    const auto tableShown = [] {
        (void)stillPixels("Advanced Expression");
        return windowRegionDigest("Advanced Expression", kTreeX, kTreeY, kTreeWidth, kTreeHeight);
    };

    // Renamed, another handle checked, another delimiter and cancelled: the dialog opens again as
    // it first did.
    const std::string asOpened = openSettings();
    keepScreenshot("name-settings-open");
    clickInWindow("Assemble by Name Settings", kFirstNameX, kFirstNameY);
    keys({"ctrl+a"});
    type("Lost");
    clickInWindow("Assemble by Name Settings", kSecondHandleX, kSecondHandleY);
    clickInWindow("Assemble by Name Settings", kDelimiterBoxX, kDelimiterBoxY);
    keys({"Down", "Down", "Return"});
    EXPECT_TRUE(pixelsChangeFrom("Assemble by Name Settings", asOpened)) << "the choices are shown";
    keepScreenshot("name-settings-changed");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName();
    EXPECT_EQ(openSettings(), asOpened) << "Cancel left the choices behind";

    // The advanced expression: the last entry of the list enables "Define...", whose dialog starts
    // on the underscore as a delimiter, with an empty table.
    clickInWindow("Assemble by Name Settings", kDelimiterBoxX, kDelimiterBoxY);
    keys({"End", "Return"});
    (void)stillPixels("Assemble by Name Settings");
    clickInWindow("Assemble by Name Settings", kDefineX, kDefineY);
    ASSERT_TRUE(waitForActiveWindow("Advanced Expression for Name Parsing")) << activeWindowName() << "\n"
                                                                             << server.errors();
    const std::string emptyTable = tableShown();
    keepScreenshot("name-expression-open");

    // A lone opening parenthesis (typed over the selected underscore) is refused by Preview and
    // by OK (Return, the focus being on OK after Preview); the dialog stays and shows nothing.
    type("(");
    clickInWindow("Advanced Expression", kPreviewX, kPreviewY);
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << "Preview refuses it: " << activeWindowName();
    keepScreenshot("name-expression-refused");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Advanced Expression")) << activeWindowName();
    EXPECT_EQ(tableShown(), emptyTable) << "nothing is previewed";
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << "OK refuses it: " << activeWindowName();
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Advanced Expression")) << "the dialog stays: " << activeWindowName();

    // Not as a delimiter: one group of any characters gives every name one handle, which counts
    // as none, so the table stays empty; two groups joined by a hyphen give ab, cd (the only name
    // with a hyphen).
    const auto preview = [](const std::string& expression) {
        clickInWindow("Advanced Expression", kExpressionX, kExpressionY);
        keys({"ctrl+a"});
        type(expression);
        clickInWindow("Advanced Expression", kPreviewX, kPreviewY);
    };
    clickInWindow("Advanced Expression", kAsDelimiterX, kAsDelimiterY);
    preview("(.*)");
    EXPECT_EQ(tableShown(), emptyTable) << "one piece is no handle: " << server.errors();
    preview("(.*)-(.*)");
    EXPECT_NE(tableShown(), emptyTable) << "the table shows the parsed name: " << server.errors();
    keepScreenshot("name-expression-previewed");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Assemble by Name Settings")) << activeWindowName() << "\n" << server.errors();

    // Handle 1 renamed, handle 2 checked, then OK (Return) in both dialogs and Save.
    clickInWindow("Assemble by Name Settings", kFirstNameX, kFirstNameY);
    keys({"ctrl+a"});
    type("Plate");
    clickInWindow("Assemble by Name Settings", kSecondHandleX, kSecondHandleY);
    keepScreenshot("name-settings-chosen");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Assembly Parameters")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("name-settings-taken");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("plates*")) << "the project takes the change: " << activeWindowName() << "\n"
                                                << server.errors();
    EXPECT_EQ(savedNameParameters(path), factory) << "nothing is written before Save";
    const std::string saved = readWhole(path);
    keys({"ctrl+s"});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (readWhole(path) == saved && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(savedNameParameters(path),
              "11/(.*)-(.*)/groups/1/Plate,Handle2,Handle3,Handle4,Handle5,Handle6,Handle7,Handle8")
        << server.errors();

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
}

} // namespace
