// The Cufflinks-family runners against stand-ins of the tools (Debian ships none of them) with the
// real samtools workflow: argument lists as the tools receive them, the files a run leaves, the
// version rules, failing tools and cancels.
#include "BridgeGateWay/Services/CufflinksServices.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "Model/ServicePaths.h"
#include "RunnerTestSupport.h"
#include "Utilities/Paths.h"
#include "Utilities/ProcessorCount.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

// The JSON text of an argument vector as the stand-in records it.
std::string recordedArgv(const std::vector<std::string>& arguments)
{
    // Builds the same spacing as the recorded call, so { "-p", "8" } becomes "argv": ["-p", "8"].
    // Arguments are inserted without escaping, so expected values must hold no quotes or
    // backslashes.
    std::string text = "\"argv\": [";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += (i ? ", \"" : "\"") + arguments[i] + "\"";
    return text + "]";
}

class CufflinksFamily : public testing::Test {
protected:
    Scratch scratch;
    // This path and the others below are derived from scratch, which therefore has to be declared
    // first.
    fs::path tools = scratch / "tools";
    fs::path root = scratch / "results";
    const std::string runId = ServicePaths::makeRunId();
    // Computed as a value of the machine at hand, so the expected --num-threads holds on any
    // processor count.
    const std::string threads = std::to_string(HXUtilities::physicalProcessorCount());
    fs::path gtf = scratch / "genes.gtf";
    fs::path mask = scratch / "mask.gtf";

    void SetUp() override
    {
        // Cuffquant is installed with a capital here; the version test later renames it to show
        // that the lower-case name is found as well.
        for (const char* name : { "cufflinks", "Cuffquant", "cuffmerge", "cuffdiff", "cuffnorm" })
            installStandIn(tools, name);
        fs::create_symlink("/usr/bin/samtools", tools / "samtools");
        // The variable belongs to the whole process and overrides an existing value. TearDown
        // removes it, so a later test in the same process doesn't look in a deleted folder.
        setenv("READWEAVER_TOOL_ROOT", tools.c_str(), 1);
        std::ofstream(gtf.string()) << "chr7\tstand-in\texon\t1\t100\t.\t+\t.\tgene_id \"g1\";\n";
        std::ofstream(mask.string()) << "\n";
    }
    void TearDown() override { unsetenv("READWEAVER_TOOL_ROOT"); }
    // Returns the newest call, which after a finished run is the run itself and not the earlier
    // version probe. At least one call must have been recorded, since back() on an empty list is
    // undefined.
    std::string lastCall(const std::string& tool) { return standInCalls(tools, tool).back(); }
    fs::path samCopy(const std::string& name)
    {
        // Copies without an overwrite option, so each name can be used once per test; a second use
        // throws.
        fs::copy_file(sampleSam(), scratch / name);
        return scratch / name;
    }
    static ExeArgs userArguments()
    {
        // The third argument is disabled, so it must stay out of the command lines while the first
        // two appear in this order.
        return ExeArgs({ CommandlineArg(true, CommandlineArg::Flag, "--no-effective-length-correction", "", ""),
            CommandlineArg(true, CommandlineArg::Valued, "--overhang-tolerance", "5", ""),
            CommandlineArg(false, CommandlineArg::Valued, "--max-intron-length", "9", "") });
    }
};

