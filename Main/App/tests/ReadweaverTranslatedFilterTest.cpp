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

class ReadweaverTranslatedFilter : public ReadweaverVarianceTableRoad {
protected:
    static constexpr const char* kTranslated = "Compare Translation to Top Sequence";
    static constexpr const char* kRangeDialog = "Translation Range";
    // The translated table's Translation Range button, the fourth of its tool strip.
    static constexpr std::pair<int, int> kRangeButton{317, 14};

    // The table's Translation Range button clicked; the dialog forward.
    void openRangeDialog()
    {
        const std::size_t before = countOf(readFile(log_), "shown \"" + std::string(kRangeDialog) + "\"");
        xdotool({"windowactivate", "--sync", windowNamed(kTranslated)});
        clickAt(kTranslated, kRangeButton.first, kRangeButton.second);
        ASSERT_TRUE(waitForMore(log_, "shown \"" + std::string(kRangeDialog) + "\"", before)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(kRangeDialog), kRangeDialog));
    }
    // The key chosen in the dialog's Feature key pop-up with the arrow keys and Return.
    void chooseKey(const std::string& key)
    {
        const std::string at = "menu \"\" at ";
        const int opened = occurrences(log_, "menu \"\" open");
        clickAt(kRangeDialog, 220, 77);
        ASSERT_TRUE(waitForMore(log_, "menu \"\" open", opened)) << readFile(log_);
        bool reached = false;
        for (int press = 0; press < 20 && !reached; ++press) {
            const int before = occurrences(log_, at);
            xdotool({"key", "Down"});
            ASSERT_TRUE(waitForMore(log_, at, before)) << readFile(log_);
            const std::string text = readFile(log_);
            const std::size_t start = text.rfind(at) + at.size();
            std::string item = text.substr(start, text.find('\n', start) - start);
            item.erase(0, item.find_first_not_of(" \xC2\xA0"));
            reached = item == key;
        }
        ASSERT_TRUE(reached) << readFile(log_);
        const int chosen = occurrences(log_, "menu \"\" chose ");
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "menu \"\" chose ", chosen)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "menu \"\" chose "));
    }
    // The translated table's report saved as text from its reports dialog, into a file of that name.
    std::string translatedReport(const std::string& name)
    {
        openReportsDialog(kTranslated, "Translated Variance Table Report");
        return saveReportAsText(folder_ / name);
    }
};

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

