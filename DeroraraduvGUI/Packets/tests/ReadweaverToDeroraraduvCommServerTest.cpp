// The packet server against real clients on 127.0.0.1: the exchange, the framing of answers, and the
// ways a client can misbehave (short frame held open, impossible lengths, early close, no close after
// the answer, a second client arriving while the first waits).
#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"

#include "PacketClient.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class PacketServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReadweaverToDeroraraduvCommConfig config;
        config.port = 0;
        config.answerPollInterval = 20ms;
        config.readTimeout = 400ms;
        config.closeTimeout = 400ms;
        server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);
        ASSERT_TRUE(server->listen([this](const std::wstring& packet) { received(packet); }));
        server->start();
        port = server->boundPort();
    }

    void TearDown() override { server->shutdown(); }

    // Answers every packet with "got " and its bytes, unless the test holds answers back.
    void received(const std::wstring& packet)
    {
        std::lock_guard lock(mutex);
        packets.push_back(packet);
        if (answerAtOnce)
            server->setReturnMessage("got " + DeroraraduvPacket::narrow(packet));
    }

    std::vector<std::wstring> receivedPackets()
    {
        std::lock_guard lock(mutex);
        return packets;
    }

    std::shared_ptr<ReadweaverToDeroraraduvCommServer> server;
    int port = 0;
    std::mutex mutex;
    std::vector<std::wstring> packets;
    bool answerAtOnce = true;
};

TEST_F(PacketServerTest, AnswersOnePacketPerConnectionInTurn)
{
    EXPECT_EQ(PacketClient(port).exchange("OkToClose"), "got OkToClose");
    EXPECT_EQ(PacketClient(port).exchange("Close"), "got Close");
    ASSERT_EQ(receivedPackets().size(), 2u);
    EXPECT_EQ(receivedPackets()[1], L"Close");
}

TEST_F(PacketServerTest, EmptyPacketArrivesAsEmptyText)
{
    EXPECT_EQ(PacketClient(port).exchange(""), "got ");
    ASSERT_EQ(receivedPackets().size(), 1u);
    EXPECT_EQ(receivedPackets()[0], L"");
}

TEST_F(PacketServerTest, BytesAboveAsciiArriveOneCharacterEach)
{
    const std::string bytes = "Session\xc3\xa9\xff";
    EXPECT_EQ(PacketClient(port).exchange(bytes), "got " + bytes);
    EXPECT_EQ(receivedPackets()[0].size(), bytes.size());
}

TEST_F(PacketServerTest, AnswerFramesAreExact)
{
    answerAtOnce = false;
    PacketClient client(port);
    client.sendPacket("[Session]");
    while (receivedPackets().empty())
        std::this_thread::sleep_for(5ms);
    server->setReturnMessage("existing");
    EXPECT_EQ(client.readAnswerFrame(), std::string("\x08\x00\x00\x00", 4) + "existing");
    client.close();

    PacketClient second(port);
    second.sendPacket("RnaSeq\n/x");
    while (receivedPackets().size() < 2)
        std::this_thread::sleep_for(5ms);
    server->setReturnMessage("");
    EXPECT_EQ(second.readAnswerFrame(), std::string(4, '\0'));
}

TEST_F(PacketServerTest, AnswerSetForAnEarlierConnectionIsNotSentToTheNext)
{
    answerAtOnce = false;
    server->setReturnMessage("stale");
    PacketClient client(port);
    client.sendPacket("Close");
    while (receivedPackets().empty())
        std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(100ms); // several polls without an answer
    server->setReturnMessage("WindowsClosed");
    EXPECT_EQ(client.readAnswer(), "WindowsClosed");
}

TEST_F(PacketServerTest, ShortFrameHeldOpenIsDroppedAfterTheReadTimeout)
{
    PacketClient holder(port);
    holder.sendRaw(DeroraraduvPacket::encodeLength(10) + "12345"); // n + 5 announced, n sent
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(holder.serverClosed());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_TRUE(receivedPackets().empty());
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "got Quit");
}

