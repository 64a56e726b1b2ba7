// The project window's side of RW Zerodivovav: starting it on demand on the first free port of
// 56840 to 56850, the close exchange before the project closes, and the packets that send the
// selection, open a session and delete the project's sessions. The link itself (the bridge
// library) is behind CompanionLink, so the exchange can be driven without the program. Starting
// RW Zerodivovav also starts the project window's data-exchange monitor, through which it hands
// primers back (CProjectGelsDoc::ImportPrimersFromDeroraraduv).
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CPersistentAlignment;
class CProjectGelsDoc;
struct DeroraraduvPacketProjectItem;

namespace ProjectWindowCommands {

// The most bases one hand-over may carry, over all its items.
constexpr std::uint64_t MaxHandoverBases = 15000000;

class CompanionLink {
public:
    virtual ~CompanionLink() = default;
    // The bridge library's session with CorvantServer, started when it is not yet: every checked
    // call of the link reports a session that was never started as its failure, and the program
    // starts that session on its first outside-tool command, not when it starts up.
    virtual void StartLinkIfNotStarted() = 0;
    virtual bool IsRunning() = 0;
    virtual void SetDontRestart() = 0;
    virtual void SetRestart() = 0;
    virtual std::int32_t FindPort() = 0;
    virtual void Start(std::int32_t port) = 0;
    virtual std::string SendWithResponse(const std::string& packet, std::int32_t port) = 0;
    virtual void Quit(const std::string& packet, std::int32_t port) = 0;
    // Sends one packet and expects no answer; by default through the bridge library.
    virtual void SendWithoutResponse(const std::string& packet, std::int32_t port);
    // While set, the link's checks leave a lost CorvantServer session aside: RW Zerodivovav is
    // reached without CorvantServer, and the quit that the loss forces must still end it.
    virtual void SetCorvantServerLossIgnored(bool ignored) { (void)ignored; }
};
// Null goes back to the bridge library.
void SetCompanionLinkForTests(CompanionLink* link);

// The external-data home folder joined with "Brindle Works" and "Zerodivovav".
Path DeroraraduvDataFolder();
// One exchange of the project window with RW Zerodivovav: the selected contigs and sequences as
// packet items, and the packet that carries them under a new session id. The run folder root is
// the caller's and must outlive the record.
class DeroraraduvHandover {
public:
    DeroraraduvHandover(CProjectGelsDoc& document, const Path& runFolderRoot, std::set<std::string> sessionIds);
    ~DeroraraduvHandover();
    DeroraraduvHandover(const DeroraraduvHandover&) = delete;
    DeroraraduvHandover& operator=(const DeroraraduvHandover&) = delete;

    // The selected contigs and sequences in the window's order as the items; without any, the
    // alert and false.
    bool CollectSelection();
    // The item's record id, its name and its kept bases as upper-case IUPAC letters, gaps left out.
    DeroraraduvPacketProjectItem ItemFor(CPersistentAlignment& item) const;
    // The packet of the command (load into a new session, open a session, delete sessions) under a
    // new session id, the run folder root made first.
    std::string BuildPacket(int command);
    bool IsNewSessionReply(const std::string& reply) const { return !newSessionId_.empty() && reply == newSessionId_; }
    std::uint64_t TotalBases() const;
    const std::vector<DeroraraduvPacketProjectItem>& Items() const { return items_; }

private:
    CProjectGelsDoc& document_;
    const Path& runFolderRoot_;
    std::set<std::string> sessionIds_;
    std::string newSessionId_;
    std::vector<DeroraraduvPacketProjectItem> items_;
};

bool EnsureDeroraraduvRunning(CProjectGelsDoc& document);
// False only when RW Zerodivovav answered "Cancel" to the close question.
bool CloseDeroraraduv(CProjectGelsDoc& document);
void SendSelectionToDeroraraduv(CProjectGelsDoc& document);  // 19692
// Starts RW Zerodivovav when needed and sends it the packet without waiting for an answer;
// nothing is sent when it cannot be started. Bridge failures pass to the caller.
void SendToDeroraraduvWithoutResponse(CProjectGelsDoc& document, const std::string& packet);
void SendEmptyPacketCommandOne(CProjectGelsDoc& document);   // 19695
void DeleteDeroraraduvSessions(CProjectGelsDoc& document);   // 19696

} // namespace ProjectWindowCommands
