// CorvantServer as a person uses it: a real process on a real X server with a window manager,
// driven only by keys sent through the window system (xdotool). Two roads: a project given on the
// command line is replaced through File > Open Project... and closed through File > Close Project;
// and a project is edited from the Sequence menu, saved with Ctrl+S, kept through a cancelled Open,
// reverted, closed, replaced by File > New Project, reopened from File > Open Recent and closed
// with File > Exit. These commands once destroyed the project window and its menu while the menu's
// handler still ran, and the server crashed (issue 38); each road must end with status 0 and a
// clean error stream.
#include "ApplicationModel/ProjectItems/Project.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectContents.h"
#include "Model/ProjectSettings.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string readWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A child process from an argument vector, with its standard output and error in files.
class Child {
public:
    Child(std::vector<std::string> arguments, const std::vector<std::string>& extraEnvironment = {})
    {
        char outPattern[] = "/tmp/menu-test-out-XXXXXX";
        char errorPattern[] = "/tmp/menu-test-err-XXXXXX";
        const int out = ::mkstemp(outPattern);
        const int error = ::mkstemp(errorPattern);
        outPath = outPattern;
        errorPath = errorPattern;
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("QT_QPA_PLATFORM=", 0) != 0)
                environment.push_back(text);
        }
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, error, STDERR_FILENO);
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out);
        ::close(error);
    }
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::unlink(outPath.c_str());
        ::unlink(errorPath.c_str());
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid > 0; }
    // The exit status (128 + signal when killed by one), or -1 when it did not end in time.
    int wait(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    std::string output() const { return readWhole(outPath); }
    std::string errors() const { return readWhole(errorPath); }

private:
    pid_t pid = -1;
    std::string outPath;
    std::string errorPath;
};

// Runs xdotool with the arguments and returns its output, trimmed of the final line feed.
std::string xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv {"/usr/bin/xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Child tool(argv);
    EXPECT_TRUE(tool.started()) << "xdotool is needed (scripts/install-deps.sh)";
    EXPECT_EQ(tool.wait(20s), 0) << arguments[0] << ": " << tool.errors();
    std::string text = tool.output();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The name of the window that has the keyboard, or "" when none has.
std::string activeWindowName()
{
    Child tool({"/usr/bin/xdotool", "getactivewindow", "getwindowname"});
    tool.wait(10s);
    std::string text = tool.output();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Waits until the active window's name starts with `prefix`.
bool waitForActiveWindow(const std::string& prefix, std::chrono::seconds limit = 60s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (activeWindowName().rfind(prefix, 0) == 0)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Whether a visible window's name starts with `prefix`.
bool visibleWindowNamed(const std::string& prefix)
{
    Child tool({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + prefix});
    return tool.wait(10s) == 0 && !tool.output().empty();
}

void keys(const std::vector<std::string>& names)
{
    std::vector<std::string> arguments {"key", "--delay", "150"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    xdotool(arguments);
}

void type(const std::string& text)
{
    xdotool({"type", "--delay", "20", text});
}

std::string savedProject(const std::string& path, int contigs)
{
    Project project {HXModel::ProjectSettings()};
    for (int index = 0; index < contigs; ++index) {
        auto* contig = new HXModel::Contig();
        contig->setName("contig" + std::to_string(index), false);
        contig->push_back(*new HXModel::Fragment("ACGTACGTAC", true, 0, true), 0);
        contig->push_back(*new HXModel::Fragment("CGTAC", true, 1, false), 1);
        project.addContig(contig);
    }
    project.saveAs(path);
    return path;
}

// The project files are written and read with the companion's own model, which draws with Qt's GUI
// classes: an application object of this process's own, off screen, for one road. It goes with
// the road, since a later test of this executable makes its own on the real screen.
class OffscreenApplication {
public:
    OffscreenApplication() : platform(qgetenv("QT_QPA_PLATFORM")), platformSet(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    ~OffscreenApplication()
    {
        application.reset();
        if (platformSet)
            qputenv("QT_QPA_PLATFORM", platform);
        else
            qunsetenv("QT_QPA_PLATFORM");
    }

private:
    QByteArray platform;
    bool platformSet;
    int argc = 1;
    char name[22] = "MenuDrivenProjectTest";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
};

// The names of the loose fragments of a saved project; one text saying why when it cannot be read.
std::vector<std::string> looseFragmentsOf(const std::string& path)
{
    try {
        Project project(path);
        std::vector<std::string> names;
        for (const HXModel::Fragment* fragment : project.contents()->fragments())
            names.push_back(fragment->name());
        return names;
    } catch (const std::exception& error) {
        return {std::string("unreadable: ") + error.what()};
    }
}

// Waits until no visible window's name starts with `prefix`.
bool waitUntilGone(const std::string& prefix, std::chrono::seconds limit = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (visibleWindowNamed(prefix)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

TEST(MenuDrivenProject, OpensReplacesAndClosesProjectsThroughTheMenus)
{
    Child windowManager({"/usr/bin/openbox", "--sm-disable"});
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    std::this_thread::sleep_for(500ms);

    const OffscreenApplication application;

    QTemporaryDir folder;
    const std::string first = savedProject(folder.filePath("first.rwp3").toStdString(), 1);
    const std::string second = savedProject(folder.filePath("second.rwp3").toStdString(), 2);

    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), first},
                 {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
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
    Child windowManager({"/usr/bin/openbox", "--sm-disable"});
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    std::this_thread::sleep_for(500ms);
    const OffscreenApplication application;

    QTemporaryDir folder;
    const std::string first = savedProject(folder.filePath("first.rwp3").toStdString(), 1);
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port)},
                 {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
                  "XDG_DATA_HOME=" + folder.filePath("data").toStdString(),
                  "HOME=" + folder.path().toStdString()});
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    // Started by the bridge without a project, the companion shows nothing (the main application's
    // dialog is in front then). A contig sent to it is refused for want of a project, and the
    // window that carries the menu bar comes, so that a project can be opened for the next one.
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
    keys({"alt+f", "r"});
    std::this_thread::sleep_for(300ms);
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("first")) << "Open Recent opened the project: " << activeWindowName() << "\n"
                                              << server.errors();
    EXPECT_TRUE(waitUntilGone("Untitled Project"));

    // File > Exit closes the project from its window's own menu and leaves no window; the bridge
    // then ends the server.
    keys({"alt+f", "x"});
    EXPECT_TRUE(waitUntilGone("first")) << "Exit closed the project";
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(visibleWindowNamed("CorvantServer")) << "after Exit no window is left";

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
