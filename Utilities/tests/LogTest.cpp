// Run logs on a real temporary folder: the exact start line, headers and closing sections, the
// marker files, failures, and earlier logs that must survive a second log on the same path.
#include "Utilities/Log.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = boost::filesystem;
using HXUtilities::Log;

// Checks run logs by writing them in a fresh temporary folder and reading back the log and its
// SUCCESS or FAILED marker. A Log writes its start line when constructed, while completed and
// canceled merely choose the ending, which the destructor carries out. For that reason most tests
// keep the Log in an inner block and read the files after it has closed. The folder is created and
// removed around each test, so markers and numbered older logs do not carry over.
class LogTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / fs::unique_path("run-log-%%%%%%%%");
        fs::create_directories(folder);
        logPath = folder / "Maq.log";
    }
    void TearDown() override
    {
        // Removing the contents needs write and search permission on the folder, so the owner's
        // rights are restored first.
        fs::permissions(folder, fs::owner_all);
        fs::remove_all(folder);
    }

    static std::string fileText(const fs::path& file)
    {
        std::ifstream stream(file.string(), std::ios::binary);
        return { std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
    }

    // The log less its start line, which holds the clock's time.
    std::string afterStartLine()
    {
        const std::string text = fileText(logPath);
        static const std::regex startLine("Start time: \\d{4}-[A-Z][a-z]{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\n");
        std::smatch match;
        // The search could match further down, so the position is checked too. EXPECT is used
        // because ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(std::regex_search(text, match, startLine) && match.position(0) == 0) << text;
        return text.substr(match.length(0));
    }

    fs::path folder;
    fs::path logPath;
};

TEST_F(LogTest, OpenedAndClosedAtOnceHasTheStartLineAndFailed)
{
    { Log log(logPath); }
    // A log that is never told how the run ended counts as failed.
    EXPECT_EQ(afterStartLine(), "\n\n***** FAILED *****\n\n");
    EXPECT_TRUE(fs::exists(folder / "FAILED"));
    EXPECT_EQ(fs::file_size(folder / "FAILED"), 0u);
    EXPECT_FALSE(fs::exists(folder / "SUCCESS"));
}

TEST_F(LogTest, CompletedRunWithSections)
{
    {
        Log log(logPath);
        log << Log::Header("ALIGNING READ SEQUENCES");
        log << "maq map out.map ref.bfa reads.bfq\n";
        {
            // The step refers to the same log but adds no text of its own, as the expected content
            // below shows.
            HXUtilities::TimingInstance step("map", log);
            EXPECT_EQ(step.name(), "map");
            EXPECT_EQ(&step.log(), &log);
        }
        log.completed();
        EXPECT_EQ(log.closingHeader(), "COMPLETED SUCCESSFULLY");
    }
    EXPECT_EQ(afterStartLine(),
        "\n\n***** ALIGNING READ SEQUENCES *****\n\n"
        "maq map out.map ref.bfa reads.bfq\n"
        "\n\n***** COMPLETED SUCCESSFULLY *****\n\n");
    EXPECT_TRUE(fs::exists(folder / "SUCCESS"));
    EXPECT_FALSE(fs::exists(folder / "FAILED"));
}

TEST_F(LogTest, CancelledRunEndsWithTheLastTextAndFailedMarker)
{
    {
        Log log(logPath);
        log << "step one\n";
        log.completed();
        log.canceled(); // the last call wins
    }
    // Cancelling leaves out the closing section altogether, unlike a failure, yet both share the
    // FAILED marker.
    EXPECT_EQ(afterStartLine(), "step one\n");
    EXPECT_TRUE(fs::exists(folder / "FAILED"));
    EXPECT_FALSE(fs::exists(folder / "SUCCESS"));
}

TEST_F(LogTest, StatesAndTheirTexts)
{
    EXPECT_EQ(Log::asString(Log::Completed), "SUCCESS");
    EXPECT_EQ(Log::asString(Log::Canceled), "FAILED");
    EXPECT_EQ(Log::asString(Log::Failed), "FAILED");
    Log log(logPath);
    EXPECT_EQ(log.currentState(), Log::Failed);
    EXPECT_EQ(log.folder(), folder);
    EXPECT_FALSE(log.startTime().is_not_a_date_time());
}

TEST_F(LogTest, ClosingReleasesTheDescriptor)
{
    // Kept outside the block so that the number can still be queried once the log is gone.
    int descriptor = -1;
    {
        Log log(logPath);
        descriptor = log.fileDescriptor();
        EXPECT_NE(::fcntl(descriptor, F_GETFD), -1);
    }
    // F_GETFD fails on a closed descriptor. The check comes straight after the block because a
    // newly opened file could take over the same number.
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
}

