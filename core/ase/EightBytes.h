#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Scanning a text eight bytes at a time, for the runs a token or a numeral is
// made of. The bytes are loaded first character lowest, which these helpers
// rely on: on another machine they are not used (EIGHT_AT_A_TIME is false).
namespace ASE::eight_bytes {

inline constexpr bool EIGHT_AT_A_TIME = std::endian::native == std::endian::little;
inline constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101;
inline constexpr std::uint64_t HIGH_BITS = EVERY_BYTE * 0x80;

// The eight characters from at. Precondition: at + 8 <= text.size().
inline std::uint64_t load(std::string_view text, std::size_t at)
{
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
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

}  // namespace ASE::eight_bytes
