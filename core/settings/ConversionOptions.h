#pragma once

#include "core/t3d/TextureSize.h"

#include <cstdint>

// How the Convert command finds the pixel size of each texture. The stored
// value may be any number; every value but the first two counts as TxCustom.
enum TextureSizeMode : std::int32_t {
    TxAssume256 = 1,
    TxPrompt = 2,
    TxCustom = 3,
};

// The options of a conversion started from the window, as stored between runs.
struct ConversionOptions {
    bool resetFiles = false;
    std::int32_t txWidth = DEFAULT_TEXTURE_SIDE;
    std::int32_t txHeight = DEFAULT_TEXTURE_SIDE;
    TextureSizeMode txOpt = TxAssume256;
    std::uint32_t polyFlags = 0;  // a PolyFlagSet of the T3D writer
    bool useCustomFlags = false;
    bool lenient = false;  // accept files of other exporters: a lenient load
    bool map = false;      // write the brush inside a map

    bool promptForSize() const;
    std::int32_t textureWidth() const;
    std::int32_t textureHeight() const;

    friend bool operator==(const ConversionOptions&, const ConversionOptions&) = default;
};

// What the Advanced dialog does after a load that returned false: the flags
// and the texture size fall back to their defaults, while the two choices
// taken from "Custom" keep what the load gave them.
void applyFailedLoadFallback(ConversionOptions& options);
