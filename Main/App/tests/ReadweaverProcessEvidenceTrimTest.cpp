// Assemble > Trim Ends by Evidence as a person reaches it: reads cut from one reference, one of
// them with bases in its tail that disagree with every other read over them, assembled with Assemble
// Automatically, the contig selected and the item chosen. With the default limits (the first and
// the last fifty bases of a read are doubtful) a doubtful end is kept as far outward as the other
// reads' trusted middles agree with it: the odd read loses its tail from the first disagreeing
// base on (the agreeing bases beyond it too), and the reads that agree everywhere keep every base.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <random>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverEvidenceTrimRoad : public ReadweaverToolProcess {
protected:
    // The name and bases of every read of contig 1, in its rows' order.
    std::vector<std::pair<std::string, std::string>> contigReads(std::size_t count)
    {
        std::vector<std::pair<std::string, std::string>> reads;
        for (std::size_t row = 1; row <= count; ++row) {
            const std::string index = std::to_string(row);
            reads.emplace_back(client({"get", "name", "fragment", index, "of", "contig", "1"}),
                               client({"get", "bases", "fragment", index, "of", "contig", "1"}));
        }
        return reads;
    }
};

TEST_F(ReadweaverEvidenceTrimRoad, ADisagreeingTailIsCutWhereTheOtherReadsContradictIt)
{
    std::mt19937 random(24116);
    const std::string reference = RandomBases(random, 800);
    const std::size_t readLength = 250;
    const std::vector<std::pair<std::string, std::size_t>> cuts = {{"r1", 0}, {"r2", 150}, {"r3", 300}, {"r4", 450}, {"r5", 550}};
    // The odd read lies over columns 200 to 449; two of its bases inside its doubtful 3' end (the
    // last fifty) differ from the reference, where r3's trusted middle (columns 350 to 499) holds
    // the reference's own. (Single changed bases, so that the assembly places no gaps there.)
    const std::size_t oddStart = 200, firstWrong = 230, secondWrong = 241;
    std::string odd = reference.substr(oddStart, readLength);
    for (const std::size_t index : {firstWrong, secondWrong})
        odd[index] = odd[index] == 'A' ? 'C' : odd[index] == 'C' ? 'G' : odd[index] == 'G' ? 'T' : 'A';
    const fs::path readsFile = folder_ / "evidence-reads.fasta";
    writeCutReads(readsFile, reference, cuts, readLength);
    std::ofstream(readsFile, std::ios::app) << ">odd\n" << odd << "\n";

    ASSERT_NO_FATAL_FAILURE(launchForTools("evidence-trim"));
    EXPECT_EQ(client({"open", readsFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "6"), "6") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(assembleEverything());
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 60s), "1") << readFile(log_);
    ASSERT_EQ(eventually({"count", "fragments"}, "0"), "0") << "every read joined the contig\n" << readFile(log_);
    const auto before = contigReads(cuts.size() + 1);
    for (const auto& [name, bases] : before)
        ASSERT_EQ(bases, name == "odd" ? odd : reference.substr(cuts[std::size_t(name[1] - '1')].second, readLength))
            << name << ": the assembly keeps the reads whole";

    std::size_t oddRow = 0;
    while (oddRow < before.size() && before[oddRow].first != "odd")
        ++oddRow;
    ASSERT_LT(oddRow, before.size());

    ASSERT_NO_FATAL_FAILURE(selectAll());
    choose("Assemble", "Trim Ends by Evidence");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Trim Ends by Evidence")) << readFile(log_);
    const std::string kept = odd.substr(0, firstWrong);
    ASSERT_EQ(eventually({"get", "bases", "fragment", std::to_string(oddRow + 1), "of", "contig", "1"}, kept, 30s), kept) << readFile(log_);
    screenshot("evidence-trim-1.png");
    const auto after = contigReads(cuts.size() + 1);
    for (std::size_t row = 0; row < after.size(); ++row) {
        EXPECT_EQ(after[row].first, before[row].first);
        EXPECT_EQ(after[row].second, after[row].first == "odd" ? kept : before[row].second) << after[row].first;
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
