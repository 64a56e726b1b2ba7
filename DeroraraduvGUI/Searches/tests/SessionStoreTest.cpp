// Sessions: the session file (the exact twelve lines, escapes, reopening with stored ids and finished
// jobs, damaged files), the summary reader and listing, the channel factories with their
// ChannelSettings.ini (against a frozen file), and the channel collection.
#include "DeroraraduvGUI/Searches/SessionStore.h"

#include "DeroraraduvGUI/Searches/SearchChannels.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include "../../Sessions/tests/TemporaryFolder.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace fs = boost::filesystem;

namespace {


// The tests save sessions into a temporary folder and read them back in two ways:
// SessionFile::readFile or read rebuilds a whole session, while the SessionFile constructor reads
// a summary with its own idea of what is valid. Data sources are the rows and channels the
// columns; a job's id joins the channel id and the source id, as in "0_5". That id ties the
// finished jobs in the file to their cells, so many checks are about ids that survive removal,
// insertion and reopening. The later tests cover the channel settings, which live in a separate
// ini file.
const std::string sessionId = "00112233445566aa";

// Each test gets a fresh folder, with the locations built from its path; temporary therefore has
// to be declared before locations.
class SessionStoreTest : public ::testing::Test {
protected:
    // Any type other than "Grouped" gives an individual session. The new record is not valid yet,
    // because isValid becomes true only once a session file can be read, and nothing has been
    // saved at this point.
    SharedDeroraraduvSession newSession(const char* type, const std::string& name = "My run")
    {
        const auto record = std::string(type) == "Grouped" ? SessionFile::newGrouped(locations, name, sessionId)
                                                           : SessionFile::newIndividual(locations, name, sessionId);
        EXPECT_FALSE(record->isValid());
        return DeroraraduvSession::fromSessionFile(*record, locations);
    }

    TemporaryFolder temporary;
    SharedSessionLocations locations = SessionLocations::forSession(temporary.path(), sessionId);
};

TEST_F(SessionStoreTest, GroupedSessionFileIsTheTwelveLines)
{
    auto session = newSession("Grouped");
    ASSERT_TRUE(session);
    // Asking for a name uses up a number: the first call gives "Group 1" and moves the counter to
    // 2, which is the value expected in the file below.
    const std::string groupName = session->nextDataSourceName("Group");
    EXPECT_EQ(groupName, "Group 1");
    std::vector<IndividualSequenceInGroup> members;
    for (int i = 0; i < 12; ++i)
        members.push_back({ i, "s" + std::to_string(i), "ACGT" });
    const auto group = DeroraraduvGroupDataSource::create(locations, members, groupName);
    session->addDataSource(group);
    // Only the first channel's job is finished, so the file lists 0_0 alone and the second channel
    // must come back as Queued.
    session->channels()->channel(0).jobAt(0)->state = BasicDeroraraduvService::Done;
    ASSERT_TRUE(SessionFile::save(*session));
    EXPECT_EQ(fileText(locations->sessionFilePath()),
        "Version|1\nSession\n\tID|" + sessionId + "\n\tName|My run\n\tType|Grouped\nData Source Name Counter|2\n"
            "Data Source Id Counter|1\nData Sources|1\n\tCNXNG|0|Group 1|12|" + group->groupId() + "\nChannels Id Counter|2\n"
            "Finished Jobs|1\n\t0_0\n");

    const auto reopened = SessionFile::readFile(locations, locations->sessionFilePath());
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->descriptor()->isGrouped());
    EXPECT_EQ(reopened->channels()->channelCount(), 2u);
    // Done does not come back as Done: a finished job listed in the file is reopened as
    // DoneRestored.
    EXPECT_EQ(reopened->channels()->serviceAt(0, 0)->state.load(), BasicDeroraraduvService::DoneRestored);
    EXPECT_EQ(reopened->channels()->serviceAt(0, 1)->state.load(), BasicDeroraraduvService::Queued);
    EXPECT_EQ(reopened->dataSourceNameCounter(), 2u);
    EXPECT_EQ(reopened->channels()->nextChannelId(), 2);

