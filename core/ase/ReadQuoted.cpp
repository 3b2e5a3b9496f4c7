/*
 * Extracts one quoted string at the cursor.
 */
#include "core/ase/ReadQuoted.h"

#include "core/ase/Cursor.h"

namespace ASE {

std::string readQuoted(Cursor& in)
{
    if (!in.skipPast('"'))
        return {};
    // The result owns its characters, independent of the text.
    return std::string(in.readUntil('"'));
}

}  // namespace ASE
