// Draws runs of bases as equal cells: one letter per cell in the colours and style a base format
// decides, and for rows with a confidence graph a grey bar per base. Callers pass only the
// exposed columns and the matching bases, so nothing off screen is drawn.
#pragma once

#include "ApplicationModel/Colors/BaseFormats.h"
#include "Model/BaseContainer.h"
#include "Utilities/Intervals.h"

#include <QCursor>
#include <QPainter>
#include <QRectF>

class BasePainter : public BasePainterInterface {
public:
    static constexpr int defaultTextFlags = Qt::TextSingleLine;

    BasePainter(QPainter* painter, int descent);

    void save() override;
    // Also clears the per-cell switches, so every cell starts plain.
    void restore() override;
    void setBold() override;
    void setUnderline() override { underline = true; }
    void setLowerCase() override { lowerCase = true; }
    void setShowTAsU() override { tAsU = true; }
    void setForeColor(const QColor& color) override;
    void setBackColor(const QColor& color) override;
    void setTextFlags(int flags) override { extraTextFlags = flags; }
    void eraseCell(const QRectF& cell) override;
    void drawBase(const QRectF& cell, const HXModel::Base& base) override;
    void drawUnderline(const QRectF& cell) override;
    int textFlags() const override;
    QPainter* painter() override { return target; }

    char baseLetter(const HXModel::Base& base) const;
    QString baseText(const HXModel::Base& base) const;

private:
    QPainter* target;
    int descent;
    bool underline = false;
    bool lowerCase = false;
    bool tAsU = false;
    int extraTextFlags = defaultTextFlags;
};

// Where the cells of a row lie: column n covers (n * cellWidth, top, cellWidth, cellHeight).
struct BaseCellGeometry {
    BaseCellGeometry(double cellWidth, double cellHeight, double top)
        : cellWidth(cellWidth), cellHeight(cellHeight), top(top)
    {
    }
    BaseCellGeometry(int confidenceScale, double cellWidth, double cellHeight, double top)
        : cellWidth(cellWidth), cellHeight(cellHeight), top(top), confidenceScale(confidenceScale)
    {
    }

    QRectF cellRect(int column) const { return QRectF(column * cellWidth, top, cellWidth, cellHeight); }
    // The part of a cell a bar of this confidence fills, growing from the bottom; a full bar fills
    // the cell and 0 still leaves a one-pixel line. A scale of 0 is a programming error.
    QRectF barRect(const QRectF& cell, int value) const;

    double cellWidth;
    double cellHeight;
    double top;
    int confidenceScale = 0;
};

void paintBase(const HXModel::Base& base, BasePainterInterface& painter, const dna::BaseFormat& format, QRectF& cell);
void nextCell(QRectF& cell);
// Draws one cell per base of the range, from the first column of the interval on.
void paintBases(const BaseCellGeometry& geometry, QPainter* painter, const HXUtilities::Intervals::Interval& columns,
                const HXModel::BaseContainer::Range& bases, const dna::BaseFormat& format);
// One bar per base for the columns of the interval; nothing at confidence scale 0.
void paintConfidenceBars(const BaseCellGeometry& geometry, QPainter* painter,
                         const HXUtilities::Intervals::Interval& columns, const HXModel::BaseContainer::Range& bases);

// The framed-cell cursor shown over fragment bases; built once, the same cursor on every call.
QCursor baseHoverCursor();
inline QCursor contigBaseCursor() { return baseHoverCursor(); }
