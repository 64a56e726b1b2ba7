// The variance table report: the main table, its totals and the coverage table for the whole
// table, selected positions and selected sequences, read back by an outside XML reader; the cell
// styles and the cutting of long names in the heading.
#include "Main/Variance/VarianceTableReport.h"
#include "Main/Features/Highlighter.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using namespace VarianceTest;

// Gives the reports a fixed date, since the expected texts below contain it.
ReportContext TableContext()
{
    ReportContext context;
    context.dateText = "December 17, 2026";
    return context;
}

// The start of the expected text for the whole table. The pieces are joined into one string at
// compile time, and the test goes on with the base positions.
const char* const kHeaderTables = "br\nbr\n"
                                  "table \n"
                                  "Date: | December 17, 2026\n"
                                  "Contig Name: | Contig[0001]\n"
                                  "Compare Bases to Reference Sequence: | reference\n"
                                  "Comparison Range: | Unfiltered\n";

TEST(HtmlVarianceTableReport, TheModesOfTheWholeTable)
{
    Table table = TwoSamples();
    TestReportXml xml;
    // A cell where the sequence agrees with the reference holds a no-break space, which the reader
    // gives back as UTF-8.
    const std::string nbsp = "\xC2\xA0";
    // The second argument is the scope, as in the export functions, and the third chooses the word
    // over the reference column: 0 Consensus, 1 Reference, 2 Top Sequence.
    HtmlVarianceTableReport whole(*table.adapter, 0, 1, xml, TableContext());
    // The whole text is compared, so any added or lost row fails. Row 10.1 is an insertion after
    // position 10. In row 17 s2 shows X because it covers only 3 to 14, and such a cell does not
    // count: the total there is 1, from s1 alone.
    EXPECT_EQ(ReadBack(whole), "document ReadweaverReportXML Variance Table Report\n" + std::string(kHeaderTables)
                                   + "Base Positions: | 1 to 20\n"
                                     "Options: | Large gap insertions (10 or more bases) included.\nMatches to ambiguous reference positions excluded.\n"
                                     "br\nbr\n"
                                     "table \n"
                                     "Reference{2} | s1 | s2 | Total\n"
                                     "3 | G | T | " + nbsp + " | 1\n"
                                     "10.1 | : | " + nbsp + " | A | 1\n"
                                     "13 | A | " + nbsp + " | : | 1\n"
                                     "17 | A | T | X | 1\n"
                                     "Total{2} | 2 | 2 | 4\n"
                                     "br\nbr\n"
                                     "table \n"
                                     "Sequence Name | Comparison Range Coverage{2} | Differences\n"
                                     "s1 | Complete | 1 to 20 | 2\n"
                                     "s2 | Incomplete | 3 to 14 | 2\n");

    // The selection is by row index, so 0 and 3 mean positions 3 and 17. Both differences there
    // are in s1, which gives a set total of 2, 0 and 2, while the last line keeps the totals of
    // the whole table.
    table.adapter->SetSelectedPositions({0, 3});
    HtmlVarianceTableReport set(*table.adapter, 1, 0, xml, TableContext());
    const std::string setTables = ReadBack(set);
    EXPECT_NE(setTables.find("Base Positions: | Selected Rows\n"), std::string::npos) << setTables;
    EXPECT_NE(setTables.find("Consensus{2} | s1 | s2 | Total\n"
                             "3 | G | T | " + nbsp + " | 1\n"
                             "17 | A | T | X | 1\n"
                             "Set Total{2} | 2 | 0 | 2\n"
                             "Total{2} | 2 | 2 | 4\n"),
              std::string::npos)
        << setTables;

    // The positions are cleared before a sequence is selected. All four rows stay in the report,
    // but their totals now count only s2, so rows 3 and 17, where only s1 differs, show 0.
    table.adapter->SetSelectedPositions({});
    table.adapter->SetSelectedSequences({1});
    HtmlVarianceTableReport columns(*table.adapter, 2, 2, xml, TableContext());
    const std::string columnTables = ReadBack(columns);
    EXPECT_NE(columnTables.find("Top Sequence{2} | s2 | Total\n"
                                "3 | G | " + nbsp + " | 0\n"
                                "10.1 | : | A | 1\n"
                                "13 | A | : | 1\n"
                                "17 | A | X | 0\n"
                                "Total{2} | 2 | 2\n"),
              std::string::npos)
        << columnTables;
    EXPECT_NE(columnTables.find("Sequence Name | Comparison Range Coverage{2} | Differences\ns2 | Incomplete | 3 to 14 | 2\n"), std::string::npos);
}

