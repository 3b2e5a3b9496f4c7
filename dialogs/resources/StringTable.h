#pragma once

#include <string_view>

namespace res {

// The string-table entry with this number; an empty text when there is
// none, as a failed string load gives.
std::string_view loadString(int id);

}  // namespace Res
