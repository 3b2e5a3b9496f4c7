// How long one redraw of the brush preview takes: drawing a brush of many
// polygons into a window-sized picture. "Time" is the wall time, "CPU" the
// time of all the process's threads together, about what one core needs.
#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// A closed torus of rings x segments quads, each split into two triangles,
// with a texture per ring band: every pixel of the brush is drawn at least
// twice, front and back.
preview::BrushPolygons torus(int rings, int segments, int textures)
{
    preview::BrushPolygons brush;
    for (int t = 0; t < textures; ++t)
        brush.textures.push_back("texture" + std::to_string(t));
    const auto point = [&](int ring, int segment) {
        const double u = 2 * std::numbers::pi * ring / rings;
        const double v = 2 * std::numbers::pi * segment / segments;
        const double radius = 512 + 192 * std::cos(v);
        return preview::Point3{radius * std::cos(u), radius * std::sin(u), 192 * std::sin(v)};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const preview::Point3 corners[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            const std::uint32_t texture = 1 + static_cast<std::uint32_t>(r % textures);
            constexpr std::array<std::array<int, 3>, 2> kTriangles{{{0, 1, 2}, {0, 2, 3}}};
            for (const std::array<int, 3>& triangle : kTriangles) {
                brush.polygons.push_back({static_cast<std::uint32_t>(brush.vertices.size()), 3, texture});
                for (int corner : triangle)
                    brush.vertices.push_back(corners[corner]);
            }
        }
    }
    return brush;
}

void BM_RedrawBrush(benchmark::State& state)
{
    const int polygons = static_cast<int>(state.range(0));
    const preview::BrushPolygons brush = torus(polygons / 2 / 100, 100, 24);
    const preview::View view =
        preview::fitView(brush, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    preview::Picture picture;
    for (auto _ : state) {
        preview::renderBrush(brush, view, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.counters["polygons"] = static_cast<double>(brush.polygons.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(brush.polygons.size()));
}
BENCHMARK(BM_RedrawBrush)
    ->Args({10000, 640, 480})
    ->Args({100000, 640, 480})
    ->Args({100000, 1280, 960})
    ->Args({100000, 1920, 1080})
    ->Args({1000000, 640, 480})
    ->Args({1000000, 1280, 960})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