TEST(HtmlVarianceTableReport, SingleFormStylesAndNames)
{
    ComparisonOptions options;
    // The style checks below depend on this: the cells get their base styles from the display
    // information gathered during the comparison.
    options.gatherDisplayInfo = true;
    Table table("ACGTACGTAC:GTACGTACGT", {{"ACTTACGTAC:GTACGTTCGT", 0}, {"GTACGTACAGT:C", 2}}, options);
    TestReportXml xml;
    std::ostringstream out;
    // Writes the table for the one sequence at index 1, without the document element around it, so
    // it can be placed inside another report.
    HtmlVarianceTableReport single = HtmlVarianceTableReport::Single(*table.adapter, 1, 1, xml, TableContext());
    single.WriteReport(out);
    const std::string text = out.str();
    EXPECT_EQ(text.find("<ReadweaverReportXML"), std::string::npos) << "a fragment of another document";
    EXPECT_EQ(text.find(">s1<"), std::string::npos) << "only the named sequence";
    EXPECT_NE(text.find("<td style=\"background-color:#FFA7BF;color:#000000;\" colspan=\"1\">s2</td>"), std::string::npos)
        << "incomplete coverage: the pink heading, in the label colour";
    EXPECT_NE(text.find("<td style=\"color:#000000;background-color:#ffffff;\" align=\"center\" colspan=\"1\">A</td>"), std::string::npos)
        << "a cell with display information";
    EXPECT_NE(text.find("<td style=\"background-color:#ffffff;\" align=\"center\" colspan=\"1\">&#160;</td>"), std::string::npos);
    // A position outside the sequence's range is a grey X with no background of its own.
    EXPECT_NE(text.find("<td style=\"color:#AAAAAA;\" align=\"center\" colspan=\"1\">X</td>"), std::string::npos);

    // With the widths set below, the name s2 measures 100. It fits in 200; in 70 there is room for
    // one letter and the dots, 50 + 3 = 53; in 20 not even one letter fits and the dots stand
    // alone.
    struct Case {
        const char* name;
        std::int32_t columnWidth;
        const char* heading;
    } cases[] = {{"room for the name", 200, ">s2<"}, {"too narrow: one pixel", 20, ">...<"}, {"cut", 70, ">s...<"}};
    for (const Case& c : cases) {
        table.adapter->SetColumnWidth(1, c.columnWidth);
        HtmlVarianceTableReport report(*table.adapter, 0, 1, xml, TableContext());
        // Replaces real font measuring with fixed widths, so the cut does not depend on the fonts
        // of the machine.
        report.SetTextWidth([](const std::string& name) { return name == "..." ? 3 : std::int32_t(name.size()) * 50; });
        std::ostringstream written;
        report.WriteMainTableHeading(written);
        EXPECT_NE(written.str().find(c.heading), std::string::npos) << c.name << "\n" << written.str();
    }
}

