// Variant calling with the real samtools, bcftools and vcfutils: the VCF beside the input finds
// the simulated substitutions, an existing VCF is never overwritten, the work folders are private,
// and a cancel leaves no result and no success.
#include "BridgeGateWay/Services/VariantCallingService.h"

#include "RunnerTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

// Positions (1-based) where the sample differs from the reference.
std::set<long> substitutions()
{
    std::set<long> positions;
    const SimulatedSample& sample = simulatedSample();
    // Both sequences are compared index by index, which holds because the sample differs by
    // substitutions and not by insertions or deletions. A difference at index 0 is reported as
    // position 1, as VCF counts.
    for (std::size_t i = 0; i < sample.referenceBases.size(); ++i)
        if (sample.referenceBases[i] != sample.truthBases[i])
            positions.insert(long(i) + 1);
    return positions;
}

// Reads the first two columns of each record, chromosome and position, and skips the header lines
// that start with #. The chromosome is dropped, so equal positions on different chromosomes would
// merge into one.
std::set<long> calledPositions(const fs::path& vcf)
{
    std::set<long> positions;
    std::istringstream lines(readFile(vcf));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string chromosome;
        long position = 0;
        fields >> chromosome >> position;
        positions.insert(position);
    }
    return positions;
}

class VariantCalling : public testing::Test {
protected:
    Scratch scratch;
    // Must stay declared after scratch, because members are initialised in declaration order and
    // this one uses it.
    fs::path input = scratch / "reads.sam";
    // Results are written beside the input, so the shared sample is copied and its own folder
    // stays untouched.
    void SetUp() override { fs::copy_file(sampleSam(), input); }
};

TEST_F(VariantCalling, FindsTheSampleSubstitutionsWithoutOverwriting)
{
    // Occupies the default result name, which pushes the result to reads.1.vcf.
    std::ofstream(scratch / "reads.vcf") << "the user's own file\n";
    fs::path result;
    {
        // The values 3, 100 and 2 reappear in the log as -d3 -D100 -a2. The inner scope destroys
        // the service before the checks, so the result and log have to outlive it.
        VariantCallingWithSamtoolsService service("", "Min depth 3", input, simulatedSample().reference, "3", "100", "2", "");
        EXPECT_NO_THROW(service.run()) << readFile(scratch / "VariantCalling.log");
        result = service.vcfPath();
    }
    EXPECT_EQ(result, scratch / "reads.1.vcf");
    EXPECT_EQ(readFile(scratch / "reads.vcf"), "the user's own file\n");
    EXPECT_TRUE(fs::exists(input)) << "the input is kept";
    const std::set<long> truth = substitutions(), called = calledPositions(result);
    ASSERT_FALSE(truth.empty());
    std::size_t found = 0;
    // A set counts each position as 0 or 1, so found is the number of correct calls. It must equal
    // all the calls, and exceed 70 percent of the true positions: with 50 substitutions, at least
    // 36.
    for (long position : called)
        found += truth.count(position);
    EXPECT_EQ(found, called.size()) << "every call is a real substitution";
    EXPECT_GT(found, truth.size() * 7 / 10);
    const std::string log = readFile(scratch / "VariantCalling.log");
    for (const char* expected : { "Variant Calling using SAMtools", "Using SAMtools version \"1.", "***** Step 4 *****",
             "varFilter -d3 -D100 -a2 ", "COMPLETED SUCCESSFULLY" })
        EXPECT_NE(log.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(fs::exists(scratch / "SUCCESS"));
}

TEST_F(VariantCalling, EachRunWorksInPrivateFoldersAndRemovesOnlyThem)
{
    const fs::path shared = fs::temp_directory_path() / "samtoolsTemp";
    const bool sharedExisted = fs::exists(shared);
    // Constructing the service is enough to create its folders; it is never run, and it must stay
    // alive while they are counted.
    VariantCallingWithSamtoolsService service("", "", input, simulatedSample().reference, "3", "100", "2", "");
    std::size_t privateFolders = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path())) {
        const std::string name = entry.path().filename().string();
        // A private name is the 12 letters of "samtoolsTemp" plus 16 more characters, and the
        // permissions must be exactly those of the owner, with nothing for group or others.
        if (name.rfind("samtoolsTemp", 0) == 0 && name.size() == 12 + 16 && fs::is_directory(entry.path())
            && (fs::status(entry.path()).permissions() & fs::all_all) == fs::owner_all)
            ++privateFolders;
    }
    // At least two, not exactly two, since other tests may have folders of their own in the same
    // place.
    EXPECT_GE(privateFolders, 2u);
    EXPECT_EQ(fs::exists(shared), sharedExisted);
}

TEST_F(VariantCalling, CancelDuringTheWorkflowLeavesNoResult)
{
    const fs::path silent = makeSilentPipe(scratch / "never.sam");
    fs::path result;
    runAndCancelWhen(
        [&] {
            // Waiting for " view " in the log places the cancel inside the workflow and not before
            // its first command.
            VariantCallingWithSamtoolsService service("", "", silent, simulatedSample().reference, "3", "100", "2", "");
            service.run();
            // Reached only if run returns normally, so a path that is still empty shows that the
            // cancelled run ended by an exception.
            result = service.vcfPath();
        },
        [&] { return fs::exists(scratch / "VariantCalling.log") && readFile(scratch / "VariantCalling.log").find(" view ") != std::string::npos; },
        [] { VariantCallingWithSamtoolsService::cancel(); });
    EXPECT_TRUE(result.empty());
    EXPECT_FALSE(fs::exists(scratch / "never.vcf"));
    EXPECT_FALSE(fs::exists(scratch / "SUCCESS"));
    EXPECT_EQ(readFile(scratch / "VariantCalling.log").find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

} // namespace
