#pragma once

#include <string>
#include <string_view>

// The part of text before its first '.', or all of it when it has none.
inline std::string CutAtFirstDot(std::string_view text)
{
    return std::string(text.substr(0, text.find('.')));
}
