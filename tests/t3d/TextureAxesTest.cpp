#include "core/t3d/TextureAxes.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "core/t3d/NumberFormat.h"

namespace {

using ASE::Vec3;

std::string written(const Vec3& p)
{
    // As the T3D lines write a point: y negated.
    return T3D::formatNumber(p.x) + "," + T3D::formatNumber(-p.y) + "," + T3D::formatNumber(p.z);
}

// The face of the brush example: tiling 2, offset 0.25, a 128 x 64 texture.
struct ExampleFace {
    Vec3 a{0, 0, 0}, b{64, 0, 0}, c{0, 0, 64};
    Vec3 ta{0.3, 0.1, 0}, tb{0.8, 0.1, 0}, tc{0.3, 0.6, 0};
    T3D::TextureSettings settings{2.0, 1.0, 0.25, 0.0, 0.0};
};

TEST(TextureAxes, WorkedExample)
{
    const ExampleFace f;
    const T3D::TextureAxes axes = T3D::computeTextureAxes(f.a, f.b, f.c, f.ta, f.tb, f.tc, f.settings, 128, 64);
    // S = 2 (u - 0.75) - 0.5 = (-1.4, -0.4, -1.4), T = 2 - v = (1.9, 1.9, 1.4);
    // shifted by kS = -1, kT = 1: s = (-0.4, 0.6, -0.4), t = (0.9, 0.9, 0.4).
    // gS = (1/64, 0, 0), gT = (0, 0, -1/128), D = -0.5, alpha = -0.4,
    // beta = -1.8, so O = -(-0.4 (64, 0, 0) - 1.8 (0, 0, 64)) = (25.6, 0, 115.2).
    EXPECT_FALSE(axes.fallback);
    EXPECT_EQ(written(axes.origin), "+00025.600000,+00000.000000,+00115.200000");
    EXPECT_EQ(written(axes.u), "+00002.000000,+00000.000000,+00000.000000");
    EXPECT_EQ(written(axes.v), "+00000.000000,+00000.000000,-00000.500000");
}

TEST(TextureAxes, WorkedExampleTurnedAQuarter)
{
    ExampleFace f;
    f.settings.uvwAngle = std::numbers::pi / 2;
    const T3D::TextureAxes axes = T3D::computeTextureAxes(f.a, f.b, f.c, f.ta, f.tb, f.tc, f.settings, 128, 64);
    EXPECT_FALSE(axes.fallback);
    EXPECT_EQ(written(axes.origin), "+00089.600000,+00000.000000,-00012.800000");
    EXPECT_EQ(written(axes.u), "+00000.000000,+00000.000000,-00002.000000");
    EXPECT_EQ(written(axes.v), "-00000.500000,+00000.000000,+00000.000000");
}

TEST(TextureAxes, PlanarMappingOfTheGroundPlane)
{
    // u = x / 128, v = y / 128 on a 256 x 256 texture: s grows by 2 per unit
    // of x, t falls by 2 per unit of y, which y negation writes as +2.
    const Vec3 a{0, 0, 0}, b{64, 0, 0}, c{0, 64, 0};
    const T3D::TextureAxes axes =
        T3D::computeTextureAxes(a, b, c, {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, T3D::TextureSettings{}, 256, 256);
    EXPECT_FALSE(axes.fallback);
    EXPECT_EQ(written(axes.u), "+00002.000000,+00000.000000,+00000.000000");
    EXPECT_EQ(written(axes.v), "+00000.000000,+00002.000000,+00000.000000");
}

TEST(TextureAxes, FallsBackWhenTheCoordinatesDoNotSpanTheFace)
{
    struct Case {
        const char* what;
        Vec3 ta, tb, tc;
        T3D::TextureSettings settings;
        Vec3 c;
    };
    const Case cases[] = {
        {"one (u, v) for all corners", {0.2, 0.3, 0}, {0.2, 0.3, 0}, {0.2, 0.3, 0}, {}, {0, 64, 0}},
        {"coordinates on one line", {0, 0, 0}, {0.5, 0.5, 0}, {1, 1, 0}, {}, {0, 64, 0}},
        {"u tiling 0", {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0.0, 1.0, 0, 0, 0}, {0, 64, 0}},
        {"zero-area face", {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {}, {128, 0, 0}},
        {"NaN coordinate", {std::nan(""), 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {}, {0, 64, 0}},
        {"infinite coordinate", {HUGE_VAL, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {}, {0, 64, 0}},
    };
    for (const Case& k : cases) {
        const T3D::TextureAxes axes =
            T3D::computeTextureAxes({0, 0, 0}, {64, 0, 0}, k.c, k.ta, k.tb, k.tc, k.settings, 256, 256);
        EXPECT_TRUE(axes.fallback) << k.what;
    }
}

// The texture coordinate the axes must reproduce at a corner, from the closed
// forms: S = uTiling (u' - uOffset - 0.5) - 0.5, T = 1 - (vTiling (v' -
// vOffset - 0.5) - 0.5), both then shifted by corner A's whole part.
struct Expected {
    double s[3];
    double t[3];
};

Expected expectedCoordinates(const Vec3 (&uv)[3], const T3D::TextureSettings& k)
{
    Expected e{};
    double S[3], T[3];
    for (int j = 0; j < 3; ++j) {
        const double du = uv[j].x - 0.5, dv = uv[j].y - 0.5;
        const double u = du * std::cos(k.uvwAngle) - dv * std::sin(k.uvwAngle) + 0.5;
        const double v = du * std::sin(k.uvwAngle) + dv * std::cos(k.uvwAngle) + 0.5;
        S[j] = k.uTiling * (u - k.uOffset - 0.5) - 0.5;
        T[j] = 1 - (k.vTiling * (v - k.vOffset - 0.5) - 0.5);
    }
    const double kS = static_cast<double>(static_cast<long long>(S[0]));
    const double kT = static_cast<double>(static_cast<long long>(T[0]));
    for (int j = 0; j < 3; ++j) {
        e.s[j] = S[j] - kS;
        e.t[j] = T[j] - kT;
    }
    return e;
}

double dotFrom(const Vec3& p, const Vec3& origin, const Vec3& axis)
{
    return (p.x - origin.x) * axis.x + (p.y - origin.y) * axis.y + (p.z - origin.z) * axis.z;
}

TEST(TextureAxes, AxesReproduceTheCornerCoordinatesOfRandomFaces)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> position(-500, 500);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    std::uniform_real_distribution<double> tiling(0.25, 4);
    std::uniform_real_distribution<double> angle(-4, 4);
    std::uniform_int_distribution<int> powerOfTwo(3, 10);
    int checked = 0;
    while (checked < 2000) {
        const Vec3 corner[3] = {{position(random), position(random), position(random)},
                                {position(random), position(random), position(random)},
                                {position(random), position(random), position(random)}};
        const Vec3 uv[3] = {{coordinate(random), coordinate(random), 0},
                            {coordinate(random), coordinate(random), 0},
                            {coordinate(random), coordinate(random), 0}};
        const double uSign = random() % 2 ? 1.0 : -1.0;
        const T3D::TextureSettings k{uSign * tiling(random), tiling(random), coordinate(random), coordinate(random),
                                     random() % 3 ? angle(random) : 0.0};
        const int width = 1 << powerOfTwo(random), height = 1 << powerOfTwo(random);
        // Skip faces that are nearly degenerate in space or in texture space.
        const double uvArea = (uv[1].x - uv[0].x) * (uv[2].y - uv[0].y) - (uv[2].x - uv[0].x) * (uv[1].y - uv[0].y);
        const Vec3 e1{corner[1].x - corner[0].x, corner[1].y - corner[0].y, corner[1].z - corner[0].z};
        const Vec3 e2{corner[2].x - corner[0].x, corner[2].y - corner[0].y, corner[2].z - corner[0].z};
        const Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        if (std::fabs(uvArea) < 0.05 || std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 100)
            continue;
        ++checked;
        const T3D::TextureAxes axes =
            T3D::computeTextureAxes(corner[0], corner[1], corner[2], uv[0], uv[1], uv[2], k, width, height);
        ASSERT_FALSE(axes.fallback);
        const Expected e = expectedCoordinates(uv, k);
        for (int j = 0; j < 3; ++j) {
            const double wantS = width * e.s[j], wantT = height * e.t[j];
            EXPECT_NEAR(dotFrom(corner[j], axes.origin, axes.u), wantS, 1e-6 * std::max(1.0, std::fabs(wantS)));
            EXPECT_NEAR(dotFrom(corner[j], axes.origin, axes.v), wantT, 1e-6 * std::max(1.0, std::fabs(wantT)));
        }
    }
}

TEST(TextureAxes, CornerAIsShiftedByTheWholePartTowardZero)
{
    // With the default settings S = u - 1 and T = 2 - v. u = -0.4 gives
    // S_0 = -1.4, shifted by -1 to s_0 = -0.4: the origin lies 0.4 of the
    // texture to the right of A. u = 4 gives S_0 = 3, shifted by 3 to 0: the
    // origin's s is A's. v = 1.5 gives T_0 = 0.5 and no vertical shift.
    struct Case {
        double u0;
        double originX;
    };
    const Case cases[] = {{-0.4, 0.4 * 64}, {4.0, 0.0}};
    for (const Case& c : cases) {
        // s grows by 1 over x from 0 to 64 (u from u0 to u0 + 1).
        const T3D::TextureAxes axes =
            T3D::computeTextureAxes({0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {c.u0, 1.5, 0}, {c.u0 + 1, 1.5, 0},
                                    {c.u0, 0.5, 0}, T3D::TextureSettings{}, 256, 256);
        EXPECT_NEAR(axes.origin.x, c.originX, 1e-9) << c.u0;
        EXPECT_NEAR(axes.origin.y, -0.5 * 64, 1e-9) << c.u0;
    }
}

TEST(TextureAxes, NegativeVTilingUndoesTheVerticalFlip)
{
    T3D::TextureSettings settings;
    settings.vTiling = -1.0;
    const T3D::TextureAxes axes = T3D::computeTextureAxes({0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {0, 0, 0}, {0.5, 0, 0},
                                                          {0, 0.5, 0}, settings, 256, 256);
    EXPECT_GT(axes.v.y, 0.0);  // t grows with v, and v with y
}

TEST(TextureAxes, OnlyAnAngleOfExactlyZeroSkipsTheRotation)
{
    const ExampleFace f;
    T3D::TextureSettings negativeZero = f.settings;
    negativeZero.uvwAngle = -0.0;
    T3D::TextureSettings tiny = f.settings;
    tiny.uvwAngle = 1e-9;
    const auto axesWith = [&](const T3D::TextureSettings& s) {
        return T3D::computeTextureAxes(f.a, f.b, f.c, f.ta, f.tb, f.tc, s, 128, 64);
    };
    const T3D::TextureAxes plain = axesWith(f.settings);
    EXPECT_EQ(axesWith(negativeZero).origin, plain.origin);
    EXPECT_EQ(axesWith(negativeZero).u, plain.u);
    EXPECT_NE(axesWith(tiny).u, plain.u);
}

}  // namespace
