// Assembly with the ReAligner off still cleans up the gaps of the contigs it joins: a contig whose
// third read carries its gap one column right of the other two reads' (the consensus keeps a gap
// there) takes a new read at its right end by Assemble > Automatically, after "Use the ReAligner"
// was unticked in Assemble > Assembly Parameters. The third read's gap slides onto the
// consensus's, where the base it passes agrees, and the column then holding only gaps goes: no
// read keeps a gap. Before, the clean-up only removed columns of gaps, and the three reads kept
// theirs.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <random>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// In the parameters dialog's content: "Use the ReAligner" at (20, 255) to (240, 271); OK at (420,
// 400), 80 by 20.
constexpr int kTidyReAlignerBoxH = 28, kTidyReAlignerBoxV = 263, kTidyParametersOkH = 460, kTidyParametersOkV = 410;

class AssemblyGapTidying : public ReadweaverContigRoad {};

TEST_F(AssemblyGapTidying, TheReAlignerOffSlidesAJoinedContigsGapsTogether)
{
    std::mt19937 random(58);
    const std::string left = RandomBases(random, 120), right = RandomBases(random, 120), beyond = RandomBases(random, 150);
    const std::string read = left + "ACGTACGTT" + right;
    saveContigProject(project_, {{"read-1", left + "ACGT:ACGTT" + right, 0},
                                 {"read-2", left + "ACGT:ACGTT" + right, 0},
                                 {"read-3", left + "ACGTA:CGTT" + right, 0}});
    const fs::path newRead = folder_ / "new-read.fasta";
    std::ofstream(newRead) << ">read-4\n" << right.substr(20) + beyond << "\n";

    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("assembly-gap-tidying").string()});
    windowTitle_ = "sample.rwp";
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    EXPECT_EQ(client({"open", newRead.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Assembly Parameters"));
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Parameters\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Assembly Parameters"), "Assembly Parameters"));
    // The dialog runs a loop of its own, where the program does not sleep: OK once it has said it
    // got the box's click (they queue in their order).
    ASSERT_TRUE(clickAndReceived("Assembly Parameters", kTidyReAlignerBoxH, kTidyReAlignerBoxV));
    screenshot("assembly-gap-tidying-1.png");
    clickAt("Assembly Parameters", kTidyParametersOkH, kTidyParametersOkV);
    ASSERT_TRUE(windowGone("Assembly Parameters")) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(assembleEverything());
    ASSERT_EQ(eventually({"count", "fragments"}, "0"), "0") << "the new read was not joined\n" << readFile(log_);
    ASSERT_EQ(client({"count", "contigs"}), "1");

    std::set<std::string> names;
    for (int row = 1; row <= 4; ++row) {
        const std::string name = client({"get", "name", "fragment", std::to_string(row), "of", "contig", "1"});
        names.insert(name);
        const std::string bases = client({"get", "bases", "fragment", std::to_string(row), "of", "contig", "1"});
        EXPECT_EQ(bases, name == "read-4" ? right.substr(20) + beyond : read) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"read-1", "read-2", "read-3", "read-4"}));
    EXPECT_EQ(client({"get", "bases", "contig", "1"}), read + beyond) << "the consensus kept a column of gaps";
    ASSERT_FALSE(openFirstContig().empty()) << readFile(log_);
    screenshot("assembly-gap-tidying-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
