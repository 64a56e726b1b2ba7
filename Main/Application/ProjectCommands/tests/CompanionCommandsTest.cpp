// The project window's exchange with RW Zerodivovav over a scripted link: the close exchange in its
// four endings, the load packet of the selection read back with the companion's own packet reader,
// the size limit, the sessions the project keeps (saved and reopened), and a failed port search.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/CompanionCommands.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Framework/CApplication.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"

#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ProjectWindowCommands;
using ApplicationTest::Answer;
using Item = HXCounted<CPersistentAlignment>;

// Answers each packet with the reply the test gives and notes every call in order.
class ScriptedCompanion : public CompanionLink {
public:
    void StartLinkIfNotStarted() override
    {
        if (!linkStarted)
            calls.push_back("link started");
        linkStarted = true;
    }
    bool IsRunning() override
    {
        calls.push_back("running?");
        if (linkStarted)
            return running;
        throw NotStarted();
    }
    void SetDontRestart() override { calls.push_back("dont-restart"); }
    void SetRestart() override { calls.push_back("restart"); }
    std::int32_t FindPort() override
    {
        calls.push_back("find-port");
        return port;
    }
    void Start(std::int32_t startPort) override
    {
        calls.push_back("start " + std::to_string(startPort));
        running = true;
    }
    std::string SendWithResponse(const std::string& packet, std::int32_t) override
    {
        calls.push_back(packet.rfind("[Session]", 0) == 0 ? "packet" : packet);
        packets.push_back(packet);
        return reply ? reply(packet) : std::string();
    }
    void Quit(const std::string& packet, std::int32_t) override { calls.push_back("quit:" + packet); }
    void SendWithoutResponse(const std::string& packet, std::int32_t sentTo) override
    {
        calls.push_back("send " + std::to_string(sentTo) + ":" + packet);
    }

    bool linkStarted = true;
    bool running = true;
    std::int32_t port = 56841;
    std::function<std::string(const std::string&)> reply;
    std::vector<std::string> calls;
    std::vector<std::string> packets;
};

DeroraraduvLoadPacketReader Read(const std::string& packet)
{
    std::wstring wide;
    for (unsigned char c : packet)
        wide += wchar_t(c);
    return DeroraraduvLoadPacketReader(wide);
}

class CompanionCommands : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-companion", "always alert * -> item 1");
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        ThePreferenceTable().SetPath("MRUforExternalDataHome", Path(folder.string()));
        SetCompanionLinkForTests(&companion);
        CreateUntitledProject(*app);
    }
    void TearDown() override
    {
        StopApplication();
        SetCompanionLinkForTests(nullptr);
        ThePreferenceTable().SetUserStore(nullptr);
    }
    CPersistentAlignment* AddRead(const std::string& name, const std::vector<std::uint8_t>& codes)
    {
        Item fragment = app->GetProject()->NewFragmentHandle();
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        app->GetProject()->GetRootFolder()->AppendChild(fragment.Get(), true, true);
        TheProjectGelsDoc()->RefreshItemList();
        return fragment.Get();
    }
    void Select(const std::vector<CPersistentAlignment*>& items)
    {
        CFinderView* view = TheProjectGelsDoc()->GetItemPane()->GetCurrentView();
        view->DeselectAll();
        for (CPersistentAlignment* item : items)
            view->SelectItem(item, true);
    }
    bool Asked(const std::string& words) const
    {
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.find(words) != std::string::npos)
                return true;
        return false;
    }
    SessionIdSet Sessions() { return app->GetProject()->GetDeroraraduvSessions(); }

    ScriptedCompanion companion;
    std::unique_ptr<ExtendedAttributeStore> store;
};

TEST_F(CompanionCommands, TheCloseExchangeInEachOfItsEndings)
{
    struct Case {
        const char* name;
        bool running;
        std::string answer;
        bool mayClose;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"not running: nothing is sent", false, "", true, {"running?"}},
        {"ContinueClose: three packets in order", true, "ContinueClose", true,
         {"running?", "dont-restart", "OkToClose", "Close", "quit:Quit", "restart"}},
        {"Cancel: the project stays open", true, "Cancel", false, {"running?", "dont-restart", "OkToClose", "restart"}},
        {"an empty answer lets the project close", true, "", true, {"running?", "dont-restart", "OkToClose", "restart"}},
    };
    for (const Case& c : cases) {
        companion.calls.clear();
        companion.running = c.running;
        companion.reply = [&c](const std::string& packet) { return packet == "OkToClose" ? c.answer : std::string(); };
        EXPECT_EQ(CloseDeroraraduv(*TheProjectGelsDoc()), c.mayClose) << c.name;
        EXPECT_EQ(companion.calls, c.calls) << c.name;
    }
}

