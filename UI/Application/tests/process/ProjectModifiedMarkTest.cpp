// A base typed in CorvantServer's contig editor shows on the project window as any other change
// does: the title takes the modified mark and File > Revert to Saved Project... is offered (issue
// 75: the title stayed plain and Revert dimmed, while Close asked to save). And a key typed half a
// second after the click that brings the editor forward from another window edits the base the
// click chose (once seen lost). Each road runs the real program on a real X server with a window
// manager, judged by the window names the X server holds and by the bytes of the saved project.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// The letters of every read of every contig, "/" between reads; one text saying why when the
// file cannot be read.
std::string markedProjectLetters(const std::string& path)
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

// Whether a visible window has exactly this name.
bool visibleWindowNamedExactly(const std::string& name)
{
    std::string pattern = "^";
    for (const char c : name) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return visibleWindowNamed(pattern.substr(1) + "$");
}

bool waitForWindowNamedExactly(const std::string& name, std::chrono::seconds limit = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!visibleWindowNamedExactly(name)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// Where a base of the contig's first read lies in the editor as it opens, from the window's
// top-left corner: right of the names pane, on the first row under the menu bar.
constexpr int kMarkedBaseX = 187;
constexpr int kMarkedBaseY = 29;

class ProjectModifiedMark : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
        ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
        path = savedProject(folder.filePath("first.rwp3").toStdString(), 1);
        original = markedProjectLetters(path);
        std::vector<std::string> arguments {RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path};
        server = std::make_unique<Child>(
            arguments, serverEnvironmentIn(folder));
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(bridge.accept()) << server->errors();
        ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName() << "\n" << server->errors();
    }

    // The project window's contig row double-clicked: the editor opens in front.
    void openEditor()
    {
        const auto [projectX, projectY] = windowOrigin("first");
        xdotool({"mousemove", std::to_string(projectX + contigRowX), std::to_string(projectY + contigRowY), "click",
                 "--repeat", "2", "--delay", "80", "1"});
        ASSERT_TRUE(waitForActiveWindow("contig0 of ")) << activeWindowName() << "\n" << server->errors();
        // The editor drawn before its base is clicked.
        (void)stillPixels("contig0 of ");
    }

    // A click on a base of the first read, and after `pause` the letter.
    void typeOverBase(const std::string& letter, std::chrono::milliseconds pause)
    {
        const auto [x, y] = windowOrigin("contig0 of ");
        xdotool({"mousemove", std::to_string(x + kMarkedBaseX), std::to_string(y + kMarkedBaseY), "click", "1"});
        // The test: the key `pause` after the click, as a person types.
        std::this_thread::sleep_for(pause);
        type(letter);
    }

    void endServer()
    {
        ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
        EXPECT_EQ(server->wait(90s), 0) << server->errors();
        const std::string errors = server->errors();
        EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }

    WindowManager windowManager;
    const OffscreenApplication application;
    QTemporaryDir folder;
    LocalListener bridge;
    std::string path;
    std::string original;
    std::unique_ptr<Child> server;
};

TEST_F(ProjectModifiedMark, ATypedBaseMarksTheTitleAndOffersRevertToSaved)
{
    openEditor();
    EXPECT_TRUE(visibleWindowNamedExactly("first")) << "saved and unchanged: no mark";
    typeOverBase("g", 300ms);
    ASSERT_TRUE(waitForWindowNamedExactly("first*")) << "the project window's title shows the change\n" << server->errors();

    // File > Revert to Saved Project... from the project window asks, and Revert (Cancel is the
    // default) brings back the saved project, unmarked.
    xdotool({"search", "--onlyvisible", "--name", "^first\\*$", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("first*")) << activeWindowName();
    keys({"alt+f", "j"});
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << "Revert to Saved Project... is offered: " << activeWindowName() << "\n"
                                                   << server->errors();
    keys({"Tab", "space"});
    ASSERT_TRUE(waitForWindowNamedExactly("first")) << server->errors();
    EXPECT_FALSE(visibleWindowNamedExactly("first*"));
    EXPECT_EQ(markedProjectLetters(path), original) << "the file was not touched";
    endServer();
}

// The editor is brought forward from the project window by the click on a base, and the key comes
// half a second later, as a person types: every such key edits the base, in three rounds (saved
// with Ctrl+S after each, so that the file tells what the editor took).
TEST_F(ProjectModifiedMark, TheFirstKeyAfterTheClickThatActivatesTheEditorEditsTheBase)
{
    openEditor();
    std::string before = readWhole(path);
    std::string lettersBefore = original;
    std::size_t clicked = std::string::npos;
    // Each letter differs from the one before it, so that every round changes the base.
    for (const std::string letter : {"t", "g", "a"}) {
        xdotool({"search", "--onlyvisible", "--name", "^first", "windowactivate", "--sync"});
        ASSERT_TRUE(waitForActiveWindow("first")) << activeWindowName();
        typeOverBase(letter, 500ms);
        ASSERT_TRUE(waitForActiveWindow("contig0 of ")) << "the click brought the editor forward: " << activeWindowName();
        // Ctrl+S once the editor, forward, holds still (it has drawn what the click and the letter
        // asked; the keys reach it in their order).
        (void)stillPixels("contig0 of ");

        keys({"ctrl+s"});

        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (readWhole(path) == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        const std::string letters = markedProjectLetters(path);
        ASSERT_EQ(letters.size(), lettersBefore.size()) << letters;
        std::vector<std::size_t> changed;
        for (std::size_t index = 0; index < letters.size(); ++index)
            if (letters[index] != lettersBefore[index])
                changed.push_back(index);
        ASSERT_EQ(changed.size(), 1u) << "the key typed 0.5 s after the activating click: " << lettersBefore << " -> " << letters;
        if (clicked == std::string::npos)
            clicked = changed[0];
        EXPECT_EQ(changed[0], clicked) << "the base the click chose";
        EXPECT_EQ(letters[changed[0]], char(std::toupper(letter[0])));
        before = readWhole(path);
        lettersBefore = letters;
    }
    endServer();
}

} // namespace
