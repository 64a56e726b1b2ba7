// The Velvet run with the real velveth and velvetg: contigs handed over that map back to the
// genome with bwa mem, the argument lists, an empty contigs file, and a cancel part-way.
#include "BridgeGateWay/Services/VelvetService.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "Model/ServicePaths.h"
#include "RunnerTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

// Every test gets its own run id: ctest runs tests in parallel, and the run folders in the
// temporary folder are named by it.
const std::string kVelvetRunId = ServicePaths::makeRunId();

// Puts a space after each item, the last one included, which is why the expected strings below end
// with a space.
std::string joined(const Services::process::args& arguments)
{
    std::string text;
    for (const auto& item : arguments.items())
        text += item.text() + " ";
    return text;
}

class Velvet : public testing::Test {
protected:
    Scratch scratch;
    fs::path root = scratch / "root";
    // Has to match the folder the service derives from root and the run id, since the tests look
    // for its output here. The members build on each other, so their order matters.
    fs::path results = root / "Velvet" / ("Run" + kVelvetRunId);
};

TEST_F(Velvet, ContigsMapBackToTheGenome)
{
    std::string contigs, key;
    int calls = 0;
    {
        VelvetService service(simulatedSample().reads, "", ExeArgs {}, false, 31, false, root, kVelvetRunId, "Hash length 31");
        // The callback gets the contigs as a begin and end pointer. They are copied because the
        // checks run after the service is gone.
        service.run([&](const char* begin, const char* end, const char* runKey) {
            ++calls;
            contigs.assign(begin, end);
            key = runKey;
        });
    }
    EXPECT_EQ(calls, 1);
    // The key is the results folder relative to root.
    EXPECT_EQ(key, "Velvet/Run" + kVelvetRunId);
    EXPECT_EQ(contigs, readFile(results / "contigs.fa")) << "the callback sees the file itself";
    EXPECT_TRUE(fs::exists(results / "velvet_asm.afg"));
    EXPECT_TRUE(fs::exists(results / "SUCCESS"));
    const std::string log = readFile(results / "Velvet.log");
    EXPECT_NE(log.find("Using \"Velvet\" version \"(1.2."), std::string::npos) << log.substr(0, 300);
    EXPECT_NE(log.find("***** RUNNING VELVETH *****"), std::string::npos);
    // These two options close the velvetg command line, so this also finds them when the user gave
    // no arguments.
    EXPECT_NE(log.find(" -amos_file yes -very_clean yes \n"), std::string::npos);

    // Every contig aligns to the reference, and together they cover most of it.
    fs::copy_file(simulatedSample().reference, scratch / "ref.fa");
    // bwa index writes its files beside the reference, so it works on a copy in the scratch
    // folder.
    ASSERT_EQ(runTool("/usr/bin/bwa", { "index", (scratch / "ref.fa").string() }), 0);
    ASSERT_EQ(runTool("/usr/bin/bwa", { "mem", (scratch / "ref.fa").string(), (results / "contigs.fa").string() }, scratch / "c.sam"), 0);
    std::istringstream sam(readFile(scratch / "c.sam"));
    std::string line;
    std::size_t contigCount = 0, mapped = 0, mappedLength = 0;
    while (std::getline(sam, line)) {
        if (line.empty() || line[0] == '@')
            continue;
        std::istringstream fields(line);
        std::string name, flag, chromosome, position, quality, cigar, mate, matePosition, insert, sequence;
        fields >> name >> flag >> chromosome >> position >> quality >> cigar >> mate >> matePosition >> insert >> sequence;
        // 0x900 combines the secondary (0x100) and supplementary (0x800) flags. A contig that
        // aligns in two pieces may give flags 0 and 2048; the second line is skipped, so each
        // contig counts once.
        if (std::stoi(flag) & 0x900)
            continue;
        ++contigCount;
        // Flag 4 marks an unmapped sequence. Such a contig still raises contigCount, which makes
        // the equality below fail.
        if (!(std::stoi(flag) & 4)) {
            ++mapped;
            mappedLength += sequence.size();
        }
    }
    EXPECT_GT(contigCount, 0u);
    EXPECT_EQ(mapped, contigCount);
    EXPECT_GT(mappedLength, simulatedSample().referenceBases.size() / 2);
}

