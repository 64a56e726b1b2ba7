// The Maq runners with Debian's maq and maq.pl on short simulated reads, and the Maqview launch
// against stand-ins: the consensus handed back, the files a user gets, SNP calling and its
// failures, the version rule, argument lists, and refused folders.
#include "BridgeGateWay/Services/MaqService.h"
#include "BridgeGateWay/Services/ReportServices.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "RunnerTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

// The sequence lines of a one-record FASTQ.
std::string fastqSequence(const std::string& fastq)
{
    // The first line is the header and is dropped. Sequence lines are joined until a line that is
    // exactly "+", so the quality lines, which may hold letters too, are not read.
    std::istringstream lines(fastq);
    std::string line, sequence;
    std::getline(lines, line);
    while (std::getline(lines, line) && line != "+")
        sequence += line;
    return sequence;
}

// Records what a run hands to its result function. The callback captures this object's address, so
// the object must stay in place until the run is over, and resultsRoot must be set before the run
// starts.
struct Received {
    int calls = 0;
    std::string consensus;
    std::string key;
    // Starts as true so that a callback that was not called cannot pass for one that came before
    // the report.
    bool snpReportExisted = true;
    fs::path resultsRoot;
    MaqService::ResultCallback callback()
    {
        return [this](const char* begin, const char* end, const char* runKey) {
            ++calls;
            // Copies the characters, so the tests can compare the text after the service has been
            // destroyed.
            consensus.assign(begin, end);
            key = runKey;
            // Looks at the disk at the moment of the call, which is how a test can tell that the
            // consensus is handed over before SNP calling ends. The key is a path relative to the
            // results root, such as Maq/Run followed by 16 hex digits.
            snpReportExisted = fs::exists(resultsRoot / key / "filteredSNPs.html");
        };
    }
};

class Maq : public testing::Test {
protected:
    Scratch scratch;
    Received received;
    // Owns the bytes that reference() points into, so it has to live as long as a run uses them.
    // As a fixture member it outlasts the services made in the test bodies.
    std::vector<unsigned char> bases = baseCodes(simulatedSample().referenceBases);
    void SetUp() override { received.resultsRoot = scratch.path(); }
    // Runs after a failed assertion as well, so one test's tools folder is not used by the next
    // test.
    void TearDown() override { unsetenv("READWEAVER_TOOL_ROOT"); }
    // A half-open range over bases, not a copy.
    Services::BaseCodes reference() const { return Services::BaseCodes(bases.data(), bases.data() + bases.size()); }
    fs::path resultsOf(const std::string& key) const { return scratch / key; }
};

TEST_F(Maq, SingleEndRunHandsBackTheSamplesConsensus)
{
    fs::path dataFolder;
    {
        MaqService service(shortReads().reads, "", scratch.path(), "Maq run of the sample");
        // Asked for while the service exists, because the folder is checked after the service has
        // gone.
        dataFolder = service.dataPath("");
        service.run("chr 7", reference(), received.callback());
    }
    // An assertion that ends the test, since every later check builds its path from the received
    // key.
    ASSERT_EQ(received.calls, 1);
    EXPECT_TRUE(std::regex_match(received.key, std::regex("Maq/Run[0-9a-f]{16}"))) << received.key;
    const fs::path results = resultsOf(received.key);
    // The whole listing is compared, so a leftover or additional file fails the test as much as a
    // missing one.
    EXPECT_EQ(listing(results), (std::vector<std::string> { "Maq.log", "SUCCESS", "alignment.map", "alignment.txt",
                                    "consensus.cns", "consensus.fq", "reference.fasta" }));
    EXPECT_EQ(received.consensus, readFile(results / "consensus.fq"));
    // The eight characters are the marker, the name with its blank, and a CR LF line end.
    EXPECT_EQ(readFile(results / "reference.fasta").substr(0, 8), ">chr 7\r\n");
    EXPECT_FALSE(fs::exists(dataFolder));

    // Every confident (upper-case) consensus letter is the sample's, and most of the genome has one.
    const std::string consensus = fastqSequence(received.consensus);
    const std::string& truth = shortReads().truthBases;
    // Equal lengths let one index address the same position in both sequences below.
    ASSERT_EQ(consensus.size(), truth.size());
    std::size_t confident = 0, agreeing = 0;
    for (std::size_t i = 0; i < consensus.size(); ++i)
        if (std::string("ACGT").find(consensus[i]) != std::string::npos) {
            ++confident;
            // Adds 1 for a match and 0 otherwise. Lower-case letters and N never get here.
            agreeing += consensus[i] == truth[i];
        }
    // Without this lower bound a consensus with no upper-case base would pass the next check as 0
    // equal to 0.
    EXPECT_GT(confident, truth.size() / 2);
    EXPECT_EQ(agreeing, confident);

    const std::string log = readFile(results / "Maq.log");
    std::size_t at = 0;
    for (const char* section : { "Using Maq version \"0.7.1\".\nMaq run of the sample\n", "***** COPYING INPUT FILES *****",
             "***** WRITING REFERENCE FILE *****", "***** CONVERTING INPUT FILES TO BINARY FORMATS *****", " fasta2bfa ",
             " fastq2bfq ", "***** ALIGNING READ SEQUENCES *****", " map ", " assemble ",
             "***** CONVERTING OUTPUT TO USEFUL FORMATS (FOR USE WITH READWEAVER, TABLET, AND MAQVIEW) *****", " cns2fq ",
             " mapview ", "COMPLETED SUCCESSFULLY" }) {
        // Each search starts at the previous hit, so the sections must appear in this order and
        // not merely somewhere in the log. The blanks around a command name keep " map " from
        // matching " mapview ".
        const std::size_t found = log.find(section, at);
        ASSERT_NE(found, std::string::npos) << section << "\n" << log;
        at = found;
    }
    // A single-end run must not mention a second converted reads file.
    EXPECT_EQ(log.find("reads-2.bfq"), std::string::npos);
}