TEST_F(CufflinksFamily, CufflinksGetsItsOptionsInOrderAndRunsInItsResultsFolder)
{
    {
        // The same GTF is given twice, once as a guide (-g) and once as the fixed annotation (-G),
        // to show that both options are passed. Library code 2 becomes "fr-secondstrand".
        CufflinksService service(runId, "Cufflinks of the sample", samCopy("reads.sam"), gtf, gtf, mask, simulatedSample().reference,
            2, root, userArguments());
        service.run();
    }
    const fs::path results = root / "Cufflinks" / ("Run" + runId);
    const std::string call = lastCall("cufflinks");
    const std::string expectedStart = recordedArgv({ "--quiet", "--no-update-check", "--num-threads", threads, "--library-type",
        "fr-secondstrand", "--no-effective-length-correction", "--overhang-tolerance", "5", "-g", gtf.string(), "-G", gtf.string(),
        "--mask-file", mask.string(), "-b", simulatedSample().reference.string() });
    // Drops the closing bracket and adds a comma and a quote, because one more argument, the BAM
    // with a name the test can't predict, has to follow.
    EXPECT_NE(call.find(expectedStart.substr(0, expectedStart.size() - 1) + ", \""), std::string::npos) << call;
    EXPECT_NE(call.find(".bam\"]"), std::string::npos) << "the sorted BAM comes last";
    // The working directory matters because the tool writes transcripts.gtf into it, and the next
    // check looks for that file in the results folder.
    EXPECT_NE(call.find("\"cwd\": \"" + results.string() + "\""), std::string::npos);
    EXPECT_TRUE(fs::exists(results / "transcripts.gtf"));
    const std::string log = readFile(results / "Cufflinks.log");
    EXPECT_NE(log.find("Using Cufflinks version \"2.2.1\".\nCufflinks of the sample\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Running Cufflinks"), std::string::npos);
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(CufflinksFamily, CodesOutsideTheirTablesGiveEmptyWords)
{
    // Codes just past either end of a table give an empty word instead of failing. The tables
    // differ in length: 3 is still "poisson" for dispersion but already outside the normalization
    // methods.
    EXPECT_EQ(Services::libraryTypeFromCode(7, ""), "");
    EXPECT_EQ(Services::libraryTypeFromCode(-1, ""), "");
    EXPECT_EQ(Services::libraryTypeFromCode(6, ""), "transfrags");
    EXPECT_EQ(Services::dispersionMethodFromCode(3, ""), "poisson");
    EXPECT_EQ(Services::normalizationMethodFromCode(3, ""), "");
    CufflinksService service(runId, "", samCopy("reads.sam"), "", "", "", "", 7, root, ExeArgs());
    service.run();
    // The first 60 characters end at the first digit of the thread count, so this compares the
    // leading options only; the library type is left to the next check.
    EXPECT_NE(lastCall("cufflinks").find(recordedArgv({ "--quiet", "--no-update-check", "--num-threads", threads,
                  "--library-type", "" }).substr(0, 60)),
        std::string::npos);
    // The empty word is still passed as an argument of its own, so the option keeps its value
    // slot. The absolute BAM path comes straight after it, which shows that empty GTF, mask and
    // reference paths add no options.
    EXPECT_NE(lastCall("cufflinks").find("\"--library-type\", \"\", \"/"), std::string::npos) << lastCall("cufflinks");
}

TEST_F(CufflinksFamily, CuffquantTakesBiasAndMaskBeforeTheTranscriptsAndCopiesAnIndexedBam)
{
    // An indexed BAM is copied, not converted.
    const fs::path bam = scratch / "sorted.bam";
    // samtools index puts a .bai beside the BAM, which makes it an indexed input. ASSERT stops the
    // test if this preparation fails, since the later checks would mean nothing.
    ASSERT_EQ(runTool("/usr/bin/samtools", { "sort", "-o", bam.string(), sampleSam().string() }), 0);
    ASSERT_EQ(runTool("/usr/bin/samtools", { "index", bam.string() }), 0);
    {
        CuffquantService service(runId, "quantify", bam, gtf, mask, simulatedSample().reference, 0, root, ExeArgs());
        service.run();
    }
    const std::string call = lastCall("Cuffquant");
    // Here the bias option precedes the mask, the reverse of the order for Cufflinks, and the GTF
    // is a positional argument that must stand before the BAM.
    EXPECT_NE(call.find("\"--library-type\", \"fr-unstranded\", \"--frag-bias-correct\", \"" + simulatedSample().reference.string()
                  + "\", \"--mask-file\", \"" + mask.string() + "\", \"" + gtf.string() + "\", \""),
        std::string::npos)
        << call;
    const fs::path results = root / "Cuffquant" / ("Run" + runId);
    EXPECT_TRUE(fs::exists(results / "abundances.cxb"));
    const std::string log = readFile(results / "Cuffquant.log");
    EXPECT_NE(log.find("Using Cuffquant version \"2.2.1\"."), std::string::npos);
    // A conversion would log a samtools view command, so the absence of that word shows that the
    // copy route was taken.
    EXPECT_EQ(log.find(" view "), std::string::npos) << "the indexed BAM is not converted";
}

TEST_F(CufflinksFamily, CuffmergeListsTheAssembliesAndPassesTheFractionAsGiven)
{
    const fs::path a = scratch / "a.gtf", b = scratch / "b.gtf";
    fs::copy_file(gtf, a);
    fs::copy_file(gtf, b);
    {
        // The fraction is left empty to show that it is forwarded as text: the option appears with
        // an empty value, with no default put in its place.
        CuffmergeService service(runId, "merge", { a, b }, "", "", "", root);
        service.run();
    }
    const fs::path results = root / "Cuffmerge" / ("Run" + runId);
    // The assemblies reach cuffmerge through this list file, one path per line in the order given,
    // and not as separate arguments.
    EXPECT_EQ(readFile(results / "gtf_list.txt"), a.string() + "\n" + b.string() + "\n");
    EXPECT_NE(lastCall("cuffmerge").find(recordedArgv({ "--num-threads", threads, "--min-isoform-fraction", "",
                  (results / "gtf_list.txt").string() })),
        std::string::npos)
        << lastCall("cuffmerge");
    EXPECT_TRUE(fs::exists(results / "merged_asm" / "merged.gtf"));
    const std::string log = readFile(results / "Cuffmerge.log");
    // No version stands in this line, unlike the logs of the other tools; for cuffmerge the
    // version rule is checked against cufflinks.
    EXPECT_NE(log.find("Using Cuffmerge\nmerge\n"), std::string::npos);
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(CufflinksFamily, CuffdiffPreparesEveryReplicateAndJoinsThemPerCondition)
{
    const fs::path a1 = samCopy("a1.sam"), a2 = samCopy("a2.sam");
    // The upper-case extension tests that the type is recognised regardless of case. The prepared
    // copy gets ".cxb", and the content can be any text because the file is copied, not converted.
    const fs::path b1 = scratch / "b1.CXB";
    std::ofstream(b1.string()) << "abundances";
    std::vector<std::vector<fs::path>> prepared;
    {
        CuffdiffService service(runId, "differential", { "A", "B" }, { { a1, a2 }, { b1 } }, gtf, "", "", false, 1, 2, 0, root,
            userArguments());
        service.run();
        // Taken while the service is alive. The outer index is the condition and the inner one the
        // replicate, so prepared[0][1] is the second replicate of A.
        prepared = service.preparedInputs();
    }
    ASSERT_EQ(prepared.size(), 2u);
    ASSERT_EQ(prepared[0].size(), 2u);
    ASSERT_EQ(prepared[1].size(), 1u);
    EXPECT_EQ(prepared[1][0].extension(), ".cxb");
    // Two replicates must not share a prepared name, or the second would replace the first.
    EXPECT_NE(prepared[0][0], prepared[0][1]);
    // Replicates of one condition are joined by commas into one argument, and conditions are
    // separate arguments in label order: "a1,a2" then "b1" for labels "A,B". Breaking either rule
    // would assign samples to the wrong condition.
    EXPECT_NE(lastCall("cuffdiff").find(recordedArgv({ "--quiet", "--no-update-check", "--num-threads", threads, "--library-type",
                  "fr-firststrand", "--library-norm-method", "geometric", "--dispersion-method", "per-condition", "--labels", "A,B",
                  "--no-effective-length-correction", "--overhang-tolerance", "5", gtf.string(),
                  prepared[0][0].string() + "," + prepared[0][1].string(), prepared[1][0].string() })),
        std::string::npos)
        << lastCall("cuffdiff");
    const fs::path results = root / "Cuffdiff" / ("Run" + runId);
    EXPECT_TRUE(fs::exists(results / "gene_exp.diff"));
    EXPECT_NE(readFile(results / "Cuffdiff.log").find("Copying file \"" + b1.string() + "\""), std::string::npos);
}

TEST_F(CufflinksFamily, CuffnormAsksForCuffdiffOutputBeforeTheLabels)
{
    const fs::path a = samCopy("a.sam"), b = samCopy("b.sam");
    {
        CuffnormService service(runId, "normalise", { "A", "B" }, { { a }, { b } }, gtf, "", 0, 2, root, ExeArgs());
        service.run();
    }
    const std::string call = lastCall("cuffnorm");
    // The output format is requested explicitly and comes before the labels; the genes.fpkm_table
    // checked below is the file the run must leave.
    EXPECT_NE(call.find("\"--library-norm-method\", \"quartile\", \"--output-format\", \"cuffdiff\", \"--labels\", \"A,B\", \""
                  + gtf.string() + "\""),
        std::string::npos)
        << call;
    EXPECT_EQ(call.find("--norm-standards-file"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "Cuffnorm" / ("Run" + runId) / "genes.fpkm_table"));
}

TEST_F(CufflinksFamily, FailingToolFailsTheRun)
{
    setStandInMode(tools, "cuffdiff", "exit 1");
    const fs::path a = samCopy("a.sam"), b = samCopy("b.sam");
    EXPECT_THROW(
        {
            CuffdiffService service(runId, "", { "A", "B" }, { { a }, { b } }, gtf, "", "", true, 0, 0, 0, root, ExeArgs());
            service.run();
        },
        Services::ExternalProcessFailed);
    // The call was recorded although the tool failed, so the failure comes from the run itself.
    // The true flag in the constructor is what adds --time-series.
    EXPECT_NE(lastCall("cuffdiff").find("\"--time-series\""), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "Cuffdiff" / ("Run" + runId) / "FAILED"));
}

TEST_F(CufflinksFamily, CancelWhileTheToolRunsIsNotLoggedAsSuccess)
{
    const fs::path a = samCopy("a.sam"), b = samCopy("b.sam");
    const fs::path results = root / "Cuffdiff" / ("Run" + runId);
    runAndCancelWhen(
        [&] {
            CuffdiffService service(runId, "", { "A", "B" }, { { a }, { b } }, gtf, "", "", false, 0, 0, 0, root, ExeArgs());
            setStandInMode(tools, "cuffdiff", "hang");
            service.run();
        },
        [&] { return standInCalls(tools, "cuffdiff").size() == 2; }, [] { CuffdiffService::cancel(); });
    // Cuffdiff leaves its folder after a cancel whereas Cufflinks removes its own, so success has
    // to be ruled out by the log and the marker.
    EXPECT_TRUE(fs::exists(results)) << "Cuffdiff keeps its results folder";
    EXPECT_EQ(readFile(results / "Cuffdiff.log").find("COMPLETED SUCCESSFULLY"), std::string::npos);
    EXPECT_FALSE(fs::exists(results / "SUCCESS"));
}

TEST_F(CufflinksFamily, PendingCancelStopsTheRunBeforeItsTool)
{
    const fs::path results = root / "Cufflinks" / ("Run" + runId);
    {
        CufflinksService service(runId, "", samCopy("reads.sam"), "", "", "", "", 0, root, ExeArgs());
        // The cancel arrives between construction and run(). It must be remembered, so that run()
        // returns without an exception and without starting cufflinks.
        CufflinksService::cancel();
        service.run();
    }
    // The one call was made by the constructor; a second would mean that the tool had been started
    // despite the cancel.
    EXPECT_EQ(standInCalls(tools, "cufflinks").size(), 1u) << "only the version probe";
    EXPECT_FALSE(fs::exists(results)) << "a cancelled Cufflinks run's folder goes";
}

TEST_F(CufflinksFamily, VersionAndPresenceChecks)
{
    EXPECT_NO_THROW(CufflinksService::verifyAvailable());
    EXPECT_NO_THROW(CuffdiffService::verifyAvailable());
    EXPECT_NO_THROW(CuffquantService::verifyAvailable());
    EXPECT_NO_THROW(CuffnormService::verifyAvailable());
    EXPECT_NO_THROW(CuffmergeService::verifyAvailable());

    // One minor version too old. cuffmerge is refused as well because it relies on the version
    // that cufflinks reports.
    setStandInMode(tools, "cufflinks", "banner cufflinks v2.1.1");
    EXPECT_THROW(CufflinksService::verifyAvailable(), Services::CufflinksUnsupportedVersion);
    EXPECT_THROW(CuffmergeService::verifyAvailable(), Services::CufflinksUnsupportedVersion);
    // The number would be high enough, but the banner's capital letter doesn't match the expected
    // text. An unreadable banner counts as an unsupported version.
    setStandInMode(tools, "cufflinks", "banner Cufflinks v2.2.1");
    EXPECT_THROW(CufflinksService::verifyAvailable(), Services::CufflinksUnsupportedVersion) << "not a missing tool";
    // The rule is a minimum with no upper limit, so a higher major version passes.
    setStandInMode(tools, "cufflinks", "banner cufflinks v3.0.0");
    EXPECT_NO_THROW(CufflinksService::verifyAvailable());
    fs::remove(tools / "cuffnorm");
    EXPECT_THROW(CuffnormService::verifyAvailable(), Services::CuffnormExternalProcessNotFound);
    fs::remove(tools / "cuffmerge");
    EXPECT_THROW(CuffmergeService::verifyAvailable(), Services::CuffmergeExternalProcessNotFound);
    // The constructor makes the same check as verifyAvailable and throws before it creates
    // anything below root.
    EXPECT_THROW(CuffmergeService(runId, "", {}, "", "", "", root), Services::CuffmergeExternalProcessNotFound);
    EXPECT_FALSE(fs::exists(root / "Cuffmerge")) << "no folder before the tool is found";
    fs::rename(tools / "Cuffquant", tools / "cuffquant");
    EXPECT_NO_THROW(CuffquantService::verifyAvailable()) << "the tool's own lower-case name";
    // cuffdiff itself is still installed, so samtools is the one thing missing and the exception
    // has to name it.
    fs::remove(tools / "samtools");
    EXPECT_THROW(CuffdiffService::verifyAvailable(), Services::SamToolsExternalProcessNotFound) << "samtools is checked first";
}

} // namespace
