/*
 * Turns conversion outcomes into message texts, and the options into a texture-size policy. The
 * ConvertMessage results point to string literals, so they stay valid for the whole run, while
 * texts with variable parts are built in a std::string. warningsBox takes its heading and caption
 * from warningsMessage, and writeFailureBoxText adds the same hint that the load failure box uses.
 */
#include "dialogs/ui/ConvertCommand.h"

#include "core/ase/LoadCodes.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr const char* INVALID_ASE_CAPTION = "Invalid ASE file";
constexpr const char* CONVERSION_ERROR_CAPTION = "Conversion Error";

}  // namespace

ConvertMessage loadFailureMessage(ASE::LoadCode loadResult)
{
    switch (loadResult) {
    case ASE::LoadCode::NO_TEXTURE_VERTICES:
        return {"The ASE file contains at least one object that does not have\ntexture vertices. Aborting conversion.",
                INVALID_ASE_CAPTION};
    case ASE::LoadCode::NO_TEXTURE_FACES:
        return {"The ASE file contains at least one object that does not have\ntexture faces. Aborting conversion.",
                INVALID_ASE_CAPTION};
    case ASE::LoadCode::INVALID_NORMALS:
        return {"The ASE file contains at least one object that does not have\nvalid mesh normals. Aborting "
                "conversion.",
                INVALID_ASE_CAPTION};
    case ASE::LoadCode::NOT_ASE_FILE:
        return {"The file does not appear to be a valid ASE file.\nAborting conversion.", INVALID_ASE_CAPTION};
    // Takes each code without a case above, LOAD_OK included, so callers must rule out success
    // first.
    default:
        return {"Anonynous error.", "ASE Read Error"};
    }
}

const char* lenientReadingHint()
{
    return "Ticking \"Accept files from other exporters\" in Advanced reads this file.";
}

ConvertMessage writeFailureMessage()
{
    return {"Unable to perform conversion. The ASE file may not contain the required data.", CONVERSION_ERROR_CAPTION};
}

std::string writeFailureBoxText(const std::string& reason, bool lenientWouldConvert)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
    // literal plus a string in an optimised build.
    std::string text = writeFailureMessage().text;
    // The views refer to reason and to string literals, which outlive the loop. With both present
    // the result is message, blank line, reason, blank line, hint.
    for (const std::string_view paragraph :
         {std::string_view(reason), std::string_view(lenientWouldConvert ? lenientReadingHint() : "")}) {
        // Skipping comes before the line breaks are added, so a missing paragraph leaves no gap.
        if (paragraph.empty())
            continue;
        text += "\n\n";
        text += paragraph;
    }
    return text;
}

ConvertMessage warningsMessage(const std::vector<ASE::LoadWarning>& warnings, bool hasFileWarnings)
{
    // One warning about left-out objects, or one about the T3D file, is enough for the general
    // heading. With no warnings at all the substitution heading would come back, which is why
    // warningsBox returns before calling this.
    const bool leftOut = std::any_of(warnings.begin(), warnings.end(),
                                     [](const ASE::LoadWarning& warning) { return warning.leftObjectsOut(); });
    if (leftOut || hasFileWarnings)
        return {"The ASE file was converted with these warnings:\n", "Conversion Warnings"};
    return {"The ASE file was accepted with these substitutions:\n", "Files of Other Exporters"};
}

WarningsBox warningsBox(const std::string& aseName, const std::vector<ASE::LoadWarning>& warnings,
                        const std::vector<std::string>& fileWarnings)
{
    // The caption stays null in this case, so callers must test the text before they use it.
    if (warnings.empty() && fileWarnings.empty())
        return {};
    const ConvertMessage message = warningsMessage(warnings, !fileWarnings.empty());
    WarningsBox box{message.text, message.caption};
    const auto add = [&](const std::string& entry) {
        // The heading already ends in a line break, so the first entry needs one more for its
        // blank line and later entries need two. Text still equal to the heading marks the first
        // entry; after that the added break makes them differ for good.
        box.text += box.text == message.text ? "\n" : "\n\n";
        box.text += entry;
    };
    for (const ASE::LoadWarning& warning : warnings)
        add(warningText(aseName, warning));
    for (const std::string& warning : fileWarnings)
        add(warning);
    return box;
}

ConvertMessage sameFileMessage()
{
    return {"The T3D file is the ASE file itself; converting would destroy the scene.\nPlease choose another T3D "
            "file.",
            CONVERSION_ERROR_CAPTION};
}

TextureSizePolicy textureSizePolicy(const ConversionOptions& options, TextureSizePrompt prompt)
{
    // Only prompt mode keeps the callback, by moving it into the policy; with a fixed size it is
    // dropped uncalled.
    if (options.promptForSize())
        return TextureSizePolicy::askPerBitmap(std::move(prompt));
    return TextureSizePolicy::fixed({options.textureWidth(), options.textureHeight()});
}
