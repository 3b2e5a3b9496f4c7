#pragma once

#include <array>

namespace ASE {

namespace detail {

constexpr std::array<bool, 256> whiteSpaceTable()
{
    std::array<bool, 256> table{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[c] = true;
    return table;
}

inline constexpr std::array<bool, 256> WHITE_SPACE = whiteSpaceTable();

}  // namespace detail

// White space of the classic locale, the only separator of ASE tokens.
inline bool isSpace(char c)
{
    return detail::WHITE_SPACE[static_cast<unsigned char>(c)];
}

}  // namespace ASE
