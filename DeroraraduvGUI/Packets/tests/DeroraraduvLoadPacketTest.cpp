// The load packet's text and its item archive: the exact text the writer makes, what the reader gives
// back for the packets the main application sends, and how damaged packets fail.
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"

#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <gtest/gtest.h>

using DeroraraduvPacket::widen;

namespace {

DeroraraduvLoadPacketReader readerOf(const std::string& bytes) { return DeroraraduvLoadPacketReader(widen(bytes)); }

std::string packetWith(const std::string& command, const std::string& ids, const std::string& archive)
{
    return "[Session]\nPacketCommand=" + command + "\nRunFolderRoot=/runs\nNewSessionId=00112233aabbccdd\nSessionIds="
        + ids + "\n[LoadData]\nProjectFile=My.rwp\nSelectedItems=" + archive + "\n";
}

const std::string emptyArchive = "22 serialization::archive 9 0 0 0 0";

TEST(ItemArchive, ExactTextOfTheExamples)
{
    EXPECT_EQ(writeItemArchive({}), emptyArchive);
    EXPECT_EQ(writeItemArchive({ { 123, "Frag 1", "ACGT" } }), "22 serialization::archive 9 0 0 1 0 0 0 123 6 Frag 1 4 ACGT");
    EXPECT_EQ(writeItemArchive({ { -4, "", "A" } }), "22 serialization::archive 9 0 0 1 0 0 0 -4 0  1 A");
}

TEST(ItemArchive, NamesWithBlanksAndHighBytesComeBackByteForByte)
{
    const std::vector<DeroraraduvPacketProjectItem> items { { 1, "a b\xe9\r", "ACGTN" }, { 2, "", "" }, { -7, "x", "RYKM" } };
    EXPECT_EQ(readItemArchive(writeItemArchive(items)), items);
}

TEST(ItemArchive, DamagedArchivesFailWithTheirOwnError)
{
    struct Case {
        const char* name;
        std::string archive;
    };
    const Case cases[] = {
        { "newer archive version", "22 serialization::archive 10 0 0 0 0" },
        { "Boost's own version", "22 serialization::archive 18 0 0 0 0" },
        { "wrong signature", "21 serialization::archiv 9 0 0 0 0" },
        { "number that does not parse", "22 serialization::archive 9 0 0 x 0" },
        { "text ends early", "22 serialization::archive 9 0 0 1 0 0 0 123 6 Fra" },
        { "count beyond the text", "22 serialization::archive 9 0 0 4000000000 0 0 0 1 0  0 " },
        { "count beyond 64 bits", "22 serialization::archive 9 0 0 99999999999999999999999 0" },
        { "name length beyond the text", "22 serialization::archive 9 0 0 1 0 0 0 1 99999999999 x 1 A" },
        // Tracking puts object ids between the fields, where the length check no longer follows the
        // reader: a fuzzed tracked archive once asked for a 28 GB string.
        { "tracked list", "22 serialization::archive 9 1 0 1 0 0 0 0 123 6 Frag 1 4 ACGT" },
        { "tracked item", "22 serialization::archive 9 0 0 1 0 1 0 0 123 6 Frag 1 4 ACGT" },
        { "id beyond 32 bits", "22 serialization::archive 9 0 0 1 0 0 0 99999999999 1 x 1 A" },
    };
    for (const auto& c : cases)
        EXPECT_THROW(readItemArchive(c.archive), ItemArchiveError) << c.name;
}

TEST(LoadPacketWriter, WritesTheEightLinesInOrder)
{
    const std::string packet = DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::DeleteSessionsCommand,
        "/home/u/Brindle Works/Zerodivovav", "0123456789abcdef", { "b", "a" }, "My.rwp", {});
    EXPECT_EQ(packet,
        "[Session]\nPacketCommand=2\nRunFolderRoot=/home/u/Brindle Works/Zerodivovav\nNewSessionId=0123456789abcdef\n"
        "SessionIds=a:b\n[LoadData]\nProjectFile=My.rwp\nSelectedItems="
            + emptyArchive + "\n");
}

TEST(LoadPacketReader, DeletePacketAsTheMainApplicationWritesIt)
{
    const auto reader = readerOf(packetWith("2", "a:b", emptyArchive));
    EXPECT_TRUE(reader.isDeleteSessionsCommand());
    EXPECT_FALSE(reader.isLoadDataCommand());
    EXPECT_EQ(reader.sessionIds(), (std::set<std::string> { "a", "b" }));
    EXPECT_TRUE(reader.selectedItems().empty());
    EXPECT_EQ(reader.runFolderRoot(), "/runs");
    EXPECT_EQ(reader.newSessionId(), "00112233aabbccdd");
    EXPECT_EQ(reader.projectFile(), "My.rwp");

    const auto load = readerOf(packetWith("0", "a:b", emptyArchive));
    EXPECT_TRUE(load.isLoadDataCommand());
    EXPECT_TRUE(load.selectedItems().empty());
}

