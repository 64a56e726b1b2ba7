// The three scenes of the contig editor: fragment names (left), fragment base rows (right) and the
// consensus row (below), and the view that shows a fragment scene. Rows of the two fragment scenes
// are made in the same order at the same heights, so a fragment's name and bases stand level.
#pragma once

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "UI/ContigEditor/AutoScrolling.h"
#include "UI/ContigEditor/GraphicItems.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <boost/function.hpp>

#include <map>
#include <set>
#include <vector>

class RwQActions;
class QKeyEvent;

// Translucent bands over the selected bases, rows or columns, in scene coordinates.
class SelectionShade {
public:
    static QColor colour() { return QColor(0, 0, 0, 64); }

    // Repaints what was shaded before and what is shaded now.
    void set(QGraphicsScene& scene, std::vector<QRectF> areas);
    void paint(QPainter& painter, const QRectF& exposed) const;
    const std::vector<QRectF>& areas() const { return shaded; }

private:
    std::vector<QRectF> shaded;
};

class SafeGraphicsSceneBase : public QGraphicsScene {
public:
    SafeGraphicsSceneBase() = default;
};

// A scene that holds only items of T, so a walk over its items may treat each as a T.
template <class T>
class SafeGraphicsScene : public SafeGraphicsSceneBase {
public:
    void forEachItemIn(const boost::function<void(T*)>& function, const QRectF& rect, Qt::ItemSelectionMode mode)
    {
        for (QGraphicsItem* item : items(rect, mode, Qt::DescendingOrder, QTransform()))
            function(static_cast<T*>(item));
    }
};

// Threaded through row creation: the widest row so far and the bottom of the last row.
struct RowCursor {
    int widest = -1;
    int bottom = -1;
};

class ContigFragmentsScene : public SafeGraphicsScene<GraphicFragment> {
public:
    ContigFragmentsScene(ContigProjectItem* contig, int confidenceScale, const QFont& font);

    virtual void rebuild();
    // Restacks the rows in the contig item's order; answers the bottom of the last row.
    virtual int layoutRows();
    virtual ScrollFractions autoScrollFractions(int viewWidth) const;
    virtual void removeFragments(const std::set<HXModel::Fragment*>& fragments) = 0;
    virtual QGraphicsItem* itemAt(const QPointF& point);
    // Reports "Fragment not in scene" and answers null for a fragment without a row.
    virtual GraphicFragment* fragmentItem(HXModel::Fragment* fragment) = 0;
    virtual RowCursor addFragmentItem(const RowCursor& previous, const AlignedFragmentProjectItemPtr& item) = 0;
    virtual void clearFragmentItems() = 0;

    RowCursor populate();
    // Rows for fragments that joined the contig (at the end of its order), below the present rows.
    void addFragmentItems(const AlignedProjectItems& items);
    void setSceneHeight(int height);
    CellSize cellSize() const;
    QRectF rowBand(const QRectF& exposed) const;
    // The columns across the whole height of the scene.
    QRectF columnBand(const HXUtilities::Intervals::Interval& columns) const;
    ContigProjectItem* contigItem() const { return contig; }
    int scale() const { return confidenceScale; }

protected:
    ContigProjectItem* contig;
    int confidenceScale;
};

// Measured with floating-point metrics and truncated, so name, base and consensus rows line up.
CellSize cellSizeOf(const QFont& font);

class ContigFragmentsBasesScene : public ContigFragmentsScene {
public:
    ContigFragmentsBasesScene(ContigProjectItem* contig, int confidenceScale, const QFont& font);
    ~ContigFragmentsBasesScene() override;

    void removeFragments(const std::set<HXModel::Fragment*>& fragments) override;
    GraphicFragment* fragmentItem(HXModel::Fragment* fragment) override;
    RowCursor addFragmentItem(const RowCursor& previous, const AlignedFragmentProjectItemPtr& item) override;
    void clearFragmentItems() override;
    // After an edit of bases or offsets: each row's base count and start column again, and the
    // scene as wide as the contig. Rows keep their heights and order, so nothing is restacked.
    void refreshRows();
    // After an edit within the columns: the rows across them refreshed, the columns redrawn.
    void refreshColumns(const HXUtilities::Intervals::Interval& columns);
    // Whether the scene is as wide as the contig is long (false once an edit changed the length).
    bool spansContig() const;

    // Told of every left press on a base: the fragment, the base index within it and whether
    // Shift was held (to extend rather than place).
    using BaseClicked = boost::function<void(HXModel::Fragment&, int baseIndex, bool extend)>;
    void setBaseClicked(const BaseClicked& handler) { baseClicked = handler; }
    // Told of every key pressed while the scene's view has the focus; answers whether it used the
    // key (an unused one goes back to the view, which scrolls with the arrows).
    using KeyPressed = boost::function<bool(const QKeyEvent&)>;
    void setKeyPressed(const KeyPressed& handler) { keyPressed = handler; }
    SelectionShade& selectionShade() { return shade; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::map<HXModel::Fragment*, GraphicFragmentBases> rows;
    BaseClicked baseClicked;
    KeyPressed keyPressed;
    SelectionShade shade;
};

class ContigFragmentsNameScene : public ContigFragmentsScene {
public:
    ContigFragmentsNameScene(ContigProjectItem* contig, RwQActions& actions, const QFont& font);
    ~ContigFragmentsNameScene() override;

    // Keeps the column as wide as its widest name, whatever the contig's length.
    int layoutRows() override;
    void removeFragments(const std::set<HXModel::Fragment*>& fragments) override;
    GraphicFragment* fragmentItem(HXModel::Fragment* fragment) override;
    RowCursor addFragmentItem(const RowCursor& previous, const AlignedFragmentProjectItemPtr& item) override;
    void clearFragmentItems() override;
    // In fragment identity order, not row order.
    std::vector<AlignedFragmentProjectItemPtr> selectedFragments() const;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    std::map<HXModel::Fragment*, GraphicFragmentName> rows;
    RwQActions* actions;
};

class ContigConsensusBasesScene : public SafeGraphicsScene<GraphicConsensusBases> {
public:
    ContigConsensusBasesScene(ContigProjectItem* contig, const QFont& font);
    ~ContigConsensusBasesScene() override;

    void updateBases();
    // Redraws the columns' consensus bases, the contig's length unchanged.
    void refreshColumns(const HXUtilities::Intervals::Interval& columns);
    virtual ScrollFractions autoScrollFractions(int viewWidth) const;
    SelectionShade& selectionShade() { return shade; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    ContigProjectItem* contig;
    GraphicConsensusBases consensus;
    SelectionShade shade;
};

// The contig views paint without saving painter state or adjusting for anti-aliasing: every base
// cell sets what it draws with. (Qt 5 ignores the former "don't clip" flag, so it is not asked for.)
constexpr QGraphicsView::OptimizationFlags contigViewPaintFlags
    = QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing;

class ContigFragmentsView : public AutoScrolling<QGraphicsView> {
public:
    explicit ContigFragmentsView(QGraphicsScene* scene);
    explicit ContigFragmentsView(QWidget* parent);
    ~ContigFragmentsView() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void configure();
    int lineHeight;
};
