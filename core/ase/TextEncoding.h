#pragma once

#include <optional>
#include <string>
#include <string_view>

class MappedFile;

namespace ASE {

// text without the UTF-8 byte-order mark it may begin with.
std::string_view withoutUtf8Mark(std::string_view text);

// The text of a file saved as UTF-16, little or big endian, that begins
// with its byte-order mark, as UTF-8 without the mark; nothing for any other
// text. A lone surrogate or a last odd byte becomes U+FFFD. The pages of
// mapped, when given, are let go behind the decoding. Throws std::bad_alloc
// when memory runs out. Precondition: bytes is mapped's text, or mapped is
// nullptr.
std::optional<std::string> utf16AsUtf8(std::string_view bytes, const MappedFile* mapped = nullptr);

}  // namespace ASE