// The translated table's own Translation Range button, as a person narrows it: the dialog starts on
// the CDS key (listed before exon and gene) and its one range; "Filter Translation by:" and OK leave
// only the change inside the CDS. Opened again it shows that choice; the exon key's two parts
// overlap, which the mouse resting on its row tells, and OK with them is refused with the reason
// while the dialog stays for another choice; "Translate Entire Sequence" and OK bring the whole
// translation back.
TEST_F(ReadweaverTranslatedFilter, TheRangeButtonNarrowsTheTableAndRefusesOverlaps)
{
    // sample2 reads codon 2 as GAT (D) where sample1 has GCT (A), and codon 8 as TGA (stop) for TTA
    // (L); the CDS covers codons 1 to 4, the exon's parts 1-15 and 10-30 overlap.
    const std::string top = "ATGGCTAAAGGTTTCCCAGAATTAGGTTAA";
    std::string second = top;
    second[4] = 'A';
    second[22] = 'G';
    saveContigProject(project_, {{"sample1", top, 0}, {"sample2", second, 0}, {"sample3", top, 0}}, 0, [](CPersistentAlignment& contig) {
        auto annotate = [&contig](const char* key, const char* name, std::int32_t first, std::int32_t last) {
            HXCounted<CFeature> feature = contig.GetChild(1)->GetFeatureList()->NewFeature();
            feature->SetKeyByName(key);
            feature->SetName(name);
            feature->SetStart(first, false);
            feature->SetEnd(last, false);
        };
        annotate("gene", "whole", 0, 29);
        annotate("exon", "exon [1]", 0, 14);
        annotate("exon", "exon [2]", 9, 29);
        annotate("CDS", "head", 0, 11);
    });
    ASSERT_NO_FATAL_FAILURE(launchOnProject("translation-range"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openTable(kTranslated));
    screenshot("translation-range-1.png");

    ASSERT_NO_FATAL_FAILURE(openRangeDialog());
    screenshot("translation-range-2.png");
    ASSERT_TRUE(clickAndWait(kRangeDialog, 30, 44));
    screenshot("translation-range-3.png");
    // A translation takes no flanking bases: where the comparison's field stands (135 to 205
    // across, 242 to 258 down) the dialog stays blank once the filter's controls come on.
    {
        ScreenPixels::XScreen screen;
        ASSERT_TRUE(screen.open());
        auto [x, y] = contentPoint(log_, kRangeDialog, 135, 242);
        EXPECT_EQ(screen.colours(ScreenPixels::Area{x, y, 70, 16}, 1), 1) << "the flanking bases field is drawn";
    }
    EXPECT_TRUE(clickAndWait(kRangeDialog, 400, 316));
    EXPECT_TRUE(windowGone(kRangeDialog)) << readFile(log_);
    screenshot("translation-range-4.png");
    {
        const std::string report = translatedReport("head.txt");
        EXPECT_NE(report.find("Comparison Range:\tFiltered by head\n"), std::string::npos) << report;
        EXPECT_NE(report.find("\n4\tGCT\t2\t"), std::string::npos) << "the change inside the CDS\n" << report;
        EXPECT_EQ(report.find("\n22\tTTA\t8\t"), std::string::npos) << "the change outside it\n" << report;
    }

    // The exon's parts overlap: refused with the reason, the dialog still there.
    ASSERT_NO_FATAL_FAILURE(openRangeDialog());
    screenshot("translation-range-5.png");
    ASSERT_NO_FATAL_FAILURE(chooseKey("exon"));
    screenshot("translation-range-6.png");
    {
        // The mouse resting on the exon's row (the list stands from 16 across and 96 down): its
        // help tag says why it cannot be translated.
        const std::string tag = "help tag \"exon: This feature's ranges overlap. They cannot be translated. Please select a "
                                "different feature to define your translation.\"";
        const std::size_t seen = countOf(readFile(log_), tag);
        auto [x, y] = contentPoint(log_, kRangeDialog, 120, 104);
        pointerTo(x, y);
        ASSERT_TRUE(waitForMore(log_, tag, seen, 100)) << readFile(log_);
    }
    clickAt(kRangeDialog, 400, 316);
    ASSERT_TRUE(waitForMore(log_, "Your chosen feature's ranges overlap. They cannot be translated. Please select a "
                                  "different feature to define your translation.\"",
                            0))
        << readFile(log_);
    screenshot("translation-range-7.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_FALSE(windowNamed(kRangeDialog).empty()) << "the dialog stays for another choice\n" << readFile(log_);

    // Back to the whole translation.
    ASSERT_TRUE(activate(windowNamed(kRangeDialog), kRangeDialog));
    ASSERT_TRUE(clickAndWait(kRangeDialog, 30, 20));
    EXPECT_TRUE(clickAndWait(kRangeDialog, 400, 316));
    EXPECT_TRUE(windowGone(kRangeDialog)) << readFile(log_);
    {
        const std::string report = translatedReport("whole.txt");
        EXPECT_EQ(report.find("Filtered by"), std::string::npos) << report;
        EXPECT_NE(report.find("\n4\tGCT\t2\t"), std::string::npos) << report;
        EXPECT_NE(report.find("\n22\tTTA\t8\t"), std::string::npos) << report;
    }

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Without features on the compared sequence the button says why nothing can be chosen, and no
// dialog opens.
TEST_F(ReadweaverTranslatedFilter, TheRangeButtonSaysWhenThereAreNoFeatures)
{
    const std::string top = "ATGGCTAAAGGTTTCCCAGAATTAGGTTAA";
    std::string second = top;
    second[4] = 'A';
    saveContigProject(project_, {{"sample1", top, 0}, {"sample2", second, 0}}, 0);
    ASSERT_NO_FATAL_FAILURE(launchOnProject("translation-range-none"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "sample2"), "sample2") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openTable(kTranslated));

    xdotool({"windowactivate", "--sync", windowNamed(kTranslated)});
    clickAt(kTranslated, kRangeButton.first, kRangeButton.second);
    ASSERT_TRUE(waitForMore(log_, "The ability to filter the Translation Range depends on the presence of Features", 0))
        << readFile(log_);
    screenshot("translation-range-none-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(countOf(readFile(log_), "shown \"Translation Range\""), 0u) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The translated reports dialog's scope buttons, clicked as a person clicks them: with sample3's
// name clicked the dialog opens on "Selected Columns" and the saved text holds sample3's changed
// codon only; "Whole Table" clicked puts sample2's back. With a codon's row clicked it opens on
// "Selected Rows" and the text holds that codon only.
TEST_F(ReadweaverTranslatedFilter, TheReportsScopeButtonsChooseTheSamples)
{
    // sample2 reads codon 2 as GAT for GCT, sample3 codon 8 as TGA for TTA.
    const std::string top = "ATGGCTAAAGGTTTCCCAGAATTAGGTTAA";
    std::string second = top, third = top;
    second[4] = 'A';
    third[22] = 'G';
    saveContigProject(project_, {{"sample1", top, 0}, {"sample2", second, 0}, {"sample3", third, 0}}, 0);
    ASSERT_NO_FATAL_FAILURE(launchOnProject("translated-scope"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openTable(kTranslated));

    // sample3's name: the third sample column (72 wide from 116), in the names row (119 to 136).
    ASSERT_TRUE(clickAndWait(kTranslated, 116 + 2 * 72 + 36, 127));
    screenshot("translated-scope-1.png");
    std::string text = translatedReport("column.txt");
    EXPECT_NE(text.find("TGA"), std::string::npos) << text;
    EXPECT_EQ(text.find("GAT"), std::string::npos) << "a sample outside the selected column is reported\n" << text;

    // "Whole Table", the first of the scope buttons (20 to 250 across, 16 to 32 down).
    ASSERT_NO_FATAL_FAILURE(openReportsDialog(kTranslated, "Translated Variance Table Report"));
    // The dialog keeps the program awake for a while: the click once the dialog has said it got it.
    ASSERT_TRUE(clickAndReceived("Translated Variance Table Report", 60, 24));
    screenshot("translated-scope-2.png");
    text = saveReportAsText(folder_ / "whole.txt");
    EXPECT_NE(text.find("TGA"), std::string::npos) << text;
    EXPECT_NE(text.find("GAT"), std::string::npos) << text;

    // Codon 8's row (the table's second; the rows, codon over amino acid, stand 36 high from 137
    // down) clicked in the positions column: the dialog opens on "Selected Rows" and the text
    // holds that codon only.
    ASSERT_TRUE(activate(windowNamed(kTranslated), kTranslated));
    ASSERT_TRUE(clickAndWait(kTranslated, 40, 137 + 36 + 18));
    screenshot("translated-scope-3.png");
    ASSERT_NO_FATAL_FAILURE(openReportsDialog(kTranslated, "Translated Variance Table Report"));
    screenshot("translated-scope-4.png");
    text = saveReportAsText(folder_ / "row.txt");
    EXPECT_NE(text.find("TGA"), std::string::npos) << text;
    EXPECT_EQ(text.find("GAT"), std::string::npos) << "a codon outside the selected row is reported\n" << text;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
