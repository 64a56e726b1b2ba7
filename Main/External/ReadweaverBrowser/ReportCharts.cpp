// Drawing the report's charts into images the document embeds.
#include "Main/External/ReadweaverBrowser/ReportCharts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Glancer {

namespace {

// Channel colours by base, as trace viewers of the lab show them.
QColor BaseColour(char letter)
{
    // Any other letter, such as the N used for ambiguity codes, is drawn grey.
    switch (letter) {
    case 'A': return QColor(0, 150, 0);
    case 'C': return QColor(0, 0, 220);
    case 'G': return QColor(0, 0, 0);
    case 'T': return QColor(220, 0, 0);
    default: return QColor(140, 140, 140);
    }
}

const char kChannelLetters[] = {'A', 'C', 'G', 'T'};
// Parallel to kChannelLetters: the same index gives a channel's base and its complement.
const char kComplements[] = {'T', 'G', 'C', 'A'};

} // namespace

QImage DrawFrequencyHistogram(const QVector<HistogramEntry>& entries, int width)
{
    const int height = 360;
    QImage image(std::max(width, 200), height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margins hold the title above, the count labels on the left, and the names and legend
    // below. An image 800 wide leaves a plot of 720 by 250.
    const QRect plot(60, 40, image.width() - 80, height - 110);
    // Starting from 1 keeps the divisor for the column heights above zero when there are no
    // entries or all counts are zero.
    std::uint64_t highest = 1;
    for (const HistogramEntry& entry : entries)
        for (const std::uint32_t count : entry.counts)
            highest = std::max<std::uint64_t>(highest, count);
    // The axis ends on a multiple of four, so that its four steps are whole numbers.
    highest = (highest + 3) / 4 * 4;

    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 8, image.width(), 24), Qt::AlignHCenter, QStringLiteral("Base counts"));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    for (int tick = 0; tick <= 4; ++tick) {
        const int y = plot.bottom() - plot.height() * tick / 4;
        painter.setPen(QColor(220, 220, 220));
        painter.drawLine(plot.left() + 1, y, plot.right(), y);
        painter.setPen(Qt::black);
        // The division is exact after the rounding above: a highest count of 10 becomes 12, and
        // the labels read 0, 3, 6, 9 and 12.
        painter.drawText(QRect(0, y - 8, plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(qulonglong(highest / 4 * std::uint64_t(tick))));
    }
    static const char* const kLegend[] = {"A", "C", "G", "T", "Ambiguity"};
    // Runs parallel to kLegend; N selects the grey that stands for the ambiguity column.
    static const char kLegendLetters[] = {'A', 'C', 'G', 'T', 'N'};
    if (!entries.isEmpty()) {
        // Each entry gets an equal share, of which the columns fill four fifths. With 4 entries on
        // a plot 720 wide, a group takes 180, its side margins 18 each and a column 28.8.
        const double group = double(plot.width()) / entries.size();
        const double column = group * 0.8 / 5.0;
        for (int e = 0; e < entries.size(); ++e) {
            const double left = plot.left() + e * group + group * 0.1;
            for (int b = 0; b < 5; ++b) {
                // Heights are measured up from the baseline, while y grows downwards, so a column
                // starts at bottom minus h.
                const double h = double(plot.height()) * entries[e].counts[std::size_t(b)] / double(highest);
                painter.fillRect(QRectF(left + b * column, plot.bottom() - h, column - 1, h), BaseColour(kLegendLetters[b]));
            }
            painter.setPen(Qt::black);
            const QString name = QString::fromLatin1(entries[e].name);
            // Takes the group's side margin off again, so that the name is centred in the whole
            // group and shortened to its width.
            painter.drawText(QRectF(left - group * 0.1, plot.bottom() + 4, group, 18), Qt::AlignHCenter,
                             QFontMetrics(painter.font()).elidedText(name, Qt::ElideRight, int(group)));
        }
    }
    int x = plot.left();
    for (int b = 0; b < 5; ++b) {
        painter.fillRect(QRect(x, height - 40, 12, 12), BaseColour(kLegendLetters[b]));
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x + 16, height - 29), QString::fromLatin1(kLegend[b]));
        // The 30 covers the 16 before the label, which is the swatch and its gap, and 14 of space
        // before the next swatch.
        x += 30 + QFontMetrics(painter.font()).horizontalAdvance(QString::fromLatin1(kLegend[b]));
    }
    return image;
}

