// The recording canvas's queries and the image canvas, which paints operations with QPainter
// on a QImage (the only place of this level that touches Qt's painting).
#include "Platform/UI/Canvas.h"

#include "Platform/MacRoman.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/detail/QtSupport.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QBrush>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace Platform {

const char* DrawKindName(DrawKind kind)
{
    static const char* const names[] = {
        "FrameRect", "PaintRect", "EraseRect", "InvertRect", "FillRect",
        "FrameOval", "PaintOval", "EraseOval", "InvertOval", "FillOval",
        "FrameRoundRect", "PaintRoundRect", "EraseRoundRect", "InvertRoundRect", "FillRoundRect",
        "FrameRgn", "PaintRgn", "EraseRgn", "InvertRgn", "FillRgn",
        "Line", "Text", "CopyBits", "ScrollRect", "Comment",
    };
    return names[static_cast<int>(kind)];
}

std::vector<std::string> RecordingCanvas::texts() const
{
    std::vector<std::string> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawKind::Text)
            out.push_back(MacRomanToUTF8(op.text));
    return out;
}

std::size_t RecordingCanvas::count(DrawKind kind) const
{
    std::size_t n = 0;
    for (const DrawOp& op : ops)
        n += op.kind == kind;
    return n;
}

std::vector<DrawOp> RecordingCanvas::opsIn(const GrafPort* port) const
{
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops)
        if (op.port == port)
            out.push_back(op);
    return out;
}

namespace {

QColor qcolor(const RGBColor& c) { return QColor::fromRgb(c.red >> 8, c.green >> 8, c.blue >> 8); }

QRect qrect(const Rect& r, const Rect& origin)
{
    return QRect(r.left - origin.left, r.top - origin.top, r.right - r.left, r.bottom - r.top);
}

// A pattern as the share of its bits set: patterns are drawn as a blend of the two colours,
// which keeps golden images stable and readable.
QColor patternColor(const Pattern& pat, const RGBColor& fore, const RGBColor& back)
{
    int bits = 0;
    for (UInt8 byte : pat.pat)
        bits += __builtin_popcount(byte);
    auto mix = [&](UInt16 f, UInt16 b) { return int((f >> 8) * bits + (b >> 8) * (64 - bits)) / 64; };
    return QColor::fromRgb(mix(fore.red, back.red), mix(fore.green, back.green), mix(fore.blue, back.blue));
}

bool solidPattern(const Pattern& pat)
{
    return std::all_of(std::begin(pat.pat), std::end(pat.pat), [](UInt8 row) { return row == 0xFF; });
}

// The pattern as an 8 by 8 tile: a set bit (bit 7 leftmost) in the foreground colour, a clear one
// in the background colour under patCopy and transparent under the other transfer modes.
QImage patternTile(const Pattern& pat, const QColor& fore, const QColor& back, bool opaque)
{
    QImage tile(8, 8, QImage::Format_ARGB32);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const bool set = (pat.pat[row] >> (7 - column)) & 1;
            tile.setPixelColor(column, row, set ? fore : opaque ? back : QColor(Qt::transparent));
        }
    return tile;
}

