// Reading and writing the load packet and its item archive.
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"

#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "Utilities/TextArchive.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <streambuf>

namespace {

// Reads bytes held elsewhere in place. Seeking is offered only as far as the archive reader's
// tellg needs it (the position in the bytes).
class ByteViewStreamBuffer : public std::streambuf {
public:
    explicit ByteViewStreamBuffer(const std::string& bytes)
    {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        const off_type base = direction == std::ios_base::beg ? 0
            : direction == std::ios_base::cur                 ? off_type(gptr() - eback())
                                                              : off_type(egptr() - eback());
        const off_type target = base + offset;
        if (target < 0 || target > off_type(egptr() - eback()))
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }
};

// Reads a wide text that holds one character per byte as those bytes, a block at a time, so that no
// 8-bit copy of the whole text is made.
class NarrowingStreamBuffer : public std::streambuf {
public:
    explicit NarrowingStreamBuffer(const std::wstring& text) : text(text) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (position >= text.size())
            return traits_type::eof();
        const std::size_t count = std::min(block.size(), text.size() - position);
        for (std::size_t index = 0; index < count; ++index)
            block[index] = char(static_cast<unsigned char>(text[position + index]));
        position += count;
        setg(block.data(), block.data(), block.data() + count);
        return traits_type::to_int_type(*gptr());
    }

private:
    const std::wstring& text;
    std::size_t position = 0;
    std::array<char, 64 * 1024> block {};
};

bool holdsOnlyBytes(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t character) { return std::uint32_t(character) <= 0xFFu; });
}

template <class Stream, class Tree>
void readIniText(Stream& stream, Tree& tree)
{
    try {
        boost::property_tree::read_ini(stream, tree);
    } catch (const boost::property_tree::ini_parser_error& error) {
        throw LoadPacketFormatError("the packet is not a valid INI text: " + error.message() + " on line "
            + std::to_string(error.line()));
    }
}

// Walks the archive text after its header the way Boost's reader will, checking that every count
// and string length fits the bytes that are left. Throws ItemArchiveError naming the byte offset.
class ItemArchiveBoundsCheck {
public:
    ItemArchiveBoundsCheck(const std::string& text, std::size_t position) : text(text), position(position) {}

    void run()
    {
        // A tracking flag of 1 would make Boost read an object id before each object, which this
        // walk does not follow; the writer never tracks these classes, so it is refused.
        untrackedFlag("list tracking flag");
        number("list class version");
        const std::uint64_t count = number("item count");
        number("item version");
        // Every item takes at least six bytes ("0 0  0 " less its trailing space): a count beyond
        // that is a lie, and is refused before anything is reserved for it.
        if (count > (text.size() - position) / 6)
            fail("item count " + std::to_string(count) + " is more than the archive can hold");
        if (count > 0) {
            untrackedFlag("item tracking flag");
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

    void untrackedFlag(const char* what)
    {
        if (number(what) != 0)
            fail(std::string(what) + " must be 0");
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
    // Both passes read the text in place: it may hold 15 M bases.
    ByteViewStreamBuffer headerBuffer(archive);
    std::istream stream(&headerBuffer);
    try {
        HXUtilities::readTextArchiveHeader(stream);
    } catch (const HXUtilities::TextArchiveHeaderError& error) {
        throw ItemArchiveError(std::string("item archive: ") + error.what());
    }
    const std::streamoff afterHeader = stream.tellg();
    ItemArchiveBoundsCheck(archive, afterHeader < 0 ? archive.size() : std::size_t(afterHeader)).run();

    std::vector<DeroraraduvPacketProjectItem> items;
    try {
        ByteViewStreamBuffer buffer(archive);
        std::istream input(&buffer);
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
    if (holdsOnlyBytes(packet)) {
        NarrowingStreamBuffer buffer(packet);
        std::istream stream(&buffer);
        readIniText(stream, tree);
    } else {
        std::wistringstream stream(packet);
        readIniText(stream, wideTree.emplace());
    }
}

std::string DeroraraduvLoadPacketReader::value(const char* path) const
{
    if (wideTree) {
        const std::string bytes(path);
        return DeroraraduvPacket::narrow(wideTree->get<std::wstring>(std::wstring(bytes.begin(), bytes.end()), std::wstring()));
    }
    return tree.get<std::string>(path, std::string());
}

std::string DeroraraduvLoadPacketReader::runFolderRoot() const { return value("Session.RunFolderRoot"); }
std::string DeroraraduvLoadPacketReader::newSessionId() const { return value("Session.NewSessionId"); }
std::string DeroraraduvLoadPacketReader::projectFile() const { return value("LoadData.ProjectFile"); }

std::set<std::string> DeroraraduvLoadPacketReader::sessionIds() const
{
    const std::string ids = value("Session.SessionIds");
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
    if (wideTree) {
        const std::string archive = value("LoadData.SelectedItems");
        return archive.empty() ? std::vector<DeroraraduvPacketProjectItem>() : readItemArchive(archive);
    }
    // Decoded from the tree's own text, not from a copy of it.
    const auto archive = tree.get_child_optional("LoadData.SelectedItems");
    if (!archive || archive->data().empty())
        return {};
    return readItemArchive(archive->data());
}

bool DeroraraduvLoadPacketReader::isPacketCommand(SessionPacketCommand command) const
{
    std::wostringstream decimal;
    decimal << int(command);
    if (wideTree)
        return wideTree->get<std::wstring>(L"Session.PacketCommand", std::wstring()) == decimal.str();
    return DeroraraduvPacket::widen(tree.get<std::string>("Session.PacketCommand", std::string())) == decimal.str();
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