TEST(LoadPacketReader, SessionIdsAreCutAtEveryColon)
{
    struct Case {
        const char* ids;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        { "", {} },
        { "b:a:b", { "a", "b" } },
        { "a::b", { "", "a", "b" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(readerOf(packetWith("0", c.ids, emptyArchive)).sessionIds(), c.expected) << c.ids;
}

TEST(LoadPacketReader, CommandMatchesOnlyItsExactDecimalText)
{
    struct Case {
        const char* value;
        bool load;
        bool remove;
    };
    const Case cases[] = { { "0", true, false }, { "2", false, true }, { "00", false, false }, { "+0", false, false },
        { "1", false, false }, { "x", false, false }, { " 0 ", true, false } };
    for (const auto& c : cases) {
        const auto reader = readerOf(packetWith(c.value, "", emptyArchive));
        EXPECT_EQ(reader.isLoadDataCommand(), c.load) << c.value;
        EXPECT_EQ(reader.isDeleteSessionsCommand(), c.remove) << c.value;
    }
    const auto noCommand = readerOf("[Session]\nRunFolderRoot=/r\n");
    EXPECT_FALSE(noCommand.isLoadDataCommand());
    EXPECT_FALSE(noCommand.isDeleteSessionsCommand());
}

TEST(LoadPacketReader, MissingKeysAndSectionsReadEmpty)
{
    const auto reader = readerOf("[Session]\nPacketCommand=0\n");
    EXPECT_EQ(reader.projectFile(), "");
    EXPECT_EQ(reader.runFolderRoot(), "");
    EXPECT_TRUE(reader.sessionIds().empty());
    EXPECT_TRUE(reader.selectedItems().empty());
}

TEST(LoadPacketReader, ValuesKeepFurtherEqualsSignsHighBytesAndCrLfEndings)
{
    const auto reader = readerOf("[Session]\r\nRunFolderRoot=/a=b/\xc3\xa9t\xe9\r\nPacketCommand=0\r\n");
    EXPECT_EQ(reader.runFolderRoot(), "/a=b/\xc3\xa9t\xe9");
    EXPECT_TRUE(reader.isLoadDataCommand());
}

// The reader parses the bytes a packet stands for; trimming must still be that of the wide text,
// which takes only ASCII white space off a value's ends, whatever the byte.
TEST(LoadPacketReader, EveryByteAtAValuesEndsIsTrimmedOnlyWhenItIsAsciiWhiteSpace)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\n')
            continue;
        const std::string b(1, char(byte));
        const bool white = byte == ' ' || byte == '\t' || byte == '\r' || byte == '\v' || byte == '\f';
        const auto reader = readerOf("[Session]\nRunFolderRoot=" + b + "x" + b + "\nPacketCommand=" + b + "2" + b + "\n");
        EXPECT_EQ(reader.runFolderRoot(), white ? "x" : b + "x" + b) << "byte " << byte;
        EXPECT_EQ(reader.isDeleteSessionsCommand(), white) << "byte " << byte;
    }
}

// Text typed into the manual packet dialog may hold characters above U+00FF: they are not folded
// into bytes before the INI rules see them (U+010A is no line end, U+0130 is no "0").
TEST(LoadPacketReader, CharactersAboveTheByteRangeAreParsedAsTheyStand)
{
    const DeroraraduvLoadPacketReader reader(L"[Session]\nPacketCommand=\u0130\nRunFolderRoot=/r\u010Ax\n[LoadData]\nProjectFile=p\u0100.rwp\n");
    EXPECT_FALSE(reader.isLoadDataCommand());
    EXPECT_EQ(reader.runFolderRoot(), "/r\nx") << "narrowed value by value, as the link's packets are";
    EXPECT_EQ(reader.projectFile(), std::string("p\0.rwp", 6));
    EXPECT_TRUE(reader.selectedItems().empty());
    EXPECT_THROW(DeroraraduvLoadPacketReader(L"[Session]\nA\u0100=1\nA\u0100=2\n"), LoadPacketFormatError);
}

TEST(LoadPacketReader, ItemsComeBackInOrderByteForByte)
{
    // The last item without bases: its archive ends in "0", the INI reader having trimmed the blank after it.
    const std::vector<DeroraraduvPacketProjectItem> items { { 5, "Frag \xe9", "ACGT" }, { 9, "", "NNN" }, { 11, "empty", "" } };
    const std::string packet = DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::LoadDataCommand, "/r",
        "0123456789abcdef", {}, "p.rwp", items);
    EXPECT_EQ(readerOf(packet).selectedItems(), items);
}

TEST(LoadPacketReader, BrokenIniTextIsAFormatError)
{
    struct Case {
        const char* name;
        std::string packet;
    };
    const Case cases[] = {
        { "section twice", "[Session]\nA=1\n[Session]\nB=2\n" },
        { "key twice", "[Session]\nNewSessionId=a\nNewSessionId=b\n" },
        { "line without equals", "[Session]\nPacketCommand\n" },
        { "line starting with equals", "[Session]\n=0\n" },
        { "unmatched bracket", "[Session\nA=1\n" },
        // A name holding a line feed splits the archive over two lines; the second has no "=".
        { "line feed in an item name", packetWith("0", "", "22 serialization::archive 9 0 0 1 0 0 0 1 3 a\nb 1 A") },
    };
    for (const auto& c : cases)
        EXPECT_THROW(readerOf(c.packet), LoadPacketFormatError) << c.name;
}

TEST(LoadPacketReader, UndecodableItemListIsAnArchiveError)
{
    const auto reader = readerOf(packetWith("0", "", "22 serialization::archive 10 0 0 0 0"));
    EXPECT_THROW(reader.selectedItems(), ItemArchiveError);
}

TEST(SessionIds, OnlySixteenHexadecimalDigitsAreWellFormed)
{
    EXPECT_TRUE(isWellFormedSessionId("0123456789abcdef"));
    EXPECT_TRUE(isWellFormedSessionId("0123456789ABCDEF"));
    for (const char* bad : { "", "0123456789abcde", "0123456789abcdef0", "../../etc/passw", "0123456789abcdeg", "01234567/9abcdef" })
        EXPECT_FALSE(isWellFormedSessionId(bad)) << bad;
}

} // namespace
