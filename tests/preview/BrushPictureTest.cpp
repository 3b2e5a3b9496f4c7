#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"
#include "tests/preview/SampleBrush.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

namespace {

using preview::Point3;
using preview::ScreenPoint;
using preview::View;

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
        const ScreenPoint got = preview::project(straightView(c.yaw, c.pitch), c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1e-9) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(got.y, c.expected.y, 1e-9) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(got.depth, c.expected.depth, 1e-9) << c.yaw << " " << c.pitch;
    }
}

TEST(BrushPicture, TextureColoursAreStableDistinctAndGreyWithoutTexture)
{
    EXPECT_EQ(preview::textureColour("crate"), preview::textureColour(std::string("crate")));
    EXPECT_NE(preview::textureColour("crate"), preview::textureColour("stone_floor"));
    EXPECT_NE(preview::textureColour("crate"), preview::BACKGROUND);
    const std::uint32_t grey = preview::textureColour("");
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
    preview::BrushPolygons brush;
    ASSERT_EQ(preview::readBrushPolygonsFile(path, brush), preview::ReadResult::Ok);

    for (const double yaw : {0.7, 2.5, -1.2}) {
        View view = preview::fitView(brush, 240, 180);
        view.yaw = yaw;
        preview::Picture picture;
        preview::renderBrush(brush, view, picture);
        ASSERT_EQ(picture.width, 240);
        ASSERT_EQ(picture.height, 180);

        std::vector<Triangle> triangles;
        for (const preview::BrushPolygon& p : brush.polygons) {
            const std::uint32_t colour = preview::textureColour(brush.textures[p.texture]);
            for (std::uint32_t i = 1; i + 1 < p.vertexCount; ++i)
                triangles.push_back({preview::project(view, brush.vertices[p.firstVertex]),
                                     preview::project(view, brush.vertices[p.firstVertex + i]),
                                     preview::project(view, brush.vertices[p.firstVertex + i + 1]), colour});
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
                covered += pixel != preview::BACKGROUND;
                expectedCovered += front != nullptr;
                // Only pixel centres clear of every edge have one answer.
                if (std::fabs(margin) < 1.5)
                    continue;
                if (front == nullptr ? pixel != preview::BACKGROUND : !isShadeOf(pixel, front->colour))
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
    preview::BrushPolygons brush;
    brush.vertices = {{-1000, 5, 0}, {3000, 5, 0}, {0, 400, 2000}};
    brush.polygons = {{0, 3, 0}};
    const View view = preview::fitView(brush, 300, 200);
    for (const Point3& p : brush.vertices) {
        const ScreenPoint s = preview::project(view, p);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, 300);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, 200);
    }
    // An empty brush gives a plain background.
    preview::Picture picture;
    preview::renderBrush(preview::BrushPolygons(), preview::fitView(preview::BrushPolygons(), 8, 4), picture);
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), preview::BACKGROUND), 32);
}

// A tetrahedron about base, three of its corners size away from it along
// one axis each.
preview::BrushPolygons tetrahedron(double base, double size)
{
    const Point3 corners[] = {{base + size, base, base},
                              {base, base + size, base},
                              {base, base, base + size},
                              {base - size, base - size, base - size}};
    preview::BrushPolygons brush;
    brush.textures.push_back("crate");
    for (const auto& [a, b, c] : {std::array{0, 1, 2}, std::array{0, 1, 3}, std::array{1, 2, 3}, {2, 0, 3}}) {
        brush.polygons.push_back({static_cast<std::uint32_t>(brush.vertices.size()), 3, 1});
        brush.vertices.insert(brush.vertices.end(), {corners[a], corners[b], corners[c]});
    }
    return brush;
}

bool finite(const ScreenPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.depth);
}

bool opaque(const preview::Picture& picture)
{
    return std::all_of(picture.pixels.begin(), picture.pixels.end(),
                       [](std::uint32_t pixel) { return pixel >> 24 == 0xFF; });
}

