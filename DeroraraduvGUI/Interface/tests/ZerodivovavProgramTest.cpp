// The real RW Zerodivovav program as a process (offscreen): its exit statuses, the packet words and
// their answers over a real connection, hostile clients (hostile_client.py), and the end on "Quit";
// and, on the test's X server, the packet typed by hand into the dialog of the port-only start.
#include "../../Packets/tests/PacketClient.h"
#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Interface/tests/ZerodivovavProgramProcess.h"
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"

#include <boost/filesystem.hpp>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>
#include <vector>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using namespace zerodivovavTesting;

TEST(ZerodivovavProgram, ExitsWith255OnBadStarts)
{
    EXPECT_EQ(ZerodivovavProgramProcess({}).exitStatus(), 255);
    EXPECT_EQ(ZerodivovavProgramProcess({ "1234a", "c:\\data", "Individual" }).exitStatus(), 255);
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
    EXPECT_EQ(ZerodivovavProgramProcess({ QString::number(holder.serverPort()), "c:\\data", "Individual" }).exitStatus(), 255);
}

TEST(ZerodivovavProgram, AnswersPacketWordsAndSurvivesHostileClients)
{
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav({ QString::number(port), "c:\\data", "Individual" });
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

// xdotool with its argument vector; its standard output, empty when it failed.
QString xdotoolOutput(const QStringList& arguments)
{
    QProcess tool;
    tool.start("/usr/bin/xdotool", arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The first visible window whose whole name is the text, once there is one within the limit.
QString visibleWindowNamed(const QString& name, std::chrono::seconds limit = 30s)
{
    for (const auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(200ms)) {
        const QString found = xdotoolOutput({ "search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(name) + "$" });
        if (!found.isEmpty())
            return found.split('\n').first();
    }
    return QString();
}

// Started with the port alone the program accepts no connection and shows the "Add DataSources" dialog:
// a load packet typed into it and OK clicked is handled as a received one (the launcher asks where
// the sequence goes, the new individual session opens and is stored).
TEST(ZerodivovavProgram, ThePortAloneTakesOnePacketTypedIntoItsDialog)
{
    TemporaryFolder root;
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav({ QString::number(port) }, true);
    const QString dialog = visibleWindowNamed("Add DataSources");
    ASSERT_FALSE(dialog.isEmpty()) << "no packet dialog";
    const std::string newId = "2222222222222222";
    const std::string packet = DeroraraduvLoadPacketWriter::write(
        DeroraraduvLoadPacketWriter::LoadDataCommand, root.path(), newId, {}, "/home/me/Typed.rwp", { { 3, "typed", "ACGTACGTTT" } });
    xdotoolOutput({ "windowactivate", "--sync", dialog });
    xdotoolOutput({ "windowfocus", "--sync", dialog });
    // The text area fills the dialog above its buttons: a click into its middle, then the packet.
    const QStringList geometry = xdotoolOutput({ "getwindowgeometry", "--shell", dialog }).split('\n');
    int width = 0, height = 0;
    for (const QString& line : geometry) {
        if (line.startsWith("WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    xdotoolOutput({ "mousemove", "--window", dialog, "--sync", QString::number(width / 2), QString::number(height / 3) });
    xdotoolOutput({ "click", "1" });
    // Line by line, Return between the lines as a person types them.
    const QStringList lines = QString::fromStdString(packet).split('\n');
    for (int line = 0; line < lines.size(); ++line) {
        if (!lines[line].isEmpty())
            xdotoolOutput({ "type", "--delay", "2", lines[line] });
        if (line + 1 < lines.size())
            xdotoolOutput({ "key", "Return" });
    }
    // OK is the default button; the text area takes Return, so OK is clicked: it stands left of
    // Cancel at the box's right end.
    const int okCenterFromRight = 140, okCenterFromBottom = 23;
    xdotoolOutput({ "mousemove", "--window", dialog, "--sync", QString::number(width - okCenterFromRight), QString::number(height - okCenterFromBottom) });
    xdotoolOutput({ "click", "1" });
    const QString launcher = visibleWindowNamed("Session Launcher");
    ASSERT_FALSE(launcher.isEmpty()) << "the typed packet was not handled";
    // The start-up's probe of the search service (an address where nothing answers) tells its
    // failure beside the launcher; the launcher keeps the input.
    EXPECT_FALSE(visibleWindowNamed("No Internet Detected", 15s).isEmpty());
    // The first choice, a new session of individual sequences, then OK (as the main
    // application's packets are answered).
    xdotoolOutput({ "windowactivate", "--sync", launcher });
    xdotoolOutput({ "windowfocus", "--sync", launcher });
    xdotoolOutput({ "key", "space" });
    xdotoolOutput({ "key", "Return" });
    EXPECT_FALSE(visibleWindowNamed(QString::fromStdString("Readweaver Zerodivovav Individual:  Typed : " + newId)).isEmpty());
    const boost::filesystem::path stored = boost::filesystem::path(root.path()) / newId / "session.cnxn";
    for (const auto deadline = std::chrono::steady_clock::now() + 20s;
         !boost::filesystem::exists(stored) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(boost::filesystem::exists(stored));
}

// The text of a file, empty when it cannot be read.
// Sends a load packet of `items` for a new session `newId` of the project "/home/me/<project>.rwp",
// answers the launcher with its second choice (a new session of grouped sequences) and OK, and
// keeps the new group's name ("Group 1", being edited) with Return. The session's window, active,
// or an empty name, with the failure recorded, when the launcher or the window does not come.
QString newGroupedSessionWindow(ZerodivovavProgramProcess& zerodivovav, int port, const std::string& folder, const std::string& newId,
    const std::string& project, const std::vector<DeroraraduvPacketProjectItem>& items)
{
    const std::string packet = DeroraraduvLoadPacketWriter::write(
        DeroraraduvLoadPacketWriter::LoadDataCommand, folder, newId, {}, "/home/me/" + project + ".rwp", items);
    std::string answer;
    std::thread sender([&] { answer = PacketClient(port).exchange(packet); });
    const QString launcher = visibleWindowNamed("Session Launcher");
    if (launcher.isEmpty()) {
        zerodivovav.process.kill();
        sender.join();
        ADD_FAILURE() << "no session launcher";
        return {};
    }
    xdotoolOutput({ "windowactivate", "--sync", launcher });
    xdotoolOutput({ "windowfocus", "--sync", launcher });
    xdotoolOutput({ "key", "Down" });
    xdotoolOutput({ "key", "space" });
    xdotoolOutput({ "key", "Return" });
    sender.join();
    EXPECT_EQ(answer, newId);
    const QString session = visibleWindowNamed(QString::fromStdString("Readweaver Zerodivovav Groups:  " + project + " : " + newId));
    if (session.isEmpty()) {
        ADD_FAILURE() << "no session window";
        return {};
    }
    xdotoolOutput({ "windowactivate", "--sync", session });
    xdotoolOutput({ "windowfocus", "--sync", session });
    xdotoolOutput({ "key", "Return" });
    return session;
}

std::string zerodivovavFileText(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A "Quit" that comes while a session window is open: the main application closes the windows
// first, but any client of the port may send it. The program ended in a crash (its open window's
// web page outlived the web engine), and the jobs finished in that window were never stored. A
// grouped session of three sequences, aligned by both MUSCLE channels through the window's
// Run All, then "OkToClose" (nothing runs: no question) and "Quit": the program ends with 0 and
// its session file lists both finished jobs, as closing the window stores them.
TEST(ZerodivovavProgram, AQuitWhileASessionWindowIsOpenStoresTheSessionAndEndsCleanly)
{
    TemporaryFolder root;
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav({ QString::number(port), "c:\\data", "Individual" }, true);
    ASSERT_TRUE(waitUntilListening(port));
    const std::string newId = "3333333333333333";
    const QString session = newGroupedSessionWindow(zerodivovav, port, root.path(), newId, "Quitting",
        { { 1, "one", "ACGTACGTTTGACCATTGACA" }, { 2, "two", "ACGTACCTTTGACCATTGGCA" }, { 3, "three", "ACGAACGTTTGACGATTGACA" } });
    ASSERT_FALSE(session.isEmpty());
    // Run All, at the grid's lower right.
    xdotoolOutput({ "mousemove", "--window", session, "--sync", "849", "334" });
    xdotoolOutput({ "click", "1" });

    const boost::filesystem::path folder = boost::filesystem::path(root.path()) / newId;
    for (const char* job : { "0_0", "1_0" }) {
        const auto log = folder / "Results" / (std::string(job) + ".log");
        for (const auto deadline = std::chrono::steady_clock::now() + 120s;
             zerodivovavFileText(log).find("COMPLETED SUCCESSFULLY") == std::string::npos && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(200ms);
        ASSERT_NE(zerodivovavFileText(log).find("COMPLETED SUCCESSFULLY"), std::string::npos) << job << ": " << zerodivovavFileText(log);
    }
    EXPECT_EQ(PacketClient(port).exchange("OkToClose"), "ContinueClose");
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
    const std::string stored = zerodivovavFileText(folder / "session.cnxn");
    EXPECT_NE(stored.find("\tCNXNG|0|Group 1|3|"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Finished Jobs|2\n\t0_0\n\t1_0\n"), std::string::npos) << stored;
    EXPECT_FALSE(boost::filesystem::exists(folder / "Temp"));
}

// Run All starts both MUSCLE channels on a group large enough to keep them busy; Cancel All, clicked
// as a person clicks it, ends both runs: their processes go, nothing is left running (so
// "OkToClose" asks no question), no alignment is left, and the session stores no finished job.
TEST(ZerodivovavProgram, CancelAllEndsTheRunningAlignmentsOfAGroup)
{
    TemporaryFolder root;
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav({ QString::number(port), "c:\\data", "Individual" }, true);
    ASSERT_TRUE(waitUntilListening(port));
    // 250 sequences of 800 bases, each a tenth changed from one drawn at random: minutes of work for MUSCLE.
    std::mt19937 draw(7);
    const char letters[] = "ACGT";
    std::string common;
    for (int base = 0; base < 800; ++base)
        common += letters[draw() % 4];
    std::vector<DeroraraduvPacketProjectItem> items;
    for (int item = 0; item < 250; ++item) {
        std::string bases = common;
        for (int change = 0; change < 80; ++change)
            bases[draw() % bases.size()] = letters[draw() % 4];
        items.push_back({ item + 1, "member" + std::to_string(item), bases });
    }
    const std::string newId = "4444444444444444";
    const QString session = newGroupedSessionWindow(zerodivovav, port, root.path(), newId, "Large", items);
    ASSERT_FALSE(session.isEmpty());
    // Run All, then Cancel All to its left, once both alignments run.
    xdotoolOutput({ "mousemove", "--window", session, "--sync", "849", "334" });
    xdotoolOutput({ "click", "1" });
    const qint64 program = zerodivovav.process.processId();
    const auto waitForRuns = [&](int count) {
        for (const auto deadline = std::chrono::steady_clock::now() + 60s;
             zerodivovavChildrenNamed(program, "muscle3") != count && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(100ms);
        return zerodivovavChildrenNamed(program, "muscle3") == count;
    };
    ASSERT_TRUE(waitForRuns(2)) << "Run All started no alignments";
    xdotoolOutput({ "mousemove", "--window", session, "--sync", "760", "334" });
    xdotoolOutput({ "click", "1" });
    ASSERT_TRUE(waitForRuns(0)) << "Cancel All left alignments running";

    EXPECT_EQ(PacketClient(port).exchange("OkToClose"), "ContinueClose");
    const boost::filesystem::path folder = boost::filesystem::path(root.path()) / newId;
    for (const char* job : { "0_0", "1_0" }) {
        EXPECT_EQ(zerodivovavFileText(folder / "Results" / (std::string(job) + ".log")).find("COMPLETED SUCCESSFULLY"), std::string::npos) << job;
        EXPECT_FALSE(boost::filesystem::exists(folder / "Results" / (std::string(job) + ".afa"))) << job;
    }
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
    const std::string stored = zerodivovavFileText(folder / "session.cnxn");
    EXPECT_NE(stored.find("Finished Jobs|0\n"), std::string::npos) << stored;
}

// "Close" while the start-up's "No Internet Detected" box was up closed the box but left it behind
// in the toolkit's list of modal windows, and the next message box ended the program in a crash.
// Now the next packet's message comes up and the program goes on answering.
TEST(ZerodivovavProgram, AfterCloseTheNextPacketsMessageComesUp)
{
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav({ QString::number(port), "c:\\data", "Individual" }, true);
    ASSERT_TRUE(waitUntilListening(port));
    ASSERT_FALSE(visibleWindowNamed("No Internet Detected").isEmpty());
    EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
    // An exchange without a window between: the closed box is deleted by the time the next comes.
    EXPECT_EQ(PacketClient(port).exchange("OkToClose"), "ContinueClose");
    EXPECT_EQ(PacketClient(port).exchange("[Session]\nPacketCommand\n"), "Failed");
    EXPECT_FALSE(visibleWindowNamed("RW Zerodivovav").isEmpty()) << "the malformed packet's message";
    EXPECT_EQ(PacketClient(port).exchange("OkToClose"), "ContinueClose");
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
}

} // namespace
