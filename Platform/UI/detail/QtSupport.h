// Internal to Platform/UI: Qt needs an application object before it measures or paints text.
#pragma once

#include "Platform/UI/Canvas.h"

#include <vector>

class QPainter;

namespace Platform::detail {

// Paints operations with a painter whose device's (0,0) is origin's top-left (PDF pages).
void PaintOperations(QPainter& painter, const std::vector<DrawOp>& ops, const Rect& origin);


// Creates a QGuiApplication when there is none (offscreen when no display is set).
void EnsureGuiApplication();

}  // namespace Platform::detail
