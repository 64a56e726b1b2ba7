// The companion link end to end with a real child process (tests/programs/CompanionPeer standing
// in for CorvantServer) on 127.0.0.1: launch, connect, items, stop, and the ways a start fails.
#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/PortInterval.h"
#include "BridgeGateWay/Session.h"
#include "BridgeGateWay/Services/PlatformHelpers.h"
#include "Platform/CFPreferences.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "BridgeGateWay/Services/tests/TestFiles.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

using BridgeTests::readFile;

// A fresh preference domain and a folder holding the stand-in companion as "CorvantServer".
class CompanionLink : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / fs::unique_path("rw-link-%%%%%%%%");
        fs::create_directories(folder / "config");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        Platform::ResetPreferencesCache();
        fs::create_symlink(RW_COMPANION_PEER, folder / "CorvantServer");
        // A port range of our own, away from the default, so parallel tests rarely meet.
        static int testsInThisProcess = 0;
        // Below the ephemeral ports (32768 and up), so that no connection of ours sits on them.
        firstPort = 10000 + int((::getpid() * 37 + 11 * testsInThisProcess++) % 22000);
        PersistentPreferences::write(CommunicationPreferences::key(),
            "[" + std::to_string(firstPort) + ", " + std::to_string(firstPort + 10) + "]");
        CommunicationProcess::setConnectTimeout(std::chrono::seconds(10));
    }
    void TearDown() override
    {
        stop();
        Platform::ResetPreferencesCache();
        boost::system::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void mode(const std::string& text) { std::ofstream((folder / "peer-mode").string()) << text; }
    std::string received() { return readFile(folder / "received.log"); }
    void startLink() { start(folder.c_str(), "CorvantServer"); }
    // Waits (up to 10 s) until the peer has written its exit line or is gone.
    void waitForPeerExit()
    {
        for (int i = 0; i < 200 && received().find("ExitServer") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    fs::path folder;
    int firstPort = 0;
};

TEST_F(CompanionLink, SessionStatesFollowStartAndStop)
{
    mode("normal");
    EXPECT_EQ(sessionFailed(), 3);
    startLink();
    ASSERT_EQ(sessionFailed(), 0);
    EXPECT_THROW(startLink(), std::runtime_error) << "Process already started!";
    EXPECT_EQ(sessionFailed(), 0);
    stop();
    EXPECT_EQ(sessionFailed(), 3);
    stop();
    EXPECT_EQ(sessionFailed(), 3);
}

TEST_F(CompanionLink, ItemsArriveInOrderAndTheExitItemEndsTheCompanion)
{
    mode("normal");
    startLink();
    ASSERT_EQ(sessionFailed(), 0);
    const pid_t companion = Session::instance().running()->companionProcessId();
    openAmbiguityHelper();
    openGsnapAdvancedOptionsEditor();
    openExternalDataBrowser("/tmp/Run 7");
    openExternalDataBrowserAsCompanion("/tmp/Jöns run", 2000);
    openFastQCResultsViewer(true, { "/tmp/a_fastqc", "/tmp/b_fastqc" });
    openFastQCResultsViewer(false, {});
    EXPECT_EQ(sessionFailed(), 0);
    stop();
    waitForPeerExit();
    const std::string log = received();
    // The companion inherits the environment: a Qt program needs its display variables on Linux.
    EXPECT_NE(log.find("argc 2\narg -readweavernetwork=127.0.0.1:" + std::to_string(firstPort) + "\nenvironment set\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("OpenAmbiguityHelper\nAdvancedOptionsEditor 5\nExternalDataBrowser [/tmp/Run 7]\n"
                       "ExternalDataBrowserAsCompanion [/tmp/Jöns run] 2000\n"
                       "FastQcResultsViewer 1 [/tmp/a_fastqc] [/tmp/b_fastqc]\nFastQcResultsViewer 0\nExitServer\n"),
        std::string::npos)
        << log;
    // The exit item ends the companion: without this assertion the case would hold without it.
    // The library collects its companion itself, so the wait here may find it already gone.
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        int status = 0;
        const pid_t reaped = ::waitpid(companion, &status, WNOHANG);
        gone = reaped == companion || (reaped < 0 && errno == ECHILD);
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone) << "the companion is still running after the exit item";
}

// Start and stop cycles keep using the range's ports: each stop leaves its connection's port in
// TIME_WAIT, and if the next start moved on a range would be used up within a minute.
TEST_F(CompanionLink, StartAndStopCyclesReuseTheRangesPorts)
{
    mode("normal");
    PersistentPreferences::write(CommunicationPreferences::key(),
        "[" + std::to_string(firstPort) + ", " + std::to_string(firstPort + 1) + "]");
    for (int cycle = 0; cycle < 5; ++cycle) {
        startLink();
        ASSERT_EQ(sessionFailed(), 0) << "cycle " << cycle;
        EXPECT_EQ(Session::instance().running()->listeningOn().port, firstPort) << "cycle " << cycle;
        const pid_t companion = Session::instance().running()->companionProcessId();
        openAmbiguityHelper();
        stop();
        for (int i = 0; i < 200 && ::kill(companion, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST_F(CompanionLink, TakenFirstPortMovesToTheNext)
{
    mode("normal");
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(firstPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);
    startLink();
    ASSERT_EQ(sessionFailed(), 0);
    EXPECT_EQ(Session::instance().running()->listeningOn().port, firstPort + 1);
    ::close(blocker);
}

struct FailedStartCase {
    const char* name;
    const char* peerMode;
    bool removeCompanion;
    int code;
};

class FailedStart : public CompanionLink, public testing::WithParamInterface<FailedStartCase> { };

// A companion that exits at start or never connects fails the start instead of hanging it (issue
// 13); a missing one is a launch failure and leaves the port free.
TEST_P(FailedStart, BecomesTheSessionStateAndLeavesNothingBehind)
{
    mode(GetParam().peerMode);
    if (GetParam().removeCompanion)
        fs::remove(folder / "CorvantServer");
    CommunicationProcess::setConnectTimeout(std::chrono::milliseconds(1500));
    const auto before = std::chrono::steady_clock::now();
    startLink();
    EXPECT_EQ(sessionFailed(), GetParam().code);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    openAmbiguityHelper();
    EXPECT_EQ(sessionFailed(), GetParam().code) << "items are dropped without changing the code";
    EXPECT_THROW(startLink(), std::runtime_error) << "a failed link needs stop before start";
    stop();
    EXPECT_EQ(sessionFailed(), 3);

    // No listener is left on the port: binding it succeeds (address reuse only lets the bind pass
    // connections of earlier tests that linger in TIME_WAIT, never an open listener).
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(firstPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(probe);
}

INSTANTIATE_TEST_SUITE_P(CompanionLink, FailedStart,
    testing::Values(FailedStartCase { "companion_exits_at_once", "exit", false, 6 },
        FailedStartCase { "companion_never_connects", "never", false, 6 },
        FailedStartCase { "companion_missing", "normal", true, 4 }),
    [](const testing::TestParamInfo<FailedStartCase>& info) { return std::string(info.param.name); });

TEST_F(CompanionLink, EveryPortTakenFailsWithSixAndLaunchesNothing)
{
    mode("normal");
    PersistentPreferences::write(CommunicationPreferences::key(), "[" + std::to_string(firstPort) + ", " + std::to_string(firstPort) + ")");
    startLink();
    EXPECT_EQ(sessionFailed(), 6);
    EXPECT_FALSE(fs::exists(folder / "received.log")) << "no companion was started";
}

TEST_F(CompanionLink, UnusablePortPreferenceIsResetAndFailsWithTwo)
{
    mode("normal");
    PersistentPreferences::write(CommunicationPreferences::key(), "56820-56830");
    startLink();
    EXPECT_EQ(sessionFailed(), 2);
    EXPECT_EQ(PersistentPreferences::read(CommunicationPreferences::key(), "x"), "[56820, 56830]");
}

// A stranger that connects before the companion is closed and the wait goes on.
TEST_F(CompanionLink, StrangerIsRefusedAndTheCompanionStillConnects)
{
    mode("late");
    std::string strangerGot = "not connected";
    std::thread stranger([&] {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(std::uint16_t(firstPort));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                char buffer[64];
                const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
                strangerGot = count == 0 ? "closed" : count > 0 ? "data" : "error";
                ::close(socket);
                return;
            }
            ::close(socket);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    startLink();
    stranger.join();
    EXPECT_EQ(sessionFailed(), 0);
    EXPECT_EQ(strangerGot, "closed");
    openAmbiguityHelper();
    stop();
    waitForPeerExit();
    EXPECT_NE(received().find("OpenAmbiguityHelper\nExitServer\n"), std::string::npos) << received();
}

TEST_F(CompanionLink, CompanionThatConnectsTwiceGetsItsItemsOnTheFirstConnection)
{
    mode("twice");
    startLink();
    ASSERT_EQ(sessionFailed(), 0);
    openVelvetAdvancedOptionsEditor();
    stop();
    waitForPeerExit();
    EXPECT_NE(received().find("AdvancedOptionsEditor 6\nExitServer\n"), std::string::npos) << received();
}

// A companion that died after connecting: the write fails (at once or at the next item), the
// state becomes 5, and later items change nothing.
TEST_F(CompanionLink, WriteFailureAfterTheCompanionDiedGivesFive)
{
    mode("normal");
    startLink();
    ASSERT_EQ(sessionFailed(), 0);
    const pid_t companion = Session::instance().running()->companionProcessId();
    ::kill(companion, SIGKILL);
    int status = 0;
    ::waitpid(companion, &status, 0);
    for (int i = 0; i < 50 && sessionFailed() == 0; ++i) {
        openExternalDataBrowser(std::string(100000, 'x').c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(sessionFailed(), 5);
    openAmbiguityHelper();
    EXPECT_EQ(sessionFailed(), 5);
}

TEST(PortInterval, TextFormsAndBounds)
{
    EXPECT_EQ(PortInterval().string(), "[56820, 56830]");
    EXPECT_EQ(PortInterval::fromString(" [ 56820 ,56830 ] ").string(), "[56820, 56830]");
    EXPECT_EQ(PortInterval::fromString("[56820, 56830)").interval().endIndex(), 56830);
    EXPECT_EQ(PortInterval::fromString("[2000, 2000)").string(), "[2000, 2000)");
    EXPECT_NO_THROW(PortInterval::fromString("[1024, 65535]"));
    EXPECT_NO_THROW(PortInterval::fromString("[65535, 65535]"));
    for (const char* bad : { "56820-56830", "[56820-56830]", "[-1, 5]", "[56830, 56820]", "[1023, 2000]", "[2000, 65536]" })
        EXPECT_THROW(PortInterval::fromString(bad), std::exception) << bad;
    int count = 0;
    for (const AddressAndPort address : AddressAndPortRange("127.0.0.1", PortInterval())) {
        EXPECT_EQ(address.port, 56820 + count);
        ++count;
    }
    EXPECT_EQ(count, 11);
}

TEST(AddressAndPortArg, ParsesWhatItWrites)
{
    const AddressAndPortArg made(AddressAndPort::make("127.0.0.1", 56820));
    EXPECT_EQ(made.cmdLineArg(), "-readweavernetwork=127.0.0.1:56820");
    const AddressAndPortArg parsed(made.cmdLineArg().c_str());
    EXPECT_EQ(parsed.addressAndPort(), made.addressAndPort());
    EXPECT_EQ(AddressAndPortArg("-readweavernetwork=:56820").addressAndPort().host, "");
    for (const char* bad : { "-readweavernetwork=127.0.0.1:56820 ", "-readweavernetwork=127.0.0.1", "-readweavernetwork=a:b:1",
             "-readweavernetwork=h:", "-readweavernetwork=h:99999999999", "readweavernetwork=h:1" })
        EXPECT_THROW(AddressAndPortArg arg(bad), std::runtime_error) << bad;
}

} // namespace
