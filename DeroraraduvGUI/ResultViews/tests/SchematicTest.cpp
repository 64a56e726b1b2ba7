// The hit schematic: the rows a session row's finished jobs give, the ruler's tick positions, the
// zoom modes with their side margins, the query row's letters at scale 1, the hit bars with their
// menus and selection look, and the hit table's links; the menus and links reached on the screen
// with right-clicks, keys and clicks.
#include "../../Sessions/tests/TemporaryFolder.h"
#include "ScreenInput.h"
#include "DeroraraduvGUI/ResultViews/FunctionButtons.h"
#include "DeroraraduvGUI/ResultViews/SchematicWindow.h"
#include "DeroraraduvGUI/Searches/PrimerBlastService.h"
#include "DeroraraduvGUI/Searches/SearchChannels.h"
#include "DeroraraduvGUI/Searches/SessionStore.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = boost::filesystem;

// Creates the missing parent folders first, since an ofstream opens no file in a folder that is
// not there. Binary mode keeps the bytes as given, and the temporary stream closes at the end of
// the statement, so the file is complete on return.
void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One aligned segment of a hit. Score and e-value are the same for each segment, so the tests tell
// segments apart by number and query span alone.
std::string hsp(int number, int from, int to)
{
    return "<Hsp><Hsp_num>" + std::to_string(number) + "</Hsp_num><Hsp_bit-score>50</Hsp_bit-score><Hsp_evalue>1e-20</Hsp_evalue>"
        + "<Hsp_query-from>" + std::to_string(from) + "</Hsp_query-from><Hsp_query-to>" + std::to_string(to) + "</Hsp_query-to></Hsp>";
}

// The number goes into both Hit_num and the id ("gi|1"), and the definition repeats the accession,
// which lets a test look for "definition AB000002" in the table. Texts go in unescaped, so an
// accession passed here must hold no XML markup characters.
std::string hit(int number, const std::string& accession, const std::string& hsps)
{
    return "<Hit><Hit_num>" + std::to_string(number) + "</Hit_num><Hit_id>gi|" + std::to_string(number) + "</Hit_id><Hit_accession>"
        + accession + "</Hit_accession><Hit_def>definition " + accession + "</Hit_def><Hit_hsps>" + hsps + "</Hit_hsps></Hit>";
}

// The hits of one query. Queries are told apart by the order of their iterations: session row 0 is
// expected to show the first one.
std::string iteration(const std::string& hits)
{
    return "<Iteration><Iteration_hits>" + hits + "</Iteration_hits></Iteration>";
}

// Two queries: the first with three overlapping segments, the second with one that must not show.
const std::string blastXml = "<BlastOutput><BlastOutput_iterations>"
    + iteration(hit(1, "AB000001", hsp(1, 10, 400) + hsp(2, 300, 500)) + hit(2, "AB000002", hsp(1, 450, 800)))
    + iteration(hit(1, "ZZ999999", hsp(1, 1, 50))) + "</BlastOutput_iterations></BlastOutput>";

// A primer result whose file order and pair numbers disagree. The pair at 600 is written first and
// ends up as number 2, the pair at 100 is written last and ends up as number 1, so a reader that
// kept file order would be caught.
std::string primerXmlNumberedTwoThenOne()
{
    PrimerPairRow pair;
    pair.forward = { "ACGTACGTACGTACGTAC", 100, 117, 60.0, 50.0, 18, 0, 0 };
    // The reverse primer runs backwards, so its start is above its stop: 300 down to 283 is 18
    // bases, the length of its sequence. The second pair keeps this with 900 down to 883.
    pair.reverse = { "TTGGCCAATTGGCCAATT", 300, 283, 60.0, 44.0, 18, 0, 0 };
    PrimerPairRow second = pair;
    second.forward.start = 600;
    second.forward.stop = 617;
    second.reverse.start = 900;
    second.reverse.stop = 883;
    std::string xml = primerBlastResultXml(PrimerBlastResult("KEY", { second, pair }, "unused"));
    // The stored numbers follow the list; these say the second pair came first at NCBI.
    xml.replace(xml.find("number='1'"), 10, "number='X'");
    // The swap goes through 'X' because find() returns the first match. Turning 1 into 2 directly
    // would leave two 2s, and the next search would hit the one just changed. Each searched text
    // is 10 characters long, so the replacements keep the length.
    xml.replace(xml.find("number='2'"), 10, "number='1'");
    xml.replace(xml.find("number='X'"), 10, "number='2'");
    return xml;
}