// The main table's cells are found column by column in one walk along the rows; every cell must
// still say what the adapter says of it one cell at a time (its base or "X" outside the sequence's
// range, a style exactly where there is display information), whatever order the rows are in.
TEST(HtmlVarianceTableReport, CellsFoundByColumnAgreeWithTheAdapter)
{
    struct Case {
        const char* name;
        bool populateAllCells;
        long sort; // 0 the collection's order, 1 by count descending, 2 by position descending
    } cases[] = {{"differences only", false, 0}, {"matching bases shown", true, 0}, {"rows by count", false, 1},
                 {"rows by position, descending", true, 2}};
    for (const Case& c : cases) {
        ComparisonOptions options;
        options.gatherDisplayInfo = true;
        options.populateAllCells = c.populateAllCells;
        // The third read covers positions 1 to 14 and differs at 4 and 9, so the columns have
        // different ranges and their differences fall in different rows.
        Table table("ACGTACGTAC:GTACGTACGT", {{"ACTTACGTAC:GTACGTTCGT", 0}, {"GTACGTACAGT:C", 2}, {"ACGAACGTTC:GTAC", 0}}, options);
        CVarianceAdapter& adapter = *table.adapter;
        // The order is set before the report is made, so the walk along the rows meets positions
        // out of sequence in the last two cases.
        if (c.sort == 1)
            adapter.SortPositionsByCount(true);
        else if (c.sort == 2)
            adapter.SortPositionsByPosition(true);
        TestReportXml xml;
        HtmlVarianceTableReport report(adapter, 0, 1, xml, TableContext());
        std::ostringstream written;
        report.WriteMainTableRows(written);
        const std::string text = written.str();

        // The first group takes the style, which may be empty, and the second the cell's text.
        // Cells are collected in the order they are written, row after row.
        const std::regex cellPattern("<td style=\"([^\"]*)\"[^>]*>([^<]*)</td>");
        std::vector<std::pair<std::string, std::string>> cells;
        for (auto at = std::sregex_iterator(text.begin(), text.end(), cellPattern); at != std::sregex_iterator(); ++at)
            cells.emplace_back((*at)[1].str(), (*at)[2].str());
        const std::int32_t columns = adapter.GetSequenceCount();
        // A row has the position, the reference base, one cell for each sequence and the total,
        // hence columns + 3. This has to be an ASSERT because the index arithmetic below reads
        // past the end if a cell is missing.
        ASSERT_EQ(cells.size(), std::size_t(adapter.GetPositionCount() * (columns + 3))) << c.name << "\n" << text;
        for (std::int32_t row = 0; row < adapter.GetPositionCount(); ++row) {
            EXPECT_EQ(cells[std::size_t(row * (columns + 3))].second, adapter.GetPositionText(row)) << c.name;
            for (std::int32_t column = 0; column < columns; ++column) {
                // The 2 skips the position and the reference base. With three sequences a row has
                // 6 cells, so row 1, column 0 is cell 1 * 6 + 2 + 0 = 8.
                const auto& [style, shown] = cells[std::size_t(row * (columns + 3) + 2 + column)];
                const std::string where = std::string(c.name) + ", row " + adapter.GetPositionText(row) + ", column " + std::to_string(column);
                // An X cell has no base to compare, so the remaining checks are skipped for it.
                if (!adapter.IsPositionInSequenceRange(row, column)) {
                    EXPECT_EQ(shown, "X") << where;
                    continue;
                }
                // The report may show a base in lower case where the adapter gives a capital, so
                // both forms are accepted.
                const std::string base = adapter.GetBaseText(row, column);
                std::string lower = base;
                for (char& letter : lower)
                    letter = char(std::tolower(static_cast<unsigned char>(letter)));
                if (base.empty())
                    EXPECT_EQ(shown, "&#160;") << where;
                else
                    EXPECT_TRUE(shown == base || shown == lower) << where << ": " << shown << " for " << base;
                // The display information is kept by position, not by row. GetPosition turns the
                // row into its position, which is what keeps this right after sorting.
                const bool hasDisplay = adapter.GetCollection().GetDisplayInfo(adapter.GetPosition(row), adapter.GetSequence(column)) != nullptr;
                EXPECT_EQ(!style.empty(), hasDisplay) << where << ": " << style;
            }
        }
    }
}

