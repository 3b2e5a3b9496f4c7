#pragma once

#include <array>
#include <cstddef>
#include <string_view>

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

// Whether a token may start at `at` of text: white space or the text's
// start before it.
inline bool startsToken(std::string_view text, std::size_t at)
{
    return at == 0 || isSpace(text[at - 1]);
}

// Whether the length characters at `at` of text stand as one whole token:
// white space or the text's edge on both sides.
inline bool standsAsToken(std::string_view text, std::size_t at, std::size_t length)
{
    const std::size_t after = at + length;
    return startsToken(text, at) && (after == text.size() || isSpace(text[after]));
}

}  // namespace ASE
