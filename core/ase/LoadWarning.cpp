/*
 * Formats a LoadWarning as message text: more = 1 counting Faces appends " (and 1 more face)",
 * more = 2 takes the plural.
 */
#include "core/ase/LoadWarning.h"

namespace ASE {

std::string describe(const LoadWarning& warning)
{
    if (warning.more <= 0)
        return warning.text;
    const bool faces = warning.counting == LoadWarning::Counting::Faces;
    std::string text = warning.text + " (and " + std::to_string(warning.more) + " more ";
    text += faces ? "face" : "object";
    if (warning.more > 1)
        text += 's';
    return text + ')';
}

}  // namespace ASE
