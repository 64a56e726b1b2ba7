// Calltally against Debian's bwa and samtools: simulated reads from a reference with
// substitutions, indels and a repeat are aligned with `bwa mem` (and `-a`), sorted, and the
// program's files must equal, byte for byte, what `samtools mpileup` says the reads hold.
#include "SamText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace CalltallyTest {
namespace {

const std::filesystem::path kTestsFolder = std::filesystem::path(RW_SOURCE_DIR) / "Calltally" / "tests";
constexpr std::uint32_t kReferenceLength = 5700; // samples/reference.fasta plus its 700-base repeat

// The insertion positions listed in an "Inserts.txt".
std::vector<std::uint64_t> insertionPositions(const std::string& inserts)
{
    std::istringstream stream(inserts);
    std::string signatureLength, signature, version;
    std::uint64_t entries = 0, tracking = 0, classVersion = 0;
    stream >> signatureLength >> signature >> version >> entries;
    if (entries)
        stream >> tracking >> classVersion;
    std::vector<std::uint64_t> positions;
    for (std::uint64_t entry = 0; entry < entries; ++entry) {
        std::uint64_t position = 0, count = 0, length = 0;
        stream >> position >> count >> length;
        stream.ignore(static_cast<std::streamsize>(length) + 1);
        positions.push_back(position);
    }
    return positions;
}

class RealTools : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TemporaryFolder();
        ASSERT_EQ(runProgram({"python3", (kTestsFolder / "make_real_tool_inputs.py").string(),
                              RW_SOURCE_DIR, folder_->path().string()}),
                  0)
            << "bwa and samtools must be installed (scripts/install-deps.sh)";
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    static std::filesystem::path input(const std::string& name) { return *folder_ / name; }

    // The files mpileup says Calltally must write for `alignment` with `method`.
    static std::pair<std::string, std::string> expected(const std::string& alignment,
                                                        const std::string& method,
                                                        std::uint32_t referenceLength)
    {
        const auto stem = *folder_ / (alignment + "." + method + "." + std::to_string(referenceLength));
        int status = runProgram({"python3", (kTestsFolder / "expected_from_mpileup.py").string(),
                                 input(alignment + ".sam").string(),
                                 input("reference.fasta").string(), std::to_string(referenceLength),
                                 method, stem.string() + ".expected.bin",
                                 stem.string() + ".expected.txt"});
        if (status != 0)
            throw std::runtime_error("expected_from_mpileup.py failed");
        return {readFile(stem.string() + ".expected.bin"), readFile(stem.string() + ".expected.txt")};
    }

    static TemporaryFolder* folder_;
};

TemporaryFolder* RealTools::folder_ = nullptr;

TEST_P(RealTools, ProgramMatchesMpileup)
{
    const auto [alignment, method] = GetParam();
    auto [expectedConsensus, expectedInserts] = expected(alignment, method, kReferenceLength);
    ASSERT_GT(insertionPositions(expectedInserts).size(), 10u) << "the reads should insert bases";

    TemporaryFolder output;
    const auto errorPath = output / "stderr.txt";
    int status = runProgram({calltallyExecutable().string(), method,
                             std::to_string(kReferenceLength), input(alignment + ".sam").string(),
                             (output / "consensus.bin").string()},
                            output / "stdout.txt", errorPath);
    ASSERT_EQ(status, 0) << readFile(errorPath);
    EXPECT_EQ(readFile(errorPath), allocationLines(kReferenceLength));
    EXPECT_EQ(readFile(output / "stdout.txt"), "");
    EXPECT_EQ(readFile(output / "consensus.bin"), expectedConsensus);
    EXPECT_EQ(readFile(output / "Inserts.txt"), expectedInserts);
}

// Windows whose boundaries fall on insertions: the reference length is stretched to three times
// an insertion's position, and the window capped at that position.
TEST_P(RealTools, WindowedRunOnInsertionBoundariesMatchesMpileup)
{
    const auto [alignment, method] = GetParam();
    const std::string samPath = input(alignment + ".sam").string();
    auto [unusedConsensus, inserts] = expected(alignment, method, kReferenceLength);
    std::uint64_t boundary = 0;
    for (std::uint64_t position : insertionPositions(inserts)) {
        if (position >= kReferenceLength / 3) {
            boundary = position;
            break;
        }
    }
    ASSERT_NE(boundary, 0u);
    const auto stretchedLength = static_cast<std::uint32_t>(3 * boundary);
    auto [expectedConsensus, expectedInserts] = expected(alignment, method, stretchedLength);

    TemporaryFolder output;
    RunResult run = runCalltally(output.path(), method, std::to_string(stretchedLength), samPath,
                                 boundary);
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(run.errorText, allocationLines(boundary));
    EXPECT_EQ(run.consensus, expectedConsensus);
    EXPECT_EQ(run.inserts, expectedInserts);
}

// The real executable under an address-space limit that its whole window cannot fit in: the
// window shrinks by thirds and the files are those of a single pass. AddressSanitizer reserves
// terabytes of address space at start-up, so this runs only in builds without it.
TEST_P(RealTools, ShortOfMemoryUnderPrlimitWritesWhatASinglePassWrites)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be set on an AddressSanitizer build";
#else
    const auto [alignment, method] = GetParam();
    const bool plurality = method == "byplurality";
    // 36 MB of items in 40 MB of address space, of which the program needs some 10 MB itself:
    // the whole window cannot fit, a third of it can.
    const std::uint64_t length = plurality ? 1'800'000 : 36'000'000;
    const std::string samPath = input(alignment + ".sam").string();

    TemporaryFolder single, limited;
    auto runIn = [&](const TemporaryFolder& where, std::vector<std::string> prefix) {
        prefix.insert(prefix.end(), {calltallyExecutable().string(), method, std::to_string(length),
                                     samPath, (where / "consensus.bin").string()});
        return runProgram(prefix, where / "stdout.txt", where / "stderr.txt");
    };
    ASSERT_EQ(runIn(single, {}), 0) << readFile(single / "stderr.txt");
    ASSERT_EQ(runIn(limited, {"prlimit", "--as=41943040"}), 0) << readFile(limited / "stderr.txt");
    EXPECT_EQ(readFile(single / "stderr.txt"), allocationLines(length));
    EXPECT_EQ(readFile(limited / "stderr.txt"), allocationLines(length / 3));
    EXPECT_TRUE(readFile(limited / "consensus.bin") == readFile(single / "consensus.bin"));
    EXPECT_EQ(readFile(limited / "Inserts.txt"), readFile(single / "Inserts.txt"));
#endif
}

INSTANTIATE_TEST_SUITE_P(Alignments, RealTools,
                         ::testing::Combine(::testing::Values(std::string("bwa_mem"), std::string("bwa_mem_all")),
                                            ::testing::Values(std::string("byplurality"), std::string("byinclusivity"))),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param);
                         });

} // namespace
} // namespace CalltallyTest
