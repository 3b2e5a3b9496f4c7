/*
 * The size getters choose by mode at each call and leave the stored txWidth and txHeight
 * untouched; the fallback resets both.
 */
#include "core/settings/ConversionOptions.h"

namespace {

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
    return usesAssumedSize(txOpt) ? DEFAULT_TEXTURE_SIDE : txWidth;
}

std::int32_t ConversionOptions::textureHeight() const
{
    return usesAssumedSize(txOpt) ? DEFAULT_TEXTURE_SIDE : txHeight;
}

void applyFailedLoadFallback(ConversionOptions& options)
{
    // The member initializers supply the defaults, so a default changed there is followed here.
    const ConversionOptions defaults;
    options.polyFlags = defaults.polyFlags;
    options.txHeight = defaults.txHeight;
    options.txWidth = defaults.txWidth;
    options.txOpt = defaults.txOpt;
}
