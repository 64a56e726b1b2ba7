// An assembled contig's reads stand in the order the contig preferences ask for: seven reads cut
// from one reference at 0, 100, 200, 300, 400, 150 and 500 and imported in that order, assembled
// with Assemble Automatically under the default "By position"; the contig holds them by their
// columns, as its editor shows them and a saved project keeps them, not in the order the joins
// took them (r01, r03, r05, r07, r06, r02, r04), whatever the preference says.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, AnAssembledContigHoldsItsReadsByPosition)
{
    std::mt19937 random(2130);
    const std::string reference = RandomBases(random, 800);
    const std::vector<std::pair<std::string, std::size_t>> cuts = {{"r01", 0},   {"r02", 100}, {"r03", 200}, {"r04", 300},
                                                                   {"r05", 400}, {"r06", 150}, {"r07", 500}};
    const fs::path reads = folder_ / "reads.fasta";
    writeCutReads(reads, reference, cuts, 250);
    ASSERT_NO_FATAL_FAILURE(launchForTools("assembly-row-order"));
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "7"), "7") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(assembleEverything());
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 60s), "1") << readFile(log_);
    ASSERT_EQ(eventually({"count", "fragments"}, "0"), "0") << "every read joined the contig\n" << readFile(log_);

    std::vector<std::string> rows;
    for (std::size_t row = 1; row <= cuts.size(); ++row)
        rows.push_back(client({"get", "name", "fragment", std::to_string(row), "of", "contig", "1"}));
    const std::vector<std::string> byPosition = {"r01", "r02", "r06", "r03", "r04", "r05", "r07"};
    EXPECT_EQ(rows, byPosition);

    HXCounted<CProject> saved = quitKeepingACopy();
    ASSERT_NE(saved.Get(), nullptr);
    CPersistentAlignment* contig = saved->GetRootFolder()->GetChild(1);
    ASSERT_NE(contig, nullptr);
    ASSERT_EQ(contig->CountChildren(), std::int32_t(byPosition.size()));
    for (std::int32_t row = 1; row <= contig->CountChildren(); ++row) {
        EXPECT_EQ(contig->GetChild(row)->GetName(), byPosition[std::size_t(row - 1)]) << row;
        if (row > 1) {
            EXPECT_LE(contig->GetChild(row - 1)->GetData()->GetOffset(), contig->GetChild(row)->GetData()->GetOffset()) << row;
        }
    }
}

} // namespace
