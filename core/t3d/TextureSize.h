#pragma once

#include <cstdint>

// Pixel size of one material's texture; a conversion holds one per material,
// in the order of the scene's materials.
struct TextureSize {
    std::int32_t width = 256;
    std::int32_t height = 256;

    friend bool operator==(const TextureSize&, const TextureSize&) = default;
};
