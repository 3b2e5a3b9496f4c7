#include <benchmark/benchmark.h>

#include <string>

#include "bench/SceneGenerator.h"
#include "core/ase/Scene.h"

namespace {

const std::string& sceneText(Bench::SceneVariant variant)
{
    static std::string texts[4];
    std::string& text = texts[static_cast<int>(variant)];
    if (text.empty()) {
        Bench::SceneRecipe recipe;
        recipe.variant = variant;
        recipe.targetBytes = 16 << 20;
        text = Bench::generateSceneText(recipe);
    }
    return text;
}

// The reading of a text already in memory, from the header to the last
// object; run it on one core (taskset) to time the single-thread reading
// without the objects read ahead side by side.
void BM_ParseScene(benchmark::State& state)
{
    const auto variant = static_cast<Bench::SceneVariant>(state.range(0));
    const std::string& text = sceneText(variant);
    state.SetLabel(std::string(Bench::variantName(variant)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ASE::parseScene(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseScene)
    ->Arg(static_cast<int>(Bench::SceneVariant::Plain))
    ->Arg(static_cast<int>(Bench::SceneVariant::NoNormalsNoTverts))
    ->Arg(static_cast<int>(Bench::SceneVariant::ManyMaterials))
    ->Unit(benchmark::kMillisecond);

}  // namespace
