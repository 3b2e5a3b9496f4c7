// kestrane_fuzz_large_seeds FOLDER
// Writes generated scenes large enough that the reader reads their objects
// ahead side by side and the writer formats their faces in chunks side by
// side, as seeds for the large-input run of the conversion fuzzer.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/SceneGenerator.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kestrane_fuzz_large_seeds FOLDER\n", stderr);
        return 2;
    }
    struct Seed {
        Bench::SceneVariant variant;
        std::size_t bytes;
    } const seeds[] = {
        {Bench::SceneVariant::Plain, 2'500'000},
        {Bench::SceneVariant::NoNormalsNoTverts, 1'500'000},
        {Bench::SceneVariant::LastMaterialBare, 1'500'000},
    };
    for (const Seed& seed : seeds) {
        Bench::SceneRecipe recipe;
        recipe.variant = seed.variant;
        recipe.targetBytes = seed.bytes;
        recipe.maxGridSide = 30;
        const std::string path = std::string(argv[1]) + "/" + std::string(Bench::variantName(seed.variant)) + ".ase";
        std::ofstream out(path, std::ios::binary);
        out << Bench::generateSceneText(recipe);
        if (!out.flush()) {
            std::fprintf(stderr, "kestrane_fuzz_large_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
