// Reading and writing the load packet and its item archive.
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"

#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "Utilities/TextArchive.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <cctype>
#include <sstream>

namespace {

// Walks the archive text after its header the way Boost's reader will, checking that every count
// and string length fits the bytes that are left. Throws ItemArchiveError naming the byte offset.
class ItemArchiveBoundsCheck {
public:
    ItemArchiveBoundsCheck(const std::string& text, std::size_t position) : text(text), position(position) {}

    void run()
    {
        number("list tracking flag");
        number("list class version");
        const std::uint64_t count = number("item count");
        number("item version");
        // Every item takes at least six bytes ("0 0  0 " less its trailing space): a count beyond
        // that is a lie, and is refused before anything is reserved for it.
        if (count > (text.size() - position) / 6)
            fail("item count " + std::to_string(count) + " is more than the archive can hold");
        if (count > 0) {
            number("item tracking flag");
            number("item class version");
        }
        for (std::uint64_t item = 0; item < count; ++item) {
            signedNumber("item id");
            string("item name");
            string("item bases");
        }
    }

private:
    void skipSpace()
    {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
    }

    std::uint64_t digits(const char* what)
    {
        const std::size_t start = position;
        std::uint64_t value = 0;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
            if (value > (UINT64_MAX - 9) / 10)
                fail(std::string(what) + " is too large");
            value = value * 10 + std::uint64_t(text[position] - '0');
            ++position;
        }
        if (position == start)
            fail(std::string("expected ") + what);
        return value;
    }

    std::uint64_t number(const char* what)
    {
        skipSpace();
        return digits(what);
    }

    void signedNumber(const char* what)
    {
        skipSpace();
        if (position < text.size() && (text[position] == '-' || text[position] == '+'))
            ++position;
        if (digits(what) > std::uint64_t(INT32_MAX) + 1)
            fail(std::string(what) + " does not fit 32 bits");
    }

    void string(const char* what)
    {
        const std::uint64_t length = number(what);
        // An empty last string has no separating character: the INI reader trims the value's end.
        if (length == 0 && position >= text.size())
            return;
        ++position; // the one separating character Boost skips
        if (position > text.size() || length > text.size() - position)
            fail(std::string(what) + " of " + std::to_string(length) + " bytes runs past the end of the archive");
        position += std::size_t(length);
    }

    [[noreturn]] void fail(const std::string& message)
    {
        throw ItemArchiveError("item archive: " + message + " at byte " + std::to_string(position));
    }

    const std::string& text;
    std::size_t position;
};

} // namespace

std::string writeItemArchive(const std::vector<DeroraraduvPacketProjectItem>& items)
{
    std::ostringstream stream;
    {
        HXUtilities::TextOutputArchive archive(stream);
        archive << items;
    }
    // Boost ends the archive with a line feed; inside the INI value it would end the line early and
    // the reader trims it away anyway, so the archive is one line without it.
    std::string text = stream.str();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::vector<DeroraraduvPacketProjectItem> readItemArchive(const std::string& archive)
{
    std::istringstream stream(archive);
    try {
        HXUtilities::readTextArchiveHeader(stream);
    } catch (const HXUtilities::TextArchiveHeaderError& error) {
        throw ItemArchiveError(std::string("item archive: ") + error.what());
    }
    const std::streamoff afterHeader = stream.tellg();
    ItemArchiveBoundsCheck(archive, afterHeader < 0 ? archive.size() : std::size_t(afterHeader)).run();

    std::vector<DeroraraduvPacketProjectItem> items;
    try {
        std::istringstream input(archive);
        HXUtilities::TextInputArchive reader(input);
        reader >> items;
    } catch (const std::exception& error) {
        throw ItemArchiveError(std::string("item archive: ") + error.what());
    }
    return items;
}

std::string DeroraraduvLoadPacketWriter::write(SessionPacketCommand command, const std::string& runFolderRoot,
    const std::string& newSessionId, const std::set<std::string>& sessionIds, const std::string& projectFile,
    const std::vector<DeroraraduvPacketProjectItem>& items)
{
    std::string joinedIds;
    for (const auto& id : sessionIds) {
        if (!joinedIds.empty())
            joinedIds += ':';
        joinedIds += id;
    }
    // Put in the order the original writer puts them; the INI writer keeps insertion order per section.
    boost::property_tree::ptree tree;
    tree.put("Session.PacketCommand", std::to_string(int(command)));
    tree.put("Session.RunFolderRoot", runFolderRoot);
    tree.put("LoadData.ProjectFile", projectFile);
    tree.put("Session.NewSessionId", newSessionId);
    tree.put("LoadData.SelectedItems", writeItemArchive(items));
    tree.put("Session.SessionIds", joinedIds);
    std::ostringstream stream;
    boost::property_tree::write_ini(stream, tree);
    return stream.str();
}

DeroraraduvLoadPacketReader::DeroraraduvLoadPacketReader(const std::wstring& packet)
{
    std::wistringstream stream(packet);
    try {
        boost::property_tree::read_ini(stream, tree);
    } catch (const boost::property_tree::ini_parser_error& error) {
        throw LoadPacketFormatError("the packet is not a valid INI text: " + error.message() + " on line "
            + std::to_string(error.line()));
    }
}

std::string DeroraraduvLoadPacketReader::value(const wchar_t* path) const
{
    return DeroraraduvPacket::narrow(tree.get<std::wstring>(path, std::wstring()));
}

std::string DeroraraduvLoadPacketReader::runFolderRoot() const { return value(L"Session.RunFolderRoot"); }
std::string DeroraraduvLoadPacketReader::newSessionId() const { return value(L"Session.NewSessionId"); }
std::string DeroraraduvLoadPacketReader::projectFile() const { return value(L"LoadData.ProjectFile"); }

std::set<std::string> DeroraraduvLoadPacketReader::sessionIds() const
{
    const std::string ids = value(L"Session.SessionIds");
    std::set<std::string> result;
    if (ids.empty())
        return result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = ids.find(':', start);
        result.insert(ids.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return result;
}

std::vector<DeroraraduvPacketProjectItem> DeroraraduvLoadPacketReader::selectedItems() const
{
    const std::string archive = value(L"LoadData.SelectedItems");
    if (archive.empty())
        return {};
    return readItemArchive(archive);
}

bool DeroraraduvLoadPacketReader::isPacketCommand(SessionPacketCommand command) const
{
    std::wostringstream decimal;
    decimal << int(command);
    return tree.get<std::wstring>(L"Session.PacketCommand", std::wstring()) == decimal.str();
}

bool isWellFormedSessionId(const std::string& id)
{
    if (id.size() != 16)
        return false;
    for (unsigned char c : id) {
        if (!std::isxdigit(c))
            return false;
    }
    return true;
}
