// The hit schematic's graphics items.
#include "DeroraraduvGUI/ResultViews/SchematicItems.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <sstream>

QFont schematicSequenceFont()
{
    QFont font("Courier New", 11);
    // Where Courier New is not installed the substitute must still be monospaced, or the letters
    // would not sit one per base.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The fractional width is kept: rounding away 0.2 units per base would shift the end of a
// 10,000-base query by 2,000 units.
double schematicCharWidth() { return QFontMetricsF(schematicSequenceFont()).horizontalAdvance(QLatin1Char('A')); }

QPen queryPen() { return QPen(QBrush(Qt::red), 2, Qt::SolidLine); }

QFont schematicRowLabelFont()
{
    QFont font("Arial", 11, 75, false);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont schematicTickLabelFont()
{
    QFont font("Arial", 10);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

double schematicXForPosition(const QRectF& span, double position, std::uint64_t queryLength)
{
    // Position 0 would otherwise land left of the span. The length test prevents a division by
    // zero for one base and an unsigned wrap of length - 1 for none.
    if (position == 0 || queryLength < 2)
        return span.x();
    // N bases have N - 1 steps between them. On a span from x 0 with width 990 and a query of 100
    // bases, position 34 lies at 990 * 33 / 99 = 330, and position 100 at 990.
    return span.x() + span.width() * ((position - 1) / double(queryLength - 1));
}

QMenu* AccessionMenu::buildMenu(SchematicMenuActionHandler& handler) const
{
    auto* menu = new QMenu;
    // The actions hold copies of the accession and of the callbacks, so they use neither this
    // builder nor the handler reference when triggered. The handler is asked for both callbacks
    // while the menu is built, not when an entry is chosen.
    const std::string accession = accessionText;
    auto add = handler.addAccessionToGridAction();
    auto launch = handler.launchAccessionWebPageAction();
    menu->addAction("Add Accession to Zerodivovav", [add, accession] { add(accession); });
    menu->addAction("View Accession in New Window", [launch, accession] { launch(accession); });
    return menu;
}

QMenu* EmptyMenuBuilder::buildMenu(SchematicMenuActionHandler&) const { return new QMenu; }

void popUpHitMenu(const SchematicMenuBuilder& builder, SchematicMenuActionHandler& handler, const QPoint& globalPosition)
{
    std::unique_ptr<QMenu> menu(builder.buildMenu(handler));
    if (menu && !menu->isEmpty())
        menu->exec(globalPosition);
}

HitRangeGraphicsItem::HitRangeGraphicsItem(SharedHitRangeWrapper range, const QRectF& rectangle, const QColor& barColor, QGraphicsItem* parent)
    : QGraphicsRectItem(rectangle, parent), wrapper(std::move(range)), color(barColor)
{
    // The range parameter was moved into the member, so from here on only wrapper may be read. It
    // must not be an empty pointer.
    const std::string accession = wrapper->range().accession();
    if (accession.empty())
        builder = std::make_shared<EmptyMenuBuilder>();
    else
        builder = std::make_shared<AccessionMenu>(accession);
    setFlag(ItemIsSelectable);
    const AnalysisHitRange& hit = wrapper->range();
    QStringList tip;
    if (!hit.label().empty())
        tip << QString::fromStdString(hit.label());
    if (!accession.empty())
        tip << QString::fromStdString(accession);
    // The tip gives start and end as the range reports them, so a range running backwards reads
    // [90, 20], although its bar is drawn from 20 to 90.
    tip << QStringLiteral("[%1, %2]").arg(hit.start()).arg(hit.end());
    setToolTip(tip.join("  "));
    updateSelectionLook();
}

// Derives pen and brush from the current selection state. Within this class only the constructor
// calls it, so code that reacts to a selection change has to call it for the items concerned.
void HitRangeGraphicsItem::updateSelectionLook()
{
    QPen outline(isSelected() ? QColor(Qt::black) : color.darker(130));
    // A cosmetic pen is measured in pixels. Otherwise horizontal zoom would stretch the left and
    // right edges of the outline along with the bar.
    outline.setCosmetic(true);
    outline.setWidthF(isSelected() ? 2 : 1);
    setPen(outline);
    setBrush(isSelected() ? color.darker(150) : color);
}

SchematicViewItem::SchematicViewItem(SharedDataSource source, const QRectF& rectangle, QGraphicsItem* parent)
    : QGraphicsRectItem(rectangle, parent), dataSource(std::move(source)), labelItem(new QGraphicsTextItem)
{
}

// Child items are deleted by the QGraphicsItem destructor, which runs after this body. The label's
// parent can therefore still be asked for here, and a label that has one must be left to it.
SchematicViewItem::~SchematicViewItem()
{
    // Until showLabel makes it a child, the label belongs to no item and would outlive the row.
    if (!labelItem->parentItem())
        delete labelItem;
}

// Called from the constructors of the derived rows, not from this class's own: labelText is pure
// virtual and reaches the derived version only once the derived constructor is running. Whatever
// labelText reads must be set before the call.
void SchematicViewItem::showLabel(const QColor& color)
{
    labelItem->setPlainText(QString::fromStdWString(labelText()));
    labelItem->setFont(schematicRowLabelFont());
    labelItem->setDefaultTextColor(color);
    labelItem->setPos(rect().topLeft());
    labelItem->setFlag(ItemIgnoresTransformations);
    labelItem->setParentItem(this);
}

TickMarkGraphicsItem::TickMarkGraphicsItem(std::uint64_t position, const QPen& pen, QGraphicsItem* parent)
    : QGraphicsItem(parent), tickPosition(position)
{
    // The line is centred on the item's origin, so placing the tick on the query line makes it
    // reach 3 units above and below.
    line = new QGraphicsLineItem(0, -3, 0, 3, this);
    line->setPen(pen);
    text = new QGraphicsSimpleTextItem(QStringLiteral("%1").arg(position), this);
    text->setFont(schematicTickLabelFont());
    const QRectF lineBounds = line->boundingRect();
    // Centres the number under the line, using the same truncated width as labelWidth: a text 21.6
    // wide starts at -10.5. The gap of 2 recurs in boundingRect, and the two must change together.
    text->setPos(-int(text->boundingRect().width()) * 0.5, lineBounds.y() + lineBounds.height() + 2);
    setFlag(ItemIgnoresTransformations);
}

int TickMarkGraphicsItem::labelWidth() const { return int(text->boundingRect().width()); }
int TickMarkGraphicsItem::labelHeight() const { return int(text->boundingRect().height()); }

QRectF TickMarkGraphicsItem::boundingRect() const
{
    const QRectF lineBounds = line->boundingRect();
    return QRectF(text->pos().x(), lineBounds.y(), labelWidth(), lineBounds.height() + 2 + labelHeight());
}

std::vector<std::uint64_t> rulerTickPositions(std::uint64_t queryLength, double relativeZoom)
{
    std::vector<std::uint64_t> positions;
    if (queryLength == 0)
        return positions;
    const double length = double(queryLength);
    // A zoom that is zero, negative or not finite leaves only the closing tick at N. rebuild
    // passes 0 when it has no usable width.
    if (relativeZoom > 0 && std::isfinite(relativeZoom)) {
        const double basesInView = length / relativeZoom;
        // For 1000 bases at zoom 1 this gives 15 intervals of 66.67 bases and the ticks 1, 67, 134
        // and so on to 934, then 1000. At zoom 50, a query of 100 bases has 2 bases in view, 2
        // intervals and a tick on each base.
        const int intervals = int(std::min(basesInView, 15.0));
        const double step = intervals > 1 ? basesInView / intervals : basesInView;
        // Ticks stop half a step before the end, which leaves room for the number N. The test
        // comes before the loop because the loop pushes position 1 unconditionally: for a query of
        // one base, 1 - 0.5 is below 1, so the tick at 1 is not added twice.
        if (step > 0 && length - step / 2 >= 1) {
            float position = 1.0f;
            do {
                positions.push_back(std::uint64_t(position));
                const float next = float(position + step);
                // A step below the float spacing at this position would never advance; the ruler
                // then ends here rather than looping for ever.
                if (!(next > position))
                    break;
                position = next;
            } while (position <= length - step / 2);
        }
    }
    positions.push_back(queryLength);
    return positions;
}

ZoomingTickMarkOrganizer::ZoomingTickMarkOrganizer(SharedDataSource source, const QPen& tickPen, QGraphicsItem* parent)
    : QGraphicsItem(parent), dataSource(std::move(source)), pen(tickPen)
{
    setPos(0, 0);
    setFlag(ItemUsesExtendedStyleOption);
}

// The ruler sits at (0, 0) in its parent, so the parent's rectangle is valid in the ruler's own
// coordinates too. addTick relies on this to place ticks along the query line.
QRectF ZoomingTickMarkOrganizer::boundingRect() const { return parentItem() ? parentItem()->boundingRect() : QRectF(); }

void ZoomingTickMarkOrganizer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double scale = painter->worldTransform().m11();
    // The last scale starts at 0, so the first paint at a real scale builds the ticks. Changing
    // items during a paint causes another paint; that one finds the scale unchanged and returns
    // here, which ends the cycle. Scrolling rebuilds nothing either.
    if (scale == lastHorizontalScale)
        return;
    rebuild(scale, painter->viewport().width());
}

void ZoomingTickMarkOrganizer::rebuild(double horizontalScale, double viewportWidth)
{
    // These pointers refer to children of the container and would dangle once it is deleted below.
    tickItems.clear();
    if (container) {
        // removeItem hands ownership back to the caller, so the delete must follow; it frees the
        // old ticks as well.
        if (container->scene())
            container->scene()->removeItem(container);
        delete container;
    }
    // The new container is filled while it has no parent and attached at the end, so the scene
    // receives all ticks in one step.
    container = new QGraphicsRectItem(boundingRect());
    container->setPen(Qt::NoPen);
    container->setBrush(Qt::NoBrush);
    lastHorizontalScale = horizontalScale;
    const double sceneWidth = sceneBoundingRect().width();
    // The fraction viewportWidth / sceneWidth is the scale at which the whole query fits the view.
    // With 800 pixels for 1600 scene units that is 0.5, so a scale of 2 is a relative zoom of 4.
    const double relativeZoom = viewportWidth > 0 && sceneWidth > 0 ? horizontalScale / (viewportWidth / sceneWidth) : 0.0;
    for (const std::uint64_t position : rulerTickPositions(dataSource->size(), relativeZoom))
        addTick(position);
    container->setParentItem(this);
}

// Needs the container to exist, since the tick becomes its child. The height is the middle of the
// row, where QuerySourceViewItem draws its line.
void ZoomingTickMarkOrganizer::addTick(std::uint64_t position)
{
    const QRectF span = boundingRect();
    const double y = span.y() + span.height() * 0.5;
    const double x = schematicXForPosition(span, double(position), dataSource->size());
    auto* tick = new TickMarkGraphicsItem(position, pen, container);
    tick->setPos(x, float(y));
    tickItems.push_back(tick);
}

// The source is copied to the base class, not moved, because the body still uses it for the ruler
// and the letters.
QuerySourceViewItem::QuerySourceViewItem(SharedDataSource source, const QRectF& rectangle, QGraphicsItem* parent)
    : SchematicViewItem(source, rectangle, parent)
{
    line = new QGraphicsLineItem;
    tickOrganizer = new ZoomingTickMarkOrganizer(source, queryPen(), this);
    sequence = new QGraphicsTextItem;
    setPen(Qt::NoPen);
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
    setFlag(ItemUsesExtendedStyleOption);

    const float lineY = float(rectangle.y() + rectangle.height() * 0.5);
    line->setLine(rectangle.x(), lineY, rectangle.x() + rectangle.width(), lineY);
    line->setPen(queryPen());
    line->setParentItem(this);

    std::ostringstream fasta;
    try {
        source->writeFasta(fasta);
    } catch (const DataSource::DataSourceException&) {
        // A source that cannot give its bases still gets its row, without letters.
    }
    sequence->setPlainText(QString::fromStdString(fasta.str()));
    sequence->setFont(schematicSequenceFont());
    // Puts the bottom of the text 3 units above the query line: in a row 240 high, a text 25 high
    // starts at y 120 - 3 - 25 = 92. The height is right only after text and font have been set.
    sequence->setPos(rectangle.x() - 3, rectangle.y() + rectangle.height() * 0.5 - 3 - sequence->boundingRect().height());
    // Stays hidden until a paint finds the horizontal scale at 1.
    sequence->hide();
    sequence->setParentItem(this);

    showLabel(Qt::black);
}

void QuerySourceViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QGraphicsRectItem::paint(painter, option, widget);
    // The comparison is exact, so a scale of 0.999 hides the letters as well. show is called only
    // on a hidden text, which keeps repeated paints from changing the item.
    if (painter->worldTransform().m11() != 1.0)
        sequence->hide();
    else if (!sequence->isVisible())
        sequence->show();
}

std::wstring QuerySourceViewItem::labelText() const
{
    // Names are UTF-8; widening byte by byte would garble every name beyond 7-bit ASCII.
    return QString::fromStdString(source()->name()).toStdWString();
}

ChannelHitsViewItem::ChannelHitsViewItem(SharedDataSource source, const SchematicChannelRow& row, const QRectF& rectangle, QGraphicsItem* parent)
    : SchematicViewItem(source, rectangle, parent), channelName(row.channelName)
{
    setPen(Qt::NoPen);
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
    // One unit above the bottom edge, so the line lies inside this row and the next row's white
    // background does not cover it.
    auto* separator = new QGraphicsLineItem(rectangle.left(), rectangle.bottom() - 1, rectangle.right(), rectangle.bottom() - 1, this);
    QPen separatorPen(QColor(210, 210, 210));
    separatorPen.setCosmetic(true);
    separator->setPen(separatorPen);

    const QColor color(row.color.red(), row.color.green(), row.color.blue(), row.color.alpha());
    showLabel(color);

    const std::uint64_t queryLength = source->size();
    // A row 240 high has (240 - 30) / 14 = 15 lanes. The rectangle must have room for at least
    // one, because the fallback for a full row needs an existing last lane.
    const int laneCount = int((rectangle.height() - firstLaneY) / laneHeight);
    std::vector<int> laneEnds; // the highest query position drawn in each lane so far
    // Each range goes into the first lane that is free at its start, in the order given. Ranges
    // 1-50, 40-90 and 60-80 take lanes 0, 1 and 0, since lane 0 ends at 50 when the third arrives.
    for (const auto& wrapper : row.ranges) {
        const AnalysisHitRange& range = wrapper->range();
        if (!range.isValid() || !range.hasExtent())
            continue;
        // A range may run backwards; ordering its ends keeps the lane test valid and the bar's
        // width from being negative.
        const int first = std::min(range.start(), range.end());
        const int last = std::max(range.start(), range.end());
        std::size_t lane = 0;
        // A shared base counts as overlap: after a bar ending at 50, one starting at 50 moves to
        // the next lane, while one starting at 51 stays.
        while (lane < laneEnds.size() && laneEnds[lane] >= first)
            ++lane;
        if (lane == laneEnds.size()) {
            if (int(laneEnds.size()) < laneCount)
                laneEnds.push_back(last);
            else
                lane = laneEnds.size() - 1; // a full row draws further bars over its last lane
        }
        // In a full row the added bar may end before an earlier one in that lane; the maximum
        // keeps the lane's end from moving back.
        laneEnds[lane] = std::max(laneEnds[lane], last);
        const double left = schematicXForPosition(rectangle, first, queryLength);
        const double right = schematicXForPosition(rectangle, last, queryLength);
        // Lane 2 of a row at y 0 starts at 30 + 2 * 14 = 58, and the bar leaves 4 units free below
        // it. A range of a single base has width 0 and shows by its outline alone.
        const QRectF bar(left, rectangle.y() + firstLaneY + double(lane) * laneHeight, right - left, barHeight);
        hits.push_back(new HitRangeGraphicsItem(wrapper, bar, color, this));
    }
    // Tests the bars drawn, not the ranges received, so a row whose ranges were all skipped also
    // gets the text.
    if (hits.empty()) {
        auto* none = new QGraphicsTextItem("No hits", this);
        none->setFont(schematicTickLabelFont());
        none->setDefaultTextColor(Qt::darkGray);
        none->setPos(rectangle.x(), rectangle.y() + firstLaneY);
        none->setFlag(ItemIgnoresTransformations);
    }
}

SchematicOrganizer::SchematicOrganizer(QGraphicsItem* parent) : QGraphicsRectItem(parent)
{
    setPen(Qt::NoPen);
    setBrush(Qt::NoBrush);
}

// Takes each height from boundingRect, which includes the pen. Rows must therefore have Qt::NoPen
// before they are added: the default pen of width 1 would make a 240-unit row count as 241 and
// shift those below it.
void SchematicOrganizer::addItem(QGraphicsItem* item)
{
    double y = 0;
    double width = rect().width();
    for (const QGraphicsItem* above : held)
        y += above->boundingRect().height();
    item->setPos(0, y);
    held.push_back(item);
    item->setParentItem(this);
    // The width only grows: a narrower item added later leaves it as it is.
    width = std::max(width, item->boundingRect().right());
    setRect(0, 0, width, y + item->boundingRect().height());
}

// The data pointer must not be empty, as the height is computed from its rows first. Three
// channels give 240 * 4 = 960 units, with the query row at y 720.
SchematicGraphicsItem::SchematicGraphicsItem(const SharedSchematic& data, QGraphicsItem* parent, float width)
    : QGraphicsRectItem(0, 0, width, rowHeight * double(data->rows().size() + 1), parent), schematic(data)
{
    setPen(Qt::NoPen);
    channels = new SchematicOrganizer(this);
    // Each row is made at (0, 0) without a parent; addItem then moves it into place and takes
    // ownership.
    for (const auto& row : schematic->rows())
        channels->addItem(new ChannelHitsViewItem(schematic->query(), row, QRectF(0, 0, width, rowHeight), nullptr));
    query = new SchematicOrganizer(this);
    query->setPos(0, rowHeight * double(schematic->rows().size()));
    queryView = new QuerySourceViewItem(schematic->query(), QRectF(0, 0, width, rowHeight), nullptr);
    query->addItem(queryView);
}
