// Where QuickDraw's drawing ends up. Every drawing call becomes one DrawOp in global
// coordinates, already clipped: the pieces of the shape that survive the port's clip, visible
// region and portRect are in `visible` (a drawing that is clipped away entirely is not handed
// on); a text's `visible` reaches a few pixels past its advance box, where glyphs overhang it,
// and the image canvas fits the painted text to the measured advance. A RecordingCanvas keeps
// the operations for tests to assert on; an image canvas (NewImageCanvas) paints them with
// QPainter so pictures and golden images have real pixels.
#pragma once

#include "Platform/QuickdrawTypes.h"

#include <memory>
#include <string>
#include <vector>

struct GrafPort;

namespace Platform {

class Canvas;

enum class DrawKind {
    FrameRect, PaintRect, EraseRect, InvertRect, FillRect,
    FrameOval, PaintOval, EraseOval, InvertOval, FillOval,
    FrameRoundRect, PaintRoundRect, EraseRoundRect, InvertRoundRect, FillRoundRect,
    FrameRgn, PaintRgn, EraseRgn, InvertRgn, FillRgn,
    Line, Text, CopyBits, ScrollRect,
    // A picture comment: no pixels; `mode` holds its kind and `text` its data bytes.
    Comment,
};

const char* DrawKindName(DrawKind kind);

struct DrawOp {
    DrawKind kind = DrawKind::PaintRect;
    const GrafPort* port = nullptr;  // the port drawn in (null when played from a picture)
    Rect local{};                    // the shape's bounds in the port's coordinates
    Rect global{};                   // the same in global coordinates
    std::vector<Rect> area;          // a region's rectangles (global), for region kinds
    std::vector<Rect> visible;       // what survived clipping (global)
    Point from{}, to{};              // a line's ends (global)
    std::string text;                // Mac OS Roman bytes of a text
    SInt16 font = 0, size = 0;
    UInt8 face = 0;
    SInt16 mode = 0;
    Point penSize{1, 1};
    Pattern pattern{};
    RGBColor fore{0, 0, 0};
    RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
    SInt16 ovalWidth = 0, ovalHeight = 0;
    Rect source{};                   // CopyBits: the source rectangle (global in its port)
    const Canvas* sourceCanvas = nullptr;
    Point scroll{};                  // ScrollRect: dv in v, dh in h
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void draw(const DrawOp& op) = 0;
};

class RecordingCanvas : public Canvas {
public:
    void draw(const DrawOp& op) override { ops.push_back(op); }
    void clear() { ops.clear(); }
    // The texts drawn, in order, as UTF-8 (from Mac OS Roman).
    std::vector<std::string> texts() const;
    // How many operations of a kind were recorded.
    std::size_t count(DrawKind kind) const;
    // The operations drawn in one port.
    std::vector<DrawOp> opsIn(const GrafPort* port) const;

    std::vector<DrawOp> ops;
};

// Passes every operation to two canvases (the recording one and an image).
class TeeCanvas : public Canvas {
public:
    TeeCanvas(Canvas& first, Canvas& second) : first_(first), second_(second) {}
    void draw(const DrawOp& op) override
    {
        first_.draw(op);
        second_.draw(op);
    }

private:
    Canvas& first_;
    Canvas& second_;
};

// An image canvas covering bounds (global coordinates), white to start with.
std::unique_ptr<Canvas> NewImageCanvas(const Rect& bounds);
// Writes an image canvas as PNG; false for another kind of canvas or a write failure.
bool WriteCanvasPNG(const Canvas& canvas, const std::string& path);
// The colour of one pixel of an image canvas (global coordinates), for tests.
RGBColor CanvasPixel(const Canvas& canvas, Point where);
// True when the image canvas equals the PNG at path pixel for pixel.
bool CanvasMatchesPNG(const Canvas& canvas, const std::string& path, std::string* why);

}  // namespace Platform
