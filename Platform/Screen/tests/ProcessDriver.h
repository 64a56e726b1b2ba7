// Driving a program as a person would, for the on-screen level's process tests: child processes
// started from argument vectors with their output in a file, short commands run to their end
// (xdotool), waiting for a line of output, and openbox as the window manager of the test's X
// server (activation and the close button need one).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ProcessDriver {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process started from an argument vector, its output in a file.
struct Child {
    pid_t pid = -1;
    int status = -1;
    bool exited = false;

    // Waits up to `limit` for the child to end; false when it is still running.
    bool wait(std::chrono::milliseconds limit)
    {
        // Most children are short commands (xdotool) that end within milliseconds: the first
        // looks come soon, later ones at a longer period.
        auto until = std::chrono::steady_clock::now() + limit;
        auto period = 1ms;
        while (std::chrono::steady_clock::now() < until) {
            int s = 0;
            pid_t got = ::waitpid(pid, &s, WNOHANG);
            if (got == pid) {
                exited = true;
                status = s;
                return true;
            }
            std::this_thread::sleep_for(period);
            period = std::min<std::chrono::milliseconds>(period * 2, 50ms);
        }
        return false;
    }
    ~Child()
    {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

inline std::vector<std::string> environmentWith(const std::vector<std::string>& extra, const std::vector<std::string>& removed = {})
{
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        for (const std::string& r : removed)
            replaced = replaced || r == name;
        if (!replaced)
            result.push_back(entry);
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

inline void start(Child& child, const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& output)
{
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int err = posix_spawn(&child.pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(err, 0) << args[0];
}

// Runs a short command to its end and answers its standard output ("" when it failed or took
// longer than the limit).
inline std::string run(const std::vector<std::string>& args, int* status = nullptr,
                       std::chrono::seconds limit = std::chrono::seconds(20))
{
    fs::path out = fs::temp_directory_path() / ("rw-run-" + std::to_string(::getpid()) + ".txt");
    fs::remove(out);
    {
        Child child;
        start(child, args, environmentWith({}), out);
        if (!child.wait(limit))
            return {};
        if (status)
            *status = child.status;
    }
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(out);
    return text.str();
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How often the waits below read the file again: a wait ends this soon after the line came (the
// files are a program's log, small to read).
inline constexpr std::chrono::milliseconds kLookPeriod{20};

// The pauses between the looks of a wait whose every look starts a process (xdotool asked which
// windows show): the first looks come as soon as a log's, later ones further apart, up to a fifth
// of a second. On a loaded machine a window takes seconds to come or go, and a process every 20 or
// 50 ms meanwhile (and the X server answering each) took more of the processors than the program
// being waited for.
class SpawnedLookPauses {
public:
    void pause()
    {
        std::this_thread::sleep_for(next_);
        next_ = std::min<std::chrono::milliseconds>(next_ * 3 / 2, kSlowest);
    }

private:
    static constexpr std::chrono::milliseconds kSlowest{200};
    std::chrono::milliseconds next_{20};
};

// Waits until the file holds the text; false after the limit.
inline bool waitForText(const fs::path& path, const std::string& text, std::chrono::milliseconds limit = 30s)
{
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (readFile(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(kLookPeriod);
    }
    return false;
}

// How many times the file holds the text.
inline int occurrences(const fs::path& path, const std::string& text)
{
    const std::string held = readFile(path);
    int count = 0;
    for (std::size_t at = held.find(text); at != std::string::npos; at = held.find(text, at + 1))
        ++count;
    return count;
}

// Waits until the file holds the text more than `before` times; false after the limit.
inline bool waitForMore(const fs::path& path, const std::string& text, int before, std::chrono::milliseconds limit = 10s)
{
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (occurrences(path, text) > before)
            return true;
        std::this_thread::sleep_for(kLookPeriod);
    }
    return false;
}

// The first window number of xdotool's answer: a window that went while it searched adds an X
// error's lines ("X Error of failed request: BadWindow ..."), which are no window.
inline std::string firstWindowNumber(const std::string& answer)
{
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && std::all_of(line.begin(), line.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            return line;
    return {};
}

inline bool sanitizerReported(const std::string& log)
{
    return log.find("AddressSanitizer") != std::string::npos || log.find("runtime error:") != std::string::npos
        || log.find("LeakSanitizer") != std::string::npos;
}

// Openbox for the whole executable: activation and the close button need a window manager.
class WindowManager : public testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            return;
        log_ = fs::temp_directory_path() / ("rw-openbox-" + std::to_string(::getpid()) + ".log");
        // The suite's own openbox, which leaves Alt-drags (Option-drags) to the programs; plain
        // openbox when the tests run without their source tree.
        const char* source = std::getenv("RW_SOURCE_DIR");
        const fs::path session = source ? fs::path(source) / "scripts" / "openbox-session.sh" : fs::path();
        if (!session.empty() && fs::exists(session))
            start(openbox_, {"/bin/bash", session.string()}, environmentWith({}), log_);
        else
            start(openbox_, {"/usr/bin/openbox", "--sm-disable"}, environmentWith({}), log_);
        // The first case's windows are made once openbox has taken the screen (it names its
        // process on the root window then): windows made before are left unmanaged and never get
        // the activation. Half a second's sleep was no such sign on a busy machine.
        const std::string mine = "_OPENBOX_PID(CARDINAL) = " + std::to_string(openbox_.pid) + "\n";
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        std::string answer;
        while ((answer = run({"/usr/bin/xprop", "-root", "_OPENBOX_PID"})).rfind(mine, 0) != 0) {
            if (openbox_.exited || openbox_.wait(5ms) || std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "openbox did not take the screen within 30 s; the root window: " << answer
                              << "openbox said: " << readFile(log_);
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    void TearDown() override { fs::remove(log_); }

private:
    Child openbox_;
    fs::path log_;
};


// The one openbox of the executable, however many of its files ask for it: a second would only
// find the screen managed and leave.
inline testing::Environment* windowManager()
{
    static testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WindowManager);
    return environment;
}

#define RW_WM_JOIN2(a, b) a##b
#define RW_WM_JOIN(a, b) RW_WM_JOIN2(a, b)
// At namespace scope in any file of a test executable whose tests need a window manager: openbox
// then runs for all of its tests. Files compiled together may each say it.
#define RW_WITH_WINDOW_MANAGER() \
    [[maybe_unused]] const auto* const RW_WM_JOIN(kWindowManager, __COUNTER__) = ProcessDriver::windowManager()

}  // namespace ProcessDriver