    const SessionFile summary(locations);
    EXPECT_TRUE(summary.isValid());
    EXPECT_EQ(summary.dataSourceCount(), 1u);
    EXPECT_EQ(summary.finishedJobs(), (std::vector<std::string> { "0_0" }));
    // The summary does not split a record fully: everything after the row number stays together in
    // rest.
    EXPECT_EQ(summary.dataSources()[0]->rest, "Group 1|12|" + group->groupId());
}

TEST_F(SessionStoreTest, NamesAreEscapedAndIdsSurviveRemovals)
{
    auto session = newSession("Individual", "x|y");
    for (int item = 0; item < 6; ++item)
        session->addDataSource(DeroraraduvDataSource::create(locations, "ACGT", item == 0 ? "a|b:c" : "n" + std::to_string(item), item));
    // Rows 1, 3 and 4 removed: the ids left are 0, 2 and 5.
    for (unsigned row : { 4u, 3u, 1u }) {
        session->dataSources()->erase(row);
        // The channels keep one job per row, so a row taken from the data sources must also leave
        // every channel, or jobs and sources no longer line up.
        session->channels()->removeRowFromAll(row);
    }
    ASSERT_TRUE(SessionFile::save(*session));
    const std::string text = fileText(locations->sessionFilePath());
    // The session name is written with its bar as it is, while the name of a data source is
    // escaped, since more fields follow it on the line.
    EXPECT_NE(text.find("\tName|x|y\n"), std::string::npos);
    EXPECT_NE(text.find("\tCNXNI|0|a_##7C##_b_##3A##_c|4|0\n"), std::string::npos);

    const auto reopened = SessionFile::readFile(locations, locations->sessionFilePath());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->descriptor()->name(), "x|y");
    ASSERT_EQ(reopened->dataSources()->size(), 3u);
    EXPECT_EQ(reopened->dataSources()->at(0)->name(), "a|b:c");
    EXPECT_EQ(reopened->dataSources()->at(2)->id(), 5);
    // The source asks for id 77 but gets 6, the number after the highest stored id 5. Counting the
    // three rows would give 3 instead. Ids must not repeat, because the job ids are built from
    // them.
    reopened->addDataSource(DeroraraduvDataSource::create(locations, "A", "new", 77));
    EXPECT_EQ(reopened->dataSources()->at(3)->id(), 6);
    // Row 2 holds source 5, so its job is 0_5: the stored id counts, not the row.
    EXPECT_EQ(reopened->channels()->serviceAt(2, 0)->jobIdText(), "0_5");
}

TEST_F(SessionStoreTest, LineBreaksInNamesDoNotBreakTheFile)
{
    // The file is read line by line, so a raw break in a name would cut its line in two. Both the
    // session name and the source name must return with the same break characters, including the
    // carriage return.
    auto session = newSession("Individual", "two\nlines");
    session->addDataSource(DeroraraduvDataSource::create(locations, "ACGT", "name\r\nwith break", 3));
    ASSERT_TRUE(SessionFile::save(*session));
    const auto reopened = SessionFile::readFile(locations, locations->sessionFilePath());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->descriptor()->name(), "two\nlines");
    EXPECT_EQ(reopened->dataSources()->at(0)->name(), "name\r\nwith break");
    EXPECT_TRUE(SessionFile(locations).isValid());
}

