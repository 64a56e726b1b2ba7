// Primer-BLAST: the form body, the page markers, the result page reader, the result files and their
// XML read back, and whole jobs against the stand-in, whose primers come from a real primer3_core run.
#include "DeroraraduvGUI/Searches/PrimerBlastService.h"
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"
#include "DeroraraduvGUI/Searches/WebJobTiming.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include "../../Sessions/tests/StandinServer.h"
#include "../../Sessions/tests/TemporaryFolder.h"
#include "SearchTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = boost::filesystem;
using namespace std::chrono_literals;

namespace {

// The tests walk a Primer-BLAST job from both ends: first the pieces that work on plain text, then
// whole jobs over HTTP. The two rows below feed the row reader, the pair finder and the result
// files, so the numbers expected later all come from them. The job tests start a StandinServer,
// point the NCBI addresses at it, and compare the states that a StateRecorder collected with a
// fixed list. The shared WebJobTiming is shortened for those tests and put back afterwards.
const std::string forwardRow = "<tr><th>Forward primer</th><td>ACGTACGTAGCTAGCTAGCA</td><td>Plus</td><td>20</td><td>101</td><td>120</td>"
                               "<td>59.82</td><td>50.00</td><td>3.00</td><td>1.00</td></tr>";
const std::string reverseRow = "<tr><th>Reverse primer</th><td>TTGACCAGTAGGACCATTAG</td><td>Minus</td><td>20</td><td>300</td><td>281</td>"
                               "<td>60.1</td><td>45.00</td><td>4.00</td><td>2.00</td></tr>";

TEST(PrimerBlastPage, RowsAndPairs)
{
    const auto forward = parsePrimerRow(forwardRow);
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->sequence, "ACGTACGTAGCTAGCTAGCA");
    EXPECT_EQ(forward->length, 20);
    EXPECT_EQ(forward->start, 101);
    EXPECT_EQ(forward->stop, 120);
    EXPECT_DOUBLE_EQ(forward->meltingTemperature, 59.82);
    struct Case {
        const char* name;
        std::string row;
    };
    // Each row breaks one rule. The first loses its last five characters, which are the closing
    // </tr>, so ten complete cells alone do not make a row. The second has a blank before 20, and
    // the third holds 99999999999, above the 32-bit limit of 2147483647.
    const Case refused[] = {
        { "ends with its tenth cell", forwardRow.substr(0, forwardRow.size() - 5) },
        { "blank inside an integer cell", "<tr><th>F</th><td>A</td><td>P</td><td> 20</td><td>1</td><td>2</td><td>1</td><td>1</td><td>1</td><td>1</td></tr>" },
        { "integer beyond 32 bits", "<tr><th>F</th><td>A</td><td>P</td><td>99999999999</td><td>1</td><td>2</td><td>1</td><td>1</td><td>1</td><td>1</td></tr>" },
    };
    for (const auto& c : refused)
        EXPECT_FALSE(parsePrimerRow(c.row)) << c.name;
    // Blanks ahead of the row are accepted, unlike the blank inside an integer cell above.
    EXPECT_TRUE(parsePrimerRow("   " + forwardRow));

    // The reverse row must follow its forward row directly. The last reverse row comes after a <p>
    // line, so it is not joined to the second forward row, and only the first two rows pair up.
    const std::string page = "<p>\n" + forwardRow + "\n" + reverseRow + "\n" + forwardRow + "\n<p>\n" + reverseRow + "\n";
    const auto pairs = findPrimerRowPairs(page);
    ASSERT_EQ(pairs.size(), 1u); // the second forward row has no reverse row after it
    EXPECT_EQ(pairs[0].second, reverseRow);
    // A page without primers still gives a result object, but with no pairs and an empty path,
    // although "/x" was passed in.
    EXPECT_TRUE(readPrimerBlastPage("K", "<p>nothing</p>", "/x")->pairs().empty());
    EXPECT_EQ(readPrimerBlastPage("K", "<p>nothing</p>", "/x")->path(), "");
}

TEST(PrimerBlastPage, Markers)
{
    // The blank inside the key is dropped, and a page without the marker gives an empty string,
    // not an error.
    EXPECT_EQ(PrimerBlastService::parseJobKey("<input NAME=\"job_key\" VALUE=\"AB CD\">"), "ABCD");
    EXPECT_EQ(PrimerBlastService::parseJobKey("<p>queued</p>"), "");
    EXPECT_EQ(PrimerBlastService::parseResultsJobId("Primer-BLAST : results: \n Job id = K77<a href=x>"), "K77");
}