// A session with two rows and the channels it comes with. Tests set a job's state and write its
// result file by hand through finish(), then build the schematic from that, so no search is ever
// started.
class SchematicFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The locations have to come first: the session and both data sources are created from
        // them.
        locations = SessionLocations::forSession(root.path(), "7171717171717171");
        session = DeroraraduvSession::create(SessionDescriptor::makeIndividual(locations, "7171717171717171", "Schematic"), locations);
        // The name holds a two-byte UTF-8 letter, so the tests see whether it survives as bytes in
        // the data source and as one letter in the query label. The lengths 1000 and 999 differ,
        // as do the bases, so the two rows cannot be mistaken for each other.
        session->addDataSource(DeroraraduvDataSource::create(locations, std::string(1000, 'A'), "query\xc3\xa9", 0));
        session->addDataSource(DeroraraduvDataSource::create(locations, std::string(999, 'C'), "second", 1));
    }
    AbstractChannel& channel(std::size_t index) { return session->channels()->channel(index); }
    // The path without its extension, derived from the job id of that channel and row; finish()
    // appends ".xml" to it.
    std::string resultPath(std::size_t channelIndex, unsigned row)
    {
        return channel(channelIndex).resultFolderFor(channel(channelIndex).serviceForRow(row)->jobIdText());
    }
    // Puts the job into the Done state directly. An empty xml writes nothing, which gives the case
    // of a finished job whose result file is absent.
    void finish(std::size_t channelIndex, unsigned row, const std::string& xml)
    {
        channel(channelIndex).jobAt(row)->state = BasicDeroraraduvService::Done;
        if (!xml.empty())
            writeFile(resultPath(channelIndex, row) + ".xml", xml);
    }
    // Builds a new schematic on each call, so a job state changed between two calls shows in the
    // second result.
    SharedSchematic schematicOfRow(unsigned row)
    {
        return makeRowSchematic(session->dataSources()->at(row), *session->channels(), row);
    }

    // Declared first and therefore destroyed last: the session and the locations are released
    // while the folder object still exists.
    TemporaryFolder root;
    SharedSessionLocations locations;
    std::shared_ptr<DeroraraduvSession> session;
};

TEST_F(SchematicFixture, RowsComeFromFinishedWebAndPrimerJobsOfTheRowInChannelOrder)
{
    // These checks stop the test early if the channels are not in the expected order, since the
    // results written below are in the format of one particular channel: BLAST XML for 0, primer
    // XML for 1.
    ASSERT_GE(session->channels()->channelCount(), 2u);
    ASSERT_NE(dynamic_cast<BlastChannel*>(&channel(0)), nullptr);
    ASSERT_NE(dynamic_cast<PrimerBlastChannel*>(&channel(1)), nullptr);
    finish(0, 0, blastXml);
    finish(1, 0, primerXmlNumberedTwoThenOne());
    finish(0, 1, ""); // done, but its XML file is gone

    const auto first = schematicOfRow(0);
    ASSERT_EQ(first->rows().size(), 2u);
    EXPECT_EQ(first->query()->name(), "query\xc3\xa9");
    EXPECT_EQ(first->rows()[0].channelName, channel(0).displayName());
    EXPECT_EQ(first->rows()[0].color, channel(0).itemColor());
    std::vector<std::string> labels;
    for (const auto& range : first->rows()[0].ranges)
        labels.push_back(range->range().label());
    // A label is the hit number and the segment number: hit 1 with two segments gives 1-1 and 1-2,
    // hit 2 gives 2-1. A hit leaking in from the second iteration would add another 1-1.
    EXPECT_EQ(labels, (std::vector<std::string> { "1-1", "1-2", "2-1" })) << "the second query's hit is not this row's";
    ASSERT_EQ(first->rows()[1].ranges.size(), 2u);
    EXPECT_EQ(first->rows()[1].ranges[0]->range().number(), 1);
    EXPECT_EQ(first->rows()[1].ranges[0]->range().start(), 100) << "pairs in ascending number, not file order";

    const auto second = schematicOfRow(1);
    ASSERT_EQ(second->rows().size(), 1u) << "only the finished job of the row";
    // A missing file still leaves the finished job its row, with no ranges in it.
    EXPECT_TRUE(second->rows()[0].ranges.empty());

    // Row 0 had two schematic rows; with the BLAST job pending again, the primer row is the one
    // left.
    channel(0).jobAt(0)->state = BasicDeroraraduvService::Pending;
    EXPECT_EQ(schematicOfRow(0)->rows().size(), 1u) << "a running job has no row";
}

