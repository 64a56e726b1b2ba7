// The RW Zerodivovav link: the client's exchange against the real packet server on 127.0.0.1 (empty
// and lost answers told apart, the answer time-out, one exchange per connection, no connection to
// itself), and the link exports driven as a whole by a program installed beside a stand-in RW
// Zerodivovav (start, answer, no second instance, a vanished RW Zerodivovav restarted, quit, no
// restart when forbidden, one that never listens told apart).
#include "BridgeGateWay/DeroraraduvClient.h"
#include "BridgeGateWay/DeroraraduvLink.h"
#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/tests/RunnerTestSupport.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "Utilities/Paths.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace fs = boost::filesystem;
using namespace std::chrono_literals;

namespace {

class DeroraraduvClient : public testing::Test {
protected:
    void SetUp() override
    {
        ReadweaverToDeroraraduvCommConfig config;
        config.port = 0;
        config.answerPollInterval = 10ms;
        config.closeTimeout = 2s;
        server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);
        ASSERT_TRUE(server->listen([this](const std::wstring& wide) {
            const std::string packet = DeroraraduvPacket::narrow(wide);
            std::lock_guard lock(mutex);
            received.push_back(packet);
            if (packet != "Silent")
                server->setReturnMessage(packet == "Empty" ? "" : "got " + packet);
        }));
        server->start();
        client.emplace(ReadweaverToDeroraraduvCommConfig { server->boundPort() }, 300ms);
    }
    void TearDown() override { server->shutdown(); }

    std::shared_ptr<ReadweaverToDeroraraduvCommServer> server;
    std::optional<ReadweaverToDeroraraduvCommClient> client;
    std::mutex mutex;
    std::vector<std::string> received;
};

TEST_F(DeroraraduvClient, OneExchangePerConnection)
{
    std::string answer;
    ASSERT_TRUE(client->connect());
    EXPECT_TRUE(client->send("Close", answer));
    EXPECT_EQ(answer, "got Close");
    EXPECT_FALSE(client->answerWasLost());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->send("again", answer)) << "the connection is over";
    ASSERT_TRUE(client->connect());
    EXPECT_TRUE(client->send("ab\0cd", answer));
    EXPECT_EQ(answer, "got ab") << "the packet ends at its NUL";
}

TEST_F(DeroraraduvClient, EmptyAnswerIsToldApartFromALostOne)
{
    std::string answer = "stale";
    ASSERT_TRUE(client->connect());
    EXPECT_TRUE(client->send("Empty", answer));
    EXPECT_EQ(answer, "");
    EXPECT_FALSE(client->answerWasLost());

    ASSERT_TRUE(client->connect());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(client->send("Silent", answer));
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(client->answerWasLost()) << "no answer within the time-out";
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
}

TEST_F(DeroraraduvClient, NothingListeningRefusesAtOnce)
{
    const int port = server->boundPort();
    server->shutdown();
    ReadweaverToDeroraraduvCommClient nobody(ReadweaverToDeroraraduvCommConfig { port });
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(nobody.connect());
    EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
}

// A port where nothing listens, called again and again as the link does while RW Zerodivovav starts:
// the system gives each attempt the next port of its outgoing range, and one of them is the port
// called, which connected to itself. That is never taken for RW Zerodivovav.
TEST(DeroraraduvClientAlone, APortWhereNothingListensIsNeverConnectedToItself)
{
    // An even port (those the system hands to outgoing connections here) inside its outgoing range,
    // where nothing listens.
    int port = 0;
    for (int candidate = 47000; candidate < 48000 && port == 0; candidate += 2)
        if (ReadweaverToDeroraraduvCommServer::isLocalPortAvailable(std::uint16_t(candidate)))
            port = candidate;
    ASSERT_NE(port, 0);
    ReadweaverToDeroraraduvCommClient client(ReadweaverToDeroraraduvCommConfig { port });
    // Twice the whole outgoing range, so every port of it is given once at least.
    int connected = 0;
    for (int attempt = 0; attempt < 2 * (60999 - 32768 + 1) && connected == 0; ++attempt)
        connected += client.connect() ? 1 : 0;
    EXPECT_EQ(connected, 0) << "a connection to port " << port << " with nothing listening";
}

TEST(DeroraraduvLink, MissingProgramIsCode18AndChangesNothing)
{
    dllOperationFailed();
    ASSERT_FALSE(fs::exists(HXUtilities::Paths::deroraraduvExePath()));
    const bool before = isDeroraraduvRunning();
    startDeroraraduv(56849);
    EXPECT_EQ(dllOperationFailed(), vxr::ExecutableNotFound);
    EXPECT_EQ(isDeroraraduvRunning(), before);
    EXPECT_FALSE(vxr::deroraraduv::recordedProcessRuns());
}

