// Preview::readBrushPolygons on arbitrary bytes, then the polygons read drawn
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
    Preview::BrushPolygons brush;
    if (Preview::readBrushPolygons(text, brush) != Preview::ReadResult::Ok)
        return 0;
    const Preview::View fitted = Preview::fitView(brush, kWidth, kHeight);
    Preview::View beyond = fitted;
    beyond.scale = 1e300;
    const Preview::View views[] = {
        fitted,
        Preview::zoomedAbout(fitted, brush, 1e300, 0, 0),
        Preview::zoomedAbout(fitted, brush, 1e-300, kWidth, kHeight),
        Preview::panned(Preview::turned(Preview::zoomedAbout(fitted, brush, 7.5, 3, 4), 2.5, -1.1), brush, 1e9, -25),
        Preview::turned(beyond, -0.7, -0.45),
    };
    Preview::Picture picture;
    for (const Preview::View& view : views)
        Preview::renderBrush(brush, view, picture);
    return 0;
}
