// The web BLAST job against the NCBI stand-in, which runs the real blastn: the normal road and the
// faults (HTTP 500, empty replies, unknown and failed status, no RTOE, a slow server, a refused
// connection, a failing result fetch, a cancel); the result page the web view opens; and the
// request and reply texts.
#include "DeroraraduvGUI/Searches/BlastService.h"
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"
#include "DeroraraduvGUI/Searches/WebJobTiming.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "DeroraraduvGUI/Sessions/NcbiHttpsRequester.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include "../../Sessions/tests/StandinServer.h"
#include "../../Sessions/tests/TemporaryFolder.h"
#include "SearchTestSupport.h"

#include <QTcpServer>

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = boost::filesystem;
using namespace std::chrono_literals;

namespace {

// A 600-base copy of part of reference ref2 with six changes, from the fixture's first query.
std::string queryBases()
{
    // The first getline drops the header line, and the loop stops at the next ">" line or at the
    // end of the file, so just the first record's bases are joined. An empty line reads as a null
    // first character and adds nothing.
    std::ifstream file(blastFixture() + "/query_two.fa");
    std::string line, bases;
    std::getline(file, line);
    while (std::getline(file, line) && line[0] != '>')
        bases += line;
    return bases;
}

// The timing and the service addresses are shared by the whole process and changed in place
// through current(), so each test must put them back or the next one would run with its settings.
class WebBlastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = WebJobTiming::current();
        WebJobTiming::current().pause = 20ms;
        WebJobTiming::current().requestTimeout = 5000ms;
        WebJobTiming::current().maximumEmptyReplies = 3;
        savedAddresses = NcbiServiceAddresses::current();
    }
    void TearDown() override
    {
        // Runs even when an ASSERT ends the test body early, so the shared settings are restored
        // on that road too.
        WebJobTiming::current() = saved;
        NcbiServiceAddresses::current() = savedAddresses;
    }

    // Runs both steps as the serial model would; the states reported.
    std::vector<int> runJob(BlastService& job, const SharedDataSource& source)
    {
        // The backup comes first, so that earlier files under the job's names are out of the way
        // before the submit. The poll is called whatever the submit reported; the expected lists
        // in the tests therefore cover both steps, and a submit that ended the job must be
        // bearable for the poll.
        StateRecorder recorder(&job);
        job.backupResults(locations->resultsFolder());
        const BlastServiceParameters parameters;
        job.submit(source, &parameters, resultPath(job), recorder.callback());
        job.pollUntilDone(source, resultPath(job), recorder.callback());
        return recorder.states();
    }
    std::string resultPath(const BlastService& job) { return locations->resultsFolder() + "/" + job.jobIdText(); }

    // Must stay declared before locations, whose initializer reads its path; members are built in
    // this order and destroyed in the reverse one.
    TemporaryFolder temporary;
    SharedSessionLocations locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
    WebJobTiming saved;
    NcbiServiceAddresses savedAddresses;
};

TEST_F(WebBlastTest, SearchRunsToDoneAndWritesItsFiles)
{
    // The 6 given for --rtoe is the number job.rtoe() has to return below.
    StandinServer server({ "--database", QString::fromStdString(blastFixture() + "/references"), "--waiting", "2", "--rtoe", "6" });
    server.useForNcbi();
    // Data source 4 and channel 1. The id text puts the channel first, which is why the file names
    // below begin with 1_4 and not 4_1.
    BlastService job(4, 1);
    const auto source = DeroraraduvDataSource::create(locations, queryBases(), "queryA", 11);
    // Sending, Pending, Done.
    EXPECT_EQ(stateList(runJob(job, source)), "3,4,7");
    EXPECT_EQ(job.rtoe(), 6u);
    const auto result = job.makeResult(resultPath(job));
    EXPECT_EQ(result->rid(), job.rid());
    EXPECT_NE(result->plainText().find("ref2"), std::string::npos);
    const auto hits = blastHitsOfXml(result->xmlText());
    // ASSERT rather than EXPECT, because hits[0] below may not be read from an empty list.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0]->accession(), "ref2");
    EXPECT_EQ(result->resultUrl(), blastResultPageUrl() + QString::fromStdString(job.rid()).toStdWString());
    EXPECT_EQ(job.resultFileNames(), (std::vector<std::string> { "1_4.txt", "1_4.xml", "1_4.rid" }));
    // The page the web view opens for the result is served too, with the search's hits.
    const std::string address = QString::fromStdWString(result->resultUrl()).toStdString();
    NcbiHttpsRequester requester(std::chrono::seconds(0), std::chrono::seconds(60));
    // The requester takes the address and the query apart, so the URL is cut at its first "?",
    // which goes into neither piece.
    const std::string page = requester.get(address.substr(0, address.find('?')), address.substr(address.find('?') + 1));
    // Searching backwards from position 0 can match nowhere but at the start, so this is a "begins
    // with" test.
    EXPECT_EQ(page.rfind("<HTML>", 0), 0u) << page.substr(0, 200);
    EXPECT_NE(page.find("ref2"), std::string::npos) << "the result page lists the hit";
}

