// The NCBI requester and the accession data source against the stand-in server on 127.0.0.1:
// answers, HTTP errors, empty replies, a slow server, a refused connection and HTTPS through a
// certificate authority of the test's own.
#include "DeroraraduvGUI/Sessions/BlastAccessionDataSource.h"
#include "DeroraraduvGUI/Sessions/NcbiHttpsRequester.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include "StandinServer.h"
#include "TemporaryFolder.h"

#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Built from the source folder given at compile time, so the tests do not depend on the working
// directory they are started from.
const QString accessions = QString::fromStdString(std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/Sessions/tests/data/accessions.fa");


TEST(NcbiHttpsRequester, FormValuesArriveIntact)
{
    TemporaryFolder temporary;
    StandinServer server({ "--accessions", accessions, "--log", QString::fromStdString(temporary / "log.jsonl") });
    // The second duration is the time limit for a request; the slow case further down sets it to
    // 300 ms.
    NcbiHttpsRequester requester(std::chrono::seconds(0), std::chrono::seconds(10));
    // Only the value is encoded. Left raw, its ampersand would start a new field and its percent
    // and plus signs would be decoded into something else.
    const std::string body = "db=nucleotide&val=" + formEncoded("a&b=c%d+e#f g") + "&report=fasta&retmode=text";
    EXPECT_EQ(requester.post(server.root() + "sviewer/viewer.fcgi", body), "Nothing has been found\n");
    // State 1 says that the request ended, not that it succeeded: an HTTP error and a refused
    // connection give 1 too, and a timeout gives 3. Callers need errorText() to tell them apart.
    EXPECT_EQ(requester.state(), 1);
    // The log shows the value as the server received it after decoding, which the reply alone
    // would not prove.
    EXPECT_NE(fileText(temporary / "log.jsonl").find("\"a&b=c%d+e#f g\""), std::string::npos);
}

TEST(NcbiHttpsRequester, ErrorsAndTimeouts)
{
    {
        StandinServer failing({ "--fault", "http500" });
        NcbiHttpsRequester requester(std::chrono::seconds(0), std::chrono::seconds(10));
        EXPECT_EQ(requester.post(failing.root() + "Blast.cgi", "CMD=Get"), "");
        EXPECT_EQ(requester.state(), 1);
        EXPECT_TRUE(requester.errorText().startsWith("HTTP Status: 500, ")) << requester.errorText().toStdString();
    }
    {
        StandinServer slow({ "--fault", "slow", "--delay", "3" });
        NcbiHttpsRequester requester(std::chrono::seconds(0), std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(requester.get(slow.root() + "Blast.cgi", "CMD=Get"), "");
        // The 300 ms limit must end the call. The bound of two seconds leaves room for a busy
        // machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(requester.state(), 3);
        EXPECT_EQ(requester.errorText(), "Get request timed out.");
    }
    {
        // Listening without a port number lets the system pick a free one. Once closed, nothing
        // listens there and a connection is refused. The number is read before close() because a
        // closed server reports port 0.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        NcbiHttpsRequester requester(std::chrono::seconds(0), std::chrono::seconds(10));
        EXPECT_EQ(requester.post("http://127.0.0.1:" + std::to_string(port) + "/Blast.cgi", "CMD=Get"), "");
        EXPECT_EQ(requester.state(), 1);
        // The error text has the same beginning even when no HTTP answer arrived.
        EXPECT_TRUE(requester.errorText().startsWith("HTTP Status: ")) << requester.errorText().toStdString();
    }
}

TEST(NcbiHttpsRequester, HttpsThroughOurOwnAuthority)
{
    TemporaryFolder temporary;
    QProcess maker;
    // The script puts the authority's certificate and the server's certificate and key into the
    // temporary folder, where the lines below expect them. Without them the test stops before any
    // shared setting is changed.
    maker.start("/bin/sh", { QString::fromStdString(std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/Sessions/tests/make_test_ca.sh"),
                               QString::fromStdString(temporary.path()) });
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0);
    // current() gives access to settings shared by the whole process, so this must be a copy and
    // not a reference. The checks after the change are EXPECTs, which do not leave the function,
    // so a failed one still reaches the line that puts the settings back.
    const NcbiServiceAddresses saved = NcbiServiceAddresses::current();
    NcbiServiceAddresses::current().caCertificatesFile = temporary / "ca.pem";
    StandinServer server({ "--accessions", accessions, "--cert", QString::fromStdString(temporary / "server.pem"), "--key",
        QString::fromStdString(temporary / "server.key") });
    NcbiHttpsRequester requester(std::chrono::seconds(0), std::chrono::seconds(20));
    const std::string reply = requester.post(server.root("https") + "sviewer/viewer.fcgi",
        BlastAccessionDataSource::viewerQuery("XY999", BlastAccessionDataSource::Fasta));
    EXPECT_EQ(requester.state(), 1) << requester.errorText().toStdString();
    EXPECT_NE(reply.find("GGGGCCCCAAAATTTT"), std::string::npos);
    NcbiServiceAddresses::current() = saved;
}

class AccessionSourceTest : public ::testing::Test {
protected:
    TemporaryFolder temporary;
    SharedSessionLocations locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
};

TEST_F(AccessionSourceTest, ReportsAreFetchedOnceAndStored)
{
    StandinServer server({ "--accessions", accessions });
    server.useForNcbi();
    // One call stores two reports, the bare bases and the GenBank text. Both file names drop the
    // version: AB123456.2 is kept as AB123456.txt and AB123456_genbank.txt.
    auto source = BlastAccessionDataSource::createFromAccession(locations, "AB123456.2");
    const std::string expected = "ACGTACGTTTGACCAGTAGGACCATTAGACCAGATTACAGGATTACCAGGATACAGATTTGACCATAGGACGGATCCAGTTAGACCAGTAGGATCCAT";
    EXPECT_EQ(fileText(locations->dataSourcesFolder() + "/AB123456.txt"), expected);
    EXPECT_NE(fileText(locations->dataSourcesFolder() + "/AB123456_genbank.txt").find("LOCUS"), std::string::npos);
    EXPECT_EQ(source->sequenceCount(), expected.size());
    EXPECT_TRUE(source->isRemote());
    EXPECT_EQ(source->recordTag(), "ACC");
    std::ostringstream fasta;
    source->writeFasta(fasta);
    EXPECT_EQ(fasta.str(), expected);
    EXPECT_EQ(fileText(source->location()), expected);

    // Blanks around the stored accession are trimmed, and it serves as the name when the record
    // has none. Versions .1 and .2 count as the same source because the comparison ignores the
    // version.
    SharedDataSource older = BlastAccessionDataSource::createFromRecord(1, "", expected.size(), " AB123456.1 ", locations);
    EXPECT_EQ(older->name(), "AB123456.1");
    EXPECT_TRUE(source->sameSourceAs(older));

    // A shortened report file makes the reopened source report no sequences.
    std::ofstream(locations->dataSourcesFolder() + "/AB123456.txt") << "ACGT";
    auto shortened = BlastAccessionDataSource::createFromRecord(1, "", expected.size(), "AB123456", locations);
    std::ostringstream ignored;
    // The text is written once before the count is checked. The record promises the full length,
    // but the file now holds only four bases.
    shortened->writeFasta(ignored);
    EXPECT_FALSE(shortened->hasSequences());
}

TEST_F(AccessionSourceTest, UnknownAccessionAndFailedRetrieval)
{
    {
        StandinServer server({ "--accessions", accessions });
        server.useForNcbi();
        // Caught by hand because the message is checked along with the type. FAIL() leaves the
        // test if nothing was thrown.
        try {
            BlastAccessionDataSource::createFromAccession(locations, "NOPE1");
            FAIL() << "no exception";
        } catch (const BlastAccessionDataSource::AccessionNotFound& error) {
            EXPECT_STREQ(error.what(), "NCBI Accession Number NOPE1 was not found.");
        }
    }
    {
        StandinServer failing({ "--fault", "http500" });
        // The shared addresses still lead to the previous block's server and must be set again for
        // this one.
        failing.useForNcbi();
        // A finished reply without text is an empty report, not a failure.
        auto empty = BlastAccessionDataSource::createFromAccession(locations, "XY999");
        EXPECT_EQ(empty->sequenceCount(), 0u);
    }
}

TEST(AccessionText, VersionsAndFastaReports)
{
    EXPECT_EQ(stripAccessionVersion("AB123456.2"), "AB123456");
    EXPECT_EQ(stripAccessionVersion("X.1"), "X");
    // Nothing stands before the dot, so the text is kept whole instead of becoming empty.
    EXPECT_EQ(stripAccessionVersion(".5"), ".5");
    // Header lines, blanks and line ends are dropped and the records are joined without a
    // separator. Other characters stay, such as the gap sign and the digit in "nn-1".
    EXPECT_EQ(bareSequenceOfFastaReport(">a b\r\nAC GT\r\n>c\r\nnn-1\r\nTT"), "ACGTnn-1TT");
    // The query keeps the version, unlike the stored file names, and writes a blank as %20, not as
    // a plus sign.
    EXPECT_EQ(BlastAccessionDataSource::viewerQuery("AB 1.2", BlastAccessionDataSource::Fasta),
        "db=nucleotide&val=AB%201.2&report=fasta&retmode=text");
}

} // namespace