TEST(SchematicRanges, WrapperOrderAndEmptyRange)
{
    // A wrapper made without a range must still answer range() with an invalid, empty one, so
    // callers need no null check before asking for the accession.
    const SharedHitRangeWrapper empty = boost::make_shared<AnalysisHitRangeWrapper>();
    EXPECT_FALSE(empty->range().isValid());
    EXPECT_FALSE(empty->range().hasExtent());
    EXPECT_EQ(empty->range().accession(), "");
    auto pair = [](int number) {
        boost::shared_ptr<PrimerPairRange> range(new PrimerPairRange);
        range->setNumber(number);
        return boost::make_shared<AnalysisHitRangeWrapper>(range);
    };
    // The order must accept null pointers and wrappers of other ranges on either side. It answers
    // false for them instead of reading a number that is not there.
    const PrimerPairRangeNumberOrder order;
    EXPECT_TRUE(order(pair(1), pair(2)));
    EXPECT_FALSE(order(pair(2), pair(1)));
    EXPECT_FALSE(order(pair(1), nullptr));
    EXPECT_FALSE(order(nullptr, pair(1)));
    EXPECT_FALSE(order(empty, pair(1))) << "a range that is no primer pair is never first";
}

// One input of rulerTickPositions with its result. The zoom is a multiple of the whole-query view:
// 1 fits the query into the viewport, 2 shows half of it at a time.
struct RulerCase {
    const char* name;
    std::uint64_t length;
    double zoom;
    std::vector<std::uint64_t> expected;
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class RulerTicks : public ::testing::TestWithParam<RulerCase> {};

TEST_P(RulerTicks, PositionsStartAtOneAndEndAtTheLength)
{
    EXPECT_EQ(rulerTickPositions(GetParam().length, GetParam().zoom), GetParam().expected);
}

// Positions are cut, not rounded: 1 + 66.67 is 67.67 and gives 67. A step is at least one base, so
// ten bases give ten ticks and not fifteen. The lambda turns each case's name into the test's
// suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Schematic, RulerTicks,
    ::testing::Values(
        // 1000 / 15 per step, summed in single precision (so 400, not 401); 934 + 66.7 lies within
        // half a step of 1000, so 1000 follows 934.
        RulerCase { "ThousandBasesWhole", 1000, 1.0, { 1, 67, 134, 201, 267, 334, 400, 467, 534, 601, 667, 734, 801, 867, 934, 1000 } },
        RulerCase { "TenBasesOnePerBase", 10, 1.0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        // Twice the whole query: 30 bases per viewport, 15 steps of 2.
        RulerCase { "ZoomedTwice", 60, 2.0, { 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 60 } },
        RulerCase { "OneBase", 1, 1.0, { 1 } },
        RulerCase { "NoBases", 0, 1.0, {} },
        RulerCase { "NotYetScaled", 500, 0.0, { 500 } }),
    [](const auto& info) { return std::string(info.param.name); });

// A schematic with a query and no job rows. The folder is static so that it outlives the returned
// schematic, and the counter gives each data source in it a number of its own.
SharedSchematic bareSchematic(std::size_t length, const std::string& name = "q")
{
    static TemporaryFolder folder;
    static int id = 0;
    auto locations = SessionLocations::forSession(folder.path(), "8282828282828282");
    return std::make_shared<Schematic>(DeroraraduvDataSource::create(locations, std::string(length, 'G'), name, ++id));
}

TEST(SchematicZoom, SideMarginGrowsWithTheDigitsOfTheLength)
{
    const double base = schematicCharWidth();
    // With a width of 0 every expected margin below would be 0 as well, and the comparison would
    // no longer tell the lengths apart.
    ASSERT_GT(base, 0);
    // The step lies between three and four digits: 999 gets two letter widths, 1000 gets three. A
    // length of 5 shows that two is also the margin of a very short query.
    for (const auto& [length, bases] : std::vector<std::pair<std::size_t, int>> { { 999, 2 }, { 1000, 3 }, { 100000, 4 }, { 5, 2 } }) {
        SchematicView view(bareSchematic(length), nullptr);
        EXPECT_DOUBLE_EQ(view.sideMargin(), base * bases) << length;
    }
}

TEST(SchematicZoom, ModesScaleOnlyHorizontallyAndBasesShowTheLetters)
{
    SchematicView view(bareSchematic(1000), nullptr);
    view.resize(700, 500);
    view.show();
    // Fit is computed from the width of the viewport and the ruler is built while painting, so the
    // window has to be really on the screen before anything is measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const double rootWidth = view.rootItem()->rect().width();
    EXPECT_FLOAT_EQ(rootWidth, float(1000 * schematicCharWidth()));
    QApplication::processEvents();

    const double available = view.availableWidth();
    EXPECT_NEAR(view.graphicsView()->transform().m11(), available / rootWidth, 1e-9) << "Fit";
    EXPECT_EQ(view.graphicsView()->transform().m22(), 1.0);
    // The side margin is a width in pixels, while the scene rectangle is in unscaled units, hence
    // the division. At a scale of 0.1 a margin of 30 pixels takes 300 scene units on each side.
    const double margin = view.sideMargin() / view.graphicsView()->transform().m11();
    EXPECT_NEAR(view.scene()->sceneRect().left(), -margin, 1e-6);
    EXPECT_NEAR(view.scene()->sceneRect().width(), rootWidth + 2 * margin, 1e-6);

    // The ruler was rebuilt by the first paint: ticks from 1 to 1000, about 15 per viewport.
    auto* ruler = view.rootItem()->queryItem()->ruler();
    // Painting may come some time after the window is exposed, so this waits for the ticks instead
    // of reading them once; front() and back() below need a list that is not empty.
    QTRY_VERIFY_WITH_TIMEOUT(!ruler->ticks().empty(), 5000);
    const auto* firstTick = dynamic_cast<TickMarkGraphicsItem*>(ruler->ticks().front());
    const auto* lastTick = dynamic_cast<TickMarkGraphicsItem*>(ruler->ticks().back());
    ASSERT_TRUE(firstTick && lastTick);
    EXPECT_EQ(firstTick->position(), 1u);
    EXPECT_EQ(lastTick->position(), 1000u);
    // The table above gives 16 ticks for 1000 bases at zoom 1; the bounds allow one more or one
    // less.
    EXPECT_GE(ruler->ticks().size(), 15u);
    EXPECT_LE(ruler->ticks().size(), 17u);
    EXPECT_FALSE(view.rootItem()->queryItem()->sequenceText()->isVisible());

    view.zoomButton(SchematicView::TwoTimes)->click();
    EXPECT_EQ(view.zoomMode(), SchematicView::TwoTimes);
    const double twice = view.graphicsView()->transform().m11();
    // Twice the Fit scale of the 700 pixel wide window, whose available width was read before the
    // click.
    EXPECT_NEAR(twice, 2 * available / rootWidth, 1e-9);
    view.resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(view.graphicsView()->transform().m11(), twice) << "only Fit follows the window's size";

    view.zoomButton(SchematicView::Bases)->click();
    EXPECT_EQ(view.graphicsView()->transform().m11(), 1.0);
    // repaint() paints at once, where update() would only queue it, so the visibility checked next
    // belongs to the new scale.
    view.graphicsView()->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_TRUE(view.rootItem()->queryItem()->sequenceText()->isVisible()) << "letters at scale 1";
    EXPECT_EQ(view.rootItem()->queryItem()->sequenceText()->toPlainText(), QString(1000, 'G'));

    view.zoomButton(SchematicView::Fit)->click();
    view.graphicsView()->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_FALSE(view.rootItem()->queryItem()->sequenceText()->isVisible());
    view.resize(600, 500);
    QApplication::processEvents();
    // The available width is read again here because the resize changed it; the value kept from
    // the start belongs to the first window size.
    EXPECT_NEAR(view.graphicsView()->transform().m11(), view.availableWidth() / rootWidth, 1e-9) << "Fit follows a resize";
}

// Writes down each accession a menu entry hands over, in one list per action. Building a menu
// records nothing; a callback has to be called for that. The callbacks hold a pointer to the
// handler, so it must outlive any menu built with it.
class RecordingHandler : public SchematicMenuActionHandler {
public:
    AccessionCallback addAccessionToGridAction() override
    {
        return [this](const std::string& accession) { added.push_back(accession); };
    }
    AccessionCallback launchAccessionWebPageAction() override
    {
        return [this](const std::string& accession) { launched.push_back(accession); };
    }
    std::vector<std::string> added, launched;
};

TEST_F(SchematicFixture, RootStacksChannelRowsAboveTheQueryAndPacksBarsIntoLanes)
{
    finish(0, 0, blastXml);
    finish(1, 0, primerXmlNumberedTwoThenOne());
    SchematicView view(schematicOfRow(0), nullptr);
    SchematicGraphicsItem* root = view.rootItem();
    // Three rows of 240 each: BLAST at 0, primer at 240 and the query at 480 make the height of
    // 720. The width is held in single precision, hence the cast.
    EXPECT_EQ(root->rect(), QRectF(0, 0, float(1000 * schematicCharWidth()), 720));
    ASSERT_EQ(root->channelRows()->items().size(), 2u);
    EXPECT_EQ(root->channelRows()->items()[1]->pos(), QPointF(0, 240));
    EXPECT_EQ(root->queryRow()->pos(), QPointF(0, 480));
    EXPECT_EQ(root->queryItem()->queryLine()->line().y1(), 120);
    EXPECT_EQ(root->queryItem()->label()->toPlainText(), QString::fromUtf8("query\xc3\xa9"));

    auto* blastRow = dynamic_cast<ChannelHitsViewItem*>(root->channelRows()->items()[0]);
    ASSERT_NE(blastRow, nullptr);
    EXPECT_EQ(blastRow->label()->toPlainText(), QString::fromStdWString(channel(0).displayName()));
    const auto& bars = blastRow->hitItems();
    ASSERT_EQ(bars.size(), 3u);
    // 10..400 and 300..500 overlap (second lane); 450..800 fits after 10..400 in the first.
    EXPECT_EQ(bars[0]->rect().y(), bars[2]->rect().y());
    EXPECT_EQ(bars[1]->rect().y(), bars[0]->rect().y() + ChannelHitsViewItem::laneHeight);
    // The rectangle of one row in its own coordinates, used to work out where bars must lie. Base
    // 1 falls on the left edge and base 1000 on the right edge, not one letter width before it.
    const QRectF rowSpan(0, 0, root->rect().width(), 240);
    EXPECT_DOUBLE_EQ(bars[0]->rect().left(), schematicXForPosition(rowSpan, 10, 1000));
    EXPECT_DOUBLE_EQ(bars[0]->rect().right(), schematicXForPosition(rowSpan, 400, 1000));
    EXPECT_DOUBLE_EQ(schematicXForPosition(rowSpan, 1, 1000), 0.0);
    EXPECT_DOUBLE_EQ(schematicXForPosition(rowSpan, 1000, 1000), rowSpan.width());

    // A primer pair has no menu (a BLAST hit's menu is opened on the screen below).
    RecordingHandler handler;
    auto* primerRow = dynamic_cast<ChannelHitsViewItem*>(root->channelRows()->items()[1]);
    ASSERT_EQ(primerRow->hitItems().size(), 2u);
    // The caller owns the menu that buildMenu returns. It is declared after the handler and so is
    // destroyed before it.
    std::unique_ptr<QMenu> none(primerRow->hitItems()[0]->menuBuilder()->buildMenu(handler));
    EXPECT_TRUE(none->isEmpty());

    // Selecting a bar darkens it; the view's selection slot updates the look.
    const QColor plain = bars[0]->brush().color();
    bars[0]->setSelected(true);
    // darker(150) divides the brightness by 1.5. The check after deselecting shows that the plain
    // colour itself comes back, so repeated selection does not darken a bar step by step.
    EXPECT_EQ(bars[0]->brush().color(), plain.darker(150));
    bars[0]->setSelected(false);
    EXPECT_EQ(bars[0]->brush().color(), plain);
}

TEST_F(SchematicFixture, OnlyAHitRangeUnderThePointerGetsAMenuAndTheViewEmitsItsAccession)
{
    finish(0, 0, blastXml);
    SchematicView view(schematicOfRow(0), nullptr);
    view.resize(800, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    SchematicGraphicsView* graphics = view.graphicsView();
    // Scrolls to the top of the scene before any point is mapped, since scrolling later would make
    // the viewport coordinates below stale.
    graphics->centerOn(0, 0);
    auto* row = dynamic_cast<ChannelHitsViewItem*>(view.rootItem()->channelRows()->items()[0]);
    HitRangeGraphicsItem* bar = row->hitItems()[0];
    const QPoint onBar = graphics->mapFromScene(bar->sceneBoundingRect().center());
    EXPECT_EQ(graphics->hitRangeItemAt(onBar), bar);
    EXPECT_EQ(graphics->hitRangeItemAt(graphics->mapFromScene(row->label()->scenePos() + QPointF(2, 2))), nullptr) << "a row label";
    // Scene point (5, 200) is inside the first channel row, whose height is 240, but below its
    // bars.
    EXPECT_EQ(graphics->hitRangeItemAt(graphics->mapFromScene(QPointF(5, 200))), nullptr) << "empty space";

    // A right-click on the bar: its menu offers the hit's accession, and its first entry (Down,
    // Return) hands the accession on.
    std::vector<std::string> selected;
    QObject::connect(graphics, &SchematicGraphicsView::notifyAccessionSelected, [&](std::string accession) { selected.push_back(accession); });
    QStringList entries;
    ScreenInput::ScreenSteps steps;
    // The step must be queued before the click. The menu runs its own event loop, and click() may
    // not return until the step's timer has answered the menu from inside that loop.
    steps.menu({ "Down", "Return" }, &entries);
    ASSERT_TRUE(ScreenInput::click(graphics->viewport(), onBar, 3));
    ASSERT_TRUE(steps.finish());
    EXPECT_EQ(entries, QStringList({ "Add Accession to Zerodivovav", "View Accession in New Window" }));
    // Exactly one accession is expected, that of the first bar, so a signal sent twice would fail
    // here too.
    EXPECT_EQ(selected, std::vector<std::string> { "AB000001" });
}

// Where the table shows the link to the address: the middle of its first letter, in the
// viewport's coordinates.
QPoint linkPoint(QTextBrowser& table, const QString& address)
{
    // Walks the document piece by piece and compares the link target as it is written in the HTML,
    // so an encoded address has to be passed in its encoded form.
    for (QTextBlock block = table.document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorHref() == address) {
                QTextCursor cursor(table.document());
                // The caret rectangles before and after the first letter enclose it: with left
                // edges at 40 and 48 the point is at x 44. cursorRect() already allows for
                // scrolling.
                cursor.setPosition(fragment.fragment().position());
                const QRect before = table.cursorRect(cursor);
                cursor.setPosition(fragment.fragment().position() + 1);
                const QRect after = table.cursorRect(cursor);
                return QPoint((before.left() + after.left()) / 2, before.center().y());
            }
    // No real point in the viewport is negative, so a caller can test x to learn that the link was
    // not found.
    return QPoint(-1, -1);
}

TEST_F(SchematicFixture, TableListsEveryRowWithLinksThatCarryTheAccession)
{
    finish(0, 0, blastXml);
    finish(1, 0, primerXmlNumberedTwoThenOne());
    const auto schematic = schematicOfRow(0);
    SchematicTableBrowser table(schematic, nullptr);
    // The HTML is checked for the link targets, which the plain text of the browser does not show;
    // the visible definition is checked on the table itself.
    const QString html = SchematicTableBrowser::tableHtml(*schematic);
    EXPECT_TRUE(html.contains(QString::fromStdWString(channel(0).displayName()).toHtmlEscaped()));
    EXPECT_TRUE(html.contains("href=\"add:AB000001\""));
    EXPECT_TRUE(html.contains("Primer 2"));
    EXPECT_TRUE(table.toPlainText().contains("definition AB000002"));

}

// A click on a row's "Add Accession to Zerodivovav" hands on the row's accession as BLAST gave it,
// also one whose characters the link had to encode.
TEST_F(SchematicFixture, AClickOnTheTablesAddLinkHandsOnTheAccession)
{
    // The slash in "NC/0001.1" appears as %2F in the link. The test expects the signal to carry
    // the slash again, so encoding and decoding must match.
    finish(0, 0, "<BlastOutput><BlastOutput_iterations>" + iteration(hit(1, "AB000001", hsp(1, 10, 400)) + hit(2, "NC/0001.1", hsp(1, 450, 800)))
            + "</BlastOutput_iterations></BlastOutput>");
    SchematicTableBrowser table(schematicOfRow(0), nullptr);
    table.resize(700, 500);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    std::vector<std::string> added;
    QObject::connect(&table, &SchematicTableBrowser::linkTriggered, [&](std::string accession) { added.push_back(accession); });
    for (const char* address : { "add:AB000001", "add:NC%2F0001.1" }) {
        // Looked up afresh for each link, since the first click may have changed what the table
        // shows where.
        const QPoint at = linkPoint(table, address);
        ASSERT_GE(at.x(), 0) << address << " is not in the table";
        ASSERT_TRUE(ScreenInput::click(table.viewport(), at));
    }
    EXPECT_EQ(added, std::vector<std::string>({ "AB000001", "NC/0001.1" }));
}

TEST(SchematicPages, NucleotidePageAddressAndWindowGeometry)
{
    EXPECT_EQ(nucleotidePageAddress("NM_000546.6"), "https://www.ncbi.nlm.nih.gov/nucleotide/NM_000546.6?report=genbank&log$=nuclalign");
    // The dollar sign must stay as it is in the query and not turn into a percent code.
    EXPECT_EQ(nucleotidePageUrl("NM_000546.6").query(), "report=genbank&log$=nuclalign");
    SchematicWindow window(bareSchematic(50, "a/b"), nullptr);
    EXPECT_EQ(window.windowTitle(), "Schematic");
    EXPECT_EQ(window.minimumSize(), QSize(600, 320));
    EXPECT_EQ(window.sizeHint(), QSize(950, 700));
    EXPECT_TRUE(window.windowFlags() & Qt::Window);
    // 240 is the height of a single row, so channels without a finished job take up no space.
    EXPECT_EQ(window.schematicView()->rootItem()->rect().height(), 240) << "no finished job: the query row alone";
}

TEST(SchematicTicks, NumberSitsCentredUnderItsLine)
{
    TickMarkGraphicsItem tick(12345, queryPen(), nullptr);
    const QRectF bounds = tick.boundingRect();
    // The item's origin is where the line stands. A number 40 wide spans -20 to 20 around it.
    EXPECT_EQ(bounds.x(), -tick.labelWidth() * 0.5);
    EXPECT_EQ(bounds.width(), tick.labelWidth());
    EXPECT_GT(tick.labelWidth(), 0);
    // Fit and the zoom modes scale the scene horizontally alone, which would squeeze or stretch
    // the digits; with this flag the tick keeps its size at any scale.
    EXPECT_TRUE(tick.flags() & QGraphicsItem::ItemIgnoresTransformations);
}

} // namespace
