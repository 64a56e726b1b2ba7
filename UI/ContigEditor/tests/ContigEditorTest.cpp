/*
 * Tests the contig editor from single graphics rows up to the complete window, plus the column
 * inspector, by running the real scenes, views and widgets and reading back geometry, pixels,
 * selections and bases. Most tests place reads by hand in an OpenContig, build scenes or a window
 * on its project item, then act through the item, the shared selection or simulated input. Data
 * flows from an edit of the item to the contig's fragments and on to the rows, while clicks and
 * keys travel from a view into the selection. The contig has to be declared before the window that
 * shows it, so that the window is destroyed first. Window tests also hand over a selection with
 * selectBasesInto() before sending clicks or keys.
 */
#include "UI/ContigEditor/ContigEditorWindow.h"

#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/Base.h"
#include "Model/ContigInsertionInterval.h"
#include "Model/IUPAC.h"
#include "Model/ProjectContents.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/ContigEditor/DataInspector.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGraphicsSceneHoverEvent>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace {

using HXUtilities::Intervals::Interval;

// A contig of reads placed by hand; the test keeps the contents that own it.
struct OpenContig {
    // Each pair holds a read's letters and the contig column of its first base. Reads are named
    // r1, r2 and so on in the order given, and fragment(0) is r1 until a sort or a removal changes
    // the order. An empty list gives a contig without rows.
    explicit OpenContig(const std::vector<std::pair<std::string, int>>& reads, const std::string& name = "c1")
    {
        contig = new HXModel::Contig();
        contig->setName(name, true);
        int number = 0;
        for (const auto& [letters, offset] : reads) {
            auto* fragment = new HXModel::Fragment(letters, true, offset, false);
            fragment->setName("r" + std::to_string(++number), true);
            contig->push_back(*fragment, offset);
        }
        // The consensus is derived from the reads, so it is calculated after the last one is
        // placed and before the project item is made from the contig.
        contig->calculateConsensus();
        contents.addContig(contig);
        item = ContigProjectItem::create(contig, &contents);
    }
    // Looks up by current row position. Tests that sort or remove reads fetch the pointers they
    // need first, since the same index may name another read afterwards.
    HXModel::Fragment* fragment(int index) const { return contig->fragments()[std::size_t(index)]; }

    // Declared before item because members are destroyed in reverse order: the item, which was
    // created with this object's address, goes first and the contents with their contig last.
    HXModel::ProjectContents contents;
    HXModel::Contig* contig = nullptr;
    ContigProjectItemPtr item;
};

TEST(ContigScenesTest, RowsStackTwoPixelsApartAndLineUpAcrossScenes)
{
    // Collects failed assertions as messages in place of letting them throw. The lookup of a
    // missing row further down reports one on purpose and the test then reads its text.
    RecordingAssertReporter::install();
    OpenContig open({{"ACGTACGT", 0}, {"CGTACG", 1}, {"GTAC", 10}});
    RwQActions actions;
    const QFont font;
    const CellSize cell = cellSizeOf(font);
    ContigFragmentsBasesScene bases(open.item.get(), 100, font);
    ContigFragmentsNameScene names(open.item.get(), actions, font);
    // At confidence scale 100 a row is two text lines high, one for letters and one for the
    // confidence band. With a cell height of 14 that makes 28, so the rows start at y 1, 31 and
    // 61.
    const int rowHeight = int(2 * cell.second);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        GraphicFragment* base = bases.fragmentItem(open.fragment(row));
        GraphicFragment* name = names.fragmentItem(open.fragment(row));
        ASSERT_TRUE(base && name);
        EXPECT_EQ(base->y(), 1 + row * (rowHeight + 2));
        EXPECT_EQ(name->y(), base->y());
        EXPECT_EQ(name->height(), base->height());
        EXPECT_EQ(name->x(), 4.0);
    }
    EXPECT_EQ(bases.fragmentItem(open.fragment(2))->x(), 10 * cell.first) << "a row starts at its first column";
    EXPECT_EQ(bases.fragmentItem(open.fragment(0))->x(), 0);
    // The height is the bottom of the last row: the first top at 1, three rows and two gaps. With
    // rows of 28 that is 1 + 84 + 4 = 89.
    EXPECT_EQ(bases.sceneRect(), QRectF(0, 0, open.contig->size() * cell.first, 3 * rowHeight + 2 * 2 + 1))
        << "the scene is as wide as the contig, whatever its rows";
    // layoutRows() returns the bottom of the restacked rows. They now start at 2, so rows of 28
    // end at 2 + 84 + 4 = 90, one lower than after construction.
    EXPECT_EQ(bases.layoutRows(), 3 * rowHeight + 3 * 2);
    EXPECT_EQ(bases.fragmentItem(open.fragment(0))->y(), 2) << "a relayout starts one pixel lower";

    // Rows leave the scene after their fragments left the contig.
    HXModel::Fragment* leaving = open.fragment(1);
    // The order matters: the item takes the read out of the contig first, then the scene drops its
    // row and closes the gap. The pointer was fetched above because index 1 names the former third
    // read from here on.
    open.item->removeSequences({open.item->items()[1]});
    bases.removeFragments({leaving});
    EXPECT_EQ(bases.items().size(), 2);
    EXPECT_EQ(bases.fragmentItem(open.fragment(1))->y(), 2 + rowHeight + 2);
    EXPECT_EQ(bases.sceneRect().height(), 2 * rowHeight + 2 * 2) << "the scene shrinks to the new bottom";
    EXPECT_EQ(bases.sceneRect().width(), open.contig->size() * cell.first);
    // The lookup of a row that has gone returns null and also reports an assertion. The next check
    // depends on this call having been made, as it expects exactly that one message.
    EXPECT_EQ(bases.fragmentItem(leaving), nullptr);
    EXPECT_EQ(RecordingAssertReporter::messages(), std::vector<std::string>({"Fragment not in scene"}));
    // A read taken out of the contig is no longer deleted with it, so the test frees it, after the
    // last lookup that uses its address.
    delete leaving;
}

TEST(ContigScenesTest, EmptyContigAndDuplicateRows)
{
    RecordingAssertReporter::install();
    RwQActions actions;
    OpenContig empty({});
    ContigFragmentsBasesScene bases(empty.item.get(), 100, QFont());
    ContigFragmentsNameScene names(empty.item.get(), actions, QFont());
    // The height of -1 follows from the stacking rule: n rows end at 1 + n * (row height + 2) - 2,
    // which is -1 for n = 0. The width still comes from the contig. A relayout starts at 2, which
    // gives the 0 expected from layoutRows().
    EXPECT_EQ(bases.sceneRect(), QRectF(0, 0, empty.contig->size() * cellSizeOf(QFont()).first, -1));
    EXPECT_EQ(names.sceneRect(), QRectF(0, 0, -1, -1));
    EXPECT_EQ(bases.layoutRows(), 0);

    OpenContig open({{"ACGT", 0}});
    ContigFragmentsBasesScene twice(open.item.get(), 0, QFont());
    // The scene already made a row for this read when it was built, so a second insertion is
    // refused and reported. The returned cursor carries the bottom of the existing row, not the 40
    // passed in, so that stacking can go on from there.
    const RowCursor after = twice.addFragmentItem({-1, 40}, open.item->items()[0]);
    EXPECT_EQ(RecordingAssertReporter::messages(), std::vector<std::string>({"Fragment not inserted!"}));
    EXPECT_EQ(after.bottom, twice.fragmentItem(open.fragment(0))->bottom()) << "the existing row stays";
    EXPECT_EQ(twice.items().size(), 1);
    EXPECT_EQ(twice.fragmentItem(open.fragment(0))->height(), int(cellSizeOf(QFont()).second))
        << "no confidence band, one line high";
    // A null item is reported too, but here there is no row to continue from and the cursor comes
    // back with the bottom it was given.
    const RowCursor unchanged = twice.addFragmentItem({3, 7}, AlignedFragmentProjectItemPtr());
    EXPECT_EQ(unchanged.bottom, 7);
    EXPECT_EQ(RecordingAssertReporter::messages().back(), "Null Fragment pointer not valid!");
}

