/*
 * Copies text up to its first dot: "a.b.c" gives "a".
 */
#include "core/base/CutAtFirstDot.h"

std::string CutAtFirstDot(std::string_view text)
{
    return std::string(text.substr(0, text.find('.')));
}