// What a rectangular pen of size (width, height) covers moving from one point to another: the
// convex hull of the pen at both ends (the pen hangs below and to the right of its point).
QPolygon penSweep(Point from, Point to, Point penSize, const Rect& origin)
{
    const int width = std::max<int>(1, penSize.h), height = std::max<int>(1, penSize.v);
    std::vector<QPoint> corners;
    for (const Point& at : {from, to})
        for (int dx : {0, width})
            for (int dy : {0, height})
                corners.emplace_back(at.h - origin.left + dx, at.v - origin.top + dy);
    std::sort(corners.begin(), corners.end(), [](const QPoint& a, const QPoint& b) {
        return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
    });
    const auto cross = [](const QPoint& o, const QPoint& a, const QPoint& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    // Monotone chain: the lower hull, then the upper one.
    std::vector<QPoint> hull(2 * corners.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0)
            --k;
        hull[k++] = corners[i];
    }
    for (std::size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0)
            --k;
        hull[k++] = corners[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    return QPolygon(QVector<QPoint>(hull.begin(), hull.end()));
}

class ImageCanvas;

// Paints one operation with a painter whose device's (0,0) is origin's top-left.
void paintOp(QPainter& painter, const DrawOp& op, const Rect& origin, QImage* self);

class ImageCanvas : public Canvas {
public:
    explicit ImageCanvas(const Rect& bounds)
        : bounds_(bounds), image_(bounds.right - bounds.left, bounds.bottom - bounds.top, QImage::Format_RGB32)
    {
        image_.fill(Qt::white);
    }

    void draw(const DrawOp& op) override
    {
        detail::EnsureGuiApplication();
        QPainter painter(&image_);
        paintOp(painter, op, bounds_, &image_);
    }

    Rect bounds_;
    QImage image_;
};

void paintOp(QPainter& painter, const DrawOp& op, const Rect& bounds_, QImage* self)
{
    if (op.kind == DrawKind::Comment)
        return; // a picture comment has no pixels
    QPainterPath clip;
    for (const Rect& r : op.visible)
        clip.addRect(qrect(r, bounds_));
    painter.setClipPath(clip);
    QRect box = qrect(op.global, bounds_);
    QColor fore = qcolor(op.fore), back = qcolor(op.back);
    QColor fill = patternColor(op.pattern, op.fore, op.back);
    QPen pen(fore);
    pen.setWidth(std::max<int>(1, op.penSize.h));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    auto outlined = [&](auto drawShape) {
        painter.setBrush(Qt::NoBrush);
        QPen framePen(fill);
        framePen.setWidth(std::max<int>(1, op.penSize.h));
        painter.setPen(framePen);
        drawShape(box.adjusted(0, 0, -1, -1));
    };
    auto filled = [&](QColor colour, auto drawShape) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        drawShape(box);
    };
    auto inverted = [&](auto drawShape) {
        // Inversion needs pixels to invert: on a vector device it paints black.
        if (self)
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        filled(self ? QColor(Qt::white) : QColor(Qt::black), drawShape);
    };
    // The paint operations transfer the pen's pattern by the pen's mode (the fill operations always
    // copy theirs). A pattern under patOr adds its share of the foreground over what is there, and
    // under patBic takes that share away towards the background: a disabled pane dimmed with the
    // grey pattern keeps its text, drawn grey, where a copy had painted a solid grey box over it.
    // patXor inverts the pattern's pixels.
    const auto share = [&op] {
        int bits = 0;
        for (UInt8 byte : op.pattern.pat)
            bits += __builtin_popcount(byte);
        return bits * 255 / 64;
    };
    auto painted = [&](auto drawShape) {
        switch (op.mode) {
        case patOr: {
            QColor over = fore;
            over.setAlpha(share());
            filled(over, drawShape);
            break;
        }
        case patBic: {
            QColor over = back;
            over.setAlpha(share());
            filled(over, drawShape);
            break;
        }
        case patXor:
            if (self)
                painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(patternTile(op.pattern, QColor(Qt::white), QColor(Qt::black), true)));
            painter.setBrushOrigin(-bounds_.left, -bounds_.top);
            drawShape(box);
            break;
        default: filled(fill, drawShape); break;
        }
    };
    auto rect = [&](QRect r) { painter.drawRect(r); };
    auto oval = [&](QRect r) { painter.drawEllipse(r); };
    auto round = [&](QRect r) { painter.drawRoundedRect(r, op.ovalWidth / 2.0, op.ovalHeight / 2.0); };
    auto region = [&](QRect) {
        for (const Rect& r : op.area)
            painter.drawRect(qrect(r, bounds_));
    };
    switch (op.kind) {
    case DrawKind::FrameRect: outlined(rect); break;
    case DrawKind::PaintRect: painted(rect); break;
    case DrawKind::FillRect: filled(fill, rect); break;
    case DrawKind::EraseRect: filled(back, rect); break;
    case DrawKind::InvertRect: inverted(rect); break;
    case DrawKind::FrameOval: outlined(oval); break;
    case DrawKind::PaintOval: painted(oval); break;
    case DrawKind::FillOval: filled(fill, oval); break;
    case DrawKind::EraseOval: filled(back, oval); break;
    case DrawKind::InvertOval: inverted(oval); break;
    case DrawKind::FrameRoundRect: outlined(round); break;
    case DrawKind::PaintRoundRect: painted(round); break;
    case DrawKind::FillRoundRect: filled(fill, round); break;
    case DrawKind::EraseRoundRect: filled(back, round); break;
    case DrawKind::InvertRoundRect: inverted(round); break;
    case DrawKind::FrameRgn:
        painter.setPen(QPen(fill));
        painter.setBrush(Qt::NoBrush);
        for (const Rect& r : op.area)
            painter.drawRect(qrect(r, bounds_).adjusted(0, 0, -1, -1));
        break;
    case DrawKind::PaintRgn: painted(region); break;
    case DrawKind::FillRgn: filled(fill, region); break;
    case DrawKind::EraseRgn: filled(back, region); break;
    case DrawKind::InvertRgn: inverted(region); break;
    case DrawKind::Line:
        if (solidPattern(op.pattern)) {
            painter.setPen(pen);
            painter.drawLine(op.from.h - bounds_.left, op.from.v - bounds_.top, op.to.h - bounds_.left, op.to.v - bounds_.top);
            break;
        }
        // A patterned pen paints its pattern's own pixels, tiled from the global origin as the
        // screen tiles it, so that dotted lines and marching outlines look as they are meant to.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(patternTile(op.pattern, fore, back, op.mode == patCopy)));
        painter.setBrushOrigin(-bounds_.left, -bounds_.top);
        painter.drawPolygon(penSweep(op.from, op.to, op.penSize, bounds_));
        break;
    case DrawKind::Text: {
        // Size 0 is the port's default, which text measurement takes as 12.
        QFont font = detail::RealFont(op.font, op.size > 0 ? op.size : 12, op.face);
        font.setUnderline(op.face & underline);
        painter.setFont(font);
        // grayishTextOr dims the letters: halfway between the foreground and the background.
        if (op.mode == grayishTextOr)
            painter.setPen(QColor((fore.red() + back.red()) / 2, (fore.green() + back.green()) / 2, (fore.blue() + back.blue()) / 2));
        else
            painter.setPen(fore);
        const QString text = QString::fromStdString(MacRomanToUTF8(op.text));
        // The layout was measured (op.global is the pen's advance), and the clip is that box: a
        // painted font wider than the measurement lost its last letters ("Cance", "OI" for "OK"
        // with the test font's widths). The text is fitted to the measured advance instead, so
        // what the layout placed is what shows; a difference under a pixel is rounding and is
        // left alone, keeping real-font pixels exactly as they were.
        const qreal measured = op.global.right - op.global.left;
        const qreal painted = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
        painter.save();  // a printed page's painter comes with its own transform
        painter.translate(op.from.h - bounds_.left, op.from.v - bounds_.top);
        if (painted > 0 && measured > 0 && std::abs(painted - measured) >= 1.0)
            painter.scale(measured / painted, 1.0);
        painter.drawText(0, 0, text);
        painter.restore();
        break;
    }
    case DrawKind::CopyBits: {
        auto* source = dynamic_cast<const ImageCanvas*>(op.sourceCanvas);
        if (source) {
            QRect from = qrect(op.source, source->bounds_);
            painter.drawImage(box, source->image_, from);
        }
        break;
    }
    case DrawKind::ScrollRect: {
        if (self) {
            QImage copy = self->copy(box);
            painter.drawImage(box.translated(op.scroll.h, op.scroll.v), copy);
        }
        break;
    }
    case DrawKind::Comment: break;
    }
}

}  // namespace

