// The MUSCLE result pane on the screen: its tabs, chosen with clicks, which tab a new result
// refills and which it leaves, the tree page's two forms and the tree's menu (a right-click and
// keys), the group's input file, and what missing files show.
#include "../../Sessions/tests/TemporaryFolder.h"
#include "ScreenInput.h"
#include "DeroraraduvGUI/ResultViews/MuscleResultView.h"
#include "DeroraraduvGUI/Searches/MuscleService.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = boost::filesystem;

QStringList tabTitles(const QTabWidget& tabs)
{
    QStringList titles;
    for (int index = 0; index < tabs.count(); ++index)
        titles << tabs.tabText(index);
    return titles;
}

// A click on the tab's title, as a person changes tabs.
testing::AssertionResult clickTab(QTabWidget& tabs, int index)
{
    return ScreenInput::click(tabs.tabBar(), tabs.tabBar()->tabRect(index).center());
}

// The pane as a window of its own on the screen.
testing::AssertionResult showPane(QWidget& pane)
{
    pane.resize(700, 500);
    pane.show();
    if (!QTest::qWaitForWindowExposed(&pane))
        return testing::AssertionFailure() << "the pane is not shown";
    return testing::AssertionSuccess();
}

// The entries of the menu a right-click in the middle of the view opens, closed again with Escape.
QStringList menuEntriesOf(QWidget* view)
{
    QStringList seen;
    ScreenInput::ScreenSteps steps;
    steps.menu({ "Escape" }, &seen);
    EXPECT_TRUE(ScreenInput::click(view, view->rect().center(), 3));
    EXPECT_TRUE(steps.finish());
    return seen;
}

class MusclePane : public ::testing::Test {
protected:
    void SetUp() override
    {
        locations = SessionLocations::forSession(root.path(), "5656565656565656");
        group = DeroraraduvGroupDataSource::create(locations, { { 0, "alpha", "ACGTACGT" }, { 1, "beta", "ACGTTCGT" } }, "Group 1");
        other = DeroraraduvGroupDataSource::create(locations, { { 2, "gamma", "GGGG" }, { 3, "delta", "GGGC" }, { 4, "eps", "GGCC" } }, "Group 2");
        fs::create_directories(locations->resultsFolder());
        base = (fs::path(locations->resultsFolder()) / "1_0").string();
    }
    void writeResultFiles(bool withTree)
    {
        std::ofstream(base + ".afa") << ">alpha\nACGTACGT\n>beta\nACGT-CGT\n";
        std::ofstream(base + ".log") << "MUSCLE v3.8 run log\n";
        std::ofstream(base + ".html") << "<html><body>alignment</body></html>";
        if (withTree)
            std::ofstream(base + ".ph") << "(\nalpha:0.1,\nbeta:0.2);\n";
    }
    SharedServiceResult result() const { return makeMuscleResult(base, ServiceItemColor(249, 162, 94, 255)); }

    TemporaryFolder root;
    SharedSessionLocations locations;
    SharedDataSource group;
    SharedDataSource other;
    std::string base;
};

TEST_F(MusclePane, StartsOnTheWebTabWithThePlaceholder)
{
    MuscleResultView pane;
    EXPECT_EQ(tabTitles(pane), QStringList({ "Web View", "Alignment", "Log", "Tree", "Sequence" }));
    EXPECT_EQ(pane.currentIndex(), 0);
    EXPECT_TRUE(pane.webView()->showsPlaceholder());
    EXPECT_TRUE(pane.alignmentView()->isReadOnly());
    EXPECT_EQ(pane.alignmentView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(pane.dataSource());
    QSignalSpy loaded(pane.webView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(showPane(pane));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000)) << "the placeholder page loads";
    const QStringList entries = menuEntriesOf(pane.webView());
    EXPECT_FALSE(entries.isEmpty()) << "the page's own menu";
    EXPECT_FALSE(entries.contains("Open Page in Browser...")) << "the alignment page keeps the page's own menu: "
                                                              << entries.join(", ").toStdString();
}