// A second log on the path of an earlier run keeps the earlier one.
TEST_F(LogTest, EarlierLogIsMovedAsideNotTruncated)
{
    {
        Log first(logPath);
        first << "first run\n";
        first.completed();
    }
    // Read before the second log opens, as that moves the file away from this path.
    const std::string firstText = fileText(logPath);
    {
        Log second(logPath);
        second << "second run\n";
    }
    EXPECT_EQ(fileText(folder / "Maq.log.1"), firstText);
    EXPECT_NE(fileText(logPath).find("second run\n\n\n***** FAILED *****"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "FAILED"));
    EXPECT_FALSE(fs::exists(folder / "SUCCESS")) << "the marker describes the latest log only";

    { Log third(logPath); }
    // The number 1 is taken, so the second log becomes number 2 and the first keeps its name:
    // higher numbers are later runs.
    EXPECT_TRUE(fs::exists(folder / "Maq.log.2"));
    EXPECT_EQ(fileText(folder / "Maq.log.1"), firstText);
}

TEST_F(LogTest, EmptyExistingFileIsSimplyReused)
{
    std::ofstream(logPath.string());
    { Log log(logPath); }
    // An empty file holds nothing worth keeping, so no numbered copy is made.
    EXPECT_FALSE(fs::exists(folder / "Maq.log.1"));
}

TEST_F(LogTest, SymbolicLinkAtThePathIsNeverFollowed)
{
    const fs::path victim = folder / "victim.txt";
    std::ofstream(victim.string()) << "keep me";
    fs::create_symlink(victim, logPath);
    { Log log(logPath); }
    EXPECT_EQ(fileText(victim), "keep me");
    // The link itself is renamed, and its target is neither moved nor written to.
    EXPECT_TRUE(fs::is_symlink(folder / "Maq.log.1"));
    // symlink_status looks at the path itself; plain status would follow a link and report its
    // target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(logPath)));
}

TEST_F(LogTest, UnopenableFileThrowsFailedOpeningFile)
{
    try {
        Log log(folder / "missing" / "Maq.log");
        FAIL() << "opened";
    } catch (const std::ios_base::failure& failure) {
        EXPECT_EQ(std::string(failure.what()).rfind("failed opening file: No such file or directory", 0), 0u) << failure.what();
    }
    // Opening a log does not create missing parent folders.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(LogTest, WriteErrorsThrowAndTheClosingHeaderIsSkipped)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // A log whose file is full: every flush fails.
    {
        // Opened on the device through its descriptor, as the log would be on a full disk.
        Log log(logPath);
        // dup2 puts the full device behind the descriptor number the log already holds, so the log
        // goes on writing without noticing the swap.
        ASSERT_EQ(::dup2(::open("/dev/full", O_WRONLY | O_CLOEXEC), log.fileDescriptor()), log.fileDescriptor());
        log << "tool output\n";
        // The plain text above merely sits in the buffer; the header flushes, and that is where
        // the error appears.
        EXPECT_THROW(log << Log::Header("NEXT STEP"), std::ios_base::failure);
        log.completed();
    }
    EXPECT_TRUE(fs::exists(folder / "SUCCESS")) << "the marker is still attempted";
    // The start line reached the real file before the swap, and nothing written later did.
    EXPECT_EQ(afterStartLine(), "");
}

// A child process writes its output into the log through the lent descriptor.
TEST_F(LogTest, ChildProcessWritesThroughTheDescriptor)
{
    {
        Log log(logPath);
        // The header is flushed at once. Left in the buffer, it would land after the child's
        // output, and the child would inherit a copy of it.
        log << Log::Header("RUNNING ECHO");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must never return into the test framework: it either becomes echo or leaves
        // through _exit, which skips exit handlers and stream flushing.
        if (child == 0) {
            ::dup2(log.fileDescriptor(), STDOUT_FILENO);
            const char* arguments[] = { "echo", "from the child", nullptr };
            ::execv("/bin/echo", const_cast<char* const*>(arguments));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Waiting first fixes the order. Parent and child share one file position, so the next
        // text lands behind the child's line.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        log << "after the child\n";
        log.completed();
    }
    EXPECT_EQ(afterStartLine(),
        "\n\n***** RUNNING ECHO *****\n\nfrom the child\nafter the child\n\n\n***** COMPLETED SUCCESSFULLY *****\n\n");
}

TEST(LogHeader, WritesOnAnyStream)
{
    std::ostringstream stream;
    // The header brings its own blank lines and needs no Log, so any output stream will do.
    stream << "text\n" << Log::Header("RUNNING VELVETH");
    EXPECT_EQ(stream.str(), "text\n\n\n***** RUNNING VELVETH *****\n\n");
}

} // namespace
