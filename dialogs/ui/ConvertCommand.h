#pragma once

#include <vector>

#include "core/ase/LoadWarning.h"
#include "core/ase/ResultCodes.h"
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
ConvertMessage loadFailureMessage(ASE::LoadCode loadResult);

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

// The start of the message after a conversion with warnings, one line per
// warning following it: about substitutions alone after a lenient one, or
// about what was converted when objects were left out.
ConvertMessage warningsMessage(const std::vector<ASE::LoadWarning>& warnings);

// The message for a T3D file that is the ASE file itself.
ConvertMessage sameFileMessage();

// The options' texture size for every material, or in prompt mode one
// question per distinct bitmap name through prompt.
TextureSizePolicy textureSizePolicy(const ConversionOptions& options, TextureSizePrompt prompt);
