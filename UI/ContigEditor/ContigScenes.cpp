#include "UI/ContigEditor/ContigScenes.h"

#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Utilities/Assert.h"

#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <set>

CellSize cellSizeOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {double(int(metrics.horizontalAdvance(QLatin1Char('W')))), double(int(metrics.height()))};
}

ContigFragmentsScene::ContigFragmentsScene(ContigProjectItem* contig, int confidenceScale, const QFont& font)
    : contig(contig), confidenceScale(confidenceScale)
{
    setFont(font);
}

CellSize ContigFragmentsScene::cellSize() const { return cellSizeOf(font()); }

RowCursor ContigFragmentsScene::populate()
{
    RowCursor cursor;
    for (const AlignedFragmentProjectItemPtr& child : contig->items())
        cursor = addFragmentItem(cursor, child);
    setSceneHeight(cursor.bottom);
    return cursor;
}

void ContigFragmentsScene::addFragmentItems(const AlignedProjectItems& items)
{
    // Added reads join the end of the rows' order, so their rows go below the lowest present row
    // and the present rows stay put: restacking them all cost most of the time in a large contig.
    const std::set<AlignedFragmentProjectItemPtr> added(items.begin(), items.end());
    const AlignedProjectItems children = contig->items();
    int lowest = -1;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (added.count(*child))
            continue;
        if (const GraphicFragment* row = fragmentItem((*child)->fragment()))
            lowest = row->bottom();
        break;
    }
    const QRectF before = sceneRect();
    RowCursor cursor {int(before.width()), lowest};
    for (const AlignedFragmentProjectItemPtr& item : items)
        cursor = addFragmentItem(cursor, item);
    // A longer name widens the name column; the base rows' width follows the contig's length.
    setSceneRect(before.x(), before.y(), std::max(before.width(), double(cursor.widest)),
                 std::max(before.bottom(), double(cursor.bottom)) - before.y());
}

void ContigFragmentsScene::rebuild()
{
    clearFragmentItems();
    populate();
}

void ContigFragmentsScene::setSceneHeight(int height)
{
    setSceneRect(0, 0, cellSize().first * double(contig->size()), height);
}

int ContigFragmentsScene::layoutRows()
{
    // Moving rows one by one under the scene's tree index re-files each row in a tree whose
    // leaves hold thousands of rows: sorting 10^5 reads that way took 13 s of CPU. The rows
    // move with no index, and the index is built again once, on the next lookup.
    const ItemIndexMethod indexMethod = itemIndexMethod();
    setItemIndexMethod(QGraphicsScene::NoIndex);
    int y = 0;
    for (HXModel::Fragment* fragment : contig->fragments()) {
        GraphicFragment* row = fragmentItem(fragment);
        if (!row)
            continue;
        y += 2;
        row->setRowTop(y);
        y = row->bottom();
    }
    const QRectF kept = sceneRect();
    setItemIndexMethod(indexMethod);
    // A new index learns the scene's rectangle only from a change of it; without one it filed
    // every row as if the scene had no extent, and each repaint after a sort cost 50 ms more.
    setSceneRect(QRectF());
    setSceneRect(kept);
    setSceneHeight(int(kept.height()));
    return y;
}

ScrollFractions ContigFragmentsScene::autoScrollFractions(int) const { return {0.0f, 1.0f}; }

QGraphicsItem* ContigFragmentsScene::itemAt(const QPointF& point) { return QGraphicsScene::itemAt(point, QTransform()); }

QRectF ContigFragmentsScene::rowBand(const QRectF& exposed) const
{
    return QRectF(0, exposed.y(), sceneRect().width(), exposed.height());
}

QRectF ContigFragmentsScene::columnBand(const HXUtilities::Intervals::Interval& columns) const
{
    const double cellWidth = cellSize().first;
    const QRectF scene = sceneRect();
    return QRectF(columns.beginIndex() * cellWidth, scene.top(), (columns.endIndex() - columns.beginIndex()) * cellWidth,
                  scene.height());
}

namespace {

// The bookkeeping both fragment scenes share over their maps of rows. A row is built in place in
// its map node (items cannot be copied); a fragment that has a row already keeps it.
template <class Row>
Row* addRow(ContigFragmentsScene& scene, std::map<HXModel::Fragment*, Row>& rows, const RowCursor& previous,
            const AlignedFragmentProjectItemPtr& item, const char* nullText)
{
    if (!item) {
        HXASSERT(false, nullText);
        return nullptr;
    }
    const auto [entry, inserted]
        = rows.try_emplace(item->fragment(), item.get(), previous.bottom + 2, scene.scale(), scene.cellSize());
    HXASSERT(inserted, "Fragment not inserted!");
    if (!entry->second.scene())
        scene.addItem(&entry->second);
    return &entry->second;
}

template <class Row>
GraphicFragment* rowOf(std::map<HXModel::Fragment*, Row>& rows, HXModel::Fragment* fragment)
{
    const auto found = rows.find(fragment);
    if (found == rows.end()) {
        HXASSERT(false, "Fragment not in scene");
        return nullptr;
    }
    return &found->second;
}

template <class Row>
void removeRows(ContigFragmentsScene& scene, std::map<HXModel::Fragment*, Row>& rows,
                const std::set<HXModel::Fragment*>& fragments)
{
    for (HXModel::Fragment* fragment : fragments)
        rows.erase(fragment);
    const QRectF before = scene.sceneRect();
    const int bottom = scene.layoutRows();
    scene.setSceneRect(before.x(), before.y(), before.width(), bottom - before.y());
}

} // namespace

