#include "platform/toolkit/DialogUnits.h"

#include <gtest/gtest.h>

namespace {

using tk::DialogBaseUnits;
using tk::PixelRect;

TEST(DialogUnits, BaseUnitsAreTheRoundedAverageLetterWidthAndTheFontHeight)
{
    struct Case {
        int alphabetWidth, fontHeight, cx, cy;
    } cases[] = {
        // 52 letters of 5.75 px on average: 299 / 26 = 11, (11 + 1) / 2 = 6.
        {299, 13, 6, 13},
        // 260 / 26 = 10 -> 5.5 rounds to (10 + 1) / 2 = 5 in integer steps.
        {260, 13, 5, 13},
        {286, 16, 6, 16},  // 11 -> 6
        {364, 20, 7, 20},  // 14 -> 7
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const DialogBaseUnits units = tk::baseUnitsFromFont(c.alphabetWidth, c.fontHeight);
        EXPECT_EQ(units.cx, c.cx) << c.alphabetWidth;
        EXPECT_EQ(units.cy, c.cy) << c.fontHeight;
    }
}

TEST(DialogUnits, EachNumberOfARectangleIsScaledAndRoundedOnItsOwn)
{
    // Base units 6 x 13: x * 6 / 4 and y * 13 / 8, halves rounded up.
    const DialogBaseUnits units{6, 13};
    // 5 * 1.5 = 7.5 -> 8; 47 * 1.625 = 76.375 -> 76; 95 * 1.5 = 142.5 -> 143;
    // 14 * 1.625 = 22.75 -> 23.
    EXPECT_EQ(tk::mapDialogRect(5, 47, 95, 14, units), (PixelRect{8, 76, 143, 23}));
    // The texture dialog, 107 x 66: 160.5 -> 161 and 107.25 -> 107.
    EXPECT_EQ(tk::mapDialogRect(0, 0, 107, 66, units), (PixelRect{0, 0, 161, 107}));
    // Width and height are not derived from right and bottom: 1 * 1.5 -> 2
    // even where x + cx would round differently.
    EXPECT_EQ(tk::mapDialogRect(1, 1, 1, 1, units), (PixelRect{2, 2, 2, 2}));
}

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZeroWithoutOverflow)
{
    EXPECT_EQ(tk::mulDiv(3, 1, 2), 2);
    EXPECT_EQ(tk::mulDiv(-3, 1, 2), -2);
    EXPECT_EQ(tk::mulDiv(5, 3, -2), -8);
    EXPECT_EQ(tk::mulDiv(1, 1, 3), 0);
    EXPECT_EQ(tk::mulDiv(2'000'000'000, 3, 4), 1'500'000'000);
}

}  // namespace