// Rows are selected in the order 2, 0 to show that the result doesn't follow the order of
// selection. It is sorted by the fragments' addresses, which need not match the row order either,
// hence the sort of the expected list.
TEST(ContigScenesTest, SelectedNamesComeInFragmentIdentityOrder)
{
    OpenContig open({{"ACGT", 0}, {"CGTA", 1}, {"GTAC", 2}});
    RwQActions actions;
    ContigFragmentsNameScene names(open.item.get(), actions, QFont());
    EXPECT_TRUE(names.selectedFragments().empty());
    names.fragmentItem(open.fragment(2))->setSelected(true);
    names.fragmentItem(open.fragment(0))->setSelected(true);
    std::vector<HXModel::Fragment*> expected = {open.fragment(0), open.fragment(2)};
    std::sort(expected.begin(), expected.end());
    std::vector<HXModel::Fragment*> selected;
    for (const auto& item : names.selectedFragments())
        selected.push_back(item->fragment());
    EXPECT_EQ(selected, expected);
}

TEST(GraphicFragmentBasesTest, ColumnsCursorsAndBands)
{
    OpenContig open({{"ACGTACGT", 10}});
    const CellSize cell {9, 14};
    // With cells 9 wide and 14 high the numbers can be worked out by hand: the read starts at
    // column 10, so x is 90, and scale 100 gives two lines, so the height is 28.
    GraphicFragmentBases row(open.item->items()[0].get(), 1, 100, cell);
    EXPECT_EQ(row.x(), 90);
    EXPECT_EQ(row.height(), 28);
    // columnAt() takes a scene point and returns an index into the read, held within its bases.
    // Scene x 121 gives (121 - 90) / 9 = 3 after rounding down, while 0 and 2000 lie outside and
    // give the first index, 0, and the last, 7.
    EXPECT_EQ(row.columnAt(QPointF(0, 5)), 0) << "left of the first base";
    EXPECT_EQ(row.columnAt(QPointF(90 + 3 * 9 + 4, 5)), 3);
    EXPECT_EQ(row.columnAt(QPointF(2000, 5)), 7) << "right of the last base";
    // columnsRect() answers in the row's own coordinates, so the row's x of 90 is not part of it.
    // Columns [2, 4) begin at 2 * 9 = 18 and are 2 * 9 = 18 wide; an empty interval gives a null
    // rectangle.
    EXPECT_EQ(row.columnsRect(Interval(2, 4)), QRectF(18, 0, 18, 28));
    EXPECT_TRUE(row.columnsRect(Interval(2, 2)).isNull());
    // Scale 0 removes the confidence band, and the row shrinks from two lines to one at once,
    // without being rebuilt.
    row.setConfidenceScale(0);
    EXPECT_FALSE(row.hasConfidenceBars());
    EXPECT_EQ(row.height(), 14);

    struct Row {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        Qt::CursorShape shape;
    };
    // The same row item goes through the entries in turn, so each one also shows that the shape
    // set by the entry before it is replaced. Qt reports BitmapCursor for a cursor made from a
    // picture, which is what the row shows without a modifier.
    const Row rows[] = {
        {"alt", Qt::AltModifier, Qt::ForbiddenCursor},
        {"control", Qt::ControlModifier, Qt::OpenHandCursor},
        {"alt wins over control", Qt::AltModifier | Qt::ControlModifier, Qt::ForbiddenCursor},
        {"none", Qt::NoModifier, Qt::BitmapCursor},
    };
    for (const Row& entry : rows) {
        SCOPED_TRACE(entry.name);
        QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
        hover.setModifiers(entry.modifiers);
        row.updateCursor(&hover);
        EXPECT_EQ(row.cursor().shape(), entry.shape);
    }
}

// Renders a scene into an image of its own size.
QImage render(QGraphicsScene& scene)
{
    // One scene unit becomes one pixel. The callers' scenes start at (0, 0), so they can use scene
    // coordinates directly as pixel positions.
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Without the fill, places the scene leaves unpainted
    // could count as ink or spoil a comparison of two renderings.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The empty target rectangle makes Qt use the whole image, which has the size of the source
    // rectangle, so nothing is scaled.
    scene.render(&painter, QRectF(), scene.sceneRect());
    return image;
}