ContigFragmentsBasesScene::ContigFragmentsBasesScene(ContigProjectItem* contig, int confidenceScale, const QFont& font)
    : ContigFragmentsScene(contig, confidenceScale, font)
{
    populate();
}

ContigFragmentsBasesScene::~ContigFragmentsBasesScene()
{
    // Tearing down many rows must not maintain the index item by item.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    rows.clear();
}

RowCursor ContigFragmentsBasesScene::addFragmentItem(const RowCursor& previous, const AlignedFragmentProjectItemPtr& item)
{
    const GraphicFragmentBases* row = addRow(*this, rows, previous, item, "Null Fragment pointer not valid!");
    return row ? RowCursor {previous.widest, row->bottom()} : previous;
}

GraphicFragment* ContigFragmentsBasesScene::fragmentItem(HXModel::Fragment* fragment) { return rowOf(rows, fragment); }

void ContigFragmentsBasesScene::removeFragments(const std::set<HXModel::Fragment*>& fragments)
{
    removeRows(*this, rows, fragments);
}

void ContigFragmentsBasesScene::clearFragmentItems() { rows.clear(); }

void ContigFragmentsBasesScene::refreshRows()
{
    // One walk over the rows themselves: looking each fragment up in both scenes and restacking
    // them made a typed base cost the better part of a second in a contig of 10^5 reads.
    for (auto& [fragment, row] : rows) {
        row.refreshBaseCount();
        row.setRowTop(row.y());
    }
    setSceneHeight(int(sceneRect().height()));
}

void ContigFragmentsBasesScene::refreshColumns(const HXUtilities::Intervals::Interval& columns)
{
    if (columns.empty())
        return;
    const QRectF band = columnBand(columns);
    // Rows are the only items of this scene. A row that reaches the columns may have changed,
    // the others cannot have.
    forEachItemIn([](GraphicFragment* row) { static_cast<GraphicFragmentBases*>(row)->refreshBaseCount(); }, band,
                  Qt::IntersectsItemBoundingRect);
    invalidate(band, QGraphicsScene::AllLayers);
}

bool ContigFragmentsBasesScene::spansContig() const
{
    return sceneRect().width() == cellSize().first * double(contig->size());
}

void ContigFragmentsBasesScene::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawForeground(painter, rect);
    // Only reference rows draw here. Asking the index for every row across the contig's whole
    // width cost more than the rest of a repaint with 10^5 reads, so a contig without a reference
    // does not ask.
    if (contig->contig()->contigReferenceSequence()) {
        painter->save();
        painter->setPen(Qt::darkGray);
        const QRectF band = rowBand(rect);
        forEachItemIn([&](GraphicFragment* row) { row->paintForeground(painter, band); }, band,
                      Qt::IntersectsItemBoundingRect);
        painter->restore();
    }
    shade.paint(*painter, rect);
}

void ContigFragmentsBasesScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (baseClicked && event->button() == Qt::LeftButton) {
        // Rows are the only items of this scene.
        if (auto* row = static_cast<GraphicFragmentBases*>(itemAt(event->scenePos())))
            baseClicked(*row->item()->fragment(), row->columnAt(event->scenePos()),
                        event->modifiers() & Qt::ShiftModifier);
    }
    QGraphicsScene::mousePressEvent(event);
}

void ContigFragmentsBasesScene::keyPressEvent(QKeyEvent* event)
{
    if (keyPressed && keyPressed(*event)) {
        event->accept();
        return;
    }
    QGraphicsScene::keyPressEvent(event);
}

ContigFragmentsNameScene::ContigFragmentsNameScene(ContigProjectItem* contig, RwQActions& actions, const QFont& font)
    : ContigFragmentsScene(contig, 100, font), actions(&actions)
{
    RowCursor cursor;
    for (const AlignedFragmentProjectItemPtr& child : contig->items())
        cursor = addFragmentItem(cursor, child);
    setSceneRect(0, 0, cursor.widest, cursor.bottom);
}

ContigFragmentsNameScene::~ContigFragmentsNameScene()
{
    setItemIndexMethod(QGraphicsScene::NoIndex);
    rows.clear();
}

