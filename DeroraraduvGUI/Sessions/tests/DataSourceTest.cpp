// Session data sources: their stored files, FASTA output, identity, and the session's list of them.
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "DeroraraduvGUI/Sessions/DataSourceVector.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "DeroraraduvGUI/Sessions/PrimerPairRange.h"

#include "TemporaryFolder.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace {


// An individual source writes its bases without a header line, so for it this gives plain text
// such as "ACGT".
std::string fastaOf(DataSource& source)
{
    std::ostringstream text;
    source.writeFasta(text);
    return text.str();
}

class DataSourceTest : public ::testing::Test {
protected:
    TemporaryFolder temporary;
    SharedSessionLocations locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
};

TEST_F(DataSourceTest, IndividualSourceStoresItsBasesAndReopensFromThem)
{
    // The last argument is the project item's number. It names the stored file, 123.txt, and
    // decides whether two sources are the same.
    auto source = DeroraraduvDataSource::create(locations, "ACGTN", "Frag 1", 123);
    EXPECT_EQ(fileText(locations->dataSourcesFolder() + "/123.txt"), "ACGTN");
    EXPECT_EQ(source->sequenceCount(), 5u);
    EXPECT_EQ(source->recordTag(), "CNXNI");

    // A reopened source reads its file up to the first line feed.
    std::ofstream(locations->dataSourcesFolder() + "/123.txt") << "ACGT\nrest";
    // The record carries the source id, name, base count and the item number as text, but no
    // bases. Those come from 123.txt, which now holds "ACGT" before its line feed.
    auto reopened = DeroraraduvDataSource::createFromRecord(4, "Frag 1", 4, "123", locations);
    EXPECT_EQ(reopened->id(), 4);
    EXPECT_EQ(fastaOf(*reopened), "ACGT");
    const std::string location = reopened->location();
    EXPECT_EQ(fs::path(location).parent_path().filename(), "Temp");
    EXPECT_EQ(fileText(location), "ACGT");
    // Asking again gives the same path, not a second temporary file.
    EXPECT_EQ(reopened->location(), location);

    // An item number must be digits throughout: "12a" is refused, not read as 12.
    EXPECT_THROW(DeroraraduvDataSource::createFromRecord(1, "x", 1, "12a", locations), std::exception);
}

TEST_F(DataSourceTest, SameProjectItemIsTheSameSourceWhateverItsName)
{
    auto first = DeroraraduvDataSource::create(locations, "AC", "one", 7);
    SharedDataSource second = DeroraraduvDataSource::create(locations, "AC", "two", 7);
    SharedDataSource other = DeroraraduvDataSource::create(locations, "AC", "one", 8);
    EXPECT_TRUE(first->sameSourceAs(second));
    EXPECT_FALSE(first->sameSourceAs(other));
    // A source of another kind compares unequal and does not throw.
    EXPECT_FALSE(first->sameSourceAs(std::make_shared<EmptyDataSource>()));
}

TEST_F(DataSourceTest, GroupWritesSafeNamesAndRenamesIntoANewFile)
{
    // In the file the blank and the bar in "a b|c" become underscores, and lines end in CR LF,
    // unlike the bare text of an individual source.
    auto group = DeroraraduvGroupDataSource::create(locations, { { 1, "a b|c", "ACGT" }, { 2, "d", "GG" } }, "Group 1");
    EXPECT_EQ(group->recordTag(), "CNXNG");
    EXPECT_EQ(group->sequenceCount(), 2u);
    EXPECT_EQ(group->groupId().size(), 19u);
    const std::string first = group->location();
    EXPECT_EQ(fileText(first), ">a_b_c\r\nACGT\r\n>d\r\nGG\r\n");

    // No sequence has the number 99, so nothing changes and the written file stays current.
    group->renameSequence(99, "nobody");
    EXPECT_EQ(group->location(), first);

    // A real rename leads to a new path. A path obtained earlier therefore does not stand for the
    // renamed sequences, and location() must be asked again.
    group->renameSequence(2, "renamed");
    const std::string second = group->location();
    EXPECT_NE(second, first);
    EXPECT_EQ(fileText(second), ">a_b_c\r\nACGT\r\n>renamed\r\nGG\r\n");

    auto reopened = DeroraraduvGroupDataSource::createFromRecord(3, "Group 1", 2, group->groupId(), locations);
    // The reopened group is given only its group id, so finding "renamed" shows that the rename
    // reached the stored data and not just the object in memory.
    EXPECT_EQ(reopened->sequences()[1].name, "renamed");
    // A group id shaped like a path is refused with an exception.
    EXPECT_THROW(DeroraraduvGroupDataSource::createFromRecord(3, "g", 2, "../../etc", locations), std::exception);
}

