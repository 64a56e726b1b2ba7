// A translated table's report names the range it was translated over, as a person makes it: the
// bases table opened from the Assemble menu, narrowed to the top sequence's one gene with its
// Comparison Range button ("Filter Comparison by:" clicked, OK), then its Translated Table button;
// the translated table's reports dialog saves the report as text with Return.
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverTranslatedFilter : public ReadweaverVarianceTableRoad {};

TEST_F(ReadweaverTranslatedFilter, TheTranslatedReportNamesTheRangeOfTheTableItCameFrom)
{
    // sample2 reads codon 2 as GAT (D) where sample1 has GCT (A); the gene g1 covers bases 1 to 12.
    const std::string top = "ATGGCTAAAGGTTTCCCAGAATTAGGTTAA";
    std::string second = top;
    second[4] = 'A';
    saveContigProject(project_, {{"sample1", top, 0}, {"sample2", second, 0}, {"sample3", top, 0}}, 0, [](CPersistentAlignment& contig) {
        HXCounted<CFeature> gene = contig.GetChild(1)->GetFeatureList()->NewFeature();
        gene->SetKeyByName("gene");
        gene->SetName("g1");
        gene->SetStart(0, false);
        gene->SetEnd(11, false);
    });
    ASSERT_NO_FATAL_FAILURE(launchOnProject("translated-filter"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);
    const std::string bases = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(openTable(bases));

    ASSERT_NO_FATAL_FAILURE(turnOnTheFilter(bases));
    acceptTheRange();

    const std::string translated = "Compare Translation to Top Sequence";
    xdotool({"windowactivate", "--sync", windowNamed(bases)});
    clickAt(bases, 543, 14);
    ASSERT_TRUE(waitForText(log_, "shown \"" + translated + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(translated), translated));

    screenshot("translated-filter-1.png");

    ASSERT_NO_FATAL_FAILURE(openReportsDialog(translated, "Translated Variance Table Report"));
    const std::string report = saveReportAsText(folder_ / "translated-filtered.txt");
    EXPECT_NE(report.find("Comparison Range:\tFiltered by g1\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("Unfiltered"), std::string::npos) << report;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
