#pragma once

#include <string>
#include <string_view>

// Windows only: the system's wide-character (UTF-16) text beside the UTF-8
// text the rest of the program keeps.
namespace wide_text {

// False, leaving wide empty, when utf8 is not valid UTF-8; throws
// std::bad_alloc when memory runs out.
bool fromUtf8(std::string_view utf8, std::wstring& wide);

// An unpaired surrogate becomes U+FFFD. Throws std::bad_alloc when memory
// runs out.
std::string toUtf8(std::wstring_view wide);

}  // namespace wide_text
