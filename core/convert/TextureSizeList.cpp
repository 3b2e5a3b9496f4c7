#include "core/convert/TextureSizeList.h"

#include "core/base/CutAtFirstDot.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace {

constexpr const char* NO_BITMAP = "NO_BITMAP";

}  // namespace

std::vector<TextureSize> buildTextureSizeList(const ASE::MaterialList& materials, const TextureSizePolicy& policy)
{
    if (!policy.prompt)
        return std::vector<TextureSize>(materials.size(), policy.everyTexture);
    std::vector<TextureSize> sizes(materials.size(), TextureSize{});
    // The material a bitmap text was last seen on, whatever its flags: a
    // textured material takes the size of the nearest earlier one with the
    // same bitmap.
    std::unordered_map<std::string, std::size_t> lastWithBitmap;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const ASE::Material material = materials[i];
        const auto [seen, first] = lastWithBitmap.try_emplace(material.bitmap, i);
        if (material.isTextured()) {
            if (!first)
                sizes[i] = sizes[seen->second];
            else if (material.bitmap != NO_BITMAP)
                sizes[i] = policy.prompt(CutAtFirstDot(material.bitmap) + ".pcx");
            // A first "NO_BITMAP" names no texture to ask about: it keeps the
            // default size.
        }
        seen->second = i;
    }
    return sizes;
}
