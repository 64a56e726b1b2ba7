// What the project window sends RW Zerodivovav: the load packet (an INI text: the command, where
// the session folders are, the project, the new session's id, the items to load as a text archive
// and the project's known session ids), and the project's set of session ids with its text form
// (ids joined with ';'), kept in the root item's attribute "DeroraraduvSessionsAttribute".
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct DeroraraduvPacketProjectItem {
    std::int32_t itemId = 0;
    std::string name;
    std::string bases; // upper-case IUPAC letters, no gaps

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & itemId & name & bases;
    }
};

// The item's bases as the packet carries them: "-ACMGRSVTWYHKDBN" by the low four bits of each
// code, every '-' removed.
std::string PacketBases(const std::vector<std::uint8_t>& codes);

class DeroraraduvSessionIds {
public:
    // Split at every ';' (adjacent ones count as one); pieces before a leading or after a trailing
    // ';' are empty ids.
    static DeroraraduvSessionIds FromText(const std::string& text);
    std::string Text() const;
    DeroraraduvSessionIds Add(const std::string& id);
    void Remove(const std::string& text);
    const std::set<std::string>& Ids() const { return fIds; }
    bool empty() const { return fIds.empty(); }

private:
    std::set<std::string> fIds;
};

class DeroraraduvLoadPacketWriter {
public:
    enum SessionPacketCommand : std::int32_t { kLoadData = 0, kThirdCommand = 1, kDeleteSessions = 2 };
    // The packet text: section Session (PacketCommand, RunFolderRoot, NewSessionId, SessionIds),
    // then section LoadData (ProjectFile, SelectedItems).
    static std::string write(SessionPacketCommand command, const std::string& runFolderRoot, const std::string& projectFile,
                             const std::string& newSessionId, const std::vector<DeroraraduvPacketProjectItem>& items,
                             const DeroraraduvSessionIds& sessionIds);
};
