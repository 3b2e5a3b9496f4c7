#pragma once

#include "core/preview/BrushPicture.h"

// How a person steers the view of a brush, the same in every window that
// shows one: a drag with the left button turns it, one with the middle or
// right button or an arrow key moves it, the wheel zooms toward the pointer
// and + and - toward the middle; each within the limits of BrushPicture.h.
namespace preview {

// The wheel's angle of one notch, as both toolkits report it.
inline constexpr int WHEEL_NOTCH = 120;

// view turned by a drag of dx, dy pixels.
View turnedByDrag(const View& view, double dx, double dy);

// view zoomed by a wheel turn of wheelAngle (WHEEL_NOTCH a notch, positive
// away from the person) with the point under pixel (x, y) kept there.
View zoomedByWheel(const View& view, const BrushPolygons& brush, double wheelAngle, double x, double y);

enum class SteeringKey { Left, Right, Up, Down, ZoomIn, ZoomOut };

// view after one press of key: the arrows move the picture, ZoomIn and
// ZoomOut zoom toward the middle.
View steeredByKey(const View& view, const BrushPolygons& brush, SteeringKey key);

}  // namespace Preview
