/*
 * Translates drags, wheel turns and keys into the turning, panning and zooming of the picture
 * code, which applies the limits. Nothing is stored here: a view goes in and the changed one comes
 * back.
 */
#include "core/preview/ViewSteering.h"

#include <cmath>

namespace preview {
namespace {

constexpr double RADIANS_PER_PIXEL = 0.01;
constexpr double ZOOM_PER_NOTCH = 1.2;
constexpr int PIXELS_PER_ARROW_KEY = 20;

View zoomedTowardMiddle(const View& view, const BrushPolygons& brush, double factor)
{
    return zoomedAbout(view, brush, factor, view.width / 2.0, view.height / 2.0);
}

}  // namespace

View turnedByDrag(const View& view, double dx, double dy)
{
    // At 0.01 radians a pixel, a drag of 100 pixels turns by one radian.
    return turned(view, dx * RADIANS_PER_PIXEL, dy * RADIANS_PER_PIXEL);
}

View zoomedByWheel(const View& view, const BrushPolygons& brush, double wheelAngle, double x, double y)
{
    // A power makes turns add up: 120 gives 1.2, two half notches of 60 give the same together,
    // and -120 undoes it, short of the zoom limits.
    return zoomedAbout(view, brush, std::pow(ZOOM_PER_NOTCH, wheelAngle / WHEEL_NOTCH), x, y);
}

View steeredByKey(const View& view, const BrushPolygons& brush, SteeringKey key)
{
    switch (key) {
    case SteeringKey::Left:
        return panned(view, brush, -PIXELS_PER_ARROW_KEY, 0);
    case SteeringKey::Right:
        return panned(view, brush, PIXELS_PER_ARROW_KEY, 0);
    case SteeringKey::Up:
        return panned(view, brush, 0, -PIXELS_PER_ARROW_KEY);
    case SteeringKey::Down:
        return panned(view, brush, 0, PIXELS_PER_ARROW_KEY);
    case SteeringKey::ZoomIn:
        return zoomedTowardMiddle(view, brush, ZOOM_PER_NOTCH);
    case SteeringKey::ZoomOut:
        return zoomedTowardMiddle(view, brush, 1 / ZOOM_PER_NOTCH);
    }
    return view;
}

}  // namespace Preview