TEST_F(Maq, SnpCallingFindsTheSamplesSubstitutionsAfterTheConsensus)
{
    {
        MaqWithSnpsService service(shortReads().reads, "", scratch.path(), "with SNPs");
        service.run("chr7", reference(), received.callback());
    }
    ASSERT_EQ(received.calls, 1);
    EXPECT_FALSE(received.snpReportExisted) << "the consensus comes before the SNP report";
    const fs::path results = resultsOf(received.key);
    for (const char* file : { "allVariantPositions.txt", "filteredSNPs.txt", "filteredSNPspileup.txt", "filteredSNPs.html", "SUCCESS" })
        EXPECT_TRUE(fs::exists(results / file)) << file;
    // The positions at which the simulated sample differs from the reference serve as the truth
    // for the calls.
    const std::vector<long> truth = substitutionPositions(shortReads().variants);
    std::istringstream snps(readFile(results / "filteredSNPs.txt"));
    std::size_t called = 0, real = 0;
    for (std::string name, line; std::getline(snps, line);) {
        std::istringstream fields(line);
        long position = 0;
        // Reads the first two blank-separated fields of the line. The name chr7 has no blank; one
        // like "chr 7" would put 7 into position.
        fields >> name >> position;
        ++called;
        // Adds 1 when the position is a simulated substitution and 0 when not, so real falls
        // behind called at the first false call.
        real += std::count(truth.begin(), truth.end(), position);
    }
    // Not every substitution has to be found, but more than half, which also rules out an empty
    // list.
    EXPECT_GT(called, truth.size() / 2);
    EXPECT_EQ(real, called) << "every filtered SNP is a real substitution";
    const std::string report = readFile(results / "filteredSNPs.html");
    EXPECT_NE(report.find("Maq SNP Report"), std::string::npos);
    // The report has to contain the text of the filtered SNP file unchanged.
    EXPECT_NE(report.find(readFile(results / "filteredSNPs.txt")), std::string::npos);
    const std::string log = readFile(results / "Maq.log");
    EXPECT_NE(log.find(" SNPfilter -a "), std::string::npos);
    EXPECT_NE(log.find(" pileup -v -l "), std::string::npos);
    // A missing pile-up heading fails too, because find then returns npos, the largest value of
    // its type.
    EXPECT_LT(log.find("RUNNING SNP PILE-UP ANALYSIS"), log.find("COMPLETED SUCCESSFULLY"));
}