TEST_F(CompanionCommands, ClosingTheProjectWindowAsksTheCompanionFirst)
{
    // A "Cancel" keeps the project open even when the project would not ask to be saved.
    companion.running = true;
    companion.reply = [](const std::string& packet) { return packet == "OkToClose" ? "Cancel" : std::string(); };
    TheProjectGelsDoc()->SetAskOnClose(false);
    EXPECT_FALSE(TheProjectGelsDoc()->RequestClose(false));
    EXPECT_TRUE(app->IsProjectOpen());
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"running?", "dont-restart", "OkToClose", "restart"}));

    // Without the companion link RW Zerodivovav cannot be running: nothing to ask, no alert.
    companion.calls.clear();
    companion.linkStarted = false;
    Answer("always alert * -> item 1");
    EXPECT_TRUE(CloseDeroraraduv(*TheProjectGelsDoc()));
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"running?"}));
    EXPECT_TRUE(Platform::ResponderLog().empty()) << Platform::ResponderLog().front();
    companion.linkStarted = true;

    // Agreed: the companion is told to close and quit, and the project closes.
    companion.calls.clear();
    companion.reply = [](const std::string& packet) { return packet == "OkToClose" ? "ContinueClose" : std::string(); };
    EXPECT_TRUE(TheProjectGelsDoc()->RequestClose(false));
    EXPECT_EQ(companion.calls,
              (std::vector<std::string>{"running?", "dont-restart", "OkToClose", "Close", "quit:Quit", "restart"}));
}

TEST_F(CompanionCommands, TheSelectionGoesAsANewSessionThatTheProjectKeeps)
{
    // Gaps (code 16) are left out and codes become upper-case IUPAC letters: A C G gap T N R Y.
    CPersistentAlignment* read = AddRead("read 1", {1, 2, 4, 16, 8, 15, 5, 10});
    CPersistentAlignment* other = AddRead("other", ContigTest::Encode("GGGG"));
    (void)other;

    Select({});
    TheProjectGelsDoc()->HandleCommand(19692);
    EXPECT_TRUE(Asked("Please select one or more sequences and/or contigs to use with Readweaver Zerodivovav."));
    EXPECT_TRUE(companion.packets.empty());

    // The companion answers with the session id the packet names: the project records it.
    companion.reply = [](const std::string& packet) { return Read(packet).newSessionId(); };
    Select({read});
    TheProjectGelsDoc()->HandleCommand(19692);
    ASSERT_EQ(companion.packets.size(), 1u);
    const DeroraraduvLoadPacketReader packet = Read(companion.packets[0]);
    EXPECT_TRUE(packet.isLoadDataCommand());
    EXPECT_TRUE(isWellFormedSessionId(packet.newSessionId()));
    EXPECT_EQ(packet.runFolderRoot(), DeroraraduvDataFolder().utf8());
    EXPECT_TRUE(std::filesystem::is_directory(DeroraraduvDataFolder().utf8())) << "made with its parents";
    const std::vector<DeroraraduvPacketProjectItem> items = packet.selectedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "read 1");
    EXPECT_EQ(items[0].bases, "ACGTNRY");
    EXPECT_EQ(items[0].id, read->GetRecord()->GetRecordID());
    const std::string session = packet.newSessionId();
    EXPECT_EQ(Sessions(), SessionIdSet{session});
    EXPECT_TRUE(TheProjectGelsDoc()->IsChanged());

    // Any other answer leaves the sessions alone; the next packet names the known session. The
    // status notice is up while the packet travels, and for two seconds at least.
    bool noticeWhileSending = false;
    companion.reply = [&noticeWhileSending](const std::string&) {
        noticeWhileSending = IsTimedNoticeOpen();
        return std::string("cancel");
    };
    const UInt32 sent = TickCount();
    TheProjectGelsDoc()->HandleCommand(19692);
    EXPECT_TRUE(noticeWhileSending);
    EXPECT_FALSE(IsTimedNoticeOpen());
    EXPECT_GE(TickCount() - sent, 120u);
    ASSERT_EQ(companion.packets.size(), 2u);
    EXPECT_EQ(Read(companion.packets[1]).sessionIds(), std::set<std::string>{session});
    EXPECT_EQ(Sessions(), SessionIdSet{session});

    // The sessions are saved with the project.
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "sessions.rwp").string(), &spec);
    ASSERT_TRUE(SaveProject(*app, &spec, false));
    ASSERT_TRUE(CloseProject(*app, true));
    ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
    EXPECT_EQ(Sessions(), SessionIdSet{session});
    EXPECT_EQ(Read(companion.packets[1]).projectFile(), "") << "an untitled project has no file yet";
}

