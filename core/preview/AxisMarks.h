#pragma once

#include "core/preview/BrushPicture.h"

#include <array>
#include <cstdint>

// Unreal's three axes as a picture of a brush shows them in its lower left
// corner, turned as the view is: a line from one origin for each, with its
// letter beyond its tip.
namespace preview {

struct AxisMark {
    double tipX = 0, tipY = 0;      // pixels, y downwards
    double labelX = 0, labelY = 0;  // the letter's baseline start
    std::uint32_t colour = 0;       // 0xAARRGGBB
    char letter = 'X';
};

struct AxisMarks {
    double originX = 0, originY = 0;
    int penWidth = 2;
    std::array<AxisMark, 3> axes;  // X, Y, Z
};

// The marks for the view's turn in a picture of its size.
AxisMarks axisMarks(const View& view);

// The corner a picture's axes are drawn in, measured from the lower left:
// nothing of them lies farther out. Tests leave it out of comparisons.
int axisCornerSize(int width, int height);

}  // namespace Preview