// Every vertex lands at finite coordinates within MOST_ZOOM pictures of the
// picture, and the picture holds opaque pixels only.
void expectFiniteGeometry(const preview::BrushPolygons& brush, const View& view)
{
    const double reach = preview::MOST_ZOOM * std::max(view.width, view.height);
    for (const Point3& vertex : brush.vertices) {
        const ScreenPoint point = preview::project(view, vertex);
        ASSERT_TRUE(finite(point)) << point.x << " " << point.y << " " << point.depth;
        EXPECT_LE(std::fabs(point.x), reach);
        EXPECT_LE(std::fabs(point.y), reach);
    }
    preview::Picture picture;
    preview::renderBrush(brush, view, picture);
    EXPECT_TRUE(opaque(picture));
}

View zoomedInTheMiddle(const View& view, const preview::BrushPolygons& brush, double factor)
{
    return preview::zoomedAbout(view, brush, factor, view.width / 2.0, view.height / 2.0);
}

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Zoomed, turned and moved as far as any wheel, drag or key can, or by
// values no event gives, a view stays within its limits, where every point
// is finite and the picture is drawn without undefined behaviour (under the
// sanitizers, a NaN that reached an integer conversion ended the test).
TEST(BrushPicture, ZoomTurnAndMoveStayWhereEveryCoordinateIsFinite)
{
    const preview::BrushPolygons brush = tetrahedron(0, 100);
    const View fitted = preview::fitView(brush, 64, 48);
    for (const double factor : {1e300, 1e-300, kInfinity, -kInfinity, 0.0, -2.0, kNotANumber}) {
        SCOPED_TRACE(factor);
        const View view = zoomedInTheMiddle(fitted, brush, factor);
        EXPECT_GE(view.scale, fitted.scale * preview::LEAST_ZOOM);
        EXPECT_LE(view.scale, fitted.scale * preview::MOST_ZOOM);
        expectFiniteGeometry(brush, view);
    }
    View view = fitted;
    for (int step = 0; step < 10000; ++step)
        view = zoomedInTheMiddle(view, brush, 1.2);
    EXPECT_EQ(view.scale, fitted.scale * preview::MOST_ZOOM) << "a wheel turned on and on";
    expectFiniteGeometry(brush, view);
    EXPECT_EQ(zoomedInTheMiddle(view, brush, kNotANumber).scale, view.scale);

    for (const double angle : {1e300, -1e300, kInfinity, -kInfinity, kNotANumber, 1e6, 3.5}) {
        SCOPED_TRACE(angle);
        const View turned = preview::turned(view, angle, angle);
        EXPECT_LE(std::fabs(turned.yaw), std::numbers::pi);
        EXPECT_LE(std::fabs(turned.pitch), std::numbers::pi / 2);
        expectFiniteGeometry(brush, turned);
    }
    const View turnedOnce = preview::turned(fitted, 0.3, -0.1);
    EXPECT_NEAR(turnedOnce.yaw, fitted.yaw + 0.3, 1e-12);
    EXPECT_NEAR(turnedOnce.pitch, fitted.pitch - 0.1, 1e-12);
    EXPECT_NEAR(preview::turned(fitted, 2 * std::numbers::pi, 0).yaw, fitted.yaw, 1e-12) << "a whole turn";

    const double reach = preview::FARTHEST_CENTRE * std::hypot(100, 100, 100);
    for (const double pixels : {1e300, -1e300, kInfinity, kNotANumber, 1e6}) {
        SCOPED_TRACE(pixels);
        for (const View& from : {fitted, zoomedInTheMiddle(fitted, brush, 1e-300)}) {
            const View moved = preview::panned(from, brush, pixels, -pixels);
            for (const double coordinate : {moved.centre.x, moved.centre.y, moved.centre.z})
                EXPECT_LE(std::fabs(coordinate), reach);
            expectFiniteGeometry(brush, moved);
        }
    }
    View corner = zoomedInTheMiddle(fitted, brush, preview::LEAST_ZOOM);
    for (int step = 0; step < 10000; ++step)
        corner = preview::zoomedAbout(preview::zoomedAbout(corner, brush, 1e9, 0, 0), brush, 1e-9, 64, 48);
    expectFiniteGeometry(brush, corner);
    const View nudged = preview::panned(fitted, brush, 20, 0);
    EXPECT_NEAR(preview::project(nudged, fitted.centre).x, 32 + 20, 1e-9) << "a move well within reach";
}

