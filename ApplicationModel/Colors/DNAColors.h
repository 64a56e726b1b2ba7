// The colours the companion paints bases, labels and confidences in, their "rgb(r,g,b)" texts for
// HTML, the text colour that reads on a given background, and fonts sized in pixels.
#pragma once

#include "Model/Base.h"
#include "Model/Color.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

namespace DNAColors {

// By the 4-bit code: A, C, G and T have their own; gaps and ambiguity codes share one.
QColor baseColor(HXModel::BaseCode code);
QColor baseColor(const HXModel::Base& base);
std::string baseCssColor(HXModel::BaseCode code);

// Black for NoColor and Black; an identifier outside the table is reported as a failed
// assertion and gives an invalid colour.
QColor labelColor(const HXModel::Color& color);
// The text colour for a label-coloured background.
QColor labelTextColor(const HXModel::Color& color);

} // namespace DNAColors

namespace ConfidenceColors {

// 0 high, 1 medium, 2 low, 3 none (white); above 3 is reported and gives an invalid colour.
QColor color(int confidenceColor);
std::string cssColor(int confidenceColor);

} // namespace ConfidenceColors

// Black on light colours, white on dark ones (luminance above 153 is light).
QColor contrastingTextColor(const QColor& background);

// A font of the family, weight and style whose size is exactly `size` pixels.
QFont pixelFont(const QString& family, int size, int weight, bool italic);
