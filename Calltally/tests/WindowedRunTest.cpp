// Runs whose window does not hold the whole reference: how the window shrinks, how many passes
// follow, and that the files come out byte for byte as from a single pass.
#include "Calltally/ConsensusTally.h"

#include "SamText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace CalltallyTest {
namespace {

// Checks that splitting the reference into windows changes the number of passes but not the
// output. The first suite drives a tally directly: it constructs one with a ceiling, then reads
// the SAM text and writes the window until none is left. The second runs the whole program twice
// per method on one random alignment, without and with a ceiling, and compares both output files.
// In the tables the window is the reference length divided by three, rounding down, until it is no
// larger than the ceiling.
struct WindowCase {
    const char* name;
    std::uint64_t referenceLength;
    std::uint64_t windowCeiling;
    std::uint64_t windowSize;     // what the allocation line reports
    int passes;
    std::uint64_t lastWindowSize;
};

void PrintTo(const WindowCase& testCase, std::ostream* stream) { *stream << testCase.name; }

// A reference of 100 with a ceiling of 20 goes 100, 33, 11; nine windows of 11 cover 99 positions
// and a tenth pass covers the last one.
const WindowCase kWindowCases[] = {
    {"WholeReferenceFits", 10, 10, 10, 1, 10},
    {"ThirdFitsMultipleOfThree", 9, 3, 3, 3, 3},
    {"ThirdFitsWithRemainder", 10, 3, 3, 4, 1},
    {"NinthFits", 100, 20, 11, 10, 1},
    {"RoundsDownBelowCeiling", 100, 33, 33, 4, 1},
};

class WindowShrink : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowShrink, ReportsTheWindowAndPassesOncePerWindow)
{
    const WindowCase& windowCase = GetParam();
    std::ostringstream progress;
    Calltally::PluralityTally tally(windowCase.referenceLength, progress, windowCase.windowCeiling);
    EXPECT_EQ(progress.str(), allocationLines(windowCase.windowSize));

    std::ostringstream consensus;
    int passes = 0;
    std::uint64_t lastWindowSize = 0;
    while (!tally.windowIsEmpty()) {
        std::istringstream sam(samText({samRecord(1, "1M", "A")}));
        // The size is read before the pass, since the pass is what moves the window on. Each pass
        // also gets a fresh stream, as every window needs the text from its start.
        lastWindowSize = tally.windowSize();
        tally.readSam(sam);
        tally.writeWindow(consensus);
        ++passes;
    }
    EXPECT_EQ(passes, windowCase.passes);
    EXPECT_EQ(lastWindowSize, windowCase.lastWindowSize);
    EXPECT_EQ(consensus.str().size(), windowCase.referenceLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowShrink, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowShrink, FailsWhenNotEvenTwoItemsFit)
{
    std::ostringstream progress;
    // A third of 2 rounds down to 0, so no window is left to try, and the second allocation line
    // is not written.
    EXPECT_THROW(Calltally::InclusivityTally(2, progress, 1), std::bad_alloc);
    EXPECT_EQ(progress.str(), kFirstAllocationLine);
}

// Reads of every shape at random positions, insertions among them, plus insertions placed on
// both sides of each window boundary and after the reference's last base.
std::string randomAlignment(std::uint32_t referenceLength, std::uint32_t windowSize)
{
    std::mt19937 random(20261216);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::string letters = "ACGTACGTACGTNRY-acgt";
    auto bases = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += letters[pick(0, static_cast<int>(letters.size()) - 1)];
        return text;
    };

    std::vector<std::string> lines;
    for (int read = 0; read < 300; ++read) {
        std::string cigar, sequence;
        int clip = pick(0, 2);
        if (clip) {
            cigar += std::to_string(clip) + "S";
            sequence += bases(clip);
        }
        for (int element = 0, elements = pick(1, 5); element < elements; ++element) {
            int count = pick(1, 6);
            char operation = "MMMIDN=X"[pick(0, 7)];
            cigar += std::to_string(count) + operation;
            // D and N advance along the reference without using read bases. The other operations
            // drawn here take one base per count, which keeps the sequence as long as the CIGAR
            // says.
            if (operation != 'D' && operation != 'N')
                sequence += bases(count);
        }
        cigar += "3M";
        sequence += bases(3);
        lines.push_back(samRecord(pick(1, referenceLength + 2), cigar, sequence, pick(0, 5) ? 0 : 16));
    }
    // With a reference of 60 and windows of 20 the boundaries are 20, 40 and 60. windowSize must
    // be at least 2: 0 would loop forever, and 1 would give position 0.
    for (std::uint32_t boundary = windowSize; boundary <= referenceLength; boundary += windowSize) {
        for (std::uint32_t position : {boundary - 1, boundary, boundary + 1})
            lines.push_back(samRecord(position, "1M2I2M", "A" + bases(2) + "CC"));
    }
    lines.push_back(samRecord(referenceLength, "1M3I", "G" + bases(3)));
    return samText(lines);
}

// windowSize is the expected size, used both to aim insertions at the boundaries and to check the
// allocation lines. A reference of 61 with a ceiling of 7 goes 61, 20, 6, giving ten windows of 6
// and one of 1.
struct SplitCase {
    const char* name;
    std::uint32_t referenceLength;
    std::uint64_t windowCeiling;
    std::uint32_t windowSize;
};

void PrintTo(const SplitCase& testCase, std::ostream* stream) { *stream << testCase.name; }

const SplitCase kSplitCases[] = {
    {"ThreeWindows", 60, 20, 20},
    {"ElevenWindowsLastOfOne", 61, 7, 6},
    {"WindowsOfThree", 30, 3, 3},
};

class WindowedRun : public ::testing::TestWithParam<SplitCase> {};

// An insertion on an inner window boundary must be counted by one pass only.
TEST_P(WindowedRun, WritesWhatASinglePassWrites)
{
    const SplitCase& splitCase = GetParam();
    TemporaryFolder folder;
    writeFile(folder / "alignment.sam",
              randomAlignment(splitCase.referenceLength, splitCase.windowSize));
    const std::string length = std::to_string(splitCase.referenceLength);

    for (const char* method : {"byplurality", "byinclusivity"}) {
        SCOPED_TRACE(method);
        RunResult single = runCalltally(folder.path(), method, length, folder / "alignment.sam");
        RunResult windowed = runCalltally(folder.path(), method, length, folder / "alignment.sam",
                                          splitCase.windowCeiling);
        ASSERT_EQ(single.status, 0) << single.errorText;
        ASSERT_EQ(windowed.status, 0) << windowed.errorText;
        EXPECT_EQ(windowed.errorText, allocationLines(splitCase.windowSize));
        EXPECT_EQ(windowed.consensus, single.consensus);
        EXPECT_EQ(windowed.inserts, single.inserts);
        // An archive without entries is 30 bytes long in the layout insertsFile builds, so more
        // than 40 shows that the comparison above was not between two empty lists.
        EXPECT_GT(single.inserts.size(), 40u) << "the alignment should hold insertions";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowedRun, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace CalltallyTest
