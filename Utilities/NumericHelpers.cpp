// Linear interpolation with rounding half away from zero.
#include "Utilities/NumericHelpers.h"

#include "Utilities/Assert.h"

#include <limits>

namespace HXUtilities {

int linearlyInterpolate(int x, int x0, int x1, int y0, int y1)
{
    if (x0 == x1) {
        HXASSERT(false, "linearlyInterpolate: singular values");
        return y0;
    }
    const double value = y0 + (double(y1) - y0) * (double(x) - x0) / (double(x1) - x0);
    const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

} // namespace HXUtilities
