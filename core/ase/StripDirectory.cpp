/*
 * Shortens a path to its file name in place: "C:\maps\wall.bmp" in quotes becomes wall.bmp, the
 * closing quote cut too.
 */
#include "core/ase/StripDirectory.h"

#include "core/base/PathParts.h"

namespace ASE {

void stripDirectory(std::string& path)
{
    const std::size_t nameStart = afterLastSeparator(path, PathStyle::Windows);
    if (nameStart == 0)
        return;
    path.erase(0, nameStart);
    const std::size_t quote = path.rfind('"');
    if (quote != std::string::npos)
        path.erase(quote);
}

}  // namespace ASE
