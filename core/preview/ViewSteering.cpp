/*
 * Scales each input by a fixed step and hands it to turned, zoomedAbout or panned; nothing is kept
 * here, so the caller must carry the returned view into the next call.
 */
#include "core/preview/ViewSteering.h"

#include <cmath>

namespace Preview {
namespace {

constexpr double kRadiansPerPixel = 0.01;
constexpr double kZoomPerNotch = 1.2;
constexpr int kPixelsPerArrowKey = 20;

View zoomedTowardMiddle(const View& view, const BrushPolygons& brush, double factor)
{
    return zoomedAbout(view, brush, factor, view.width / 2.0, view.height / 2.0);
}

}  // namespace

View turnedByDrag(const View& view, double dx, double dy)
{
    return turned(view, dx * kRadiansPerPixel, dy * kRadiansPerPixel);
}

View zoomedByWheel(const View& view, const BrushPolygons& brush, double wheelAngle, double x, double y)
{
    // The power makes notches multiply: an angle of 240 gives 1.2 squared, 1.44, while -120 gives
    // 1 / 1.2 and 60, half a notch, about 1.095.
    return zoomedAbout(view, brush, std::pow(kZoomPerNotch, wheelAngle / kWheelNotch), x, y);
}

View steeredByKey(const View& view, const BrushPolygons& brush, SteeringKey key)
{
    switch (key) {
    case SteeringKey::Left:
        return panned(view, brush, -kPixelsPerArrowKey, 0);
    case SteeringKey::Right:
        return panned(view, brush, kPixelsPerArrowKey, 0);
    case SteeringKey::Up:
        return panned(view, brush, 0, -kPixelsPerArrowKey);
    case SteeringKey::Down:
        return panned(view, brush, 0, kPixelsPerArrowKey);
    case SteeringKey::ZoomIn:
        return zoomedTowardMiddle(view, brush, kZoomPerNotch);
    case SteeringKey::ZoomOut:
        return zoomedTowardMiddle(view, brush, 1 / kZoomPerNotch);
    }
    // Reached only by a value outside the enumerators, which leaves the view as it was.
    return view;
}

}  // namespace Preview
