/*
 * Checks the geometry, painting and scrolling helpers of the contig editor with small worked
 * numbers. The arithmetic is tested through tables of named rows. Painting is tested by drawing a
 * short row of bases into an image and then reading pixels or counting those of one exact colour.
 * The PaintedRow fixture does the drawing, and MarkingFormat gives chosen bases a distinct look,
 * so that state carried from one cell to the next would show.
 */
#include "UI/ContigEditor/BasePainter.h"

#include "UI/ContigEditor/AutoScrolling.h"
#include "UI/ContigEditor/GraphicItems.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>

namespace {

using HXUtilities::Intervals::Interval;

TEST(BaseCellGeometryTest, BarsGrowFromTheCellBottom)
{
    struct Row {
        const char* name;
        int value;
        QRectF expected;
    };
    // Scale 100, cells 9 by 14, top at 0. The cell below is column 2, hence x 18.
    const BaseCellGeometry geometry(100, 9, 14, 0);
    const QRectF cell(18, 0, 9, 14);
    // The bar's height is value/scale of the cell, measured up from its bottom: 50 of 100 gives 7
    // of 14 pixels, starting at y 7. Values over the scale stop at the full cell, and 0 keeps a
    // bar of one pixel at y 13.
    const Row rows[] = {
        {"full scale fills the cell", 100, QRectF(18, 0, 9, 14)},
        {"above scale is clamped", 150, QRectF(18, 0, 9, 14)},
        {"half scale is half the height", 50, QRectF(18, 7, 9, 7)},
        {"zero still leaves one pixel", 0, QRectF(18, 13, 9, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(geometry.barRect(cell, row.value), row.expected);
    }
    EXPECT_EQ(geometry.cellRect(3), QRectF(27, 0, 9, 14));
}

TEST(VisibleColumnsTest, ExposedSpanWidenedByOneCellWithinTheExtent)
{
    struct Row {
        const char* name;
        QRectF exposed;
        Interval extent;
        Interval expected;
    };
    // The other rows work the same way with cells 9 wide. From x 5, -4 / 9 truncates to column 0.
    // A right edge of 229 gives column 25, which the extent cuts to an end of 10. For an exposed x
    // of 500, 491 / 9 is 54, and the result is an empty interval that begins there.
    const Row rows[] = {
        // 20 - 9 = 11 -> column 1; 20 + 15 + 9 = 44 -> column 4.
        {"middle", QRectF(20, 0, 15, 10), Interval(0, 100), Interval(1, 5)},
        {"left of one cell starts at 0", QRectF(5, 0, 10, 10), Interval(0, 100), Interval(0, 3)},
        {"clipped to the extent", QRectF(20, 0, 200, 10), Interval(0, 10), Interval(1, 10)},
        {"wholly right of the contig", QRectF(500, 0, 20, 10), Interval(0, 10), Interval(54)},
        {"empty extent", QRectF(20, 0, 20, 10), Interval(0, 0), Interval(1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(visibleColumns(row.exposed, 9, row.extent), row.expected);
    }
}

// Marks A with a red background, C lower case and underlined, and G in a blue pen.
class MarkingFormat : public dna::BaseFormat {
public:
    bool format(const HXModel::Base& base, BasePainterInterface& painter) const override
    {
        // T, code 8, takes the default branch and stays unmarked, which makes it the cell in which
        // leaked colours or underlines can be seen.
        switch (base.code().value()) {
        case 1: painter.setBackColor(Qt::red); return true;
        case 2: painter.setLowerCase(); painter.setUnderline(); return false;
        case 4: painter.setForeColor(Qt::blue); return false;
        default: return false;
        }
    }
};

class PaintedRow : public ::testing::Test {
protected:
    static constexpr int cellWidth = 12;
    static constexpr int cellHeight = 16;

    // Draws the letters into an image two cells high, with bars in the upper half and letters in
    // the lower. There may be at most as many confidences as letters, since each is written to the
    // base of the same index.
    QImage paint(const std::string& letters, int confidenceScale = 0, std::vector<std::uint8_t> confidences = {})
    {
        HXModel::BaseContainer bases(letters, true);
        std::vector<HXModel::Base> scored(bases.begin(), bases.end());
        for (std::size_t index = 0; index < confidences.size(); ++index)
            scored[index].confidence = confidences[index];
        // The scores are set on a copy in a vector, and the container is then built anew from it.
        // It is a member, and the range below iterates over it.
        stored = HXModel::BaseContainer(scored, true);
        QImage image(cellWidth * int(letters.size()), 2 * cellHeight, QImage::Format_RGB32);
        // A new QImage has undefined pixels, and the tests compare exact colours.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setBackground(Qt::white);
        const Interval columns(0, int(letters.size()));
        const auto range = std::make_pair(stored.begin(), stored.end());
        // Called for scale 0 as well, so the tests also cover that no bars appear then.
        paintConfidenceBars(BaseCellGeometry(confidenceScale, cellWidth, cellHeight, 0), &painter, columns, range);
        paintBases(BaseCellGeometry(cellWidth, cellHeight, cellHeight), &painter, columns, range, MarkingFormat());
        return image;
    }

    static int inkIn(const QImage& image, const QRect& area, QRgb colour)
    {
        int count = 0;
        // QRect::bottom() and right() name the last pixel inside the rectangle, hence <=. Only
        // exact matches count, so blended pixels at the edges of letters are left out.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }
    QRect letterCell(int column) const { return QRect(column * cellWidth, cellHeight, cellWidth, cellHeight); }
    QRect barCell(int column) const { return QRect(column * cellWidth, 0, cellWidth, cellHeight); }

    HXModel::BaseContainer stored {std::string(), true};
};

TEST_F(PaintedRow, EachCellStartsFromTheSameStateAndShowsItsFormat)
{
    // G before T tests for a leaking pen. A at both ends shows that the format is applied afresh
    // after plain cells, and that the first cell is not a special case.
    const QImage image = paint("AGTA");
    // A cell has 12 * 16 = 192 pixels, so more than 96 must be red; the letter itself covers some
    // of the rest.
    EXPECT_EQ(inkIn(image, letterCell(0), qRgb(255, 0, 0)) > cellWidth * cellHeight / 2, true)
        << "A's cell is erased red";
    EXPECT_GT(inkIn(image, letterCell(1), qRgb(0, 0, 255)), 0) << "G is drawn in blue";
    EXPECT_EQ(inkIn(image, letterCell(1), qRgb(255, 0, 0)), 0);
    EXPECT_EQ(inkIn(image, letterCell(2), qRgb(255, 0, 0)), 0) << "the background does not leak into the next cell";
    EXPECT_EQ(inkIn(image, letterCell(2), qRgb(0, 0, 255)), 0) << "nor the pen";
    EXPECT_GT(inkIn(image, letterCell(2), qRgb(0, 0, 0)), 0) << "T is drawn in the painter's own pen";
    EXPECT_GT(inkIn(image, letterCell(3), qRgb(255, 0, 0)), cellWidth * cellHeight / 2);
}

TEST_F(PaintedRow, UnderlineStopsOnePixelShortOfTheCellEdge)
{
    const QImage image = paint("CT");
    const int descent = int(QFontMetricsF(QFont()).descent());
    // The letter cell ends at y 32, and the underline is expected the font's descent above that.
    // The descent comes from the default font, because the fixture sets none on its painter.
    const int y = 2 * cellHeight - descent;
    EXPECT_EQ(image.pixel(0, y), qRgb(0, 0, 0));
    // Cells are 12 wide, so the first cell's last pixel is x 11 and the neighbour begins at x 12.
    EXPECT_EQ(image.pixel(cellWidth - 1, y), qRgb(0, 0, 0)) << "the cell's last pixel";
    EXPECT_EQ(image.pixel(cellWidth, y), qRgb(255, 255, 255)) << "not past the cell's edge";
    EXPECT_EQ(image.pixel(cellWidth + 1, y), qRgb(255, 255, 255)) << "the next cell is not underlined";
}

TEST_F(PaintedRow, ConfidenceBarsSkipUnscoredBasesAndGaps)
{
    const QRgb grey = qRgb(143, 143, 143);
    // The gap gets a score of 30 to show that it is skipped for being a gap. The 255 must count as
    // no score: a plain value above the scale would be clamped to a full bar.
    const QImage image = paint("AC-G", 100, {100, 50, 30, 255});
    EXPECT_EQ(inkIn(image, barCell(0), grey), cellWidth * cellHeight) << "full bar";
    // 50 of 100 fills 8 of 16 pixel rows, 96 pixels in all.
    EXPECT_EQ(inkIn(image, barCell(1), grey), cellWidth * cellHeight / 2) << "half bar";
    EXPECT_EQ(inkIn(image, barCell(2), grey), 0) << "a gap has no bar";
    EXPECT_EQ(inkIn(image, barCell(3), grey), 0) << "no score, no bar";
    EXPECT_EQ(inkIn(paint("ACGT", 0, {100, 100, 100, 100}), QRect(0, 0, 4 * cellWidth, cellHeight), grey), 0)
        << "scale 0 draws no bars";
}

TEST(BasePainterTest, LettersAndSwitches)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter qpainter(&image);
    BasePainter painter(&qpainter, 3);
    const HXModel::BaseContainer bases("-NT", true);
    EXPECT_EQ(painter.baseText(bases.at(0)), "-");
    EXPECT_EQ(painter.baseText(bases.at(1)), "N");
    EXPECT_EQ(painter.baseText(bases.at(2)), "T");
    // Everything set from here to restore() has to be undone by it: T as U, lower case and the
    // extra text flag.
    painter.save();
    painter.setShowTAsU();
    EXPECT_EQ(painter.baseText(bases.at(2)), "U");
    // The switches combine: T is shown as U first and then as u.
    painter.setLowerCase();
    EXPECT_EQ(painter.baseText(bases.at(2)), "u");
    painter.setTextFlags(Qt::TextSingleLine | 0x1000);
    // The requested flags are added to the painter's fixed ones and do not replace them; after
    // restore() the fixed ones remain.
    EXPECT_EQ(painter.textFlags(), Qt::TextSingleLine | 0x1000 | 0x224);
    painter.restore();
    EXPECT_EQ(painter.baseText(bases.at(2)), "T") << "restore clears the per-cell switches";
    EXPECT_EQ(painter.textFlags(), Qt::TextSingleLine | 0x224);
    // Equal cache keys mean that both cursors share the same pixmap data.
    EXPECT_EQ(baseHoverCursor().pixmap().cacheKey(), baseHoverCursor().pixmap().cacheKey()) << "built once";
    EXPECT_EQ(baseHoverCursor().hotSpot(), QPoint(5, 8));
}

TEST(AutoScrollingTest, ScrollingStaysWithinTheAllowedFractions)
{
    struct Row {
        const char* name;
        ScrollFractions fractions;
        int start;
        int delta;
        int expected;
    };
    // On a range of 0 to 1000 the fractions 0.25 and 0.75 allow 250 to 750. So 745 + 10 stops at
    // 750, and 100 + 1, still below the lower limit, becomes 250.
    const Row rows[] = {
        {"whole range", {0.0f, 1.0f}, 500, 10, 510},
        {"stops at the end", {0.0f, 1.0f}, 995, 10, 1000},
        {"held within the quarter fractions", {0.25f, 0.75f}, 745, 10, 750},
        {"a value outside is pulled to the nearer end", {0.25f, 0.75f}, 100, 1, 250},
        {"backwards", {0.25f, 0.75f}, 400, -30, 370},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QScrollBar bar(Qt::Horizontal);
        // The range comes before the value, since a new scroll bar ends at 99 and would cut the
        // start value down to that.
        bar.setRange(0, 1000);
        bar.setValue(row.start);
        scrollBy(row.fractions, bar, row.delta);
        EXPECT_EQ(bar.value(), row.expected);
    }
}

} // namespace