// Two programs that chose a port before either's RW Zerodivovav had bound it both took the first
// free one: the second RW Zerodivovav could not listen and left, and its Readweaver's sequences
// went to the first one's. A port this program chose is not given to another program.
TEST(DeroraraduvLink, APortChosenAndNotYetBoundIsNotGivenToAnotherProgram)
{
    const int mine = findAvailableDeroraraduvPort();
    ASSERT_GE(mine, ReadweaverToDeroraraduvCommServer::firstDeroraraduvPort) << "no port of the range is free";
    EXPECT_TRUE(ReadweaverToDeroraraduvCommServer::isLocalPortAvailable(std::uint16_t(mine))) << "chosen, not bound";
    RunnerTests::Scratch scratch;
    const fs::path output = scratch / "port.txt";
    ASSERT_EQ(RunnerTests::runTool(RW_DERORARADUV_LINK_DRIVER, {"--choose-port"}, output), 0);
    const std::string theirs = RunnerTests::readFile(output);
    EXPECT_NE(theirs, std::to_string(mine) + "\n") << "both programs were given port " << mine;
    EXPECT_NE(theirs, "-1\n");
    // Asked again, this program may have its own port back.
    EXPECT_EQ(findAvailableDeroraraduvPort(), mine);
}

TEST(DeroraraduvLink, WholeSessionWithAStandIn)
{
    RunnerTests::Scratch scratch;
    const fs::path app = scratch / "app";
    fs::create_directories(app / "Driver");
    fs::create_directories(app / "RW Zerodivovav");
    fs::copy_file(RW_DERORARADUV_LINK_DRIVER, app / "Driver" / "Driver");
    fs::copy_file(RW_DERORARADUV_STAND_IN, app / "RW Zerodivovav" / "RW Zerodivovav");
    const fs::path output = scratch / "session.txt";
    ASSERT_EQ(RunnerTests::runTool(app / "Driver" / "Driver", {}, output), 0) << RunnerTests::readFile(output);
    EXPECT_EQ(RunnerTests::readFile(output),
        "port in range\n"
        "running before 0\n"
        "running 1 code 0\n"
        "answer ok:hello\n"
        "second start code 0\n"
        "lost [] code 49\n"
        "after restart ok:again code 0\n"
        "restarted within 4 s 1\n"
        "running after quit 0 code 0\n"
        "late NotRunning code 0\n");
    // One start, one restart after RW Zerodivovav vanished; the second start launched nothing.
    const std::string launches = RunnerTests::readFile(app / "RW Zerodivovav" / "launches");
    EXPECT_EQ(std::count(launches.begin(), launches.end(), '\n'), 2) << launches;
}

// An RW Zerodivovav that starts but never listens (a broken installation): the send waits out
// the connection attempts (half a second, then eleven attempts with ten more half seconds), starts
// it again, waits them out once more, and leaves 50, nothing sent, rather than the general 47.
TEST(DeroraraduvLink, OneThatNeverListensIsStartedAgainAndToldApart)
{
    RunnerTests::Scratch scratch;
    const fs::path app = scratch / "app";
    fs::create_directories(app / "Driver");
    fs::create_directories(app / "RW Zerodivovav");
    fs::copy_file(RW_DERORARADUV_LINK_DRIVER, app / "Driver" / "Driver");
    const fs::path standIn = app / "RW Zerodivovav" / "RW Zerodivovav";
    std::ofstream(standIn.string()) << "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/launches\"\nexec sleep 120\n";
    fs::permissions(standIn, fs::perms::owner_all);
    const fs::path output = scratch / "send.txt";
    ASSERT_EQ(RunnerTests::runTool(app / "Driver" / "Driver", {"--one-send"}, output), 0) << RunnerTests::readFile(output);
    const std::string said = RunnerTests::readFile(output);
    const std::string expected = "answer [] code 50 seconds ";
    ASSERT_EQ(said.rfind(expected, 0), 0u) << said;
    // Two rounds of 5.5 s of waiting, the 2 s given to the first one to let go of the port and the
    // second start's 1 s.
    const int seconds = std::atoi(said.c_str() + expected.size());
    EXPECT_GE(seconds, 13) << said;
    EXPECT_LT(seconds, 25) << said;
    const std::string launches = RunnerTests::readFile(app / "RW Zerodivovav" / "launches");
    EXPECT_EQ(std::count(launches.begin(), launches.end(), '\n'), 2) << launches;
}

} // namespace