// The project's item ids are signed: a row whose item id is negative (its sequence file -5.txt) was
// dropped when the session was reopened, with its results.
TEST_F(SessionStoreTest, ItemsOfEverySignedIdComeBackWithTheirSequences)
{
    struct Item {
        std::int32_t id;
        const char* name;
        const char* bases;
    };
    // The ids cover a negative number, zero and both ends of the 32-bit range. The first item also
    // has an empty name, which leaves an empty field between two bars in its record.
    const Item items[] = { { -5, "", "ACGT" }, { 0, "zero", "GG" }, { INT32_MAX, "largest", "TTA" }, { INT32_MIN, "smallest", "C" } };
    auto session = newSession("Individual");
    for (const Item& item : items)
        session->addDataSource(DeroraraduvDataSource::create(locations, item.bases, item.name, item.id));
    ASSERT_TRUE(SessionFile::save(*session));
    EXPECT_NE(fileText(locations->sessionFilePath()).find("\tCNXNI|0||4|-5\n"), std::string::npos);

    const auto reopened = SessionFile::readFile(locations, locations->sessionFilePath());
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->dataSources()->size(), std::size(items));
    for (std::size_t row = 0; row < std::size(items); ++row) {
        const auto& source = reopened->dataSources()->at(row);
        EXPECT_EQ(source->name(), items[row].name) << row;
        std::ostringstream text;
        source->writeFasta(text);
        // The bases are compared for each row, which shows that every id led back to its own
        // sequence. For these sources writeFasta puts out the bases alone, without a header line.
        EXPECT_EQ(text.str(), items[row].bases) << items[row].id;
    }

    // Keys that are no 32-bit number name no file of the session: those records alone are skipped.
    for (const char* key : { "2147483648", "-2147483649", "-", "1x", "1 2", "" }) {
        // The good record uses id -5, whose sequence the first part of this test has already
        // stored in the folder. It comes second, so the reader has to go on after the bad one.
        std::istringstream in("Version|1\nSession\n\tID|" + sessionId + "\n\tName|N\n\tType|Individual\nData Source Name Counter|1\n"
                              "Data Source Id Counter|2\nData Sources|2\n\tCNXNI|0|bad|4|" + key + "\n\tCNXNI|1|good|4|-5\n"
                              "Channels Id Counter|2\nFinished Jobs|0\n");
        const auto read = SessionFile::read(in, locations);
        ASSERT_TRUE(read) << key;
        ASSERT_EQ(read->dataSources()->size(), 1u) << key;
        EXPECT_EQ(read->dataSources()->at(0)->name(), "good") << key;
    }
}

TEST_F(SessionStoreTest, DamagedFilesGiveNoSession)
{
    // The first record lacks its id field on purpose, while the count still says 2. The finished
    // job 0_2 belongs to the second record.
    const std::string good = "Version|1\nSession\n\tID|" + sessionId + "\n\tName|N\n\tType|Individual\nData Source Name Counter|1\n"
                             "Data Source Id Counter|3\nData Sources|2\n\tCNXNI|0|a|4\n\tCNXNI|2|b|4|2\nChannels Id Counter|2\n"
                             "Finished Jobs|1\n\t0_2\n";
    // The two flags are separate because the session reader and the summary reader do not always
    // agree on a damaged file.
    struct Case {
        const char* name;
        std::string text;
        bool session;
        bool summaryValid;
    };
    // A lower-case type stops the session but not the summary. A file cut short does the opposite:
    // dropping the last five characters removes the whole 0_2 line, so one job is announced and
    // none follows; the session still opens, but the summary is not valid.
    const Case cases[] = {
        { "record with four fields is skipped", good, true, true },
        { "name counter not a number", [&] { auto t = good; t.replace(t.find("Counter|1"), 9, "Counter|x"); return t; }(), false, false },
        { "second line not Session", [&] { auto t = good; t.replace(t.find("Session"), 7, "Sessoin"); return t; }(), false, false },
        { "lower-case type", [&] { auto t = good; t.replace(t.find("Individual"), 10, "individual"); return t; }(), false, true },
        { "finished jobs cut short", good.substr(0, good.size() - 5), true, false },
        { "ends after the records", good.substr(0, good.find("Channels")), true, false },
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const auto session = SessionFile::read(in, locations);
        EXPECT_EQ(bool(session), c.session) << c.name;
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before the summary reads it. Opening with trunc clears the text of the case
        // before.
        std::ofstream(locations->sessionFilePath(), std::ios::trunc) << c.text;
        EXPECT_EQ(SessionFile(locations).isValid(), c.summaryValid) << c.name;
        if (std::string(c.name) == "record with four fields is skipped") {
            ASSERT_EQ(session->dataSources()->size(), 1u);
            EXPECT_EQ(session->dataSources()->at(0)->id(), 2);
            // The skipped line let the record loop take the channel lines as records too: no finished jobs.
            EXPECT_EQ(session->channels()->serviceAt(0, 0)->state.load(), BasicDeroraraduvService::Queued);
        }
    }
}

