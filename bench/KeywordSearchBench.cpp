#include <benchmark/benchmark.h>

#include <string>

#include "bench/SceneGenerator.h"
#include "core/ase/Cursor.h"
#include "core/ase/FindKeyword.h"

namespace {

const std::string& sceneText()
{
    static const std::string text = [] {
        Bench::SceneRecipe recipe;
        recipe.targetBytes = 16 << 20;
        return Bench::generateSceneText(recipe);
    }();
    return text;
}

// A keyword the text lacks: the search must pass over every byte once.
void BM_FindMissingKeyword(benchmark::State& state)
{
    const std::string& text = sceneText();
    for (auto _ : state) {
        ASE::Cursor cursor(text);
        benchmark::DoNotOptimize(ASE::findKeyword(cursor, "*MESH_ANIMATION"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindMissingKeyword)->Unit(benchmark::kMillisecond);

// The reader's usual walk: every vertex line of the file, each search
// bounded by the next object.
void BM_FindEveryVertexLine(benchmark::State& state)
{
    const std::string& text = sceneText();
    for (auto _ : state) {
        ASE::Cursor cursor(text);
        long found = 0;
        while (ASE::findKeyword(cursor, "*GEOMOBJECT"))
            while (ASE::findKeywordBefore(cursor, "*MESH_VERTEX", "*GEOMOBJECT"))
                ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindEveryVertexLine)->Unit(benchmark::kMillisecond);

}  // namespace
