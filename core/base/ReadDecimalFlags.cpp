/*
 * Gathers the digits in 64 bits under a cap, applies the sign by unsigned wraparound and returns
 * the low 32 bits.
 */
#include "core/base/ReadDecimalFlags.h"

#include <algorithm>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t readDecimalFlags(const char* text)
{
    while (isBlank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t magnitude = 0;
    // Capped at each digit, the value cannot overflow 64 bits, however many digits follow.
    for (; *text >= '0' && *text <= '9'; ++text)
        magnitude = std::min(magnitude * 10 + static_cast<std::uint64_t>(*text - '0'), largest);
    // The bits of a flag set: 2147483648 to 4294967295 are sets with bit 31.
    const std::uint32_t bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    // -5 arrives as 0xFFFFFFFB and returns as -5.
    return static_cast<std::int32_t>(bits);
}
