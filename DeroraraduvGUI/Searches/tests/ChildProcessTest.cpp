// The child process runner with real processes: the log echo, launch failures, exit statuses, cancels
// before and during the wait, and which descriptors a child gets.
#include "DeroraraduvGUI/Searches/ChildProcess.h"

#include "../../Sessions/tests/TemporaryFolder.h"

#include <boost/filesystem.hpp>
namespace fs = boost::filesystem;

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {


TEST(ChildProcess, EchoText)
{
    EXPECT_EQ(Services::echo("/usr/local/ncbi/blast/bin/blastn", { "-dust", "yes" }),
        "Command-line:\n\"/usr/local/ncbi/blast/bin/blastn\" -dust yes \n\n");
    EXPECT_EQ(Services::echo("/a\"b&c", {}), "Command-line:\n\"/a&\"b&&c\" \n\n");
    Services::ArgumentList numbers;
    numbers << 10.0 << 0.001 << 0.1 << -3;
    EXPECT_EQ(numbers.arguments(), (std::vector<std::string> { "10", "0.001", "0.10000000000000001", "-3" }));
}

TEST(ChildProcess, LaunchFailuresAndExitStatuses)
{
    TemporaryFolder temporary;
    EXPECT_THROW(Services::launch("/nonexistent/program", temporary.path(), {}, -1, -1, true), Services::ExternalProcessNotFound);
    EXPECT_THROW(Services::launch("/bin/true", temporary / "missing-folder", {}, -1, -1, true), Services::ExternalProcessNotFound);
    // The plain launch reports nothing itself: the child ends with 127, which the wait refuses.
    const pid_t plain = Services::launch("/nonexistent/program", temporary.path(), {}, -1, -1, false);
    EXPECT_THROW(Services::waitForChild(plain), Services::ExternalProcessFailed);
    EXPECT_NO_THROW(Services::waitForChild(Services::launch("/bin/true", temporary.path(), {}, -1, -1, true)));
    EXPECT_THROW(Services::waitForChild(Services::launch("/bin/false", temporary.path(), {}, -1, -1, true)), Services::ExternalProcessFailed);
}

TEST(ChildProcess, ChildGetsTheFolderTheArgumentsAndOnlyItsThreeDescriptors)
{
    TemporaryFolder temporary;
    const int output = open((temporary / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A descriptor of ours without close-on-exec: the child must still not see it.
    const int stray = open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 3);
    const pid_t pid = Services::launch("/bin/sh", temporary.path(), { "-c", "pwd; echo \"$1\"; ls /proc/self/fd", "sh", "arg with blanks" },
        output, output, true);
    Services::waitForChild(pid);
    close(output);
    close(stray);
    const std::string text = fileText(temporary / "out.txt");
    EXPECT_EQ(text.substr(0, text.find('\n')), fs::canonical(temporary.path()).string());
    EXPECT_NE(text.find("arg with blanks\n"), std::string::npos);
    // ls lists 0, 1, 2 and the descriptor it opened to read the folder, nothing of the parent's.
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::vector<int> descriptors;
    while (std::getline(lines, line))
        descriptors.push_back(std::stoi(line));
    EXPECT_EQ(descriptors, (std::vector<int> { 0, 1, 2, 3 })) << text;
}

TEST(ChildProcessGuard, CancelDuringTheWaitEndsNormally)
{
    TemporaryFolder temporary;
    ChildProcessGuard guard;
    const pid_t pid = Services::launch("/bin/sleep", temporary.path(), { "30" }, -1, -1, true);
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);  // the test: the cancel comes while the child runs

        guard.cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(guard.attachAndWait(pid));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    canceller.join();
    EXPECT_TRUE(guard.cancelRequested());
    guard.cancel(); // the child is reaped and detached: nothing is signalled
    guard.reset();
    EXPECT_FALSE(guard.cancelRequested());
}

TEST(ChildProcessGuard, CancelBeforeTheLaunchKillsTheChildAtOnce)
{
    TemporaryFolder temporary;
    ChildProcessGuard guard;
    guard.cancel();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(guard.attachAndWait(Services::launch("/bin/sleep", temporary.path(), { "30" }, -1, -1, true)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(ChildProcessGuard, FailureWithoutCancelIsRaised)
{
    TemporaryFolder temporary;
    ChildProcessGuard guard;
    EXPECT_THROW(guard.attachAndWait(Services::launch("/bin/false", temporary.path(), {}, -1, -1, true)), Services::ExternalProcessFailed);
}

} // namespace