QImage DrawChromatogram(const ChromatogramRecord& record, int width)
{
    const int height = 200;
    QImage image(std::max(width, 200), height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect trace(10, 44, image.width() - 20, height - 80);
    // The samples span one step fewer than their number, which puts the first and last on the
    // plot's edges. With 321 samples, a trace 640 wide gives 2 pixels a step.
    const double step = double(trace.width()) / (kChromatogramWindow - 1);
    // Heights are scaled so that the data's own ceiling fills 1200 units; the plot shows 1200.
    const double scale = record.ceiling > 0 ? 1200.0 / record.ceiling : 1.0;
    std::uint32_t highest = 1;
    for (const auto& channel : record.channels)
        for (const std::uint16_t value : channel)
            highest = std::max<std::uint32_t>(highest, std::uint32_t(value * scale));
    // The plot grows only when a sample passes the ceiling. With a ceiling of 800 the scale is
    // 1.5, so a sample of 1000 becomes 1500 and the top rises to 1500 instead of the curve leaving
    // the plot.
    const double top = std::max(1200.0, double(highest));
    // A complemented read is shown mirrored, its channels as their complements.
    auto xOf = [&](double sample) { return trace.left() + (record.forward ? sample : kChromatogramWindow - 1 - sample) * step; };

    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 2, image.width(), 18), Qt::AlignHCenter, QString::fromLatin1(record.title));
    for (int c = 0; c < std::min<int>(4, record.channels.size()); ++c) {
        const auto& values = record.channels[c];
        QPainterPath path;
        // Both bounds matter: a short channel ends early, and samples beyond the window are not
        // drawn.
        for (int s = 0; s < values.size() && s < kChromatogramWindow; ++s) {
            const QPointF point(xOf(s), trace.bottom() - trace.height() * (values[s] * scale) / top);
            if (s == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        // The channels keep their stored order, so for a complemented read the colour is looked up
        // by complement: the first channel, A, is drawn as T.
        painter.setPen(QPen(BaseColour(record.forward ? kChannelLetters[c] : kComplements[c]), 1.2));
        painter.drawPath(path);
    }
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < record.editedBases.size(); ++i) {
        const BaseMark& mark = record.editedBases[i];
        // A position outside the window is held at the nearest edge, so its letter stays inside
        // the picture.
        const double x = xOf(std::clamp(mark.position, 0, kChromatogramWindow - 1));
        const QRectF box(x - 7, 22, 14, 18);
        // The highlight is painted before the letter, which would otherwise be covered. An index
        // that matches no edited base highlights nothing.
        if (i == record.variantIndex)
            painter.fillRect(box, QColor(255, 230, 120));
        painter.setPen(BaseColour(mark.letter));
        painter.drawText(box, Qt::AlignCenter, QString(QLatin1Char(mark.letter)));
    }
    font.setBold(false);
    painter.setFont(font);
    for (const BaseMark& mark : record.calledBases) {
        const double x = xOf(std::clamp(mark.position, 0, kChromatogramWindow - 1));
        painter.setPen(BaseColour(mark.letter));
        painter.drawText(QRectF(x - 7, trace.bottom() + 6, 14, 18), Qt::AlignCenter, QString(QLatin1Char(mark.letter)));
    }
    painter.setPen(QColor(200, 200, 200));
    // Sample 160 is the middle of samples 0 to 320, so the guide line falls in the same place for
    // a mirrored read: 320 - 160 is 160 again.
    painter.drawLine(QPointF(xOf(160), trace.top()), QPointF(xOf(160), trace.bottom()));
    return image;
}

}  // namespace Glancer
