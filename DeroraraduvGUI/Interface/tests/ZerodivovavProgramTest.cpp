// The real RW Zerodivovav program as a process (offscreen): its exit statuses, the packet words and
// their answers over a real connection, hostile clients (hostile_client.py), and the end on "Quit".
#include "../../Packets/tests/PacketClient.h"
#include "../../Sessions/tests/TemporaryFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString program = QString::fromStdString(std::string(RW_BINARY_DIR) + "/applications/RW Zerodivovav/RW Zerodivovav");

class ProgramProcess {
public:
    explicit ProgramProcess(const QStringList& arguments)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // With a display at hand the offscreen platform draws through GLX, and Mesa's software
        // renderer keeps a block from its compiled code past the end of the process, which leak
        // checking reports from an unknown module.
        environment.insert("QT_QPA_OFFSCREEN_NO_GLX", "1");
        environment.insert("HOME", QString::fromStdString(home.path()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home.path()));
        // The start-up probe of the search service must not leave this machine.
        environment.insert("ZERODIVOVAV_WEB_URL", "http://127.0.0.1:9/");
        environment.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + std::string(RW_SOURCE_DIR)
                                                               + "/DeroraraduvGUI/Interface/tests/lsan_qt_offscreen.supp"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        process.waitForStarted(10000);
    }
    ~ProgramProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    int exitStatus(int milliseconds = 20000)
    {
        if (!process.waitForFinished(milliseconds))
            return -1000;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2000;
    }
    QProcess process;
    TemporaryFolder home;
};

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

bool waitUntilListening(int port)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        try {
            boost::asio::io_context context;
            boost::asio::ip::tcp::socket socket(context);
            socket.connect({ boost::asio::ip::address_v4::loopback(), std::uint16_t(port) });
            return true;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(50ms);
        }
    }
    return false;
}

TEST(ZerodivovavProgram, ExitsWith255OnBadStarts)
{
    EXPECT_EQ(ProgramProcess({}).exitStatus(), 255);
    EXPECT_EQ(ProgramProcess({ "1234a", "c:\\data", "Individual" }).exitStatus(), 255);
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
    EXPECT_EQ(ProgramProcess({ QString::number(holder.serverPort()), "c:\\data", "Individual" }).exitStatus(), 255);
}

TEST(ZerodivovavProgram, AnswersPacketWordsAndSurvivesHostileClients)
{
    const int port = freePort();
    ProgramProcess zerodivovav({ QString::number(port), "c:\\data", "Individual" });
    ASSERT_TRUE(waitUntilListening(port));
    struct Case {
        const char* name;
        std::string packet;
        std::string answer;
    };
    const Case cases[] = {
        { "OkToClose with no window", "OkToClose", "ContinueClose" },
        { "Close", "Close", "WindowsClosed" },
        { "RnaSeq answers at once", "RnaSeq\n/nonexistent/table.txt", "" },
        { "unknown word", "okToClose", "" },
        { "first line ending in a carriage return", "Close\r\n", "" },
        { "malformed INI", "[Session]\nPacketCommand\n", "Failed" },
        { "item list of a newer archive", "[Session]\nPacketCommand=0\n[LoadData]\nSelectedItems=22 serialization::archive 10 0 0 0 0\n", "Failed" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PacketClient(port).exchange(c.packet), c.answer) << c.name;

    QProcess hostile;
    hostile.setProcessChannelMode(QProcess::ForwardedChannels);
    hostile.start("/usr/bin/python3",
        { QString::fromStdString(std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/Interface/tests/hostile_client.py"), QString::number(port) });
    ASSERT_TRUE(hostile.waitForFinished(180000));
    EXPECT_EQ(hostile.exitCode(), 0);

    // "Quit" gets no answer: the read ends with the connection, and the program ends with 0.
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
}

} // namespace
