// Numeric helpers shared by the data model and the companion's drawing code.
#pragma once

namespace HXUtilities {

// The value at x on the line through (x0, y0) and (x1, y1): y0 + (y1 - y0) * (x - x0) / (x1 - x0)
// in double precision, rounded half away from zero and limited to the int range. x0 == x1 reports
// the assertion "linearlyInterpolate: singular values"; when the reporter returns, y0 is given.
int linearlyInterpolate(int x, int x0, int x1, int y0, int y1);

} // namespace HXUtilities
