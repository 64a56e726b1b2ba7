// The graphics items of the hit schematic, laid out in scene units in which one query base is as
// wide as the letter "A" of the schematic sequence font; every row is 240 units high. The root item
// stacks one row per channel above the query row; the query row draws the query as a red line with a
// ruler whose ticks are rebuilt only when the horizontal scale changes. Texts (row labels, tick
// numbers) ignore the view's transformation, so zooming stretches only the hit geometry.
//
// Ownership: the root owns its two organizers, each organizer its rows, each row its hit items; the
// ruler's invisible container owns the current ticks. Rows share the Schematic and the query source.
#pragma once

#include "DeroraraduvGUI/ResultViews/Schematic.h"

#include <QFont>
#include <QGraphicsRectItem>
#include <QPen>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;

QFont schematicSequenceFont();
// The width of "A" in the schematic sequence font: the scene width of one base.
double schematicCharWidth();
QPen queryPen();
QFont schematicRowLabelFont();
QFont schematicTickLabelFont();
// The x of a 1-based query position on a rectangle spanning the query: position 1 at the left end, N
// at the right end; position 0, and every position of a query shorter than 2 bases, at the left end.
double schematicXForPosition(const QRectF& span, double position, std::uint64_t queryLength);

// What a hit's menu calls: the two accession callbacks, in this order.
class SchematicMenuActionHandler {
public:
    using AccessionCallback = std::function<void(const std::string&)>;
    virtual ~SchematicMenuActionHandler() = default;
    virtual AccessionCallback addAccessionToGridAction() = 0;
    virtual AccessionCallback launchAccessionWebPageAction() = 0;
};

// Makes the menu of one hit; the caller owns the menu.
class SchematicMenuBuilder {
public:
    virtual ~SchematicMenuBuilder() = default;
    virtual QMenu* buildMenu(SchematicMenuActionHandler& handler) const = 0;
};

// The menu of a hit with an accession: "Add Accession to Zerodivovav" and "View Accession in New Window".
class AccessionMenu : public SchematicMenuBuilder {
public:
    explicit AccessionMenu(std::string accession) : accessionText(std::move(accession)) {}
    QMenu* buildMenu(SchematicMenuActionHandler& handler) const override;
    const std::string& accession() const { return accessionText; }

private:
    std::string accessionText;
};

// The menu of a range without an accession (a primer pair): empty, so none is shown.
class EmptyMenuBuilder : public SchematicMenuBuilder {
public:
    QMenu* buildMenu(SchematicMenuActionHandler& handler) const override;
};

// Builds the hit's menu, runs it at the global position when it has entries, then deletes it.
void popUpHitMenu(const SchematicMenuBuilder& builder, SchematicMenuActionHandler& handler, const QPoint& globalPosition);

// The bar of one hit range in its channel's colour; selectable, drawn darker with a black outline
// while selected.
class HitRangeGraphicsItem : public QGraphicsRectItem {
public:
    enum { Type = UserType + 401 };
    HitRangeGraphicsItem(SharedHitRangeWrapper range, const QRectF& rectangle, const QColor& color, QGraphicsItem* parent);
    int type() const override { return Type; }
    void updateSelectionLook();
    const AnalysisHitRange& range() const { return wrapper->range(); }
    const std::shared_ptr<SchematicMenuBuilder>& menuBuilder() const { return builder; }

private:
    SharedHitRangeWrapper wrapper;
    std::shared_ptr<SchematicMenuBuilder> builder;
    QColor color;
};

// A row of the schematic with its label at the top-left corner of its rectangle.
class SchematicViewItem : public QGraphicsRectItem {
public:
    SchematicViewItem(SharedDataSource source, const QRectF& rectangle, QGraphicsItem* parent);
    ~SchematicViewItem() override;
    virtual std::wstring labelText() const = 0;
    // Label text, row label font, the colour as default text colour, at the rectangle's top-left,
    // ignoring the view's transformation; the label becomes the item's child.
    void showLabel(const QColor& color);
    QGraphicsTextItem* label() const { return labelItem; }
    const SharedDataSource& source() const { return dataSource; }

private:
    SharedDataSource dataSource;
    QGraphicsTextItem* labelItem;
};

