// The uid_info identity and consumer files on disk, and the Tablet arguments that follow them.
#include "BridgeGateWay/Services/UidInfoFile.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ReportServices.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "BridgeGateWay/Services/tests/TestFiles.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

using BridgeTests::readFile;

// Exercises the uid_info files that tie a run folder to the database build it used. writeToDir
// stamps a database folder with a fresh identifier, createConsumerFile copies the link into the
// run folder, and getReferenceDatabaseFromConsumer follows it back only while both identifiers
// agree. The Tablet arguments depend on that answer, and the last test covers the choices made for
// other kinds of run. Each test builds its own home folder with one database and one GSNAP run,
// and removes it afterwards.
class UidInfo : public testing::Test {
protected:
    void SetUp() override
    {
        // Each % becomes a random hexadecimal digit, so tests running at the same time do not
        // share a home.
        home = fs::temp_directory_path() / fs::unique_path("rw-home-%%%%%%%%");
        database = home / "GSNAP_Databases" / "chr7";
        run = home / "GSNAP" / "Run0123456789abcdef";
        fs::create_directories(database);
        fs::create_directories(run);
    }
    void TearDown() override { fs::remove_all(home); }
    fs::path home, database, run;
};

TEST_F(UidInfo, IdentityFileLayout)
{
    UidInfoFile::writeToDir(database, L"chr7 & m\u00e4us.fasta");
    const std::string text = readFile(database / "uid_info");
    // regex_match must cover the whole file, so even a trailing newline would fail. The ampersand
    // has to come out as &amp; and the wide character U+00E4 as the UTF-8 bytes C3 A4.
    const std::regex layout("<\\?xml version=\"1.0\" encoding=\"utf-8\"\\?>\n<uid_version>1</uid_version><uid_db>[0-9a-f]{16}</uid_db>"
                            "<reference_file>chr7 &amp; m\xc3\xa4us.fasta</reference_file>");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
    const std::string first = text;
    UidInfoFile::writeToDir(database, L"chr7.fasta");
    // The identifier occupies offsets 75 to 90. The slice covers 60 to 119 and ends with the first
    // four characters of the name, "chr7" in both files, so only the identifier can make the
    // slices differ.
    EXPECT_NE(readFile(database / "uid_info").substr(60, 60), first.substr(60, 60)) << "a rebuild gets a new identifier";
}

TEST_F(UidInfo, ConsumerLeadsBackToTheSameBuildOnly)
{
    UidInfoFile::writeToDir(database, L"chr7.fasta");
    // The home folder is cut from the stored path, leaving GSNAP_Databases/chr7. Here home ends
    // with a slash; the next test passes it without one.
    UidInfoFile::createConsumerFile(database, run, home.string() + "/");
    EXPECT_NE(readFile(run / "uid_info").find("<path_db>GSNAP_Databases/chr7</path_db>"), std::string::npos);
    // No chr7.fasta was created, so the path is returned without the file having to exist.
    EXPECT_EQ(UidInfoFile::getReferenceDatabaseFromConsumer(run, home), database / "chr7.fasta");
    EXPECT_EQ(Services::tabletArgs(Services::RunKind::Gsnap, run),
        (std::vector<fs::path> { run / "alignment.sam", database / "chr7.fasta" }));

    UidInfoFile::writeToDir(database, L"chr7.fasta"); // rebuilt: another identifier
    // An empty path is the answer for "no matching database".
    EXPECT_EQ(UidInfoFile::getReferenceDatabaseFromConsumer(run, home), fs::path());
    std::ofstream((run / "sorted_alignment.bam").string()) << "";
    // With the link broken, the reference falls back to the run's own reference.fasta. The sorted
    // BAM replaces alignment.sam as soon as it exists, even at zero bytes.
    EXPECT_EQ(Services::tabletArgs(Services::RunKind::Gsnap, run),
        (std::vector<fs::path> { run / "sorted_alignment.bam", run / "reference.fasta" }));
}

TEST_F(UidInfo, ConsumerCasesThatWriteOrFindNothing)
{
    EXPECT_THROW(UidInfoFile::createConsumerFile(database, run, home), std::runtime_error) << "no identity file";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it.
    std::ofstream((database / "uid_info").string()) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<uid_version>1</uid_version><uid_db/>";
    UidInfoFile::createConsumerFile(database, run, home);
    EXPECT_FALSE(fs::exists(run / "uid_info")) << "an empty identifier writes nothing";

    UidInfoFile::writeToDir(database, L"chr7.fasta");
    UidInfoFile::createConsumerFile(database, run, "/elsewhere");
    // A database outside the given home has no relative path. The consumer file is still written,
    // but with an empty path_db that leads nowhere.
    EXPECT_NE(readFile(run / "uid_info").find("<path_db/>"), std::string::npos);
    EXPECT_EQ(UidInfoFile::getReferenceDatabaseFromConsumer(run, home), fs::path());

    std::ofstream((run / "uid_info").string()) << "not xml <<<";
    // Malformed XML counts as no link and does not throw.
    EXPECT_EQ(UidInfoFile::getReferenceDatabaseFromConsumer(run, home), fs::path());
}

TEST_F(UidInfo, ViewerAndReportChoicesByRunKind)
{
    const fs::path velvet = home / "Velvet" / "Run1";
    const fs::path maq = home / "Maq" / "Run2";
    const fs::path other = home / "Cufflinks" / "Run3";
    for (const fs::path& folder : { velvet, maq, other })
        fs::create_directories(folder);
    // The file names follow from the kind of run alone; neither the Velvet nor the Maq files exist
    // here.
    EXPECT_EQ(TabletService(velvet).getTabletArguments(), (std::vector<fs::path> { velvet / "velvet_asm.afg" }));
    EXPECT_EQ(TabletService(maq).getTabletArguments(), (std::vector<fs::path> { maq / "alignment.txt", maq / "reference.fasta" }));
    EXPECT_THROW(TabletService(other).getTabletArguments(), Services::ExternalProcessNotRecognized);
    // A missing folder is refused by the constructor, before any arguments are asked for.
    EXPECT_THROW(TabletService(home / "missing"), ExternalDataHomeDNE);

    ::setenv("READWEAVER_OPENER", "/bin/true", 1);
    std::ofstream((maq / "filteredSNPs.html").string()) << "<html/>";
    std::ofstream((run / "filteredSNPs.html").string()) << "<html/>";
    EXPECT_NO_THROW(SnpReportService(maq).openReport());
    EXPECT_THROW(SnpReportService(run).openReport(), SnpReportService::SnpReportNotFound) << "a GSNAP run looks for SNPaln.html only";
    EXPECT_THROW(MethReportService(maq).openReport(), MethReportService::MethReportNotFound);
    EXPECT_THROW(RnaTolerantReportService(velvet).openReport(), RnaTolerantReportService::RnaTolerantReportNotFound);
    std::ofstream((run / "RNAaln.html").string()) << "<html/>";
    EXPECT_NO_THROW(RnaTolerantReportService(run).openReport());
}

} // namespace
