#include "core/preview/BrushPicture.h"

#include "core/base/SideBySide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Preview {
namespace {

constexpr std::uint32_t kUntexturedColour = 0xFFA0A0A0;
// Light comes from the viewer; a polygon seen edge-on keeps this much.
constexpr double kAmbient = 0.35;
constexpr double kEdgeDarkening = 0.5;
// A pixel centre this close to a polygon's side, in pixels, draws the edge.
constexpr double kEdgeWidth = 0.75;
constexpr unsigned kMostThreads = 8;

// A factor that is not a number gives black: the conversion to an integer
// only ever sees a channel from 0 to 255.
std::uint32_t scaled(std::uint32_t colour, double factor)
{
    const auto channel = [&](int shift) {
        const double value = static_cast<double>((colour >> shift) & 0xFF) * factor;
        return static_cast<std::uint32_t>((value > 0 ? std::min(value, 255.0) : 0.0) + 0.5) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The view's turn, worked out once for all the points of a picture.
class Projector {
public:
    explicit Projector(const View& view)
        : m_view(view), m_cosYaw(std::cos(view.yaw)), m_sinYaw(std::sin(view.yaw)), m_cosPitch(std::cos(view.pitch)),
          m_sinPitch(std::sin(view.pitch))
    {}

    ScreenPoint operator()(const Point3& point) const
    {
        // Turned into right-handed axes first: Y towards the viewer becomes
        // depth towards the viewer.
        const double x = point.x - m_view.centre.x;
        const double y = -(point.y - m_view.centre.y);
        const double z = point.z - m_view.centre.z;
        const double right = x * m_cosYaw - y * m_sinYaw;
        const double away = x * m_sinYaw + y * m_cosYaw;
        const double up = z * m_cosPitch + away * m_sinPitch;
        const double depth = away * m_cosPitch - z * m_sinPitch;
        return {m_view.width / 2.0 + right * m_view.scale, m_view.height / 2.0 - up * m_view.scale, depth};
    }

private:
    const View& m_view;
    double m_cosYaw, m_sinYaw, m_cosPitch, m_sinPitch;
};

// floor(v) and ceil(v) limited to [low, high], by conversion: the library's
// floor and ceil are calls on a baseline x86-64 target, and these run
// several times for every small triangle. Precondition: 0 <= low <= high.
int floorWithin(double v, int low, int high)
{
    if (!(v >= low))
        return low;
    return v >= high ? high : static_cast<int>(v);
}

int ceilWithin(double v, int low, int high)
{
    if (!(v > low))
        return low;
    if (v >= high)
        return high;
    const int truncated = static_cast<int>(v);
    return truncated + (v > truncated ? 1 : 0);
}

// One side of a triangle as a function of the pixel centre that is 0 on the
// side and grows towards the inside; for a side of the polygon it is the
// distance in pixels.
struct EdgeFunction {
    double atX, atY, constant;
    double inverseAtX;  // 0 when atX is 0
    double at(double x, double y) const { return atX * x + atY * y + constant; }
};

EdgeFunction edgeFunction(const ScreenPoint& from, const ScreenPoint& to, double orientation, bool measured)
{
    double atX = -(to.y - from.y) * orientation;
    double atY = (to.x - from.x) * orientation;
    if (measured) {
        const double length = std::sqrt(atX * atX + atY * atY);
        atX /= length;
        atY /= length;
    }
    return {atX, atY, -(atX * from.x + atY * from.y), atX != 0 ? 1 / atX : 0.0};
}

// Draws into the rows top to bottom - 1 of a picture only, so that bands of
// one picture can be drawn side by side.
class Rasterizer {
public:
    Rasterizer(Picture& picture, int top, int bottom) : m_picture(picture), m_top(top), m_bottom(bottom) {}

    // Whether any of the rows from low to high (pixels) is this band's.
    bool reaches(double low, double high) const { return high >= m_top && low < m_bottom; }

    // One triangle of a polygon's fan; realEdges[k] says whether the side
    // from corner k to corner k+1 is a side of the polygon.
    void triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, std::uint32_t fill,
                  std::uint32_t edge, const bool (&realEdges)[3])
    {
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(std::fabs(area) > 1e-9))
            return;
        const double top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
        if (!(bottom >= m_top && top < m_bottom))
            return;
        const int y0 = floorWithin(top, m_top, m_bottom - 1);
        const int y1 = ceilWithin(bottom, m_top, m_bottom - 1);
        const int lastColumn = m_picture.width - 1;
        const int left = floorWithin(std::min({a.x, b.x, c.x}), 0, lastColumn);
        const int right = ceilWithin(std::max({a.x, b.x, c.x}), 0, lastColumn);
        if (std::max({a.x, b.x, c.x}) < 0 || std::min({a.x, b.x, c.x}) > lastColumn + 1)
            return;
        const double orientation = area > 0 ? 1.0 : -1.0;
        const EdgeFunction edges[3] = {edgeFunction(a, b, orientation, realEdges[0]),
                                       edgeFunction(b, c, orientation, realEdges[1]),
                                       edgeFunction(c, a, orientation, realEdges[2])};
        // Depth is a plane over the picture.
        const double inverseArea = 1 / area;
        const double depthAtX = ((b.depth - a.depth) * (c.y - a.y) - (c.depth - a.depth) * (b.y - a.y)) * inverseArea;
        const double depthAtY = ((c.depth - a.depth) * (b.x - a.x) - (b.depth - a.depth) * (c.x - a.x)) * inverseArea;
        const double depthConstant = a.depth - depthAtX * a.x - depthAtY * a.y;
        for (int y = y0; y <= y1; ++y) {
            const double py = y + 0.5;
            // The span of the row inside all three sides.
            int x0 = left, x1 = right;
            for (const EdgeFunction& e : edges)
                clipSpan(e, py, x0, x1);
            if (x0 > x1)
                continue;
            double w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = edges[k].at(x0 + 0.5, py);
            double depth = depthConstant + depthAtX * (x0 + 0.5) + depthAtY * py;
            const std::size_t rowStart = static_cast<std::size_t>(y) * m_picture.width;
            std::uint32_t* row = m_picture.pixels.data() + rowStart;
            float* depthRow = m_picture.depth.data() + rowStart;
            for (int x = x0; x <= x1; ++x) {
                if (w[0] >= 0 && w[1] >= 0 && w[2] >= 0 && depth < depthRow[x]) {
                    depthRow[x] = static_cast<float>(depth);
                    const bool onEdge = (realEdges[0] && w[0] < kEdgeWidth) || (realEdges[1] && w[1] < kEdgeWidth) ||
                                        (realEdges[2] && w[2] < kEdgeWidth);
                    row[x] = onEdge ? edge : fill;
                }
                w[0] += edges[0].atX;
                w[1] += edges[1].atX;
                w[2] += edges[2].atX;
                depth += depthAtX;
            }
        }
    }

private:
    // Narrows [from, to] (pixel columns) to the columns whose centres lie on
    // the inside of e, keeping one column of slack either way for rounding;
    // the per-pixel test decides at the ends.
    static void clipSpan(const EdgeFunction& e, double py, int& from, int& to)
    {
        const double rest = e.atY * py + e.constant;
        if (e.atX == 0) {
            if (rest < 0)
                from = to + 1;
            return;
        }
        const double crossing = -rest * e.inverseAtX - 0.5;  // the column whose centre is on the side
        if (e.atX > 0)
            from = std::max(from, floorWithin(crossing, from, to + 1));
        else
            to = std::min(to, ceilWithin(crossing, std::max(0, from - 1), to));
    }

    Picture& m_picture;
    int m_top;
    int m_bottom;
};

// The fill of a polygon: its texture's colour, shaded by the facing of its
// first corners; corners too far apart for their normal to be worked out
// are taken as seen edge-on.
std::uint32_t shadedFill(const ScreenPoint* first, std::uint32_t colour)
{
    const ScreenPoint& a = first[0];
    const ScreenPoint& b = first[1];
    const ScreenPoint& c = first[2];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.depth - a.depth;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.depth - a.depth;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double facing = length > 0 && std::isfinite(length) ? std::fabs(nz) / length : 0.0;
    return scaled(colour, kAmbient + (1 - kAmbient) * facing);
}

// Draws every polygon's part in the rows top to bottom - 1, cleared first.
void drawBand(const BrushPolygons& brush, const std::vector<std::uint32_t>& colours, int top, int bottom,
              Picture& picture)
{
    const std::size_t first = static_cast<std::size_t>(top) * picture.width;
    const std::size_t end = static_cast<std::size_t>(bottom) * picture.width;
    std::fill(picture.pixels.begin() + first, picture.pixels.begin() + end, kBackground);
    std::fill(picture.depth.begin() + first, picture.depth.begin() + end, std::numeric_limits<float>::infinity());
    Rasterizer rasterizer(picture, top, bottom);
    for (const BrushPolygon& polygon : brush.polygons) {
        const ScreenPoint* corners = picture.corners.data() + polygon.firstVertex;
        double low = corners[0].y, high = low;
        for (std::uint32_t i = 1; i < polygon.vertexCount; ++i) {
            low = std::min(low, corners[i].y);
            high = std::max(high, corners[i].y);
        }
        if (!rasterizer.reaches(low, high))
            continue;
        const std::uint32_t fill = shadedFill(corners, colours[polygon.texture]);
        const std::uint32_t edge = scaled(fill, kEdgeDarkening);
        const std::uint32_t last = polygon.vertexCount - 1;
        for (std::uint32_t i = 1; i < last; ++i) {
            const bool realEdges[3] = {i == 1, true, i + 1 == last};
            rasterizer.triangle(corners[0], corners[i], corners[i + 1], fill, edge, realEdges);
        }
    }
}

// The middle of the box around the brush's vertices and the radius of the
// sphere around the box; every coordinate is halved before two are added, so
// that no sum of two finite coordinates overflows.
struct Extent {
    Point3 centre;
    double radius = 0;
};

Extent extentOf(const BrushPolygons& brush)
{
    if (brush.vertices.empty())
        return {};
    Point3 low = brush.vertices.front(), high = low;
    for (const Point3& p : brush.vertices) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Point3 half = {high.x / 2 - low.x / 2, high.y / 2 - low.y / 2, high.z / 2 - low.z / 2};
    return {{low.x / 2 + high.x / 2, low.y / 2 + high.y / 2, low.z / 2 + high.z / 2},
            std::hypot(half.x, half.y, half.z)};
}

constexpr double kMostScale = std::numeric_limits<double>::max();

// The scale at which the bounding sphere fills nine tenths of the picture's
// smaller side, or the largest there is for a sphere too small for that.
double fittingScale(const Extent& extent, int width, int height)
{
    return extent.radius > 0 ? std::min(0.45 * std::min(width, height) / extent.radius, kMostScale) : 1.0;
}

bool wellFormed(const BrushPolygons& brush)
{
    for (const BrushPolygon& polygon : brush.polygons) {
        if (polygon.vertexCount < 3 || polygon.texture >= brush.textures.size() ||
            polygon.firstVertex > brush.vertices.size() ||
            polygon.vertexCount > brush.vertices.size() - polygon.firstVertex)
            return false;
    }
    return true;
}

}  // namespace