RowCursor ContigFragmentsNameScene::addFragmentItem(const RowCursor& previous, const AlignedFragmentProjectItemPtr& item)
{
    const GraphicFragmentName* row = addRow(*this, rows, previous, item, "Fragment pointer is null!");
    if (!row)
        return previous;
    return {std::max(previous.widest, int(row->boundingRect().width())), row->bottom()};
}

int ContigFragmentsNameScene::layoutRows()
{
    // The shared restacking sizes a scene to the contig's length, which is the base rows' width:
    // after every edit the name column grew or shrank with the contig.
    const QRectF before = sceneRect();
    const int bottom = ContigFragmentsScene::layoutRows();
    setSceneRect(before);
    return bottom;
}

GraphicFragment* ContigFragmentsNameScene::fragmentItem(HXModel::Fragment* fragment) { return rowOf(rows, fragment); }

void ContigFragmentsNameScene::removeFragments(const std::set<HXModel::Fragment*>& fragments)
{
    removeRows(*this, rows, fragments);
}

void ContigFragmentsNameScene::clearFragmentItems() { rows.clear(); }

std::vector<AlignedFragmentProjectItemPtr> ContigFragmentsNameScene::selectedFragments() const
{
    std::vector<AlignedFragmentProjectItemPtr> selected;
    for (const auto& [fragment, row] : rows)
        if (row.isSelected())
            selected.push_back(row.fragmentItem());
    return selected;
}

void ContigFragmentsNameScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) { event->ignore(); }

ContigConsensusBasesScene::ContigConsensusBasesScene(ContigProjectItem* contig, const QFont& font)
    : contig(contig), consensus(contig, cellSizeOf(font).first, cellSizeOf(font).second)
{
    addItem(&consensus);
}

ContigConsensusBasesScene::~ContigConsensusBasesScene() { removeItem(&consensus); }

void ContigConsensusBasesScene::updateBases()
{
    consensus.refreshSize();
    // Set rather than grown by the item, so the row also narrows when the contig does.
    setSceneRect(consensus.boundingRect());
    consensus.update();
}

void ContigConsensusBasesScene::refreshColumns(const HXUtilities::Intervals::Interval& columns)
{
    if (!columns.empty())
        invalidate(consensus.columnsRect(columns), QGraphicsScene::AllLayers);
}

void ContigConsensusBasesScene::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawForeground(painter, rect);
    shade.paint(*painter, rect);
}

void SelectionShade::set(QGraphicsScene& scene, std::vector<QRectF> areas)
{
    shaded.swap(areas);
    for (const std::vector<QRectF>* list : {&areas, &shaded})
        for (const QRectF& area : *list)
            scene.update(area);
}

void SelectionShade::paint(QPainter& painter, const QRectF& exposed) const
{
    for (const QRectF& area : shaded)
        if (area.intersects(exposed))
            painter.fillRect(area, colour());
}

ScrollFractions ContigConsensusBasesScene::autoScrollFractions(int) const { return {0.0f, 1.0f}; }

ContigFragmentsView::ContigFragmentsView(QGraphicsScene* scene) : AutoScrolling<QGraphicsView>(scene, nullptr)
{
    configure();
}

ContigFragmentsView::ContigFragmentsView(QWidget* parent) : AutoScrolling<QGraphicsView>(parent) { configure(); }

ContigFragmentsView::~ContigFragmentsView()
{
    // Nothing repaints while the scene and its rows are torn down.
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
}

void ContigFragmentsView::configure()
{
    lineHeight = int(QFontMetricsF(font()).height());
    setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setOptimizationFlags(contigViewPaintFlags);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setMouseTracking(true);
    centerOn(0, 0);
    scrollVertically = false;
    setDragMode(QGraphicsView::RubberBandDrag);
}

void ContigFragmentsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    verticalScrollBar()->setSingleStep(lineHeight);
}

void ContigFragmentsView::mousePressEvent(QMouseEvent* event)
{
    // A right press neither selects nor starts scrolling.
    if (event->buttons() & Qt::RightButton)
        return;
    if (event->buttons() & Qt::LeftButton)
        viewport()->setCursor(Qt::ClosedHandCursor);
    autoScrollTimer.start(tickMilliseconds);
    lastMousePos = event->localPos().toPoint();
    QGraphicsView::mousePressEvent(event);
    if (auto* fragments = dynamic_cast<ContigFragmentsScene*>(scene()))
        horizontalFractions = fragments->autoScrollFractions(width());
}

void ContigFragmentsView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        viewport()->setCursor(Qt::ArrowCursor);
    lastMousePos = event->localPos().toPoint();
    QGraphicsView::mouseMoveEvent(event);
}

void ContigFragmentsView::mouseReleaseEvent(QMouseEvent* event)
{
    horizontalFractions = verticalFractions = ScrollFractions();
    autoScrollTimer.stop();
    QGraphicsView::mouseReleaseEvent(event);
}
