// The launcher and the terminator with real child processes: exit statuses, signals, a missing
// program, no leaked descriptors, an empty environment, and cancellation of one run only.
#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/Terminator.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "BridgeGateWay/Services/tests/TestFiles.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = boost::filesystem;
using namespace Services;
using namespace Services::process;

namespace {

// The macro has to expand to the path of the probe program. Its first argument picks what the
// probe does, for example exit, sleep or report.
const fs::path probe = RW_LAUNCHER_PROBE;

using BridgeTests::readFile;

// Gives the probe no environment and no redirection, so the tests that need either call exec
// themselves. The child comes back still running, and the caller has to wait for it through
// monitor or a Terminator.
child launch(args arguments)
{
    return executor().exec(paths(probe), arguments, throw_on_launch_error<ExternalProcessNotFound>(), no_console());
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct ExitCase {
    const char* name;
    args arguments;
    bool fails;
};

class ToolExit : public testing::TestWithParam<ExitCase> { };

TEST_P(ToolExit, NonZeroWaitStatusIsAFailedProcess)
{
    Terminator terminator;
    // Enrolling comes before the launch, so a cancel that arrives while the child is being started
    // still finds a run to mark.
    terminator.enroll();
    const child started = launch(GetParam().arguments);
    if (GetParam().fails)
        EXPECT_THROW(terminator.checkedWait(started), ExternalProcessFailed);
    else
        EXPECT_NO_THROW(terminator.checkedWait(started));
    // A child that fails or dies by a signal of its own must not look like a canceled run.
    EXPECT_FALSE(terminator.isCanceled());
    // Reached in the failing cases too, because EXPECT_THROW catches the exception. The slot has
    // to be given back after a failure just as after a success.
    terminator.reset();
    EXPECT_EQ(terminator.activeRuns(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Launcher, ToolExit,
    testing::Values(ExitCase { "status_0", args { "exit", "0" }, false }, ExitCase { "status_1", args { "exit", "1" }, true },
        ExitCase { "status_42", args { "exit", "42" }, true }, ExitCase { "killed_by_signal", args { "signal" }, true }),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST(Launcher, MissingProgramThrowsTheLaunchErrorClass)
{
    // The launch failure is thrown by exec in this process, so there is no child to wait for.
    EXPECT_THROW(executor().exec(paths("/nonexistent/tool"), throw_on_launch_error<ExternalProcessNotFound>()), ExternalProcessNotFound);
    // Without the launch error initializer the same failure arrives as std::system_error.
    EXPECT_THROW(executor().exec(paths("/nonexistent/tool")), std::system_error);
    EXPECT_THROW(executor().exec(paths(probe, "/nonexistent/folder"), throw_on_launch_error<ExternalProcessNotFound>()),
        ExternalProcessNotFound)
        << "a working folder that cannot be entered";
}

// The child runs in the executable's folder with nothing but its three standard descriptors and
// an empty environment, even when this process holds open descriptors without close-on-exec.
TEST(Launcher, ChildInheritsNoDescriptorsAndNoEnvironment)
{
    const fs::path report = fs::temp_directory_path() / fs::unique_path("rw-probe-%%%%%%%%");
    const int leaked = ::open("/dev/null", O_RDONLY); // deliberately without O_CLOEXEC
    ::setenv("RW_PROBE_SHOULD_NOT_SEE", "1", 1);
    // The join does two things: the extra descriptor stays open while the child starts, and the
    // report is complete before it is read.
    monitor(launch(args { "report", report.string() })).join();
    ::close(leaked);
    const std::string text = readFile(report);
    fs::remove(report);
    // The canonical path is compared because the working folder a process reads back has its
    // symbolic links resolved.
    EXPECT_NE(text.find("cwd " + fs::canonical(probe.parent_path()).string() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("environment 0\n"), std::string::npos) << text;
    // The newline straight after the 2 matters: an inherited descriptor 3 would give "descriptors
    // 0 1 2 3" and no match.
    EXPECT_NE(text.find("descriptors 0 1 2\n"), std::string::npos) << text;
}

TEST(Launcher, InheritedEnvironmentOnlyWhenAskedFor)
{
    const fs::path report = fs::temp_directory_path() / fs::unique_path("rw-probe-%%%%%%%%");
    monitor(executor().exec(paths(probe), args { "report", report.string() }, environment())).join();
    EXPECT_EQ(readFile(report).find("environment 0\n"), std::string::npos);
    fs::remove(report);
}

TEST(Launcher, OutputToAPipeAndToAFile)
{
    file_descriptor_ray pipe;
    const child started = executor().exec(paths(probe), args { "version", "v1.2" }, std_out_to(pipe.writeEnd()));
    // Has to come after the launch, which needs the write end, and before readAll, which sees the
    // end of the data only once no process holds a write end open.
    pipe.closeWriteEnd();
    EXPECT_EQ(pipe.readAll(), "v1.2");
    EXPECT_EQ(monitor(started).join(), 0);

    const fs::path out = fs::temp_directory_path() / fs::unique_path("rw-out-%%%%%%%%");
    monitor(executor().exec(paths(probe), args { "version", "to file" }, std_out_to_path(out))).join();
    EXPECT_EQ(readFile(out), "to file");
    fs::remove(out);
}

TEST(Terminator, CancelDuringARunKillsItsChildAndTheRunEndsQuietly)
{
    Terminator terminator;
    auto run = std::async(std::launch::async, [&] {
        terminator.enroll();
        const auto before = std::chrono::steady_clock::now();
        // checkedWait blocks until the child ends, hence the separate thread. It must return
        // normally although the child was killed, or run.get() below would rethrow.
        terminator.checkedWait(launch(args { "sleep", "30" }));
        // Read before reset, which gives up the slot that holds the cancel mark.
        const bool canceled = terminator.isCanceled();
        terminator.reset();
        return std::make_pair(canceled, std::chrono::steady_clock::now() - before);
    });
    // A cancel before enroll would be lost, so wait until the run is counted.
    while (terminator.activeRuns() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Enrolled does not yet mean waiting: the pause lets the other thread launch its child, so the
    // cancel meets a running process.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    terminator.cancel();
    const auto [canceled, took] = run.get();
    EXPECT_TRUE(canceled);
    // Far less than the 30 given to the sleeping child, so a cancel that only marked the run
    // without killing the child would fail here.
    EXPECT_LT(took, std::chrono::seconds(10));
}

// A cancel with no run in progress does nothing, so the next run is not killed.
TEST(Terminator, CancelWithNoRunDoesNotTouchTheNextRun)
{
    Terminator terminator;
    terminator.cancel();
    terminator.enroll();
    EXPECT_FALSE(terminator.isCanceled());
    EXPECT_NO_THROW(terminator.checkedWait(launch(args { "exit", "0" })));
    terminator.reset();
}

TEST(Terminator, CancelBeforeTheWaitKillsTheChildAtOnce)
{
    Terminator terminator;
    terminator.enroll();
    // The run is enrolled but has no child yet. The slot keeps the cancel, and checkedWait applies
    // it to the child it is handed later.
    terminator.cancel();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(terminator.checkedWait(launch(args { "sleep", "30" })));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    EXPECT_TRUE(terminator.isCanceled());
    terminator.reset();
}

// Two runs of one tool have their own slots: the first run's end does not clear the second's
// cancel, and a cancel reaches both.
TEST(Terminator, ConcurrentRunsOfOneToolDoNotShareASlot)
{
    Terminator terminator;
    // Fixes the order of the two endings: the second run looks at its cancel mark only after the
    // first has reset.
    std::promise<void> firstEnded;
    auto first = std::async(std::launch::async, [&] {
        terminator.enroll();
        terminator.checkedWait(launch(args { "sleep", "30" }));
        const bool canceled = terminator.isCanceled();
        terminator.reset();
        // Set after reset, not before, or the second run could read its mark too early to notice a
        // reset that clears both.
        firstEnded.set_value();
        return canceled;
    });
    auto second = std::async(std::launch::async, [&] {
        terminator.enroll();
        terminator.checkedWait(launch(args { "sleep", "30" }));
        firstEnded.get_future().wait();
        const bool canceled = terminator.isCanceled();
        terminator.reset();
        return canceled;
    });
    // Both runs must be enrolled before the one cancel, or it would reach only the first.
    while (terminator.activeRuns() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    terminator.cancel();
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get()) << "the first run's reset must not clear the second run's cancel";
}

// A cancel stops the child's whole process group: a grandchild does not run on.
TEST(Terminator, CancelStopsTheChildsProcessGroup)
{
    const fs::path idFile = fs::temp_directory_path() / fs::unique_path("rw-family-%%%%%%%%");
    Terminator terminator;
    auto run = std::async(std::launch::async, [&] {
        terminator.enroll();
        terminator.checkedWait(launch(args { "family", idFile.string() }));
        terminator.reset();
    });
    pid_t grandchild = 0;
    // Polls for up to 2 seconds. While the file is absent or empty the extraction leaves
    // grandchild at 0 and the loop goes on.
    for (int i = 0; i < 200 && grandchild == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(idFile.string()) >> grandchild;
    }
    ASSERT_GT(grandchild, 0);
    terminator.cancel();
    run.get();
    bool gone = false;
    // run.get() waits for the child only, so the grandchild gets up to 2 seconds more to
    // disappear.
    for (int i = 0; i < 200 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The file begins with the process id, the name in parentheses and the state letter. It
        // cannot be opened once the process is gone, and Z is a dead process that nobody has
        // reaped yet.
        std::ifstream status("/proc/" + std::to_string(grandchild) + "/stat");
        std::string pid, name, state;
        status >> pid >> name >> state;
        gone = !status || state == "Z";
    }
    EXPECT_TRUE(gone);
    fs::remove(idFile);
}

TEST(Echo, CommandLinesForTheRunLog)
{
    EXPECT_EQ(echo("/usr/bin/bwa", args {}), "Command-line:\n\"/usr/bin/bwa\" \n\n");
    EXPECT_EQ(echo("/usr/bin/bwa", args { "index", "ref.fa" }), "Command-line:\n\"/usr/bin/bwa\" index ref.fa \n\n");
    // Each argument is followed by a blank and the redirection starts with its own, hence two
    // blanks before the sign.
    EXPECT_EQ(echo("/usr/bin/bwa", args { "mem", "x" }, "/tmp/out.sam"),
        "Command-line:\n\"/usr/bin/bwa\" mem x  > \"/tmp/out.sam\"\n\n");
    // Here the file is given before the arguments and is printed there too. Inside the quotes a
    // quote becomes &" and an ampersand becomes &&.
    EXPECT_EQ(echo("/usr/bin/maq", "/tmp/in \"1\"&.txt", args { "fasta2bfa" }),
        "Command-line:\n\"/usr/bin/maq\" > \"/tmp/in &\"1&\"&&.txt\" fasta2bfa \n\n");
}

} // namespace