ScreenPoint project(const View& view, const Point3& point)
{
    return Projector(view)(point);
}

View fitView(const BrushPolygons& brush, int width, int height)
{
    View view;
    view.width = std::max(1, width);
    view.height = std::max(1, height);
    if (brush.vertices.empty())
        return view;
    const Extent extent = extentOf(brush);
    view.centre = extent.centre;
    view.scale = fittingScale(extent, view.width, view.height);
    return view;
}

View turned(const View& view, double yaw, double pitch)
{
    View next = view;
    const double nextYaw = std::remainder(view.yaw + yaw, 2 * std::numbers::pi);
    if (!std::isnan(nextYaw))
        next.yaw = nextYaw;
    const double nextPitch = view.pitch + pitch;
    if (!std::isnan(nextPitch))
        next.pitch = std::clamp(nextPitch, -std::numbers::pi / 2, std::numbers::pi / 2);
    return next;
}

View panned(const View& view, const BrushPolygons& brush, double dx, double dy)
{
    // The screen's right and down directions in the brush's space, read off
    // the projection of the three unit steps from the centre.
    const Projector projector(view);
    const ScreenPoint origin = projector(view.centre);
    const Point3 steps[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double right[3], down[3];
    for (int axis = 0; axis < 3; ++axis) {
        const Point3& step = steps[axis];
        const ScreenPoint moved = projector({view.centre.x + step.x, view.centre.y + step.y, view.centre.z + step.z});
        right[axis] = (moved.x - origin.x) / view.scale;
        down[axis] = (moved.y - origin.y) / view.scale;
    }
    const Extent extent = extentOf(brush);
    const double reach = kFarthestCentre * extent.radius;
    const auto shifted = [&](double centre, double brushCentre, int axis) {
        const double next = centre - (dx * right[axis] + dy * down[axis]) / view.scale;
        return std::isnan(next) ? centre : std::clamp(next, brushCentre - reach, brushCentre + reach);
    };
    View result = view;
    result.centre = {shifted(view.centre.x, extent.centre.x, 0), shifted(view.centre.y, extent.centre.y, 1),
                     shifted(view.centre.z, extent.centre.z, 2)};
    return result;
}

View zoomedAbout(const View& view, const BrushPolygons& brush, double factor, double x, double y)
{
    const double scale = view.scale * factor;
    if (std::isnan(scale))
        return view;
    const double fitting = fittingScale(extentOf(brush), std::max(1, view.width), std::max(1, view.height));
    View result = view;
    result.scale = std::clamp(scale, fitting * kLeastZoom, std::min(fitting * kMostZoom, kMostScale));
    const double growth = result.scale / view.scale - 1;
    return panned(result, brush, -(x - view.width / 2.0) * growth, -(y - view.height / 2.0) * growth);
}

std::uint32_t textureColour(std::string_view name)
{
    if (name.empty())
        return kUntexturedColour;
    // FNV-1a spreads similar names apart; the hash picks a hue at fixed
    // saturation and value so every texture stays light enough to shade.
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const double hue = (hash % 360u) / 60.0;
    const double saturation = 0.55, value = 0.95;
    const double chroma = value * saturation;
    const double second = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    const double low = value - chroma;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0:
        r = chroma, g = second;
        break;
    case 1:
        r = second, g = chroma;
        break;
    case 2:
        g = chroma, b = second;
        break;
    case 3:
        g = second, b = chroma;
        break;
    case 4:
        r = second, b = chroma;
        break;
    default:
        r = chroma, b = second;
        break;
    }
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return 0xFF000000u | channel(r + low) << 16 | channel(g + low) << 8 | channel(b + low);
}

