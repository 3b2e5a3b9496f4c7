/*
 * Erases up to the last separator first, then from the last quote on: "C:\maps\wall.bmp" in quotes
 * becomes wall.bmp.
 */
#include "core/base/StripDirectory.h"

namespace ASE {

void stripDirectory(std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos)
        return;
    path.erase(0, separator + 1);
    const std::size_t quote = path.rfind('"');
    if (quote != std::string::npos)
        path.erase(quote);
}

}  // namespace ASE
