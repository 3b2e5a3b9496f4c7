#pragma once

#include <string>
#include <string_view>

namespace T3D {

// A name from the scene as the brush text holds it: the part before its
// first '.', with every control byte (below 0x20, and 0x7F) replaced by '_'.
// Unreal reads the text line by line, so a line break, NUL or tab inside a
// name would end or corrupt the line it stands on. Every other byte, blanks
// and 8-bit letters included, is kept as it is.
std::string writtenName(std::string_view name);

}  // namespace T3D
