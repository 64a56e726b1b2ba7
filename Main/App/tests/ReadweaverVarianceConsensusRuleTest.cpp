// A consensus rule chosen in the Display menu while a table compares the bases to the consensus:
// every open window is told that the consensus changed, and the table compares again against the
// consensus the new rule makes. Two reads of G and one of A at 7 make G by the plurality (only the
// A differs), and R or N by the other rules (all three differ); the plurality again brings the
// first table back. Judged by the X server's pixels.
#include <algorithm>

#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverVarianceConsensusRule : public ReadweaverVarianceTableRoad {
protected:
    static constexpr const char* kTable = "Compare Bases to Consensus";

    // The letter pixels of a cell of the table's first row: the pixels of the cell's lesser tone,
    // so that a selected cell (white on black) counts as a plain one and an empty cell as none.
    int letterPixels(int column)
    {
        return settledMeasure([&] {
            const auto dark = [](const Rgb& pixel) { return pixel.red + pixel.green + pixel.blue < 3 * 128; };
            const int darkCount = cellPixelsWhere(kTable, kBasesGrid, 0, column, dark);
            const int lightCount = cellPixelsWhere(kTable, kBasesGrid, 0, column, [&](const Rgb& pixel) { return !dark(pixel); });
            return std::min(darkCount, lightCount);
        });
    }
};

TEST_F(ReadweaverVarianceConsensusRule, ARuleChosenInTheDisplayMenuComparesTheOpenTableAgain)
{
    const std::string bases = "ACGTACGTTTGACCA";
    std::string third = bases;
    third[6] = 'A';
    saveContigProject(project_, {{"sample1", bases, 0}, {"sample2", bases, 0}, {"sample3", third, 0}});
    ASSERT_NO_FATAL_FAILURE(launchOnProject("variance-consensus-rule"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openTable(kTable));
    screenshot("variance-consensus-rule-1.png");

    // Each rule over the table, as the consensus it makes at 7 decides which samples differ: the
    // plurality (the program's first rule) G, so only sample3's A; the inclusive rule R, and the
    // consensus by confidence R too (three reads without confidences tie), from which all three
    // differ; the strict rule, which takes no side, N.
    struct Rule {
        const char* item; // nullptr: as the table opened
        bool sampleDiffers[3];
    };
    const Rule rules[] = {
        {nullptr, {false, false, true}},
        {"Inclusive Consensus", {true, true, true}},
        {"Strict Consensus", {true, true, true}},
        {"Confidence Consensus", {true, true, true}},
        {"Plurality Consensus", {false, false, true}},
    };
    int shot = 1;
    for (const Rule& rule : rules) {
        const std::string name = rule.item ? rule.item : "the table as opened";
        if (rule.item) {
            ASSERT_TRUE(chooseNamedInWindow(kTable, "Display", rule.item)) << readFile(log_);
            // The table is compared again once the menu has gone; the pixels are read after it.
            ASSERT_TRUE(programIdleAfter(log_, std::string("menu \"Display\" chose ") + rule.item));
        }
        for (int column = 0; column < 3; ++column) {
            const int letters = letterPixels(column);
            if (rule.sampleDiffers[column])
                EXPECT_GT(letters, 10) << name << ": sample" << column + 1 << " is not shown differing";
            else
                EXPECT_EQ(letters, 0) << name << ": sample" << column + 1 << " is shown differing";
        }
        screenshot("variance-consensus-rule-" + std::to_string(++shot) + ".png");
    }

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
