// Local BLAST+ and MUSCLE jobs with the real Debian programs: argument lists, whole runs through their
// channels, hits that equal blast_formatter's tabular output, MUSCLE output that equals a direct
// muscle3 run, cancelling, and missing programs.
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"
#include "DeroraraduvGUI/Searches/SearchChannels.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include "../../Sessions/tests/StandinServer.h"
#include "../../Sessions/tests/TemporaryFolder.h"
#include "SearchTestSupport.h"

#include <QProcess>
#include <QThreadPool>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

// Each header starts a member numbered from 1, and the lines after it are joined into its bases.
// The file must begin with a header, since a sequence line is added to the last member. A file
// that cannot be opened gives an empty list.
std::vector<IndividualSequenceInGroup> fastaMembers(const std::string& path)
{
    std::vector<IndividualSequenceInGroup> members;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // The name ends at the first blank: in ">seq1 text" the blank is at 5, so four characters
        // are taken, "seq1". Without a blank the length is huge and substr stops at the end of the
        // line.
        if (line[0] == '>')
            members.push_back({ int(members.size() + 1), line.substr(1, line.find(' ') - 1), "" });
        else
            members.back().bases += line;
    }
    return members;
}

// The environment variable RW_MUSCLE3 overrides the default path, for machines where the program
// is installed elsewhere.
std::string musclePath()
{
    const char* path = std::getenv("RW_MUSCLE3");
    return path ? path : "/usr/bin/muscle3";
}

class LocalToolsTest : public ::testing::Test {
protected:
    // Must be declared before the locations, which are built from its path. Members are destroyed
    // in reverse order, so the folder object also outlives them.
    TemporaryFolder temporary;
    SharedSessionLocations locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
    std::shared_ptr<ParallelDedicatedTaskModel> model = std::make_shared<ParallelDedicatedTaskModel>();
};

TEST_F(LocalToolsTest, BlastnArgumentLists)
{
    LocalBlastServiceParameters parameters;
    parameters.setDatabaseName("nt");
    const LocalBlastJobFiles files(*locations, locations->tempFolder() + "/ab-cd.txt", "0_3", "/usr");
    EXPECT_EQ(LocalBlastService::blastnArguments(files, parameters).arguments(),
        (std::vector<std::string> { "-num_alignments", "10", "-word_size", "28", "-db", "nt", "-evalue", "10", "-task", "megablast",
            "-soft_masking", "true", "-dust", "yes", "-query", "Temp/ab-cd.txt", "-outfmt", "11", "-out", "Results/0_3.asn" }));
    // Service 1 changes the task at index 9 from megablast to blastn. The repeat filter goes in at
    // index 14, after "-dust yes" and before "-query".
    parameters.setService(1);
    parameters.setFilterHumanRepeats(true);
    const auto withRepeats = LocalBlastService::blastnArguments(files, parameters).arguments();
    EXPECT_EQ(withRepeats[9], "blastn");
    EXPECT_EQ(std::vector<std::string>(withRepeats.begin() + 14, withRepeats.begin() + 16),
        (std::vector<std::string> { "-filtering_db", "repeat_9606" }));
    EXPECT_EQ(LocalBlastService::formatterArguments(files, "0", true).arguments(),
        (std::vector<std::string> { "-archive", "Results/0_3.asn", "-out", "Results/0_3.html", "-outfmt", "0", "-html" }));
}

