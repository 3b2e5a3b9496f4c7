#pragma once

#include <string>
#include <string_view>

// The part of text before its first '.', or all of it when it has none.
std::string CutAtFirstDot(std::string_view text);
