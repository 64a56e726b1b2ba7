// BLAST XML reading: hits read from real blastn/blastx archives equal what blast_formatter prints in
// tabular form from the same archive (HSP set, order, ranges, scores to printed precision); and the
// faults the reader must survive.
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"

#include "../../Sessions/tests/StandinServer.h"
#include "../../Sessions/tests/TemporaryFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// A start failure, a wait over 120 seconds or a non-zero exit is recorded as a test failure but
// does not stop the caller, which still gets whatever standard output was read. The program's own
// error text goes into the failure message.
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// BLAST's tabular printing of bit scores and e-values.
std::string bitScoreText(double score)
{
    char text[32];
    // Scores above 99.9 lose their fraction by truncation, not rounding: 250.7 becomes "250".
    // Smaller ones keep one decimal, so 48.1 stays "48.1".
    if (score > 9999)
        std::snprintf(text, sizeof text, "%4.3e", score);
    else if (score > 99.9)
        std::snprintf(text, sizeof text, "%4d", int(score));
    else
        std::snprintf(text, sizeof text, "%4.1f", score);
    std::string trimmed = text;
    // The formats pad to a minimum width, so 9.5 prints as " 9.5". The oracle's fields are read
    // with >>, which drops blanks, so the padding has to go before the texts can be equal.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    return trimmed;
}

std::string eValueText(double value)
{
    char text[32];
    if (value < 1.0e-180)
        std::snprintf(text, sizeof text, "0.0");
    else if (value < 0.0009)
        std::snprintf(text, sizeof text, "%3.2le", value);
    else if (value < 0.1)
        std::snprintf(text, sizeof text, "%4.3lf", value);
    else if (value < 1.0)
        std::snprintf(text, sizeof text, "%3.2lf", value);
    else if (value < 10.0)
        std::snprintf(text, sizeof text, "%2.1lf", value);
    else
        std::snprintf(text, sizeof text, "%5.0lf", value);
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    return trimmed;
}

// Our hits as tabular lines: query number, subject accession, first, last, bit score, e-value.
std::vector<std::string> ourRows(const std::string& xml)
{
    std::vector<std::string> rows;
    for (const auto& hit : blastHitsOfXml(xml)) {
        // The scores are compared as printed text because the tabular output carries only rounded
        // values; comparing doubles would fail on digits the formatter never printed.
        rows.push_back(std::to_string(hit->queryNumber()) + "\t" + hit->accession() + "\t" + std::to_string(hit->start()) + "\t"
            + std::to_string(hit->end()) + "\t" + bitScoreText(hit->statistics().bitScore()) + "\t" + eValueText(hit->statistics().eValue()));
    }
    return rows;
}

// blast_formatter's rows, with the query name replaced by its number and the range in ascending order.
std::vector<std::string> oracleRows(const std::string& tabular, const std::vector<std::string>& queryNames)
{
    std::vector<std::string> rows;
    std::istringstream lines(tabular);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string query, subject, bit, evalue;
        int from = 0, to = 0;
        // Fields are split at white space, so the columns must come in the order requested from
        // blast_formatter, and none may be empty or contain a blank.
        fields >> query >> subject >> from >> to >> bit >> evalue;
        // The number is the name's position counted from 1: with queryA and queryB, queryB gives
        // 2. A name missing from the list gives the list size plus 1, here 3.
        const auto number = std::find(queryNames.begin(), queryNames.end(), query) - queryNames.begin() + 1;
        // The formatter may print a range backwards, such as 260 to 200, while our hits hold it
        // ascending, so both ends are ordered here.
        rows.push_back(std::to_string(number) + "\t" + subject + "\t" + std::to_string(std::min(from, to)) + "\t"
            + std::to_string(std::max(from, to)) + "\t" + bit + "\t" + evalue);
    }
    return rows;
}

// The query names must stand in the order of the sequences in the query file, because oracleRows
// turns their positions into query numbers.
struct ArchiveCase {
    const char* name;
    const char* program;
    const char* query;
    const char* database;
    std::vector<std::string> queryNames;
};

class BlastXmlAgainstFormatter : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(BlastXmlAgainstFormatter, HitsEqualTheTabularOutput)
{
    const ArchiveCase& c = GetParam();
    const std::string fixture = blastFixture();
    TemporaryFolder temporary;
    const QString archive = QString::fromStdString(temporary / "run.asn");
    // The search runs once and is kept as an archive (format 11). Both the XML and the tabular
    // text are then formatted from it, so a difference between them cannot come from two separate
    // searches.
    run(QString("/usr/bin/") + c.program, { "-query", QString::fromStdString(fixture + "/" + c.query), "-db",
                                               QString::fromStdString(fixture + "/" + c.database), "-outfmt", "11", "-out", archive });
    const std::string xml = run("/usr/bin/blast_formatter", { "-archive", archive, "-outfmt", "5" });
    const std::string tabular = run("/usr/bin/blast_formatter", { "-archive", archive, "-outfmt", "6 qseqid sacc qstart qend bitscore evalue" });
    const auto ours = ourRows(xml);
    // Whole vectors are compared, so a missing, extra or reordered HSP fails as well as a wrong
    // value.
    EXPECT_EQ(ours, oracleRows(tabular, c.queryNames));
    // blastHitsOfXml returns only the hits, so the document is parsed again with a handler of our
    // own to check that the read was complete.
    BlastXmlHandler handler;
    EXPECT_TRUE(parseResultXml(xml, handler));
    EXPECT_TRUE(handler.isDone());
}