// The report's cells take the highlighting of the stored highlighter settings, as the table draws
// them on screen: every unambiguous base on dark blue, in white.
TEST(HtmlVarianceTableReport, CellsAreHighlightedAsOnScreen)
{
    ComparisonOptions options;
    options.gatherDisplayInfo = true;
    Table table("ACGTACGTAC:GTACGTACGT", {{"ACTTACGTAC:GTACGTTCGT", 0}, {"GTACGTACAGT:C", 2}}, options);
    TestReportXml xml;
    HighlighterSettings highlighter;
    highlighter.SetApplyHighlighter(true);
    highlighter.SetIncludeUnAmbiguousBases(true);
    // Colour parts have 16 bits and the report writes the upper 8 of each, so 0x2000, 0x2000,
    // 0x8000 becomes #202080.
    highlighter.SetColor(RGBColor{0x2000, 0x2000, 0x8000});
    ReportContext context = TableContext();
    // The settings reach the report through its context; the display options of the table are the
    // same as in the test of the single form.
    context.highlighterSettings = highlighter;
    std::ostringstream out;
    HtmlVarianceTableReport::Single(*table.adapter, 1, 1, xml, context).WriteReport(out);
    EXPECT_NE(out.str().find("<td style=\"color:#ffffff;background-color:#202080;\" align=\"center\" colspan=\"1\">A</td>"),
              std::string::npos)
        << out.str();
}

TEST(CellStyle, DisplaySwitches)
{
    // Stands in for the stored display settings with switches a case can set. What is not
    // overridden here keeps the base class's answer.
    struct Settings : DisplaySettingsProvider {
        bool backgrounds = false;
        bool features = false;
        std::int32_t flaggedMode = 1;
        std::int32_t GetFlaggedBaseMode() const override { return flaggedMode; }
        bool ColorBackgrounds() const override { return backgrounds; }
        bool ShowFeatureStyles() const override { return features; }
    };
    // Code 1 is the base A, and 0x81 is the same base with the mark bit set. A feature's colour
    // fills the background when backgrounds are on and colours the letter when they are off. On
    // yellow the letter stays black, on blue it turns white. A marked base stands out in mode 0
    // only.
    struct Case {
        const char* name;
        std::uint8_t base;
        std::int32_t featureColor;
        bool backgrounds;
        bool features;
        std::int32_t flaggedMode;
        const char* background;
        const char* text;
        bool marked;
    } cases[] = {
        {"all off", 1, 0, false, false, 1, "#ffffff", "#000000", false},
        {"yellow feature", 1, 7, true, true, 1, "#fcf305", "#000000", false},
        {"blue feature", 1, 4, true, true, 1, "#0000d4", "#ffffff", false},
        {"feature colour without backgrounds", 1, 4, false, true, 1, "#ffffff", "#0000d4", false},
        {"flagged, mode 0", 0x81, 0, true, false, 0, "#f20884", "#ffffff", true},
        {"flagged, mode 1", 0x81, 0, true, false, 1, "#ffffff", "#000000", false},
    };
    for (const Case& c : cases) {
        CComparisonDisplayInfo display;
        display.base = c.base;
        display.style.colorIndex = c.featureColor;
        Settings settings;
        settings.backgrounds = c.backgrounds;
        settings.features = c.features;
        settings.flaggedMode = c.flaggedMode;
        const ComparisonCellStyle style = GetCellStyle(display, settings);
        EXPECT_EQ(HtmlColorText(style.background), c.background) << c.name;
        EXPECT_EQ(HtmlColorText(style.text), c.text) << c.name;
        EXPECT_EQ(style.marked != 0, c.marked) << c.name;
    }
    // Each part is cut to its upper byte without rounding: 255 gives 00, 256 gives 01 and 4095
    // gives 0f.
    EXPECT_EQ(HtmlColorText({65535, 65535, 65535}), "#ffffff");
    EXPECT_EQ(HtmlColorText({255, 256, 4095}), "#00010f");
}

