#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"
#include "tests/preview/SampleBrush.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using Preview::Point3;
using Preview::ScreenPoint;
using Preview::View;

View straightView(double yaw, double pitch)
{
    View view;
    view.yaw = yaw;
    view.pitch = pitch;
    view.scale = 10;
    view.width = 200;
    view.height = 100;
    return view;
}

TEST(BrushPicture, ProjectionShowsUnrealsLeftHandedAxes)
{
    constexpr double quarter = std::numbers::pi / 2;
    struct Case {
        double yaw, pitch;
        Point3 point;
        ScreenPoint expected;
    } cases[] = {
        // Facing the brush: X right, Z up, Y towards the viewer (nearer).
        {0, 0, {1, 0, 0}, {110, 50, 0}},
        {0, 0, {0, 0, 1}, {100, 40, 0}},
        {0, 0, {0, 1, 0}, {100, 50, -1}},
        // Turned a quarter about Z: Y, that pointed at the viewer, points
        // right, and X away from the viewer.
        {quarter, 0, {0, 1, 0}, {110, 50, 0}},
        {quarter, 0, {1, 0, 0}, {100, 50, 1}},
        // From straight above: Y points down the picture, as in a top view.
        {0, quarter, {0, 1, 0}, {100, 60, 0}},
        {0, quarter, {0, 0, 1}, {100, 50, -1}},
    };
    for (const Case& c : cases) {
        const ScreenPoint got = Preview::project(straightView(c.yaw, c.pitch), c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1e-9) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(got.y, c.expected.y, 1e-9) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(got.depth, c.expected.depth, 1e-9) << c.yaw << " " << c.pitch;
    }
}

TEST(BrushPicture, TextureColoursAreStableDistinctAndGreyWithoutTexture)
{
    EXPECT_EQ(Preview::textureColour("crate"), Preview::textureColour(std::string("crate")));
    EXPECT_NE(Preview::textureColour("crate"), Preview::textureColour("stone_floor"));
    EXPECT_NE(Preview::textureColour("crate"), Preview::kBackground);
    const std::uint32_t grey = Preview::textureColour("");
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
}

struct Triangle {
    ScreenPoint a, b, c;
    std::uint32_t colour;
};

// Signed distance in pixels of p from the line a-b, positive on the side of
// the triangle's inside.
double distanceInside(const ScreenPoint& a, const ScreenPoint& b, double px, double py, double orientation)
{
    const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    return orientation * cross / std::hypot(b.x - a.x, b.y - a.y);
}

// How far inside the triangle a pixel centre lies (negative: outside), and
// the depth there.
double insideBy(const Triangle& t, double px, double py, double& depth)
{
    const double area = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
    if (std::fabs(area) < 1e-9)
        return -1;
    const double o = area > 0 ? 1 : -1;
    const double da = distanceInside(t.b, t.c, px, py, o);
    const double db = distanceInside(t.c, t.a, px, py, o);
    const double dc = distanceInside(t.a, t.b, px, py, o);
    const double wa = o * ((t.c.x - t.b.x) * (py - t.b.y) - (t.c.y - t.b.y) * (px - t.b.x)) / (o * area);
    const double wb = o * ((t.a.x - t.c.x) * (py - t.c.y) - (t.a.y - t.c.y) * (px - t.c.x)) / (o * area);
    depth = wa * t.a.depth + wb * t.b.depth + (1 - wa - wb) * t.c.depth;
    return std::min({da, db, dc});
}

// The colour is the texture's colour times one factor for all channels.
bool isShadeOf(std::uint32_t pixel, std::uint32_t base)
{
    const auto channel = [](std::uint32_t c, int i) { return static_cast<double>((c >> (8 * i)) & 0xFF); };
    const double factor = channel(pixel, 1) / channel(base, 1);
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(channel(pixel, i) - channel(base, i) * factor) > 2.5)
            return false;
    }
    return factor > 0.1 && factor <= 1.0;
}

TEST(BrushPicture, TheSampleBrushCoversItsProjectionInItsTexturesColours)
{
    testing_support::TemporaryFolder folder("kestrane-picture");
    const std::string path = (folder / "room.t3d").string();
    writeSampleBrush(path);
    Preview::BrushPolygons brush;
    ASSERT_EQ(Preview::readBrushPolygonsFile(path, brush), Preview::ReadResult::Ok);

    for (const double yaw : {0.7, 2.5, -1.2}) {
        View view = Preview::fitView(brush, 240, 180);
        view.yaw = yaw;
        Preview::Picture picture;
        Preview::renderBrush(brush, view, picture);
        ASSERT_EQ(picture.width, 240);
        ASSERT_EQ(picture.height, 180);

        std::vector<Triangle> triangles;
        for (const Preview::BrushPolygon& p : brush.polygons) {
            const std::uint32_t colour = Preview::textureColour(brush.textures[p.texture]);
            for (std::uint32_t i = 1; i + 1 < p.vertexCount; ++i)
                triangles.push_back({Preview::project(view, brush.vertices[p.firstVertex]),
                                     Preview::project(view, brush.vertices[p.firstVertex + i]),
                                     Preview::project(view, brush.vertices[p.firstVertex + i + 1]), colour});
        }
        int covered = 0, expectedCovered = 0, wrong = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
                double nearestDepth = std::numeric_limits<double>::infinity();
                double margin = -1;
                const Triangle* front = nullptr;
                for (const Triangle& t : triangles) {
                    double depth = 0;
                    const double by = insideBy(t, x + 0.5, y + 0.5, depth);
                    margin = std::max(margin, by);
                    if (by >= 0 && depth < nearestDepth) {
                        nearestDepth = depth;
                        front = &t;
                    }
                }
                covered += pixel != Preview::kBackground;
                expectedCovered += front != nullptr;
                // Only pixel centres clear of every edge have one answer.
                if (std::fabs(margin) < 1.5)
                    continue;
                if (front == nullptr ? pixel != Preview::kBackground : !isShadeOf(pixel, front->colour))
                    ++wrong;
            }
        }
        EXPECT_GT(expectedCovered, picture.width * picture.height / 20) << yaw;
        EXPECT_NEAR(covered, expectedCovered, expectedCovered / 50) << yaw;
        EXPECT_EQ(wrong, 0) << yaw;
    }
}

TEST(BrushPicture, FittingKeepsEveryVertexInsideThePicture)
{
    Preview::BrushPolygons brush;
    brush.vertices = {{-1000, 5, 0}, {3000, 5, 0}, {0, 400, 2000}};
    brush.polygons = {{0, 3, 0}};
    const View view = Preview::fitView(brush, 300, 200);
    for (const Point3& p : brush.vertices) {
        const ScreenPoint s = Preview::project(view, p);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, 300);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, 200);
    }
    // An empty brush gives a plain background.
    Preview::Picture picture;
    Preview::renderBrush(Preview::BrushPolygons(), Preview::fitView(Preview::BrushPolygons(), 8, 4), picture);
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), Preview::kBackground), 32);
}

}  // namespace
