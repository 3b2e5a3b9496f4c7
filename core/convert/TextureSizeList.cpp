#include "core/convert/TextureSizeList.h"

#include "core/base/CutAtFirstDot.h"

#include <cstddef>
#include <optional>

namespace {

constexpr const char* NO_BITMAP = "NO_BITMAP";

// The nearest material before index whose bitmap is the same text, whatever
// its flags.
std::optional<std::size_t> earlierWithSameBitmap(const ASE::MaterialList& materials, std::size_t index)
{
    for (std::size_t j = index; j-- > 0;) {
        if (materials[j].bitmap == materials[index].bitmap)
            return j;
    }
    return std::nullopt;
}

}  // namespace

std::vector<TextureSize> buildTextureSizeList(const ASE::MaterialList& materials, const TextureSizePolicy& policy)
{
    if (!policy.prompt)
        return std::vector<TextureSize>(materials.size(), policy.everyTexture);
    std::vector<TextureSize> sizes(materials.size(), TextureSize{});
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const ASE::Material material = materials[i];
        if (!material.isTextured())
            continue;
        if (const std::optional<std::size_t> j = earlierWithSameBitmap(materials, i))
            sizes[i] = sizes[*j];
        else if (material.bitmap != NO_BITMAP)
            sizes[i] = policy.prompt(CutAtFirstDot(material.bitmap) + ".pcx");
        // A first "NO_BITMAP" names no texture to ask about: it keeps the
        // default size.
    }
    return sizes;
}