TEST_F(MusclePane, ANewResultRefillsOnlyTheTabShown)
{
    writeResultFiles(true);
    MuscleResultView pane;
    ASSERT_TRUE(showPane(pane));
    ASSERT_TRUE(clickTab(pane, 1));
    ASSERT_EQ(pane.currentIndex(), 1);
    pane.setResult(result(), group);
    EXPECT_EQ(pane.alignmentView()->toPlainText(), "alpha ACGTACGT\nbeta  ACGT-CGT\n");
    EXPECT_EQ(pane.logView()->toPlainText(), "") << "filled when selected";
    ASSERT_TRUE(clickTab(pane, 2));
    EXPECT_EQ(pane.logView()->toPlainText(), "MUSCLE v3.8 run log\n");
    QSignalSpy loaded(pane.webView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(clickTab(pane, 0));
    ASSERT_TRUE(ScreenInput::waitUntil([&] {
        return !loaded.isEmpty() && pane.webView()->url() == QUrl::fromUserInput(QString::fromStdString(base + ".html"));
    }, 20000)) << pane.webView()->url().toString().toStdString();
    EXPECT_EQ(pane.webView()->url(), QUrl::fromUserInput(QString::fromStdString(base + ".html")));
    EXPECT_FALSE(pane.webView()->showsPlaceholder());

    ASSERT_TRUE(clickTab(pane, 4));
    std::ifstream written(group->location(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(written), {});
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(pane.sequenceView()->toPlainText().toStdString(), text) << "the line ends as the edit keeps them";
    EXPECT_TRUE(pane.sequenceView()->toPlainText().contains("alpha"));
    // A new result while another tab is shown: the alignment and log empty, the sequence text stays
    // until its tab is selected again.
    ASSERT_TRUE(clickTab(pane, 1));
    pane.setResult(std::make_shared<EmptyServiceResult>(), other);
    EXPECT_EQ(pane.alignmentView()->toPlainText(), "");
    EXPECT_TRUE(pane.sequenceView()->toPlainText().contains("alpha"));
    ASSERT_TRUE(clickTab(pane, 4));
    EXPECT_TRUE(pane.sequenceView()->toPlainText().contains("gamma"));
}

// The branches the tree page draws, as the X server shows the pane: the pixels of the tree's
// stroke colour (the result's colour, 249 162 94) and the box around them.
struct TreeInk {
    int pixels = 0;
    QRect box;
};

TreeInk treeInkOnScreen(QWidget& pane)
{
    TreeInk ink;
    QScreen* screen = pane.screen();
    if (!screen)
        return ink;
    const QImage shown = screen->grabWindow(pane.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor colour(shown.pixel(x, y));
            // Anti-aliased edges blend with the white page: only the lines' own colour counts.
            if (std::abs(colour.red() - 249) <= 12 && std::abs(colour.green() - 162) <= 12 && std::abs(colour.blue() - 94) <= 12) {
                ++ink.pixels;
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    return ink;
}

// Waits until the tree's ink has stood still between two looks (the page has drawn); the last
// look, or no ink at all when the deadline passed.
TreeInk settledTreeInk(QWidget& pane, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    TreeInk last;
    while (std::chrono::steady_clock::now() < deadline) {
        QTest::qWait(300);
        const TreeInk now = treeInkOnScreen(pane);
        if (now.pixels > 0 && now.pixels == last.pixels && now.box == last.box)
            return now;
        last = now;
    }
    return TreeInk();
}

// The tree page is judged by what it draws on the screen: the branches in the result's colour,
// rectangular (a flat band, 30 pixels a sequence) on every filling and circular (as tall as
// wide) when its menu says so. Reading only the page's text passed with a page that drew nothing.
TEST_F(MusclePane, TreeIsDrawnRectangularOnEveryFillingAndItsMenuToggles)
{
    writeResultFiles(true);
    // Three leaves, so that the circular form stands round (two would lie on one line).
    std::ofstream(base + ".ph") << "(\n(\nalpha:0.1,\nbeta:0.2):0.05,\ngamma:0.3);\n";
    MuscleResultView pane;
    ASSERT_TRUE(showPane(pane));
    pane.setResult(result(), other);
    PhylogeneticTreeView* tree = pane.treeView();
    QSignalSpy loads(tree, &QWebEngineView::loadFinished);
    ASSERT_TRUE(clickTab(pane, 3));
    ASSERT_TRUE(loads.wait(20000)) << "the tree page loads";
    EXPECT_FALSE(tree->isCircular());
    const TreeInk rectangular = settledTreeInk(pane);
    ASSERT_GT(rectangular.pixels, 100) << "the branches are drawn in the result's colour";
    EXPECT_LE(rectangular.box.height(), 90) << "three rows of 30 pixels: " << rectangular.box.height();
    EXPECT_GT(rectangular.box.width(), 2 * rectangular.box.height()) << "a rectangular phylogram lies flat";

    // The tree's own menu, from a right-click on it: its one entry chosen with Down and Return.
    QStringList entries;
    loads.clear();
    {
        ScreenInput::ScreenSteps steps;
        steps.menu({ "Down", "Return" }, &entries);
        ASSERT_TRUE(ScreenInput::click(tree, tree->rect().center(), 3));
        ASSERT_TRUE(steps.finish());
    }
    EXPECT_EQ(entries, QStringList({ "Circular Phylogram" }));
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return !loads.isEmpty(); }, 20000));
    EXPECT_TRUE(tree->isCircular());
    const TreeInk circular = settledTreeInk(pane);
    ASSERT_GT(circular.pixels, 100) << "the circular tree is drawn";
    EXPECT_GT(circular.box.height(), 2 * rectangular.box.height()) << "the circular tree stands round, not flat";
    EXPECT_EQ(menuEntriesOf(tree), QStringList({ "Rectangular Phylogram" }));

    // A new result while the tree is shown is drawn rectangular, in two rows for two sequences.
    loads.clear();
    pane.setResult(result(), group);
    EXPECT_FALSE(tree->isCircular());
    ASSERT_TRUE(loads.wait(20000));
    const TreeInk two = settledTreeInk(pane);
    ASSERT_GT(two.pixels, 100);
    EXPECT_LE(two.box.height(), 60);
    EXPECT_GT(two.box.width(), 2 * two.box.height());

    {
        ScreenInput::ScreenSteps steps;
        steps.menu({ "Down", "Return" });
        ASSERT_TRUE(ScreenInput::click(tree, tree->rect().center(), 3));
        ASSERT_TRUE(steps.finish());
    }
    EXPECT_TRUE(tree->isCircular());
    ASSERT_TRUE(clickTab(pane, 0));
    ASSERT_TRUE(clickTab(pane, 3));
    EXPECT_FALSE(tree->isCircular()) << "selecting the tab again draws it rectangular";
}

TEST_F(MusclePane, MissingFilesShowTheirPlaceholders)
{
    MuscleResultView pane;
    ASSERT_TRUE(showPane(pane));
    pane.setResult(result(), group);
    EXPECT_TRUE(pane.webView()->showsPlaceholder());
    ASSERT_TRUE(clickTab(pane, 1));
    EXPECT_EQ(pane.alignmentView()->toPlainText(), "");
    ASSERT_TRUE(clickTab(pane, 3));
    EXPECT_TRUE(pane.treeView()->pageHtml().contains("A tree file was not created for this run."));
    pane.setResult(result(), std::make_shared<EmptyDataSource>());
    ASSERT_TRUE(clickTab(pane, 4));
    EXPECT_EQ(pane.sequenceView()->toPlainText(), "") << "a source without sequences";
}

} // namespace
