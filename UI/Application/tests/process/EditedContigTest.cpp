// A base typed into a read in CorvantServer's contig editor is a change of the project like any
// other: Close Project asks about it, the bridge's exit asks about it, and an untitled project's
// changes are kept in a file when nobody answers at the exit. Each road runs the real program on a
// real X server and is judged by the bytes of the project files afterwards. A typed base once
// marked nothing, and the project closed and the program ended with the edit lost.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// The letters of every read of every contig, "/" between reads; one text saying why when the
// file cannot be read.
std::string readLettersOf(const std::string& path)
{
    try {
        Project project(path);
        std::string letters;
        for (const HXModel::Contig* contig : project.contents()->contigs())
            for (const HXModel::Fragment* fragment : contig->fragments()) {
                if (!letters.empty())
                    letters += '/';
                for (const HXModel::Base& base : fragment->bases())
                    letters += base.code().letter();
            }
        return letters;
    } catch (const std::exception& error) {
        return std::string("unreadable: ") + error.what();
    }
}

std::size_t differingLetters(const std::string& one, const std::string& other)
{
    if (one.size() != other.size())
        return std::string::npos;
    std::size_t count = 0;
    for (std::size_t index = 0; index < one.size(); ++index)
        count += one[index] != other[index];
    return count;
}

std::string exitItem() { return readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt"); }

// Where the third base of the contig's first read lies in the editor as it opens, from the
// window's top-left corner: right of the names pane, on the first row under the menu bar.
constexpr int firstReadBaseX = 187;
constexpr int firstReadBaseY = 29;

// The project window's first row (the contig) opened by a double click, a base of the contig's
// first read clicked, and the letter typed over it.
void typeIntoFirstRead(const std::string& projectTitle, const std::string& editorTitle, const std::string& letter,
                       const Child& server)
{
    const auto [projectX, projectY] = windowOrigin(projectTitle);
    xdotool({"mousemove", std::to_string(projectX + contigRowX), std::to_string(projectY + contigRowY), "click",
             "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitForActiveWindow(editorTitle)) << activeWindowName() << "\n" << server.errors();
    // The editor drawn, the click once the base is drawn selected, the letter once it is drawn:
    // the server tells nothing but its pixels.
    const std::string drawn = stillPixels(editorTitle);
    const auto [x, y] = windowOrigin(editorTitle);
    xdotool({"mousemove", std::to_string(x + firstReadBaseX), std::to_string(y + firstReadBaseY), "click", "1"});
    std::string selected;
    ASSERT_TRUE(pixelsChangeFrom(editorTitle, drawn, &selected)) << "the click selected nothing\n" << server.errors();
    type(letter);
    ASSERT_TRUE(pixelsChangeFrom(editorTitle, selected)) << "the letter changed nothing\n" << server.errors();
}

class EditedContig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    }

    std::unique_ptr<Child> startServer(LocalListener& bridge, const std::vector<std::string>& projects)
    {
        std::vector<std::string> arguments {RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port)};
        arguments.insert(arguments.end(), projects.begin(), projects.end());
        auto server = std::make_unique<Child>(
            arguments, serverEnvironmentIn(folder));
        EXPECT_TRUE(server->started());
        EXPECT_TRUE(bridge.accept()) << server->errors();
        return server;
    }

    static void expectCleanEnd(Child& server)
    {
        EXPECT_EQ(server.wait(90s), 0) << server.errors();
        const std::string errors = server.errors();
        EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }

    WindowManager windowManager;
    const OffscreenApplication application;
    QTemporaryDir folder;
};

TEST_F(EditedContig, CloseProjectAndTheBridgesExitAskAboutATypedBaseAndSaveIt)
{
    ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
    const std::string path = savedProject(folder.filePath("first.rwp3").toStdString(), 1);
    const std::string original = readWhole(path);
    const std::string originalLetters = readLettersOf(path);
    LocalListener bridge;
    const std::unique_ptr<Child> server = startServer(bridge, {path});
    ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName() << "\n" << server->errors();

    // File > Close Project from the editor's menu: the question comes, and Save (its default)
    // writes the typed base.
    typeIntoFirstRead("first", "contig0 of ", "g", *server);
    ASSERT_EQ(readWhole(path), original) << "nothing written before the question";
    keys({"alt+f", "c"});
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << "Close Project asks about the typed base: " << activeWindowName()
                                                   << "\n" << server->errors();
    keys({"Return"});
    ASSERT_TRUE(waitUntilGone("first")) << server->errors();
    const std::string closedLetters = readLettersOf(path);
    EXPECT_EQ(differingLetters(closedLetters, originalLetters), 1u) << originalLetters << " -> " << closedLetters;

    // Open Recent brings it back; another base typed, then the bridge's exit item: the same
    // question, and Save writes that base too.
    ASSERT_TRUE(waitForActiveWindow("CorvantServer")) << activeWindowName() << "\n" << server->errors();
    const int windows = visibleServerWindows();
    keys({"alt+f", "r"});
    // Return once the File menu and its Open Recent submenu are on the screen.
    ASSERT_TRUE(waitForMoreServerWindows(windows, 2)) << server->errors();
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName() << "\n" << server->errors();
    const std::string beforeExit = readWhole(path);
    typeIntoFirstRead("first", "contig0 of ", "t", *server);
    ASSERT_TRUE(bridge.send(exitItem()));
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << "the exit asks about the typed base: " << activeWindowName()
                                                   << "\n" << server->errors();
    keys({"Return"});
    expectCleanEnd(*server);
    EXPECT_NE(readWhole(path), beforeExit) << "the exit's Save wrote the file";
    EXPECT_NE(readLettersOf(path), closedLetters);
}

// Nobody answers the exit's question about an untitled project (the main program has gone): the
// changes go into a file of their own in the home folder, since the project has no folder.
TEST_F(EditedContig, AnUntitledProjectsChangesAreKeptWhenTheExitQuestionIsNotAnswered)
{
    const QString home = folder.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home));
    LocalListener bridge;
    const std::unique_ptr<Child> server = startServer(bridge, {});
    // The server started by the bridge is given its start-up before the contig comes: it shows
    // nothing to wait on until then.
    std::this_thread::sleep_for(1500ms);
    // The contig refused for want of a project brings the window with the menu bar.
    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/contig_insert_with_reads.txt")));
    ASSERT_TRUE(waitForActiveWindow("Assert failed")) << activeWindowName() << "\n" << server->errors();
    keys({"Return"});
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!visibleWindowNamed("CorvantServer") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    xdotool({"search", "--onlyvisible", "--name", "^CorvantServer", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("CorvantServer")) << activeWindowName() << "\n" << server->errors();
    keys({"alt+f", "n"});
    ASSERT_TRUE(waitForActiveWindow("Untitled Project")) << activeWindowName() << "\n" << server->errors();
    const std::string empty = stillPixels("Untitled Project");
    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/contig_insert_with_reads.txt")));
    // The contig taken once the project window shows it.
    ASSERT_TRUE(pixelsChangeFrom("Untitled Project", empty)) << "the contig did not come into the project\n" << server->errors();


    ASSERT_TRUE(bridge.send(exitItem()));
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << activeWindowName() << "\n" << server->errors();
    expectCleanEnd(*server);
    const std::string kept = (home + "/Untitled Project (unsaved changes).rwp3").toStdString();
    ASSERT_TRUE(boost::filesystem::exists(kept)) << server->errors();
    EXPECT_NE(readLettersOf(kept).find_first_of("ACGT"), std::string::npos) << readLettersOf(kept);
}

} // namespace