// True as soon as one pixel of the area is darker than middle grey. Pixels outside the image are
// skipped, so an area that lies wholly outside has no ink.
bool hasInk(const QImage& image, const QRect& area)
{
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence the inclusive
    // comparisons: a cell 9 wide at x 0 has right() == 8.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST(ContigScenesTest, RenderedRowsShowLettersOnlyWhereFragmentsHaveBases)
{
    OpenContig open({{"ACGTACGTAC", 0}, {"GTAC", 4}});
    const QFont font;
    const CellSize cell = cellSizeOf(font);
    // Scale 0 leaves out the confidence bars, so any ink found in a row has to come from letters.
    ContigFragmentsBasesScene bases(open.item.get(), 0, font);
    const QImage image = render(bases);
    // The column is counted from the start of the contig, not of the read. The second read has
    // four bases from column 4 on, so it fills columns 4 to 7; columns 2 and 9 of its row must
    // stay blank.
    const auto letterArea = [&](int row, int column) {
        const GraphicFragment* item = bases.fragmentItem(open.fragment(row));
        return QRect(int(column * cell.first), int(item->y()), int(cell.first), item->height());
    };
    EXPECT_TRUE(hasInk(image, letterArea(0, 0)));
    EXPECT_TRUE(hasInk(image, letterArea(0, 9)));
    EXPECT_FALSE(hasInk(image, letterArea(1, 2))) << "before the second read starts";
    EXPECT_TRUE(hasInk(image, letterArea(1, 4)));
    EXPECT_TRUE(hasInk(image, letterArea(1, 7)));
    EXPECT_FALSE(hasInk(image, letterArea(1, 9))) << "after the second read ends";

    ContigConsensusBasesScene consensus(open.item.get(), font);
    EXPECT_EQ(consensus.sceneRect(), QRectF(0, 0, 10 * cell.first, cell.second));
    const QImage consensusImage = render(consensus);
    EXPECT_TRUE(hasInk(consensusImage, QRect(int(9 * cell.first), 0, int(cell.first), int(cell.second))));
}

TEST(ContigScenesTest, ReferenceRowIsFramedAcrossTheWholeScene)
{
    OpenContig open({{"ACGTACGTACGTACGT", 0}, {"GTAC", 6}});
    // The reference is chosen before the scene is built, and the rendering is expected to show it
    // without a further update.
    open.contig->setReferenceSequence(*open.fragment(1));
    ContigFragmentsBasesScene bases(open.item.get(), 0, QFont());
    const QImage image = render(bases);
    const GraphicFragment* reference = bases.fragmentItem(open.fragment(1));
    // The reference read covers columns 6 to 9, yet its frame is looked for next to both edges of
    // the scene. That tells a frame as wide as the scene from one drawn around the read alone.
    const int top = int(reference->sceneBoundingRect().top());
    EXPECT_EQ(image.pixel(1, top), QColor(Qt::darkGray).rgb()) << "the frame reaches scene x 0";
    EXPECT_EQ(image.pixel(image.width() - 2, top), QColor(Qt::darkGray).rgb());
    const int otherTop = int(bases.fragmentItem(open.fragment(0))->sceneBoundingRect().top());
    EXPECT_NE(image.pixel(image.width() - 2, otherTop), QColor(Qt::darkGray).rgb()) << "other rows get no frame";
}

class ContigEditorWindowTest : public ::testing::Test {
protected:
    // The window is given the fixture's actions and path objects, and its callbacks write to the
    // fixture's members. It must therefore not outlive the fixture; tests hold it in a local
    // variable.
    std::unique_ptr<ContigEditorWindow> makeWindow(OpenContig& open)
    {
        return std::make_unique<ContigEditorWindow>(
            open.item, actions, paths, &root, [this](const AlignedFragmentProjectItemPtr& item) { opened.push_back(item); },
            [this](QCloseEvent*) { ++closes; });
    }

    RwQActions actions;
    PathSettings paths;
    ActivePathRoot root;
    // Collects what the window asks to have opened, in order, in place of opening further windows.
    std::vector<AlignedFragmentProjectItemPtr> opened;
    int closes = 0;
};

TEST_F(ContigEditorWindowTest, TitleActionsClipboardAndClose)
{
    OpenContig open({{"ACGTACGT", 0}, {"CGTACG", 1}, {"GTAC", 2}});
    auto window = makeWindow(open);
    EXPECT_EQ(window->windowTitle(), "c1 of 3");
    EXPECT_TRUE(window->isVisible());
    // The consensus view is fixed to the height of its single row plus two pixels, so it takes no
    // more room from the rows below.
    EXPECT_EQ(window->consensusRowView().height(), int(window->consensus().sceneRect().height() + 2.0));

    // The shared actions are enabled while a window is active and disabled by deactivated(). A
    // disabled QAction ignores trigger(), so the activation has to come before the triggers below.
    window->activated();
    EXPECT_TRUE(actions.OpenWindow.isEnabled());
    EXPECT_TRUE(actions.CopyRich.isEnabled());
    actions.OpenWindow.trigger();
    EXPECT_TRUE(opened.empty()) << "nothing selected, nothing opened";
    // Which read the action opens is decided by the selection in the name column, not by a
    // selection of bases. The callback receives the read's project item.
    window->names().fragmentItem(open.fragment(1))->setSelected(true);
    actions.OpenWindow.trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->fragment(), open.fragment(1));

    actions.CopyRich.trigger();
    EXPECT_EQ(QApplication::clipboard()->mimeData()->html(), QString::fromUtf8(open.item->htmlDescription().c_str()));
    window->deactivated();
    for (const RwQAction* action : {&actions.OpenWindow, &actions.GetInfo, &actions.CopyRich})
        EXPECT_FALSE(action->isEnabled());

    window->close();
    EXPECT_EQ(closes, 1);
}

// Reports a visited range as "name [begin, end)".
class RangeText : public ContigSelectionVisitor {
public:
    // Stays "nothing" unless bases of a read or columns are visited: whole reads and consensus
    // bases leave it as it is. It is never reset, so each reading of a selection takes a new
    // object.
    std::string seen = "nothing";
    void visitFragment(HXModel::Contig&, HXModel::Fragment&) override { }
    void visitFragments(HXModel::Contig&, const ContigSelection::FragmentSet&) override { }
    void visitSequenceBases(HXModel::Contig&, HXModel::Sequence&, const Interval&) override { }
    // The range counts from the read's own first base, unlike the one for columns, which counts
    // from the start of the contig.
    void visitFragmentBases(HXModel::Contig&, HXModel::Fragment& fragment, const Interval& range) override
    {
        seen = fragment.name() + " " + exclusiveString(range);
    }
    void visitColumns(HXModel::Contig&, const Interval& range) override { seen = "columns " + exclusiveString(range); }
    void visitNothing(HXModel::Contig&) override { }
};

TEST_F(ContigEditorWindowTest, PressingBasesPlacesAndExtendsTheSelection)
{
    OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}});
    auto window = makeWindow(open);
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    // From here on, clicks in the window change this selection object. The test holds it as well
    // and can read the result without asking the window.
    window->selectBasesInto(selection);
    window->resize(600, 300);
    // Runs the event loop for a moment so that the resize reaches the views. Mapping scene points
    // before that could give positions for the old geometry.
    QTest::qWait(10);
    ContigFragmentsView& view = window->basesRowsView();
    const CellSize cell = cellSizeOf(QFont());
    // Aims at the middle of a cell, half a column in, so that rounding can't move the click to a
    // neighbour. The result is in viewport coordinates, which is why the clicks are sent to the
    // viewport and not to the view.
    const auto pointAt = [&](int row, int column) {
        const GraphicFragment* item = window->bases().fragmentItem(open.fragment(row));
        return view.mapFromScene(QPointF((column + 0.5) * cell.first, item->y() + item->height() * 0.75));
    };
    const auto seen = [&] {
        RangeText text;
        selection->accept(text);
        return text.seen;
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(1, 5));
    EXPECT_EQ(seen(), "r2 [2, 3)") << "contig column 5 is the second read's base 2";
    // Shift keeps the base clicked before as the anchor. Column 9 is base 9 - 3 = 6 of the second
    // read, and the range takes in both ends: bases 2 to 6, written [2, 7).
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(1, 9));
    EXPECT_EQ(seen(), "r2 [2, 7)");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(0, 1));
    EXPECT_EQ(seen(), "r1 [1, 2)") << "another read starts a new range";
}

// Cells named by (row, contig column); row -1 is the consensus row.
using Cells = std::vector<std::pair<int, int>>;

