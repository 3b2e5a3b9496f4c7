#include "dialogs/ui/ConvertCommand.h"

#include "core/ase/ResultCodes.h"
#include "core/base/CutAtFirstDot.h"

#include <cstddef>
#include <optional>

namespace {

constexpr const char* kInvalidAseCaption = "Invalid ASE file";
constexpr const char* kNoBitmap = "NO_BITMAP";
constexpr TextureSize kAssumedSize{256, 256};

bool hasBitmap(const ASE::Material& material)
{
    constexpr std::uint32_t needed = ASE::MAT_MAP_DIFFUSE | ASE::MAT_BITMAP;
    return (material.flags & needed) == needed;
}

// The nearest material before index whose bitmap is the same text, whatever
// its flags.
std::optional<std::size_t> earlierWithSameBitmap(const std::vector<ASE::Material>& materials, std::size_t index)
{
    for (std::size_t j = index; j-- > 0;) {
        if (materials[j].bitmap == materials[index].bitmap)
            return j;
    }
    return std::nullopt;
}

}  // namespace

ConvertMessage loadFailureMessage(int loadResult)
{
    switch (loadResult) {
    case ASE::NO_TEXTURE_VERTICES:
        return {"The ASE file contains at least one object that does not have\ntexture vertices. Aborting conversion.",
                kInvalidAseCaption};
    case ASE::NO_TEXTURE_FACES:
        return {"The ASE file contains at least one object that does not have\ntexture faces. Aborting conversion.",
                kInvalidAseCaption};
    case ASE::INVALID_NORMALS:
        return {"The ASE file contains at least one object that does not have\nvalid mesh normals. Aborting "
                "conversion.",
                kInvalidAseCaption};
    case ASE::NOT_ASE_FILE:
        return {"The file does not appear to be a valid ASE file.\nAborting conversion.", kInvalidAseCaption};
    default:
        return {"Anonynous error.", "ASE Read Error"};
    }
}

ConvertMessage writeFailureMessage()
{
    return {"Unable to perform conversion. The ASE file may not contain the required data.", "Conversion Error"};
}

std::vector<TextureSize> buildTextureSizeList(const std::vector<ASE::Material>& materials,
                                              const ConversionOptions& options, const TextureSizePrompt& prompt)
{
    std::vector<TextureSize> sizes(materials.size(), TextureSize{options.textureWidth(), options.textureHeight()});
    if (!options.promptForSize())
        return sizes;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const ASE::Material& material = materials[i];
        if (!hasBitmap(material)) {
            sizes[i] = kAssumedSize;
        } else if (const std::optional<std::size_t> j = earlierWithSameBitmap(materials, i)) {
            sizes[i] = sizes[*j];
        } else if (material.bitmap != kNoBitmap) {
            sizes[i] = prompt(CutAtFirstDot(material.bitmap) + ".pcx");
        }
        // A first "NO_BITMAP" names no texture to ask about: it keeps the
        // assumed size the list started with.
    }
    return sizes;
}
