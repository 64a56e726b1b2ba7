// The graphics items of the contig editor: the consensus row, one base row per fragment (with an
// optional band of confidence bars above the letters and a frame for the reference sequence) and
// one selectable name per fragment. All share one geometry: column i of an item covers x from
// i * cellWidth to (i + 1) * cellWidth in item coordinates.
#pragma once

#include "ApplicationModel/ProjectItems/FragmentProjectItem.h"
#include "Utilities/Intervals.h"

#include <QGraphicsItem>

#include <cstdint>
#include <utility>

class ContigProjectItem;
class QGraphicsSceneHoverEvent;

using CellSize = std::pair<double, double>;

// The columns of an extent that an exposed rectangle touches, widened by one cell on each side;
// empty when nothing of the extent is exposed.
HXUtilities::Intervals::Interval visibleColumns(const QRectF& exposed, double cellWidth,
                                                const HXUtilities::Intervals::Interval& extent);

// Items that learn the exposed rectangle while painting, so they draw only visible columns.
class GraphicsItem : public QGraphicsItem {
public:
    explicit GraphicsItem(QGraphicsItem* parent = nullptr);
    // Row items call this first in their destructors: a destroyed item never stays in a scene.
    void removeFromScene();
};

// The row item of one aligned fragment.
class GraphicFragment : public GraphicsItem {
public:
    GraphicFragment(AlignedFragmentProjectItem* item, double height, double y);

    // Drawn over all rows in scene coordinates, for the band being repainted.
    virtual void paintForeground(QPainter* painter, const QRectF& band);
    virtual void setRowTop(double y) = 0;

    void setHeight(double height);
    int height() const { return int(rowHeightValue); }
    int bottom() const { return int(int(rowHeightValue) + y()); }
    static double rowHeight(bool doubled, double lineHeight) { return doubled ? 2 * lineHeight : lineHeight; }
    // Throws boost::bad_weak_ptr when the item is not owned by a shared pointer.
    AlignedFragmentProjectItemPtr fragmentItem() const;
    AlignedFragmentProjectItem* item() const { return fragment; }

protected:
    double rowHeightValue;

private:
    AlignedFragmentProjectItem* fragment;
};

class GraphicConsensusBases : public GraphicsItem {
public:
    GraphicConsensusBases(ContigProjectItem* contig, double cellWidth, double cellHeight);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int height() const { return int(cellHeight); }
    int bottom() const { return int(y() + height()); }
    QRectF columnsRect(const HXUtilities::Intervals::Interval& columns) const;
    // After the contig's length changed.
    void refreshSize() { prepareGeometryChange(); }

private:
    ContigProjectItem* contig;
    double cellWidth;
    double cellHeight;
};

class GraphicFragmentBases : public GraphicFragment {
public:
    GraphicFragmentBases(AlignedFragmentProjectItem* item, int rowTop, int confidenceScale, const CellSize& cell);
    ~GraphicFragmentBases() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void paintForeground(QPainter* painter, const QRectF& band) override;
    void setRowTop(double y) override;

    bool hasConfidenceBars() const { return confidenceScale != 0; }
    QRectF columnRect(int index) const;
    QRectF columnsRect(const HXUtilities::Intervals::Interval& columns) const;
    // The fragment base under a scene point, kept within the fragment's bases.
    int columnAt(const QPointF& scenePoint) const;
    int startX() const;
    void refreshBaseCount();
    void setConfidenceScale(int scale);
    virtual void updateCursor(QGraphicsSceneHoverEvent* event);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    double cellWidth;
    double cellHeight;
    std::uint32_t baseCount;
    int confidenceScale;
};

class GraphicFragmentName : public GraphicFragment {
public:
    // Any non-zero doubled makes the row as high as a base row with confidence bars.
    GraphicFragmentName(AlignedFragmentProjectItem* item, int rowTop, int doubled, const CellSize& cell);
    ~GraphicFragmentName() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void setRowTop(double y) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // Measured once the item is in its scene (the scene's font decides it): the scene index asks
    // for the rectangle far more often than the name changes.
    mutable int nameWidth = -1;
};

void paintItemIconAndName(const QRectF& rect, QPainter& painter, const ProjectItem& item);
int itemIconAndNameWidth(const QFont& font, const ProjectItem& item);
