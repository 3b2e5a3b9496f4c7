#pragma once

#include <vector>

#include "core/ase/LoadCodes.h"
#include "core/ase/LoadWarning.h"
#include "core/convert/Conversion.h"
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
// about what was converted when objects were left out or the T3D file lacks
// something of the old one (hasFileWarnings).
ConvertMessage warningsMessage(const std::vector<ASE::LoadWarning>& warnings, bool hasFileWarnings = false);

// The box after a conversion: the message above, then each warning of the
// reading of the ASE file named aseName and each of the T3D file's
// (fileWarnings, escaped already), a blank line before each but the first,
// since a long one wraps and must still be told from the next. Empty text
// when there is no warning.
struct WarningsBox {
    std::string text;
    const char* caption = nullptr;
};
WarningsBox warningsBox(const std::string& aseName, const std::vector<ASE::LoadWarning>& warnings,
                        const std::vector<std::string>& fileWarnings);

// The message for a T3D file that is the ASE file itself.
ConvertMessage sameFileMessage();

// The options' texture size for every material, or in prompt mode one
// question per distinct bitmap name through prompt.
TextureSizePolicy textureSizePolicy(const ConversionOptions& options, TextureSizePrompt prompt);
