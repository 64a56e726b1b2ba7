// The colours the companion paints label colours in.
#pragma once

#include "Model/Color.h"

#include <QColor>

namespace DNAColors {

// Black for NoColor and Black; an identifier outside the table is reported as a failed
// assertion and gives an invalid colour.
QColor labelColor(const HXModel::Color& color);

} // namespace DNAColors
