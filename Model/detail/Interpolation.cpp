// Linear interpolation with rounding half away from zero.
#include "Model/detail/Interpolation.h"

#include "Utilities/Assert.h"

namespace HXModel::detail {

int linearlyInterpolate(int x, int x0, int x1, int y0, int y1)
{
    if (x0 == x1) {
        HXUtilities::assertFailure("linearlyInterpolate: singular values", "Utilities/NumericHelpers", __LINE__);
        return y0;
    }
    double const value = y0 + double(y1 - y0) * double(x - x0) / double(x1 - x0);
    return static_cast<int>(value >= 0 ? value + 0.5 : value - 0.5);
}

} // namespace HXModel::detail
