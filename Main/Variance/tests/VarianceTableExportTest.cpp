// The reports dialog's decisions: size limits at and past each limit, cells and differences in
// scope, unique names of saved individual reports, and the clipboard and combined forms.
#include "Main/Variance/VarianceTableExport.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace VarianceTest;

TEST(VarianceTableExport, SizeLimits)
{
    // Each limit is tried at the last value that fits and at the first that does not.
    EXPECT_TRUE(VarianceTableReportFits(80000));
    EXPECT_FALSE(VarianceTableReportFits(80001));
    EXPECT_TRUE(IndividualReportsFit(20000));
    EXPECT_FALSE(IndividualReportsFit(20001));
    EXPECT_TRUE(PopulationReportFits(500, 1000));
    EXPECT_FALSE(PopulationReportFits(500001, 1));
    // 65,536 times 65,536 is 2 to the power 32, which leaves 0 in 32 bits and so counts as within
    // the limit.
    EXPECT_TRUE(PopulationReportFits(65536, 65536)) << "the product is taken in 32 bits, as the dialog takes it";
    // The second number weighs 2.2: 600 + 2.2 * 500 = 1,700, the largest estimate that still fits.
    EXPECT_EQ(DetailReportEstimate(600, 500), 1700);
    EXPECT_TRUE(DetailReportFits(DetailReportEstimate(600, 500)));
    EXPECT_EQ(DetailReportEstimate(1, 1), 3) << "2.2 + 1, fraction dropped";
    EXPECT_FALSE(DetailReportFits(1701));
}

TEST(VarianceTableExport, UniqueFileNames)
{
    UniqueFileNameRegister names;
    EXPECT_EQ(names.MakeUniqueFileName("A_2025_0314_0930"), "A_2025_0314_0930");
    EXPECT_EQ(names.MakeUniqueFileName("A_2025_0314_0930"), "A_2025_0314_0930.1");
    EXPECT_EQ(names.MakeUniqueFileName("A_2025_0314_0930"), "A_2025_0314_0930.2");
    EXPECT_EQ(names.MakeUniqueFileName("B"), "B");
    // The first long name is remembered in its cut form, so the second clashes with it. Two
    // characters go to ".1", which leaves 1,022 of the name.
    const std::string longName(1100, 'x');
    EXPECT_EQ(names.MakeUniqueFileName(longName), std::string(1024, 'x')) << "cut to 1,024 characters";
    const std::string repeat = names.MakeUniqueFileName(longName);
    EXPECT_EQ(repeat, std::string(1022, 'x') + ".1") << "cut shorter so that the suffix fits";
    EXPECT_EQ(repeat.size(), 1024u);
}

TEST(VarianceTableExport, ScopeAndCombinedForms)
{
    Table table = TwoSamples();
    CVarianceAdapter& adapter = *table.adapter;
    // Scope 0 is the whole table, 4 positions by 2 sequences. Scope 1 counts the selected
    // positions, and rows 1 and 2 hold one difference each, both in s2. Scope 2 counts the
    // selected sequences, here one column of 4 cells.
    EXPECT_EQ(CountCellsInScope(adapter, 0), 8);
    EXPECT_EQ(CountDifferencesInScope(adapter, 0), 4);
    adapter.SetSelectedPositions({1, 2});
    EXPECT_EQ(CountCellsInScope(adapter, 1), 4);
    EXPECT_EQ(CountDifferencesInScope(adapter, 1), 2);
    // Clears the positions so that scope 2 is counted with only a sequence selected.
    adapter.SetSelectedPositions({});
    adapter.SetSelectedSequences({1});
    EXPECT_EQ(CountCellsInScope(adapter, 2), 4);
    EXPECT_EQ(CountDifferencesInScope(adapter, 2), 2);

    ReportContext context;
    context.dateText = "December 17, 2026";
    context.now = 1797500000;
    const std::string clipboard = VarianceTableClipboardText(adapter, 0, 1, context);
    // Lines on the clipboard end in a carriage return and cells are parted by tabs, so no line
    // feed may appear.
    EXPECT_EQ(clipboard.find('\n'), std::string::npos);
    EXPECT_NE(clipboard.find("Total Differences\t\t2\t2\r"), std::string::npos);

    const std::string individual = IndividualReportsText(adapter, 2, context);
    EXPECT_EQ(individual.rfind("2 differences between \ns2 and reference\n", 0), 0u) << "only the selected column";
    EXPECT_EQ(individual.substr(individual.size() - 2), "\n\n");

    TestReportXml xml;
    std::ostringstream combined;
    adapter.SetSelectedSequences({0});
    WriteIndividualReportsXml(combined, adapter, 2, 1, xml, context);
    // Whether a break is written depends on the column's place in the table, not in the selection.
    // Column 0 is the only one selected and still gets one.
    const std::string pageBreak = "<table style=\"page-break-before:always\"><tr><td/></tr></table>";
    EXPECT_NE(combined.str().find(pageBreak), std::string::npos) << "the first column is not the table's last";
    std::ostringstream last;
    adapter.SetSelectedSequences({1});
    WriteIndividualReportsXml(last, adapter, 2, 1, xml, context);
    EXPECT_EQ(last.str().find(pageBreak), std::string::npos) << "no page break after the table's last column";
}

} // namespace
