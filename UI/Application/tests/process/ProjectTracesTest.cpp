// A project whose read carries its chromatogram, saved through File > Save Project, closed through
// File > Close Project and opened again through File > Open Project... in CorvantServer, driven
// only by keys sent through the window system. Select > All Items That > Have Chromatograms then
// chooses the contig of the traced read, and File > Open Window (Ctrl+O) opens its editor. The
// project file used to keep no trace and no original bases, so after the save nothing had a
// chromatogram any more.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include "ApplicationModel/ProjectItems/Project.h"
#include "ApplicationModel/ProjectItems/ProjectFile.h"
#include "Model/BaseContainer.h"
#include "Model/Contig.h"
#include "Model/ExperimentalData.h"
#include "Model/Fragment.h"
#include "Model/OriginalData.h"
#include "Model/ProjectContents.h"
#include "Model/ProjectSettings.h"
#include "Model/PropertyMap.h"
#include "Model/TraceContainer.h"
#include "Model/TraceStatistics.h"

#include <QDir>
#include <QTemporaryDir>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

constexpr int kTraceSamples = 240;

// The lanes of the traced read: each lane its own curve.
boost::shared_ptr<HXModel::TraceContainer> chromatogram()
{
    auto traces = boost::make_shared<HXModel::TraceContainer>();
    for (int lane = 0; lane < 4; ++lane)
        for (int sample = 0; sample < kTraceSamples; ++sample)
            traces->lane(HXModel::TraceLaneID(lane)).push_back(std::uint16_t((sample * 37 + lane * 101) % 1500));
    return traces;
}

// Contig "Traced" holds a read with a chromatogram and the bases it was first called with (one
// more than it holds now); contig "Plain" holds reads of text only.
std::string projectWithATracedRead(const std::string& path)
{
    Project project {HXModel::ProjectSettings()};
    auto* traced = new HXModel::Contig();
    traced->setName("Traced", true);
    auto* read = new HXModel::Fragment("ACGTACGTAC", true, 0, false);
    read->setName("read with trace", true);
    const auto traces = chromatogram();
    HXModel::PropertyMap traceProperties;
    traceProperties.setProperty(HXModel::AbiDataCollectionMachineTypeProperty, "ABI 3730");
    read->setExperimentalData(std::make_unique<HXModel::ExperimentalData>(
        HXModel::Provider<HXModel::TraceContainer>(traces), HXModel::TraceStatistics(read->bases(), *traces),
        traceProperties));
    read->setOriginalData(HXModel::OriginalData(HXModel::BaseContainer("ACGTTACGTAC", true)));
    traced->push_back(*read, 0);
    traced->push_back(*new HXModel::Fragment("CGTAC", true, 1, false), 1);
    project.addContig(traced);
    auto* plain = new HXModel::Contig();
    plain->setName("Plain", true);
    plain->push_back(*new HXModel::Fragment("GGATCC", true, 0, false), 0);
    plain->push_back(*new HXModel::Fragment("ATCC", true, 2, false), 2);
    project.addContig(plain);
    project.saveAs(path);
    return path;
}

// The traced read as the file on disk holds it now: its lanes, or nothing.
struct StoredRead {
    std::vector<std::vector<unsigned short>> lanes;
    std::string original;
    std::string kind;
};

StoredRead storedTracedRead(const std::string& path)
{
    StoredRead stored;
    try {
        HXModel::ProjectContents contents;
        ProjectFile(path).load(contents);
        for (const HXModel::Contig* contig : contents.contigs())
            for (const HXModel::Fragment* fragment : contig->fragments()) {
                if (fragment->name() != "read with trace")
                    continue;
                stored.kind = fragment->kind().asString();
                if (const HXModel::ExperimentalData* const data = fragment->experimentalData())
                    for (int lane = 0; lane < 4; ++lane)
                        stored.lanes.push_back(data->traces.get()->getTrace(HXModel::TraceLaneID(lane), true));
                for (const HXModel::Base& base : fragment->originalData().bases())
                    stored.original += "-ACMGRSVTWYHKDBN"[base.code().value()];
            }
    } catch (const std::exception& error) {
        stored.kind = std::string("(the file does not open: ") + error.what() + ")";
    }
    return stored;
}

