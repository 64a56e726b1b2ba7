/*
 * Paints a row of bases cell by cell, and the grey confidence bars in a separate pass. For each
 * base the format first sets colours and switches on the painter, then the cell is erased and its
 * letter drawn, and the painter is put back before the next cell. Both passes start at the
 * interval's first column and move one cell width per base, so letters and bars line up. The hover
 * cursor is drawn here as well.
 */
#include "UI/ContigEditor/BasePainter.h"

#include "Model/AmbiguitySet.h"
#include "Utilities/NumericHelpers.h"

#include <QBitmap>
#include <QFontMetricsF>
#include <QPixmap>

#include <algorithm>
#include <cmath>

BasePainter::BasePainter(QPainter* painter, int descent) : target(painter), descent(descent) { }

void BasePainter::save() { target->save(); }

void BasePainter::restore()
{
    // QPainter restores its own pen, font and background but knows nothing of the switches below.
    // These return to their defaults, not to their values at save(), so nested saves would not
    // bring back an outer cell's switches.
    target->restore();
    underline = false;
    lowerCase = false;
    tAsU = false;
    extraTextFlags = defaultTextFlags;
}

void BasePainter::setBold()
{
    QFont font = target->font();
    font.setWeight(QFont::Bold);
    target->setFont(font);
}

void BasePainter::setForeColor(const QColor& color) { target->setPen(color); }

void BasePainter::setBackColor(const QColor& color) { target->setBackground(QBrush(color, Qt::SolidPattern)); }

void BasePainter::eraseCell(const QRectF& cell) { target->eraseRect(cell); }

char BasePainter::baseLetter(const HXModel::Base& base) const
{
    if (tAsU && base.code().value() == 8)
        return 'U';
    return HXModel::AmbiguitySet::getDisplayCharFrom(base);
}

QString BasePainter::baseText(const HXModel::Base& base) const
{
    const QString text(QChar::fromLatin1(baseLetter(base)));
    // Lower case comes after the choice of letter, so a T shown as U becomes u.
    return lowerCase ? text.toLower() : text;
}

void BasePainter::drawBase(const QRectF& cell, const HXModel::Base& base)
{
    // Erasing fills the cell with the painter's background brush, so the format must have set the
    // back colour by now.
    eraseCell(cell);
    target->translate(cell.x(), cell.y());
    target->drawText(QRectF(0, 0, cell.width(), cell.height()), textFlags(), baseText(base));
    target->translate(-cell.x(), -cell.y());
    // Drawn after the translation is undone, because the underline works from the cell's own
    // coordinates.
    drawUnderline(cell);
}

void BasePainter::drawUnderline(const QRectF& cell)
{
    if (!underline)
        return;
    // A cell at y 20 with height 16 and descent 3 gets its line at y 33.
    const double y = cell.y() + cell.height() - descent;
    target->drawLine(QPointF(cell.x(), y), QPointF(cell.x() + cell.width() - 1, y));
}

int BasePainter::textFlags() const { return extraTextFlags | Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip; }

QRectF BaseCellGeometry::barRect(const QRectF& cell, int value) const
{
    const int height = int(cell.height());
    // Reports the singular scale itself; the caller never asks with 0.
    const int barTop = HXUtilities::linearlyInterpolate(std::min(value, confidenceScale), 0, confidenceScale, height, 0);
    const double offset = std::min(cell.y() + cell.height() - 1, double(barTop)) - cell.y();
    return QRectF(cell.x(), cell.y() + offset, cell.width(), cell.height() - offset);
}

namespace {

// Walks a run of cells with one format.
class GraphicBasePainter : public BasePainter {
public:
    GraphicBasePainter(QPainter* painter, int descent, const dna::BaseFormat& format, const QRectF& cell, int column)
        : BasePainter(painter, descent), format(format), cell(cell), column(column)
    {
    }
    ~GraphicBasePainter() override = default;

