// The samtools workflow with the real samtools: what each kind of input becomes, what the log
// shows, and a cancel that stops a conversion part-way.
#include "BridgeGateWay/Services/SamtoolsService.h"

#include "Model/ServicePaths.h"
#include "RunnerTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

class SamtoolsWorkflow : public testing::Test {
protected:
    Scratch scratch;
    // Inside scratch but apart from the inputs and logs, so a test can list exactly what the
    // workflow left here.
    fs::path work = scratch / "work";
    Services::Terminator terminator;
    const std::string runId = ServicePaths::makeRunId();
    void SetUp() override
    {
        fs::create_directories(work);
        // Enrolled for tests that run the workflow on the test's own thread; the cancel test
        // resets this and enrolls again inside its worker.
        terminator.enroll();
    }
    void TearDown() override { terminator.reset(); }
    // The SAM from sampleSam() is shared by the whole process, and the deleting workflow removes
    // its input, so tests hand over a copy.
    fs::path copyOfSam(const std::string& name)
    {
        fs::copy_file(sampleSam(), scratch / name);
        return scratch / name;
    }
    // A sorted, indexed BAM made by samtools itself, to hand in as input.
    fs::path indexedBam(const std::string& indexSuffix)
    {
        // The suffix follows "given", so ".bam.bai" makes given.bam.bai and ".bai" makes
        // given.bai, the two usual index names for given.bam.
        const fs::path bam = scratch / "given.bam";
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function returns a path.
        EXPECT_EQ(runTool("/usr/bin/samtools", { "sort", "-o", bam.string(), sampleSam().string() }), 0);
        EXPECT_EQ(runTool("/usr/bin/samtools", { "index", bam.string(), (scratch / ("given" + indexSuffix)).string() }), 0);
        return bam;
    }
};

