/*
 * Converts dialog units to pixels in whole numbers, with mulDiv doing the rounding for
 * mapDialogRect.
 */
#include "platform/toolkit/DialogUnits.h"

#include <cstdint>

namespace tk {

int mulDiv(int a, int b, int c)
{
    // The product of two ints fits in 64 bits, as does the negation of the smallest int below.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
    // Rounding on magnitudes treats both signs alike: 7 * 6 / 4 is (42 + 2) / 4 = 11, and -7 gives
    // -11.
    const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
    return static_cast<int>(negative ? -rounded : rounded);
}

DialogBaseUnits baseUnitsFromFont(int alphabetWidth, int fontHeight)
{
    // The average of the 52 letters, rounded: (width / 26 + 1) / 2.
    return {(alphabetWidth / 26 + 1) / 2, fontHeight};
}

PixelRect mapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units)
{
    return {mulDiv(x, units.cx, 4), mulDiv(y, units.cy, 8), mulDiv(cx, units.cx, 4), mulDiv(cy, units.cy, 8)};
}

}  // namespace tk
