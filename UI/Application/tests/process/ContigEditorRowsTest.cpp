// CorvantServer's contig editor as a person uses its rows: a click on a read's name marks that row
// alone, a right click in the names or in the bases changes nothing and opens no menu, a drag past
// the right edge scrolls the rows sideways, and the Data Inspector from the Window menu counts the
// bases of the clicked column, its Sort Contig button putting the rows in order. Judged by the X
// server's pixels and windows and by the server's log.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

struct NamedRead {
    std::string name;
    std::string letters;
    int offset;
};

// A saved project of one contig "contig0" holding the reads in this order.
std::string projectOfReads(const std::string& path, const std::vector<NamedRead>& reads)
{
    Project project {HXModel::ProjectSettings()};
    auto* contig = new HXModel::Contig();
    contig->setName("contig0", false);
    for (const NamedRead& read : reads) {
        auto* fragment = new HXModel::Fragment(read.letters, true, read.offset, false);
        fragment->setName(read.name, true);
        contig->push_back(*fragment, read.offset);
    }
    project.addContig(contig);
    project.saveAs(path);
    return path;
}

// The names of the first contig's reads in the order the file keeps them.
std::string readOrderOf(const std::string& path)
{
    try {
        Project project(path);
        std::string names;
        for (const HXModel::Contig* contig : project.contents()->contigs())
            for (const HXModel::Fragment* fragment : contig->fragments())
                names += (names.empty() ? "" : ",") + fragment->name();
        return names;
    } catch (const std::exception& error) {
        return std::string("unreadable: ") + error.what();
    }
}

// Where things lie in the editor as it opens, from the corner windowOrigin gives: the names column
// left of x = 150, its icons and names from x = kNamesLeft; the bases right of it, column 0 from
// kBasesLeft, each cell kCellWidth wide; row k (from 0) of the reads centred at kFirstRowY + k *
// kRowPitch on its letters, the name's mark covering kRowHalf above and below that line.
constexpr int kNamesLeft = 2;
constexpr int kNamesRight = 40;
constexpr int kBasesLeft = 164;
constexpr int kCellWidth = 12;
constexpr int kFirstRowY = 30;
constexpr int kRowPitch = 36;
constexpr int kRowHalf = 8;

