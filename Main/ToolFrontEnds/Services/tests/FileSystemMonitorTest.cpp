// The data-exchange folder read as RW Zerodivovav writes it: complete hand-overs imported and
// removed, a missing data file answered with FAILED, and a data file that is still being
// written, or is not a plain file of the user's, never imported.
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/EventLoopTimers.h"
#include "Platform/Events.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DataExchange : public testing::Test {
protected:
    void SetUp() override
    {
        scratch = fs::temp_directory_path() / ("rw-exchange-" + Path::uniqueName().utf8());
        fs::create_directories(scratch);
        setenv("TMPDIR", scratch.c_str(), 1);
        monitor = std::make_unique<FileSystemMonitor>(nullptr, 56840, [this](const Path& file) {
            std::ifstream in(file.utf8());
            imported.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        });
        folder = monitor->Folder().toFilesystemPath();
        // As the writer makes it: one private folder per user, then the port's.
        fs::create_directories(folder);
        fs::permissions(folder.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override
    {
        monitor.reset();
        unsetenv("TMPDIR");
        Platform::UseRealClock();
        fs::remove_all(scratch);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    void HandOver(const std::string& name, const std::string& text)
    {
        Write(name, text);
        Write("DONE" + name, "");
    }

    fs::path scratch;
    fs::path folder;
    std::vector<std::string> imported;
    std::unique_ptr<FileSystemMonitor> monitor;
};

TEST_F(DataExchange, TheFolderIsThePortsInTheUsersOwn)
{
    EXPECT_EQ(folder, scratch / ("data_exchange-" + std::to_string(::geteuid())) / "56840");
}

TEST_F(DataExchange, CompleteHandOversAreImportedAndRemoved)
{
    HandOver("0123456789abcdef", ">p1\nACGT\n");
    HandOver("fedcba9876543210", ">p2\nGGCC\n");
    monitor->Poll();
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_TRUE(fs::is_empty(folder)) << "markers and data files are gone";
}

TEST_F(DataExchange, AMissingDataFileIsAnsweredWithFailed)
{
    Write("DONE0123456789abcdef", "");
    Write("DONE", "");
    monitor->Poll();
    EXPECT_TRUE(imported.empty());
    EXPECT_TRUE(fs::exists(folder / "FAILED0123456789abcdef"));
    EXPECT_FALSE(fs::exists(folder / "DONE0123456789abcdef"));
    EXPECT_TRUE(fs::exists(folder / "DONE")) << "a name of four characters is not a marker";
}

TEST_F(DataExchange, AFileStillBeingWrittenIsNotImported)
{
    // The marker exists, and the data file is written to after it: not yet the writer's complete
    // file, so it stays for a later pass.
    Write("0123456789abcdef", ">p1\nAC");
    Write("DONE0123456789abcdef", "");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(folder / "0123456789abcdef", std::ios::app) << "GT\n";
    monitor->Poll();
    EXPECT_TRUE(imported.empty());
    EXPECT_TRUE(fs::exists(folder / "DONE0123456789abcdef"));
    EXPECT_TRUE(fs::exists(folder / "0123456789abcdef"));
    EXPECT_FALSE(fs::exists(folder / "FAILED0123456789abcdef"));
}

TEST_F(DataExchange, OnlyPlainFilesInAPrivateFolderAreImported)
{
    // A data name that is a link to a file elsewhere, and one that is a folder: both refused.
    const fs::path elsewhere = scratch / "secret";
    std::ofstream(elsewhere) << "not for the project";
    fs::create_symlink(elsewhere, folder / "aaaaaaaaaaaaaaaa");
    Write("DONEaaaaaaaaaaaaaaaa", "");
    fs::create_directory(folder / "bbbbbbbbbbbbbbbb");
    Write("DONEbbbbbbbbbbbbbbbb", "");
    monitor->Poll();
    EXPECT_TRUE(imported.empty());
    EXPECT_TRUE(fs::exists(folder / "FAILEDaaaaaaaaaaaaaaaa"));
    EXPECT_TRUE(fs::exists(elsewhere));

    // A folder others may write to is no exchange folder at all.
    HandOver("cccccccccccccccc", ">p\nA\n");
    fs::permissions(folder, fs::perms::others_write, fs::perm_options::add);
    monitor->Poll();
    EXPECT_TRUE(imported.empty());
    fs::permissions(folder, fs::perms::others_write, fs::perm_options::remove);
    monitor->Poll();
    EXPECT_EQ(imported.size(), 1u);
}

TEST_F(DataExchange, AFailingImportLeavesTheMarkersForTheNextPass)
{
    HandOver("0123456789abcdef", ">p1\nACGT\n");
    FileSystemMonitor failing(nullptr, 56841, [](const Path&) {
        throw fs::filesystem_error("import", std::make_error_code(std::errc::io_error));
    });
    const fs::path other = failing.Folder().toFilesystemPath();
    fs::create_directories(other);
    fs::permissions(other, fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(folder / "0123456789abcdef", other / "0123456789abcdef");
    std::ofstream(other / "DONE0123456789abcdef");
    failing.Poll();
    EXPECT_TRUE(fs::exists(other / "DONE0123456789abcdef"));
}

TEST_F(DataExchange, DeletingTheMonitorRemovesTheFolder)
{
    HandOver("0123456789abcdef", ">p1\nACGT\n");
    monitor.reset();
    EXPECT_FALSE(fs::exists(folder));
}

TEST(InvalidSelection, TheMessageWrapsTheName)
{
    const InvalidSelectionException e("You are using the ", " reference guided aligner.");
    EXPECT_EQ(e.messageFor("GSNAP"), "You are using the GSNAP reference guided aligner.");
    EXPECT_EQ(e.messageFor(""), "You are using the  reference guided aligner.");
}

// The monitor polls from its own event-loop timer: at the first wait for events after StartTimer,
// then once every interval of waiting, also in a wait nested in another (a modal window's), and
// never after StopTimer or once it is gone.
TEST_F(DataExchange, ItsTimerPollsAtEveryIntervalOfAnyWaitForEvents)
{
    Platform::UseVirtualClock(5000);
    EventRecord event;
    const auto waitTicks = [&event](UInt32 ticks) { (void)WaitNextEvent(everyEvent, &event, ticks, nullptr); };
    monitor->StartTimer(3);
    EXPECT_TRUE(monitor->HasTimer());
    EXPECT_EQ(monitor->GetPeriod(), 180u) << "the interval is the process's period";
    HandOver("0123456789abcdef", ">p1\nACGT\n");
    waitTicks(1);
    EXPECT_EQ(imported.size(), 1u) << "the first pass comes at once";

    HandOver("fedcba9876543210", ">p2\nGGCC\n");
    waitTicks(178);
    EXPECT_EQ(imported.size(), 1u) << "not before 3 seconds";
    waitTicks(2);
    EXPECT_EQ(imported.size(), 2u);

    monitor->StartTimer(3);
    EXPECT_EQ(Platform::InstalledEventLoopTimerCount(), 1) << "a second start replaces the timer";
    monitor->StopTimer();
    EXPECT_FALSE(monitor->HasTimer());
    HandOver("00000000000000aa", ">p3\nA\n");
    waitTicks(600);
    EXPECT_EQ(imported.size(), 2u) << "stopped";

    monitor->StartTimer(3);
    monitor.reset();
    EXPECT_EQ(Platform::InstalledEventLoopTimerCount(), 0) << "the monitor takes its timer with it";
    waitTicks(600);
    Platform::UseRealClock();
}

} // namespace
