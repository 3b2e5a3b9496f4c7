#pragma once

#include "core/settings/ConversionOptions.h"

#include <cstdint>

// The options records tests store or compare: each is the defaults but for
// what its name says.
namespace testing_support {

// flags: a PolyFlagSet, given to every polygon.
inline ConversionOptions customFlags(std::uint32_t flags)
{
    ConversionOptions options;
    options.useCustomFlags = true;
    options.polyFlags = flags;
    return options;
}

inline ConversionOptions customSize(std::int32_t width, std::int32_t height, TextureSizeMode mode = TxCustom)
{
    ConversionOptions options;
    options.txOpt = mode;
    options.txWidth = width;
    options.txHeight = height;
    return options;
}

// The user is asked for the size of each texture.
inline ConversionOptions promptedSizes()
{
    ConversionOptions options;
    options.txOpt = TxPrompt;
    return options;
}

}  // namespace testing_support