TEST_F(CompanionCommands, TheSizeLimitCountsTheBasesOfEveryItemWithoutGaps)
{
    static_assert(MaxHandoverBases == 15000000);
    // The limit applies to the sum over every selected item, gaps not counted.
    CPersistentAlignment* first = AddRead("first", {1, 16, 2, 4});
    CPersistentAlignment* second = AddRead("second", {8, 8, 8, 8});
    companion.reply = [](const std::string&) { return std::string(); };
    Select({first, second});
    TheProjectGelsDoc()->HandleCommand(19692);
    ASSERT_EQ(companion.packets.size(), 1u);
    std::uint64_t sent = 0;
    for (const auto& item : Read(companion.packets[0]).selectedItems())
        sent += item.bases.size();
    EXPECT_EQ(sent, 7u) << "the gap is not counted";
}

TEST_F(CompanionCommands, EachPacketOfAHandoverCarriesANewSessionIdAndOnlyTheLatestIsItsReply)
{
    const Path root = DeroraraduvDataFolder();
    DeroraraduvHandover handover(*TheProjectGelsDoc(), root, {"00000000000000aa"});
    EXPECT_FALSE(handover.IsNewSessionReply("")) << "no packet built yet";
    const std::string first = Read(handover.BuildPacket(DeroraraduvLoadPacketWriter::LoadDataCommand)).newSessionId();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_TRUE(handover.IsNewSessionReply(first));
    const DeroraraduvLoadPacketReader second = Read(handover.BuildPacket(DeroraraduvLoadPacketWriter::LoadDataCommand));
    EXPECT_NE(second.newSessionId(), first);
    EXPECT_FALSE(handover.IsNewSessionReply(first));
    EXPECT_TRUE(handover.IsNewSessionReply(second.newSessionId()));
    EXPECT_EQ(second.sessionIds(), std::set<std::string>{"00000000000000aa"});
    EXPECT_TRUE(std::filesystem::is_directory(root.utf8())) << "the run folder root is made for the packet";
}

TEST_F(CompanionCommands, DeletingSessionsKeepsTheOnesNotNamedInTheAnswer)
{
    app->GetProject()->AddDeroraraduvSession("0000000000000001");
    app->GetProject()->AddDeroraraduvSession("0000000000000002");
    app->GetProject()->AddDeroraraduvSession("0000000000000003");
    companion.reply = [](const std::string&) { return std::string("0000000000000001;0000000000000003"); };
    TheProjectGelsDoc()->HandleCommand(19696);
    ASSERT_EQ(companion.packets.size(), 1u);
    EXPECT_TRUE(Read(companion.packets[0]).isDeleteSessionsCommand());
    EXPECT_EQ(Read(companion.packets[0]).sessionIds().size(), 3u);
    EXPECT_EQ(Sessions(), SessionIdSet{"0000000000000002"});
    EXPECT_TRUE(TheProjectGelsDoc()->IsChanged());
}

