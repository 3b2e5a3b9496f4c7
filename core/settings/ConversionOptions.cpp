#include "core/settings/ConversionOptions.h"

namespace {

constexpr std::int32_t ASSUMED_TEXTURE_SIZE = 256;

bool usesAssumedSize(TextureSizeMode mode)
{
    return mode == TxAssume256 || mode == TxPrompt;
}

}  // namespace

bool ConversionOptions::promptForSize() const
{
    return txOpt == TxPrompt;
}

std::int32_t ConversionOptions::textureWidth() const
{
    return usesAssumedSize(txOpt) ? ASSUMED_TEXTURE_SIZE : txWidth;
}

std::int32_t ConversionOptions::textureHeight() const
{
    return usesAssumedSize(txOpt) ? ASSUMED_TEXTURE_SIZE : txHeight;
}

void applyFailedLoadFallback(ConversionOptions& options)
{
    const ConversionOptions defaults;
    options.polyFlags = defaults.polyFlags;
    options.txHeight = defaults.txHeight;
    options.txWidth = defaults.txWidth;
    options.txOpt = defaults.txOpt;
}
