/*
 * Places and paints the rows of the contig editor, drawing only the columns that a repaint
 * exposes. A paint call turns the exposed rectangle into a column interval with visibleColumns and
 * hands those bases to the painting functions of BasePainter. Row items point to their project
 * item without owning it and read its bases at every paint, but they cache what their bounding
 * rectangle depends on. A change to such a cached value has to be announced to the scene before it
 * is made.
 */
#include "UI/ContigEditor/GraphicItems.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "Model/Fragment.h"
#include "UI/ContigEditor/BasePainter.h"

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

using HXUtilities::Intervals::Interval;

Interval visibleColumns(const QRectF& exposed, double cellWidth, const Interval& extent)
{
    // With cells 9 wide and x from 20 to 35 exposed, left is 11 and right is 44, which gives
    // columns 1 to 4, that is Interval(1, 5). The extra cell on each side covers partly exposed
    // cells.
    const int left = int(exposed.x() - cellWidth);
    const int right = int(exposed.x() + exposed.width() + cellWidth);
    // Keeps the divisions below from dividing by zero when a cell is narrower than one pixel.
    const int width = std::max(1, int(cellWidth));
    const Interval columns = Interval::spanning(left / width, right / width);
    if (columns.empty() || extent.empty() || !columns.intersects(extent))
        return Interval(columns.beginIndex());
    return Interval(std::max(columns.beginIndex(), extent.beginIndex()),
                    std::min(columns.endIndex(), extent.endIndex()));
}

GraphicsItem::GraphicsItem(QGraphicsItem* parent) : QGraphicsItem(parent)
{
    // Without this flag Qt passes the whole bounding rectangle as exposedRect, and each repaint
    // would draw the full length of the row.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

void GraphicsItem::removeFromScene()
{
    // Called from the destructors of the row classes, while boundingRect() still resolves to the
    // row's own version; in the base class it is pure virtual. An item without a scene is left
    // alone.
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
}

GraphicFragment::GraphicFragment(AlignedFragmentProjectItem* item, double height, double y)
    : rowHeightValue(height), fragment(item)
{
    setToolTip(item->name());
    // The x of 0 is provisional: the derived constructors call setRowTop for their own x, which
    // this constructor cannot do because setRowTop is still pure virtual here.
    setPos(0, y);
}

void GraphicFragment::paintForeground(QPainter*, const QRectF&) { }

void GraphicFragment::setHeight(double height)
{
    // Has to precede the assignment, because the scene must look up the item under its old
    // rectangle before boundingRect() answers the new one.
    prepareGeometryChange();
    rowHeightValue = height;
}

AlignedFragmentProjectItemPtr GraphicFragment::fragmentItem() const
{
    return boost::static_pointer_cast<AlignedFragmentProjectItem>(fragment->shared_from_this());
}

GraphicConsensusBases::GraphicConsensusBases(ContigProjectItem* contig, double cellWidth, double cellHeight)
    : contig(contig), cellWidth(cellWidth), cellHeight(cellHeight)
{
    setToolTip(contig->name());
    setPos(0, 0);
}

QRectF GraphicConsensusBases::boundingRect() const
{
    return QRectF(0, 0, double(std::uint64_t(contig->size())) * cellWidth, cellHeight);
}

QRectF GraphicConsensusBases::columnsRect(const Interval& columns) const
{
    // The end index is exclusive: columns 2 to 4, Interval(2, 5), with cells 9 wide give x 18 and
    // width 27.
    return QRectF(columns.beginIndex() * cellWidth, 0, (columns.endIndex() - columns.beginIndex()) * cellWidth,
                  cellHeight);
}

void GraphicConsensusBases::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const Interval columns = visibleColumns(option->exposedRect, cellWidth, Interval(0, int(contig->size())));
    if (columns.empty())
        return;
    paintBases(BaseCellGeometry(cellWidth, cellHeight, 0), painter, columns, contig->consensusRange(columns),
               *contig->baseFormat());
}

GraphicFragmentBases::GraphicFragmentBases(AlignedFragmentProjectItem* item, int rowTop, int confidenceScale,
                                           const CellSize& cell)
    : GraphicFragment(item, rowHeight(confidenceScale != 0, cell.second), rowTop)
    , cellWidth(cell.first)
    , cellHeight(cell.second)
    , baseCount(std::uint32_t(item->size()))
    , confidenceScale(confidenceScale)
{
    // Qt delivers no hover events without this, and the cursor would not follow the modifier keys.
    setAcceptHoverEvents(true);
    setRowTop(rowTop);
}

GraphicFragmentBases::~GraphicFragmentBases() { removeFromScene(); }

QRectF GraphicFragmentBases::boundingRect() const
{
    // Uses the cached count, not the item's present size, so the rectangle stays the same after an
    // edit until refreshBaseCount announces the change.
    return QRectF(0, 0, baseCount * cellWidth, height());
}

void GraphicFragmentBases::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const Interval columns = visibleColumns(option->exposedRect, cellWidth, item()->wholeInterval());
    if (columns.empty())
        return;
    double letterTop = 0;
    if (confidenceScale != 0) {
        paintConfidenceBars(BaseCellGeometry(confidenceScale, cellWidth, cellHeight, 0), painter, columns,
                            item()->baseRange(columns));
        // With bars the row is two cells high: cells 14 high put the bars at 0 to 14 and the
        // letters at 14 to 28.
        letterTop = cellHeight;
    }
    paintBases(BaseCellGeometry(cellWidth, cellHeight, letterTop), painter, columns, item()->baseRange(columns),
               *item()->baseFormat());
}