// The bytes the allocator has handed out and not taken back, as far as it tells.
std::size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// A bare header announcing the largest packet holds nothing until the bytes come: the reader
// must not allocate all 256 MiB for it at once.
TEST_F(PacketServerTest, BareHeaderOfTheLargestPacketAllocatesAsTheBytesArrive)
{
    const std::size_t before = allocatedBytes();
    PacketClient holder(port);
    holder.sendRaw(DeroraraduvPacket::encodeLength(DeroraraduvPacket::defaultMaximumLength) + "12345");
    std::this_thread::sleep_for(150ms);  // the test: the server holds the header that long
    const std::size_t during = allocatedBytes();
    EXPECT_LT(during, before + (16u << 20)) << "allocated for bytes that never came";
    EXPECT_TRUE(holder.serverClosed()) << "dropped after the read time-out";
    EXPECT_EQ(PacketClient(port).exchange("After"), "got After");
}

TEST_F(PacketServerTest, ImpossibleLengthsEndTheConnectionAtOnce)
{
    struct Case {
        const char* name;
        std::string field;
    };
    const Case cases[] = {
        { "negative", std::string("\xfe\xff\xff\xff", 4) },
        { "2^31-1", std::string("\xff\xff\xff\x7f", 4) },
    };
    for (const auto& c : cases) {
        PacketClient client(port);
        client.sendRaw(c.field);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(client.serverClosed()) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms) << c.name;
    }
    EXPECT_TRUE(receivedPackets().empty());
    EXPECT_EQ(PacketClient(port).exchange("Close"), "got Close");
}

TEST_F(PacketServerTest, EarlyCloseIsDroppedAndTheNextClientServed)
{
    {
        PacketClient early(port);
        early.sendRaw(std::string("\x09\x00", 2));
        early.close();
    }
    EXPECT_EQ(PacketClient(port).exchange("Close"), "got Close");
    EXPECT_EQ(receivedPackets().size(), 1u);
}

TEST_F(PacketServerTest, ClientThatNeverClosesIsDroppedAfterTheCloseTimeout)
{
    PacketClient lingering(port);
    lingering.sendPacket("OkToClose");
    EXPECT_EQ(lingering.readAnswer(), "got OkToClose");
    // The server stops waiting for this client's close and serves the next one.
    EXPECT_EQ(PacketClient(port).exchange("Close"), "got Close");
    EXPECT_TRUE(lingering.serverClosed());
}

TEST_F(PacketServerTest, SecondClientWaitsUntilTheFirstHasClosed)
{
    answerAtOnce = false;
    PacketClient first(port);
    first.sendPacket("first");
    while (receivedPackets().empty())
        std::this_thread::sleep_for(5ms);

    auto second = std::async(std::launch::async, [this] { return PacketClient(port).exchange("second"); });
    std::this_thread::sleep_for(150ms);  // the test: the second connection is not served meanwhile

    EXPECT_EQ(receivedPackets().size(), 1u); // the second connection waits in the listen queue
    answerAtOnce = true;
    server->setReturnMessage("one");
    EXPECT_EQ(first.readAnswer(), "one");
    first.close();
    EXPECT_EQ(second.get(), "got second");
}

TEST(PacketServerPorts, APortInUseIsNotAvailableAndCannotBeServed)
{
    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor holder(context, { boost::asio::ip::address_v4::loopback(), 0 });
    const auto heldPort = holder.local_endpoint().port();
    EXPECT_FALSE(ReadweaverToDeroraraduvCommServer::isLocalPortAvailable(heldPort));
    ReadweaverToDeroraraduvCommConfig config;
    config.port = heldPort;
    EXPECT_THROW(ReadweaverToDeroraraduvCommServer{config}, boost::system::system_error);
}