TEST(PrimerBlastResultFiles, XmlAndReportReadBack)
{
    const PrimerBlastResult result("KEY1", { { *parsePrimerRow(forwardRow), *parsePrimerRow(reverseRow) } }, "/r/0_0");
    const std::string xml = primerBlastResultXml(result);
    // The comparison stops at the first closing primer_pair tag. The row values went through
    // numbers on their way here, so 50.00 is written as 50 and 3.00 as 3, while 59.82 and 60.1
    // keep their digits.
    EXPECT_EQ(xml.substr(0, xml.find("</primer_pair>")),
        "<primer_blast_result>\n   <job_key>KEY1</job_key>\n   <primer_pair number='1'>\n"
        "       <forward_primer length='20' interval='[101, 120]' temperature='59.82' gc_percent='50' self_complimentary='3' "
        "self_complimentary3='1'>ACGTACGTAGCTAGCTAGCA</forward_primer>\n"
        "       <reverse_primer length='20' interval='[300, 281]' temperature='60.1' gc_percent='45' self_complimentary='4' "
        "self_complimentary3='2'>TTGACCAGTAGGACCATTAG</reverse_primer>\n   ");
    // Reading back yields the temperature as text, "60.1", where the row reader gave a double. The
    // reverse interval keeps its descending order, so its end is 281 and its start 300.
    const auto pairs = primerPairsOfXml(xml);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0]->number(), 1);
    EXPECT_EQ(pairs[0]->forwardStart(), 101);
    EXPECT_EQ(pairs[0]->reverseEnd(), 281);
    EXPECT_EQ(pairs[0]->forwardPrimer().sequence, "ACGTACGTAGCTAGCTAGCA");
    EXPECT_EQ(pairs[0]->reversePrimer().meltingTemperature, "60.1");

    // A default result has no key and no pairs, yet both writers still produce their complete
    // frame around the empty key.
    const PrimerBlastResult empty;
    EXPECT_EQ(primerBlastResultXml(empty), "<primer_blast_result>\n   <job_key></job_key>\n</primer_blast_result>\n");
    EXPECT_EQ(primerBlastResultReport(empty), "<pre>Primer-BLAST result\n\nJob-Key: \n\n</pre>");
    EXPECT_NE(primerBlastResultReport(result).find("  Forward primer       : [101, 120]\n    Sequence (5' to 3'): ACGTACGTAGCTAGCTAGCA\n"),
        std::string::npos);
    // A pair whose reverse primer runs the plus-strand way is not a found pair.
    std::string ascending = xml;
    // Both intervals are ten characters long, so only the direction of the reverse primer changes
    // in the XML.
    ascending.replace(ascending.find("[300, 281]"), 10, "[281, 300]");
    EXPECT_TRUE(primerPairsOfXml(ascending).empty());
}

TEST(PrimerBlastRequest, FormBody)
{
    TemporaryFolder temporary;
    const auto locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
    const auto source = DeroraraduvDataSource::create(locations, "ACGT", "q", 1);
    auto parameters = PrimerBlastServiceParameters::defaults();
    const std::string body = PrimerBlastService::buildRequest(*source, &parameters);
    // Only the part ahead of PRIMER_MIN_SIZE is compared. Range ends that are not set are still
    // sent, as names with empty values.
    EXPECT_EQ(body.substr(0, body.find("PRIMER_MIN_SIZE")),
        "CMD=request&SHOW_SVIEWER=on&PRIMER_NUM_RETURN=10&PRIMER_PRODUCT_MIN=70&PRIMER_PRODUCT_MAX=1000&PRIMER_MIN_TM=57"
        "&PRIMER_OPT_TM=60&PRIMER_MAX_TM=63&PRIMER_MAX_DIFF_TM=3&PRIMER3_START=&PRIMER3_END=&PRIMER5_START=&PRIMER5_END="
        "&PRIMER_MIN_GC=20&PRIMER_MAX_GC=80&GC_CLAMP=0&PRIMER_SPECIFICITY_DATABASE=refseq_mrna&");
    // The sequence closes the body, after all the options.
    EXPECT_TRUE(body.ends_with("&NUM_OPTS_DIFFS=0&INPUT_SEQUENCE=ACGT")) << body;

    parameters.setSearchSpecificPrimer(true);
    parameters.setPrimerSpecificityDatabase(1);
    parameters.setOrganism("Homo sapiens & co");
    // The range belongs to the data source, not to the channel's parameters. An end of 250 set
    // here must turn up as PRIMER5_END=250 in the body.
    source->primerSearchRange().setForwardEnd(250);
    const std::string specific = PrimerBlastService::buildRequest(*source, &parameters);
    EXPECT_NE(specific.find("PRIMER5_START=&PRIMER5_END=250&"), std::string::npos);
    EXPECT_NE(specific.find("PRIMER_SPECIFICITY_DATABASE=PRIMERDB%2Fgenome_selected_species&"), std::string::npos);
    // The organism is percent-encoded: its blanks become %20 and its ampersand %26. A bare
    // ampersand would end the field early and start another one.
    EXPECT_NE(specific.find("&orgDict=bdb_pb_sel_org_sg&orgDbs=on&ORGANISM=Homo%20sapiens%20%26%20co&"), std::string::npos);
    // The channel's own parameters are not written by a request.
    EXPECT_FALSE(parameters.searchItems().primer5End.isSet);
    EXPECT_THROW(PrimerBlastService::buildRequest(*source, nullptr), std::invalid_argument);
}

