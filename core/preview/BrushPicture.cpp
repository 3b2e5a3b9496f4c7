#include "core/preview/BrushPicture.h"

#include "core/base/SideBySide.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>

namespace preview {
namespace {

constexpr std::uint32_t UNTEXTURED_COLOUR = 0xFFB4B4B4;
// Light comes from the viewer; a polygon seen edge-on keeps this much.
constexpr double AMBIENT = 0.6;
constexpr double EDGE_DARKENING = 0.55;
// A pixel centre this close to a polygon's side, in pixels, draws the edge.
constexpr double EDGE_WIDTH = 0.75;
// Edges darken in full on polygons whose inner radius on the screen is at
// least FULL_EDGE_RADIUS pixels and fade out towards EDGELESS_RADIUS: on a
// smaller polygon they would cover nearly all of it, and a dense mesh would
// show as a dark mat of edges.
constexpr double EDGELESS_RADIUS = 1.0;
constexpr double FULL_EDGE_RADIUS = 4.0;
// The least contrast ratio of a polygon's fill to the background.
constexpr double LEAST_CONTRAST = 3.0;
// Bands of the picture for each share of the drawing: a share that is done
// takes the next band left, so that shares whose bands the brush leaves
// empty help with the others.
constexpr std::size_t BANDS_PER_SHARE = 4;
// Rows of a triangle this many columns wide or wider are narrowed to its
// sides before its pixels are tested.
constexpr int NARROWEST_CLIPPED_SPAN = 4;

double channelOf(std::uint32_t colour, int shift)
{
    return static_cast<double>((colour >> shift) & 0xFF);
}

// A channel that is not a number gives 0: the conversion to an integer
// only ever sees 0 to 255.
std::uint32_t fromChannels(double r, double g, double b)
{
    const auto channel = [](double value, int shift) {
        return static_cast<std::uint32_t>((value > 0 ? std::min(value, 255.0) : 0.0) + 0.5) << shift;
    };
    return 0xFF000000u | channel(r, 16) | channel(g, 8) | channel(b, 0);
}

// A factor that is not a number gives black: the conversion to an integer
// only ever sees a channel from 0 to 255.
std::uint32_t scaled(std::uint32_t colour, double factor)
{
    return fromChannels(channelOf(colour, 16) * factor, channelOf(colour, 8) * factor, channelOf(colour, 0) * factor);
}

// from + (to - from) * share, channel by channel.
std::uint32_t mixed(std::uint32_t from, std::uint32_t to, double share)
{
    const auto channel = [&](int shift) {
        return channelOf(from, shift) + (channelOf(to, shift) - channelOf(from, shift)) * share;
    };
    return fromChannels(channel(16), channel(8), channel(0));
}

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(std::uint32_t colour)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const double c = static_cast<double>(i) / 255;
            table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[(colour >> 16) & 0xFF] + 0.7152 * linear[(colour >> 8) & 0xFF] +
           0.0722 * linear[colour & 0xFF];
}

// colour mixed with as little white as makes its darkest shade keep the
// least contrast to the background.
std::uint32_t withContrast(std::uint32_t colour)
{
    const double least = LEAST_CONTRAST * (luminance(BACKGROUND) + 0.05) - 0.05;
    const auto enough = [&](std::uint32_t c) { return luminance(scaled(c, AMBIENT)) >= least; };
    if (enough(colour))
        return colour;
    double low = 0, high = 1;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (enough(mixed(colour, 0xFFFFFFFF, middle)) ? high : low) = middle;
    }
    return mixed(colour, 0xFFFFFFFF, high);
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
    double inverseAtX = 0;  // for clipSpan: 1 / atX, or 0 when atX is 0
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
    return {atX, atY, -(atX * from.x + atY * from.y)};
}

// The pixel centres, at i + 0.5, between low and high: the indexes first to
// last, limited to [0, count - 1]; first > last when there is none.
struct CentreSpan {
    int first, last;
    bool empty() const { return first > last; }
};

CentreSpan centresBetween(double low, double high, int count)
{
    if (!(high >= 0.5 && low <= count - 0.5))
        return {1, 0};
    return {ceilWithin(low - 0.5, 0, count - 1), floorWithin(high - 0.5, 0, count - 1)};
}

// The rectangle of pixels whose centres lie in the bounding box of points.
struct CentreBox {
    CentreSpan columns, rows;
    bool empty() const { return columns.empty() || rows.empty(); }
};