// Holds the range's ports one by one from its first and asks at each step: the answer is the first
// port not yet held, and -1 once every port is. What went wrong, or nothing.
std::string heldRangeAnswers()
{
    boost::asio::io_context context;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::acceptor>> held;
    for (int port = ReadweaverToDeroraraduvCommServer::firstDeroraraduvPort;
         port <= ReadweaverToDeroraraduvCommServer::lastDeroraraduvPort; ++port) {
        const int found = ReadweaverToDeroraraduvCommServer::findAvailableDeroraraduvPort();
        if (found != port)
            return "with the ports below " + std::to_string(port) + " held the answer was " + std::to_string(found);
        auto acceptor = std::make_unique<boost::asio::ip::tcp::acceptor>(context);
        boost::system::error_code error;
        acceptor->open(boost::asio::ip::tcp::v4(), error);
        if (!error)
            acceptor->bind({ boost::asio::ip::address_v4::loopback(), std::uint16_t(port) }, error);
        if (error)
            return "port " + std::to_string(port) + " was said to be free but could not be bound: " + error.message();
        held.push_back(std::move(acceptor));
    }
    const int last = ReadweaverToDeroraraduvCommServer::findAvailableDeroraraduvPort();
    return last == -1 ? std::string() : "with every port held the answer was " + std::to_string(last);
}

// A network of its own for this process: its own loopback, whose ports no other program on the
// machine holds (another RW Zerodivovav, a second run of these tests). False where the system
// gives none.
bool ownNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return false;
    // A new network's loopback starts down.
    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(control, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = short(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(control, SIOCSIFFLAGS, &request) == 0;
    ::close(control);
    return up;
}

// The range is fixed, and other programs on the machine may hold its ports at any time: the case
// runs in a child with a network of its own, where only the case holds them. Where the system
// gives no such network, it runs here and says so; a port of the range another program holds then
// fails it, as it did before.
TEST(PacketServerPorts, FindsTheFirstFreePortOfTheRangeOrNone)
{
    int channel[2];
    ASSERT_EQ(::pipe2(channel, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        const std::string outcome = ownNetwork() ? heldRangeAnswers() : std::string("no network of its own");
        const ssize_t written = ::write(channel[1], outcome.data(), outcome.size());
        ::_exit(written == ssize_t(outcome.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            outcome.append(buffer, std::size_t(got));
    ::close(channel[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    if (outcome == "no network of its own") {
        std::cout << "no network of its own: the range is checked on the machine's loopback\n";
        outcome = heldRangeAnswers();
    }
    EXPECT_EQ(outcome, "");
}

TEST(PacketServerPorts, ServerNeverStartedShutsDownCleanly)
{
    ReadweaverToDeroraraduvCommConfig config;
    auto server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);
    ASSERT_TRUE(server->listen([](const std::wstring&) {}));
    server->shutdown();
    std::weak_ptr<ReadweaverToDeroraraduvCommServer> weak = server;
    server.reset();
    EXPECT_TRUE(weak.expired()) << "a pending accept kept the server alive";
}

TEST(PacketServerShutdown, EndsWhileAnUnansweredPacketIsBeingPolled)
{
    // A zero poll interval keeps an expired poll handler queued almost all the time, so shutdown
    // lands between its expiry and its run on most rounds: that handler must not poll again.
    for (int round = 0; round < 40; ++round) {
        ReadweaverToDeroraraduvCommConfig config;
        config.port = 0;
        config.answerPollInterval = 0ms;
        auto server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);
        std::promise<void> arrived;
        std::atomic<bool> told = false;
        ASSERT_TRUE(server->listen([&](const std::wstring&) {
            if (!told.exchange(true))
                arrived.set_value();
        }));
        server->start();
        PacketClient client(server->boundPort());
        client.sendPacket("never answered");
        ASSERT_EQ(arrived.get_future().wait_for(10s), std::future_status::ready);

        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        std::thread([server, done] {
            server->shutdown();
            done->set_value();
        }).detach();
        if (finished.wait_for(10s) != std::future_status::ready) {
            ADD_FAILURE() << "shutdown did not return in round " << round;
            return; // the stuck thread keeps the server; the process ends anyway
        }
    }
}

} // namespace