class ProjectTraces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
        ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
        path = projectWithATracedRead(folder.filePath("traces.rwp3").toStdString());
        server = std::make_unique<Child>(
            std::vector<std::string> {RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
            serverEnvironmentIn(folder));
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(bridge.accept()) << server->errors();
        ASSERT_TRUE(waitForActiveWindow("traces")) << activeWindowName() << "\n" << server->errors();
    }

    // Select > All Items That > Have Chromatograms, then File > Open Window (Ctrl+O): the title of
    // the editor that opens for what was chosen ("Traced of 2"); the project window comes
    // forward again.
    std::string editorOfItemsWithChromatograms()
    {
        keys({"alt+s", "a", "h"});
        (void)stillPixels("traces");
        keepScreenshot("project-traces-chosen");
        keys({"ctrl+o"});
        std::string shown;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            shown = activeWindowName();
            if (shown.find(" of ") != std::string::npos)
                break;
            std::this_thread::sleep_for(100ms);
        }
        if (shown.find(" of ") == std::string::npos)
            return "(no editor; the active window: " + shown + ")";
        xdotool({"search", "--onlyvisible", "--name", "^traces", "windowactivate", "--sync"});
        EXPECT_TRUE(waitForActiveWindow("traces")) << activeWindowName();
        return shown;
    }

    WindowManager windowManager;
    const OffscreenApplication application;
    QTemporaryDir folder;
    LocalListener bridge;
    std::unique_ptr<Child> server;
    std::string path;
};

TEST_F(ProjectTraces, SaveCloseAndOpenKeepTheReadsChromatogram)
{
    EXPECT_EQ(editorOfItemsWithChromatograms(), "Traced of 2") << server->errors();

    // An edit (Sequence > Create New Sequence...) so that File > Save Project writes the file anew.
    keys({"alt+q", "c"});
    ASSERT_TRUE(waitForActiveWindow("Create New Sequence")) << activeWindowName() << "\n" << server->errors();
    keys({"ctrl+a"});
    type("typed");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("traces")) << activeWindowName() << "\n" << server->errors();
    keys({"alt+f", "s"});
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (looseFragmentsOf(path) != std::vector<std::string> {"typed"} && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(looseFragmentsOf(path), std::vector<std::string> {"typed"}) << "File > Save Project wrote the file";
    const StoredRead stored = storedTracedRead(path);
    EXPECT_EQ(stored.kind, "ABI 3730");
    ASSERT_EQ(stored.lanes.size(), 4u) << "the saved read keeps its chromatogram";
    EXPECT_EQ(stored.lanes[2], chromatogram()->getTrace(HXModel::TraceLaneG, true));
    EXPECT_EQ(stored.original, "ACGTTACGTAC") << "and the bases it was first called with";

    // File > Close Project, then File > Open Project... from the window that carries the menus.
    keys({"alt+f", "c"});
    ASSERT_TRUE(waitForActiveWindow("CorvantServer")) << activeWindowName() << "\n" << server->errors();
    keys({"alt+f", "o"});
    ASSERT_TRUE(waitForActiveWindow("Open Project")) << activeWindowName() << "\n" << server->errors();
    keys({"ctrl+a"});
    type(path);
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("traces")) << activeWindowName() << "\n" << server->errors();

    // View > Expand All shows the traced read's kind beside its name.
    keys({"alt+v", "e"});
    (void)stillPixels("traces");
    keepScreenshot("project-traces-reopened");
    EXPECT_EQ(editorOfItemsWithChromatograms(), "Traced of 2") << "the reopened read still has its chromatogram\n"
                                                               << server->errors();

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server->wait(60s), 0) << server->errors();
    const std::string errors = server->errors();
    EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

} // namespace
