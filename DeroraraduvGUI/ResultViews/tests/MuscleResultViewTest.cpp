// The MUSCLE result pane: its tabs, which tab a new result refills and which it leaves, the tree
// page's two forms and the tree's menu, the group's input file, and what missing files show.
#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/ResultViews/MuscleResultView.h"
#include "DeroraraduvGUI/Searches/MuscleService.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>

#include <algorithm>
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
    std::unique_ptr<QMenu> menu(pane.webView()->makeContextMenu());
    for (QAction* action : menu->actions())
        EXPECT_NE(action->text(), "Open Page in Browser...") << "the alignment page keeps the page's own menu";
}

TEST_F(MusclePane, ANewResultRefillsOnlyTheTabShown)
{
    writeResultFiles(true);
    MuscleResultView pane;
    pane.setCurrentIndex(1);
    pane.setResult(result(), group);
    EXPECT_EQ(pane.alignmentView()->toPlainText(), "alpha ACGTACGT\nbeta  ACGT-CGT\n");
    EXPECT_EQ(pane.logView()->toPlainText(), "") << "filled when selected";
    pane.setCurrentIndex(2);
    EXPECT_EQ(pane.logView()->toPlainText(), "MUSCLE v3.8 run log\n");
    QSignalSpy loaded(pane.webView(), &QWebEngineView::loadFinished);
    pane.setCurrentIndex(0);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(pane.webView()->url(), QUrl::fromUserInput(QString::fromStdString(base + ".html")));
    EXPECT_FALSE(pane.webView()->showsPlaceholder());

    pane.setCurrentIndex(4);
    std::ifstream written(group->location(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(written), {});
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(pane.sequenceView()->toPlainText().toStdString(), text) << "the line ends as the edit keeps them";
    EXPECT_TRUE(pane.sequenceView()->toPlainText().contains("alpha"));
    // A new result while another tab is shown: the alignment and log empty, the sequence text stays
    // until its tab is selected again.
    pane.setCurrentIndex(1);
    pane.setResult(std::make_shared<EmptyServiceResult>(), other);
    EXPECT_EQ(pane.alignmentView()->toPlainText(), "");
    EXPECT_TRUE(pane.sequenceView()->toPlainText().contains("alpha"));
    pane.setCurrentIndex(4);
    EXPECT_TRUE(pane.sequenceView()->toPlainText().contains("gamma"));
}

TEST_F(MusclePane, TreeIsDrawnRectangularOnEveryFillingAndItsMenuToggles)
{
    writeResultFiles(true);
    MuscleResultView pane;
    pane.setResult(result(), group);
    pane.setCurrentIndex(3);
    PhylogeneticTreeView* tree = pane.treeView();
    EXPECT_FALSE(tree->isCircular());
    EXPECT_TRUE(tree->pageHtml().contains("drawNewickTree('phylotreeCanvas'"));
    EXPECT_TRUE(tree->pageHtml().contains("height: 60 ")) << "30 pixels for each of the group's two sequences";
    EXPECT_TRUE(tree->pageHtml().contains("src='raphael-min.js'"));

    std::unique_ptr<QMenu> menu(tree->makeContextMenu());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Circular Phylogram");
    menu->actions()[0]->trigger();
    EXPECT_TRUE(tree->isCircular());
    EXPECT_TRUE(tree->pageHtml().contains("circular: true"));
    EXPECT_TRUE(tree->pageHtml().contains("height: window.innerWidth")) << "the circular tree is square";
    menu.reset(tree->makeContextMenu());
    EXPECT_EQ(menu->actions()[0]->text(), "Rectangular Phylogram");

    pane.setResult(result(), other);
    EXPECT_FALSE(tree->isCircular()) << "a new result while the tree is shown is drawn rectangular";
    EXPECT_TRUE(tree->pageHtml().contains("height: 90 "));
    tree->toggleTree();
    pane.setCurrentIndex(0);
    pane.setCurrentIndex(3);
    EXPECT_FALSE(tree->isCircular()) << "selecting the tab again draws it rectangular";
}

TEST_F(MusclePane, MissingFilesShowTheirPlaceholders)
{
    MuscleResultView pane;
    pane.setResult(result(), group);
    EXPECT_TRUE(pane.webView()->showsPlaceholder());
    pane.setCurrentIndex(1);
    EXPECT_EQ(pane.alignmentView()->toPlainText(), "");
    pane.setCurrentIndex(3);
    EXPECT_TRUE(pane.treeView()->pageHtml().contains("A tree file was not created for this run."));
    pane.setResult(result(), std::make_shared<EmptyDataSource>());
    pane.setCurrentIndex(4);
    EXPECT_EQ(pane.sequenceView()->toPlainText(), "") << "a source without sequences";
}

} // namespace