// Coordinates a T3D file may hold, from nearly the largest a double holds
// down to the smallest: fitted, zoomed to either limit and turned, the points
// stay finite and the picture is drawn, the same at every size that a double
// can tell from a point.
TEST(BrushPicture, HugeAndTinyCoordinatesGiveFiniteGeometry)
{
    struct Case {
        const char* what;
        double base, size;
        bool drawn;
    };
    const Case cases[] = {
        {"huge", 0, 1e307, true},
        {"huge, far from the origin", 3e307, 1e307, true},
        {"tiny", 0, 1e-300, true},
        {"small, far from the origin", 1e6, 1e-6, true},
        {"denormal, too small for any scale", 0, 4e-323, false},
    };
    preview::Picture expected;
    preview::renderBrush(tetrahedron(0, 1), preview::fitView(tetrahedron(0, 1), 64, 48), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const preview::BrushPolygons brush = tetrahedron(c.base, c.size);
        const View fitted = preview::fitView(brush, 64, 48);
        ASSERT_TRUE(std::isfinite(fitted.scale) && fitted.scale > 0) << fitted.scale;
        for (const double factor : {1.0, 1e-300, 1e300})
            expectFiniteGeometry(brush, preview::turned(zoomedInTheMiddle(fitted, brush, factor), 1.1, 0.4));
        if (!c.drawn)
            continue;
        preview::Picture picture;
        preview::renderBrush(brush, fitted, picture);
        std::size_t differences = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            differences += picture.pixels[i] != expected.pixels[i];
        EXPECT_LE(differences, 8u) << "pixels unlike those of the brush at a size of 1";
    }
}

// Beyond what the limits keep finite, a view set as it is (a scale no zoom
// reaches, facing a polygon squarely, where its normal came out as infinity
// over infinity) or coordinates whose sums overflow: the picture is still
// drawn without undefined behaviour.
TEST(BrushPicture, ViewsAndCoordinatesBeyondTheLimitsDrawWithoutUndefinedBehaviour)
{
    preview::BrushPolygons facing;
    facing.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}};
    facing.polygons = {{0, 3, 0}};
    for (const double scale : {1e300, kInfinity, kNotANumber, 0.0, -1e300}) {
        SCOPED_TRACE(scale);
        View view = straightView(0, 0);
        view.scale = scale;
        preview::Picture picture;
        preview::renderBrush(facing, view, picture);
        EXPECT_TRUE(opaque(picture));
    }
    const double most = std::numeric_limits<double>::max();
    preview::BrushPolygons largest;
    largest.vertices = {{most, -most, most}, {-most, most, -most}, {most, most, -most}};
    largest.polygons = {{0, 3, 0}};
    for (const double factor : {1.0, 1e300, 1e-300}) {
        SCOPED_TRACE(factor);
        const View view = zoomedInTheMiddle(preview::fitView(largest, 64, 48), largest, factor);
        preview::Picture picture;
        preview::renderBrush(largest, preview::turned(view, 0.3, 0.2), picture);
        EXPECT_TRUE(opaque(picture));
    }
}

