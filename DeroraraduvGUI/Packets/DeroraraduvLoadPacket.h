// The load packet: the INI text with which the main application asks RW Zerodivovav to open, extend or
// delete search sessions, and the item archive inside it.
//
// The text, exactly as the writer makes it (every line ends in one line feed, the last included):
//   [Session]
//   PacketCommand=<0 load data, 1 open session, 2 delete sessions>
//   RunFolderRoot=<folder holding one folder per session>
//   NewSessionId=<16 lower-case hexadecimal digits>
//   SessionIds=<the project's session ids joined by ":">
//   [LoadData]
//   ProjectFile=<project file name, no folder>
//   SelectedItems=<item archive>
// The item archive is one line: "22 serialization::archive 9", then Boost's text archive of a vector of
// DeroraraduvPacketProjectItem (id, name, bases): "22 serialization::archive 9 0 0 1 0 0 0 123 6 Frag 1 4 ACGT".
// Values are sent unescaped, so a name holding a line feed breaks the INI text (the reader then fails).
//
// The reader takes the packet as wide text, one character per byte (PacketFrame.h), and gives every
// value back as the bytes that were sent. Such a text is parsed as the bytes it stands for, into a
// tree of 8-bit text: the INI rules (lines at line feeds, trimming of the classic locale's white
// space, which is ASCII only for bytes and for characters up to U+00FF alike) give the same values
// at a quarter of the memory. A text with a character above U+00FF (typed into the manual packet
// dialog, never sent over the link) is parsed wide, as it stands, and narrowed value by value.
// Missing keys read as empty values. Errors:
//   LoadPacketFormatError    the INI text breaks the INI rules (duplicate section or key, a line
//                            without "=", a section without "]")
//   ItemArchiveError         the item archive is damaged: wrong header, a newer archive version, a
//                            number that does not parse, a count or length beyond the bytes present
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct DeroraraduvPacketProjectItem {
    std::int32_t id = 0;
    std::string name;
    std::string bases;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive& id& name& bases;
    }
    friend bool operator==(const DeroraraduvPacketProjectItem&, const DeroraraduvPacketProjectItem&) = default;
};

class LoadPacketFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ItemArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The archive text of the item list, header included.
std::string writeItemArchive(const std::vector<DeroraraduvPacketProjectItem>& items);
// The items of an archive text; ItemArchiveError when it is damaged. The text is checked against its
// own length before Boost decodes it, so no count or length in it can make the reader allocate more
// than the text could hold.
std::vector<DeroraraduvPacketProjectItem> readItemArchive(const std::string& archive);

class DeroraraduvLoadPacketWriter {
public:
    enum SessionPacketCommand { LoadDataCommand = 0, OpenSessionCommand = 1, DeleteSessionsCommand = 2 };

    // The packet text (8-bit) as the main application sends it.
    static std::string write(SessionPacketCommand command, const std::string& runFolderRoot,
        const std::string& newSessionId, const std::set<std::string>& sessionIds, const std::string& projectFile,
        const std::vector<DeroraraduvPacketProjectItem>& items);
};

class DeroraraduvLoadPacketReader {
public:
    enum SessionPacketCommand { LoadDataCommand = 0, OpenSessionCommand = 1, DeleteSessionsCommand = 2 };

    // Parses the whole text; LoadPacketFormatError when it breaks the INI rules.
    explicit DeroraraduvLoadPacketReader(const std::wstring& packet);

    std::string runFolderRoot() const;
    std::string newSessionId() const;
    std::string projectFile() const;
    // The session ids cut at every ":" (empty pieces included); the empty set for an empty value.
    std::set<std::string> sessionIds() const;
    // The items, decoded afresh on every call; empty when the key is missing or empty.
    std::vector<DeroraraduvPacketProjectItem> selectedItems() const;

    // The command value equals the decimal text of command exactly ("00" and "+0" are not 0).
    bool isPacketCommand(SessionPacketCommand command) const;
    bool isLoadDataCommand() const { return isPacketCommand(LoadDataCommand); }
    bool isDeleteSessionsCommand() const { return isPacketCommand(DeleteSessionsCommand); }

private:
    std::string value(const char* path) const;

    boost::property_tree::ptree tree;
    // Only for a text with characters above U+00FF; tree is then empty.
    std::optional<boost::property_tree::wptree> wideTree;
};

// True for a session id as the main application makes them: exactly 16 hexadecimal digits. Ids from
// packets name folders that are created and deleted, so nothing else (no "..", no "/") is accepted.
bool isWellFormedSessionId(const std::string& id);