TEST_F(ContigEditorWindowTest, SelectionIsShadedWhereverItLies)
{
    OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}});
    HXModel::Fragment* r1 = open.fragment(0);
    HXModel::Fragment* r2 = open.fragment(1);
    // Each case names cells that must turn darker and cells that must not. The second read starts
    // at column 3, so its bases 1 to 3 are columns 4 to 6. Cell (1, 2) lies before that read, yet
    // a selection of columns shades it, because columns cross the rows whether or not there are
    // bases.
    const struct {
        const char* name;
        boost::function<void(ContigSelection&)> select;
        Cells shaded;
        Cells plain;
    } cases[] = {
        {"nothing selected", [](ContigSelection& s) { s.clear(); }, {}, {{0, 0}, {1, 5}, {-1, 5}}},
        {"kind switched before a place is given", [&](ContigSelection& s) { s.toFragmentBases(r2); },
         {}, {{1, 2}, {1, 3}, {0, 0}}},
        {"one base of a read", [&](ContigSelection& s) { s.toFragmentBases(r2); s.setCaret(2); },
         {{1, 5}}, {{1, 4}, {1, 6}, {0, 5}, {-1, 5}}},
        {"a run of a read's bases", [&](ContigSelection& s) { s.toFragmentBases(r2); s.setCaret(1); s.extendTo(3); },
         {{1, 4}, {1, 5}, {1, 6}}, {{1, 3}, {1, 7}, {0, 5}}},
        {"columns run through every row and the consensus",
         [](ContigSelection& s) { s.toColumns(); s.setRange(Interval(2, 4)); },
         {{0, 2}, {0, 3}, {1, 2}, {1, 3}, {-1, 2}, {-1, 3}}, {{0, 4}, {1, 4}, {-1, 1}, {-1, 4}}},
        {"consensus bases", [&](ContigSelection& s) { s.toSequenceBases(open.contig); s.setRange(Interval(6, 7)); },
         {{-1, 6}}, {{-1, 5}, {0, 6}, {1, 6}}},
        {"whole rows", [&](ContigSelection& s) { s.toFragments(); s.setFragments({r1}); },
         {{0, 0}, {0, 7}}, {{1, 5}, {-1, 0}}},
    };

    auto window = makeWindow(open);
    const CellSize cell = cellSizeOf(QFont());
    // A cell's top left corner, clear of its letter and confidence bar.
    const auto corner = [&](int row, int column) {
        const double top = row < 0 ? 0.0 : window->bases().fragmentItem(open.fragment(row))->y();
        return QPoint(int(column * cell.first) + 1, int(top) + 1);
    };
    // Taken before a selection reaches the window, as the unshaded state to compare with. The
    // cases change no bases, so one pair of pictures serves them all.
    const QImage plainRows = render(window->bases());
    const QImage plainConsensus = render(window->consensus());
    // Compares a pixel with the same pixel of the unshaded picture and asks for it to be strictly
    // darker, so the test doesn't depend on the colours in use. Consensus cells are looked up in
    // the consensus pictures.
    const auto looksShaded = [&](const QImage& rows, const QImage& consensus, int row, int column) {
        const QPoint at = corner(row, column);
        const QImage& now = row < 0 ? consensus : rows;
        const QImage& before = row < 0 ? plainConsensus : plainRows;
        return qGray(now.pixel(at)) < qGray(before.pixel(at));
    };

    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case hands the same window a new selection, so shade left over from the case before
        // would show up in the plain cells.
        const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
        window->selectBasesInto(selection);
        entry.select(*selection);
        const QImage rows = render(window->bases());
        const QImage consensus = render(window->consensus());
        for (const auto& [row, column] : entry.shaded)
            EXPECT_TRUE(looksShaded(rows, consensus, row, column)) << "row " << row << " column " << column;
        for (const auto& [row, column] : entry.plain)
            EXPECT_FALSE(looksShaded(rows, consensus, row, column)) << "row " << row << " column " << column;
    }
}

TEST_F(ContigEditorWindowTest, SelectionMadeBeforeTheWindowOpensIsShadedAtOnce)
{
    OpenContig open({{"ACGTACGT", 0}});
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    selection->toColumns();
    selection->setRange(Interval(1, 3));
    auto window = makeWindow(open);
    // The range was set before the window knew the selection, so no later change will announce it.
    // The shade has to be worked out during this call. Columns [1, 3) start one cell in and are
    // two cells wide, in the rows and in the consensus alike.
    window->selectBasesInto(selection);
    const CellSize cell = cellSizeOf(QFont());
    ASSERT_EQ(window->bases().selectionShade().areas().size(), 1u);
    EXPECT_EQ(window->bases().selectionShade().areas()[0].left(), cell.first);
    EXPECT_EQ(window->bases().selectionShade().areas()[0].width(), 2 * cell.first);
    ASSERT_EQ(window->consensus().selectionShade().areas().size(), 1u);
}

TEST_F(ContigEditorWindowTest, OpenWindowFollowsEditsOrderAndRemovalsOfItsContig)
{
    OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}});
    // Both reads are held by pointer because the sort below swaps their indices.
    HXModel::Fragment* r1 = open.fragment(0);
    HXModel::Fragment* r2 = open.fragment(1);
    auto window = makeWindow(open);
    const double cellWidth = cellSizeOf(QFont()).first;
    const auto widthOf = [&](HXModel::Fragment* fragment) {
        return window->bases().fragmentItem(fragment)->boundingRect().width();
    };
    const auto rowTop = [&](ContigFragmentsScene& scene, HXModel::Fragment* fragment) {
        return scene.fragmentItem(fragment)->y();
    };
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    window->selectBasesInto(selection);
    selection->toFragmentBases(r2);
    selection->setCaret(0);

    // The interval names the new columns 2, 3 and 4, so three gaps go in at column 2. They fall
    // inside the first read, which grows from 8 to 11 cells, and before the second, which must
    // only move. The returned function takes the edit back.
    const ContigProjectItem::UndoAction undo = open.item->insertGaps(HXModel::ContigInsertionInterval(Interval(2, 5)));
    EXPECT_EQ(widthOf(r1), 11 * cellWidth) << "three gaps inside the first read";
    EXPECT_EQ(window->consensus().sceneRect().width(), double(open.contig->size()) * cellWidth);
    EXPECT_EQ(window->bases().sceneRect().width(), double(open.contig->size()) * cellWidth);
    EXPECT_EQ(window->bases().fragmentItem(r2)->x(), r2->contigOffset() * cellWidth);
    ASSERT_EQ(window->bases().selectionShade().areas().size(), 1u);
    EXPECT_EQ(window->bases().selectionShade().areas()[0].left(), r2->contigOffset() * cellWidth)
        << "the shade moves with the read";
    undo();
    EXPECT_EQ(widthOf(r1), 8 * cellWidth);
    // The contig ends with the second read again, at column 3 + 8 = 11.
    EXPECT_EQ(window->consensus().sceneRect().width(), 11 * cellWidth) << "the consensus row narrows again";

    // Edits leave rows where they stand; the tops to compare with are those a restack gives.
    window->layoutRows();
    // Rows start at 1 when a scene is built and at 2 after a restack. Tops taken before the call
    // above would be one pixel off from those after the sort.
    const double firstTop = rowTop(window->bases(), r1);
    const double secondTop = rowTop(window->bases(), r2);
    // Descending names put r2 before r1, the reverse of the present order, so both rows have to
    // change places.
    open.item->sortFragments([](const AlignedFragmentProjectItemPtr& a, const AlignedFragmentProjectItemPtr& b) {
        return a->fragment()->name() > b->fragment()->name();
    });
    EXPECT_EQ(rowTop(window->bases(), r2), firstTop);
    EXPECT_EQ(rowTop(window->names(), r2), firstTop) << "names restack with their rows";
    EXPECT_GT(rowTop(window->bases(), r1), secondTop - 1);

    // The item is looked up while the read is still in the contig, since removal works on project
    // items and not on fragments.
    const AlignedProjectItems gone = {open.item->itemFor(r2)};
    open.item->removeSequences(gone);
    EXPECT_EQ(window->windowTitle(), "c1 of 1");
    EXPECT_EQ(window->names().items().size(), 1);
    EXPECT_EQ(window->bases().items().size(), 1);
    EXPECT_EQ(rowTop(window->bases(), r1), firstTop) << "the remaining row moves up";
    EXPECT_TRUE(window->bases().selectionShade().areas().empty()) << "no shade for a read that left";
    // The read left the contig with the removal, so it is freed here, once the last checks on the
    // window are done.
    delete r2;
}

