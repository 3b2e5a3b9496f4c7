#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Writes well-formed ASE scenes the way the 3ds Max exporter lays them out
// (tabs, CR LF, four-decimal numbers), for benchmarks and differential tests;
// ManyKeywords is no exporter's but a reader's worst case, a line for each of
// millions of keywords that a search for the materials has to get past. The
// same recipe always gives the same bytes.
namespace Bench {

enum class SceneVariant {
    Plain,              // every material has a diffuse map
    LastMaterialBare,   // the last material has no map and misses optional fields
    ManyMaterials,      // 200 materials, every second one without a map
    NoNormalsNoTverts,  // meshes without texture vertices and without normals
    ManyKeywords,       // distinct unknown keywords up to the size, then the materials and one object
};

struct SceneRecipe {
    SceneVariant variant = SceneVariant::Plain;
    std::size_t targetBytes = 1 << 20;  // objects are added until this is reached
    std::uint64_t seed = 1;
    int maxGridSide = 30;  // each mesh is a grid of up to this many vertices a side (at least 2)
};

// The name used on the command line and in file names, e.g. "last-material-bare".
std::string_view variantName(SceneVariant variant);
std::optional<SceneVariant> variantFromName(std::string_view name);

// Hands the scene text to sink in consecutive pieces; returns the total size.
// Precondition: recipe.maxGridSide >= 2.
std::size_t generateScene(const SceneRecipe& recipe, const std::function<void(std::string_view)>& sink);

// The whole scene text at once, for inputs that fit comfortably in memory.
std::string generateSceneText(const SceneRecipe& recipe);

}  // namespace Bench