CentreBox centresAround(const ScreenPoint* points, std::size_t count, int width, int height)
{
    double left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (std::size_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return {centresBetween(left, right, width), centresBetween(top, bottom, height)};
}

// Draws into the rows top to bottom - 1 of a picture only, so that bands of
// one picture can be drawn side by side.
class Rasterizer {
public:
    Rasterizer(Picture& picture, int top, int bottom) : m_picture(picture), m_top(top), m_bottom(bottom) {}

    // One triangle of a polygon's fan; sides[k] says whether the side from
    // corner k to corner k+1 is a side of the polygon, drawn in edge. With
    // edge equal to fill no side is drawn or measured.
    void triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, std::uint32_t fill,
                  std::uint32_t edge, const bool (&sides)[3])
    {
        const ScreenPoint corners[3] = {a, b, c};
        CentreBox box = centresAround(corners, 3, m_picture.width, m_picture.height);
        box.rows.first = std::max(box.rows.first, m_top);
        box.rows.last = std::min(box.rows.last, m_bottom - 1);
        if (box.empty())
            return;
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(std::fabs(area) > 1e-9))
            return;
        const bool withEdges = edge != fill;
        const bool realEdges[3] = {withEdges && sides[0], withEdges && sides[1], withEdges && sides[2]};
        const double orientation = area > 0 ? 1.0 : -1.0;
        EdgeFunction edges[3] = {edgeFunction(a, b, orientation, realEdges[0]),
                                 edgeFunction(b, c, orientation, realEdges[1]),
                                 edgeFunction(c, a, orientation, realEdges[2])};
        // Rows of a box a few columns wide are not narrowed: the test of
        // each pixel is quicker.
        const bool clipped = box.columns.last - box.columns.first >= NARROWEST_CLIPPED_SPAN;
        if (clipped) {
            for (EdgeFunction& e : edges)
                e.inverseAtX = e.atX != 0 ? 1 / e.atX : 0.0;
        }
        // Depth is a plane over the picture.
        const double inverseArea = 1 / area;
        const double depthAtX = ((b.depth - a.depth) * (c.y - a.y) - (c.depth - a.depth) * (b.y - a.y)) * inverseArea;
        const double depthAtY = ((c.depth - a.depth) * (b.x - a.x) - (b.depth - a.depth) * (c.x - a.x)) * inverseArea;
        const double depthConstant = a.depth - depthAtX * a.x - depthAtY * a.y;
        for (int y = box.rows.first; y <= box.rows.last; ++y) {
            const double py = y + 0.5;
            // The span of the row inside all three sides.
            int x0 = box.columns.first, x1 = box.columns.last;
            if (clipped) {
                for (const EdgeFunction& e : edges)
                    clipSpan(e, py, x0, x1);
            }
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
                    const bool onEdge = (realEdges[0] && w[0] < EDGE_WIDTH) || (realEdges[1] && w[1] < EDGE_WIDTH) ||
                                        (realEdges[2] && w[2] < EDGE_WIDTH);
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

// Whether the triangle a, b, c may hold one of the pixel centres of box:
// false only when each lies clearly outside one of its sides, so that
// rounding never drops a pixel that the drawing would fill.
bool mayHoldACentre(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, const CentreBox& box)
{
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const double orientation = area > 0 ? 1.0 : -1.0;
    struct Side {
        double atX, atY, constant, slack;
    } sides[3];
    const ScreenPoint* corners[4] = {&a, &b, &c, &a};
    for (int k = 0; k < 3; ++k) {
        const ScreenPoint& from = *corners[k];
        const double dx = corners[k + 1]->x - from.x, dy = corners[k + 1]->y - from.y;
        sides[k] = {-dy * orientation, dx * orientation, (dy * from.x - dx * from.y) * orientation,
                    -1e-6 * (std::fabs(dx) + std::fabs(dy))};
    }
    for (int y = box.rows.first; y <= box.rows.last; ++y) {
        for (int x = box.columns.first; x <= box.columns.last; ++x) {
            const auto inside = [&](const Side& e) {
                return e.atX * (x + 0.5) + e.atY * (y + 0.5) + e.constant >= e.slack;
            };
            if (inside(sides[0]) && inside(sides[1]) && inside(sides[2]))
                return true;
        }
    }
    return false;
}

// Whether a polygon whose bounding box holds the centres of box may cover one
// of them. Most polygons of a dense mesh are smaller than a pixel and cover
// none: testing the few centres of a small box here spares them the setup
// of the drawing. A larger box is taken as covered.
bool mayCoverACentre(const ScreenPoint* corners, std::size_t count, const CentreBox& box)
{
    constexpr int kMostCentresTested = 16;
    const int columns = box.columns.last - box.columns.first + 1;
    const int rows = box.rows.last - box.rows.first + 1;
    if (columns * rows > kMostCentresTested)
        return true;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (mayHoldACentre(corners[0], corners[i], corners[i + 1], box))
            return true;
    }
    return false;
}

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
    return scaled(colour, AMBIENT + (1 - AMBIENT) * facing);
}

