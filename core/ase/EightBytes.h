#pragma once

// Fast path of the byte-at-a-time scans of tokens and numerals (the last
// loop of endOfToken below, the general loops of core/ase/NumberScan.h);
// switched by EIGHT_AT_A_TIME, the machine's byte order, not by FAST_PATHS.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/ase/WhiteSpace.h"

// Scanning a text eight bytes at a time, for the runs a token or a numeral is
// made of. The bytes are loaded first character lowest, which these helpers
// rely on: on another machine they are not used (EIGHT_AT_A_TIME is false).
namespace ASE::eight_bytes {

inline constexpr bool EIGHT_AT_A_TIME = std::endian::native == std::endian::little;
inline constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101;
inline constexpr std::uint64_t HIGH_BITS = EVERY_BYTE * 0x80;

// The eight characters from at.
inline std::uint64_t load(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The eight characters from at. Precondition: at + 8 <= text.size().
inline std::uint64_t load(std::string_view text, std::size_t at)
{
    return load(text.data() + at);
}

// The high bit of each byte below limit, exact up to the first such byte
// (the borrow of a subtraction may mark bytes after it too). Precondition:
// limit <= 128.
inline std::uint64_t bytesBelow(std::uint64_t word, unsigned limit)
{
    return (word - EVERY_BYTE * limit) & ~word & HIGH_BITS;
}

// The index of the first marked byte. Precondition: marks != 0.
inline int firstMarked(std::uint64_t marks)
{
    return std::countr_zero(marks) / 8;
}

// Whether the size characters at a and at b are the same, eight at a time,
// the last eight overlapping the ones before. Precondition: size >= 8.
inline bool sameCharacters(const char* a, const char* b, std::size_t size)
{
    for (std::size_t i = 0; i + 8 < size; i += 8) {
        if (load(a + i) != load(b + i))
            return false;
    }
    return load(a + size - 8) == load(b + size - 8);
}

// The high bit of each byte that is white space (' ' or '\t' to '\r'), exact
// for every byte: no sum below carries from one byte into the next.
inline std::uint64_t whiteSpaceBytes(std::uint64_t word)
{
    const std::uint64_t low = word & ~HIGH_BITS;  // each byte's low seven bits
    // low + 0x77 reaches the high bit from '\t' on, low + 0x72 from past '\r'.
    const std::uint64_t controls = (low + EVERY_BYTE * 0x77) & ~(low + EVERY_BYTE * 0x72);
    // Adding 0x7F sets the high bit of every byte of low ^ ' ' but a blank's.
    const std::uint64_t blanks = ~((low ^ (EVERY_BYTE * ' ')) + EVERY_BYTE * 0x7F);
    return (controls | blanks) & ~word & HIGH_BITS;
}

// Where the token that starts at at ends: at its first white space or at the
// end of the text. The first byte below '!' of a word is nearly always the
// white space sought; only past one that is not does the word's white space
// have to be worked out exactly.
inline std::size_t endOfToken(std::string_view text, std::size_t at)
{
    while (EIGHT_AT_A_TIME && at + 8 <= text.size()) {
        const std::uint64_t word = load(text, at);
        const std::uint64_t low = bytesBelow(word, '!');
        if (low == 0) {
            at += 8;
            continue;
        }
        const std::size_t first = at + static_cast<std::size_t>(firstMarked(low));
        if (isSpace(text[first]))
            return first;
        const std::uint64_t spaces = whiteSpaceBytes(word);
        if (spaces != 0)
            return at + static_cast<std::size_t>(firstMarked(spaces));
        at += 8;
    }
    while (at < text.size() && !isSpace(text[at]))
        ++at;
    return at;
}

}  // namespace ASE::eight_bytes
