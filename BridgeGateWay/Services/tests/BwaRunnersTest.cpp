// The BWA index builder and the BWA-MEM run with the real bwa, samtools and Calltally: the files a
// user gets, the consensus handed back, refused names, and cancels that stop real runs part-way.
#include "BridgeGateWay/Services/BwaIndexService.h"
#include "BridgeGateWay/Services/BwaMemService.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/UidInfoFile.h"

#include "Model/ServicePaths.h"
#include "RunnerTestSupport.h"
#include "Utilities/Paths.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <random>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

// Every test gets its own run id: ctest runs tests in parallel, and the run folders in the
// temporary folder are named by it.
const std::string kRunId = ServicePaths::makeRunId();

// Gives each test a scratch folder with an empty home, below which index folders and run folders
// are built by the real tools. Tests run a service inside an inner scope or a helper, let it be
// destroyed, and then inspect the files, markers and log it left. Index tests look below
// home/<group>/<name>, alignment tests below home/BWA/Run<id>. The cancel tests wait for a visible
// sign of progress before they cancel, so they don't depend on timing guesses.
class BwaRunners : public testing::Test {
protected:
    Scratch scratch;
    // Initialised from scratch, so it must stay declared after it.
    fs::path home = scratch / "home";
    void SetUp() override
    {
        fs::create_directories(home);
    }
    // The sample's reference indexed as chr7 below home by the real bwa; returns the index folder.
    fs::path builtIndex(const std::string& description = "d")
    {
        const fs::path fasta = scratch / "chr7.fa";
        fs::copy_file(simulatedSample().reference, fasta, fs::copy_option::overwrite_if_exists);
        BwaIndexer indexer("chr7", fasta, home, "BWA_Indexes", description);
        indexer.run();
        return home / "BWA_Indexes" / "chr7";
    }
    // Each argument is followed by a space, the last one included. A search such as " b.fastq "
    // therefore matches a whole argument even at the end of the line.
    std::string commandLineOf(const Services::process::args& arguments)
    {
        std::string text;
        for (const auto& item : arguments.items())
            text += item.text() + " ";
        return text;
    }
};

