// The project window's side of RW Zerodivovav: starting it on demand on the first free port of
// 56840 to 56850, the close exchange before the project closes, and the packets that send the
// selection, open a session and delete the project's sessions. The link itself (the bridge
// library) is behind CompanionLink, so the exchange can be driven without the program. Starting
// RW Zerodivovav also starts the project window's data-exchange monitor, through which it hands
// primers back (CProjectGelsDoc::ImportPrimersFromDeroraraduv).
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <string>
#include <vector>

class CPersistentAlignment;
class CProjectGelsDoc;
struct DeroraraduvPacketProjectItem;

namespace ProjectWindowCommands {

// The most bases one send may carry.
constexpr std::uint64_t kMostBasesForDeroraraduv = 15000000;
// True when packet items of that many bases in all may be sent.
constexpr bool FitsInOneSend(std::uint64_t bases) { return bases <= kMostBasesForDeroraraduv; }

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
};
// Null goes back to the bridge library.
void SetCompanionLinkForTests(CompanionLink* link);

// The external-data home folder joined with "Brindle Works" and "Zerodivovav".
Path DeroraraduvDataFolder();
// The item's kept bases as upper-case IUPAC letters, gaps left out.
std::string PacketBasesOf(CPersistentAlignment& item);
// The selected contigs and fragments as packet items.
std::vector<DeroraraduvPacketProjectItem> PacketItemsOfSelection(CProjectGelsDoc& document);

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