TEST_F(ContigEditorWindowTest, EmptyContigStillShowsItsConsensusRow)
{
    OpenContig open({}, "lonely");
    auto window = makeWindow(open);
    EXPECT_EQ(window->windowTitle(), "lonely of 0");
    EXPECT_EQ(window->names().items().size(), 0);
    EXPECT_EQ(window->bases().items().size(), 0);
    // The consensus row is an item of its own and doesn't depend on reads, so it is there even for
    // a contig that has none.
    EXPECT_EQ(window->consensus().items().size(), 1);
}

TEST_F(ContigEditorWindowTest, SharedScrollBarsMoveNamesWithRowsAndRowsWithConsensus)
{
    // Sixty reads of 300 bases, each three columns further right, reach to column 59 * 3 + 300 =
    // 477. That is more than the small window can show in either direction, so both scroll bars
    // get a range large enough for the values set below.
    std::vector<std::pair<std::string, int>> reads;
    for (int index = 0; index < 60; ++index)
        reads.emplace_back(std::string(300, "ACGT"[index % 4]), index * 3);
    OpenContig open(reads);
    auto window = makeWindow(open);
    window->resize(500, 400);
    QTest::qWait(10);
    QScrollBar* vertical = window->basesRowsView().verticalScrollBar();
    QScrollBar* horizontal = window->basesRowsView().horizontalScrollBar();
    // Compares the addresses of the scroll bars: the views share one object in each direction.
    // Moving it moves both views, with no signals that could let them drift apart.
    EXPECT_EQ(window->namesView().verticalScrollBar(), vertical);
    EXPECT_EQ(window->consensusRowView().horizontalScrollBar(), horizontal);
    ASSERT_GT(vertical->maximum(), 100);
    ASSERT_GT(horizontal->maximum(), 100);
    vertical->setValue(100);
    horizontal->setValue(150);
    EXPECT_EQ(window->namesView().mapToScene(0, 0).y(), window->basesRowsView().mapToScene(0, 0).y());
    EXPECT_EQ(window->consensusRowView().mapToScene(0, 0).x(), window->basesRowsView().mapToScene(0, 0).x());

    // A left drag held right of the view scrolls it horizontally, never vertically.
    ContigFragmentsView& view = window->basesRowsView();
    const int verticalBefore = vertical->value();
    const int horizontalBefore = horizontal->value();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The pointer lies beyond both the right and the lower edge, so the unchanged vertical value
    // shows that the downward part is ignored. A move event has no button of its own; the held
    // left button is passed in the buttons argument.
    QMouseEvent drag(QEvent::MouseMove, QPointF(view.viewport()->width() + 20, view.viewport()->height() + 20),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drag);
    // The scrolling is driven by a timer, so the event loop has to run for a while with the button
    // held before the value can change.
    QTest::qWait(150);
    EXPECT_GT(horizontal->value(), horizontalBefore);
    EXPECT_EQ(vertical->value(), verticalBefore);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Checked without running the event loop in between, so the release handler itself must have
    // stopped the timer.
    EXPECT_FALSE(view.autoScrollTimer.isActive()) << "release stops the timer at once";

    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(view.autoScrollTimer.isActive()) << "a right press does not start scrolling";
}