TEST_F(BwaRunners, PersistentIndexFromFastaHasTheLayoutAndSucceeds)
{
    // The exact listing catches stray files as well as absent ones. Here "chr7" is the subfolder
    // with the index files, while "chr7.fa" is the copied reference beside it.
    const fs::path folder = builtIndex("Reference: chr7.fa");
    EXPECT_EQ(listing(folder),
        (std::vector<std::string> { "BWA_Indexes.log", "Notes.txt", "SUCCESS", "chr7", "chr7.fa", "uid_info" }));
    EXPECT_EQ(readFile(folder / "Notes.txt"), "chr7.fa is the reference sequence used to create this BWA index.");
    EXPECT_NE(readFile(folder / "uid_info").find("<reference_file>chr7.fa</reference_file>"), std::string::npos);
    for (const char* extension : { ".amb", ".ann", ".bwt", ".pac", ".sa" })
        EXPECT_TRUE(fs::exists(folder / "chr7" / (std::string("chr7") + extension))) << extension;
    const std::string log = readFile(folder / "BWA_Indexes.log");
    EXPECT_NE(log.find("Using BWA version \"0.7."), std::string::npos);
    // The prefix is the bare "chr7", yet the index files are found in the chr7 subfolder, so bwa
    // has to run with that subfolder as its working directory. The FASTA is given by full path for
    // the same reason.
    EXPECT_NE(log.find("\"/usr/bin/bwa\" index -p chr7 " + (folder / "chr7.fa").string() + " \n"), std::string::npos) << log;
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(BwaRunners, IndexFromProjectSequenceWritesItsFasta)
{
    const std::vector<unsigned char> bases = baseCodes(simulatedSample().referenceBases);
    {
        // This form takes bases from memory instead of a file. BaseCodes is a begin and end
        // pointer into the vector, so the vector is kept alive beyond the indexer.
        BwaIndexer indexer("contig", "Contig1", Services::BaseCodes(bases.data(), bases.data() + bases.size()),
            "Contig1.fasta", home, "My_Indexes", "Sequence: Contig1");
        indexer.run();
    }
    const fs::path folder = home / "My_Indexes" / "contig";
    // Ten characters cover the whole header line: one for ">", seven for "Contig1" and two for the
    // CR LF ending.
    EXPECT_EQ(readFile(folder / "Contig1.fasta").substr(0, 10), ">Contig1\r\n");
    EXPECT_EQ(readFile(folder / "Notes.txt"), "Contig1 from the Readweaver Project Window was used to create this BWA index.");
    // The log takes its name from the group folder, so it is My_Indexes.log here and
    // BWA_Indexes.log for the default group.
    EXPECT_TRUE(fs::exists(folder / "My_Indexes.log"));
    EXPECT_TRUE(fs::exists(folder / "contig" / "contig.bwt"));
}

TEST_F(BwaRunners, NamesThatWouldLeaveTheFolderOrReadAsOptionsAreRefused)
{
    const fs::path fasta = scratch / "ref.fa";
    fs::copy_file(simulatedSample().reference, fasta);
    // Covers a climb out of the folder, a name bwa would take for an option, an empty name, a
    // hidden name, a nested path and a line break. Construction alone must throw; run() is never
    // reached.
    for (const std::string name : { "../escape", "-p", "", ".hidden", "a/b", "x\ny" }) {
        SCOPED_TRACE(name);
        EXPECT_THROW(BwaIndexer(name, fasta, home, "BWA_Indexes", "d"), Services::InvalidToolName);
    }
    // The group folder obeys the same rule as the index name. Below home, "../up" would resolve to
    // the "up" folder in scratch, which is then checked to be absent.
    EXPECT_THROW(BwaIndexer("ok", fasta, home, "../up", "d"), Services::InvalidToolName);
    EXPECT_FALSE(fs::exists(scratch / "escape"));
    EXPECT_FALSE(fs::exists(scratch / "up"));
}

TEST_F(BwaRunners, MissingFastaFailsWithTheCopyErrorLogged)
{
    // The copy happens in the constructor, so the exception comes before run(). The folder, its
    // log and the FAILED marker stay behind to tell the user what happened.
    EXPECT_THROW(BwaIndexer("chr7", scratch / "absent.fa", home, "BWA_Indexes", "d"), Services::BwaIndexInputFileCopyFailed);
    const fs::path folder = home / "BWA_Indexes" / "chr7";
    const std::string log = readFile(folder / "BWA_Indexes.log");
    EXPECT_NE(log.find("***** COPYING INPUT FILES *****"), std::string::npos);
    EXPECT_NE(log.find("Copying file \"" + (scratch / "absent.fa").string() + "\""), std::string::npos);
    EXPECT_NE(log.find("FAILED"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "FAILED"));
}

TEST_F(BwaRunners, CancelledIndexBuildIsNeverMarkedSuccessful)
{
    // A reference large enough that bwa is still indexing when the cancel arrives.
    const fs::path fasta = scratch / "big.fa";
    {
        // A fixed seed gives the same 12,000,000 bases (200,000 lines of 60) on each run. The
        // surrounding block closes the stream, so the file is fully written before bwa opens it.
        std::mt19937 random(7);
        std::ofstream out(fasta.string());
        out << ">big\n";
        for (int line = 0; line < 200000; ++line) {
            for (int i = 0; i < 60; ++i)
                out << "ACGT"[random() & 3];
            out << '\n';
        }
    }
    const fs::path folder = home / "BWA_Indexes" / "big";
    // Takes the work, the condition to wait for and the cancel. The .pac file shows that bwa has
    // begun writing but is not done, since .bwt and .sa come after it.
    runAndCancelWhen(
        [&] {
            BwaIndexer indexer("big", fasta, home, "BWA_Indexes", "big");
            indexer.run();
        },
        [&] { return fs::exists(folder / "big" / "big.pac"); }, [] { BwaIndexService::cancel(); });
    EXPECT_FALSE(fs::exists(folder / "SUCCESS"));
    // Unlike a cancelled alignment, a cancelled index build keeps its folder with the log and the
    // FAILED marker; just the subfolder of index files goes.
    EXPECT_TRUE(fs::exists(folder / "FAILED"));
    EXPECT_FALSE(fs::exists(folder / "big")) << "no partial index is left to be offered";
    EXPECT_EQ(readFile(folder / "BWA_Indexes.log").find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(BwaRunners, TemporaryIndexRunHandsBackAConsensusOfTheSample)
{
    const SimulatedSample& sample = simulatedSample();
    const std::vector<unsigned char> bases = baseCodes(sample.referenceBases);
    const fs::path dataFolder = HXUtilities::Paths::temporaryPath() / ("BWATemp" + kRunId);
    std::string consensus, inserts;
    // Starts as true so that a callback that never runs also fails the later check.
    bool samGoneBeforeCallback = true;
    const fs::path results = home / "BWA" / ("Run" + kRunId);
    {
        // The callback reads its files at once because the data folder is deleted by the end of
        // the run. It also notes whether the SAM still exists at that moment, which fixes the
        // order of consensus before conversion.
        BwaMemService service("reference", Services::BaseCodes(bases.data(), bases.data() + bases.size()), kRunId,
            "BWA-MEM of the sample", sample.reads, "", home, BwaScores {}, ExeArgs {}, [&] {
                consensus = readFile(dataFolder / "consensus.bin");
                inserts = readFile(dataFolder / "Inserts.txt");
                samGoneBeforeCallback = !fs::exists(results / "alignment.sam");
            });
        service.runWithCreateIndex();
    }
    EXPECT_FALSE(samGoneBeforeCallback) << "the consensus is made before the SAM is converted";
    EXPECT_FALSE(inserts.empty());
    const ConsensusAgreement agreement = consensusAgreement(consensus, sample.truthBases);
    ASSERT_GT(agreement.covered, 0u);
    // Multiplies before dividing to keep the integer result exact enough: with 1000 covered
    // positions the bound is 950, so at least 951 must have a definite base.
    EXPECT_GT(agreement.definite, agreement.covered * 95 / 100);
    EXPECT_EQ(agreement.matching, agreement.definite) << "every called base is the sample's, not the reference's";
    // Guards the check above. If the sample equalled the reference, a consensus that merely
    // repeated the reference would pass too.
    EXPECT_NE(sample.truthBases, sample.referenceBases);

    // alignment.sam is absent from the list because it has been replaced by the sorted BAM and its
    // index.
    EXPECT_EQ(listing(results), (std::vector<std::string> { "BWA.log", "Notes.txt", "SUCCESS", "reference.fasta",
                                    "sorted_alignment.bam", "sorted_alignment.bam.bai" }));
    EXPECT_TRUE(samtoolsAccepts(results / "sorted_alignment.bam"));
    EXPECT_EQ(mappedReads(results / "sorted_alignment.bam"), 400);
    EXPECT_FALSE(fs::exists(dataFolder));
    const std::string log = readFile(results / "BWA.log");
    // The score options come from a default BwaScores, so a changed default shows up here as a
    // missing string.
    for (const char* expected : { "***** WRITING REFERENCE FILE *****", "***** INDEXING REFERENCE GENOME *****",
             "***** ALIGNING READ SEQUENCES *****", "***** SEND CONSENSUS TO READWEAVER *****", " mem -t ",
             " -A 1 -B 4 -O 6 -E 1 ", "COMPLETED SUCCESSFULLY" })
        EXPECT_NE(log.find(expected), std::string::npos) << expected;
    EXPECT_EQ(BwaMemService::tabletArgs(results),
        (std::vector<fs::path> { results / "sorted_alignment.bam", results / "reference.fasta" }));
}

TEST_F(BwaRunners, PersistentIndexRunMakesNoConsensusAndRecordsTheIndex)
{
    const fs::path index = builtIndex();
    const fs::path results = home / "BWA" / ("Run" + kRunId);
    {
        // The reads go in the second position with the first left empty; a lone file must work in
        // either place.
        BwaMemService service(index, kRunId, "persistent", "", simulatedSample().reads, home, BwaScores {}, ExeArgs {});
        service.runWithPersistentIndex();
    }
    EXPECT_TRUE(samtoolsAccepts(results / "sorted_alignment.bam"));
    EXPECT_EQ(readFile(results / "Notes.txt"), "chr7 persistent index used to run alignment.\n");
    EXPECT_EQ(readFile(results / "BWA.log").find("SEND CONSENSUS"), std::string::npos);
    // tabletArgs gets just the results folder, so the run has to leave enough there to lead back
    // to the FASTA in the persistent index. A temporary index run names its own reference.fasta
    // instead.
    EXPECT_EQ(BwaMemService::tabletArgs(results), (std::vector<fs::path> { results / "sorted_alignment.bam", index / "chr7.fa" }));
}

TEST_F(BwaRunners, EmptyConsensusFunctionFailsTheRunAfterItsMessage)
{
    const std::vector<unsigned char> bases = baseCodes(simulatedSample().referenceBases);
    const fs::path results = home / "BWA" / ("Run" + kRunId);
    // The last constructor argument is an empty function. Indexing and alignment still run, and
    // the failure comes at the consensus step, which is why the SAM is there to be named in the
    // message.
    EXPECT_THROW(
        {
            BwaMemService service("reference", Services::BaseCodes(bases.data(), bases.data() + bases.size()), kRunId, "d",
                simulatedSample().reads, "", home, BwaScores {}, ExeArgs {}, {});
            service.runWithCreateIndex();
        },
        Services::ExternalProcessFailed);
    const std::string log = readFile(results / "BWA.log");
    EXPECT_NE(log.find("Error opening the resultant \"" + (results / "alignment.sam").string()
                  + "\" file. Please check this file for specific errors."),
        std::string::npos);
    EXPECT_TRUE(fs::exists(results / "FAILED"));
    EXPECT_FALSE(fs::exists(results / "SUCCESS")) << "the index step must not have marked the run log completed";
    EXPECT_TRUE(fs::exists(results / "alignment.sam")) << "the SAM is never converted";
}

TEST_F(BwaRunners, AlignmentArgumentsKeepTheirOrder)
{
    const fs::path index = home / "BWA_Indexes" / "chr7";
    fs::create_directories(index);
    // The argument list needs just the reference name recorded in the index folder, so no real
    // index is built and nothing is run.
    UidInfoFile::writeToDir(index, L"chr7.fa");
    ExeArgs user({ CommandlineArg(true, CommandlineArg::Valued, "-k", "19", ""), CommandlineArg(true, CommandlineArg::Flag, "-M", "", ""),
        CommandlineArg(false, CommandlineArg::Valued, "-w", "50", "") });
    // The four scores map in order to -A, -B, -O and -E. Enabled user arguments follow them, then
    // the index prefix (folder, subfolder, file stem) and the reads. The disabled -w must not
    // appear.
    BwaMemService single(index, kRunId, "d", "", "b.fastq", home, BwaScores { 2, 5, 7, 3 }, user);
    const std::string text = commandLineOf(single.memAlignmentArgs());
    EXPECT_NE(text.find(" -A 2 -B 5 -O 7 -E 3 -k 19 -M " + (index / "chr7" / "chr7").string() + " b.fastq "), std::string::npos) << text;
    EXPECT_EQ(text.find("-w"), std::string::npos);
    EXPECT_FALSE(single.paths().isPairedReadConfig());
}

TEST_F(BwaRunners, CancelDuringAlignmentLeavesNoResults)
{
    builtIndex();
    // A pipe stands in for the reads file, so bwa doesn't reach the end of its input and finish
    // before the cancel comes.
    const fs::path reads = makeSilentPipe(scratch / "reads.fastq");
    const fs::path results = home / "BWA" / ("Run" + kRunId);
    runAndCancelWhen(
        [&] {
            BwaMemService service(home / "BWA_Indexes" / "chr7", kRunId, "d", reads, "", home, BwaScores {}, ExeArgs {});
            service.runWithPersistentIndex();
        },
        [&] { return fs::exists(results / "BWA.log") && readFile(results / "BWA.log").find(" mem ") != std::string::npos; },
        [] { BwaMemService::cancel(); });
    // Both the results folder and the temporary data folder must go; the index in home is not part
    // of the run.
    EXPECT_FALSE(fs::exists(results)) << "a cancelled run's results folder is removed";
    EXPECT_FALSE(fs::exists(HXUtilities::Paths::temporaryPath() / ("BWATemp" + kRunId)));
}

} // namespace
