#pragma once

#include "core/ase/Scene.h"
#include "core/settings/ConversionOptions.h"
#include "core/t3d/TextureSize.h"

#include <functional>
#include <string>
#include <vector>

// The parts of the Convert command that need no window: the messages it
// shows and the texture-size list it hands to the writer.

// A message box's fixed text and caption.
struct ConvertMessage {
    const char* text;
    const char* caption;
};

// The message for a load result other than LOAD_OK.
ConvertMessage loadFailureMessage(int loadResult);

// The message for a write result other than WRITE_OK.
ConvertMessage writeFailureMessage();

// Asks the user for the size of one texture; caption is the title of the
// question. Returns the size to use, whatever way the question was closed.
using TextureSizePrompt = std::function<TextureSize(const std::string& caption)>;

// One size per material, in the order of materials: the options' size, or in
// prompt mode the answer to one prompt per distinct bitmap name among the
// textured materials, a later material with the same name taking the size of
// the nearest earlier one. prompt is called only in prompt mode.
std::vector<TextureSize> buildTextureSizeList(const std::vector<ASE::Material>& materials,
                                              const ConversionOptions& options, const TextureSizePrompt& prompt);
