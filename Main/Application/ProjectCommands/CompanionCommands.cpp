// RW Zerodivovav from the project window: starting it on demand, the close exchange, sending the
// selected sequences and contigs as a new session, the empty packet of command 1, and deleting the
// project's sessions. The project keeps its session ids in its root item.
#include "Main/Application/ProjectCommands/CompanionCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/Path.h"
#include "Main/Translation/Dialogs/TextAlert.h"

#include "Main/Application/ProjectImports.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Framework/CApplication.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Platform/DateTimeUtils.h"

#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"

#include <filesystem>
#include <random>
#include <sstream>

namespace ProjectWindowCommands {

namespace {

// The link the program uses: the bridge library's exports, each call checked for the failure
// code it leaves.
class BridgeCompanionLink : public CompanionLink {
public:
    // A launch that fails is left in the session state, which the next checked call raises.
    void StartLinkIfNotStarted() override { BridgeStartIfNotStarted(); }
    bool IsRunning() override
    {
        BeginBridgeCall();
        const bool running = BridgeIsDeroraraduvRunning();
        Check();
        return running;
    }
    void SetDontRestart() override
    {
        BeginBridgeCall();
        BridgeSetDontRestartDeroraraduv();
        Check();
    }
    void SetRestart() override
    {
        BeginBridgeCall();
        BridgeSetRestartDeroraraduv();
        Check();
    }
    std::int32_t FindPort() override
    {
        BeginBridgeCall();
        const std::int32_t port = BridgeFindAvailableDeroraraduvPort();
        Check();
        return port;
    }
    void Start(std::int32_t port) override
    {
        BeginBridgeCall();
        BridgeStartDeroraraduv(port);
        Check();
    }
    std::string SendWithResponse(const std::string& packet, std::int32_t port) override
    {
        BeginBridgeCall();
        std::string reply = BridgeSendToDeroraraduvWithResponse(packet, port);
        Check();
        return reply;
    }
    void Quit(const std::string& packet, std::int32_t port) override
    {
        BeginBridgeCall();
        BridgeQuitDeroraraduv(packet, port);
        Check();
    }
    void SetCorvantServerLossIgnored(bool ignored) override { corvantServerLossIgnored_ = ignored; }

private:
    void Check() const
    {
        if (!corvantServerLossIgnored_) {
            CheckBridgeCall();
            return;
        }
        try {
            CheckBridgeCall();
        } catch (const SocketCommFailure&) {
            // The lost session is raised before the operation's own code, which is still stored:
            // that one decides.
            ThrowVxrExceptionForCode(BridgeLastOperationFailure());
        }
    }

    bool corvantServerLossIgnored_ = false;
};

CompanionLink*& LinkSlot()
{
    static CompanionLink* link = nullptr;
    return link;
}

CompanionLink& Link()
{
    static BridgeCompanionLink bridge;
    return LinkSlot() ? *LinkSlot() : bridge;
}

void ShowBridgeFailure(const VXRException& error)
{
    ShowBridgeFailureAlert(error, "Readweaver");
}

std::string NewSessionId()
{
    static std::mt19937_64 random{std::random_device{}()};
    std::ostringstream text;
    text << std::hex;
    for (int digit = 0; digit < 16; ++digit)
        text << (random() & 0xF);
    return text.str();
}

std::set<std::string> ProjectSessions()
{
    const SessionIdSet sessions = CurrentProject().GetDeroraraduvSessions();
    return std::set<std::string>(sessions.begin(), sessions.end());
}

std::string ProjectFileName()
{
    const std::string path = TheGelApp() ? ProjectFilePath(*TheGelApp()) : std::string();
    return std::filesystem::path(path).filename().string();
}

// The status notice 5005 while a packet is on its way to the companion: kept up at least two
// seconds, so that it is read rather than flashed, and closed before any failure is shown.
class StatusNotice {
public:
    StatusNotice() { (void)ShowTimedNotice(5005); }
    ~StatusNotice() { CloseTimedNotice(120); }
    StatusNotice(const StatusNotice&) = delete;
    StatusNotice& operator=(const StatusNotice&) = delete;
};

} // namespace

void CompanionLink::SendWithoutResponse(const std::string& packet, std::int32_t port)
{
    BeginBridgeCall();
    BridgeSendToDeroraraduvWithoutResponse(packet, port);
    CheckBridgeCall();
}

void SendToDeroraraduvWithoutResponse(CProjectGelsDoc& document, const std::string& packet)
{
    if (!EnsureDeroraraduvRunning(document))
        return;
    Link().SendWithoutResponse(packet, document.GetCompanionPort());
}

void SetCompanionLinkForTests(CompanionLink* link)
{
    LinkSlot() = link;
}

Path DeroraraduvDataFolder()
{
    // The home as the outside tools resolve it, so that the sessions lie beside the tools' run
    // folders: read as a plain folder preference, an unset home put them in the Documents folder
    // and a home that had gone away was made again, both away from every other run.
    return GetMakerFolder() / "Zerodivovav";
}

DeroraraduvHandover::DeroraraduvHandover(CProjectGelsDoc& document, const Path& runFolderRoot,
                                         std::set<std::string> sessionIds)
    : document_(document), runFolderRoot_(runFolderRoot), sessionIds_(std::move(sessionIds))
{
}

DeroraraduvHandover::~DeroraraduvHandover() = default;

bool DeroraraduvHandover::CollectSelection()
{
    items_.clear();
    for (const auto& item : SelectedItems(document_))
        if (item->IsContig() || item->GetData()->IsFragment())
            items_.push_back(ItemFor(*item));
    if (!items_.empty())
        return true;
    ShowTextAlert("Please select one or more sequences and/or contigs to use with Readweaver Zerodivovav.");
    return false;
}

DeroraraduvPacketProjectItem DeroraraduvHandover::ItemFor(CPersistentAlignment& item) const
{
    static const char kLetters[] = "-ACMGRSVTWYHKDBN";
    DeroraraduvPacketProjectItem packetItem;
    packetItem.id = item.GetRecord()->GetRecordID();
    packetItem.name = item.GetName();
    for (std::uint8_t code : item.GetData()->GetKeptBases()) {
        const char letter = kLetters[code & 0x0F];
        if (letter != '-')
            packetItem.bases += letter;
    }
    return packetItem;
}

std::string DeroraraduvHandover::BuildPacket(int command)
{
    newSessionId_ = NewSessionId();
    std::error_code ignored;
    std::filesystem::create_directories(runFolderRoot_.utf8(), ignored);
    return DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::SessionPacketCommand(command),
                                              runFolderRoot_.utf8(), newSessionId_, sessionIds_, ProjectFileName(), items_);
}