// Shares are taken over the reads that cover the column, with gaps and ambiguity codes counted in.
// Column 3 holds T, a gap, G and T, which gives 50, 25 and 25 percent. The position shown is the
// column plus one. Where no read covers the column, the shares are 0 and not the result of a
// division by zero.
TEST(DataInspectorTest, CountsTheBasesOfOneColumn)
{
    OpenContig open({{"ACGTN", 0}, {"CC-T", 1}, {"GGGG", 1}, {"TTTT", 3}});
    struct Row {
        const char* name;
        int column;
        std::string text;
    };
    const Row rows[] = {
        {"one read", 0, "Contig: c1\nPosition: 1\nA: %(100) #(1)\nG: %(0) #(0)\nC: %(0) #(0)\nT: %(0) #(0)\n"
                        "Gaps: %(0) #(0)\nAmb.: %(0) #(0)"},
        {"thirds", 1, "Contig: c1\nPosition: 2\nA: %(0) #(0)\nG: %(33.3333) #(1)\nC: %(66.6667) #(2)\nT: %(0) #(0)\n"
                      "Gaps: %(0) #(0)\nAmb.: %(0) #(0)"},
        {"gap", 3, "Contig: c1\nPosition: 4\nA: %(0) #(0)\nG: %(25) #(1)\nC: %(0) #(0)\nT: %(50) #(2)\n"
                   "Gaps: %(25) #(1)\nAmb.: %(0) #(0)"},
        {"ambiguity", 4, "Contig: c1\nPosition: 5\nA: %(0) #(0)\nG: %(25) #(1)\nC: %(0) #(0)\nT: %(50) #(2)\n"
                         "Gaps: %(0) #(0)\nAmb.: %(25) #(1)"},
        {"beyond every read", 40, "Contig: c1\nPosition: 41\nA: %(0) #(0)\nG: %(0) #(0)\nC: %(0) #(0)\n"
                                  "T: %(0) #(0)\nGaps: %(0) #(0)\nAmb.: %(0) #(0)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrequencyHistogramWidget widget("c1", frequencyHistogramAt(*open.contig, row.column), {});
        EXPECT_EQ(widget.text().toStdString(), row.text);
    }
}

TEST(DataInspectorTest, SortButtonRunsTheSortAndClosingIsHeard)
{
    OpenContig open({{"ACGT", 0}});
    // The counters are captured by reference, so they are declared before the dialog and outlive
    // it.
    int sorts = 0;
    int closes = 0;
    DataInspectorDialog dialog("c1", FrequencyHistogramData(), nullptr, [&](QCloseEvent*) { ++closes; },
                               [&] { ++sorts; });
    EXPECT_EQ(dialog.windowTitle(), "Inspecting : Contig c1");
    EXPECT_TRUE(dialog.windowFlags() & Qt::Tool);
    QTest::mouseClick(&dialog.histogram().sortButton(), Qt::LeftButton);
    EXPECT_EQ(sorts, 1);
    dialog.close();
    EXPECT_EQ(closes, 1);
}

// Keys as a user types them into the base rows: a key name per entry, "shift+" in front for Shift;
// anything else is typed as text.
void typeKeys(QWidget& view, const std::vector<std::string>& keys)
{
    // Names are looked up after the prefixes have been cut off, so "shift+left" ends up at "left".
    static const std::map<std::string, Qt::Key> named = {
        {"left", Qt::Key_Left},   {"right", Qt::Key_Right},   {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},   {"home", Qt::Key_Home},     {"end", Qt::Key_End},
        {"escape", Qt::Key_Escape}, {"delete", Qt::Key_Delete}, {"backspace", Qt::Key_Backspace},
    };
    // Each key is a copy because its prefix is cut off below.
    for (std::string key : keys) {
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        // The prefixes are tried once each, Shift first. "shift+ctrl+left" is therefore
        // understood, while "ctrl+shift+left" would leave "shift+left" behind, which is no key
        // name and would be typed as the letter s.
        for (const auto& [prefix, modifier] : {std::pair<std::string, Qt::KeyboardModifier> {"shift+", Qt::ShiftModifier},
                                               {"ctrl+", Qt::ControlModifier}})
            if (key.rfind(prefix, 0) == 0) {
                modifiers |= modifier;
                key = key.substr(prefix.size());
            }
        // An entry that isn't a key name sends its first character only, so text has to be given
        // one character per entry.
        if (const auto found = named.find(key); found != named.end())
            QTest::keyClick(&view, found->second, modifiers);
        else
            QTest::keyClick(&view, key[0], modifiers);
    }
}

// The second read starts at column 3, which explains the moves between rows. Up from its base 2,
// column 5, reaches base 5 of the first read. Down from base 1 of the first read, column 1, lies
// before the second read and is held at its base 0. Shift keeps the anchor base inside the range:
// from base 2, one step right and two left give [1, 3).
TEST_F(ContigEditorWindowTest, KeysMoveAndExtendTheCaret)
{
    const struct {
        const char* name;
        boost::function<void(ContigSelection&, HXModel::Fragment& r1, HXModel::Fragment& r2)> start;
        std::vector<std::string> keys;
        std::string selected;
    } cases[] = {
        {"right", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); }, {"right"}, "r2 [3, 4)"},
        {"left", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); }, {"left"}, "r2 [1, 2)"},
        {"left at the first base", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(0); },
         {"left", "left"}, "r2 [0, 1)"},
        {"right at the last base", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(6); },
         {"right", "right", "right"}, "r2 [7, 8)"},
        {"shift extends right", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); },
         {"shift+right", "shift+right"}, "r2 [2, 5)"},
        {"shift back shrinks", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); },
         {"shift+right", "shift+right", "shift+left"}, "r2 [2, 4)"},
        {"shift extends left past the anchor", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); },
         {"shift+right", "shift+left", "shift+left"}, "r2 [1, 3)"},
        {"left from a run goes to its start",
         [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setRange(Interval(2, 5)); }, {"left"}, "r2 [2, 3)"},
        {"right from a run goes to its end",
         [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setRange(Interval(2, 5)); }, {"right"}, "r2 [4, 5)"},
        {"home and end", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); }, {"end"}, "r2 [7, 8)"},
        {"home", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); }, {"home"}, "r2 [0, 1)"},
        {"shift end", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); }, {"shift+end"}, "r2 [2, 8)"},
        {"a read switched to without a place", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); },
         {"right"}, "r2 [0, 1)"},
        {"up keeps the contig column", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); },
         {"up"}, "r1 [5, 6)"},
        {"down stays within the read below",
         [](auto& s, auto& r1, auto&) { s.toFragmentBases(&r1); s.setCaret(1); }, {"down"}, "r2 [0, 1)"},
        {"down at the last row", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); },
         {"down"}, "r2 [2, 3)"},
        {"columns", [](auto& s, auto&, auto&) { s.toColumns(); s.setCaret(3); }, {"shift+right", "shift+right"},
         "columns [3, 6)"},
        {"escape", [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); }, {"escape"}, "nothing"},
        {"command chords are left to the shortcuts",
         [](auto& s, auto&, auto& r2) { s.toFragmentBases(&r2); s.setCaret(2); }, {"ctrl+right"}, "r2 [2, 3)"},
        {"nothing selected", [](auto&, auto&, auto&) { }, {"right", "down"}, "nothing"},
    };
    // One contig and one window serve all cases because moving the caret must not edit; the check
    // after the loop confirms it. The selection is new for each case.
    OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}});
    auto window = makeWindow(open);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
        window->selectBasesInto(selection);
        entry.start(*selection, *open.fragment(0), *open.fragment(1));
        typeKeys(window->basesRowsView(), entry.keys);
        RangeText text;
        selection->accept(text);
        EXPECT_EQ(text.seen, entry.selected);
    }
    EXPECT_EQ(lettersOf(*open.fragment(0)) + " " + lettersOf(*open.fragment(1)), "ACGTACGT CGTACGTA")
        << "moving edits nothing";
}