// The WCAG contrast ratio of two sRGB colours.
double contrast(std::uint32_t a, std::uint32_t b)
{
    const auto luminance = [](std::uint32_t colour) {
        const auto linear = [&](int shift) {
            const double c = static_cast<double>((colour >> shift) & 0xFF) / 255;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t pixelAt(const preview::Picture& picture, int x, int y)
{
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

// A square of side units in the plane y = 0, facing the default viewer at
// yaw and pitch 0, as two triangles of texture 1.
void addSquare(preview::BrushPolygons& brush, double x, double z, double side)
{
    const Point3 corners[4] = {{x, 0, z}, {x + side, 0, z}, {x + side, 0, z + side}, {x, 0, z + side}};
    constexpr std::array<std::array<int, 3>, 2> kTriangles{{{0, 1, 2}, {0, 2, 3}}};
    for (const std::array<int, 3>& triangle : kTriangles) {
        brush.polygons.push_back({static_cast<std::uint32_t>(brush.vertices.size()), 3, 1});
        for (int corner : triangle)
            brush.vertices.push_back(corners[corner]);
    }
}

TEST(BrushPicture, EveryTextureStandsOutFromTheBackgroundAlsoSeenAtAGrazingAngle)
{
    // One large square turned until it faces the viewer at 85 degrees: the
    // darkest shade a polygon gets, near enough.
    preview::BrushPolygons brush;
    brush.textures.push_back("");
    addSquare(brush, -50, -50, 100);
    View view = straightView(85 * std::numbers::pi / 180, 0);
    view.scale = 1;
    view.width = view.height = 120;
    for (int n = 0; n <= 200; ++n) {
        brush.textures[1] = n == 200 ? std::string() : "texture_" + std::to_string(n);
        preview::Picture picture;
        preview::renderBrush(brush, view, picture);
        // Left of the diagonal, clear of the sides.
        const std::uint32_t fill = pixelAt(picture, 57, 30);
        ASSERT_TRUE(isShadeOf(fill, preview::textureColour(brush.textures[1]))) << brush.textures[1];
        EXPECT_GE(contrast(fill, preview::BACKGROUND), 3.0) << brush.textures[1];
    }
}

TEST(BrushPicture, EdgesShowOnLargePolygonsAndFadeOnPolygonsOfAFewPixels)
{
    struct Case {
        double pixelsPerSquare;
        double leastShareOfFill, mostShareOfFill;
    } cases[] = {
        // Squares of 3 pixels are nearly all edge when every side draws a
        // dark line.
        {3, 0.97, 1.0},
        {60, 0.8, 0.97},
    };
    for (const Case& c : cases) {
        preview::BrushPolygons brush;
        brush.textures.push_back("stone");
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column)
                addSquare(brush, column * 10.0 - 50, row * 10.0 - 50, 10);
        View view = straightView(0, 0);
        view.scale = c.pixelsPerSquare / 10;
        view.width = view.height = static_cast<int>(c.pixelsPerSquare * 10);
        preview::Picture picture;
        preview::renderBrush(brush, view, picture);
        // The squares face the viewer squarely: their fill is the texture's
        // colour itself.
        const auto fills = std::count(picture.pixels.begin(), picture.pixels.end(), preview::textureColour("stone"));
        const double share = static_cast<double>(fills) / static_cast<double>(picture.pixels.size());
        EXPECT_GE(share, c.leastShareOfFill) << c.pixelsPerSquare;
        EXPECT_LE(share, c.mostShareOfFill) << c.pixelsPerSquare;
    }
}

TEST(BrushPicture, ADenseMeshOfPolygonsSmallerThanAPixelCoversWhatItsTrianglesCover)
{
    // Slivers and specks, each far smaller than a pixel, strewn over a
    // picture of 32 x 24: every pixel centre clearly inside one of them is
    // drawn, every one clearly outside all of them is background.
    preview::BrushPolygons brush;
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1 << 24);
    };
    for (int i = 0; i < 4000; ++i) {
        const double x = next() * 32 - 16, z = next() * 24 - 12;
        const double dx = next() * 0.8, dz = next() * 0.8, ex = next() * 0.8;
        brush.polygons.push_back({static_cast<std::uint32_t>(brush.vertices.size()), 3, 0});
        brush.vertices.push_back({x, next(), z});
        brush.vertices.push_back({x + dx, next(), z + 0.05});
        brush.vertices.push_back({x + ex, next(), z + dz});
    }
    View view = straightView(0, 0);
    view.scale = 1;
    view.width = 32;
    view.height = 24;
    preview::Picture picture;
    preview::renderBrush(brush, view, picture);
    int checked = 0, wrong = 0;
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            double margin = -1, depth = 0;
            for (const preview::BrushPolygon& p : brush.polygons) {
                const Triangle t{preview::project(view, brush.vertices[p.firstVertex]),
                                 preview::project(view, brush.vertices[p.firstVertex + 1]),
                                 preview::project(view, brush.vertices[p.firstVertex + 2]), 0};
                margin = std::max(margin, insideBy(t, x + 0.5, y + 0.5, depth));
            }
            if (std::fabs(margin) < 1e-3)
                continue;
            ++checked;
            wrong += (margin > 0) != (pixelAt(picture, x, y) != preview::BACKGROUND);
        }
    }
    EXPECT_GT(checked, view.width * view.height / 2);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