TEST_F(SessionStoreTest, ListingKeepsValidWellFormedSessionsOnly)
{
    auto session = newSession("Individual");
    ASSERT_TRUE(SessionFile::save(*session));
    // This folder exists and has a well-formed name but holds no session file, so it must not be
    // listed. The two ids after it are refused as well: one holds a path and the other is empty.
    fs::create_directories(temporary / "ffffffffffffffff");
    const auto listed = SessionFile::listSessions(temporary.path(), { sessionId, "ffffffffffffffff", "../" + sessionId, "" });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->name(), "My run");
    EXPECT_TRUE(listed[0]->isIndividual());
}

TEST_F(SessionStoreTest, EscapesRoundTrip)
{
    // Each separator becomes its two-digit hexadecimal character code between _## and ##_, so a
    // bar turns into _##7C##_ and a comma into _##2C##_.
    EXPECT_EQ(escapeSessionField("a|b:c;d,e"), "a_##7C##_b_##3A##_c_##3B##_d_##2C##_e");
    EXPECT_EQ(unescapeSessionField("x_##3A##_y"), "x:y");
}

// The frozen file of a new individual session's default channels: the QSettings encoding, the type
// name and the archives must not drift.
TEST_F(SessionStoreTest, ChannelSettingsMatchTheFrozenFile)
{
    auto session = newSession("Individual");
    session->channels()->saveChannels();
    const std::string written = fileText(locations->optionsFolder() + "/ChannelSettings.ini");
    // The frozen text is read before the optional rewrite below. A run with RW_FREEZE_GOLDEN set
    // therefore still compares with the old file and fails if the two differ; the next run uses
    // the new one.
    const std::string frozen = fileText(std::string(RW_TEST_DATA_DIR) + "/ChannelSettings_individual.ini");
    if (std::getenv("RW_FREEZE_GOLDEN"))
        std::ofstream(std::string(RW_TEST_DATA_DIR) + "/ChannelSettings_individual.ini", std::ios::binary) << written;
    EXPECT_EQ(written, frozen);

    // The frozen file restores the same channels.
    fs::create_directories(temporary / "other/Options");
    // The factory looks for Options/ChannelSettings.ini under its session folder, so the copy has
    // to be in place before loadChannels.
    fs::copy_file(std::string(RW_TEST_DATA_DIR) + "/ChannelSettings_individual.ini", temporary / "other/Options/ChannelSettings.ini");
    IndividualChannelFactory factory(std::make_shared<SessionLocations>(temporary / "other"));
    ChannelList channels;
    // Zero goes with channels restored from the file. In the next test the call returns 1, where
    // the defaults had to be made.
    EXPECT_EQ(factory.loadChannels(channels, 0), 0);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0]->displayName(), L"BLAST-nr");
    EXPECT_EQ(channels[1]->displayName(), L"Primer-BLAST");
    EXPECT_EQ(channels[1]->channelId(), 1);
}

