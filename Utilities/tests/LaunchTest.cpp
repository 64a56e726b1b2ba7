// Opening items with real child processes: a stand-in opener written by the test records what it
// was given, where it ran and what it inherited; missing and unusable openers, missing items,
// option-like arguments and the collection of finished openers.
#include "Utilities/Launch.h"

#include "ScopedEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = boost::filesystem;
using namespace std::chrono_literals;

// How many processes are children of this one; with zombiesOnly, only the finished, uncollected
// ones.
int childProcesses(bool zombiesOnly)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat((entry.path() / "stat").string());
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, so read after the last ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid() && (!zombiesOnly || state == 'Z'))
            ++count;
    }
    return count;
}

class LaunchTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::canonical(fs::temp_directory_path()) / fs::unique_path("launch-%%%%%%%%");
        fs::create_directories(folder / "bin");
        opener = folder / "bin" / "opener";
        record = folder / "record";
        // Records the argument count, each argument on its own line, the working folder and whether
        // the descriptor named in LEAK_FD was inherited, then ends as OPENER_END says (normally,
        // with exit code 3, or killed by a signal).
        std::ofstream(opener.string()) << "#!/bin/sh\n"
                                          "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; pwd;\n"
                                          "  if [ -n \"$LEAK_FD\" ] && [ -e /proc/$$/fd/$LEAK_FD ]; then echo leaked; else echo closed; fi;\n"
                                          "} > \"$RECORD.tmp\" && mv \"$RECORD.tmp\" \"$RECORD\"\n"
                                          "case \"$OPENER_END\" in exit3) exit 3;; killed) kill -KILL $$;; esac\n";
        fs::permissions(opener, fs::owner_all);
        environment.set("READWEAVER_OPENER", opener.string());
        environment.set("RECORD", record.string());
        environment.set("LEAK_FD", std::nullopt);
        environment.set("OPENER_END", std::nullopt);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The lines the opener recorded, once it has finished.
    std::vector<std::string> recorded()
    {
        for (auto waited = 0ms; !fs::exists(record) && waited < 10s; waited += 10ms)
            std::this_thread::sleep_for(10ms);
        std::ifstream stream(record.string());
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path folder;
    fs::path opener;
    fs::path record;
    ScopedEnvironment environment;
};

TEST_F(LaunchTest, LaunchFileOnAFolderStartsTheOpenerWithOneAbsoluteArgument)
{
    fs::create_directories(folder / "Run 0123");
    HXUtilities::launchFile(folder / "Run 0123");
    EXPECT_EQ(recorded(), (std::vector<std::string> { "1", (folder / "Run 0123").string(), (folder / "bin").string(), "closed" }));
}

TEST_F(LaunchTest, RelativePathsAreMadeAbsolute)
{
    std::ofstream((folder / "-report.html").string()) << "<html/>";
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    HXUtilities::launchFile("-report.html");
    fs::current_path(previous);
    const auto lines = recorded();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], (folder / "-report.html").string());
}

TEST_F(LaunchTest, MissingItemThrowsAndStartsNothing)
{
    std::ofstream((folder / "removed.txt").string()) << "x";
    fs::remove(folder / "removed.txt");
    const int before = childProcesses(false);
    EXPECT_THROW(HXUtilities::launchFile(folder / "removed.txt"), HXUtilities::ProcessLaunchItemNotFound);
    // An opener started by the call would still be a child now: the shell alone takes longer to
    // start than this takes to look.
    EXPECT_LE(childProcesses(false), before);
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(LaunchTest, OpenWithOsPassesTheTextAsItsOnlyArgument)
{
    const std::string address = "https://example.org/a b?x=1&y=$(touch pwned);";
    HXUtilities::openWithOs(address);
    EXPECT_EQ(recorded(), (std::vector<std::string> { "1", address, (folder / "bin").string(), "closed" }));
    EXPECT_FALSE(fs::exists(folder / "bin" / "pwned"));
}

TEST_F(LaunchTest, OptionLikeTextNeverBecomesAnOption)
{
    std::ofstream((folder / "--help").string()) << "text";
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    HXUtilities::openWithOs("--help");
    fs::current_path(previous);
    const auto lines = recorded();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], (folder / "--help").string());
}