// The highlighter under and over the other displays, and confidence shading: a base with no
// confidence values (255) or a gap is never shaded, the low class's colour turns the text white.
TEST(CellStyle, HighlighterAndConfidenceShading)
{
    // This provider also answers for confidence shading, with its own limit and colours, so the
    // expected values do not depend on stored settings.
    struct Settings : DisplaySettingsProvider {
        bool shade = false;
        bool backgrounds = false;
        bool features = false;
        bool ShadeByConfidence() const override { return shade; }
        bool ColorBackgrounds() const override { return backgrounds; }
        bool ShowFeatureStyles() const override { return features; }
        // Below 20 is the low class, so 10 is low and 40 is not. The result is written through low
        // on each call, so the caller has to pass a valid pointer. The upper bytes of the two
        // colours give #255cb9 and #ccffff.
        RGBColor16 ConfidenceColor(std::uint8_t confidence, bool* low) const override
        {
            *low = confidence < 20;
            return *low ? RGBColor16{0x2500, 0x5C00, 0xB900} : RGBColor16{0xCCCB, 0xFFFE, 0xFFFE};
        }
    };
    const RGBColor pale{0xFFFF, 0xFFFF, 0x8000}, dark{0x2000, 0x2000, 0x8000};
    // Code 5 is A and G together, an ambiguous base, and 16 is a gap. The overrides switch decides
    // who wins: with it on, the dark highlight covers the blue feature; with it off, the feature
    // background or the confidence colour covers the highlight. The text colour follows the
    // background that won, so the dark highlight under pale shading still ends with black text.
    struct Case {
        const char* name;
        std::uint8_t base, confidence;
        bool highlight;      // ambiguous bases highlighted
        RGBColor colour;     // the highlight's
        bool overrides;
        bool shade, backgrounds;
        std::int32_t featureColor;
        const char* background;
        const char* text;
    } cases[] = {
        {"not ambiguous: no highlight", 1, 40, true, pale, true, false, false, 0, "#ffffff", "#000000"},
        {"pale highlight, black text", 5, 40, true, pale, true, false, false, 0, "#ffff80", "#000000"},
        {"dark highlight, white text", 5, 40, true, dark, true, false, false, 0, "#202080", "#ffffff"},
        {"over a feature background", 5, 40, true, dark, true, false, true, 4, "#202080", "#ffffff"},
        {"under a feature background", 5, 40, true, dark, false, false, true, 4, "#0000d4", "#ffffff"},
        {"under confidence shading", 5, 40, true, dark, false, true, false, 0, "#ccffff", "#000000"},
        {"high confidence", 1, 40, false, pale, true, true, false, 0, "#ccffff", "#000000"},
        {"low confidence", 1, 10, false, pale, true, true, false, 0, "#255cb9", "#ffffff"},
        {"no confidence values", 1, 255, false, pale, true, true, false, 0, "#ffffff", "#000000"},
        {"a gap", 16, 10, false, pale, true, true, false, 0, "#ffffff", "#000000"},
    };
    for (const Case& c : cases) {
        CComparisonDisplayInfo display;
        display.base = c.base;
        display.confidence = c.confidence;
        display.style.colorIndex = c.featureColor;
        Settings settings;
        settings.shade = c.shade;
        settings.backgrounds = c.backgrounds;
        // Feature styles are on exactly when a case names a feature colour, so cases with colour 0
        // leave them out altogether.
        settings.features = c.featureColor != 0;
        HighlighterSettings highlighter;
        highlighter.SetApplyHighlighter(c.highlight);
        // Ambiguous bases are included in each case, so the highlight field acts through
        // SetApplyHighlighter alone. The first case shows that a plain A stays white even with the
        // highlighter on.
        highlighter.SetIncludeAmbiguousBases(true);
        highlighter.SetColor(c.colour);
        highlighter.SetOverridesOtherDisplays(c.overrides);
        const ComparisonCellStyle style = GetCellStyle(display, settings, &highlighter);
        EXPECT_EQ(HtmlColorText(style.background), c.background) << c.name;
        EXPECT_EQ(HtmlColorText(style.text), c.text) << c.name;
    }
}

} // namespace