std::uint64_t DeroraraduvHandover::TotalBases() const
{
    std::uint64_t bases = 0;
    for (const auto& item : items_)
        bases += item.bases.size();
    return bases;
}

bool EnsureDeroraraduvRunning(CProjectGelsDoc& document)
{
    try {
        CompanionLink& link = Link();
        // Sending to RW Zerodivovav may be the first thing a user does with outside programs
        // (Project > Send to RW Zerodivovav right after opening a project): without this every
        // send was refused with "CorvantServer has not been started".
        link.StartLinkIfNotStarted();
        if (link.IsRunning())
            return true;
        const std::int32_t port = link.FindPort();
        document.SetCompanionPort(port);
        if (port == -1) {
            ShowMessageAlertString("There may be too many instances of Readweaver running.  Please call Brindle Works "
                                   "Technical Support at " RW_SUPPORT_TELEPHONE " and tell us what it is you are trying "
                                   "to do.");
            return false;
        }
        link.Start(port);
        document.StartDataExchangeMonitor();
        return true;
    } catch (const VXRException& error) {
        ShowBridgeFailure(error);
        return false;
    }
}

bool CloseDeroraraduv(CProjectGelsDoc& document)
{
    CompanionLink& link = Link();
    std::string reply;
    const auto exchange = [&]() {
        try {
            if (!link.IsRunning())
                return false;
        } catch (const NotStarted&) {
            // RW Zerodivovav is only ever started through the companion link: without the link
            // there is nothing to ask, and every close of the project would otherwise alert.
            return false;
        }
        link.SetDontRestart();
        reply = link.SendWithResponse("OkToClose", document.GetCompanionPort());
        if (reply == "ContinueClose") {
            (void)link.SendWithResponse("Close", document.GetCompanionPort());
            link.Quit("Quit", document.GetCompanionPort());
        }
        link.SetRestart();
        return true;
    };
    try {
        try {
            if (!exchange())
                return true;
        } catch (const SocketCommFailure& lost) {
            // CorvantServer has gone: the person is told, and the quit that the loss
            // queues closes the project here. RW Zerodivovav does not depend on CorvantServer, so
            // the close exchange with it still runs, as on an ordinary quit; it would otherwise
            // outlive Readweaver with its windows on the screen.
            ShowBridgeFailure(lost);
            link.SetCorvantServerLossIgnored(true);
            try {
                reply.clear();
                const bool asked = exchange();
                link.SetCorvantServerLossIgnored(false);
                if (!asked)
                    return true;
            } catch (...) {
                link.SetCorvantServerLossIgnored(false);
                throw;
            }
        }
    } catch (const VXRException& error) {
        // Restarting is switched on again on this path too, so a later command can still start
        // RW Zerodivovav when it has gone.
        try {
            link.SetRestart();
        } catch (const VXRException&) {
        }
        ShowBridgeFailure(error);
        return true;
    }
    return reply != "Cancel";
}

