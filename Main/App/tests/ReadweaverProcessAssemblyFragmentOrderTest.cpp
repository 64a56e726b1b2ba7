// The contig preferences' "Order of Fragments in Contigs" as a person uses it: Preferences opened
// with Ctrl+comma, the Contig page's "By name" clicked, OK; then seven reads cut from one
// reference, whose names do not follow their places, assembled with Assemble Automatically. The
// contig holds them by name, as its editor shows them and the saved project keeps them, rather
// than in the order the joins took them with the stored choice having no effect.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverFragmentOrderRoad : public ReadweaverPreferencesRoad {
protected:
    // The category list's Contig row (18 high, the 13th with the headings), and the page's "By
    // name" radio circle, 24 in and third of the rows 20 apart from 32, right of the list.
    static constexpr int kOrderListTop = 11, kOrderRowHeight = 18, kOrderContigRow = 12, kOrderPageLeft = 180,
                         kOrderPageTop = 10, kOrderCircleH = 24 + 7, kOrderByNameV = 72 + 9;
};

TEST_F(ReadweaverFragmentOrderRoad, ReadsOfANewContigFollowTheOrderChosenInThePreferences)
{
    std::mt19937 random(10135);
    const std::string reference = RandomBases(random, 800);
    const std::vector<std::pair<std::string, std::size_t>> cuts = {{"r05", 0},   {"r02", 100}, {"r07", 200}, {"r01", 300},
                                                                   {"r06", 400}, {"r03", 150}, {"r04", 500}};
    const fs::path reads = folder_ / "named-reads.fasta";
    writeCutReads(reads, reference, cuts, 250);
    ASSERT_NO_FATAL_FAILURE(launchForTools("fragment-order"));
    ASSERT_TRUE(openPreferencesAt(window_, kOrderListTop + kOrderContigRow * kOrderRowHeight + kOrderRowHeight / 2))
        << readFile(log_);
    ASSERT_TRUE(clickAndWait("Preferences", kOrderPageLeft + kOrderCircleH, kOrderPageTop + kOrderByNameV)) << readFile(log_);
    screenshot("fragment-order-1.png");
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "7"), "7") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(assembleEverything());
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 60s), "1") << readFile(log_);
    ASSERT_EQ(eventually({"count", "fragments"}, "0"), "0") << "every read joined the contig\n" << readFile(log_);

    const std::vector<std::string> byName = {"r01", "r02", "r03", "r04", "r05", "r06", "r07"};
    std::vector<std::string> rows;
    for (std::size_t row = 1; row <= cuts.size(); ++row)
        rows.push_back(client({"get", "name", "fragment", std::to_string(row), "of", "contig", "1"}));
    EXPECT_EQ(rows, byName);

    HXCounted<CProject> saved = quitKeepingACopy();
    ASSERT_NE(saved.Get(), nullptr);
    CPersistentAlignment* contig = saved->GetRootFolder()->GetChild(1);
    ASSERT_NE(contig, nullptr);
    ASSERT_EQ(contig->CountChildren(), std::int32_t(byName.size()));
    for (std::int32_t row = 1; row <= contig->CountChildren(); ++row)
        EXPECT_EQ(contig->GetChild(row)->GetName(), byName[std::size_t(row - 1)]) << row;
}

} // namespace