TEST_F(Maq, FailingSnpFilterKeepsTheRunButIsNotLoggedAsSuccess)
{
    // maq itself, with a SNP filter script that fails.
    const fs::path tools = scratch / "tools";
    fs::create_directories(tools);
    // The real maq is linked in because the alignment and consensus still have to work; only the
    // script is replaced.
    fs::create_symlink("/usr/bin/maq", tools / "maq");
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before the run. It has no interpreter line and gets no execute permission, so "filter broke"
    // reaches the log only if the script is run through Perl.
    std::ofstream((tools / "maq.pl").string()) << "print STDERR \"filter broke\\n\"; exit 3;\n";
    setenv("READWEAVER_TOOL_ROOT", tools.c_str(), 1);
    {
        MaqWithSnpsService service(shortReads().reads, "", scratch.path(), "with SNPs");
        // A failure in SNP calling does not leave run as an exception: the consensus was already
        // delivered, and the failure shows in the log and in the absent SUCCESS marker.
        EXPECT_NO_THROW(service.run("chr7", reference(), received.callback()));
    }
    ASSERT_EQ(received.calls, 1);
    const fs::path results = resultsOf(received.key);
    EXPECT_FALSE(fs::exists(results / "filteredSNPspileup.txt")) << "no pile-up after the failure";
    EXPECT_FALSE(fs::exists(results / "filteredSNPs.html"));
    EXPECT_FALSE(fs::exists(results / "SUCCESS"));
    const std::string log = readFile(results / "Maq.log");
    EXPECT_NE(log.find("filter broke"), std::string::npos);
    EXPECT_NE(log.find("SNP calling failed"), std::string::npos);
    EXPECT_EQ(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(Maq, MissingReadsFailTheCopyBeforeTheReference)
{
    // Declared outside the block because the service is destroyed when the exception leaves it,
    // while the log is read afterwards.
    fs::path results;
    EXPECT_THROW(
        {
            MaqService service(scratch / "absent.fastq", "", scratch.path(), "d");
            results = service.resultPath("");
            service.run("chr7", reference(), received.callback());
        },
        MaqInputFileCopyFailed);
    const std::string log = readFile(results / "Maq.log");
    EXPECT_NE(log.find("***** COPYING INPUT FILES *****"), std::string::npos);
    EXPECT_NE(log.find("Copying file \"" + (scratch / "absent.fastq").string() + "\""), std::string::npos);
    EXPECT_NE(log.find("No such file or directory"), std::string::npos);
    // No reference file shows that the run stopped at the copy step, which comes first.
    EXPECT_FALSE(fs::exists(results / "reference.fasta"));
    EXPECT_EQ(received.calls, 0);
}

TEST_F(Maq, NoResultFunctionEndsWithTheErrorLine)
{
    fs::path results;
    EXPECT_THROW(
        {
            MaqService service(shortReads().reads, "", scratch.path(), "d");
            results = service.resultPath("");
            service.run("chr7", reference(), {});
        },
        Services::ExternalProcessFailed);
    EXPECT_NE(readFile(results / "Maq.log")
                  .find("Error opening the resultant \"" + (results / "consensus.fq").string()
                      + "\" file. Please check this file for specific errors."),
        std::string::npos);
    EXPECT_TRUE(fs::exists(results / "FAILED"));
}

TEST_F(Maq, CancelBeforeTheRunRemovesItAndCallsNothing)
{
    fs::path results;
    {
        MaqService service(shortReads().reads, "", scratch.path(), "d");
        results = service.resultPath("");
        // cancel is static and names no run. It still takes effect on this service before run is
        // called, and run then returns without an exception.
        MaqService::cancel();
        service.run("chr7", reference(), received.callback());
    }
    EXPECT_EQ(received.calls, 0);
    // Checked after the service's scope has ended, so whatever its destructor removes is counted.
    EXPECT_FALSE(fs::exists(results));
}

TEST(MaqArguments, ListsFollowTheReadsLayout)
{
    Scratch scratch;
    // The last argument is the run's identifier and becomes the end of its folder names. The three
    // differ in the last digit, so they do not share folders.
    const MaqPaths single("/r/a.fq", "", scratch.path(), "0123456789abcdef");
    const MaqPaths movedUp("", "/r/b.fq", scratch.path(), "0123456789abcdee");
    const MaqPaths paired("/r/a.fq", "/r/b.fq", scratch.path(), "0123456789abcded");
    // The identifier follows this prefix directly, as in MaqTemp0123456789abcdef. The working data
    // lies in the system's temporary folder, not under the results folder.
    const std::string data = fs::path(fs::temp_directory_path() / "MaqTemp").string();
    EXPECT_EQ(joined(single.alignmentArguments()), "map|" + (scratch / "Maq" / "Run0123456789abcdef" / "alignment.map").string()
            + "|" + data + "0123456789abcdef/reference.bfa|" + data + "0123456789abcdef/reads-1.bfq|");
    // Reads given only as the second file move to the first place, and the run counts as
    // single-end. The SNP filter therefore gets -a here but not for the real pair below.
    EXPECT_EQ(movedUp.firstReadsFile(), "/r/b.fq");
    EXPECT_FALSE(movedUp.isPairedReadConfig());
    EXPECT_NE(joined(movedUp.snpFilterArgs()).find("|SNPfilter|-a|"), std::string::npos);
    EXPECT_NE(joined(paired.alignmentArguments()).find("reads-1.bfq|" + data + "0123456789abcded/reads-2.bfq|"), std::string::npos);
    // Matched as a whole argument: the scratch folder's random name may hold "-a".
    EXPECT_EQ(("|" + joined(paired.snpFilterArgs())).find("|-a|"), std::string::npos);
    // Judged from the path alone: neither of these two folders is created in this test.
    EXPECT_TRUE(MaqPaths::isPackagedPath(scratch / "Maq" / "Run1"));
    EXPECT_FALSE(MaqPaths::isPackagedPath(scratch / "Velvet" / "Run1"));
    EXPECT_EQ(MaqService::tabletArgs("/x/Maq/Run1"), (std::vector<fs::path> { "/x/Maq/Run1/alignment.txt", "/x/Maq/Run1/reference.fasta" }));
}

TEST(MaqVersion, FirstLabelledVersionCounts)
{
    // The rows place the lowest supported version above 0.6.9 and no higher than 0.7.0. A version
    // without the colon after its label is not recognized and gives the default value, which
    // counts as unsupported. In the last row taking 0.6.1 instead of the first match would turn
    // the answer around.
    struct Row {
        const char* usage;
        Services::ToolVersion expected;
        bool supported;
    };
    for (const Row& row : { Row { "\nProgram: maq\nVersion: 0.7.1\nContact: x\n", { 0, 7, 1, "" }, true },
             Row { "Version: 0.6.9\n", { 0, 6, 9, "" }, false }, Row { "Version 0.7.1\n", {}, false },
             Row { "Version: 0.7.0\nVersion: 0.6.1\n", { 0, 7, 0, "" }, true } }) {
        SCOPED_TRACE(row.usage);
        std::istringstream usage(row.usage);
        const Services::ToolVersion version = MaqCommand::parse(usage);
        EXPECT_EQ(version, row.expected);
        EXPECT_EQ(!Services::isBelow(version, MaqCommand::supportedVersion()), row.supported);
    }
    // Needs a supported maq to be installed, since this test points to no tools folder of its own.
    EXPECT_NO_THROW(MaqService::verifyAvailable());
}

class Maqview : public testing::Test {
protected:
    Scratch scratch;
    // Built from scratch, which must therefore stay declared before it, as must run.
    fs::path tools = scratch / "tools";
    // The parent folder's name matters: a run under another tool's folder is refused.
    fs::path run = scratch / "Maq" / "Run0123456789abcdef";
    void SetUp() override
    {
        fs::create_directories(run);
        std::ofstream((run / "consensus.cns").string()) << "cns";
        std::ofstream((run / "alignment.map").string()) << "map";
        installStandIn(tools, "maqindex");
        installStandIn(tools, "maqview");
        setenv("READWEAVER_TOOL_ROOT", tools.c_str(), 1);
    }
    void TearDown() override { unsetenv("READWEAVER_TOOL_ROOT"); }
};

TEST_F(Maqview, IndexesThenStartsTheViewer)
{
    MaqviewService(run).viewInMaqview();
    const std::vector<std::string> indexCalls = standInCalls(tools, "maqindex");
    // Read without polling because the indexer has to be finished before the viewer starts. The
    // assertion also guards the access to the first element.
    ASSERT_EQ(indexCalls.size(), 1u);
    EXPECT_NE(indexCalls[0].find("\"argv\": [\"-i\", \"-c\", \"" + (run / "consensus.cns").string() + "\", \""
                  + (run / "alignment.map").string() + "\"]"),
        std::string::npos);
    // maqview is left running: wait a moment for it to have recorded its call.
    for (int i = 0; i < 100 && standInCalls(tools, "maqview").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(standInCalls(tools, "maqview").size(), 1u);
    EXPECT_NE(standInCalls(tools, "maqview")[0].find("\"argv\": [\"-c\", "), std::string::npos);
    const std::string log = readFile(run / "Maqview.log");
    EXPECT_LT(log.find("MAQINDEX CONVERTING CONSENSUS AND ALIGNMENT FILES"), log.find("INVOKING MAQVIEW"));
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

// The viewers are windows and get this process's environment (its display above all): started
// with an empty one they end at once, while the exports report success.
TEST_F(Maqview, ViewersInheritTheDisplay)
{
    installStandIn(tools, "tablet");
    setenv("DISPLAY", ":97", 1);
    struct Row {
        const char* viewer;
        // A plain function pointer, so the lambdas cannot capture anything and get the run folder
        // as an argument.
        void (*open)(const fs::path&);
    };
    for (const Row& row : { Row { "maqview", [](const fs::path& folder) { MaqviewService(folder).viewInMaqview(); } },
             Row { "tablet", [](const fs::path& folder) { TabletService(folder).viewInTablet(); } } }) {
        SCOPED_TRACE(row.viewer);
        row.open(run);
        // Opening a viewer does not wait for it, so its record may come late. The loop gives it up
        // to 2 seconds.
        for (int i = 0; i < 100 && standInCalls(tools, row.viewer).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Calls are recorded per program, so the first row's viewer does not add to the second
        // row's count.
        ASSERT_EQ(standInCalls(tools, row.viewer).size(), 1u);
        EXPECT_NE(standInCalls(tools, row.viewer)[0].find("\"DISPLAY\": \":97\""), std::string::npos)
            << standInCalls(tools, row.viewer)[0];
    }
}

// The run itself finished: a viewer that cannot start says so in its own log and leaves the run
// marked as it was (the data browser showed a finished Maq run as failed when maqindex was absent).
TEST_F(Maqview, FailingOrMissingIndexerStartsNoViewerAndLeavesTheRunsMarker)
{
    // Each row pairs a way to break the indexer with the exception it must cause. An indexer that
    // exits with 1 gives ExternalProcessFailed, while for an absent one the test accepts any
    // exception.
    struct Row {
        const char* name;
        void (*breakIndexer)(const fs::path& tools);
        void (*view)(const fs::path& run);
    };
    for (const Row& row : {Row{"failing", [](const fs::path& tools) { setStandInMode(tools, "maqindex", "exit 1"); },
                               [](const fs::path& run) { EXPECT_THROW(MaqviewService(run).viewInMaqview(), Services::ExternalProcessFailed); }},
                           Row{"missing", [](const fs::path& tools) { fs::remove(tools / "maqindex"); },
                               [](const fs::path& run) { EXPECT_ANY_THROW(MaqviewService(run).viewInMaqview()); }}}) {
        SCOPED_TRACE(row.name);
        // Creates the empty marker of a finished run before the viewer is tried, so that its
        // survival can be checked.
        std::ofstream((run / "SUCCESS").string());
        row.breakIndexer(tools);
        row.view(run);
        EXPECT_TRUE(standInCalls(tools, "maqview").empty());
        EXPECT_EQ(readFile(run / "Maqview.log").find("COMPLETED SUCCESSFULLY"), std::string::npos);
        EXPECT_TRUE(fs::exists(run / "SUCCESS")) << "the run is still marked finished";
        EXPECT_FALSE(fs::exists(run / "FAILED"));
    }
}

TEST_F(Maqview, RefusedFolders)
{
    // The constructor itself throws for an absent folder, and it must not create that folder on
    // the way.
    EXPECT_THROW(MaqviewService(scratch / "absent"), ExternalDataHomeDNE);
    EXPECT_FALSE(fs::exists(scratch / "absent"));
    const fs::path velvet = scratch / "Velvet" / "Run1";
    fs::create_directories(velvet);
    // This folder exists but belongs to another tool. The refusal comes after the heading is
    // written to the log and before maqindex is called, as the checks below show.
    EXPECT_THROW(MaqviewService(velvet).viewInMaqview(), Services::ExternalProcessNotRecognized);
    const std::string log = readFile(velvet / "Maqview.log");
    EXPECT_NE(log.find("MAQINDEX CONVERTING CONSENSUS AND ALIGNMENT FILES"), std::string::npos);
    EXPECT_EQ(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
    EXPECT_TRUE(standInCalls(tools, "maqindex").empty());
}

} // namespace