void SendSelectionToDeroraraduv(CProjectGelsDoc& document)
{
    if (!EnsureDeroraraduvRunning(document))
        return;
    const Path runFolderRoot = DeroraraduvDataFolder();
    DeroraraduvHandover handover(document, runFolderRoot, ProjectSessions());
    if (!handover.CollectSelection())
        return;
    if (handover.TotalBases() > MaxHandoverBases) {
        ShowTextAlert("Your selection is too large to send to Zerodivovav. Please select a smaller set.");
        return;
    }
    try {
        std::string reply;
        {
            StatusNotice notice;
            reply = Link().SendWithResponse(handover.BuildPacket(DeroraraduvLoadPacketWriter::LoadDataCommand),
                                            document.GetCompanionPort());
        }
        if (handover.IsNewSessionReply(reply)) {
            CurrentProject().AddDeroraraduvSession(reply);
            MarkProjectModified(&CurrentProjectRoot(), 1);
        }
    } catch (const VXRException& error) {
        ShowBridgeFailure(error);
    }
}

void SendEmptyPacketCommandOne(CProjectGelsDoc& document)
{
    if (!EnsureDeroraraduvRunning(document))
        return;
    try {
        const Path runFolderRoot = DeroraraduvDataFolder();
        DeroraraduvHandover handover(document, runFolderRoot, ProjectSessions());
        (void)Link().SendWithResponse(handover.BuildPacket(DeroraraduvLoadPacketWriter::OpenSessionCommand),
                                      document.GetCompanionPort());
    } catch (const VXRException& error) {
        ShowBridgeFailure(error);
    }
}

void DeleteDeroraraduvSessions(CProjectGelsDoc& document)
{
    if (!EnsureDeroraraduvRunning(document))
        return;
    try {
        std::string reply;
        {
            StatusNotice notice;
            const Path runFolderRoot = DeroraraduvDataFolder();
            DeroraraduvHandover handover(document, runFolderRoot, ProjectSessions());
            reply = Link().SendWithResponse(handover.BuildPacket(DeroraraduvLoadPacketWriter::DeleteSessionsCommand),
                                            document.GetCompanionPort());
        }
        std::vector<std::string> deleted;
        std::istringstream pieces(reply);
        for (std::string id; std::getline(pieces, id, ';');)
            if (!id.empty())
                deleted.push_back(id);
        if (!deleted.empty()) {
            CurrentProject().RemoveDeroraraduvSessions(deleted);
            MarkProjectModified(&CurrentProjectRoot(), 1);
        }
    } catch (const VXRException& error) {
        ShowBridgeFailure(error);
    }
}

} // namespace ProjectWindowCommands

// ---- the data-exchange monitor

// A pass over the exchange folder every 3 seconds, from the monitor's event-loop timer: also
// while a modal window of Readweaver (a tool's dialog, an alert) is up.
void CProjectGelsDoc::StartDataExchangeMonitor()
{
    StopDataExchangeMonitor();
    exchangeMonitor_ = new FileSystemMonitor(gApplication, companionPort_,
                                             [this](const Path& file) { ImportPrimersFromDeroraraduv(file); });
    exchangeMonitor_->StartTimer(3);
}

void CProjectGelsDoc::StopDataExchangeMonitor()
{
    if (!exchangeMonitor_)
        return;
    exchangeMonitor_->StopTimer();
    delete exchangeMonitor_;
    exchangeMonitor_ = nullptr;
}

void CProjectGelsDoc::ImportPrimersFromDeroraraduv(const Path& dataFile)
{
    try {
        CProject& project = CurrentProject();
        HXCounted<CPersistentAlignment> batch = HXCounted<CPersistentAlignment>::Adopt(project.NewFolder(false));
        if (!batch || ImportFileInto(static_cast<FSSpec>(dataFile), *batch, FOUR_CHAR_CODE("PRSN")) != 0 || batch->CountChildren() == 0)
            return;
        if (!project.CheckCapacity(batch->CountChildren()))
            return;
        for (std::int32_t index = 1; index <= batch->CountChildren(); ++index) {
            CPersistentAlignment* item = batch->GetChild(index);
            CFeatureList* features = item ? item->GetFeatureList() : nullptr;
            if (!features)
                continue;
            const std::string name = item->GetName();
            const std::int32_t length = item->GetData()->GetLength(false);
            HXCounted<CFeature> primer = features->NewFeature();
            primer->SetName(name);
            primer->SetStart(0, false);
            // Feature ends are inclusive: the last base is the item's length - 1.
            primer->SetEnd(std::max(length - 1, 0), false);
            primer->SetKeyByName("primer");
            // The direction is the code in the low three bits of the feature's style, which draw
            // it: 3 (green) for a forward primer, 2 (red) for a reverse one. The item holds the
            // primer as it reads, so the feature stays on the item's own strand; a name ending in
            // neither letter keeps a new feature's style.
            if (!name.empty() && name.back() == 'F')
                primer->SetColor(kForwardPrimerDirection);
            else if (!name.empty() && name.back() == 'R')
                primer->SetColor(kReversePrimerDirection);
            item->Touch(nullptr);
        }
        if (HasTheGelApp())
            FinishFileBatch(*TheGelApp(), batch);
    } catch (...) {
        // A file that cannot be read adds nothing and says nothing; the companion wrote it.
    }
}
