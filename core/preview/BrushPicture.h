#pragma once

#include "core/preview/BrushPolygons.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A picture of a brush's polygons: an orthographic view that turns about the
// brush's centre, each polygon filled with its texture's colour, shaded by
// how squarely it faces the viewer, with its edges drawn darker, hidden
// surfaces removed per pixel. Qt-free: pixels are 0xAARRGGBB words.
namespace Preview {

struct View {
    double yaw = 0.7;     // radians about the vertical (Z) axis
    double pitch = 0.45;  // radians; positive looks down from above
    double scale = 1.0;   // pixels per unit
    Point3 centre;        // the point shown in the middle of the picture
    int width = 1;
    int height = 1;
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

// The view with the picture moved by dx, dy pixels (y downwards): its
// centre moves the other way in the plane of the screen.
View panned(const View& view, double dx, double dy);

// The view with scale newScale and the point of the brush under pixel
// (x, y) still under it.
View zoomedAbout(const View& view, double newScale, double x, double y);

// A colour for a texture name, the same for the same name in every run;
// "" (no texture) is grey.
std::uint32_t textureColour(std::string_view name);

inline constexpr std::uint32_t kBackground = 0xFF2B2D30;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row by row, top row first
    std::vector<float> depth;           // scratch of the hidden-surface test
    std::vector<ScreenPoint> corners;   // scratch: the brush's vertices projected
};

// Draws brush into picture, resized to the view's size, on up to eight
// threads. A brush whose polygons name vertices or textures it does not hold
// draws as a plain background.
void renderBrush(const BrushPolygons& brush, const View& view, Picture& picture);

}  // namespace Preview