// All cases start from CGTACGTA. Typing puts one base in place of the selected ones and moves the
// caret behind it: G over [2, 5) gives CG + G + GTA with the caret at 3. Delete and Backspace both
// remove the selected bases themselves and differ in where the caret lands: after base 2 is
// removed it is at 2 or at 1. Letters that are no base change nothing.
TEST_F(ContigEditorWindowTest, TypingReplacesAndDeleteRemovesTheSelectedBases)
{
    const struct {
        const char* name;
        boost::function<void(ContigSelection&)> select;
        std::vector<std::string> keys;
        std::string letters;
        std::string selected;
    } cases[] = {
        {"a base over the caret", [](auto& s) { s.setCaret(2); }, {"a"}, "CGAACGTA", "r2 [3, 4)"},
        {"bases typed one after another", [](auto& s) { s.setCaret(2); }, {"A", "t", "y"}, "CGATYGTA", "r2 [5, 6)"},
        {"a gap", [](auto& s) { s.setCaret(2); }, {"-"}, "CG-ACGTA", "r2 [3, 4)"},
        {"a colon is a gap too", [](auto& s) { s.setCaret(1); }, {":"}, "C-TACGTA", "r2 [2, 3)"},
        {"U is read as T", [](auto& s) { s.setCaret(0); }, {"u"}, "TGTACGTA", "r2 [1, 2)"},
        {"an ambiguity code", [](auto& s) { s.setCaret(2); }, {"n"}, "CGNACGTA", "r2 [3, 4)"},
        {"the last base keeps the caret", [](auto& s) { s.setCaret(7); }, {"g"}, "CGTACGTG", "r2 [7, 8)"},
        {"a letter that is no base", [](auto& s) { s.setCaret(2); }, {"x", "1"}, "CGTACGTA", "r2 [2, 3)"},
        {"a run becomes the one base typed", [](auto& s) { s.setRange(Interval(2, 5)); }, {"g"}, "CGGGTA", "r2 [3, 4)"},
        {"delete", [](auto& s) { s.setCaret(2); }, {"delete"}, "CGACGTA", "r2 [2, 3)"},
        {"backspace", [](auto& s) { s.setCaret(2); }, {"backspace"}, "CGACGTA", "r2 [1, 2)"},
        {"backspace at the first base", [](auto& s) { s.setCaret(0); }, {"backspace"}, "GTACGTA", "r2 [0, 1)"},
        {"delete a run", [](auto& s) { s.setRange(Interval(2, 5)); }, {"delete"}, "CGGTA", "r2 [2, 3)"},
        {"delete the last base", [](auto& s) { s.setCaret(7); }, {"delete"}, "CGTACGT", "r2 [6, 7)"},
        {"delete every base", [](auto& s) { s.setRange(Interval(0, 8)); }, {"delete"}, "", "nothing"},
        {"extend, then type", [](auto& s) { s.setCaret(1); }, {"shift+right", "c"}, "CCACGTA", "r2 [2, 3)"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // These cases edit the reads, so each one gets its own contig and window.
        OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}});
        auto window = makeWindow(open);
        const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
        window->selectBasesInto(selection);
        // The kind of selection is set first, as the cases give only a place or a range within the
        // read.
        selection->toFragmentBases(open.fragment(1));
        entry.select(*selection);
        typeKeys(window->basesRowsView(), entry.keys);
        EXPECT_EQ(lettersOf(*open.fragment(1)), entry.letters);
        EXPECT_EQ(lettersOf(*open.fragment(0)), "ACGTACGT") << "the other read is untouched";
        RangeText text;
        selection->accept(text);
        EXPECT_EQ(text.seen, entry.selected);
        // The views follow: the row is as wide as the read, the consensus as the contig.
        const double cellWidth = cellSizeOf(QFont()).first;
        // An emptied read keeps its place in the contig and its row, which is then 0 wide, so this
        // also holds for the case that deletes every base.
        EXPECT_EQ(window->bases().fragmentItem(open.fragment(1))->boundingRect().width(),
                  double(open.fragment(1)->size()) * cellWidth);
        EXPECT_EQ(window->consensus().sceneRect().width(), double(open.contig->size()) * cellWidth);
    }
}

TEST_F(ContigEditorWindowTest, TypingOverTheConsensusOrColumnsEditsNothing)
{
    OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}});
    auto window = makeWindow(open);
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    window->selectBasesInto(selection);
    const std::string consensusBefore = lettersOf(*open.contig);
    // The three selections aren't bases of one read: consensus bases, a column, and a whole read.
    // Editing keys must leave the letters alone for each of them, even though the last one does
    // name a read.
    for (const auto& select : std::vector<boost::function<void()>> {
             [&] { selection->toSequenceBases(open.contig); selection->setCaret(4); },
             [&] { selection->toColumns(); selection->setCaret(4); },
             [&] { selection->toFragments(); selection->setFragments({open.fragment(1)}); },
         }) {
        select();
        typeKeys(window->basesRowsView(), {"a", "delete", "backspace", "-"});
        EXPECT_EQ(lettersOf(*open.contig), consensusBefore);
        EXPECT_EQ(lettersOf(*open.fragment(0)) + " " + lettersOf(*open.fragment(1)), "ACGTACGT CGTACGTA");
    }
}

TEST_F(ContigEditorWindowTest, TheCaretIsScrolledIntoSight)
{
    // At 400 bases the read is far wider than the window, so its first and last base can't be in
    // sight together.
    OpenContig open({{std::string(400, 'A'), 0}});
    auto window = makeWindow(open);
    window->resize(400, 200);
    QTest::qWait(10);
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    window->selectBasesInto(selection);
    selection->toFragmentBases(open.fragment(0));
    selection->setCaret(0);
    QScrollBar* horizontal = window->basesRowsView().horizontalScrollBar();
    ASSERT_GT(horizontal->maximum(), 0);
    EXPECT_EQ(horizontal->value(), 0);
    typeKeys(window->basesRowsView(), {"end"});
    // The last base touches the right edge of the scene, so bringing it into sight means scrolling
    // as far as possible.
    EXPECT_EQ(horizontal->value(), horizontal->maximum());
    typeKeys(window->basesRowsView(), {"home"});
    EXPECT_EQ(horizontal->value(), 0);
}

// Reads added to a contig while its editor was open showed up only after the editor was closed
// and opened again.
TEST_F(ContigEditorWindowTest, ReadsAddedWhileOpenGetRowsAtOnce)
{
    OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}});
    HXModel::Fragment* r1 = open.fragment(0);
    auto window = makeWindow(open);
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    window->selectBasesInto(selection);
    selection->toFragmentBases(r1);
    selection->setCaret(0);
    const double cellWidth = cellSizeOf(QFont()).first;

    // The long name is set before the read is added, so that the name column has to widen for it
    // when the row appears.
    auto* r3 = new HXModel::Fragment("TTTTACGTACGTACGTAC", true, 0, false);
    r3->setName("a much longer read name than the others", true);
    // An offset of -2 puts the read two columns before the present start. Columns can't be
    // negative, so the contig is renumbered: the new read starts at 0, the first read moves from 0
    // to 2 and the second from 3 to 5.
    open.item->addSequences({{r3, -2}});
    EXPECT_EQ(window->windowTitle(), "c1 of 3");
    ASSERT_EQ(window->bases().items().size(), 3);
    ASSERT_EQ(window->names().items().size(), 3);
    const GraphicFragment* row = window->bases().fragmentItem(r3);
    const GraphicFragment* name = window->names().fragmentItem(r3);
    ASSERT_TRUE(row && name);
    EXPECT_GT(row->y(), window->bases().fragmentItem(open.fragment(1))->y()) << "below the present rows";
    EXPECT_EQ(name->y(), row->y());
    EXPECT_EQ(row->boundingRect().width(), 18 * cellWidth);
    EXPECT_EQ(row->x(), 0);
    EXPECT_EQ(window->bases().fragmentItem(r1)->x(), 2 * cellWidth) << "the present reads move right";
    EXPECT_EQ(window->consensus().sceneRect().width(), double(open.contig->size()) * cellWidth);
    EXPECT_GE(window->bases().sceneRect().bottom(), row->sceneBoundingRect().bottom());
    EXPECT_GE(window->names().sceneRect().width(), name->boundingRect().width()) << "the name column fits the name";
    ASSERT_EQ(window->bases().selectionShade().areas().size(), 1u);
    EXPECT_EQ(window->bases().selectionShade().areas()[0].left(), 2 * cellWidth) << "the shade moves with its read";

    // The new row takes part like the others.
    typeKeys(window->basesRowsView(), {"down", "down"});
    RangeText text;
    selection->accept(text);
    EXPECT_EQ(text.seen, "a much longer read name than the others [5, 6)");

    // A restack (here after a sort) once sized the name column to the contig's length.
    const double namesWidth = window->names().sceneRect().width();
    // Puts 198 gaps in at column 2 to make the contig wider than the name column. If the two were
    // as wide as each other, a mix-up of the widths would go unseen; the assertion makes sure of
    // the difference.
    open.item->insertGaps(HXModel::ContigInsertionInterval(Interval(2, 200)));
    ASSERT_GT(window->bases().sceneRect().width(), namesWidth);
    open.item->sortFragments([](const AlignedFragmentProjectItemPtr& a, const AlignedFragmentProjectItemPtr& b) {
        return a->fragment()->name() < b->fragment()->name();
    });
    EXPECT_EQ(window->names().sceneRect().width(), namesWidth) << "the name column keeps its width";
}

