// The GSNAP run and GMAP database builders with the real GMAP package, samtools and Calltally;
// the release-date version grammar; and the paired FASTA interleaving with its refusals.
#include "BridgeGateWay/Services/GsnapService.h"
#include "BridgeGateWay/Services/GsnapReferenceDatabaseService.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/UidInfoFile.h"
#include "Model/ServicePaths.h"
#include "RunnerTestSupport.h"
#include "Utilities/Paths.h"
#include "Utilities/ProcessorCount.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

// Every test gets its own run id: ctest runs tests in parallel, and the run folders in the
// temporary folder are named by it.
const std::string kRunId = ServicePaths::makeRunId();

// The expected text is the date as year-month-day, or "not-a-date-time", the text Boost prints for
// a date without a value.
struct DateCase {
    const char* name;
    const char* text;
    const char* expected;
};

class GsnapVersionText : public testing::TestWithParam<DateCase> { };

TEST_P(GsnapVersionText, Parses)
{
    // The text goes through parse and is then written out again, so "2015/Sep/29" and "2015-09-29"
    // must come out alike.
    std::istringstream stream(GetParam().text);
    EXPECT_EQ(GsnapCommand::detectedVersionString(GsnapCommand::parse(stream)), GetParam().expected);
}

// The date is taken from the first line with the marker, whatever stands around it. A missing
// marker or a word without digits gives the empty date, not an exception.
INSTANTIATE_TEST_SUITE_P(Texts, GsnapVersionText,
    testing::Values(DateCase { "AfterOtherLines", "GSNAP: Genomic Short Nucleotide Alignment Program\nPart of GMAP package, version 2015-09-29\n", "2015-09-29" },
        DateCase { "CrLf", "Part of GMAP package, version 2015-09-29\r\nmore", "2015-09-29" },
        DateCase { "FurtherWords", "Part of GMAP package, version 2017-11-15 (build x)\n", "2017-11-15" },
        DateCase { "MonthName", "Part of GMAP package, version 2015/Sep/29\n", "2015-09-29" },
        DateCase { "FirstMarkerCounts", "Part of GMAP package, version 2016-01-02\nPart of GMAP package, version 2019-01-02\n", "2016-01-02" },
        DateCase { "NoMarker", "gsnap 2020\n", "not-a-date-time" },
        DateCase { "LettersOnly", "Part of GMAP package, version unknown\n", "not-a-date-time" }),
    [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(GsnapVersion, MinimumAndImpossibleDates)
{
    using boost::gregorian::date;
    // The minimum itself is accepted and the day before it refused, which fixes the boundary to
    // the day.
    EXPECT_THROW(GsnapCommand::validate(GsnapCommand::supportedVersion(), date(2015, 9, 28)), Services::UnsupportedVersion);
    EXPECT_NO_THROW(GsnapCommand::validate(GsnapCommand::supportedVersion(), date(2015, 9, 29)));
    // This is the value that parse gives when it finds no date, so a tool of unknown version is
    // refused as well.
    EXPECT_THROW(GsnapCommand::validate(GsnapCommand::supportedVersion(), date(boost::date_time::not_a_date_time)),
        Services::UnsupportedVersion);
    // Month 13 has the form of a date but can't be one. Boost's exception for a bad month derives
    // from std::out_of_range and passes through parse.
    std::istringstream impossible("Part of GMAP package, version 2015-13-01\n");
    EXPECT_THROW(GsnapCommand::parse(impossible), std::out_of_range);
    const GsnapCommand installed(GsnapPaths::exe(), GsnapCommand::supportedVersion());
    // A date such as 2015-09-29 has ten characters, while "not-a-date-time" has fifteen, so the
    // length shows that a real date was detected.
    EXPECT_EQ(installed.detectedVersionString().size(), 10u);
}

// A quality encoding that names no protocol must not put an empty argument before the thread
// count, which gsnap would take for a reads file it could not open.
TEST(GsnapArgsList, UserArgumentsThenTheQualityProtocolWhenThereIsOneThenTheThreads)
{
    // The disabled "--ordered" must not appear in any of the expected lists below.
    const ExeArgs user({ CommandlineArg(true, CommandlineArg::Valued, "--npaths", "1", ""),
        CommandlineArg(false, CommandlineArg::Flag, "--ordered", "", ""),
        CommandlineArg(true, CommandlineArg::Flag, "-Q", "", "") });
    // The thread count depends on the machine, so the expected text is built from the same
    // function. The bar at its end is there because joined() puts one after each item.
    const std::string threads = "--nthreads=" + std::to_string(HXUtilities::physicalProcessorCount()) + "|";
    struct Row {
        std::int32_t encoding;
        std::string expected;
    };
    // Only the encodings 1 and 2 name a protocol. For 0, 3 and -1 the thread count must follow the
    // user's last argument directly.
    for (const Row& row : { Row { 1, "--npaths=1|-Q|--quality-protocol=illumina|" + threads },
             Row { 2, "--npaths=1|-Q|--quality-protocol=sanger|" + threads }, Row { 0, "--npaths=1|-Q|" + threads },
             Row { 3, "--npaths=1|-Q|" + threads }, Row { -1, "--npaths=1|-Q|" + threads } }) {
        GsnapArgs args;
        args.qualityEncoding = row.encoding;
        args.exeArgs = user;
        EXPECT_EQ(joined(args.asArgs()), row.expected) << "encoding " << row.encoding;
    }
}

struct InterleaveCase {
    const char* name;
    const char* first;
    const char* second;
    const char* expected; // the output, or the error text
    // Decides how the field above is read: as the exact output, or as a part of the error message.
    bool fails;
};

class Interleave : public testing::TestWithParam<InterleaveCase> { };

TEST_P(Interleave, MergesOrRefuses)
{
    std::istringstream first(GetParam().first), second(GetParam().second);
    std::ostringstream output;
    if (GetParam().fails) {
        try {
            GsnapService::fastaInterleave(first, second, output);
            FAIL() << "accepted";
        } catch (const std::runtime_error& error) {
            // A part of the message is enough, so the wording around it is free. Another type of
            // exception is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(GetParam().expected), std::string::npos) << error.what();
        }
    } else {
        GsnapService::fastaInterleave(first, second, output);
        EXPECT_EQ(output.str(), GetParam().expected);
    }
}

// Each output record has the first file's header and then both sequences; the second file's header
// is dropped after the names are compared without "/1" and "/2". Empty lines at the end are
// ignored and a missing last line feed is supplied. In the multi-line row, "GT" stands where the
// next header is due.
INSTANTIATE_TEST_SUITE_P(Files, Interleave,
    testing::Values(
        InterleaveCase { "ThreeRecords", ">a/1\nAC\n>b/1\nGG\n>c/1\nTT\n", ">a/2\nGT\n>b/2\nCC\n>c/2\nAA\n",
            ">a/1\nAC\nGT\n>b/1\nGG\nCC\n>c/1\nTT\nAA\n", false },
        InterleaveCase { "TrailingEmptyLinesAndNoFinalLineFeed", ">a\nAC\n\n\n", ">a\nGT", ">a\nAC\nGT\n", false },
        InterleaveCase { "DifferentCounts", ">a\nAC\n", ">a\nGT\n>b\nCC\n", "paired fasta files don't have same number of sequences", true },
        InterleaveCase { "HeaderWithoutSequence", ">a\nAC\n>b\n", ">a\nGT\n>b\nCC\n", "damaged fasta file(s)", true },
        InterleaveCase { "MultiLineRecord", ">a\nAC\nGT\n>b\nCC\n", ">a\nGT\n>b\nCC\n", "multi-line", true },
        InterleaveCase { "MismatchedMates", ">a/1\nAC\n", ">z/2\nGT\n", "do not have the same name", true }),
    [](const testing::TestParamInfo<InterleaveCase>& info) { return std::string(info.param.name); });

// One persistent database of the sample's reference, built once by the real gmap_build.
const fs::path& persistentDatabase()
{
    // The lambda runs at the first call only, and later calls in the same process get the same
    // path. The build is slow, so tests that just read a database share this one and must not
    // change it.
    static const fs::path folder = [] {
        // Static, so that the scratch folder's object outlives the lambda; the path returned lies
        // inside that folder.
        static Scratch scratch;
        fs::copy_file(simulatedSample().reference, scratch / "chr7.fa");
        GsnapReferenceDatabaseService service("chr7", scratch / "chr7.fa", scratch.path(), "GSNAP_Databases", "Reference chr7.fa");
        service.run();
        return service.resultPath();
    }();
    return folder;
}

TEST(GsnapReferenceDatabase, PersistentBuildLayout)
{
    const fs::path database = persistentDatabase();
    // The inner "chr7" is the folder with the index files, and "chr7.fa" is the copy of the
    // reference made for the build.
    EXPECT_EQ(listing(database),
        (std::vector<std::string> { "GSNAP_Databases.log", "Notes.txt", "SUCCESS", "chr7", "chr7.fa", "uid_info" }));
    EXPECT_EQ(readFile(database / "Notes.txt"), "chr7.fa is the reference sequence used to create this GSNAP Database.");
    EXPECT_TRUE(fs::exists(database / "chr7" / "chr7.chromosome"));
    const std::string log = readFile(database / "GSNAP_Databases.log");
    // Versions are release dates, so "20" is the start of the year and the check holds for
    // whichever release is installed.
    EXPECT_NE(log.find("Using GSNAP version 20"), std::string::npos);
    // The builder gets the database's own folder after "-D", not the common parent, and the inner
    // folder then takes the name after "-d".
    EXPECT_NE(log.find("-d chr7 -D " + database.string() + " -B "), std::string::npos) << log;
}

// Cancel in the database build's progress dialog ends gmap_build and leaves no partial database,
// rather than letting the build run on and a database appear after the user has cancelled.
TEST(GsnapReferenceDatabase, CancelEndsTheBuildAndLeavesNoDatabase)
{
    Scratch scratch;
    // A reference large enough that gmap_build is still at work when the cancel arrives.
    const fs::path fasta = scratch / "big.fa";
    {
        // The fixed seed gives the same sequence on each run: 100000 lines of 60 bases, so 6
        // million in all. The block closes the file before the build reads it.
        std::mt19937 random(7);
        std::ofstream out(fasta.string());
        out << ">big\n";
        for (int line = 0; line < 100000; ++line) {
            // The lowest two bits of the random number give an index from 0 to 3 into the four
            // letters.
            for (int i = 0; i < 60; ++i)
                out << "ACGT"[random() & 3];
            out << '\n';
        }
    }
    const fs::path folder = scratch / "GSNAP_Databases" / "big";
    // The cancel waits until the index folder exists. Sent earlier, it could find no builder at
    // work, and the checks for a partial database would prove nothing.
    runAndCancelWhen(
        [&] {
            GsnapReferenceDatabaseService service("big", fasta, scratch.path(), "GSNAP_Databases", "big");
            service.run();
        },
        [&] { return fs::exists(folder / "big"); }, [] { GsnapReferenceDatabaseService::cancel(); });
    EXPECT_FALSE(fs::exists(folder / "SUCCESS"));
    EXPECT_FALSE(fs::exists(folder / "big")) << "no partial database is left to be offered";
    // The folder itself stays, with its log, so that the log can show that the build did not
    // complete.
    EXPECT_EQ(readFile(folder / "GSNAP_Databases.log").find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST(GsnapReferenceDatabase, NamesGivenToTheBuildersShellAreRefused)
{
    Scratch scratch;
    std::ofstream(scratch / "ok.fa") << ">a\nACGT\n";
    // A semicolon ends a command in the shell, so what follows it in the name would be run as a
    // command of its own.
    EXPECT_THROW(GsnapReferenceDatabaseService("db;rm", scratch / "ok.fa", scratch.path(), "GSNAP_Databases", ""),
        Services::InvalidToolName);
    // The name ".." has no character special to the shell, but it would lead out of the folder the
    // database is meant for.
    EXPECT_THROW(GsnapReferenceDatabaseService("db", scratch / "ok.fa", scratch.path(), "..", ""), Services::InvalidToolName);
    // Both names are refused before a folder is made.
    EXPECT_FALSE(fs::exists(scratch / "GSNAP_Databases"));
}

// Any FASTA file a person chooses can be built from: it is copied under a name the builder's
// shell passes whole, and the notes and the identity file name that copy. (Refusing the chosen
// file's own name, "my genome.fa", ended the build before its folder was made, with nothing in the
// program but a message about an unknown exception.)
TEST(GsnapReferenceDatabase, AChosenFileIsCopiedUnderANameTheBuilderTakes)
{
    Scratch scratch;
    std::ofstream(scratch / "my genome (v2).fa") << ">a\nACGT\n";
    const fs::path folder = scratch / "GSNAP_Databases" / "db";
    {
        GsnapReferenceDatabaseService service("db", scratch / "my genome (v2).fa", scratch.path(), "GSNAP_Databases", "");
        // The space, the opening and the closing bracket each become one underscore, so " (" gives
        // two.
        EXPECT_EQ(service.referenceFilename(), "my_genome__v2_.fa");
        EXPECT_EQ(service.resultReferencePath(), folder / "my_genome__v2_.fa");
        // The constructor does the copying; run() is not called in this test.
        EXPECT_EQ(readFile(folder / "my_genome__v2_.fa"), ">a\nACGT\n");
        service.writeNotes();
        EXPECT_EQ(readFile(folder / "Notes.txt"), "my_genome__v2_.fa is the reference sequence used to create this GSNAP Database.");
    }
    // The log, complete once the service is gone, shows the file copied from and to.
    const std::string log = readFile(folder / "GSNAP_Databases.log");
    EXPECT_NE(log.find("Copying file \"" + (scratch / "my genome (v2).fa").string() + "\" to \"" + (folder / "my_genome__v2_.fa").string()
                  + "\"."),
        std::string::npos)
        << log;
}

struct SafeNameCase {
    const char* name;
    const char* given;
    const char* safe;
};

class ToolSafeFileName : public testing::TestWithParam<SafeNameCase> { };

// Ties the two functions together: whatever toolSafeFileName returns for these names must also be
// accepted by checkedToolName, or a chosen file would be refused after its renaming.
TEST_P(ToolSafeFileName, PassesTheNameCheck)
{
    const std::string safe = Services::toolSafeFileName(GetParam().given);
    EXPECT_EQ(safe, GetParam().safe);
    EXPECT_NO_THROW(Services::checkedToolName(safe, "name"));
}

// Replacement is by byte, so the two bytes of the accented letter become two underscores. A dot or
// hyphen is kept inside a name but replaced at its start, and an empty name gets a fixed one.
INSTANTIATE_TEST_SUITE_P(Names, ToolSafeFileName,
    testing::Values(SafeNameCase { "Plain", "chr7.fa", "chr7.fa" }, SafeNameCase { "Spaces", "my genome.fa", "my_genome.fa" },
        SafeNameCase { "ShellCharacters", "a;b$(c)`d'.fa", "a_b__c__d_.fa" }, SafeNameCase { "Hidden", ".genome.fa", "_genome.fa" },
        SafeNameCase { "LikeAnOption", "-genome.fa", "_genome.fa" }, SafeNameCase { "Empty", "", "reference.fasta" },
        SafeNameCase { "NotAscii", "g\xC3\xA9nome.fa", "g__nome.fa" }),
    [](const testing::TestParamInfo<SafeNameCase>& info) { return std::string(info.param.name); });

TEST(ToolSafeFileNameLength, ALongNameIsCutToTheLongestTheCheckTakes)
{
    // The name has 253 characters and is cut to its first 200, so the extension is lost with the
    // rest.
    const std::string safe = Services::toolSafeFileName(std::string(250, 'a') + ".fa");
    EXPECT_EQ(safe, std::string(200, 'a'));
    EXPECT_NO_THROW(Services::checkedToolName(safe, "name"));
}

TEST(GsnapReferenceDatabase, MissingFastaIsACopyFailure)
{
    Scratch scratch;
    // The constructor throws, since it is the one that copies. The object never exists, yet its
    // folder must be left with a log and the FAILED mark.
    EXPECT_THROW(GsnapReferenceDatabaseService("db", scratch / "absent.fa", scratch.path(), "GSNAP_Databases", ""),
        Services::GsnapReferenceDatabaseInputFileCopyFailed);
    const fs::path folder = scratch / "GSNAP_Databases" / "db";
    EXPECT_NE(readFile(folder / "GSNAP_Databases.log").find("***** COPYING REFERENCE FILE *****"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "FAILED"));
    // The identity file is missing, so the folder does not pass for a database that can be used.
    EXPECT_FALSE(fs::exists(folder / "uid_info"));
}

class Gsnap : public testing::Test {
protected:
    Scratch scratch;
    fs::path home = scratch / "home";
    // The run id is part of the folder's name, so a test can name the folder before the service
    // makes it.
    fs::path results = home / "GSNAP" / ("Run" + kRunId);
    void SetUp() override
    {
        fs::create_directories(home);
    }
};

TEST_F(Gsnap, TemporaryDatabaseRunHandsBackTheSampleConsensus)
{
    const SimulatedSample& sample = simulatedSample();
    // The service gets a begin and an end pointer into this vector, so the vector is declared
    // outside the block and outlives the service.
    const std::vector<unsigned char> bases = baseCodes(sample.referenceBases);
    const fs::path dataFolder = HXUtilities::Paths::temporaryPath() / ("GSNAPTemp" + kRunId);
    std::string consensus;
    {
        // The consensus is read inside the callback, at the moment the run hands it over, and kept
        // in a string for the checks after the block.
        GsnapService service(0, 0, "", sample.reads, "", GsnapArgs {}, home, kRunId, "GSNAP of the sample", "chr1",
            Services::BaseCodes(bases.data(), bases.data() + bases.size()),
            [&] { consensus = readFile(dataFolder / "consensus.bin"); });
        service.runWithCreateDatabase();
        // Checked while the service still exists, because the database lies in the run's temporary
        // folder and not in the results.
        EXPECT_TRUE(fs::exists(dataFolder / "GSNAP_Database" / "GSNAP_Database.chromosome"));
    }
    const ConsensusAgreement agreement = consensusAgreement(consensus, sample.truthBases);
    // With no position covered, the comparisons below would say nothing about the consensus.
    ASSERT_GT(agreement.covered, 0u);
    // Multiplying before dividing keeps the whole-number result exact to one position: of 1000
    // covered positions, more than 950 must have a definite base.
    EXPECT_GT(agreement.definite, agreement.covered * 95 / 100);
    // Positions without a definite base are tolerated above, but a definite base that differs from
    // the truth is not.
    EXPECT_EQ(agreement.matching, agreement.definite);
    EXPECT_TRUE(samtoolsAccepts(results / "sorted_alignment.bam"));
    EXPECT_EQ(mappedReads(results / "sorted_alignment.bam"), 400);
    EXPECT_TRUE(fs::exists(results / "SUCCESS"));
    // The SAM text is a step on the way to the sorted BAM file and must not remain in the results.
    EXPECT_FALSE(fs::exists(results / "alignment.sam"));
    EXPECT_EQ(readFile(results / "reference.fasta").substr(0, 6), ">chr1\n");
    const std::string log = readFile(results / "GSNAP.log");
    for (const char* expected : { "Using GSNAP version \"", "***** CREATING DATABASE *****",
             "***** ALIGNING READ SEQUENCES SAM OUTPUT *****", "--mode=standard", "--use-sarray 0 --use-shared-memory=0 --nofails -A sam",
             "--quality-protocol=sanger", "COMPLETED SUCCESSFULLY" })
        EXPECT_NE(log.find(expected), std::string::npos) << expected;
    // One reads file was given, so there is nothing to interleave.
    EXPECT_EQ(log.find("INTERLEAVE FASTA FILE"), std::string::npos);
}

// The methylation (2, 5) and RNA-tolerant (6, 7) analyses build their converted index with the
// installed cmetindex or atoiindex: Debian's refuse "--build-sarray", so a builder that always
// passed it would fail every one of these analyses.
class GsnapAnalysis : public Gsnap, public testing::WithParamInterface<int> { };

TEST_P(GsnapAnalysis, TemporaryDatabaseRunCompletes)
{
    const SimulatedSample& sample = simulatedSample();
    const std::vector<unsigned char> bases = baseCodes(sample.referenceBases);
    {
        // The first argument is the analysis number. The second is 0, as in the plain alignment
        // run, and the callback does nothing because the consensus is not examined here.
        GsnapService service(GetParam(), 0, "", sample.reads, "", GsnapArgs {}, home, kRunId, "GSNAP analysis", "chr1",
            Services::BaseCodes(bases.data(), bases.data() + bases.size()), [] { });
        EXPECT_NO_THROW(service.runWithCreateDatabase());
    }
    const std::string log = readFile(results / "GSNAP.log");
    EXPECT_TRUE(fs::exists(results / "SUCCESS")) << log;
    // The file name is chosen for the two analyses instantiated below: 2 gives the methylation
    // output, 7 the RNA one.
    EXPECT_TRUE(fs::exists(results / (GetParam() == 2 ? "METaln.txt" : "RNAaln.txt"))) << "the analysis's own output";
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos) << log;
    const fs::path exe = GetParam() == 2 || GetParam() == 5 ? GsnapPaths::cmetindex_exe() : GsnapPaths::atoiindex_exe();
    // Confirms the condition this test rests on: the installed index program refuses the option,
    // and the run above completed all the same.
    EXPECT_FALSE(GmapDatabase::takesBuildSarray(exe)) << "the installed " << exe << " does not take it";
}

// One analysis of each converted index (2 and 5 share cmetindex's, 6 and 7 atoiindex's): each
// run builds a database of its own, the slowest step of these tests.
INSTANTIATE_TEST_SUITE_P(ConvertedIndexes, GsnapAnalysis, testing::Values(2, 7),
    [](const testing::TestParamInfo<int>& info) { return "analysis" + std::to_string(info.param); });

TEST_F(Gsnap, PersistentDatabaseRunWithUnalignedReadsAndReport)
{
    // The database must lie below the data home for the run to find its reference again.
    const fs::path database = home / "GSNAP_Databases" / "chr7";
    fs::create_directories(database / "chr7");
    // The iterator does not go down into subfolders, so the inner "chr7" needs the second loop.
    // The files are copied because other tests use the shared database.
    for (const fs::directory_entry& entry : fs::directory_iterator(persistentDatabase()))
        if (fs::is_regular_file(entry.path()))
            fs::copy_file(entry.path(), database / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(persistentDatabase() / "chr7"))
        if (fs::is_regular_file(entry.path()))
            fs::copy_file(entry.path(), database / "chr7" / entry.path().filename());
    {
        // This constructor takes the path of a finished database in place of the bases and the
        // callback. Output choice 3 asks for the alignment and the unaligned reads together.
        GsnapService service(0, 3, "", simulatedSample().reads, "", GsnapArgs {}, home, kRunId, "persistent", "", database);
        std::string text;
        const Services::process::args arguments = service.defaultCommandLineArgs(GsnapArgs {});
        for (const auto& item : arguments.items())
            text += item.text() + " ";
        // The run must point gsnap at the inner folder with the index files, and the name after
        // "-d" comes from the database's folder.
        EXPECT_NE(text.find("-D " + (database / "chr7").string() + " -d chr7 "), std::string::npos) << text;
        service.runWithProvidedDatabase();
    }
    EXPECT_TRUE(samtoolsAccepts(results / "sorted_alignment.bam"));
    EXPECT_TRUE(fs::exists(results / "uid_info"));
    EXPECT_EQ(readFile(results / "Notes.txt"), "chr7 persistent database used to run alignment.\n");
    const std::string log = readFile(results / "GSNAP.log");
    EXPECT_NE(log.find("--failed-input=UNALIGNED -A sam"), std::string::npos);
    // A run with a provided database has no callback to hand a consensus to, so that step must not
    // appear.
    EXPECT_EQ(log.find("SEND CONSENSUS"), std::string::npos);
    // Called after the service is gone, so it has only the results folder to work from, and must
    // find both the alignment and the reference inside the database.
    EXPECT_EQ(GsnapService::tabletArgs(results),
        (std::vector<fs::path> { results / "sorted_alignment.bam", database / "chr7.fa" }));
}

TEST_F(Gsnap, UnalignedOnlyRunMakesNoAlignment)
{
    {
        // Output choice 4 asks for the unaligned reads alone. The shared database can be used
        // where it is, because this test does not look up the reference again.
        GsnapService service(0, 4, "", simulatedSample().reads, "", GsnapArgs {}, home, kRunId, "unaligned only", "",
            persistentDatabase());
        service.runWithProvidedDatabase();
    }
    EXPECT_FALSE(fs::exists(results / "sorted_alignment.bam"));
    EXPECT_FALSE(fs::exists(results / "alignment.sam"));
    const std::string log = readFile(results / "GSNAP.log");
    EXPECT_NE(log.find("***** ALIGNING READ SEQUENCES UNALIGNED OUTPUT *****"), std::string::npos);
    // Without an alignment file the logged output name is empty, and "-A sam" is absent from the
    // arguments.
    EXPECT_NE(log.find("--failed-input=UNALIGNED  > \"\""), std::string::npos);
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(Gsnap, BadPairedFastaFailsWithTheReason)
{
    // One record against two, so the files can't be paired.
    std::ofstream(scratch / "a.fa") << ">a\nACGT\n";
    std::ofstream(scratch / "b.fa") << ">a\nACGT\n>b\nACGT\n";
    // The interleaving fails before gsnap would open the database: its identity file is enough.
    const fs::path database = home / "GSNAP_Databases" / "db";
    fs::create_directories(database);
    UidInfoFile::writeToDir(database, L"db.fa");
    // The constructor is inside the checked block too, and the service is destroyed while the
    // exception leaves it. The log and the FAILED mark are read after that.
    EXPECT_THROW(
        {
            GsnapService service(0, 0, "", scratch / "a.fa", scratch / "b.fa", GsnapArgs {}, home, kRunId, "", "", database);
            service.runWithProvidedDatabase();
        },
        Services::ExternalProcessFailed);
    EXPECT_NE(readFile(results / "GSNAP.log").find("Error interleaving files: paired fasta files don't have same number of sequences."),
        std::string::npos);
    // A failed run keeps its results folder to show the reason, whereas a cancelled one removes
    // it.
    EXPECT_TRUE(fs::exists(results / "FAILED"));
}

TEST_F(Gsnap, CancelWhileAligningLeavesNothing)
{
    // gsnap waits for reads that never come, so the run is certain to be at the alignment when the
    // cancel arrives.
    const fs::path reads = makeSilentPipe(scratch / "reads.fq");
    const fs::path database = persistentDatabase();
    // The heading with "SAM OUTPUT" in the log shows that the run has reached the alignment. The
    // log does not exist at first, so that is tested before it is read.
    runAndCancelWhen(
        [&] {
            GsnapService service(0, 0, "", reads, "", GsnapArgs {}, home, kRunId, "", "", database);
            service.runWithProvidedDatabase();
        },
        [&] { return fs::exists(results / "GSNAP.log") && readFile(results / "GSNAP.log").find("SAM OUTPUT") != std::string::npos; },
        [] { GsnapService::cancel(); });
    // The whole folder goes, with the log that the wait above was reading.
    EXPECT_FALSE(fs::exists(results));
}

// Kills the processes whose command line names something below `folder` (the test's own
// stand-ins), so that a test whose cancel did not reach them ends instead of hanging.
void killProcessesUnder(const fs::path& folder)
{
    // Each process has a folder in /proc named by its number. Names with any other character are
    // system entries and are skipped, so the conversion to a number below has digits only.
    for (fs::directory_iterator entry("/proc"), end; entry != end; ++entry) {
        const std::string name = entry->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // The arguments in cmdline are separated by zero bytes, but a path lies within one
        // argument and is found whole. The folder must not be an empty path, since empty text is
        // found in every command line.
        const std::string commandLine = readFile(entry->path() / "cmdline");
        if (commandLine.find(folder.string()) != std::string::npos)
            ::kill(pid_t(std::stol(name)), SIGKILL);
    }
}

// A cancel while the temporary database is built kills the builder and ends the run as
// cancelled: steps that waited for their tool without the run's terminator would make the cancel
// wait for the whole build.
TEST_F(Gsnap, CancelWhileBuildingTheDatabaseStopsTheBuilder)
{
    const fs::path tools = scratch / "tools";
    installStandIn(tools, "gmap_build");
    setStandInMode(tools, "gmap_build", "hang");
    // gsnap starts the variant for this processor from its own folder.
    for (fs::directory_iterator entry("/usr/lib/gmap"), end; entry != end; ++entry)
        if (entry->path().filename().string().rfind("gsnap", 0) == 0)
            fs::create_symlink(entry->path(), tools / entry->path().filename());
    // The tool root replaces the place where the tools are looked for, so samtools has to be found
    // there as well.
    fs::create_symlink("/usr/bin/samtools", tools / "samtools");
    // Set before the thread starts, because changing the environment while another thread reads it
    // is a data race.
    setenv("READWEAVER_TOOL_ROOT", tools.c_str(), 1);
    const SimulatedSample& sample = simulatedSample();
    const std::vector<unsigned char> bases = baseCodes(sample.referenceBases);
    // Written by the run's thread and read by this one, hence atomic.
    std::atomic<bool> finished { false };
    // The lambda refers to locals of this test, so the thread must be joined before the test
    // returns.
    std::thread run([&] {
        try {
            GsnapService service(0, 0, "", sample.reads, "", GsnapArgs {}, home, kRunId, "", "chr1",
                Services::BaseCodes(bases.data(), bases.data() + bases.size()), [] { });
            service.runWithCreateDatabase();
        } catch (const std::exception& error) {
            // An exception that left the thread's function would end the whole test program, so it
            // is turned into a test failure here.
            ADD_FAILURE() << "a cancelled run ends normally: " << error.what();
        }
        // Set after the try block, so the service has been destroyed by then and its clean-up is
        // part of what the wait below measures.
        finished = true;
    });
    for (int i = 0; i < 1000 && !finished && standInCalls(tools, "gmap_build").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(standInCalls(tools, "gmap_build").size(), 1u) << "the build started";
    GsnapService::cancel();
    // Allows 15 seconds (750 times 20 ms) for the run to end after the cancel.
    for (int i = 0; i < 750 && !finished; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // EXPECT and not ASSERT: an early return would destroy a thread that is not joined, which ends
    // the program.
    EXPECT_TRUE(finished) << "the cancel did not stop the database build";
    // Without this the join below would wait for ever on a builder that hangs.
    if (!finished)
        killProcessesUnder(tools);
    run.join();
    // Done after the join, when the run no longer reads the variable, so that later tests find the
    // installed tools again.
    unsetenv("READWEAVER_TOOL_ROOT");
    EXPECT_FALSE(fs::exists(results)) << "a cancelled run leaves no results folder";
}

} // namespace
