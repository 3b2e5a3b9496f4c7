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

// A texture name as the Texture item of a polygon line holds it: as
// writtenName, and every blank also becomes '_'. The editor reads the value
// of an item up to the next white space and takes the first "Flags=" and
// "Link=" of the line, so a blank would end the name there and let the rest
// of it set the polygon's flags and link. So every white-space byte (the
// blank, and the tab, line feed, vertical tab, form feed and carriage return
// among the control bytes) becomes '_'.
std::string writtenTextureName(std::string_view name);

}  // namespace T3D
