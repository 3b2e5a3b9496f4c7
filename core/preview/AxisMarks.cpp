/*
 * Derives one axis length from the picture's size, which sets both the marks and the corner that
 * holds them.
 */
#include "core/preview/AxisMarks.h"

#include <algorithm>

namespace preview {
namespace {

int axisLength(int width, int height)
{
    // For 640 by 480 this gives 40; for 120 by 90 the floor of 16 applies.
    return std::max(16, std::min(width, height) / 12);
}

struct Axis {
    Point3 direction;
    std::uint32_t colour;
    char letter;
};

constexpr Axis AXES[] = {
    {{1, 0, 0}, 0xFFE6463C, 'X'},
    {{0, 1, 0}, 0xFF5AC850, 'Y'},
    {{0, 0, 1}, 0xFF508CF0, 'Z'},
};

}  // namespace

AxisMarks axisMarks(const View& view)
{
    const int length = axisLength(view.width, view.height);
    AxisMarks marks;
    marks.originX = length * 1.5;
    marks.originY = view.height - length * 1.5;
    // Directions only: the view's angles at a scale of one axis length.
    View turn;
    turn.yaw = view.yaw;
    turn.pitch = view.pitch;
    turn.scale = length;
    // With no size, project adds no half-picture shift, so tip is an offset from the origin.
    turn.width = 0;
    turn.height = 0;
    for (std::size_t i = 0; i < marks.axes.size(); ++i) {
        const ScreenPoint tip = project(turn, AXES[i].direction);
        AxisMark& mark = marks.axes[i];
        mark.tipX = marks.originX + tip.x;
        mark.tipY = marks.originY + tip.y;
        mark.labelX = mark.tipX + tip.x * 0.25 - 4;
        mark.labelY = mark.tipY + tip.y * 0.25 + 5;
        mark.colour = AXES[i].colour;
        mark.letter = AXES[i].letter;
    }
    return marks;
}

int axisCornerSize(int width, int height)
{
    // The origin is 1.5 lengths in and labels start up to about 1.25 farther out, 2.75 of these 3.
    return axisLength(width, height) * 3;
}

}  // namespace Preview
