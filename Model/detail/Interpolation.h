// Linear interpolation between two integer points, as the base containers use it to give inserted
// bases their peak indices (internal to the model).
#pragma once

namespace HXModel::detail {

// y0 + (y1 - y0) * (x - x0) / (x1 - x0) in double precision, rounded half away from zero.
// Equal x0 and x1 report "linearlyInterpolate: singular values" (source Utilities/NumericHelpers)
// and, when the reporter returns, give y0 instead of dividing by zero.
int linearlyInterpolate(int x, int x0, int x1, int y0, int y1);

} // namespace HXModel::detail
