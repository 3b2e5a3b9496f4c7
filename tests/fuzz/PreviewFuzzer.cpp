// preview::readBrushPolygons on arbitrary bytes, then the polygons read drawn
// as the preview window would: fitted, zoomed to either limit, turned and
// moved, and at a scale no zoom reaches. Any result is fine; a crash, a
// hang, a leak, a runaway allocation or undefined behaviour (a coordinate
// that is not a number converted to a pixel) is not.
#include <sched.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"

namespace {

// Small, so that an input of many polygons is drawn in a few milliseconds.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

}  // namespace

// The pictures are drawn on one core, by the calling thread alone: starting a
// thread for each band of each picture took a hundred times as long as the
// drawing under the sanitizers (7 inputs a second against 2700).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const int core = ::sched_getcpu();
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(core < 0 ? 0 : core, &cores);
    ::sched_setaffinity(0, sizeof cores, &cores);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    preview::BrushPolygons brush;
    if (preview::readBrushPolygons(text, brush) != preview::ReadResult::Ok)
        return 0;
    const preview::View fitted = preview::fitView(brush, kWidth, kHeight);
    preview::View beyond = fitted;
    beyond.scale = 1e300;
    const preview::View views[] = {
        fitted,
        preview::zoomedAbout(fitted, brush, 1e300, 0, 0),
        preview::zoomedAbout(fitted, brush, 1e-300, kWidth, kHeight),
        preview::panned(preview::turned(preview::zoomedAbout(fitted, brush, 7.5, 3, 4), 2.5, -1.1), brush, 1e9, -25),
        preview::turned(beyond, -0.7, -0.45),
    };
    preview::Picture picture;
    for (const preview::View& view : views)
        preview::renderBrush(brush, view, picture);
    return 0;
}