// Fixture for jobs that really poll: it gives each test a session folder of its own and short
// waits.
class PrimerBlastJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be taken before the changes, because current() is shared by the whole
        // process and TearDown writes this copy back for the tests that follow.
        saved = WebJobTiming::current();
        WebJobTiming::current().pause = 10ms;
        WebJobTiming::current().maximumEmptyReplies = 3;
    }
    void TearDown() override { WebJobTiming::current() = saved; }
    WebJobTiming saved;
    TemporaryFolder temporary;
    // Built from the path of the temporary folder, so it must stay declared after that member.
    SharedSessionLocations locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
};

TEST_F(PrimerBlastJobTest, JobsEndInTheirStates)
{
    // The template is the first FASTA record: the header line is skipped and the sequence lines
    // are joined until the next '>' or the end of the file.
    std::ifstream references(blastFixture() + "/references.fa");
    std::string line, template_;
    std::getline(references, line);
    while (std::getline(references, line) && line[0] != '>')
        template_ += line;
    struct Case {
        const char* name;
        QStringList arguments;
        const char* states;
        bool primers;
    };
    // Pages with an error list or without primers end in state 6, HTTP errors in 5 and found
    // primers in 7. The 9 reported on the way to 5 is recorded, but StateRecorder does not store
    // it in the job, since it stores 0 to 8 only.
    const Case cases[] = {
        { "queued then answered", { "--waiting", "2" }, "3,4,7", true },
        { "error list", { "--fault", "primer_error" }, "3,6", false },
        { "no primers", { "--fault", "no_primers" }, "3,6", false },
        { "server errors", { "--fault", "http500" }, "3,9,5", false },
    };
    for (const auto& c : cases) {
        StandinServer server(c.arguments);
        server.useForNcbi();
        PrimerBlastService job(1, 2);
        StateRecorder recorder(&job);
        const auto source = DeroraraduvDataSource::create(locations, template_, "ref1", 1);
        const auto parameters = PrimerBlastServiceParameters::defaults();
        const std::string resultPath = locations->resultsFolder() + "/" + job.jobIdText();
        // All four cases use the same job numbers and folder, so they share one result path.
        // Primers left there by the first case would break the later cases, which expect none.
        job.backupResults(locations->resultsFolder());
        job.submitAndPoll(source, &parameters, resultPath, recorder.callback());
        EXPECT_EQ(stateList(recorder.states()), c.states) << c.name;
        const auto result = job.makeResult(resultPath);
        const auto pairs = primerPairsOfResult(result);
        EXPECT_EQ(!pairs.empty(), c.primers) << c.name;
        if (c.primers) {
            // Ten pairs match the PRIMER_NUM_RETURN=10 that the default parameters send.
            EXPECT_EQ(pairs.size(), 10u);
            EXPECT_EQ(pairs[0]->number(), 1);
            EXPECT_LT(*pairs[0]->forwardStart(), *pairs[0]->reverseStart());
            EXPECT_EQ(result->resultUrl(), primerBlastResultPageUrl() + QString::fromStdString(job.jobKey()).toStdWString());
            EXPECT_NE(result->plainText().find("Primer pair 10\n"), std::string::npos);
        }
    }
}

TEST_F(PrimerBlastJobTest, CancelledJobIsCancelledAtNcbiToo)
{
    TemporaryFolder logFolder;
    // With a pause of 10 ms, the 300 ms before the cancel leave time for about 30 polls, far fewer
    // than the 1000 waiting replies, so the job cannot finish first.
    StandinServer server({ "--waiting", "1000", "--log", QString::fromStdString(logFolder / "log.jsonl") });
    server.useForNcbi();
    PrimerBlastService job(0, 0);
    StateRecorder recorder(&job);
    const auto source = DeroraraduvDataSource::create(locations, "ACGTTGCAGGCTAGCTAGGATCGATCGATGCTAGCTAGCTAGCTAGGGATCCGATGC", "s", 1);
    const auto parameters = PrimerBlastServiceParameters::defaults();
    // The job starts out as Done, so the run also covers a finished job that is started again.
    job.state = BasicDeroraraduvService::Done;
    job.backupResults(locations->resultsFolder());
    // submitAndPoll keeps this thread busy until the job ends, so the cancel has to come from a
    // second one.
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);  // the test: the cancel comes while the job polls

        job.cancel();
    });
    job.submitAndPoll(source, &parameters, locations->resultsFolder() + "/0_0", recorder.callback());
    // The thread uses the job by reference and must be joined before either goes out of scope;
    // destroying a joinable std::thread ends the program.
    canceller.join();
    EXPECT_EQ(stateList(recorder.states()), "3,4,8");
    std::ifstream log(logFolder / "log.jsonl");
    std::ostringstream text;
    text << log.rdbuf();
    // The states show only what happened on this side. The server's log proves that the cancel
    // request was sent as well.
    EXPECT_NE(text.str().find("\"Cancel\", \"Cancel\""), std::string::npos);
}

} // namespace