void renderBrush(const BrushPolygons& brush, const View& view, Picture& picture)
{
    picture.width = std::max(1, view.width);
    picture.height = std::max(1, view.height);
    const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height;
    picture.pixels.resize(size);
    picture.depth.resize(size);
    if (!wellFormed(brush)) {
        std::fill(picture.pixels.begin(), picture.pixels.end(), kBackground);
        return;
    }
    std::vector<std::uint32_t> colours(brush.textures.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = textureColour(brush.textures[i]);

    // The corners first, in slices side by side, their depth in pixels like
    // the rest, which keeps it within what the float depth test holds for a
    // brush of any size; then horizontal bands side by side, each walking
    // every polygon that reaches it.
    const std::size_t shares = workerCount(kMostThreads);
    const Projector projector(view);
    picture.corners.resize(brush.vertices.size());
    runSideBySide(shares, [&](std::size_t share) {
        const std::size_t count = brush.vertices.size();
        const std::size_t end = count * (share + 1) / shares;
        for (std::size_t i = count * share / shares; i < end; ++i) {
            picture.corners[i] = projector(brush.vertices[i]);
            picture.corners[i].depth *= view.scale;
        }
    });
    runSideBySide(shares, [&](std::size_t share) {
        const int top = static_cast<int>(picture.height * share / shares);
        const int bottom = static_cast<int>(picture.height * (share + 1) / shares);
        drawBand(brush, colours, top, bottom, picture);
    });
}

}  // namespace Preview
