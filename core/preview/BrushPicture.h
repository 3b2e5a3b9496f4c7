#pragma once

#include "core/preview/BrushPolygons.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A picture of a brush's polygons: an orthographic view that turns about the
// brush's centre, each polygon filled with its texture's colour, shaded by
// how squarely it faces the viewer, with its edges drawn darker where it is
// large enough on the screen for them to show, hidden surfaces removed per
// pixel. Qt-free: pixels are 0xAARRGGBB words.
namespace preview {

struct View {
    double yaw = 0.7;     // radians about the vertical (Z) axis
    double pitch = 0.45;  // radians; positive looks down from above
    double scale = 1.0;   // pixels per unit
    Point3 centre;        // the point shown in the middle of the picture
    int width = 1;
    int height = 1;
    friend bool operator==(const View&, const View&) = default;
};

struct ScreenPoint {
    double x = 0, y = 0;  // pixels, y downwards
    double depth = 0;     // units; smaller is nearer the viewer
};

// Where a point of the brush lands. Unreal's axes are left-handed: at yaw
// and pitch 0, X points right, Z up and Y towards the viewer.
ScreenPoint project(const View& view, const Point3& point);

// The view from the default angle with the whole brush inside the picture.
View fitView(const BrushPolygons& brush, int width, int height);

// How far a view may zoom, in times the scale that fits the brush into the
// picture, and how far its centre may move from the brush's own, in times
// the radius of the sphere around the brush. Within them a point of the
// brush lands at most a few million times the picture's size away from it,
// so that nothing a picture works out from the points grows beyond what a
// double holds.
inline constexpr double LEAST_ZOOM = 1e-3;
inline constexpr double MOST_ZOOM = 1e6;
inline constexpr double FARTHEST_CENTRE = 2;

// view turned by yaw and pitch radians more: the yaw kept within half a turn
// either way, the pitch between straight below and straight above. A turn
// that is not a number leaves its angle as it was.
View turned(const View& view, double yaw, double pitch);

// The view with the picture moved by dx, dy pixels (y downwards): its
// centre moves the other way in the plane of the screen, each coordinate
// no further than FARTHEST_CENTRE radii of brush from the brush's centre.
// A move that is not a number leaves the centre as it was.
View panned(const View& view, const BrushPolygons& brush, double dx, double dy);

// The view with its scale times factor, kept between LEAST_ZOOM and
// MOST_ZOOM times the scale that fits brush into the view's picture, and the
// point of the brush under pixel (x, y) still under it, as far as the centre
// may move. A factor that is not a number leaves the scale as it was.
View zoomedAbout(const View& view, const BrushPolygons& brush, double factor, double x, double y);

// The same picture at ratio times as many pixels each way, for a screen
// whose pixels are smaller than the window's units.
View atPixelRatio(const View& view, double ratio);

// A colour for a texture name, the same for the same name in every run;
// "" (no texture) is grey. Every colour, at the shade of a polygon seen
// edge-on, keeps a contrast ratio of at least 3 to the background.
std::uint32_t textureColour(std::string_view name);

inline constexpr std::uint32_t BACKGROUND = 0xFF202226;

// A polygon that reaches a band of the picture, with its colours for this
// picture.
struct DrawnPolygon {
    std::uint32_t polygon = 0;  // into BrushPolygons::polygons
    std::uint32_t fill = 0;
    std::uint32_t edge = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row by row, top row first
    // Scratch kept between redraws, so that a redraw of the same size
    // allocates little: the hidden-surface test's depths, and for each
    // slice of the polygons and band of rows the polygons of the slice that
    // reach the band, and their corners projected.
    std::vector<float> depth;
    std::vector<std::vector<DrawnPolygon>> polygonsOfBands;
    std::vector<std::vector<ScreenPoint>> cornersOfBands;
};

// Draws brush into picture, resized to the view's size, on up to eight
// threads. A brush whose polygons name vertices or textures it does not hold
// draws as a plain background, and so does a picture whose scratch cannot
// grow for want of memory.
void renderBrush(const BrushPolygons& brush, const View& view, Picture& picture);

}  // namespace Preview