// The desktop opener's rules hold here too: a program, or what begins as one, is never handed to
// the opener (which might run it), neither as a file nor as an address; text that names nothing
// is no document.
TEST_F(LaunchTest, ProgramsAndNothingAreNeverHandedOver)
{
    std::ofstream((folder / "run.txt").string()) << "#!/bin/sh\ntouch ran\n";
    std::ofstream((folder / "Viewer.desktop").string()) << "[Desktop Entry]\nExec=touch ran\n";
    const struct {
        const char* name;
        std::function<void()> open;
        bool missing;
    } cases[] = {
        {"a script file", [&] { HXUtilities::launchFile(folder / "run.txt"); }, false},
        {"a desktop launcher", [&] { HXUtilities::launchFile(folder / "Viewer.desktop"); }, false},
        {"the opener itself", [&] { HXUtilities::launchFile(opener); }, false},
        {"a script by its path", [&] { HXUtilities::openWithOs((folder / "run.txt").string()); }, false},
        {"a script by its address", [&] { HXUtilities::openWithOs("file://" + (folder / "run.txt").string()); }, false},
        {"an address on another host", [&] { HXUtilities::openWithOs("file://server/share/run.txt"); }, false},
        {"text that names nothing", [&] { HXUtilities::openWithOs("x"); }, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (entry.missing)
            EXPECT_THROW(entry.open(), HXUtilities::ProcessLaunchItemNotFound);
        else
            EXPECT_THROW(entry.open(), HXUtilities::ProcessItemRefused);
    }
    // An opener started by any of them would have written its record before this one's.
    HXUtilities::openWithOs("https://example.org/");
    EXPECT_EQ(recorded(), (std::vector<std::string> { "1", "https://example.org/", (folder / "bin").string(), "closed" }));
}

TEST_F(LaunchTest, OpenerInheritsNoOtherDescriptor)
{
    const int descriptor = ::open("/dev/null", O_RDONLY); // deliberately without close-on-exec
    ASSERT_GE(descriptor, 0);
    environment.set("LEAK_FD", std::to_string(descriptor));
    HXUtilities::openWithOs("https://example.org/x");
    const auto lines = recorded();
    ::close(descriptor);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "closed");
}

struct BrokenOpener {
    const char* name;
    void (*prepare)(const fs::path& opener);
};

void PrintTo(const BrokenOpener& row, std::ostream* stream) { *stream << row.name; }

class LaunchFailure : public LaunchTest, public testing::WithParamInterface<BrokenOpener> { };

// An opener that cannot be started is an error, not a silent success.
TEST_P(LaunchFailure, OpenerThatCannotStartThrowsProcessNotFound)
{
    GetParam().prepare(opener);
    EXPECT_THROW(HXUtilities::openWithOs("https://example.org"), HXUtilities::ProcessNotFound);
    EXPECT_THROW(HXUtilities::launchFile(folder), HXUtilities::ProcessNotFound);
}

INSTANTIATE_TEST_SUITE_P(Openers, LaunchFailure,
    testing::Values(
        BrokenOpener { "missing", [](const fs::path& opener) { fs::remove(opener); } },
        BrokenOpener { "not_executable", [](const fs::path& opener) { fs::permissions(opener, fs::owner_read | fs::owner_write); } },
        BrokenOpener { "not_a_program", [](const fs::path& opener) { std::ofstream(opener.string(), std::ios::trunc) << "\x7f" "ELF garbage"; } },
        BrokenOpener { "a_folder", [](const fs::path& opener) { fs::remove(opener); fs::create_directories(opener); } }),
    [](const testing::TestParamInfo<BrokenOpener>& info) { return std::string(info.param.name); });

// Finished openers are collected however they end (normally, with an error code, killed by a
// signal), and how they end does not reach the caller: none is left as an uncollected child.
TEST_F(LaunchTest, FinishedOpenersAreCollected)
{
    for (const char* end : { "", "exit3", "killed", "", "killed" }) {
        environment.set("OPENER_END", std::string(end));
        fs::remove(record);
        EXPECT_NO_THROW(HXUtilities::openWithOs(std::string("https://example.org/item ") + end));
        ASSERT_EQ(recorded().size(), 4u) << end;
    }
    int remaining = childProcesses(true);
    for (auto waited = 0ms; remaining > 0 && waited < 5s; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
        remaining = childProcesses(true);
    }
    EXPECT_EQ(remaining, 0);
}

// An opener that ends with a failure status found nothing to show its item (xdg-open without a
// browser ends with 3): that item, and only that, is handed out once for the caller to report. An
// opener killed by a signal or ending well leaves nothing.
TEST_F(LaunchTest, AnOpenerEndingWithAFailureLeavesItsItemUnshown)
{
    (void)HXUtilities::takeUnshownItems();
    fs::create_directories(folder / "Run 7");
    const struct {
        const char* end;
        std::function<void()> open;
    } openings[] = {
        {"", [] { HXUtilities::openWithOs("https://example.org/shown"); }},
        {"killed", [] { HXUtilities::openWithOs("https://example.org/killed"); }},
        {"exit3", [&] { HXUtilities::launchFile(folder / "Run 7"); }},
    };
    for (const auto& opening : openings) {
        environment.set("OPENER_END", std::string(opening.end));
        fs::remove(record);
        opening.open();
        ASSERT_EQ(recorded().size(), 4u) << opening.end;
    }
    std::vector<std::string> unshown;
    for (auto waited = 0ms; unshown.empty() && waited < 10s; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
        unshown = HXUtilities::takeUnshownItems();
    }
    EXPECT_EQ(unshown, (std::vector<std::string> { (folder / "Run 7").string() }));
    EXPECT_TRUE(HXUtilities::takeUnshownItems().empty()) << "each item is given out once";
}

} // namespace