std::unique_ptr<Canvas> NewImageCanvas(const Rect& bounds) { return std::make_unique<ImageCanvas>(bounds); }

bool WriteCanvasPNG(const Canvas& canvas, const std::string& path)
{
    auto* image = dynamic_cast<const ImageCanvas*>(&canvas);
    return image && image->image_.save(QString::fromStdString(path), "PNG");
}

RGBColor CanvasPixel(const Canvas& canvas, Point where)
{
    auto* image = dynamic_cast<const ImageCanvas*>(&canvas);
    if (!image || !image->image_.rect().contains(where.h - image->bounds_.left, where.v - image->bounds_.top))
        return RGBColor{0, 0, 0};
    QColor c = image->image_.pixelColor(where.h - image->bounds_.left, where.v - image->bounds_.top);
    return RGBColor{UInt16(c.red() * 257), UInt16(c.green() * 257), UInt16(c.blue() * 257)};
}

void detail::PaintOperations(QPainter& painter, const std::vector<DrawOp>& ops, const Rect& origin)
{
    for (const DrawOp& op : ops)
        paintOp(painter, op, origin, nullptr);
}

void detail::PaintOperationOnImage(QImage& image, const DrawOp& op, const Rect& origin)
{
    QPainter painter(&image);
    paintOp(painter, op, origin, &image);
}

bool CanvasMatchesPNG(const Canvas& canvas, const std::string& path, std::string* why)
{
    auto* image = dynamic_cast<const ImageCanvas*>(&canvas);
    if (!image) {
        if (why)
            *why = "not an image canvas";
        return false;
    }
    QImage golden;
    if (!golden.load(QString::fromStdString(path), "PNG")) {
        if (why)
            *why = "cannot read " + path;
        return false;
    }
    golden = golden.convertToFormat(QImage::Format_RGB32);
    if (golden.size() != image->image_.size()) {
        if (why)
            *why = "sizes differ";
        return false;
    }
    for (int y = 0; y < golden.height(); ++y)
        for (int x = 0; x < golden.width(); ++x)
            if (golden.pixel(x, y) != image->image_.pixel(x, y)) {
                if (why)
                    *why = "first difference at x=" + std::to_string(x) + " y=" + std::to_string(y);
                return false;
            }
    return true;
}

}  // namespace Platform
