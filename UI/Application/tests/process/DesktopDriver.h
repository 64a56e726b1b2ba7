// Driving CorvantServer on a real X server as a person does: a child process from an argument
// vector, keys and names of windows through xdotool, and project files written and read with the
// companion's own model (which needs an application object of this process, off screen).
#pragma once

#include "ApplicationModel/ProjectItems/Project.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectContents.h"
#include "Model/ProjectSettings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace desktop {

using namespace std::chrono_literals;

// For a server that opens no report viewer: Mesa's software renderer keeps a block allocated by
// its compiled code past the end of the process, which leak checking reports from an unknown
// module and turns into exit status 1; without OpenGL the windows draw the same.
inline const std::string glWithoutItsLeaks = "QT_XCB_GL_INTEGRATION=none";

inline std::string readWhole(const std::string& path)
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
        // The extra entries replace inherited ones of the same name: with both, the first (the
        // inherited HOME, say) is the one a program reads.
        const auto replaced = [&extraEnvironment](const std::string& text) {
            const std::string name = text.substr(0, text.find('=') + 1);
            for (const std::string& extra : extraEnvironment)
                if (extra.rfind(name, 0) == 0)
                    return true;
            return name == "QT_QPA_PLATFORM=";
        };
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (!replaced(text))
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
    pid_t id() const { return pid; }
    // Whether the process still runs; one that has ended is collected here.
    bool running()
    {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid)
            pid = -1;
        return pid > 0;
    }
    void signal(int number) const
    {
        if (pid > 0)
            ::kill(pid, number);
    }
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
// The companion's environment in a road: X through xcb without GL, and its settings, data and home
// in `folder`'s "config", "data" and "home", so that no road reads another's preferences or recent
// lists. The caller makes "home".
inline std::vector<std::string> serverEnvironmentIn(const QTemporaryDir& folder)
{
    return {"QT_QPA_PLATFORM=xcb", glWithoutItsLeaks, "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
            "XDG_DATA_HOME=" + folder.filePath("data").toStdString(), "HOME=" + folder.filePath("home").toStdString()};
}

