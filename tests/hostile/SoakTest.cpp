// Two thousand conversions in one process, through files as the program does
// them: generated scenes and damaged copies of them. Under the sanitizers
// any fault is reported at once and any leak at exit; here the heap and the
// open file descriptors must come back to where they stood.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <malloc.h>

#include "bench/SceneGenerator.h"
#include "core/ase/Scene.h"
#include "core/t3d/Writer.h"
#include "tests/differential/Mutator.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTRANE_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANE_HEAP_FROM_ASAN 1
#endif
#endif
#ifdef KESTRANE_HEAP_FROM_ASAN
// The sanitizer runtime's count of the bytes held on the heap; declared here
// because GCC does not install the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

constexpr int CONVERSIONS = 2000;
constexpr int WARM_UP = 200;
constexpr std::size_t HEAP_SLACK = 1 << 20;

constexpr std::array VARIANTS = {
    Bench::SceneVariant::Plain,
    Bench::SceneVariant::LastMaterialBare,
    Bench::SceneVariant::NoNormalsNoTverts,
    Bench::SceneVariant::ManyMaterials,
};

// Bytes the program holds on the heap right now.
std::size_t heapInUse()
{
#ifdef KESTRANE_HEAP_FROM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t openDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Scene n: a small generated scene, three times in four damaged by the
// mutator; every 250th is large enough to be read and written in pieces side
// by side (4.5 megabytes, over ten thousand faces).
std::string sceneText(int n)
{
    Bench::SceneRecipe recipe;
    recipe.variant = VARIANTS[static_cast<std::size_t>(n) % VARIANTS.size()];
    recipe.seed = static_cast<std::uint64_t>(n);
    recipe.maxGridSide = 2 + n % 3;
    recipe.targetBytes = 1 + static_cast<std::size_t>(n % 4) * 3000;
    if (n % 250 == 0) {
        recipe.variant = Bench::SceneVariant::Plain;
        recipe.maxGridSide = 30;
        recipe.targetBytes = 4'500'000;
    }
    if (recipe.variant == Bench::SceneVariant::ManyMaterials && n % 16 != 3)
        recipe.variant = Bench::SceneVariant::Plain;  // 200 materials each: a few of them are enough
    std::string text = Bench::generateSceneText(recipe);
    if (n % 4 != 0)
        text = Reference::mutate(text, static_cast<std::uint64_t>(n)).text;
    return text;
}

TEST(Soak, TwoThousandConversionsLeaveTheHeapAndTheDescriptorsAsTheyWere)
{
    testing_support::TemporaryFolder folder;
    const fs::path input = folder / "scene.ase";
    const fs::path output = folder / "scene.t3d";
    int loaded = 0;
    int written = 0;
    std::size_t heapAfterWarmUp = 0;
    std::size_t descriptorsAfterWarmUp = 0;
    for (int n = 0; n < CONVERSIONS; ++n) {
        if (n == WARM_UP) {
            heapAfterWarmUp = heapInUse();
            descriptorsAfterWarmUp = openDescriptors();
        }
        testing_support::writeBytes(input, sceneText(n));
        const ASE::LoadResult loadedScene = ASE::loadScene(input.string());
        if (loadedScene.failure)
            continue;
        const ASE::Scene& scene = loadedScene.scene;
        ++loaded;
        const std::vector<TextureSize> sizes(scene.materials.size());
        if (!T3D::writeFile(scene, output.string(), sizes, static_cast<PolyFlagSet>(n), n % 2 == 0).failure)
            ++written;
    }
    const std::size_t heapAtEnd = heapInUse();
    ::testing::Test::RecordProperty("loaded", loaded);
    ::testing::Test::RecordProperty("written", written);
    ::testing::Test::RecordProperty("heapAfterWarmUp", std::to_string(heapAfterWarmUp));
    ::testing::Test::RecordProperty("heapAtEnd", std::to_string(heapAtEnd));
    EXPECT_LE(heapAtEnd, heapAfterWarmUp + HEAP_SLACK) << "after warm-up " << heapAfterWarmUp;
    EXPECT_EQ(openDescriptors(), descriptorsAfterWarmUp);
    // Both roads were taken often: whole conversions and failed ones.
    EXPECT_GT(written, CONVERSIONS / 8);
    EXPECT_LT(loaded, CONVERSIONS - CONVERSIONS / 8);
}

}  // namespace