// What a scene reports as changed between two turns of the event loop: its update rectangles
// joined, in scene coordinates.
struct ChangedArea {
    explicit ChangedArea(QGraphicsScene& scene)
    {
        // The lambda keeps the address of this object, so it has to stay where it was created
        // while the scene reports changes.
        QObject::connect(&scene, &QGraphicsScene::changed, [this](const QList<QRectF>& rects) {
            for (const QRectF& rect : rects)
                area |= rect;
        });
    }
    // Starts as a null rectangle. Joined with the first reported one it becomes that rectangle,
    // and it stays empty if the scene reports nothing.
    QRectF area;
};

// A base typed over another changes one column: with 10^5 reads, refreshing and redrawing every row
// after it cost most of a keystroke.
TEST_F(ContigEditorWindowTest, ATypedBaseRedrawsItsColumnsAlone)
{
    OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}, {"GGGGTTTT", 12}});
    auto window = makeWindow(open);
    window->resize(800, 300);
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    window->selectBasesInto(selection);
    selection->toFragmentBases(open.fragment(1));
    selection->setCaret(2);
    // Delivers the updates left over from opening, resizing and selecting. If they arrived after
    // the listeners below were connected, they would count as drawn by the keystroke.
    QCoreApplication::processEvents();
    const double cellWidth = cellSizeOf(QFont()).first;

    ChangedArea bases(window->bases());
    ChangedArea consensus(window->consensus());
    typeKeys(window->basesRowsView(), {"a"});
    // A scene gathers its updates and reports them when the event loop runs, so the areas are
    // still empty before this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(lettersOf(*open.fragment(1)), "CGAACGTA");
    // Column 5 was typed over; the caret moved on to column 6.
    const GraphicFragment* row = window->bases().fragmentItem(open.fragment(1));
    // The strip is column 5 over a great height, cut down to the read's row: base 2 of a read that
    // starts at column 3.
    EXPECT_TRUE(bases.area.contains(row->sceneBoundingRect().intersected(QRectF(5 * cellWidth, 0, cellWidth, 1e6))))
        << "the typed base is redrawn";
    EXPECT_GE(bases.area.left(), 5 * cellWidth);
    // The shade leaves column 5 and appears on column 6, so the rows may be redrawn up to 7 cells.
    // The consensus shows no shade for a read's bases and must stop at 6.
    EXPECT_LE(bases.area.right(), 7 * cellWidth) << "nothing right of the caret is redrawn";
    EXPECT_GE(consensus.area.left(), 5 * cellWidth);
    EXPECT_LE(consensus.area.right(), 6 * cellWidth);
    EXPECT_FALSE(consensus.area.isEmpty()) << "the consensus of the column is redrawn";
}

// An edit announced for some columns still brings the rows across them up to date, and every row
// when it changed the contig's length after all.
TEST_F(ContigEditorWindowTest, AnEditOfColumnsRefreshesTheRowsItChanged)
{
    // An A built from its index in the IUPAC table, used to fill the insertions below.
    const HXModel::Base adenine(HXModel::BaseCode(IUPAC::IndexFromFnc()('A')));
    // The contig is 12 + 8 = 20 columns long. One base more in the first read makes that read 9
    // long and stays within the 20, while four more in the last read, put in before its base 7,
    // stretch the contig to 24.
    const struct {
        const char* name;
        int read;
        int index;
        int insertedBases;
    } cases[] = {
        {"a read across the columns grows, the contig keeps its length", 0, 1, 1},
        {"the last read grows the contig", 2, 7, 4},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        OpenContig open({{"ACGTACGT", 0}, {"CGTACGTA", 3}, {"GGGGTTTT", 12}});
        auto window = makeWindow(open);
        const std::size_t lengthBefore = open.contig->size();
        HXModel::Fragment* read = open.fragment(entry.read);
        const int column = read->contigOffset() + entry.index;
        // The edit announces a single column, though the reads change length. For the last read
        // that column is 12 + 7 = 19, so the rows have to be measured again beyond what was
        // announced.
        open.item->editColumns(
            [&] { read->insertBases(entry.index, std::vector<HXModel::Base>(std::size_t(entry.insertedBases), adenine)); },
            Interval(column, column + 1));
        const double cellWidth = cellSizeOf(QFont()).first;
        // Checks the rows that weren't edited as well, as they must keep widths that match their
        // reads.
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(window->bases().fragmentItem(open.fragment(index))->boundingRect().width(),
                      double(open.fragment(index)->size()) * cellWidth)
                << "row " << index;
        EXPECT_EQ(window->bases().sceneRect().width(), double(open.contig->size()) * cellWidth);
        EXPECT_EQ(window->consensus().sceneRect().width(), double(open.contig->size()) * cellWidth);
        // Guards the table itself: the length must change in the case of the last read and in no
        // other, or the two cases would test the same path.
        EXPECT_EQ(open.contig->size() != lengthBefore, entry.read == 2);
    }
}

// A step of a key's handling that fails is logged and the key counts as used: nothing leaves the
// handler into the event loop, where it would end the program with the project unsaved.
TEST_F(ContigEditorWindowTest, AFailureWhileHandlingAKeyStaysInsideTheHandler)
{
    RecordingAssertReporter::install();
    OpenContig open({{"ACGTACGT", 0}});
    auto window = makeWindow(open);
    // A read that joined the model behind the item's back has no row, which the window reports
    // when it looks for the row to scroll to.
    auto* stray = new HXModel::Fragment("ACGTAC", true, 2, false);
    // Adding the read to the contig directly bypasses the project item, which would otherwise have
    // had a row made for it. Letters and caret work as usual; looking up the row fails.
    open.contig->push_back(*stray, 2);
    const ContigSelectionPtr selection = ContigSelection::create(open.item.get());
    window->selectBasesInto(selection);
    selection->toFragmentBases(stray);
    selection->setCaret(0);
    // Switched over this late so that setting up the selection on a read without a row is merely
    // recorded. From here a failed assertion throws, and the exception would leave typeKeys() if
    // the key handler let it through.
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr); // failed assertions throw
    EXPECT_NO_THROW(typeKeys(window->basesRowsView(), {"right"}));
    // The reporter is shared by the whole process, so recording is switched on again before
    // anything else runs.
    RecordingAssertReporter::install();
    RangeText text;
    selection->accept(text);
    // The text begins with a space because the read was never given a name. The range [1, 2) shows
    // that the step from base 0 was made before the row was looked up, and that it isn't taken
    // back.
    EXPECT_EQ(text.seen, " [1, 2)") << "the caret moved before the failure";
}

} // namespace