// The colour of a polygon's edges: darker than its fill by as much as the
// polygon's size on the screen allows. The size is the inner radius of a
// triangle, twice its area over its perimeter, in pixels.
std::uint32_t edgeColour(const ScreenPoint* corners, std::size_t count, const CentreBox& box, std::uint32_t fill)
{
    // A polygon whose box holds one row or column of pixel centres is less
    // than two pixels across, and its inner radius less than one.
    static_assert(EDGELESS_RADIUS >= 1.0);
    if (std::min(box.columns.last - box.columns.first, box.rows.last - box.rows.first) < 1)
        return fill;
    double twiceArea = 0, perimeter = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ScreenPoint& from = corners[i];
        const ScreenPoint& to = corners[(i + 1) % count];
        twiceArea += from.x * to.y - to.x * from.y;
        const double dx = to.x - from.x, dy = to.y - from.y;
        perimeter += std::sqrt(dx * dx + dy * dy);
    }
    const double radius = perimeter > 0 ? std::fabs(twiceArea) / perimeter : 0.0;
    const double strength = std::clamp((radius - EDGELESS_RADIUS) / (FULL_EDGE_RADIUS - EDGELESS_RADIUS), 0.0, 1.0);
    return strength > 0 ? mixed(fill, scaled(fill, EDGE_DARKENING), strength) : fill;
}

// The rows of the picture cut into bands of nearly equal height.
class Bands {
public:
    Bands(int height, std::size_t count) : m_height(height), m_count(count) {}

    std::size_t count() const { return m_count; }
    int top(std::size_t band) const { return static_cast<int>(m_height * band / m_count); }
    // The band that holds row. Precondition: 0 <= row < height.
    std::size_t of(int row) const
    {
        std::size_t band = static_cast<std::size_t>(row) * m_count / static_cast<std::size_t>(m_height);
        while (band + 1 < m_count && top(band + 1) <= row)
            ++band;
        return band;
    }

private:
    std::size_t m_height;
    std::size_t m_count;
};

// What every share of the drawing shares: the brush, its view and where the
// drawing goes.
struct Drawing {
    const BrushPolygons& brush;
    const Projector& projector;
    double scale;  // of the view, which turns depths into pixels
    const std::vector<std::uint32_t>& colours;
    std::size_t slices;  // of the polygons, one for each share
    const Bands& bands;
    Picture& picture;
    std::atomic<bool>& outOfMemory;  // a list or scratch could not grow

    void project(const BrushPolygon& polygon, std::vector<ScreenPoint>& corners) const
    {
        corners.resize(polygon.vertexCount);
        for (std::uint32_t i = 0; i < polygon.vertexCount; ++i) {
            corners[i] = projector(brush.vertices[polygon.firstVertex + i]);
            corners[i].depth *= scale;
        }
    }

    std::vector<DrawnPolygon>& polygonsOf(std::size_t slice, std::size_t band) const
    {
        return picture.polygonsOfBands[slice * bands.count() + band];
    }

    // The projected corners of polygonsOf(slice, band), one polygon's after
    // the other's.
    std::vector<ScreenPoint>& cornersOf(std::size_t slice, std::size_t band) const
    {
        return picture.cornersOfBands[slice * bands.count() + band];
    }

