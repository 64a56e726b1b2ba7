// The text difference reports over a real contig: the whole table, a set of selected positions and
// a set of selected sequences, line for line; the single difference report in both layouts; and
// the table model's order, selection and counts they rest on.
#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/VarianceController.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace ContigTest;

namespace {

using namespace VarianceTest;


// Shared starting point for the reports. The date is passed in as text, so the expected output
// doesn't depend on the day of the run. The flags for large gaps, ambiguous matches and filtering
// keep their defaults, which the expected texts read as "included", "excluded" and "Unfiltered".
// Tests that need other settings change their own copy.
ReportContext Context()
{
    ReportContext context;
    context.projectName = "Mito & Co";
    context.dateText = "December 17, 2026";
    return context;
}

// Fits only reports made with kind 1, an unfiltered context and the project name from Context(),
// because the label "Compare Bases to Reference Sequence" follows from the kind. Other kinds are
// checked by fragments in HeaderLinesFollowTheComparison.
const char* const kHeader = "For research purposes only. Not intended for clinical use.\n"
                            "Date:\tDecember 17, 2026\n"
                            "Project Name:\tMito & Co\n"
                            "Contig Name:\tContig[0001]\n"
                            "Compare Bases to Reference Sequence:\treference\n"
                            "Comparison Range:\tUnfiltered\n";

// The forwarding reference lets a test pass a report built in the same expression. Inside, the
// report has a name, so Write may be a non-const method.
template <class Report>
std::string Written(Report&& report)
{
    std::ostringstream out;
    report.Write(out);
    return out.str();
}

TEST(DifferenceReport, WholeTable)
{
    Table table = TwoSamples();
    // A blank cell means the sample agrees with the reference, and X means it has no coverage
    // there: s2 ends at 14, so row 17 shows X and counts one variant, from s1 alone. The totals
    // add up by column: s1 differs at 3 and 17, s2 at 10.1 (an inserted A) and 13 (a gap).
    EXPECT_EQ(Written(CDifferenceReport(*table.adapter, CDifferenceReport::kWholeTable, 1, Context())),
              std::string(kHeader)
                  + "Base Positions:\t1 to 20\n"
                    "Options:\tLarge gap insertions (10 or more bases) included. Matches to ambiguous reference positions excluded.\n"
                    "\n"
                    "Sequence Name\tComparison Range Coverage\tDifferences\n"
                    "s1\t[ 1 to 20 ]\t2\n"
                    "s2\t[ 3 to 14 ]\t2\n"
                    "\n"
                    "Position\treference\ts1\ts2\tNumber of Variants\n"
                    "Coverage\t\tComplete\tIncomplete\t\n"
                    "3\tG\tT\t\t1\n"
                    "10.1\t:\t\tA\t1\n"
                    "13\tA\t\t:\t1\n"
                    "17\tA\tT\tX\t1\n"
                    "Total Differences\t\t2\t2\n");
}

TEST(DifferenceReport, SelectedPositionsAndSelectedSequences)
{
    Table table = TwoSamples();
    // These are row indexes, not base positions: rows 0 and 3 of the order 3, 10.1, 13, 17 are
    // positions 3 and 17.
    table.adapter->SetSelectedPositions({0, 3});
    ReportContext context = Context();
    context.hideLargeGaps = true;
    context.includeAmbiguousMatches = true;
    // With selected rows the coverage section shrinks to blank lines and a "Set Differences" line
    // appears. It counts just the chosen rows, so s2 gets 0 there, while "Total Differences" still
    // counts the whole table. The two flags change the wording of the options line; the table was
    // built before they were set.
    EXPECT_EQ(Written(CDifferenceReport(*table.adapter, CDifferenceReport::kSelectedPositions, 1, context)),
              std::string(kHeader)
                  + "Base Positions:\tSelected Rows\n"
                    "Options:\tLarge gap insertions (10 or more bases) excluded. Matches to ambiguous reference positions included.\n"
                    "\n"
                    "\n"
                    "\n"
                    "Position\treference\ts1\ts2\tNumber of Variants\n"
                    "Coverage\t\tComplete\tIncomplete\t\n"
                    "3\tG\tT\t\t1\n"
                    "17\tA\tT\tX\t1\n"
                    "Set Differences\t\t2\t0\n"
                    "Total Differences\t\t2\t2\n");

    // The row selection is emptied first, so that the next report rests on the sequence selection
    // alone.
    table.adapter->SetSelectedPositions({});
    table.adapter->SetSelectedSequences({1});
    // Index 1 is s2. Rows 3 and 17 stay in the list although s2 has no difference there: the
    // variants are counted again over the selected sequences, giving 0, and the X for missing
    // coverage is not a variant.
    EXPECT_EQ(Written(CDifferenceReport(*table.adapter, CDifferenceReport::kSelectedSequences, 1, Context())),
              std::string(kHeader)
                  + "Base Positions:\t1 to 20\n"
                    "Options:\tLarge gap insertions (10 or more bases) included. Matches to ambiguous reference positions excluded.\n"
                    "\n"
                    "Sequence Name\tComparison Range Coverage\tDifferences\n"
                    "s2\t[ 3 to 14 ]\t2\n"
                    "\n"
                    "Position\treference\ts2\tNumber of Variants\n"
                    "Coverage\t\tIncomplete\t\n"
                    "3\tG\t\t0\n"
                    "10.1\t:\tA\t1\n"
                    "13\tA\t:\t1\n"
                    "17\tA\tX\t0\n"
                    "Total Differences\t\t2\n");
}

TEST(DifferenceReport, HeaderLinesFollowTheComparison)
{
    // Each expected text is a run of neighbouring lines searched for within the report, so it also
    // pins their order. For kind 7 the label is empty, but the tab and the reference's name are
    // still written.
    struct Case {
        const char* name;
        std::uint32_t kind;
        const char* project;
        bool filtered;
        const char* expected;
    } cases[] = {
        {"no project", 0, "", false, "Compare Bases to Consensus:\treference\nComparison Range:\tUnfiltered\n"},
        {"kind 4 reads as 3", 4, "", false, "Compare Consensus to Reference:\treference\n"},
        {"kind above 4 has no label", 7, "", false, "Contig Name:\tContig[0001]\n\treference\n"},
        {"filtered", 1, "P", true, "Project Name:\tP\nContig Name:\tContig[0001]\nCompare Bases to Reference Sequence:\treference\n"
                                   "Comparison Range:\tCDS D-loop\n"},
    };
    Table table = TwoSamples();
    for (const Case& c : cases) {
        ReportContext context = Context();
        context.projectName = c.project;
        context.filtered = c.filtered;
        // Set in every case, filtered or not: the first case still reads "Unfiltered", which shows
        // that the description is used only when the filtered flag is on.
        context.filterDescription = "CDS D-loop";
        const std::string text = Written(CDifferenceReport(*table.adapter, 0, c.kind, context));
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
        // An empty project name must drop the whole line, not leave a label without a value.
        EXPECT_EQ(text.find("Project Name:") != std::string::npos, *c.project != 0) << c.name;
    }
}

TEST(SingleDifferenceReport, BothLayoutsOfOneSequence)
{
    Table table = TwoSamples();
    // The edit is what turns the sample into the reference. At 10.1 s2 has an A against a gap, so
    // the base is deleted; at 13 s2 has the gap, so a base is inserted. Position 17 is not listed,
    // because s2 ends at 14.
    EXPECT_EQ(Written(CLegacyReadweaver4DifferenceReport(*table.adapter, 1, Context())),
              "2 differences between \n"
              "s2 and reference.\n"
              "\n"
              "LEGEND:\n"
              "Pos - Offset in s2.\n"
              "Seq 1 - Base in s2.\n"
              "Seq 2 - Base in reference.\n"
              "Required Edit - Change needed in s2\n"
              "to match corresponding base in reference.\n"
              "\n"
              "      Pos \t Seq 1  \t Seq 2  \tRequired Edit \n"
              "\n"
              "     10.1 \t   A    \t   :    \tDelete base   \n"
              "       13 \t   :    \t   A    \tInsert base   \n");

    ReportContext context = Context();
    context.now = 1797500000;
    char date[64];
    // std::localtime returns a pointer to shared storage, so the fields are copied before anything
    // else can overwrite them. The expected date is formatted here rather than typed in, because
    // its text depends on the machine's time zone.
    const std::tm local = *std::localtime(&context.now);
    std::strftime(date, sizeof date, "%m/%d/%Y %H:%M", &local);
    // The description as a filtered comparison's options give it.
    TranslationComparisonOptions range;
    range.range.key = "misc_feature";
    range.range.name = "HV1";
    // Bases 1 to 20, both ends included, which is the "Base Positions: 1 to 20" line expected
    // below.
    range.range.ranges = MakeRangeListFromEnds(CPosition{1}, CPosition{20});
    range.filtered = true;
    ComparisonOptions options;
    options.rangeSettings = range;
    context.filtered = options.IsFiltered();
    context.filterDescription = options.FilterDescription();
    EXPECT_EQ(Written(CReadweaverForensicsDifferenceReport(*table.adapter, 0, context)),
              "2 differences between \n"
              "s1 and reference\n"
                  + std::string(date)
                  + "\n"
                    "Comparison Range: Filtered by HV1\n"
                    "Base Positions: 1 to 20\n"
                    "\n"
                    "      Pos   Ref  Con  Required Edit\n"
                    "\n"
                    // The reference's base under "Ref", the sample's under "Con".
                    "        3    G    T   Change base\n"
                    "       17    A    T   Change base\n");
    // Valid indexes are 0 and 1. For index 5 the report writes nothing at all, not even a title.
    EXPECT_EQ(Written(CReadweaverForensicsDifferenceReport(*table.adapter, 5, context)), "") << "a sequence outside the table";
}

TEST(SingleDifferenceReport, AmbiguousReferencePositionsFollowThePreference)
{
    ComparisonOptions options;
    // The table itself must take in ambiguous matches, or there would be no row for the N at 3 and
    // the report's own setting would have nothing to show or hide.
    options.includeAmbiguousMatches = true;
    // Two rows result: position 3, where both sides have N, and position 8, where T faces A.
    Table table("ACNTACGT", {{"ACNTACGA", 0}}, options);
    struct Case {
        bool allAmbiguities;
        const char* title;
        bool listsN;
    } cases[] = {{false, "1 difference between \n", false}, {true, "2 differences between \n", true}};
    for (const Case& c : cases) {
        ReportContext context = Context();
        // Only the report's setting varies between the cases. When off, just position 8 is counted
        // and the title is singular; when on, the N against N is counted too and its required edit
        // reads "No difference".
        context.includeAmbiguousMatches = c.allAmbiguities;
        const std::string text = Written(CLegacyReadweaver4DifferenceReport(*table.adapter, 0, context));
        EXPECT_EQ(text.substr(0, std::string(c.title).size()), c.title);
        EXPECT_EQ(text.find("        3 \t   N    \t   N    \tNo difference   \n") != std::string::npos, c.listsN) << text;
    }
}

TEST(VarianceAdapter, OrderSelectionAndCurrentCell)
{
    Table table = TwoSamples();
    CVarianceAdapter& adapter = *table.adapter;
    ASSERT_EQ(adapter.GetPositionCount(), 4);
    EXPECT_EQ(adapter.GetPositionText(1), "10.1");
    // Index 4 is one past the last row. Calls outside the table answer with an empty text, false
    // or -1 instead of failing.
    EXPECT_EQ(adapter.GetPositionText(4), "") << "out of range";
    EXPECT_FALSE(adapter.IsPositionInSequenceRange(4, 0));
    EXPECT_EQ(adapter.GetPositionDifferenceCount(7), -1);
    EXPECT_TRUE(adapter.SequenceSpansComparison(0));
    EXPECT_FALSE(adapter.SequenceSpansComparison(1));
    // Four rows by two sequences.
    EXPECT_EQ(adapter.GetCellCount(false), 8);

    adapter.SetCurrentCell(MakeCell(3, 0)); // s1 at 17
    // True sorts descending, giving 17, 13, 10.1, 3, so the cell at row 3 moves to row 0.
    adapter.SortPositionsByPosition(true);
    EXPECT_EQ(adapter.GetPositionText(0), "17");
    EXPECT_EQ(adapter.GetCurrentCell(), MakeCell(0, 0)) << "the current cell follows its position";
    // Both samples have two differences, so the tie decides: s2 comes first and s1 moves to column
    // 1, taking the current cell with it.
    adapter.SortSequencesByCount(true);
    EXPECT_EQ(adapter.GetRowName(0), "s2") << "equal counts: descending ordinal first";
    EXPECT_EQ(adapter.GetCurrentCell(), MakeCell(0, 1));
    adapter.DataChanged();
    EXPECT_EQ(adapter.GetRowName(0), "s1") << "a refresh restores the ordinal order";
    EXPECT_EQ(adapter.GetPositionText(0), "17") << "the rows keep the chosen order";

    // After the refresh index 0 is s1 again, with its differences at 3 and 17. One selected
    // sequence across four rows makes four cells.
    adapter.SetSelectedSequences({0});
    EXPECT_EQ(adapter.GetSelectedDifferenceCount(true), 2);
    EXPECT_EQ(adapter.GetCellCount(true), 4);
    // Row 9 doesn't exist. The current cell is cleared to -1; the earlier one is not kept.
    adapter.SetCurrentCell(MakeCell(9, 0));
    EXPECT_EQ(adapter.GetCurrentCell(), -1);
}

} // namespace