TEST_F(LocalToolsTest, LocalBlastRunGivesTheHitsOfItsArchive)
{
    const std::string fixture = blastFixture();
    LocalBlastServiceParameters parameters;
    parameters.setDatabaseName(fixture + "/references");
    // The channel id 5 and the data source id 2 set below make up the result name 5_2, which the
    // formatter call further down relies on.
    LocalBlastChannel channel(locations, 0, 5, model, "/usr", parameters);
    const auto group = DeroraraduvGroupDataSource::create(locations, fastaMembers(fixture + "/query_two.fa"), "Group 1");
    group->setId(2);
    channel.addRow(2);
    StateRecorder recorder;
    // The job is looked up by its row when the callback needs it, through the channel that owns
    // the rows.
    channel.runRow(group, 0, 0, recorder.runCallback([&](unsigned row, unsigned) { return channel.jobAt(row); }));
    model->run();
    // The states and the result may be read only after this wait, as the job runs through the task
    // model.
    const auto states = recorder.waitForEnd();
    EXPECT_EQ(stateList(states), "2,4,7");
    const auto result = channel.resultForRow(0);
    EXPECT_EQ(result->resultUrl().substr(0, 8), L"file:///");
    EXPECT_EQ(result->plainText().substr(0, 6), "<pre> ");
    const auto hits = blastHitsOfXml(result->xmlText());
    // At least three hits are required, so that the comparison below cannot pass on empty lists.
    ASSERT_GE(hits.size(), 3u);
    // The formatter's own tabular view of the same archive is the oracle.
    QProcess formatter;
    // The archive is named relative to the session folder, so the formatter has to run there.
    formatter.setWorkingDirectory(QString::fromStdString(locations->path()));
    formatter.start("/usr/bin/blast_formatter", { "-archive", "Results/5_2.asn", "-outfmt", "6 sacc qstart qend" });
    ASSERT_TRUE(formatter.waitForFinished(60000));
    std::istringstream rows(formatter.readAllStandardOutput().toStdString());
    std::size_t index = 0;
    for (std::string accession; rows >> accession; ++index) {
        int from = 0, to = 0;
        rows >> from >> to;
        // Stops the test before the index passes the end of the hits when the formatter prints
        // more rows than we read.
        ASSERT_LT(index, hits.size());
        EXPECT_EQ(hits[index]->accession(), accession);
        EXPECT_EQ(hits[index]->start(), std::min(from, to));
        EXPECT_EQ(hits[index]->end(), std::max(from, to));
    }
    // The loop proves that no row lacks a hit; this proves that no hit lacks a row.
    EXPECT_EQ(index, hits.size());
    EXPECT_TRUE(fs::exists(locations->resultsFolder() + "/SUCCESS"));
}

TEST_F(LocalToolsTest, MissingInstallationFailsTheJobWithItsMessage)
{
    LocalBlastServiceParameters parameters;
    parameters.setDatabaseName("references");
    parameters.setBlastFolder(temporary / "no-blast-here");
    LocalBlastService job(0, 0);
    StateRecorder recorder(&job);
    const auto source = DeroraraduvDataSource::create(locations, "ACGTACGT", "q", 1);
    job.backupResults(locations->resultsFolder());
    // The job is called directly, without a channel or the task model, so the states are read
    // right after it returns, with no wait.
    job.executeJob(locations, source, &parameters, locations->resultsFolder() + "/0_0", recorder.callback());
    EXPECT_EQ(stateList(recorder.states()), "6");
    std::ifstream log(locations->resultsFolder() + "/0_0.log");
    std::ostringstream text;
    text << log.rdbuf();
    // The log takes its name from the result path handed to the job, 0_0, with ".log" added.
    EXPECT_NE(text.str().find("A local BLAST installation was not found.\n"), std::string::npos);
}