TEST_F(SessionStoreTest, FactoriesRefuseForeignKindsAndUnreadableFiles)
{
    // A MUSCLE entry in an individual session is skipped and the defaults made.
    auto grouped = newSession("Grouped");
    grouped->channels()->saveChannels();
    std::string text = fileText(locations->optionsFolder() + "/ChannelSettings.ini");
    // Renaming the section makes the individual factory find the grouped session's entries.
    // Without this it would see no section of its own, and the check for foreign kinds would not
    // be reached.
    text.replace(text.find("GroupChannels"), 13, "IndividualChannels");
    std::ofstream(locations->optionsFolder() + "/ChannelSettings.ini", std::ios::trunc) << text;
    IndividualChannelFactory factory(locations);
    ChannelList channels;
    EXPECT_EQ(factory.loadChannels(channels, 0), 1);
    EXPECT_EQ(channels.size(), 2u);

    // An unreadable file is reported and left alone.
    chmod((locations->optionsFolder() + "/ChannelSettings.ini").c_str(), 0);
    // Root can read a file whatever its mode bits say, so the check makes sense only for other
    // users.
    if (geteuid() != 0) {
        ChannelCollection collection(locations, 0, std::make_shared<IndividualChannelFactory>(locations));
        EXPECT_FALSE(collection.settingsProblem().empty());
        // The save must leave the file alone, since its content could not be read and would be
        // lost. The mode is restored next, as the comparison has to read the file.
        collection.saveChannels();
        chmod((locations->optionsFolder() + "/ChannelSettings.ini").c_str(), 0600);
        EXPECT_EQ(fileText(locations->optionsFolder() + "/ChannelSettings.ini"), text);
    }
    // Needed for root, who skips the block above and would otherwise leave the file with no mode
    // bits.
    chmod((locations->optionsFolder() + "/ChannelSettings.ini").c_str(), 0600);
}

TEST_F(SessionStoreTest, CollectionInsertsRemovesAndWritesFinishedJobs)
{
    auto session = newSession("Individual");
    auto& collection = *session->channels();
    EXPECT_TRUE(collection.allChannelsRunnable());
    // The second argument is the channel. A new session has channels 0 and 1, so -1 and 2 lie just
    // outside, and the answer is false rather than an exception.
    EXPECT_FALSE(collection.isCellRunnable(0, -1));
    EXPECT_FALSE(collection.isCellRunnable(0, 2));
    for (int i = 0; i < 2; ++i)
        session->addDataSource(DeroraraduvDataSource::create(locations, "ACGT", "s", i));
    LocalBlastServiceParameters local;
    // Inserting at position 0 moves the two default channels to 1 and 2, but they keep their ids 0
    // and 1. The new channel gets the next id, 2, so its job in row 1 is 2_1.
    collection.addChannel(0, session->dataSources()->size(), &local);
    collection.assignJobIds(0, *session->dataSources());
    ASSERT_EQ(collection.channelCount(), 3u);
    EXPECT_EQ(collection.serviceAt(1, 0)->jobIdText(), "2_1");
    EXPECT_EQ(static_cast<const LocalBlastServiceParameters*>(collection.channel(0).parameters())->blastFolder(), "/usr");
    // Position 2 now holds the channel with id 1, which is why the line written is 1_1. A restored
    // job counts as finished too.
    collection.channel(2).jobAt(1)->state = BasicDeroraraduvService::DoneRestored;
    std::ostringstream finished;
    collection.writeFinishedJobs(finished, 2);
    EXPECT_EQ(finished.str(), "Finished Jobs|1\n\t1_1\n");
    // The name starts with the new channel's id 2, so removing that channel has to delete this
    // file.
    std::ofstream(collection.resultsFolder() + "/2_0.xml") << "x";
    collection.removeChannel(0);
    EXPECT_FALSE(fs::exists(collection.resultsFolder() + "/2_0.xml"));
    collection.runTaskModels();
    EXPECT_EQ(collection.taskModelPoolMaximum(), 3);
    // Unlike isCellRunnable, this call answers a channel position out of range with an exception.
    EXPECT_THROW(collection.assignJobIds(7, *session->dataSources()), std::out_of_range);
}

} // namespace