// A contig compared to a reference sequence (Compare Consensus to Reference): the contig's
// consensus is the side that matches and the reference the side to edit, so the legacy layout
// reads "reference and the consensus", a gap in the consensus asks to delete the reference's base
// (the usual roles would insert it), and the forensic layout keeps the reference under "Ref".
TEST(SingleDifferenceReport, AContigAgainstAReferenceSequenceSwapsTheRoles)
{
    // Both reads have a gap at 5, so the consensus has one there too, against the reference's A.
    // That is the single difference the reports below list.
    Table first("ACGTACGTAC", {{"ACGT:CGTAC", 0}, {"ACGT:CGTAC", 0}});
    CAlignmentList contigs;
    contigs.Append(first.contig.Get());
    VarianceControllerBaseMultiContig controller(3, contigs, ComparisonOptions{});
    const CVarianceAdapter& adapter = *controller.GetAdapter();
    // Asserted, not merely expected, because the reports below read sequence 0 and their wording
    // depends on which side has which kind.
    ASSERT_EQ(adapter.GetSequenceCount(), 1);
    ASSERT_EQ(adapter.GetReferenceInfo().kind, 1);
    ASSERT_EQ(adapter.GetSequenceInfo(0).kind, 0);
    EXPECT_EQ(Written(CLegacyReadweaver4DifferenceReport(adapter, 0, Context())),
              "1 difference between \n"
              "reference and the consensus.\n"
              "\n"
              "LEGEND:\n"
              "Pos - Offset in reference.\n"
              "Seq - Base in reference.\n"
              "Con - Base in the consensus.\n"
              "Required Edit - Change needed in reference\n"
              "to match corresponding base in the consensus.\n"
              "\n"
              "      Pos \t  Seq   \t  Con   \tRequired Edit \n"
              "\n"
              "        5 \t   A    \t   :    \tDelete base   \n");
    const std::string forensic = Written(CReadweaverForensicsDifferenceReport(adapter, 0, Context()));
    // If no line break were found, npos + 1 would wrap to 0 and the comparison would fail on an
    // empty text instead of throwing.
    EXPECT_EQ(forensic.substr(0, forensic.find('\n') + 1), "1 difference between \n");
    // Without this check, substr would throw on npos. The lines between title and table are
    // skipped because they hold a date, and this context sets no time.
    ASSERT_NE(forensic.find("      Pos"), std::string::npos) << forensic;
    EXPECT_EQ(forensic.substr(forensic.find("      Pos")),
              "      Pos   Ref  Con  Required Edit\n"
              "\n"
              "        5    A    :   Delete base\n");
}