// The last argument names each case after its name field, so that field may hold only characters
// GoogleTest accepts in test names, and no two cases may share one.
INSTANTIATE_TEST_SUITE_P(Archives, BlastXmlAgainstFormatter,
    ::testing::Values(ArchiveCase { "TwoQueries", "blastn", "query_two.fa", "references", { "queryA", "queryB" } },
        ArchiveCase { "QueryWithoutHits", "blastn", "query_none.fa", "references", { "lonely" } },
        ArchiveCase { "BlastxMinusFrame", "blastx", "query_blastx.fa", "proteins", { "minusquery" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The second HSP has no e-value and a descending query range, 260 to 200. The fault test cuts this
// text at "<Hsp><Hsp_num>2", so those two tags must stay adjacent.
const char* const twoHsps = "<BlastOutput><BlastOutput_iterations><Iteration><Iteration_hits><Hit><Hit_num>1</Hit_num>"
                            "<Hit_id>gi|1</Hit_id><Hit_accession>AB1</Hit_accession><Hit_def>some def</Hit_def><Hit_hsps>"
                            "<Hsp><Hsp_num>1</Hsp_num><Hsp_bit-score>48.1</Hsp_bit-score><Hsp_evalue>1e-30</Hsp_evalue>"
                            "<Hsp_query-from>1</Hsp_query-from><Hsp_query-to>100</Hsp_query-to></Hsp>"
                            "<Hsp><Hsp_num>2</Hsp_num><Hsp_bit-score>20</Hsp_bit-score><Hsp_query-from>260</Hsp_query-from>"
                            "<Hsp_query-to>200</Hsp_query-to></Hsp></Hit_hsps></Hit></Iteration_hits></Iteration>"
                            "</BlastOutput_iterations></BlastOutput>";

TEST(BlastXml, EveryHspIsItsOwnHitWithTheHitsIdentity)
{
    const auto hits = blastHitsOfXml(twoHsps);
    ASSERT_EQ(hits.size(), 2u);
    // A label is the hit number, a dash and the HSP number. Both HSPs belong to hit 1, hence 1-1
    // and 1-2.
    EXPECT_EQ(hits[0]->label(), "1-1");
    EXPECT_EQ(hits[1]->label(), "1-2");
    EXPECT_EQ(hits[1]->accession(), "AB1");
    EXPECT_EQ(hits[0]->statistics().eValue(), 1e-30);
    EXPECT_EQ(hits[0]->start(), 1);
    EXPECT_EQ(hits[0]->end(), 100);
    // A range given backwards (a minus-frame HSP) is the same positions, ascending.
    EXPECT_EQ(hits[1]->start(), 200);
    EXPECT_EQ(hits[1]->end(), 260);
    EXPECT_EQ(hits[0]->htmlDescription(), "<table><tr><td>1-1:</td><td>some def</td></tr><tr><td>Accession:</td><td>AB1</td></tr>"
                                          "<tr><td>Bit Score:</td><td>48.1&nbsp;&nbsp;E:&nbsp;1e-30</td></tr><tr><td>Query Range:</td>"
                                          "<td>[1,100]</td></tr></table>");
}

TEST(BlastXml, FaultsStopTheReadWithoutThrowing)
{
    struct Case {
        const char* name;
        std::string xml;
        std::size_t hitsKept;
    };
    // The cut falls just before the second HSP: the first is closed, but its hit and the outer
    // elements are still open. One hit must therefore survive the truncation.
    const std::string firstHit = std::string(twoHsps).substr(0, std::string(twoHsps).find("<Hsp><Hsp_num>2"));
    const Case cases[] = {
        { "end tag without its start", "<BlastOutput></Hsp></BlastOutput>", 0 },
        { "truncated document", firstHit, 1 },
        { "not xml at all", "XML Result File Not Found", 0 },
        { "letters in a number", "<Hit><Hit_num>1</Hit_num><Hsp><Hsp_num>1</Hsp_num><Hsp_bit-score>abc</Hsp_bit-score>"
                                 "<Hsp_query-from>1</Hsp_query-from><Hsp_query-to>5</Hsp_query-to></Hsp></Hit>", 0 },
    };
    for (const auto& c : cases) {
        BlastXmlHandler handler;
        // Starting from true means that a throwing parse also fails the completeness check below,
        // where that check applies.
        bool complete = true;
        EXPECT_NO_THROW(complete = parseResultXml(c.xml, handler)) << c.name;
        EXPECT_EQ(handler.items().size(), c.hitsKept) << c.name;
        // The return value is checked only for the two inputs that are broken as XML from the
        // start. For the truncated document and the number with letters, only the kept hits and
        // the absence of an exception are checked.
        if (c.hitsKept == 0 && std::string(c.name) != "letters in a number") {
            EXPECT_FALSE(complete) << c.name;
        }
    }
}

TEST(BlastHit, ValidityAndDescriptionLimits)
{
    // One character over the limit of 200, so the description must be cut and end in "...".
    BlastHit hit(1, "id", "ACC", std::string(201, 'd'));
    HitStats stats;
    stats.setHspNumber(1);
    stats.setQueryRange(11, 250);
    hit.setStats(stats);
    EXPECT_FALSE(hit.isValid()); // bit score 0
    stats.setBitScore(10);
    // The changed statistics are handed over again, so the test does not depend on whether the hit
    // keeps its own copy.
    hit.setStats(stats);
    EXPECT_TRUE(hit.isValid());
    EXPECT_NE(hit.htmlDescription().find(std::string(200, 'd') + "...</td>"), std::string::npos);
    EXPECT_NE(hit.htmlDescription().find("[11,250]"), std::string::npos);
    // The statistics are still good here, so the hit number of 0 alone must make the hit invalid.
    hit.setNumber(0);
    EXPECT_FALSE(hit.isValid());
}

} // namespace
