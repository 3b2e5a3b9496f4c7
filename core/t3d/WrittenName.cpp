/*
 * Cuts the name first and then overwrites control bytes one for one.
 */
#include "core/t3d/WrittenName.h"

#include <algorithm>

#include "core/base/CutAtFirstDot.h"

namespace T3D {

std::string writtenName(std::string_view name)
{
    std::string written = CutAtFirstDot(name);
    std::replace_if(
        written.begin(), written.end(),
        [](char c) {
            // A plain char may be signed: without the cast, 0xE9 would be negative, count as below
            // 0x20 and become '_'.
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        },
        '_');
    return written;
}

}  // namespace T3D
