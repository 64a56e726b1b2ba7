// CorvantServer as a person uses it: a real process on a real X server with a window manager,
// driven only by keys sent through the window system (xdotool): a project given on the command
// line opens, File > Open Project... replaces it with another and File > Close Project closes it. File > Open Project... and Close
// Project once destroyed the project window and its menu while the menu's handler still ran, and
// the server crashed (issue 38); the process must end with status 0 and a clean error stream.
#include "ApplicationModel/ProjectItems/Project.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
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

TEST(MenuDrivenProject, OpensReplacesAndClosesProjectsThroughTheMenus)
{
    Child windowManager({"/usr/bin/openbox", "--sm-disable"});
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    std::this_thread::sleep_for(500ms);

    // The project files are written with the companion's own model, which draws with Qt's GUI
    // classes: an application object of this process's own, off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "MenuDrivenProjectTest";
    char* argv[] = { name, nullptr };
    QGuiApplication application(argc, argv);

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

} // namespace
