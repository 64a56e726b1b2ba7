// The load packet read back with the libraries RW Zerodivovav reads it with (the INI reader and a
// text archive), and the session ids' text form.
#include "Main/ToolFrontEnds/Services/DeroraraduvPackets.h"

#include "Utilities/TextArchive.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(DeroraraduvPackets, TheLoadPacketReadsBackWithSessionFirst)
{
    // The names contain brackets and a blank, characters that could upset an INI file or a text
    // archive, and they have to come back unchanged.
    const std::vector<DeroraraduvPacketProjectItem> items = {{7, "Contig[0001]", "ACGTN"}, {9, "read 2", "GGA"}};
    DeroraraduvSessionIds ids;
    ids.Add("b2");
    ids.Add("a1");
    const std::string packet =
        DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::kLoadData, "/runs", "p.rwp", "00ff", items, ids);
    EXPECT_EQ(packet.substr(0, packet.find('\n')), "[Session]");
    // Added as b2, a1 but written sorted. The packet joins the ids with a colon, whereas Text()
    // joins them with a semicolon.
    EXPECT_NE(packet.find("SessionIds=a1:b2\n"), std::string::npos) << packet;
    // An INI key belongs to the section header before it, so the new id has to stand ahead of
    // [LoadData] to count as part of the session.
    EXPECT_LT(packet.find("NewSessionId=00ff"), packet.find("[LoadData]"));

    std::istringstream in(packet);
    boost::property_tree::ptree tree;
    boost::property_tree::read_ini(in, tree);
    EXPECT_EQ(tree.get<int>("Session.PacketCommand"), 0);
    EXPECT_EQ(tree.get<std::string>("Session.RunFolderRoot"), "/runs");
    EXPECT_EQ(tree.get<std::string>("LoadData.ProjectFile"), "p.rwp");
    // The items are a text archive stored as a single INI value: the INI reader gives back the
    // string, and the archive is then read from it.
    std::istringstream archiveText(tree.get<std::string>("LoadData.SelectedItems"));
    HXUtilities::TextInputArchive archive(archiveText);
    std::vector<DeroraraduvPacketProjectItem> read;
    archive >> read;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].itemId, 9);
    EXPECT_EQ(read[1].name, "read 2");
    EXPECT_EQ(read[0].bases, "ACGTN");
}

TEST(DeroraraduvPackets, NoKnownSessionsGiveAnEmptyValue)
{
    const std::string packet = DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::kDeleteSessions, "/r", "p", "id", {},
                                                                  DeroraraduvSessionIds());
    // With no ids the key is still written, with nothing after the equals sign. The command is
    // written as a number: 2 here, 0 for kLoadData.
    EXPECT_NE(packet.find("SessionIds=\n"), std::string::npos) << packet;
    EXPECT_NE(packet.find("PacketCommand=2\n"), std::string::npos);
}

TEST(DeroraraduvPackets, BasesAreLettersWithoutGaps)
{
    // Seven codes give six letters: 1, 2, 4 and 8 are A, C, G and T, 15 is N, and 16 is the gap
    // that is dropped. 0x81 comes out as A like 1, so its high bit does not change the letter.
    EXPECT_EQ(PacketBases({1, 2, 16, 4, 8, 15, 0x81}), "ACGTNA");
}

TEST(DeroraraduvSessionIdsText, SplitJoinAddAndRemove)
{
    EXPECT_TRUE(DeroraraduvSessionIds::FromText("").empty());
    EXPECT_EQ(DeroraraduvSessionIds::FromText("b;;a").Text(), "a;b") << "two separators make no empty id";
    EXPECT_EQ(DeroraraduvSessionIds::FromText(";a").Text(), ";a") << "a leading separator leaves one empty id";
    // A trailing separator also leaves one empty id, which sorts before "a" and so moves to the
    // front of the text.
    EXPECT_EQ(DeroraraduvSessionIds::FromText("a;").Text(), ";a");
    DeroraraduvSessionIds ids;
    // "c" is added twice and kept once, and the text is sorted whatever the order of adding.
    for (const char* id : {"c", "a", "c", "b"})
        ids.Add(id);
    EXPECT_EQ(ids.Text(), "a;b;c");
    EXPECT_EQ(ids.Add("d").Text(), "a;b;c;d") << "Add answers the set it made";
    // Remove takes a joined list in any order; "z" is not in the set and is passed over.
    ids.Remove("c;a;z");
    EXPECT_EQ(ids.Text(), "b;d") << "exactly the listed ids go";
}

} // namespace
