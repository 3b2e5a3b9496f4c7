#include "core/t3d/NumberFormat.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ExactDecimal.h"

namespace {

struct NumberCase {
    double value;
    const char* text;
};

TEST(NumberFormat, WritesTheFixedFormat)
{
    const NumberCase cases[] = {
        {128.0, "+00128.000000"},
        {-0.5, "-00000.500000"},
        {123456.5, "+123456.500000"},
        {0.0, "+00000.000000"},
        {-0.0, "+00000.000000"},
        {1234567.0, "+1234567.000000"},
        {-5.0, "-00005.000000"},
        // Rounded, not cut; an exact half goes away from zero.
        {0.0000006, "+00000.000001"},
        {0.0000004, "+00000.000000"},
        {0.0078125, "+00000.007813"},
        {-0.0078125, "-00000.007813"},
        // A negative value that rounds to zero keeps its sign.
        {-1e-7, "-00000.000000"},
        // The 17-digit forms decide, not the decimal literal:
        // 2.5e-7 is 2.4999999999999999e-07, its seventh decimal is 2;
        // 5e-7 is 4.9999999999999998e-07, its seventh decimal is 4;
        // 0.9999995 is 9.9999950000000004e-01, the carry runs into the units;
        // 99999.9999995 is 9.9999999999499996e+04, the seventh decimal is 4.
        {2.5e-7, "+00000.000000"},
        {5e-7, "+00000.000000"},
        {0.9999995, "+00001.000000"},
        {99999.9999995, "+99999.999999"},
        {-99999.9999995, "-99999.999999"},
        {99999.9999996, "+100000.000000"},
        // The 17-digit form of 1e20 is 1.0000000000000000e+20.
        {1e20, "+100000000000000000000.000000"},
        // 1e23 is 99999999999999991611392 in binary: 17 digits give
        // 9.9999999999999992e22, the digits after them count as 0.
        {1e23, "+99999999999999992000000.000000"},
        {std::numeric_limits<double>::infinity(), "+00000.000000"},
        {-std::numeric_limits<double>::infinity(), "+00000.000000"},
        {std::numeric_limits<double>::quiet_NaN(), "+00000.000000"},
        {std::numeric_limits<double>::denorm_min(), "+00000.000000"},
        {-std::numeric_limits<double>::denorm_min(), "-00000.000000"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(T3D::formatNumber(c.value), c.text) << "value " << c.value;
}

TEST(NumberFormat, TheLargestNumberFitsTheBuffer)
{
    const std::string text = T3D::formatNumber(-std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 1 + 309 + 1 + 6u);
    EXPECT_LE(text.size(), T3D::MAX_NUMBER_LENGTH);
    EXPECT_EQ(text.substr(0, 18), "-17976931348623157");
    EXPECT_EQ(text.substr(18), std::string(309 - 17, '0') + ".000000");
}

using testing_support::reference;

TEST(NumberFormat, ReferenceAgreesWithHandWorkedCases)
{
    EXPECT_EQ(reference(0.0078125), "+00000.007813");
    EXPECT_EQ(reference(0.9999995), "+00001.000000");
    EXPECT_EQ(reference(1e23), "+99999999999999992000000.000000");
    EXPECT_EQ(reference(-1e-7), "-00000.000000");
}

// The formatter takes different ways by magnitude (below 2^-11, up to 2^17,
// up to 1e9, beyond) and gives the exact rounding up only in a narrow band
// just below a half; each edge is checked here against the long arithmetic,
// a few steps of one unit in the last place either side.
TEST(NumberFormat, MatchesExactDecimalRoundingAtTheEdgesOfEachWay)
{
    const auto steps = [](double centre, int count) {
        std::vector<double> values;
        double below = centre;
        double above = centre;
        values.push_back(centre);
        for (int i = 0; i < count; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
            values.push_back(below);
            values.push_back(above);
        }
        return values;
    };
    std::vector<double> centres = {0x1p-11, 0x1p-10, 0.5e-6, 1.5e-6, 1.0,    1e5,       99999.9999995, 0x1p17,
                                   1e9,     0x1p30,  1e11,   0x1p52, 0x1p53, 0x1p-1022, 0x1p-1060};
    // Below a half of a millionth by the width where the exact rounding up
    // is given up (2^-17 of a millionth under 2^17, 2^-20 and 2^-7 beyond),
    // at a few magnitudes of each range.
    for (double millionths : {3.0, 977.0, 250000000.0, 99999999999.0, 123456789012.0, 999999999999998.0}) {
        for (double below : {0.0, 0x1p-20, 0x1p-17, 0x1p-7, 0x1p-21, 0x1p-16, 0x1p-6})
            centres.push_back((millionths + 0.5 - below) / 1e6);
    }
    for (double centre : centres) {
        for (double value : steps(centre, 3)) {
            ASSERT_EQ(T3D::formatNumber(value), reference(value)) << std::hexfloat << value;
            ASSERT_EQ(T3D::formatNumber(-value), reference(-value)) << std::hexfloat << -value;
        }
    }
}

TEST(NumberFormat, ATripleIsThreeNumbersBetweenCommas)
{
    char buffer[3 * T3D::MAX_NUMBER_LENGTH + 2];
    const struct {
        double x, y, z;
        const char* text;
    } cases[] = {
        {1.0, -2.5, 0.0, "+00001.000000,-00002.500000,+00000.000000"},
        // The long ways in between the short ones: 123456.5 has six integer
        // digits, 1e-300 is far below 2^-11 and rounds to zero.
        {-0.0078125, 123456.5, -1e-300, "-00000.007813,+123456.500000,-00000.000000"},
        {std::numeric_limits<double>::quiet_NaN(), 1e20, 0.25,
         "+00000.000000,+100000000000000000000.000000,+00000.250000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(buffer, T3D::formatTriple(c.x, c.y, c.z, buffer)), c.text);
}

TEST(NumberFormat, MatchesExactDecimalRoundingOnRandomValues)
{
    std::mt19937_64 random(20261220);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    std::uniform_real_distribution<double> coordinate(-1e5, 1e5);
    std::uniform_int_distribution<std::int64_t> micros(-100000000000, 100000000000);
    std::uniform_int_distribution<int> ulps(-4, 4);
    std::uniform_int_distribution<int> decade(-12, 25);
    std::uniform_int_distribution<std::int64_t> largeMicros(-1000000000000000, 1000000000000000);
    const auto nearAHalf = [&](std::int64_t millionths) {
        double half = (static_cast<double>(millionths) + 0.5) / 1e6;
        for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1)
            half = std::nextafter(half, step > 0 ? 1e300 : -1e300);
        return half;
    };
    for (int i = 0; i < 20000; ++i) {
        // Around halves of a millionth, where double rounding bites.
        const double values[] = {coordinate(random), nearAHalf(micros(random)), nearAHalf(largeMicros(random)),
                                 coordinate(random) * std::pow(10.0, decade(random))};
        for (double value : values)
            ASSERT_EQ(T3D::formatNumber(value), reference(value)) << std::hexfloat << value;
    }
    // Any bit pattern at all; the long arithmetic makes these slow, so fewer.
    for (int i = 0; i < 300; ++i) {
        const double value = std::bit_cast<double>(anyBits(random));
        ASSERT_EQ(T3D::formatNumber(value), reference(value)) << std::hexfloat << value;
    }
}

}  // namespace