class ContigEditorRows : public ::testing::Test {
protected:
    void start(const std::vector<NamedRead>& reads)
    {
        ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
        ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
        path = projectOfReads(folder.filePath("rows.rwp3").toStdString(), reads);
        server = std::make_unique<Child>(
            std::vector<std::string> {RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
            std::vector<std::string> {"QT_QPA_PLATFORM=xcb", glWithoutItsLeaks, "QT_LOGGING_RULES=corvant.*=true",
                                      "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
                                      "XDG_DATA_HOME=" + folder.filePath("data").toStdString(),
                                      "HOME=" + folder.filePath("home").toStdString()});
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(bridge.accept()) << server->errors();
        ASSERT_TRUE(waitForActiveWindow("rows")) << activeWindowName() << "\n" << server->errors();
        // The contig's row in the project window double-clicked: the editor opens in front.
        const auto [projectX, projectY] = windowOrigin("rows");
        xdotool({"mousemove", std::to_string(projectX + contigRowX), std::to_string(projectY + contigRowY), "click",
                 "--repeat", "2", "--delay", "80", "1"});
        ASSERT_TRUE(waitForActiveWindow("contig0 of ")) << activeWindowName() << "\n" << server->errors();
        (void)stillPixels("contig0 of ");
    }

    void clickInEditor(int x, int y, const std::string& button = "1")
    {
        const auto [left, top] = windowOrigin("contig0 of ");
        xdotool({"mousemove", std::to_string(left + x), std::to_string(top + y), "click", button});
    }

    double firstRowFirstCell() { return windowGreyIn("contig0 of ", kBasesLeft, kFirstRowY - kRowHalf, kCellWidth, 2 * kRowHalf); }

    double nameShade(int row) { return windowGreyIn("contig0 of ", kNamesLeft, kFirstRowY + row * kRowPitch - kRowHalf, kNamesRight - kNamesLeft, 2 * kRowHalf); }

    // The server's log once it holds `text`, or as it is after the limit.
    bool waitForLog(const std::string& text, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (server->errors().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    void endServer()
    {
        ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
        EXPECT_EQ(server->wait(90s), 0) << server->errors();
    }

    WindowManager windowManager;
    const OffscreenApplication application;
    QTemporaryDir folder;
    LocalListener bridge;
    std::string path;
    std::unique_ptr<Child> server;
};

// A click on a name marks that row's name (darkened) and no other; a right click on a name or on
// a base neither changes a row nor opens a menu: the Window menu, opened next, is the one window
// that comes.
TEST_F(ContigEditorRows, ANameClickMarksItsRowAloneAndRightClicksChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(start({{"first", "ACGTACGTAC", 0}, {"second", "CGTAC", 1}}));
    keepScreenshot("contig-rows-open");
    const double firstBefore = nameShade(0);
    const double secondBefore = nameShade(1);
    ASSERT_GT(firstBefore, 0) << "the names column could not be read";

    const std::string before = windowPixels("contig0 of ");
    clickInEditor(kNamesLeft + 20, kFirstRowY + kRowPitch);
    ASSERT_TRUE(pixelsChangeFrom("contig0 of ", before)) << "the click on the second name drew nothing";
    keepScreenshot("contig-rows-second-name");
    EXPECT_LT(nameShade(1), secondBefore - 10) << "the clicked name is marked";
    EXPECT_NEAR(nameShade(0), firstBefore, 1.0) << "the other name is not";

    // Right clicks on the first name and on a base of the first read; then the Window menu.
    const std::string marked = stillPixels("contig0 of ");
    const double firstMarked = nameShade(0);
    const double secondMarked = nameShade(1);
    const int windowsBefore = visibleServerWindows();
    clickInEditor(kNamesLeft + 20, kFirstRowY, "3");
    clickInEditor(kBasesLeft + 3 * kCellWidth + kCellWidth / 2, kFirstRowY, "3");
    keys({"alt+w"});
    ASSERT_TRUE(waitForMoreServerWindows(windowsBefore, 1)) << "the Window menu opens";
    keepScreenshot("contig-rows-right-clicks");
    EXPECT_EQ(visibleServerWindows(), windowsBefore + 1) << "only the Window menu came: no context menu";
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("contig0 of ")) << activeWindowName();
    EXPECT_EQ(stillPixels("contig0 of "), marked) << "the right clicks changed what the editor shows";
    EXPECT_NEAR(nameShade(0), firstMarked, 1.0);
    EXPECT_NEAR(nameShade(1), secondMarked, 1.0);
    endServer();
}

// The reads are kept late one first. A click on column 4 (a T of "early", the G that begins
// "late") and Window > Data Inspector Window... count that column; the inspector's Sort Contig
// sorts the rows by position (the preferences' sort for the command).
TEST_F(ContigEditorRows, TheDataInspectorCountsTheClickedColumnAndSortContigOrdersTheRows)
{
    ASSERT_NO_FATAL_FAILURE(start({{"late", "GTACG", 3}, {"early", "ACGTACGTAC", 0}}));
    ASSERT_EQ(readOrderOf(path), "late,early");
    const std::string before = windowPixels("contig0 of ");
    clickInEditor(kBasesLeft + 3 * kCellWidth + kCellWidth / 2, kFirstRowY + kRowPitch);
    ASSERT_TRUE(pixelsChangeFrom("contig0 of ", before)) << "the click on a base drew nothing";

    keys({"alt+w", "i"});
    ASSERT_TRUE(waitForLog("data inspector opened: ")) << server->errors();
    const std::string log = server->errors();
    const std::string line = log.substr(log.find("data inspector opened: "));
    const std::string counts = line.substr(0, line.find('\n'));
    for (const char* expected : {"Contig: contig0", "Position: 4", "A: %(0) #(0)", "G: %(50) #(1)", "C: %(0) #(0)",
                                 "T: %(50) #(1)", "Gaps: %(0) #(0)", "Amb.: %(0) #(0)"})
        EXPECT_NE(counts.find(expected), std::string::npos) << expected << " in " << counts;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!visibleWindowNamed("Inspecting : Contig contig0") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(visibleWindowNamed("Inspecting : Contig contig0")) << server->errors();
    (void)stillPixels("Inspecting : Contig contig0");
    keepScreenshot("contig-rows-inspector");

    // Sort Contig, the inspector's one button, which has the keyboard: Space presses it. Before,
    // the first row ("late") has no base in column 1; after, the first row is "early", whose A
    // stands there.
    const double firstCellBefore = firstRowFirstCell();
    const std::string editorBefore = stillPixels("contig0 of ");
    ASSERT_TRUE(waitForActiveWindow("Inspecting : Contig contig0")) << activeWindowName();
    keys({"space"});
    ASSERT_TRUE(pixelsChangeFrom("contig0 of ", editorBefore)) << "Sort Contig left the rows as they were\n" << server->errors();
    keepScreenshot("contig-rows-sorted");
    EXPECT_LT(firstRowFirstCell(), firstCellBefore - 10) << "\"early\" comes first";
    endServer();
}

// A left-button drag from a base out past the editor's right edge keeps scrolling the rows to the
// right while the pointer rests there, so that the reads' first columns leave the view.
TEST_F(ContigEditorRows, ADragPastTheRightEdgeScrollsTheRowsSideways)
{
    std::string letters;
    for (int index = 0; index < 75; ++index)
        letters += "ACGT";
    ASSERT_NO_FATAL_FAILURE(start({{"long", letters, 0}, {"short", "ACGTAC", 0}}));
    // The first base of "short", in column 1, is drawn before the drag and out of sight after it.
    const auto shortStart = [] {
        return windowGreyIn("contig0 of ", kBasesLeft, kFirstRowY + kRowPitch - kRowHalf, kCellWidth, 2 * kRowHalf);
    };
    const double shortStartBefore = shortStart();
    const auto [left, top] = windowOrigin("contig0 of ");
    xdotool({"mousemove", std::to_string(left + kBasesLeft + 2 * kCellWidth + kCellWidth / 2), std::to_string(top + kFirstRowY),
             "mousedown", "1"});
    // Out past the right edge in small steps, as a hand moves, then at rest there.
    for (int step = 1; step <= 10; ++step)
        xdotool({"mousemove", std::to_string(left + kBasesLeft + step * 80), std::to_string(top + kFirstRowY)});
    const std::string atRest = windowPixels("contig0 of ");
    const bool scrolled = pixelsChangeFrom("contig0 of ", atRest, nullptr, 10s);
    keepScreenshot("contig-rows-drag-scrolled");
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(scrolled) << "the rows went on scrolling while the pointer rested past the edge";
    (void)stillPixels("contig0 of ");
    EXPECT_GT(shortStart(), shortStartBefore + 10) << "the rows moved sideways: the start of \"short\" left the view";
    endServer();
}

// A drag past the right edge that also goes below the view, in a contig with more rows than the
// view holds, scrolls sideways only: the first row stays the first.
TEST_F(ContigEditorRows, ADragPastTheRightEdgeAndBelowNeverScrollsTheRowsUpOrDown)
{
    std::string letters;
    for (int index = 0; index < 75; ++index)
        letters += "ACGT";
    std::vector<NamedRead> reads {{"a", letters, 0}, {"b", "ACGTAC", 0}};
    for (int index = 10; index < 40; ++index)
        reads.push_back({"a much longer name " + std::to_string(index), letters, 0});
    ASSERT_NO_FATAL_FAILURE(start(reads));
    const auto shortStart = [] {
        return windowGreyIn("contig0 of ", kBasesLeft, kFirstRowY + kRowPitch - kRowHalf, kCellWidth, 2 * kRowHalf);
    };
    const double shortStartBefore = shortStart();
    const double firstNameBefore = nameShade(0);
    keepScreenshot("contig-rows-tall-before");
    const auto [left, top] = windowOrigin("contig0 of ");
    xdotool({"mousemove", std::to_string(left + kBasesLeft + 2 * kCellWidth + kCellWidth / 2), std::to_string(top + kFirstRowY),
             "mousedown", "1"});
    // Right and down, past both edges, in small steps, then at rest there.
    for (int step = 1; step <= 12; ++step)
        xdotool({"mousemove", std::to_string(left + kBasesLeft + step * 80), std::to_string(top + kFirstRowY + step * 60)});
    const std::string atRest = windowPixels("contig0 of ");
    const bool scrolled = pixelsChangeFrom("contig0 of ", atRest, nullptr, 10s);
    keepScreenshot("contig-rows-tall-drag");
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(scrolled) << "the rows went on scrolling while the pointer rested past the edge";
    (void)stillPixels("contig0 of ");
    keepScreenshot("contig-rows-tall-after");
    EXPECT_GT(shortStart(), shortStartBefore + 10) << "the rows moved sideways: the start of \"b\" left the view";
    EXPECT_NEAR(nameShade(0), firstNameBefore, 3) << "the first row is still \"a\"";
    endServer();
}

} // namespace