TEST(DataSourceVector, IdsOnlyGrow)
{
    DataSourceVector sources;
    // These get ids 0, 1 and 2. Adding id 7 moves the next id to 8, which the following add()
    // takes, so the next is 9.
    for (int i = 0; i < 3; ++i)
        sources.add(std::make_shared<EmptyDataSource>());
    EXPECT_EQ(sources.at(2)->id(), 2);
    sources.addWithId(std::make_shared<EmptyDataSource>(), 7);
    sources.add(std::make_shared<EmptyDataSource>());
    EXPECT_EQ(sources.at(4)->id(), 8);
    // An explicit id below the next one is accepted but does not lower the counter, so it stays at
    // 9.
    sources.addWithId(std::make_shared<EmptyDataSource>(), 3);
    EXPECT_EQ(sources.nextId(), 9);
    // erase() and at() take positions, not ids. After the first entry goes, the source with id 1
    // moves to position 0 and keeps its id.
    sources.erase(0);
    EXPECT_EQ(sources.at(0)->id(), 1);
    EXPECT_THROW(sources.at(10), std::out_of_range);
}

TEST_F(DataSourceTest, PacketItemsBecomeSources)
{
    // The writer gives narrow text and the reader takes wide text, hence widen() between them.
    // Using both here also checks that they agree on the packet's layout.
    const std::string packet = DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::LoadDataCommand, "/r",
        "0123456789abcdef", {}, "p.rwp", { { 5, "five", "ACGT" }, { 6, "six", "GG" } });
    const DeroraraduvLoadPacketReader reader(DeroraraduvPacket::widen(packet));

    const auto grouped = buildGroupedSessionSources(locations, reader, "Group 1");
    ASSERT_EQ(grouped->size(), 1u);
    EXPECT_EQ(grouped->at(0)->name(), "Group 1");

    // Item 5 is put into the session beforehand, so only item 6 of the packet is new.
    DataSourceVector current;
    current.add(DeroraraduvDataSource::create(locations, "ACGT", "five", 5));
    const auto individual = buildIndividualSessionSources(locations, reader, current);
    ASSERT_EQ(individual->size(), 1u); // item 5 is already in the session
    EXPECT_EQ(individual->at(0)->name(), "six");
    // Names are compared whole: the beginning of a name is not a match.
    EXPECT_FALSE(current.containsName("fiv"));
    EXPECT_TRUE(current.containsName("five"));

    const DeroraraduvLoadPacketReader empty(DeroraraduvPacket::widen(DeroraraduvLoadPacketWriter::write(
        DeroraraduvLoadPacketWriter::LoadDataCommand, "/r", "0123456789abcdef", {}, "p.rwp", {})));
    // A packet without items gives no group at all, not a group with nothing in it.
    EXPECT_TRUE(buildGroupedSessionSources(locations, empty, "Group 2")->empty());
    EXPECT_TRUE(buildIndividualSessionSources(locations, empty, current)->empty());
}

TEST(EmptyDataSource, HasNoSequencesAndIsNeverStored)
{
    EmptyDataSource empty;
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.hasSequences());
    EXPECT_EQ(empty.recordTag(), "None");
}

TEST(PrimerPairRange, PositionOrderAndDescriptions)
{
    PrimerPairRange pair;
    EXPECT_FALSE(pair.isValid());
    // A primer pair's reverse primer runs backwards, so its start, 300, is above its end, 281. The
    // pair spans from the forward start, 100, to the reverse start, 300.
    pair.setForwardStart(100);
    pair.setForwardEnd(119);
    pair.setReverseStart(300);
    pair.setReverseEnd(281);
    pair.setNumber(2);
    EXPECT_TRUE(pair.isValid());
    EXPECT_EQ(pair.start(), 100);
    EXPECT_EQ(pair.end(), 300);
    EXPECT_EQ(pair.htmlDescription(), "<b>Primer 2</b><br/><table><tr>  <td>Forward:</td><td>100..119 Tm  GC  Seq </td></tr><tr>  "
                                      "<td>Reverse:</td><td>300..281 Tm  GC  Seq </td></tr></table>");
    // With the reverse primer running upwards the pair is invalid, and an invalid pair describes
    // itself as empty text.
    pair.setReverseStart(281);
    pair.setReverseEnd(300);
    EXPECT_FALSE(pair.isValid());
    EXPECT_EQ(pair.htmlDescription(), "");

    // A search range takes its reverse bounds in ascending order: the same 281 and 300 that made
    // the pair invalid are valid here.
    PrimerSearchRange search;
    search.setForwardStart(100);
    search.setForwardEnd(119);
    search.setReverseStart(281);
    search.setReverseEnd(300);
    EXPECT_TRUE(search.isValid());

    PrimerPairRange onlyStart;
    // One bound alone is enough for a valid range; the others stay unset.
    onlyStart.setForwardStart(5);
    EXPECT_TRUE(onlyStart.isValid());
    // Setting 0 clears the bound, so it reads back as no value and not as position zero.
    onlyStart.setForwardStart(0);
    EXPECT_FALSE(onlyStart.forwardStart().has_value());
}

} // namespace