TEST_F(CompanionCommands, StartingOnTheFirstFreePortOrSayingThereIsNone)
{
    companion.running = false;
    EXPECT_TRUE(EnsureDeroraraduvRunning(*TheProjectGelsDoc()));
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"running?", "find-port", "start 56841"}));
    EXPECT_EQ(TheProjectGelsDoc()->GetCompanionPort(), 56841);

    companion.calls.clear();
    EXPECT_TRUE(EnsureDeroraraduvRunning(*TheProjectGelsDoc()));
    EXPECT_EQ(companion.calls, std::vector<std::string>{"running?"}) << "running: nothing else is asked";

    companion.running = false;
    companion.port = -1;
    EXPECT_FALSE(EnsureDeroraraduvRunning(*TheProjectGelsDoc()));
    EXPECT_TRUE(Asked("There may be too many instances of Readweaver running."));
    EXPECT_EQ(TheProjectGelsDoc()->GetCompanionPort(), -1);
}

// The first command a user gives may send to RW Zerodivovav before any outside tool has run, when
// the bridge library's session is not yet started: the command starts it, as a tool command does,
// instead of being refused because it was not started.
TEST_F(CompanionCommands, SendingBeforeAnyToolRunStartsTheLinkFirst)
{
    companion.linkStarted = false;
    companion.running = false;
    companion.reply = [](const std::string& packet) { return Read(packet).newSessionId(); };
    Select({AddRead("read 1", ContigTest::Encode("ACGTAC"))});
    TheProjectGelsDoc()->HandleCommand(19692);
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"link started", "running?", "find-port", "start 56841", "packet"}));
    EXPECT_TRUE(Platform::ResponderLog().empty()) << Platform::ResponderLog().front();
    EXPECT_EQ(Sessions().size(), 1u);
}