    void paint(const HXModel::Base& base)
    {
        paintBase(base, *this, format, cell);
        nextCell(cell);
        ++column;
    }

private:
    // Held by reference: the format must outlive the run.
    const dna::BaseFormat& format;
    QRectF cell;
    int column;
};

} // namespace

void paintBase(const HXModel::Base& base, BasePainterInterface& painter, const dna::BaseFormat& format, QRectF& cell)
{
    painter.save();
    try {
        format.format(base, painter);
        painter.drawBase(cell, base);
    } catch (...) {
        // Without this a throwing format would leave QPainter's save stack unbalanced and its
        // switches set for later cells.
        painter.restore();
        throw;
    }
    painter.restore();
}

void nextCell(QRectF& cell) { cell.translate(cell.width(), 0); }

void paintBases(const BaseCellGeometry& geometry, QPainter* painter, const HXUtilities::Intervals::Interval& columns,
                const HXModel::BaseContainer::Range& bases, const dna::BaseFormat& format)
{
    // Measured once from the font before any cell turns bold; the fraction is dropped, so 3.7
    // becomes 3.
    const int descent = int(QFontMetricsF(painter->font()).descent());
    const int first = columns.indexFirst();
    GraphicBasePainter cells(painter, descent, format, geometry.cellRect(first), first);
    // The bases alone decide how many cells are drawn: three bases from column 5 fill columns 5, 6
    // and 7.
    for (auto base = bases.first; base != bases.second; ++base)
        cells.paint(*base);
}

void paintConfidenceBars(const BaseCellGeometry& geometry, QPainter* painter,
                         const HXUtilities::Intervals::Interval& columns, const HXModel::BaseContainer::Range& bases)
{
    if (geometry.confidenceScale == 0)
        return;
    static const QColor barColor(143, 143, 143);
    QRectF cell = geometry.cellRect(columns.indexFirst());
    auto base = bases.first;
    // Bounded by the bases too: a range shorter than the interval must not be read past its end.
    for (int column = columns.indexFirst(); column != columns.endIndex() && base != bases.second; ++column, ++base) {
        if (!base->isConfidenceNone()) {
            // An edited base gets a full bar whatever its stored confidence, unless it has none at
            // all.
            const int value = base->edited() ? geometry.confidenceScale : int(base->confidence);
            painter->fillRect(geometry.barRect(cell, value), barColor);
        }
        // Also moves on past a base without a bar, or later bars would slip left.
        nextCell(cell);
    }
}

QCursor baseHoverCursor()
{
    // Built on the first call, which needs a running QGuiApplication because pixmaps are used.
    static const QCursor cursor = [] {
        QBitmap mask(32, 32);
        mask.fill(Qt::color0);
        {
            QPainter maskPainter(&mask);
            maskPainter.fillRect(QRect(QPoint(0, 0), QPoint(9, 15)), Qt::color1);
            // Both corners are inclusive: a frame of 10 by 16 pixels keeps a transparent hole of 7
            // by 11, through which the base stays visible.
            maskPainter.fillRect(QRect(QPoint(2, 3), QPoint(8, 13)), Qt::color0);
        }
        QPixmap picture(32, 32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            // A stroked rectangle covers its size plus the pen; one less keeps the outline on the
            // corner pixels named.
            painter.setPen(Qt::black);
            painter.drawRect(QRect(QPoint(0, 0), QPoint(9, 15)).adjusted(0, 0, -1, -1));
            // Doubles the top and bottom edges; the sides stay one pixel wide.
            painter.drawRect(QRect(QPoint(0, 1), QPoint(9, 14)).adjusted(0, 0, -1, -1));
            painter.setPen(Qt::white);
            painter.drawRect(QRect(QPoint(1, 2), QPoint(8, 13)).adjusted(0, 0, -1, -1));
        }
        picture.setMask(mask);
        // The hot spot (5, 8) lies in the middle of the frame.
        return QCursor(picture, 5, 8);
    }();
    return cursor;
}