TEST_F(Velvet, ArgumentListsFollowTheReadsLayout)
{
    // One row per reads layout, with the complete velveth line it should give.
    struct Case {
        const char* name;
        fs::path second;
        bool paired, strand;
        std::string velveth;
    };
    const fs::path first = scratch / "a.fq";
    const std::string r = results.string();
    // A second file selects -separate even though paired is false; paired matters when there is
    // one file, which is then read as interleaved. The strand option comes after the file names.
    const Case cases[] = {
        { "single", "", false, false, r + " 31 -short -fmtAuto " + first.string() + " " },
        { "interleaved", "", true, false, r + " 31 -shortPaired -interleaved -fmtAuto " + first.string() + " " },
        { "separate", scratch / "b.fq", false, false,
            r + " 31 -shortPaired -separate -fmtAuto " + first.string() + " " + (scratch / "b.fq").string() + " " },
        { "strand", "", false, true, r + " 31 -short -fmtAuto " + first.string() + " -strand_specific " },
    };
    // The leading bool switches an argument on, so -min_contig_lgth drops out of the velvetg line.
    // A flag contributes its name alone, a valued argument its name and value.
    ExeArgs user({ CommandlineArg(true, CommandlineArg::Valued, "-cov_cutoff", "auto", ""),
        CommandlineArg(false, CommandlineArg::Valued, "-min_contig_lgth", "100", ""),
        CommandlineArg(true, CommandlineArg::Flag, "-unused_reads", "", "") });
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // Only the argument lists are built here, so the reads files need not exist.
        VelvetService service(first, item.second, user, item.paired, 31, item.strand, root, kVelvetRunId, "");
        EXPECT_EQ(joined(service.velvethArgs()), item.velveth);
        // The same for each layout: the layout affects velveth only, and the fixed options follow
        // the user's.
        EXPECT_EQ(joined(service.velvetgArgs()), r + " -cov_cutoff auto -unused_reads -amos_file yes -very_clean yes ");
    }
    EXPECT_TRUE(VelvetPaths::isPackagedPath(results));
    EXPECT_FALSE(VelvetPaths::isPackagedPath(root / "velvet" / "Run1"));
    EXPECT_EQ(VelvetService::tabletArgs(results), std::vector<fs::path> { results / "velvet_asm.afg" });
}

TEST_F(Velvet, CallbackFailureAndEmptyContigs)
{
    VelvetService service(scratch / "a.fq", "", ExeArgs {}, false, 31, false, root, kVelvetRunId, "");
    // invokeCallback is called without a run before it, so contigs.fa is not there yet and the
    // failure comes from the missing file.
    EXPECT_THROW(service.invokeCallback([](const char*, const char*, const char*) {}), Services::ExternalProcessFailed)
        << "no contigs.fa";
    // An ofstream cannot create folders, so this relies on the results folder being there once the
    // service is constructed.
    std::ofstream(service.alignmentPath().string()).close();
    // Starts as a non-null pointer, so that finding null afterwards proves the callback was
    // called. An empty contigs file is handed over with a null begin and is not an error.
    const char* seenBegin = "x";
    service.invokeCallback([&](const char* begin, const char*, const char*) { seenBegin = begin; });
    EXPECT_EQ(seenBegin, nullptr);
    // An exception thrown by the callback reaches the caller as ExternalProcessFailed, not as its
    // own type.
    EXPECT_THROW(service.invokeCallback([](const char*, const char*, const char*) { throw std::runtime_error("no"); }),
        Services::ExternalProcessFailed);
}

TEST_F(Velvet, CancelWhileHashingRemovesTheRun)
{
    const fs::path reads = makeSilentPipe(scratch / "reads.fq");
    bool called = false;
    runAndCancelWhen(
        [&] {
            // The reads come from a pipe, and the cancel waits until the log mentions velveth, so
            // it arrives during the first of the two programs.
            VelvetService service(reads, "", ExeArgs {}, false, 31, false, root, kVelvetRunId, "");
            service.run([&](const char*, const char*, const char*) { called = true; });
        },
        [&] { return fs::exists(results / "Velvet.log") && readFile(results / "Velvet.log").find("velveth") != std::string::npos; },
        [] { VelvetService::cancel(); });
    EXPECT_FALSE(called);
    // A cancelled run takes its whole folder with it, log included.
    EXPECT_FALSE(fs::exists(results));
}

} // namespace