inline std::string xdotool(const std::vector<std::string>& arguments)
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
inline std::string activeWindowName()
{
    Child tool({"/usr/bin/xdotool", "getactivewindow", "getwindowname"});
    tool.wait(10s);
    std::string text = tool.output();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Waits until the active window's name starts with `prefix`.
inline bool waitForActiveWindow(const std::string& prefix, std::chrono::seconds limit = 60s)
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
inline bool visibleWindowNamed(const std::string& prefix)
{
    Child tool({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + prefix});
    return tool.wait(10s) == 0 && !tool.output().empty();
}

inline void keys(const std::vector<std::string>& names)
{
    std::vector<std::string> arguments {"key", "--delay", "150"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    xdotool(arguments);
}

inline void type(const std::string& text)
{
    xdotool({"type", "--delay", "20", text});
}

// A saved project of contigs with these names, in this order, two reads each.
inline std::string savedProjectOfContigsNamed(const std::string& path, const std::vector<std::string>& names)
{
    Project project {HXModel::ProjectSettings()};
    for (const std::string& name : names) {
        auto* contig = new HXModel::Contig();
        contig->setName(name, true);
        contig->push_back(*new HXModel::Fragment("ACGTACGTAC", true, 0, true), 0);
        contig->push_back(*new HXModel::Fragment("CGTAC", true, 1, false), 1);
        project.addContig(contig);
    }
    project.saveAs(path);
    return path;
}

inline std::string savedProject(const std::string& path, int contigs)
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
inline std::vector<std::string> looseFragmentsOf(const std::string& path)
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
inline bool waitUntilGone(const std::string& prefix, std::chrono::seconds limit = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (visibleWindowNamed(prefix)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// Openbox as the window manager of the test's X server for one case, its messages kept. It is
// ended with SIGTERM and waited for: it then takes its check window and its hold on the screen with
// it, so the next case's openbox finds the screen free (killed, it left both for the X server to
// drop whenever it came to the closed connection, and the next one could meet them and leave).
class WindowManager {
public:
    WindowManager() : openbox({"/usr/bin/openbox", "--sm-disable"}) {}
    ~WindowManager()
    {
        openbox.signal(SIGTERM);
        (void)openbox.wait(10s);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool started() const { return openbox.started(); }
    // Waits until this openbox has taken the screen (it names its process on the root window
    // then): windows made before are not managed, and never get the activation. A check window
    // on the root is no proof, since one left by an earlier openbox may still be named there.
    // False at once when openbox has ended, and after the limit; `said` then tells why.
    bool tookTheScreen(std::chrono::seconds limit = 30s)
    {
        const std::string mine = "_OPENBOX_PID(CARDINAL) = " + std::to_string(openbox.id()) + "\n";
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            Child tool({"/usr/bin/xprop", "-root", "_OPENBOX_PID"});
            const int status = tool.wait(10s);
            lastLook = tool.output() + tool.errors();
            if (status == 0 && lastLook.find(mine) == 0)
                return true;
            if (!openbox.running()) {
                lastLook += "(openbox has ended)\n";
                return false;
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Openbox's own messages and the root window's last answer, for a case that failed.
    std::string said() const
    {
        return "openbox said: [" + openbox.output() + openbox.errors() + "]; the root window: " + lastLook;
    }

private:
    Child openbox;
    std::string lastLook;
};

// A digest of the X server's pixels of the visible window whose name starts with `prefix`; ""
// when no such window is on the screen.
inline std::string windowPixels(const std::string& prefix)
{
    Child search({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + prefix, "getwindowgeometry", "--shell"});
    if (search.wait(10s) != 0)
        return {};
    int place[4] = {-1, -1, -1, -1};  // the first window's X, Y, WIDTH, HEIGHT
    std::istringstream lines(search.output());
    for (std::string line; std::getline(lines, line);)
        for (const auto& [at, key] : {std::pair<int, const char*> {0, "X="}, {1, "Y="}, {2, "WIDTH="}, {3, "HEIGHT="}})
            if (line.rfind(key, 0) == 0 && place[at] < 0)
                place[at] = std::stoi(line.substr(std::string(key).size()));
    if (place[2] <= 0 || place[3] <= 0)
        return {};
    const std::string script = "import os, sys, hashlib\n"
                               "from PIL import ImageGrab\n"
                               "l, t, w, h = map(int, sys.argv[1:5])\n"
                               "shot = ImageGrab.grab(xdisplay=os.environ['DISPLAY']).crop((l, t, l + w, t + h))\n"
                               "print(hashlib.sha1(shot.tobytes()).hexdigest())\n";
    Child grab({"/usr/bin/python3", "-c", script, std::to_string(std::max(place[0], 0)), std::to_string(std::max(place[1], 0)),
                std::to_string(place[2]), std::to_string(place[3])});
    return grab.wait(20s) == 0 ? grab.output() : std::string();
}

// The window's pixels once two looks a tenth of a second apart find them alike (the program has
// drawn what it was asked), or as they are after the limit.
inline std::string stillPixels(const std::string& prefix, std::chrono::seconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string was = windowPixels(prefix), now;
    while ((now = windowPixels(prefix)) != was && std::chrono::steady_clock::now() < deadline) {
        was = now;
        std::this_thread::sleep_for(100ms);
    }
    return now;
}

// Waits until the window's pixels differ from `before` (a click or key drawn) and hold still
// again; those pixels in `after`. False when they do not change within the limit.
inline bool pixelsChangeFrom(const std::string& prefix, const std::string& before, std::string* after = nullptr,
                             std::chrono::seconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (windowPixels(prefix) == before) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    const std::string held = stillPixels(prefix);
    if (after)
        *after = held;
    return true;
}

// How many windows of the server's the X server shows (its menus open are windows too).
inline int visibleServerWindows()
{
    Child tool({"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "^CorvantServer$"});
    tool.wait(10s);
    const std::string text = tool.output();
    return int(std::count(text.begin(), text.end(), '\n'));
}

// Waits until the X server shows `more` windows of the server's beyond `before` (a menu and the
// submenu it opens).
inline bool waitForMoreServerWindows(int before, int more, std::chrono::seconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (visibleServerWindows() < before + more) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The top-left corner of the visible window whose name starts with the prefix, on the screen.
inline std::pair<int, int> windowOrigin(const std::string& prefix)
{
    const std::string shell = xdotool({"search", "--onlyvisible", "--name", "^" + prefix, "getwindowgeometry", "--shell"});
    int x = 0;
    int y = 0;
    std::istringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("X=", 0) == 0)
            x = std::stoi(line.substr(2));
        else if (line.rfind("Y=", 0) == 0)
            y = std::stoi(line.substr(2));
    }
    return {x, y};
}

// A click of the first button at (x, y) from the corner windowOrigin gives.
inline void clickInWindow(const std::string& prefix, int x, int y)
{
    const auto [left, top] = windowOrigin(prefix);
    xdotool({"mousemove", std::to_string(left + x), std::to_string(top + y), "click", "1"});
}

// Runs a Python script on the X server's pixels of a rectangle of the window whose name starts
// with `prefix` (from the corner windowOrigin gives), the rectangle as its arguments; its answer,
// or "" when it failed.
inline std::string answerOnWindowArea(const std::string& prefix, int x, int y, int width, int height, const std::string& script)
{
    const auto [left, top] = windowOrigin(prefix);
    Child grab({"/usr/bin/python3", "-c", script, std::to_string(left + x), std::to_string(top + y), std::to_string(width),
                std::to_string(height)});
    return grab.wait(20s) == 0 ? grab.output() : std::string();
}

// The mean grey (0 black to 255 white) of the rectangle; -1 when it cannot be read.
inline double windowGreyIn(const std::string& prefix, int x, int y, int width, int height)
{
    const std::string answer = answerOnWindowArea(prefix, x, y, width, height,
                                                  "import os, sys\n"
                                                  "from PIL import ImageGrab, ImageStat\n"
                                                  "l, t, w, h = map(int, sys.argv[1:5])\n"
                                                  "shot = ImageGrab.grab(xdisplay=os.environ['DISPLAY']).crop((l, t, l + w, t + h))\n"
                                                  "print(ImageStat.Stat(shot.convert('L')).mean[0])\n");
    return answer.empty() ? -1 : std::stod(answer);
}

// A digest of the rectangle's pixels; "" when they cannot be read.
inline std::string windowRegionDigest(const std::string& prefix, int x, int y, int width, int height)
{
    return answerOnWindowArea(prefix, x, y, width, height,
                              "import os, sys, hashlib\n"
                              "from PIL import ImageGrab\n"
                              "l, t, w, h = map(int, sys.argv[1:5])\n"
                              "shot = ImageGrab.grab(xdisplay=os.environ['DISPLAY']).crop((l, t, l + w, t + h))\n"
                              "print(hashlib.sha1(shot.tobytes()).hexdigest())\n");
}

// Where the first row's name lies in a project window as it opens, from the corner windowOrigin
// gives.
constexpr int contigRowX = 80;
constexpr int contigRowY = 97;

// The X server's whole screen in RW_KEEP_SCREENSHOTS/<name>.png, for a person to look at, with
// the active window's name and place on the error stream; nothing when the variable is not set.
inline void keepScreenshot(const std::string& name)
{
    const char* keep = std::getenv("RW_KEEP_SCREENSHOTS");
    if (!keep)
        return;
    const std::string script = "import os, sys\n"
                               "from PIL import ImageGrab\n"
                               "ImageGrab.grab(xdisplay=os.environ['DISPLAY']).save(sys.argv[1])\n";
    Child shot({"/usr/bin/python3", "-c", script, std::string(keep) + "/" + name + ".png"});
    EXPECT_EQ(shot.wait(30s), 0) << shot.errors();
    // The active window by its number, since its name may hold what a search pattern reads as syntax.
    Child place({"/usr/bin/xdotool", "getactivewindow", "getwindowgeometry"});
    (void)place.wait(10s);
    std::cerr << "screenshot " << name << ": the active window \"" << activeWindowName() << "\", " << place.output();
}

} // namespace desktop