TEST_F(LocalToolsTest, MuscleJobEqualsADirectMuscle3Run)
{
    ASSERT_TRUE(fs::exists(musclePath())) << "muscle3 is missing: scripts/install-deps.sh installs it";
    // The job takes its program from this variable, so it must be set before the run. It belongs
    // to the whole process and is removed at the end, so that later tests do not see it.
    setenv("ZERODIVOVAV_MUSCLE", musclePath().c_str(), 1);
    const std::string fixture = blastFixture();
    MuscleServiceParameters parameters;
    parameters.maxIterations = 2;
    MuscleChannel channel(locations, 0, 0, model, parameters);
    auto members = fastaMembers(fixture + "/references.fa");
    // Three sequences keep the run short, and the line count of the alignment below depends on
    // this number.
    members.resize(3);
    const auto group = DeroraraduvGroupDataSource::create(locations, members, "Group 1");
    group->setId(0);
    channel.addRow(0);
    StateRecorder recorder;
    channel.runRow(group, 0, 0, recorder.runCallback([&](unsigned row, unsigned) { return channel.jobAt(row); }));
    model->run();
    EXPECT_EQ(stateList(recorder.waitForEnd()), "2,3,7");

    // The same alignment run by hand on the same input.
    QProcess direct;
    // Running in the results folder makes "../Temp/" lead to the input file that the job wrote for
    // the group.
    direct.setWorkingDirectory(QString::fromStdString(locations->resultsFolder()));
    // The options must match the job's settings, here two iterations and the "-group" order, or
    // the two alignments could differ for reasons other than the job.
    direct.start(QString::fromStdString(musclePath()),
        { "-seqtype", "dna", "-maxiters", "2", "-in", QString::fromStdString("../Temp/" + fs::path(group->location()).filename().string()),
            "-quiet", "-fastaout", "direct.afa", "-tree1", "direct.ph", "-tree2", "direct.ph", "-group" });
    ASSERT_TRUE(direct.waitForFinished(120000));
    EXPECT_EQ(readResultFileText(locations->resultsFolder() + "/0_0.afa"), readResultFileText(locations->resultsFolder() + "/direct.afa"));

    const auto result = std::dynamic_pointer_cast<MuscleResult>(channel.resultForRow(0));
    ASSERT_TRUE(result);
    const std::string aligned = result->alignedSequences();
    // One line for each of the three sequences, each ended by a line break.
    EXPECT_EQ(std::count(aligned.begin(), aligned.end(), '\n'), 3);
    // Every line starts with its name padded to one width ("refN" and a blank).
    std::istringstream lines(aligned);
    // Skips the digit at index 3: "ref2 ACG" gives "ref" and the blank at index 4.
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.substr(0, 3) + line.substr(4, 1), "ref ") << line;
    // The guide tree is Newick: balanced parentheses ending in ";".
    const std::string tree = readResultFileText(result->treePath());
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '('), std::count(tree.begin(), tree.end(), ')'));
    EXPECT_NE(tree.find(';'), std::string::npos);
    EXPECT_NE(result->treePage(false, 3).find("drawNewickTree"), std::string::npos);
    EXPECT_EQ(channel.displayName(), L"MUSCLE-1");
    unsetenv("ZERODIVOVAV_MUSCLE");
}

TEST_F(LocalToolsTest, MuscleArgumentsAndCancel)
{
    MuscleJobPaths paths { locations, locations->resultsFolder(), locations->tempFolder() + "/a-b.txt", "3_17" };
    // Without parameters the iterations default to 5. File names are relative to the results
    // folder, so the outputs are bare names and the input goes through "../Temp/".
    EXPECT_EQ(MuscleService::arguments(paths, nullptr).arguments(),
        (std::vector<std::string> { "-seqtype", "dna", "-maxiters", "5", "-in", "../Temp/a-b.txt", "-verbose", "-loga", "3_17.log", "-quiet",
            "-fastaout", "3_17.afa", "-htmlout", "3_17.html", "-tree1", "3_17.ph", "-tree2", "3_17.ph", "-group" }));
    MuscleServiceParameters diagonals;
    diagonals.useDiagonals = true;
    // The flag goes in straight after "-seqtype dna", which moves "-maxiters" from index 2 to 3.
    EXPECT_EQ(MuscleService::arguments(paths, &diagonals).arguments()[2], "-diags");

    // A cancel before the start: no process, Cancelled, then the saved state again.
    MuscleService job(0, 0);
    job.cancel();
    StateRecorder recorder(&job);
    const auto group = DeroraraduvGroupDataSource::create(locations, { { 1, "a", "ACGT" } }, "Group 1");
    job.backupResults(locations->resultsFolder());
    job.executeJob(locations, group, nullptr, locations->resultsFolder() + "/0_0", recorder.callback());
    EXPECT_EQ(stateList(recorder.states()), "0,5");

    // A result that was never filled must still answer: no aligned text, and the shared address
    // that stands for no page.
    MuscleResult empty;
    EXPECT_EQ(empty.alignedSequences(), "");
    EXPECT_EQ(empty.resultUrl(), ServiceResult::noPageAddress());
}

} // namespace
