// The real RW Zerodivovav program on the test's X server, its session windows used as a person uses
// them: channels inserted and set up from the column menus, the session closed and opened again by
// packets as the main application sends them, a damaged channel settings file met on opening, the
// changes refused while a group is aligned, and a Primer-BLAST result that NCBI no longer keeps.
// The web BLAST pane's fields are read back through the clipboard, pages by the screen's pixels.
// RW_SCREENSHOTS names a folder for pictures of the screen at the steps a person should look at.
#include "../../Packets/tests/PacketClient.h"
#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Interface/tests/ZerodivovavProgramProcess.h"
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Searches/ChannelCollection.h"
#include "DeroraraduvGUI/Searches/ChannelFactory.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/filesystem.hpp>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QTcpServer>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace std::chrono_literals;

namespace zerodivovavChannelsRoad {

using namespace zerodivovavTesting;

// The program with the port, on the test's X server, as the main application starts it.
QStringList sessionArguments(int port)
{
    return { QString::number(port), "c:\\data", "Individual" };
}

// A tool with its argument vector; its standard output, empty when it failed.
QString run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString xdotool(const QStringList& arguments) { return run("/usr/bin/xdotool", arguments).trimmed(); }

// The first visible window whose whole name is the text, once there is one within the limit.
QString windowNamed(const QString& name, std::chrono::seconds limit = 30s)
{
    for (const auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(200ms)) {
        const QString found = xdotool({ "search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(name) + "$" });
        if (!found.isEmpty())
            return found.split('\n').first();
    }
    return QString();
}

bool windowGone(const QString& window, std::chrono::seconds limit = 30s)
{
    for (const auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(200ms)) {
        if (!xdotool({ "search", "--onlyvisible", "--name", ".*" }).split('\n').contains(window))
            return true;
    }
    return false;
}

void activate(const QString& window)
{
    xdotool({ "windowactivate", "--sync", window });
    xdotool({ "windowfocus", "--sync", window });
}

// A click with the button at the point of the window (x, y from its top left corner).
void clickAt(const QString& window, int x, int y, const QString& button = "1")
{
    xdotool({ "mousemove", "--window", window, "--sync", QString::number(x), QString::number(y) });
    xdotool({ "click", button });
}

// A popup menu's entry chosen by keys: Down as often as its place in the menu, then Return.
void chooseEntry(int place)
{
    for (int step = 0; step < place; ++step)
        xdotool({ "key", "Down" });
    xdotool({ "key", "Return" });
}

std::string clipboard() { return run("/usr/bin/xclip", { "-o", "-selection", "clipboard" }).toStdString(); }

void screenshot(const std::string& name)
{
    const char* folder = std::getenv("RW_SCREENSHOTS");
    if (folder && *folder)
        run(QString::fromStdString(std::string(RW_BINARY_DIR) + "/tools/rwrootshot"), { QString::fromStdString(std::string(folder) + "/" + name + ".png") });
}

// Sends the packet from a thread of its own (the program answers once the launcher is answered),
// answers the launcher with the keys, and returns the packet's answer.
std::string exchangeThroughLauncher(int port, const std::string& packet, const QStringList& launcherKeys)
{
    std::string answer = "no launcher";
    std::thread sender([&] { answer = PacketClient(port).exchange(packet); });
    const QString launcher = windowNamed("Session Launcher");
    if (!launcher.isEmpty()) {
        activate(launcher);
        for (const QString& key : launcherKeys)
            xdotool({ "key", key });
    }
    sender.join();
    return launcher.isEmpty() ? "no launcher" : answer;
}

std::string sessionTitle(const std::string& kind, const std::string& project, const std::string& id)
{
    return "Readweaver Zerodivovav " + kind + ":  " + project + " : " + id;
}

// The channels the session folder stores, as the program reads them when it opens the session.
struct StoredChannels {
    StoredChannels(const std::string& root, const std::string& id, bool grouped, std::uint64_t rows)
    {
        auto locations = SessionLocations::forSession(root, id);
        std::shared_ptr<ChannelFactory> factory;
        if (grouped)
            factory = std::make_shared<GroupedChannelFactory>(locations);
        else
            factory = std::make_shared<IndividualChannelFactory>(locations);
        collection = std::make_unique<ChannelCollection>(locations, rows, factory);
    }
    std::unique_ptr<ChannelCollection> collection;
};

const std::string queryBases = "ACGTTGCATGCCAGTTAGCCATGACCGTAGGCTTACAGTCGATCGGATCCATGCATTACGG";

// Places in the individual session's window (900 x 700). The grid's last column is the
// Primer-BLAST channel; the columns widen to their names, so the column left of it is clicked
// near its right end and the one before that near its left end.
constexpr int kHeaderY = 43, kFirstRowY = 68;
constexpr int kBeforePrimerBlastX = 770, kTwoBeforePrimerBlastX = 640;
// Places in the "Channel Options" dialog (817 x 498 at 120, 120).
constexpr int kFirstTabX = 54, kTabY = 25;
constexpr int kNameFieldX = 648, kNameFieldY = 60;
constexpr int kDatabaseX = 728, kDatabaseY = 126;
constexpr int kExponentX = 302, kExponentY = 209;
constexpr int kMaskingX = 597, kMaskingY = 209;
constexpr int kBlastFolderX = 327, kBlastFolderY = 126;
constexpr int kCheckInstallationX = 701;
constexpr int kOkX = 678, kOkY = 473;

// The column menu of the channel at x, its entry at `place`.
void channelMenuEntry(const QString& session, int x, int place)
{
    activate(session);
    clickAt(session, x, kHeaderY, "3");
    std::this_thread::sleep_for(300ms);
    chooseEntry(place);
}

std::string channelsFileText(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The peak of the program's resident memory so far, in kB.
long peakMemory(qint64 process)
{
    std::istringstream status(channelsFileText("/proc/" + std::to_string(process) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// A new individual session of one sequence for the project "<project>.rwp", its window active.
QString newIndividualSession(int port, const std::string& root, const std::string& id, const std::string& project)
{
    const std::string load = DeroraraduvLoadPacketWriter::write(
        DeroraraduvLoadPacketWriter::LoadDataCommand, root, id, {}, "/home/me/" + project + ".rwp", { { 1, "query", queryBases } });
    EXPECT_EQ(exchangeThroughLauncher(port, load, { "space", "Return" }), id);
    const QString session = windowNamed(QString::fromStdString(sessionTitle("Individual", project, id)));
    if (!session.isEmpty())
        activate(session);
    return session;
}

// The packet with which the main application opens its project's stored session again; the
// launcher's first existing session is taken with Return.
std::string openAgain(int port, const std::string& root, const std::string& id, const std::string& project, const std::string& newId)
{
    const std::string open = DeroraraduvLoadPacketWriter::write(
        DeroraraduvLoadPacketWriter::OpenSessionCommand, root, newId, { id }, "/home/me/" + project + ".rwp", {});
    std::string answer;
    std::thread sender([&] { answer = PacketClient(port).exchange(open); });
    const QString launcher = windowNamed("Session Launcher");
    if (!launcher.isEmpty()) {
        activate(launcher);
        xdotool({ "key", "Return" });
    }
    sender.join();
    return launcher.isEmpty() ? "no launcher" : answer;
}


// A new individual session: "Insert Local-BLAST Channel Before" from the web BLAST column's menu,
// then the channels' options: for web BLAST a name with a letter beyond ASCII typed over its own,
// the database est, the expect value 1E-3 and Masking cleared; for local BLAST+ a folder without
// BLAST+, which "Check Installation" tells. Run from the local channel's cell fails the job with
// the log's line. The main application's "Close" stores the channels; its packet to open the
// session again brings the window back with the channels in their new order and the web BLAST
// pane showing the name typed.
TEST(ZerodivovavChannelsRoad, ChannelsSetUpInTheWindowAreTheOnesTheSessionOpensWithAgain)
{
    TemporaryFolder root;
    TemporaryFolder noBlast;
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav(sessionArguments(port), true);
    ASSERT_TRUE(waitUntilListening(port));
    const std::string id = "5151515151515151";
    const QString session = newIndividualSession(port, root.path(), id, "Kept");
    ASSERT_FALSE(session.isEmpty());

    channelMenuEntry(session, kBeforePrimerBlastX, 6);
    channelMenuEntry(session, kBeforePrimerBlastX, 3);
    const QString options = windowNamed("Channel Options");
    ASSERT_FALSE(options.isEmpty()) << "no options dialog for the web BLAST channel";
    activate(options);
    clickAt(options, kNameFieldX, kNameFieldY);
    xdotool({ "key", "ctrl+a" });
    xdotool({ "type", "--delay", "20", QString::fromUtf8("Wide \xc3\xa9 search") });
    clickAt(options, kDatabaseX, kDatabaseY);
    std::this_thread::sleep_for(300ms);
    chooseEntry(3);
    clickAt(options, kExponentX, kExponentY);
    xdotool({ "key", "ctrl+a" });
    // "--": the text begins with a minus sign, which xdotool would take for an option.
    xdotool({ "type", "--", "-3" });
    clickAt(options, kMaskingX, kMaskingY);
    screenshot("channels-web-blast-options");
    clickAt(options, kFirstTabX, kTabY);
    clickAt(options, kBlastFolderX, kBlastFolderY);
    xdotool({ "key", "ctrl+a" });
    xdotool({ "type", "--delay", "5", QString::fromStdString(noBlast.path()) });
    clickAt(options, kCheckInstallationX, kBlastFolderY);
    std::this_thread::sleep_for(500ms);
    screenshot("channels-local-blast-options");
    clickAt(options, kOkX, kOkY);
    ASSERT_TRUE(windowGone(options));

    // Run from the local channel's cell: no blastn in the folder.
    activate(session);
    clickAt(session, kTwoBeforePrimerBlastX, kFirstRowY, "3");
    std::this_thread::sleep_for(300ms);
    chooseEntry(1);
    const boost::filesystem::path results = boost::filesystem::path(root.path()) / id / "Results";
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         channelsFileText(results / "2_0.log").find("FAILED") == std::string::npos && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(200ms);
    EXPECT_NE(channelsFileText(results / "2_0.log").find("A local BLAST installation was not found.\n"), std::string::npos) << channelsFileText(results / "2_0.log");
    EXPECT_TRUE(boost::filesystem::exists(results / "FAILED"));
    screenshot("channels-local-blast-failed");

    EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
    ASSERT_TRUE(windowGone(session));
    {
        StoredChannels stored(root.path(), id, false, 1);
        const auto& channels = *stored.collection;
        EXPECT_EQ(channels.loadResult(), 0);
        ASSERT_EQ(channels.channelCount(), 3u);
        const auto* local = dynamic_cast<const LocalBlastServiceParameters*>(channels.channels()[0]->parameters());
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->blastFolder(), noBlast.path());
        const auto* blast = dynamic_cast<const BlastServiceParameters*>(channels.channels()[1]->parameters());
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->displayName(), L"Wide \u00e9 search");
        EXPECT_EQ(blast->databaseName(), "est");
        EXPECT_EQ(blast->expect(), 0.001);
        EXPECT_FALSE(blast->mask());
        EXPECT_TRUE(blast->filterLowComplexity());
        EXPECT_NE(dynamic_cast<const PrimerBlastServiceParameters*>(channels.channels()[2]->parameters()), nullptr);
        EXPECT_EQ(channels.channels()[0]->channelId(), 2);
        EXPECT_EQ(channels.channels()[1]->channelId(), 0);
        EXPECT_EQ(channels.channels()[2]->channelId(), 1);
    }

    ASSERT_EQ(openAgain(port, root.path(), id, "Kept", "5252525252525252"), "existing");
    const QString reopened = windowNamed(QString::fromStdString(sessionTitle("Individual", "Kept", id)));
    ASSERT_FALSE(reopened.isEmpty());
    screenshot("channels-reopened");
    channelMenuEntry(reopened, kBeforePrimerBlastX, 3);
    const QString again = windowNamed("Channel Options");
    ASSERT_FALSE(again.isEmpty());
    activate(again);
    clickAt(again, kNameFieldX, kNameFieldY);
    xdotool({ "key", "ctrl+a" });
    xdotool({ "key", "ctrl+c" });
    std::string name;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         (name = clipboard()) != "Wide \xc3\xa9 search" && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(200ms);
    EXPECT_EQ(name, "Wide \xc3\xa9 search");
    screenshot("channels-reopened-options");
    xdotool({ "key", "Escape" });
    ASSERT_TRUE(windowGone(again));

    EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
}

// The channel settings file of a stored session, damaged in the ways a file on disk can be: the
// session opens with the info "One or more of your session channels could not be restored." (a box
// titled as the program's messages) and with the channels that could be read, or the default ones.
// A channel whose name's length token claims a hundred million characters made the program set
// aside and clear that much memory before giving the channel up; now its peak memory stays put.
TEST(ZerodivovavChannelsRoad, ADamagedChannelSettingsFileIsToldAndTheReadableChannelsCome)
{
    TemporaryFolder root;
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav(sessionArguments(port), true);
    ASSERT_TRUE(waitUntilListening(port));
    const std::string id = "6262626262626262";
    const QString session = newIndividualSession(port, root.path(), id, "Damaged");
    ASSERT_FALSE(session.isEmpty());
    EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
    ASSERT_TRUE(windowGone(session));

    std::wstring webBlast, primerBlast, muscle;
    {
        StoredChannels stored(root.path(), id, false, 1);
        ASSERT_EQ(stored.collection->channelCount(), 2u);
        webBlast = stored.collection->channel(0).serializedParameters();
        primerBlast = stored.collection->channel(1).serializedParameters();
        TemporaryFolder groups;
        StoredChannels grouped(groups.path(), "7272727272727272", true, 1);
        muscle = grouped.collection->channel(0).serializedParameters();
    }
    // The web BLAST channel's empty name, its length token right after the colour.
    std::wstring longName = webBlast;
    const auto nameLength = longName.find(L" 255 0  ");
    ASSERT_NE(nameLength, std::wstring::npos);
    longName.replace(nameLength, 8, L" 255 100000000  ");

    const boost::filesystem::path settingsFile = boost::filesystem::path(root.path()) / id / "Options" / "ChannelSettings.ini";
    const auto writeChannels = [&](const std::vector<std::pair<int, std::wstring>>& channels) {
        QVariantList list;
        for (const auto& [kind, text] : channels)
            list.append(QVariant::fromValue(SerializedChannelParameters { kind, QString::fromStdWString(text) }));
        boost::filesystem::remove(settingsFile);
        QSettings settings(QString::fromStdString(settingsFile.string()), QSettings::IniFormat);
        settings.setValue("ChannelSettings/IndividualChannels", list);
        settings.sync();
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::vector<int> kindsThatCome;
    };
    const Case cases[] = {
        { "a name longer than the file", [&] { writeChannels({ { 0, longName }, { 2, primerBlast } }); }, { 2 } },
        { "a MUSCLE channel in a session of single sequences", [&] { writeChannels({ { 3, muscle }, { 2, primerBlast } }); }, { 2 } },
        { "an archive cut short", [&] { writeChannels({ { 2, primerBlast }, { 0, webBlast.substr(0, webBlast.size() / 2) } }); }, { 2 } },
        { "no list of channels",
            [&] { std::ofstream(settingsFile.string(), std::ios::trunc) << "[ChannelSettings]\nIndividualChannels=damaged\n"; }, { 0, 2 } },
    };
    int opening = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const long peakBefore = peakMemory(zerodivovav.process.processId());
        const std::string newId = "80808080808080" + std::to_string(10 + opening++);
        std::string answer;
        std::thread sender([&] { answer = openAgain(port, root.path(), id, "Damaged", newId); });
        const QString box = windowNamed("Readweaver Zerodivovav");
        const long peakAfter = peakMemory(zerodivovav.process.processId());
        EXPECT_FALSE(box.isEmpty()) << "no message about the channels";
        screenshot(std::string("channels-damaged-") + std::to_string(opening));
        if (!box.isEmpty()) {
            activate(box);
            xdotool({ "key", "Return" });
        }
        sender.join();
        EXPECT_EQ(answer, "existing");
        EXPECT_LT(peakAfter - peakBefore, 100000) << "kB more at the peak while the channels were read";
        const QString reopened = windowNamed(QString::fromStdString(sessionTitle("Individual", "Damaged", id)));
        EXPECT_FALSE(reopened.isEmpty());
        EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
        if (!reopened.isEmpty()) {
            EXPECT_TRUE(windowGone(reopened));
        }
        StoredChannels stored(root.path(), id, false, 1);
        std::vector<int> kinds;
        for (const auto& channel : stored.collection->channels()) {
            if (dynamic_cast<const BlastServiceParameters*>(channel->parameters()))
                kinds.push_back(0);
            else if (dynamic_cast<const LocalBlastServiceParameters*>(channel->parameters()))
                kinds.push_back(1);
            else if (dynamic_cast<const PrimerBlastServiceParameters*>(channel->parameters()))
                kinds.push_back(2);
        }
        EXPECT_EQ(kinds, c.kindsThatCome) << "the channels stored when the session closed";
    }
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
}


// While both MUSCLE channels of a group run (a stand-in for MUSCLE that waits until it is ended),
// the column menu's "Options...", "Insert Channel Before" and "Remove Channel" and the group's
// "Remove Group" each bring the program's info box instead of their change, and the grid keeps its
// two channels and its group; Cancel All then ends both runs. (Run by hand with the real MUSCLE, a
// group of 250 is aligned in seconds here, too soon to choose four entries while it runs.)
TEST(ZerodivovavChannelsRoad, WhileAGroupIsAlignedItsChannelsAndGroupsStayAsTheyAre)
{
    TemporaryFolder root;
    TemporaryFolder tools;
    const std::string waiting = tools / "muscle";
    std::ofstream(waiting) << "#!/bin/sh\nexec sleep 300\n";
    boost::filesystem::permissions(waiting, boost::filesystem::owner_all);
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav(sessionArguments(port), true, { QString::fromStdString("ZERODIVOVAV_MUSCLE=" + waiting) });
    ASSERT_TRUE(waitUntilListening(port));
    const std::string id = "7373737373737373";
    const std::string load = DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::LoadDataCommand, root.path(), id, {},
        "/home/me/Aligned.rwp", { { 1, "one", queryBases }, { 2, "two", queryBases.substr(5) }, { 3, "three", queryBases.substr(9) } });
    ASSERT_EQ(exchangeThroughLauncher(port, load, { "Down", "space", "Return" }), id);
    const QString session = windowNamed(QString::fromStdString(sessionTitle("Groups", "Aligned", id)));
    ASSERT_FALSE(session.isEmpty());
    activate(session);
    // The new group's name is being edited: Return keeps it.
    xdotool({ "key", "Return" });
    // Places in the grouped window (900 x 700): the two MUSCLE columns, the group's name, the buttons.
    constexpr int kMuscleOneX = 771, kGroupNameX = 340, kRunAllX = 849, kCancelAllX = 763, kButtonsY = 335;
    clickAt(session, kRunAllX, kButtonsY);
    const qint64 program = zerodivovav.process.processId();
    const auto runsAre = [&](int count) {
        for (const auto deadline = std::chrono::steady_clock::now() + 30s;
             zerodivovavChildrenNamed(program, "sleep") != count && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(100ms);
        return zerodivovavChildrenNamed(program, "sleep") == count;
    };
    ASSERT_TRUE(runsAre(2)) << "Run All started no alignments";

    struct Case {
        const char* entry;
        int x;
        int place;
    };
    const Case cases[] = {
        { "Options...", kMuscleOneX, 3 },
        { "Insert Channel Before", kMuscleOneX, 4 },
        { "Remove Channel", kMuscleOneX, 5 },
        { "Remove Group", kGroupNameX, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        activate(session);
        clickAt(session, c.x, c.x == kGroupNameX ? kFirstRowY : kHeaderY, "3");
        std::this_thread::sleep_for(300ms);
        chooseEntry(c.place);
        const QString box = windowNamed("Readweaver Zerodivovav", 15s);
        ASSERT_FALSE(box.isEmpty()) << "no info box";
        screenshot(std::string("channels-while-aligned-") + std::to_string(&c - cases));
        activate(box);
        xdotool({ "key", "Return" });
        ASSERT_TRUE(windowGone(box));
        EXPECT_TRUE(windowNamed("Channel Options", 1s).isEmpty());
    }
    EXPECT_EQ(zerodivovavChildrenNamed(program, "sleep"), 2) << "the runs go on";
    clickAt(session, kCancelAllX, kButtonsY);
    ASSERT_TRUE(runsAre(0)) << "Cancel All left alignments running";

    EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
    StoredChannels stored(root.path(), id, true, 1);
    EXPECT_EQ(stored.collection->channelCount(), 2u);
    EXPECT_NE(channelsFileText(boost::filesystem::path(root.path()) / id / "session.cnxn").find("\tCNXNG|0|Group 1|3|"), std::string::npos)
        << channelsFileText(boost::filesystem::path(root.path()) / id / "session.cnxn");
}


// How many pixels of the window's part (x, y, width, height) as the X server shows it pass the test.
int pixelsShown(const QString& window, QRect part, const std::function<bool(QColor)>& test)
{
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(WId(window.toULongLong()), part.x(), part.y(), part.width(), part.height()).toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += test(shown.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// A Primer-BLAST search run from its cell against the NCBI stand-in, then the session opened again
// as its result ages: the web view of the cell still shows NCBI's result page 35 hours after the
// search, and 36 hours after it (when NCBI no longer keeps it) the program's own page that says so,
// headed in the program's orange. The age is set in the result's address file, whose second line
// is the hour the search ended; nothing else tells the program the time.
TEST(ZerodivovavChannelsRoad, AResultOlderThanNcbiKeepsItShowsTheExpiredPage)
{
    TemporaryFolder root;
    TemporaryFolder standInFolder;
    QProcess standIn;
    standIn.start("/usr/bin/python3", { QString::fromStdString(std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/Sessions/tests/ncbi_standin.py"),
                                          "--log", QString::fromStdString(standInFolder / "ncbi.log") });
    QString standInPort;
    for (const auto deadline = std::chrono::steady_clock::now() + 20s; standInPort.isEmpty() && std::chrono::steady_clock::now() < deadline;) {
        standIn.waitForReadyRead(500);
        const QString said = QString::fromUtf8(standIn.readAllStandardOutput());
        const auto at = said.indexOf("PORT ");
        if (at >= 0)
            standInPort = said.mid(at + 5).section('\n', 0, 0).trimmed();
    }
    ASSERT_FALSE(standInPort.isEmpty()) << "the NCBI stand-in did not start";
    const QString service = "http://127.0.0.1:" + standInPort + "/";
    const int port = freeZerodivovavPort();
    ZerodivovavProgramProcess zerodivovav(sessionArguments(port), true, { "ZERODIVOVAV_WEB_URL=" + service, "ZERODIVOVAV_BLAST_URL=" + service });
    ASSERT_TRUE(waitUntilListening(port));
    const std::string id = "9393939393939393";
    const QString session = newIndividualSession(port, root.path(), id, "Aging");
    ASSERT_FALSE(session.isEmpty());
    // The Primer-BLAST cell of the row, "Run" from its menu.
    constexpr int kPrimerBlastCellX = 836;
    clickAt(session, kPrimerBlastCellX, kFirstRowY, "3");
    std::this_thread::sleep_for(300ms);
    chooseEntry(1);
    const boost::filesystem::path results = boost::filesystem::path(root.path()) / id / "Results";
    for (const auto deadline = std::chrono::steady_clock::now() + 90s;
         !boost::filesystem::exists(results / "1_0.xml") && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(boost::filesystem::exists(results / "1_0.xml")) << channelsFileText(standInFolder / "ncbi.log");
    const std::string address = channelsFileText(results / "1_0.rid");
    ASSERT_NE(address.find("jobkey="), std::string::npos) << address;
    EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
    ASSERT_TRUE(windowGone(session));

    // The result pane below the grid and its buttons.
    const QRect pane(10, 385, 860, 270);
    const auto orange = [](QColor c) { return c.red() > 200 && c.green() > 90 && c.green() < 160 && c.blue() < 70; };
    const auto ink = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    struct Case {
        int ageHours;
        bool expired;
    };
    const Case cases[] = { { 35, false }, { 36, true } };
    int opening = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ageHours) + " hours");
        const auto now = std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::ofstream((results / "1_0.rid").string(), std::ios::trunc) << address.substr(0, address.find('\n') + 1) << (now - c.ageHours) << "\n";
        ASSERT_EQ(openAgain(port, root.path(), id, "Aging", "95959595959595" + std::to_string(10 + opening++)), "existing");
        const QString reopened = windowNamed(QString::fromStdString(sessionTitle("Individual", "Aging", id)));
        ASSERT_FALSE(reopened.isEmpty());
        activate(reopened);
        clickAt(reopened, kPrimerBlastCellX, kFirstRowY);
        int orangeShown = 0, inkShown = 0;
        for (const auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(300ms)) {
            orangeShown = pixelsShown(reopened, pane, orange);
            inkShown = pixelsShown(reopened, pane, ink);
            if (c.expired ? orangeShown > 500 : inkShown > 1000)
                break;
        }
        screenshot("channels-result-" + std::to_string(c.ageHours) + "-hours");
        if (c.expired) {
            EXPECT_GT(orangeShown, 500) << "the expired-result page's orange heading";
        } else {
            EXPECT_GT(inkShown, 1000) << "NCBI's result page (the stand-in's large black heading)";
            EXPECT_LT(orangeShown, 50);
        }
        EXPECT_EQ(PacketClient(port).exchange("Close"), "WindowsClosed");
        EXPECT_TRUE(windowGone(reopened));
    }
    EXPECT_EQ(PacketClient(port).exchange("Quit"), "");
    EXPECT_EQ(zerodivovav.exitStatus(), 0);
    standIn.kill();
    standIn.waitForFinished(5000);
}

} // namespace zerodivovavChannelsRoad
