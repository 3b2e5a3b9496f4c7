/*
 * Makes a scene name fit for one line of text: the cut at the first dot comes first, then '_'
 * replaces each unfit byte, so "a\tb.c" gives "a_b".
 */
#include "core/t3d/WrittenName.h"

#include <algorithm>

#include "core/base/CutAtFirstDot.h"

namespace T3D {
namespace {

bool isControlByte(char c)
{
    // Where char is signed, 0xE4 would be negative and count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

template <typename Replaced>
std::string cutAndReplaced(std::string_view name, Replaced replaced)
{
    std::string written = CutAtFirstDot(name);
    std::replace_if(written.begin(), written.end(), replaced, '_');
    return written;
}

}  // namespace

std::string writtenName(std::string_view name)
{
    return cutAndReplaced(name, isControlByte);
}

std::string writtenTextureName(std::string_view name)
{
    return cutAndReplaced(name, [](char c) { return c == ' ' || isControlByte(c); });
}

}  // namespace T3D
