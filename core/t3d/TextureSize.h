#pragma once

#include <cstdint>

// The side in pixels of a texture whose size nothing else gives.
inline constexpr std::int32_t DEFAULT_TEXTURE_SIDE = 256;

// Pixel size of one material's texture; a conversion holds one per material,
// in the order of the scene's materials.
struct TextureSize {
    std::int32_t width = DEFAULT_TEXTURE_SIDE;
    std::int32_t height = DEFAULT_TEXTURE_SIDE;

    friend bool operator==(const TextureSize&, const TextureSize&) = default;
};