TEST_F(SamtoolsWorkflow, SamInAnyCaseBecomesSortedIndexedBam)
{
    // The upper-case extension must still be recognised as SAM and take the conversion step.
    const fs::path input = copyOfSam("upper.SAM");
    {
        HXUtilities::Log log(scratch / "run.log");
        Services::SamtoolsService service(runId, scratch.path(), log, work, terminator);
        service.runSamtoolsWorkflow(input);
        const fs::path sorted = service.sortedBamPath();
        EXPECT_EQ(sorted.parent_path(), work);
        EXPECT_TRUE(samtoolsAccepts(sorted));
        // Replaces the final ".bam", so x.bam becomes x.bam.bai.
        EXPECT_TRUE(fs::exists(fs::path(sorted).replace_extension(".bam.bai")));
        // All 400 simulated reads have to come through conversion and sorting as mapped.
        EXPECT_EQ(mappedReads(sorted), 400);
        // The plain workflow keeps the unsorted BAM between conversion and sorting; the deleting
        // one must not.
        EXPECT_TRUE(fs::exists(work / "out.bam"));
        EXPECT_TRUE(fs::exists(input)) << "the plain workflow never deletes its input";
        log.completed();
    }
    const std::string text = readFile(scratch / "run.log");
    // The thread count after "-@ " is left out of the expected text, so the test doesn't depend on
    // its value.
    for (const char* expected : { "***** Converting SAM to BAM *****", "***** Sort BAM *****", "***** Index BAM *****",
             "\"/usr/bin/samtools\" view -b -S -@ ", " sort -@ ", " -o ", " -T " })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(SamtoolsWorkflow, BamWithIndexBesideItIsCopiedNotRerun)
{
    for (const std::string suffix : { ".bam.bai", ".bai" }) {
        SCOPED_TRACE(suffix);
        // SetUp runs once per test, not once per pass, so the loop clears up itself. A
        // given.bam.bai left from the first pass would satisfy the second one, and given.bai would
        // go untested.
        fs::remove_all(work);
        fs::create_directories(work);
        fs::remove(scratch / "given.bam");
        fs::remove(scratch / "given.bam.bai");
        fs::remove(scratch / "given.bai");
        const fs::path bam = indexedBam(suffix);
        HXUtilities::Log log(scratch / ("copy" + suffix + ".log"));
        Services::SamtoolsService service(runId, scratch.path(), log, work, terminator);
        service.runSamtoolsWorkflow(bam);
        // Compares the bytes: a copy is identical, whereas a new samtools run would normally add
        // its own command to the header.
        EXPECT_EQ(readFile(service.sortedBamPath()), readFile(bam));
        // Whichever name the given index had, the copy ends in .bam.bai.
        EXPECT_TRUE(fs::exists(fs::path(service.sortedBamPath()).replace_extension(".bam.bai")));
        // The log is still open here, so its text has to be flushed before the file is read.
        log.flush();
        EXPECT_EQ(readFile(scratch / ("copy" + suffix + ".log")).find("Command-line"), std::string::npos);
    }
}

TEST_F(SamtoolsWorkflow, BamWithoutIndexIsSortedAndIndexed)
{
    const fs::path bam = scratch / "plain.bam";
    // Converts without sorting or indexing, so the reads keep bwa's output order and the workflow
    // has both steps left to do.
    ASSERT_EQ(runTool("/usr/bin/samtools", { "view", "-b", "-o", bam.string(), sampleSam().string() }), 0);
    HXUtilities::Log log(scratch / "run.log");
    Services::SamtoolsService service(runId, scratch.path(), log, work, terminator);
    service.runSamtoolsWorkflow(bam);
    EXPECT_TRUE(samtoolsAccepts(service.sortedBamPath()));
    EXPECT_FALSE(fs::exists(work / "out.bam")) << "a BAM is not converted";
}

TEST_F(SamtoolsWorkflow, DeletingVariantLeavesOnlyTheSortedBamAndIndex)
{
    const fs::path input = copyOfSam("alignment.sam");
    HXUtilities::Log log(scratch / "run.log");
    Services::SamtoolsService service(runId, scratch.path(), log, work, terminator);
    service.runSamtoolsWorkflowWithDeleteTempFiles(input);
    // The input lies outside work, so the listing below wouldn't show whether it was deleted.
    EXPECT_FALSE(fs::exists(input));
    const std::string base = service.sortedBamPath().filename().string();
    // The sorted listing puts base before base + ".bai", as a prefix sorts first. Comparing the
    // whole list also catches a leftover out.bam or temporary sort file.
    EXPECT_EQ(listing(work), (std::vector<std::string> { base, base + ".bai" }));
    EXPECT_TRUE(samtoolsAccepts(service.sortedBamPath()));
}

TEST_F(SamtoolsWorkflow, DeletingVariantNeverDeletesABamInput)
{
    // Unlike the SAM in the test above, a BAM handed in must survive the deleting workflow.
    const fs::path bam = scratch / "only-copy.bam";
    ASSERT_EQ(runTool("/usr/bin/samtools", { "view", "-b", "-o", bam.string(), sampleSam().string() }), 0);
    HXUtilities::Log log(scratch / "run.log");
    Services::SamtoolsService service(runId, scratch.path(), log, work, terminator);
    service.runSamtoolsWorkflowWithDeleteTempFiles(bam);
    EXPECT_TRUE(fs::exists(bam));
    EXPECT_TRUE(samtoolsAccepts(service.sortedBamPath()));
}

TEST_F(SamtoolsWorkflow, SortCommandLineFollowsTheDetectedVersion)
{
    HXUtilities::Log log(scratch / "run.log");
    Services::SamtoolsService service(runId, scratch.path(), log, work, terminator);
    std::string modern;
    // One prefix yields both the output name, with .bam added, and the prefix for temporary files.
    // This builds arguments only, so neither path has to exist.
    const Services::process::args arguments = service.sortArguments("in.bam", "/w/abc");
    for (const auto& item : arguments.items())
        modern += item.text() + " ";
    // Each item is followed by a space, so the space after in.bam shows that the input is a
    // complete argument.
    EXPECT_NE(modern.find("-o /w/abc.bam -T /w/abc in.bam "), std::string::npos) << modern;
}

TEST_F(SamtoolsWorkflow, CancelDuringConversionRunsNothingAfterIt)
{
    // Undoes the enrolment from SetUp, as the workflow runs on the worker thread this time.
    terminator.reset();
    // samtools view blocks on the pipe, which holds the conversion at a known point. The .sam
    // ending is what leads to the conversion step.
    const fs::path input = makeSilentPipe(scratch / "never.sam");
    fs::path sorted;
    // The log shows " view " once the conversion's command line has been written, so the cancel
    // falls into that step and not before it.
    runAndCancelWhen(
        [&] {
            terminator.enroll();
            HXUtilities::Log log(scratch / "cancel.log");
            Services::SamtoolsService service(runId, scratch.path(), log, work, terminator);
            service.runSamtoolsWorkflow(input);
            // Reached because a cancelled workflow returns instead of throwing; an exception would
            // be rethrown by runAndCancelWhen() and fail the test.
            sorted = service.sortedBamPath();
            EXPECT_EQ(log.currentState(), HXUtilities::Log::Canceled);
            terminator.reset();
        },
        [&] { return fs::exists(scratch / "cancel.log") && readFile(scratch / "cancel.log").find(" view ") != std::string::npos; },
        [&] { terminator.cancel(); });
    // An empty path would make the next check pass without testing anything.
    EXPECT_FALSE(sorted.empty());
    EXPECT_FALSE(fs::exists(sorted)) << "sort must not have run";
    const std::string text = readFile(scratch / "cancel.log");
    EXPECT_NE(text.find("***** Index BAM *****"), std::string::npos) << "later steps are still logged";
    EXPECT_EQ(text.find("COMPLETED SUCCESSFULLY"), std::string::npos);
    EXPECT_FALSE(fs::exists(scratch / "SUCCESS"));
}

} // namespace
