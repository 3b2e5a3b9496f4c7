#pragma once

#include "core/convert/TextureSizeList.h"
#include "core/settings/ConversionOptions.h"

#include <string>

// The parts of the Convert command that need no window: the messages it
// shows and the texture-size policy it takes from the options.

// A message box's fixed text and caption.
struct ConvertMessage {
    const char* text;
    const char* caption;
};

// The message for a load result other than LOAD_OK.
ConvertMessage loadFailureMessage(int loadResult);

// The paragraph under a load failure's text when the lenient reading reads
// the file.
const char* lenientReadingHint();

// The message for a write result other than WRITE_OK, and for a conversion
// stopped by anything but the load.
ConvertMessage writeFailureMessage();

// The text of that message's box: the message, the reason under it (the
// conversion's one-line failure text, escaped already), and, when the
// lenient reading would convert the file, the hint below them.
std::string writeFailureBoxText(const std::string& reason, bool lenientWouldConvert);

// The start of the message after a lenient conversion with substitutions;
// one line per kind follows it.
ConvertMessage substitutionsMessage();

// The message for a T3D file that is the ASE file itself.
ConvertMessage sameFileMessage();

// The options' texture size for every material, or in prompt mode one
// question per distinct bitmap name through prompt.
TextureSizePolicy textureSizePolicy(const ConversionOptions& options, TextureSizePrompt prompt);
