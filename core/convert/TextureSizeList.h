#pragma once

#include "core/ase/Scene.h"
#include "core/t3d/TextureSize.h"

#include <functional>
#include <string>
#include <vector>

// Asks the user for the size of one texture; caption is the title of the
// question ("wall.pcx"). Returns the size to use, whatever way the question
// was closed.
using TextureSizePrompt = std::function<TextureSize(const std::string& caption)>;

// How a conversion finds the pixel size of each material's texture: one size
// for every texture, or one question per distinct bitmap name among the
// textured materials (every other material then takes the default size).
struct TextureSizePolicy {
    TextureSize everyTexture;  // used for every material unless prompt is set
    TextureSizePrompt prompt;

    static TextureSizePolicy assumeDefault() { return {}; }
    static TextureSizePolicy fixed(TextureSize size) { return {size, {}}; }
    static TextureSizePolicy askPerBitmap(TextureSizePrompt prompt) { return {{}, std::move(prompt)}; }
};

// One size per material, in the order of materials. With a prompt, a later
// material whose bitmap is the same text as an earlier one takes the size of
// the nearest earlier one without a question.
std::vector<TextureSize> buildTextureSizeList(const ASE::MaterialList& materials, const TextureSizePolicy& policy);
