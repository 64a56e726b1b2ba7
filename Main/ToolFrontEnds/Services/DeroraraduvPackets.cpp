/*
 * Builds the load packet text and converts the set of session ids to and from its stored text. Ids
 * are split on the way in and kept in an ordered set, so duplicates collapse and both text forms
 * come out sorted. The writer gathers every value in one property tree and prints it as INI at the
 * end. Nothing here keeps state between calls except the id set inside its own object.
 */
#include "Main/ToolFrontEnds/Services/DeroraraduvPackets.h"

#include "Utilities/TextArchive.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <sstream>

namespace {

// Empty text gives no pieces at all, not one empty piece. "a;;b" gives a and b, while ";a" gives
// an empty piece and then a.
std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t separator = text.find(';', start);
        pieces.push_back(text.substr(start, separator == std::string::npos ? std::string::npos : separator - start));
        if (separator == std::string::npos)
            break;
        start = separator + 1;
        // Adjacent separators count as one, unless the run ends the text.
        while (start < text.size() && text[start] == ';')
            ++start;
    }
    return pieces;
}

} // namespace

std::string PacketBases(const std::vector<std::uint8_t>& codes)
{
    // The order is fixed by the codes: bit 1 is A, 2 is C, 4 is G and 8 is T, and each letter
    // names its set of bits. Code 0x15 is masked to 5, A or G, and gives R.
    static const char kLetters[] = "-ACMGRSVTWYHKDBN";
    std::string bases;
    for (std::uint8_t code : codes) {
        const char letter = kLetters[code & 0x0F];
        if (letter != '-')
            bases.push_back(letter);
    }
    return bases;
}

DeroraraduvSessionIds DeroraraduvSessionIds::FromText(const std::string& text)
{
    DeroraraduvSessionIds ids;
    for (std::string& piece : Pieces(text))
        ids.fIds.insert(std::move(piece));
    return ids;
}

std::string DeroraraduvSessionIds::Text() const
{
    std::string text;
    for (const std::string& id : fIds) {
        if (&id != &*fIds.begin())
            text += ';';
        text += id;
    }
    return text;
}

DeroraraduvSessionIds DeroraraduvSessionIds::Add(const std::string& id)
{
    fIds.insert(id);
    return *this;
}

void DeroraraduvSessionIds::Remove(const std::string& text)
{
    // The text may name several ids; those not in the set are passed over.
    for (const std::string& piece : Pieces(text))
        fIds.erase(piece);
}

std::string DeroraraduvLoadPacketWriter::write(SessionPacketCommand command, const std::string& runFolderRoot,
                                               const std::string& projectFile, const std::string& newSessionId,
                                               const std::vector<DeroraraduvPacketProjectItem>& items,
                                               const DeroraraduvSessionIds& sessionIds)
{
    boost::property_tree::ptree tree;
    // The part before the dot becomes the INI section, created by its first put, so Session is
    // printed before LoadData.
    tree.put("Session.PacketCommand", std::int32_t(command));
    tree.put("Session.RunFolderRoot", runFolderRoot);
    tree.put("LoadData.ProjectFile", projectFile);
    tree.put("Session.NewSessionId", newSessionId);
    std::ostringstream archiveText;
    {
        HXUtilities::TextOutputArchive archive(archiveText);
        archive << items;
        // Taken before the archive closes: its closing line feed is not part of the value.
        tree.put("LoadData.SelectedItems", archiveText.str());
    }
    // The packet joins the ids with ':', unlike Text(), which uses ';'.
    std::string joined;
    bool first = true;
    for (const std::string& id : sessionIds.Ids()) {
        if (!first)
            joined += ':';
        joined += id;
        first = false;
    }
    tree.put("Session.SessionIds", joined);
    std::ostringstream packet;
    boost::property_tree::write_ini(packet, tree);
    return packet.str();
}
