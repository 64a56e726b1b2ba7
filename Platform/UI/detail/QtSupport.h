// Internal to Platform/UI: Qt needs an application object before it measures or paints text.
#pragma once

#include "Platform/UI/Canvas.h"

#include <vector>

class QFont;
class QImage;
class QPainter;

namespace Platform::detail {

// Paints operations with a painter whose device's (0,0) is origin's top-left (PDF pages).
void PaintOperations(QPainter& painter, const std::vector<DrawOp>& ops, const Rect& origin);


// Paints one operation onto an image whose (0,0) is origin's top-left, the image itself serving
// inversions and scrolls as an image canvas does (the on-screen windows).
void PaintOperationOnImage(QImage& image, const DrawOp& op, const Rect& origin);

// The real font that stands for a classic font, size and face: measuring and painting use the
// same one, so that text drawn piece by piece at the measured pen lands where it was measured.
QFont RealFont(SInt16 font, SInt16 size, UInt8 face);

// Creates a QGuiApplication when there is none (offscreen when no display is set).
void EnsureGuiApplication();

}  // namespace Platform::detail