// Ticks with their position numbers under a line; keeps its size on screen at any zoom.
class TickMarkGraphicsItem : public QGraphicsItem {
public:
    TickMarkGraphicsItem(std::uint64_t position, const QPen& pen, QGraphicsItem* parent);
    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    int labelWidth() const;
    int labelHeight() const;
    std::uint64_t position() const { return tickPosition; }

private:
    std::uint64_t tickPosition;
    QGraphicsLineItem* line;
    // A plain text item, not a rich one with a document of its own: at "Bases" a long query has
    // about 15 ticks per viewport width over its whole length, 100 000 and more for a megabase.
    QGraphicsSimpleTextItem* text;
};

// The query positions of the ruler's ticks for a query of length N at zoom s (relative to the whole
// query filling the viewport): about 15 intervals per viewport width, at least one base per interval
// while two bases fit, starting at 1 and always ending with N. Empty for N = 0.
std::vector<std::uint64_t> rulerTickPositions(std::uint64_t queryLength, double relativeZoom);

// The ruler of the query row. It draws nothing itself: its paint rebuilds the ticks whenever the
// painter's horizontal scale differs from the one of the last rebuild.
class ZoomingTickMarkOrganizer : public QGraphicsItem {
public:
    ZoomingTickMarkOrganizer(SharedDataSource source, const QPen& pen, QGraphicsItem* parent);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The rebuild that paint runs, for a scale and a viewport width in pixels.
    void rebuild(double horizontalScale, double viewportWidth);
    const std::vector<QGraphicsItem*>& ticks() const { return tickItems; }
    double lastScale() const { return lastHorizontalScale; }

private:
    void addTick(std::uint64_t position);

    SharedDataSource dataSource;
    QPen pen;
    std::vector<QGraphicsItem*> tickItems;
    QGraphicsRectItem* container = nullptr;
    double lastHorizontalScale = 0.0;
};

// The query as a red line across the row, the ruler on it, and the bases above it, readable (and
// shown) only at horizontal scale 1.
class QuerySourceViewItem : public SchematicViewItem {
public:
    QuerySourceViewItem(SharedDataSource source, const QRectF& rectangle, QGraphicsItem* parent);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    std::wstring labelText() const override;
    ZoomingTickMarkOrganizer* ruler() const { return tickOrganizer; }
    QGraphicsTextItem* sequenceText() const { return sequence; }
    QGraphicsLineItem* queryLine() const { return line; }

private:
    QGraphicsLineItem* line;
    ZoomingTickMarkOrganizer* tickOrganizer;
    QGraphicsTextItem* sequence;
};

// One channel's row: its name as label and one bar per range with an extent, packed into lanes so
// that bars of one lane do not overlap; a row without such ranges says "No hits".
class ChannelHitsViewItem : public SchematicViewItem {
public:
    ChannelHitsViewItem(SharedDataSource source, const SchematicChannelRow& row, const QRectF& rectangle, QGraphicsItem* parent);
    std::wstring labelText() const override { return channelName; }
    const std::vector<HitRangeGraphicsItem*>& hitItems() const { return hits; }

    static constexpr double firstLaneY = 30;
    static constexpr double laneHeight = 14;
    static constexpr double barHeight = 10;

private:
    std::wstring channelName;
    std::vector<HitRangeGraphicsItem*> hits;
};

// Stacks its items from top to bottom (each at x 0, below the ones before) and owns them.
class SchematicOrganizer : public QGraphicsRectItem {
public:
    explicit SchematicOrganizer(QGraphicsItem* parent);
    void addItem(QGraphicsItem* item);
    const std::vector<QGraphicsItem*>& items() const { return held; }

private:
    std::vector<QGraphicsItem*> held;
};

// The root of the drawing: (0, 0, width, 240 x (rows + 1)); the channel rows, then the query row.
class SchematicGraphicsItem : public QGraphicsRectItem {
public:
    static constexpr double rowHeight = 240;
    SchematicGraphicsItem(const SharedSchematic& schematic, QGraphicsItem* parent, float width);
    SchematicOrganizer* channelRows() const { return channels; }
    SchematicOrganizer* queryRow() const { return query; }
    QuerySourceViewItem* queryItem() const { return queryView; }

private:
    SharedSchematic schematic;
    SchematicOrganizer* channels;
    SchematicOrganizer* query;
    QuerySourceViewItem* queryView;
};