TEST_F(WebBlastTest, FaultsEndInTheirStates)
{
    struct Case {
        const char* name;
        QStringList arguments;
        const char* states;
        bool errMarker;
    };
    const QString database = QString::fromStdString(blastFixture() + "/references");
    // Three endings are told apart. Without a usable answer to the submit the job reports 9 and
    // goes back to 5 (Queued), from which it can be run again. A reply without RTOE fails at once,
    // so 4 (Pending) is missing from its list. After Pending, a bad status fails the job and
    // leaves an .err file, while a failing result fetch gives the same states without that file.
    const Case cases[] = {
        { "HTTP 500 everywhere", { "--fault", "http500" }, "3,9,5", false },
        { "empty 200 replies", { "--fault", "empty200" }, "3,9,5", false },
        { "status UNKNOWN", { "--database", database, "--fault", "unknown" }, "3,4,6", true },
        { "status FAILED", { "--database", database, "--fault", "failed" }, "3,4,6", true },
        { "Put reply without RTOE", { "--database", database, "--fault", "nortoe" }, "3,6", false },
        { "slow server", { "--fault", "slow", "--delay", "5" }, "3,9,5", false },
        { "result fetch fails", { "--database", database, "--fault", "result500" }, "3,4,6", false },
    };
    for (const auto& c : cases) {
        // Only the slow server is meant to outlast a request; the others get time to run blastn on a
        // busy machine.
        WebJobTiming::current().requestTimeout = c.arguments.contains("slow") ? 1000ms : 30000ms;
        // The fault is a start argument, so each case needs its own server, and useForNcbi must
        // point the addresses at the new one before the job runs.
        StandinServer server(c.arguments);
        server.useForNcbi();
        BlastService job(0, 0);
        const auto source = DeroraraduvDataSource::create(locations, queryBases(), "q", 1);
        EXPECT_EQ(stateList(runJob(job, source)), c.states) << c.name;
        EXPECT_EQ(fs::exists(resultPath(job) + ".err"), c.errMarker) << c.name;
        EXPECT_FALSE(fs::exists(resultPath(job) + ".txt")) << c.name;
        // All cases use the job id 0_0 and the same folder. A marker left by the UNKNOWN case
        // could otherwise be taken for one written by the RTOE case. Removing a file that is not
        // there is no error.
        fs::remove(resultPath(job) + ".err");
    }
}

TEST_F(WebBlastTest, RefusedConnectionIsANetworkErrorAndEarlierResultsComeBack)
{
    // Listening without a port number lets the system pick a free one. Once the socket is closed
    // nobody answers there, so a connection is refused at once instead of timing out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port has to be read while the server still listens; after close() serverPort() gives 0.
    const std::string root = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    NcbiServiceAddresses::current().blastRoot = root;
    BlastService job(2, 3);
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before runJob moves the file to the backup.
    std::ofstream(resultPath(job) + ".txt") << "earlier result";
    job.state = BasicDeroraraduvService::Done;
    const auto source = DeroraraduvDataSource::create(locations, queryBases(), "q", 1);
    // The job ends in 8 (DoneRestored) where the fault table has 5, because this one was Done and
    // had a result to bring back.
    EXPECT_EQ(stateList(runJob(job, source)), "3,9,8");
    EXPECT_EQ(readResultFileText(resultPath(job) + ".txt"), "earlier result");
}

TEST_F(WebBlastTest, CancelBeforeTheSubmitRestoresAndStops)
{
    BlastService job(0, 0);
    job.cancel();
    const auto source = DeroraraduvDataSource::create(locations, "ACGT", "q", 1);
    EXPECT_EQ(stateList(runJob(job, source)), "5");
}

