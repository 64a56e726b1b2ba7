// The RNA-Seq chart window on small expression tables in the two layouts, and on files it cannot use.
#include "DeroraraduvGUI/RnaSeqCharts/RnaSeqChartMainWindow.h"
#include "UI_Common/LeakSuppressions.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// Opens the chart window on sample tables and on files it has to refuse, then reads the results
// back through the window's accessors. The suite creates one QApplication before the first test,
// as widgets need one. The windows are never shown, so visibility is asked relative to the window.
// The sample tables are read from the source tree, while the unusable files are written to the
// temporary folder and removed again.
const std::string data = std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/RnaSeqCharts/tests/data/";

class Charts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The platform has to be chosen before QApplication is constructed, which reads it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so they have to live as long as it does;
        // static storage ensures that.
        static int argc = 1;
        static char name[] = "DeroraraduvRnaSeqChartsTests";
        static char* argv[] = { name, nullptr };
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    // Gives -1 when the plot has no graph at all, which sets a plot that was never built apart
    // from one with a graph of no points.
    static int points(QCustomPlot* plot) { return plot->graphCount() ? plot->graph(0)->dataCount() : -1; }
};

TEST_F(Charts, DifferentialExpressionTableGivesAllThreePlots)
{
    RnaSeqChartMainWindow window(data + "gene_exp.diff");
    EXPECT_TRUE(window.table()->error().isEmpty());
    EXPECT_FALSE(window.problemLabel()->isVisibleTo(&window));
    EXPECT_EQ(window.table()->rowCount(), 4);
    EXPECT_EQ(window.table()->conditions(), QStringList({ "liver", "kidney" }));
    EXPECT_EQ(points(window.scatterPlot()), 3) << "the row without expression is left off the log scales";
    EXPECT_EQ(window.scatterPlot()->xAxis->label(), "liver");
    ASSERT_EQ(points(window.volcanoPlot()), 4);
    // The points are sorted by fold change, so index 0 is the row with the lowest one; its p of
    // 0.00005 is drawn at about 4.30.
    EXPECT_NEAR(window.volcanoPlot()->graph(0)->data()->at(0)->value, -std::log10(0.00005), 1e-9);
    // The bar plot follows the current row.
    window.tableView()->selectRow(1);
    auto* bars = qobject_cast<QCPBars*>(window.barPlot()->plottable(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->data()->size(), 2);
    EXPECT_DOUBLE_EQ(bars->data()->at(0)->value, 0.8);
    EXPECT_DOUBLE_EQ(bars->data()->at(1)->value, 95);
}

TEST_F(Charts, TrackingTableHasOneBarPerConditionAndNoVolcano)
{
    RnaSeqChartMainWindow window(data + "genes.fpkm_tracking");
    EXPECT_EQ(window.table()->conditions(), QStringList({ "q1", "q2", "q3" }));
    EXPECT_EQ(points(window.scatterPlot()), 1) << "Umod has no q2 expression";
    EXPECT_EQ(window.volcanoPlot()->graphCount(), 0);
    auto* bars = qobject_cast<QCPBars*>(window.barPlot()->plottable(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->data()->size(), 3);
    EXPECT_DOUBLE_EQ(bars->data()->at(2)->value, 40);
}

TEST_F(Charts, UnusableFilesAreReportedInTheWindow)
{
    const std::string notATable = testing::TempDir() + "not_a_table.txt";
    // A readable table with a proper header and row, so only the lack of expression columns can
    // make it fail.
    std::ofstream(notATable) << "name\tscore\nx\t1\n";
    const std::string empty = testing::TempDir() + "empty_table.txt";
    std::ofstream(empty).close();
    struct Case {
        const char* name;
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        { "missing file", "/nonexistent/gene_exp.diff", "could not be opened" },
        { "a folder", data, "could not be opened" },
        { "empty file", empty, "is empty" },
        { "no expression columns", notATable, "is not an expression table" },
    };
    for (const auto& c : cases) {
        RnaSeqChartMainWindow window(c.path);
        EXPECT_TRUE(window.problemLabel()->text().contains(c.says)) << c.name << ": " << window.problemLabel()->text().toStdString();
        EXPECT_TRUE(window.problemLabel()->isVisibleTo(&window)) << c.name;
        // The constructor returns before it builds the plots when the table reports an error.
        EXPECT_EQ(window.scatterPlot()->graphCount(), 0) << c.name;
    }
    std::remove(notATable.c_str());
    std::remove(empty.c_str());
}

} // namespace