    // Lists each polygon of the slice that covers a pixel centre, with its
    // colours, under every band its rows reach.
    void sortIntoBands(std::size_t slice) const noexcept
    {
        try {
            sortSliceIntoBands(slice);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    }

    void drawBand(std::size_t band) const noexcept
    {
        try {
            drawPolygonsOfBand(band);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    }

private:
    void sortSliceIntoBands(std::size_t slice) const
    {
        const std::size_t count = brush.polygons.size();
        const std::size_t end = count * (slice + 1) / slices;
        std::vector<ScreenPoint> corners;
        for (std::size_t i = count * slice / slices; i < end; ++i) {
            const BrushPolygon& polygon = brush.polygons[i];
            project(polygon, corners);
            const CentreBox box = centresAround(corners.data(), corners.size(), picture.width, picture.height);
            if (box.empty() || !mayCoverACentre(corners.data(), corners.size(), box))
                continue;
            const std::uint32_t fill = shadedFill(corners.data(), colours[polygon.texture]);
            const DrawnPolygon drawn{static_cast<std::uint32_t>(i), fill,
                                     edgeColour(corners.data(), corners.size(), box, fill)};
            const std::size_t lastBand = bands.of(box.rows.last);
            for (std::size_t band = bands.of(box.rows.first); band <= lastBand; ++band) {
                polygonsOf(slice, band).push_back(drawn);
                std::vector<ScreenPoint>& cornersOfBand = cornersOf(slice, band);
                cornersOfBand.insert(cornersOfBand.end(), corners.begin(), corners.end());
            }
        }
    }

    // Draws the polygons that reach the band, cleared first, in the order of
    // the brush.
    void drawPolygonsOfBand(std::size_t band) const
    {
        const int top = bands.top(band), bottom = bands.top(band + 1);
        const std::size_t first = static_cast<std::size_t>(top) * picture.width;
        const std::size_t end = static_cast<std::size_t>(bottom) * picture.width;
        std::fill(picture.pixels.begin() + first, picture.pixels.begin() + end, BACKGROUND);
        std::fill(picture.depth.begin() + first, picture.depth.begin() + end, std::numeric_limits<float>::infinity());
        Rasterizer rasterizer(picture, top, bottom);
        for (std::size_t slice = 0; slice < slices; ++slice) {
            const ScreenPoint* corners = cornersOf(slice, band).data();
            for (const DrawnPolygon& drawn : polygonsOf(slice, band)) {
                const std::uint32_t count = brush.polygons[drawn.polygon].vertexCount;
                drawPolygon(rasterizer, corners, count, drawn);
                corners += count;
            }
        }
    }

    static void drawPolygon(Rasterizer& rasterizer, const ScreenPoint* corners, std::uint32_t count,
                            const DrawnPolygon& drawn)
    {
        const std::uint32_t last = count - 1;
        for (std::uint32_t i = 1; i < last; ++i) {
            const bool sides[3] = {i == 1, true, i + 1 == last};
            rasterizer.triangle(corners[0], corners[i], corners[i + 1], drawn.fill, drawn.edge, sides);
        }
    }
};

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

constexpr double MOST_SCALE = std::numeric_limits<double>::max();

// The scale at which the bounding sphere fills nine tenths of the picture's
// smaller side, or the largest there is for a sphere too small for that.
double fittingScale(const Extent& extent, int width, int height)
{
    return extent.radius > 0 ? std::min(0.45 * std::min(width, height) / extent.radius, MOST_SCALE) : 1.0;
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
    const double reach = FARTHEST_CENTRE * extent.radius;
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
    result.scale = std::clamp(scale, fitting * LEAST_ZOOM, std::min(fitting * MOST_ZOOM, MOST_SCALE));
    const double growth = result.scale / view.scale - 1;
    return panned(result, brush, -(x - view.width / 2.0) * growth, -(y - view.height / 2.0) * growth);
}

View atPixelRatio(const View& view, double ratio)
{
    View result = view;
    result.width = static_cast<int>(std::lround(view.width * ratio));
    result.height = static_cast<int>(std::lround(view.height * ratio));
    result.scale = view.scale * ratio;
    return result;
}

std::uint32_t textureColour(std::string_view name)
{
    if (name.empty())
        return withContrast(UNTEXTURED_COLOUR);
    // FNV-1a spreads similar names apart; the hash picks a hue at fixed
    // saturation and value, lightened where the hue is a dark one.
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
    return withContrast(fromChannels((r + low) * 255, (g + low) * 255, (b + low) * 255));
}

void renderBrush(const BrushPolygons& brush, const View& view, Picture& picture)
{
    picture.width = std::max(1, view.width);
    picture.height = std::max(1, view.height);
    const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height;
    picture.pixels.resize(size);
    picture.depth.resize(size);
    if (!wellFormed(brush)) {
        std::fill(picture.pixels.begin(), picture.pixels.end(), BACKGROUND);
        return;
    }
    std::vector<std::uint32_t> colours(brush.textures.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = textureColour(brush.textures[i]);

    // Slices of the polygons side by side sort them into horizontal bands;
    // then the bands are drawn side by side, each from the lists of every
    // slice, a share taking the next band left as it is done: a brush may
    // fill a few bands of the picture only. The corners of the polygons that
    // are drawn are kept with the lists, one after the other in the order
    // the bands draw them, their depth in pixels like the rest, which keeps
    // it within what the float depth test holds for a brush of any size.
    const std::size_t shares = workerCount();
    const Bands bands(picture.height, shares * BANDS_PER_SHARE);
    picture.polygonsOfBands.resize(shares * bands.count());
    picture.cornersOfBands.resize(shares * bands.count());
    for (std::vector<DrawnPolygon>& polygons : picture.polygonsOfBands)
        polygons.clear();
    for (std::vector<ScreenPoint>& corners : picture.cornersOfBands)
        corners.clear();
    const Projector projector(view);
    std::atomic<bool> outOfMemory = false;
    const Drawing drawing{brush, projector, view.scale, colours, shares, bands, picture, outOfMemory};
    runSideBySide(shares, [&](std::size_t slice) { drawing.sortIntoBands(slice); });
    std::atomic<std::size_t> nextBand = 0;
    if (!outOfMemory) {
        runSideBySide(shares, [&](std::size_t) {
            for (std::size_t band = nextBand++; band < bands.count(); band = nextBand++)
                drawing.drawBand(band);
        });
    }
    if (outOfMemory)
        std::fill(picture.pixels.begin(), picture.pixels.end(), BACKGROUND);
}

}  // namespace Preview