// Failed is reported twice over the two steps, and the absence of 3 and 9 shows that the job
// stopped before Sending.
TEST_F(WebBlastTest, SourceWithoutSequencesFails)
{
    BlastService job(0, 0);
    const auto source = DeroraraduvDataSource::create(locations, "", "empty", 1);
    EXPECT_EQ(stateList(runJob(job, source)), "6,6");
}

TEST(WebBlastRequests, PutBodyTexts)
{
    TemporaryFolder temporary;
    const auto locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
    const auto source = DeroraraduvDataSource::create(locations, "ACGT", "q", 1);
    BlastServiceParameters parameters;
    // The whole text is compared, so the order of the fields counts as well. FILTER occurs three
    // times, and the second one is sent even when it is empty.
    EXPECT_EQ(BlastService::putBody(parameters, *source, ""),
        "CMD=Put&PROGRAM=blastn&ALIGNMENTS=10&WORD_SIZE=28&DATABASE=nr&DESCRIPTIONS=10&EXPECT=10&FILTER=D&HITLIST_SIZE=10"
        "&SERVICE=megablast&FILTER=&FILTER=m&CLIENT=web&QUERY=ACGT");
    parameters.setFilterHumanRepeats(true);
    parameters.searchItems.filterLowComplexity.value = "L m";
    // The repeat filter fills the second FILTER with R and adds REPEATS. The space in "L m"
    // becomes %20, not "+". The extra text is inserted as given: its %40 is not encoded again to
    // %2540.
    EXPECT_EQ(BlastService::putBody(parameters, *source, "&EMAIL=a%40b.org"),
        "CMD=Put&PROGRAM=blastn&ALIGNMENTS=10&WORD_SIZE=28&DATABASE=nr&DESCRIPTIONS=10&EXPECT=10&FILTER=L%20m&HITLIST_SIZE=10"
        "&SERVICE=megablast&FILTER=R&FILTER=m&CLIENT=web&REPEATS=repeat_9606&EMAIL=a%40b.org&QUERY=ACGT");
    // Every value is percent-encoded: a query holding "&", "=", "+" and "#" arrives whole.
    const auto odd = DeroraraduvDataSource::create(locations, ">a&b=c AC+GT#", "q", 2);
    EXPECT_TRUE(BlastService::putBody(BlastServiceParameters(), *odd, "").ends_with("&QUERY=%3Ea%26b%3Dc%20AC%2BGT%23"));
}

TEST(WebBlastRequests, ReplyGrammars)
{
    std::uint32_t rtoe = 0;
    // White space inside the RID is dropped, so "AB12 CD" is read as AB12CD; the RTOE comes back
    // through the reference argument.
    EXPECT_EQ(BlastService::parsePutReply("<p>x<!--QBlastInfoBegin\n    RID = AB12 CD\n    RTOE = 12\nQBlastInfoEnd-->", rtoe), "AB12CD");
    EXPECT_EQ(rtoe, 12u);
    // In turn: no text, no RTOE, a second Begin mark ahead of the RID, and an RTOE above
    // 4294967295, the largest value 32 bits hold.
    for (const char* bad : { "", "QBlastInfoBegin RID = X QBlastInfoEnd", "QBlastInfoBegin RTOE = 3 QBlastInfoBegin RID = Y RTOE = 4",
             "QBlastInfoBegin RID = X RTOE = 99999999999" }) {
        try {
            BlastService::parsePutReply(bad, rtoe);
            // Reached only when nothing was thrown. The try block is written out because the
            // message is checked too, and it must quote the whole reply.
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "RID not returned: " + std::string(bad) + "\n");
        }
    }
    // An empty reply counts as "not ready yet", unlike the text without an info block at the end
    // of this test, which throws.
    EXPECT_FALSE(BlastService::parseStatus(""));
    EXPECT_FALSE(BlastService::parseStatus("QBlastInfoBegin\n Status=WAITING\nQBlastInfoEnd"));
    EXPECT_TRUE(BlastService::parseStatus("QBlastInfoBegin Status = READY QBlastInfoEnd"));
    EXPECT_THROW(BlastService::parseStatus("QBlastInfoBegin Status=UNKNOWN"), std::runtime_error);
    EXPECT_THROW(BlastService::parseStatus("<html>no block</html>"), std::runtime_error);
}

} // namespace