// The sessions' folder lies in the external data home beside the outside tools' run folders, the
// home resolved as the tools resolve it: read as a plain folder preference, an unset home put the
// sessions in the Documents folder and a home that had gone away was made again.
TEST_F(CompanionCommands, TheSessionsLieInTheExternalDataHomeBesideTheToolRuns)
{
    namespace fs = std::filesystem;
    const char* const saved = std::getenv("XDG_DATA_HOME");
    const std::string savedDataHome = saved ? saved : "";
    const fs::path dataHome = folder / "data";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    struct Case {
        const char* name;
        std::string stored;
        fs::path home;
    };
    const Case cases[] = {
        {"a stored home that exists", folder.string(), folder},
        {"no stored home", "", DocumentsFolderPath().toFilesystemPath()},
        {"a stored home that has gone", (folder / "gone").string(), DocumentsFolderPath().toFilesystemPath()},
    };
    companion.reply = [](const std::string&) { return std::string("cancel"); };
    Select({AddRead("read 1", ContigTest::Encode("ACGTAC"))});
    for (const Case& c : cases) {
        ThePreferenceTable().SetPath("MRUforExternalDataHome", Path(c.stored));
        companion.packets.clear();
        TheProjectGelsDoc()->HandleCommand(19692);
        ASSERT_EQ(companion.packets.size(), 1u) << c.name;
        const fs::path root = Read(companion.packets[0]).runFolderRoot();
        EXPECT_EQ(root, c.home / "Brindle Works" / "Zerodivovav") << c.name;
        EXPECT_EQ(root.parent_path(), GetProductSupportFolder().toFilesystemPath().parent_path()) << c.name;
        EXPECT_TRUE(fs::is_directory(root)) << c.name;
    }
    EXPECT_FALSE(fs::exists(folder / "gone")) << "a home that has gone is not made again";
    if (saved)
        ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// RW Zerodivovav hands primers back through the exchange folder of its port: the monitor that
// starting it starts finds the finished file at its next pass (every 3 seconds of any wait) and
// adds the sequences with their "primer" features; a second start while it runs keeps the monitor.
TEST_F(CompanionCommands, StartingTheCompanionWatchesItsExchangeFolderForPrimers)
{
    namespace fs = std::filesystem;
    constexpr UInt32 kExchangeInterval = 180; // 3 seconds
    companion.running = false;
    companion.port = 56849;
    ASSERT_TRUE(EnsureDeroraraduvRunning(*TheProjectGelsDoc()));
    ASSERT_TRUE(TheProjectGelsDoc()->HasDataExchangeMonitor());
    const fs::path exchange = FileSystemMonitor::DataExchangeFolder(56849).toFilesystemPath();
    fs::create_directories(exchange);
    fs::permissions(exchange.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(exchange, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(exchange / "1") << ">pair1F\nACGTACGTACGTAAAC\n>pair1R\nGGTTCCAAGGTTCCAAGT\n>probe7\nACGTTTTTAC\n";
    std::ofstream(exchange / "DONE1");

    const std::int32_t before = app->GetProject()->GetRootFolder()->CountChildren();
    // The monitor's timer makes its first pass at the first wait for events, then one every 3
    // seconds of any wait.
    EventRecord event;
    (void)WaitNextEvent(0, &event, 0, nullptr);
    CPersistentAlignment* root = app->GetProject()->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), before + 3);
    EXPECT_FALSE(fs::exists(exchange / "DONE1"));
    EXPECT_FALSE(fs::exists(exchange / "1"));
    // The direction codes of the primers' names; a name ending in a digit keeps a new feature's
    // style (colour 0). Every feature lies on its item's own strand and ends on its last base.
    struct Expected {
        const char* name;
        std::int32_t end;
        std::uint8_t direction;
    };
    for (const Expected& e : {Expected{"pair1F", 15, CProjectGelsDoc::kForwardPrimerDirection},
                              Expected{"pair1R", 17, CProjectGelsDoc::kReversePrimerDirection}, Expected{"probe7", 9, 0}}) {
        CPersistentAlignment* item = nullptr;
        for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
            if (root->GetChild(index)->GetName() == e.name)
                item = root->GetChild(index);
        ASSERT_NE(item, nullptr) << e.name;
        const CFeatureList::Features features = item->GetFeatureList()->GetAllFeatures();
        ASSERT_EQ(features.size(), 1u) << e.name;
        EXPECT_EQ(features[0]->GetKeyName(), "primer") << e.name;
        EXPECT_EQ(features[0]->GetName(), e.name);
        EXPECT_EQ(features[0]->GetStart(false), 0) << e.name;
        EXPECT_EQ(features[0]->GetEnd(false), e.end) << e.name;
        EXPECT_EQ(features[0]->GetColor(), e.direction) << e.name;
        EXPECT_FALSE(features[0]->IsComplement()) << e.name;
        EXPECT_GT(item->GetSelectionStamp(), 0) << e.name << " is selected";
    }

    // A file that is no sequence file adds nothing and says nothing.
    std::ofstream(exchange / "2") << "not a sequence\x01\x02";
    std::ofstream(exchange / "DONE2");
    (void)WaitNextEvent(0, &event, kExchangeInterval - 1, nullptr);
    EXPECT_TRUE(fs::exists(exchange / "DONE2")) << "not before 3 seconds";
    (void)WaitNextEvent(0, &event, 2, nullptr);
    EXPECT_EQ(root->CountChildren(), before + 3);
    EXPECT_FALSE(fs::exists(exchange / "DONE2"));

    companion.calls.clear();
    EXPECT_TRUE(EnsureDeroraraduvRunning(*TheProjectGelsDoc()));
    EXPECT_TRUE(TheProjectGelsDoc()->HasDataExchangeMonitor()) << "running: the monitor stays";
    TheProjectGelsDoc()->StopDataExchangeMonitor();
    EXPECT_FALSE(fs::exists(exchange)) << "the monitor takes its folder with it";
}

} // namespace

// The RNA-Seq hand-over: a cancelled chooser starts nothing and sends nothing; a chosen file starts
// RW Zerodivovav on the first free port and sends "RnaSeq", a line break and the path, no more.
TEST_F(CompanionCommands, TheRnaSeqHandOverSendsTheChosenFileOnly)
{
    companion.running = false;
    Answer("open dialog -> cancel\nalways alert * -> item 1\n");
    TheProjectGelsDoc()->HandleCommand(100361);
    EXPECT_TRUE(companion.calls.empty()) << companion.calls.front();

    const std::filesystem::path diff = folder / "gene_exp.diff";
    std::ofstream(diff) << "test_id\n";
    Answer("open dialog -> " + diff.string() + "\nalways alert * -> item 1\n");
    TheProjectGelsDoc()->HandleCommand(100361);
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"running?", "find-port", "start 56841",
                                                         "send 56841:RnaSeq\n" + diff.string()}));
}
