// Assemble > Automatically on three reads whose overlaps exclude each other: "a" ends in 300
// bases that "b" starts with, and in 200 of them, five changed, that "c" starts with before going
// its own way. The better overlap is joined first, so the contig is a and b, and c, which no
// longer fits it, stays on its own.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <random>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class AssemblyBestOverlap : public ReadweaverToolProcess {};

TEST_F(AssemblyBestOverlap, TheBetterOfTwoExclusiveOverlapsIsJoined)
{
    std::mt19937 random(2130);
    const std::string shared = RandomBases(random, 300);
    const std::string a = RandomBases(random, 300) + shared;
    const std::string bTail = RandomBases(random, 300);
    std::string cStart = shared.substr(100);
    for (std::size_t at : {20u, 60u, 100u, 140u, 180u})
        cStart[at] = cStart[at] == 'A' ? 'C' : 'A';
    const fs::path reads = folder_ / "exclusive.fasta";
    std::ofstream(reads) << ">a\n" << a << "\n>b\n" << shared + bTail << "\n>c\n" << cStart + RandomBases(random, 300) << "\n";

    ASSERT_NO_FATAL_FAILURE(launchForTools("assembly-best-overlap"));
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "3"), "3") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(assembleEverything("assembly-best-overlap-1.png"));

    ASSERT_EQ(eventually({"count", "contigs"}, "1"), "1") << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "c") << "the read left out";
    EXPECT_EQ(client({"get", "bases", "contig", "1"}), a + bTail);
    screenshot("assembly-best-overlap-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