void GraphicFragmentBases::paintForeground(QPainter* painter, const QRectF& band)
{
    if (!item()->isReferenceSequence())
        return;
    // The frame runs across the whole band, so a reference row is marked over the whole contig.
    QRectF frame = sceneBoundingRect();
    frame.setRight(band.right());
    frame.setLeft(0);
    painter->drawLine(frame.topRight(), frame.topLeft());
    painter->drawLine(frame.bottomLeft(), frame.bottomRight());
}

void GraphicFragmentBases::setRowTop(double y) { setPos(startX(), y); }

QRectF GraphicFragmentBases::columnRect(int index) const { return QRectF(index * cellWidth, 0, cellWidth, height()); }

QRectF GraphicFragmentBases::columnsRect(const Interval& columns) const
{
    // An empty interval has no first or last column to unite. Otherwise the two outer cells are
    // enough, as their union covers those between.
    if (columns.empty())
        return QRectF();
    return columnRect(columns.indexFirst()).united(columnRect(columns.indexLast()));
}

int GraphicFragmentBases::columnAt(const QPointF& scenePoint) const
{
    // The scene point is first made relative to the row's start. With cells 9 wide, a point 40 to
    // the right of it falls on base 4, and points beyond either end are pulled back to the nearest
    // base.
    const int column = int(mapFromScene(scenePoint).x() / cellWidth);
    return item()->wholeInterval().bounded(column);
}

// A fragment whose first contig column is 5 starts at x 45 with cells 9 wide, so its bases stand
// below the contig columns they belong to.
int GraphicFragmentBases::startX() const { return int(item()->contigInterval().indexFirst() * cellWidth); }

// Changes the width only; a fragment whose start column moved also needs setRowTop.
void GraphicFragmentBases::refreshBaseCount()
{
    // Every row is asked after every edit, and announcing a geometry change re-indexes the row:
    // only rows whose length changed announce one.
    const auto count = std::uint32_t(item()->size());
    if (count == baseCount)
        return;
    prepareGeometryChange();
    baseCount = count;
}

// Switching between zero and non-zero changes the row's height but does not move the rows below,
// so the caller has to restack them.
void GraphicFragmentBases::setConfidenceScale(int scale)
{
    confidenceScale = scale;
    setHeight(rowHeight(scale != 0, cellHeight));
    update();
}

void GraphicFragmentBases::updateCursor(QGraphicsSceneHoverEvent* event)
{
    // Alt is tested first and wins when Ctrl is held too.
    if (event->modifiers() & Qt::AltModifier)
        setCursor(Qt::ForbiddenCursor);
    else if (event->modifiers() & Qt::ControlModifier)
        setCursor(Qt::OpenHandCursor);
    else
        setCursor(contigBaseCursor());
}

void GraphicFragmentBases::hoverEnterEvent(QGraphicsSceneHoverEvent* event) { updateCursor(event); }
void GraphicFragmentBases::hoverMoveEvent(QGraphicsSceneHoverEvent* event) { updateCursor(event); }
void GraphicFragmentBases::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { setCursor(Qt::ArrowCursor); }

GraphicFragmentName::GraphicFragmentName(AlignedFragmentProjectItem* item, int rowTop, int doubled, const CellSize& cell)
    : GraphicFragment(item, rowHeight(doubled != 0, cell.second), rowTop)
{
    // setFlags replaces the whole set, including the extended style option from GraphicsItem. That
    // suits paint here, which draws the whole name and ignores the option.
    setFlags(QGraphicsItem::ItemIsSelectable);
    setRowTop(rowTop);
}

GraphicFragmentName::~GraphicFragmentName() { removeFromScene(); }

QRectF GraphicFragmentName::boundingRect() const
{
    // A negative width means not yet measured. Outside a scene the default font stands in, and
    // itemChange discards that result when the item enters a scene.
    if (nameWidth < 0)
        nameWidth = itemIconAndNameWidth(scene() ? scene()->font() : QFont(), *item());
    return QRectF(0, 0, nameWidth, height());
}

QVariant GraphicFragmentName::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Measured again in the new scene's font.
    if (change == ItemSceneChange) {
        prepareGeometryChange();
        nameWidth = -1;
    }
    return GraphicFragment::itemChange(change, value);
}

void GraphicFragmentName::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF rect = boundingRect();
    paintItemIconAndName(rect, *painter, *item());
    // Painted last and translucent, so the icon and name show through the selection.
    if (isSelected())
        painter->fillRect(rect, QBrush(QColor(0, 0, 0, 64), Qt::SolidPattern));
}

void GraphicFragmentName::setRowTop(double y) { setPos(4.0, y); }

void paintItemIconAndName(const QRectF& rect, QPainter& painter, const ProjectItem& item)
{
    const int size = QFontMetrics(painter.font()).height();
    // The icon is a square of the font's height at the bottom of the row, so in a doubled row it
    // stands level with the letters, not the bars. Only the height of rect is used, so rect must
    // start at y 0.
    painter.drawPixmap(0, int(rect.height() - size), item.icon().pixmap(size, size, QIcon::Normal, QIcon::Off));
    QRectF text(rect);
    text.setLeft(size + 4);
    painter.drawText(text, Qt::AlignBottom, item.name());
}

int itemIconAndNameWidth(const QFont& font, const ProjectItem& item)
{
    const QFontMetrics metrics(font);
    // Must match the layout in paintItemIconAndName: a square icon of the font's height, a gap of
    // 4, then the text. Too small a sum would cut the name off.
    return metrics.horizontalAdvance(item.name()) + metrics.height() + 4;
}
