#include "core/t3d/NumberFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace T3D {
namespace {

constexpr int DECIMALS = 6;
constexpr int MIN_INTEGER_DIGITS = 5;  // so that the whole text is 13 wide
constexpr std::uint64_t MICROS = 1000000;

char* writeZeroPaddedInteger(std::uint64_t value, char* out)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = count; pad < MIN_INTEGER_DIGITS; ++pad)
        *out++ = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

constexpr char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Writes value % 100 as two digits.
char* writePair(std::uint32_t value, char* out)
{
    const char* pair = DIGIT_PAIRS + 2 * (value % 100);
    out[0] = pair[0];
    out[1] = pair[1];
    return out + 2;
}

// The eight digits of value < 10^8 as eight characters, the first digit in
// the lowest byte, worked out side by side in the lanes of one word: two
// lanes of four digits, split into four of two, then eight of one.
std::uint64_t eightDigits(std::uint32_t value)
{
    const std::uint64_t fours = value / 10000 | std::uint64_t{value % 10000} << 32;
    // x * 10486 >> 20 is x / 100 for every x < 10^4; 103 >> 10 is / 10 below 100.
    const std::uint64_t hundreds = (fours * 10486) >> 20 & 0x0000007F0000007Full;
    const std::uint64_t twos = (fours - 100 * hundreds) << 16 | hundreds;
    const std::uint64_t tens = (twos * 103) >> 10 & 0x000F000F000F000Full;
    const std::uint64_t ones = (twos - 10 * tens) << 8 | tens;
    return ones | 0x3030303030303030ull;
}

// The usual case, five integer digits: the first eight of the eleven digits
// are written as one word, the point is put after the fifth of them, and the
// last three follow. Writes up to 14 chars; returns the end of the 12.
char* writeShortMicros(std::uint64_t micros, char* out)
{
    const std::uint64_t leading = eightDigits(static_cast<std::uint32_t>(micros / 1000));
    const auto trailing = static_cast<std::uint32_t>(micros % 1000);
    std::memcpy(out, &leading, sizeof leading);
    out[5] = '.';
    const std::uint64_t afterPoint = leading >> 40;
    std::memcpy(out + 6, &afterPoint, sizeof afterPoint);
    out[9] = static_cast<char>('0' + trailing / 100);
    writePair(trailing, out + 10);
    return out + 12;
}

char* writeMicros(std::uint64_t micros, char* out)
{
    const std::uint64_t integer = micros / MICROS;
    if (integer < 100000)
        return writeShortMicros(micros, out);
    out = writeZeroPaddedInteger(integer, out);
    *out++ = '.';
    const auto fraction = static_cast<std::uint32_t>(micros % MICROS);
    out = writePair(fraction / 10000, out);
    out = writePair(fraction / 100, out);
    return writePair(fraction, out);
}

// Exact for |value| < 1e9 with a finite binary expansion short enough for
// 128-bit arithmetic. The rounding of value * 1e6 to an integer is done on
// the exact value; it can only differ from rounding the 17-digit form when
// the exact value lies just below a half (the 17-digit rounding may carry it
// onto the half). The 17th significant digit of a value below 10^(E+1)
// stands at 10^(E-16), so that band is at most 0.5 * 10^(E-10) of a
// millionth wide: below 5e-13 for values under 1e5, below 5e-3 under 1e9.
// This path gives up in a band of 2^-20 (under 1e5) or 2^-7 (under 1e9),
// both wider.
bool tryFastMicros(double magnitude, std::uint64_t& micros)
{
    if (!(magnitude < 1e9))
        return false;
    const int marginShift = magnitude < 1e5 ? 20 : 7;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int shift;  // magnitude = mantissa * 2^-shift
    if (bits == 0) {
        micros = 0;
        return true;
    }
    if (biasedExponent == 0) {
        shift = 1074;
    } else {
        mantissa |= std::uint64_t{1} << 52;
        shift = 1075 - biasedExponent;
    }
    if (shift <= 0) {  // an integer below 1e9
        micros = (mantissa << -shift) * MICROS;
        return true;
    }
    if (shift > 127)
        return false;
    __extension__ typedef unsigned __int128 u128;
    const u128 scaled = static_cast<u128>(mantissa) * MICROS;
    const u128 one = static_cast<u128>(1) << shift;
    const u128 remainder = scaled & (one - 1);
    const u128 half = one >> 1;
    micros = static_cast<std::uint64_t>(scaled >> shift);
    if (remainder >= half) {
        ++micros;
        return true;
    }
    return half - remainder > (one >> marginShift);
}

// The general path: the 17-significant-digit form, rounded at the sixth
// decimal by hand on its digit string.
char* writeFromDecimalDigits(double magnitude, char* out)
{
    char scientific[40];
    const auto result =
        std::to_chars(scientific, scientific + sizeof scientific, magnitude, std::chars_format::scientific, 16);
    // scientific is d.dddddddddddddddde[+-]xx
    char digits[18];
    digits[0] = scientific[0];
    std::memcpy(digits + 1, scientific + 2, 16);
    const char* exponentText = scientific + 19;
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, result.ptr, exponent);
    constexpr int SIGNIFICANT = 17;

    // Digit i stands for 10^(exponent - i); keep those down to 10^-6.
    const int kept = exponent + 1 + DECIMALS;
    char rounded[SIGNIFICANT + 1 + 320];
    int length = 0;
    if (kept > 0) {
        for (int i = 0; i < kept; ++i)
            rounded[length++] = i < SIGNIFICANT ? digits[i] : '0';
        if (kept < SIGNIFICANT && digits[kept] >= '5') {
            int i = length - 1;
            while (i >= 0 && rounded[i] == '9')
                rounded[i--] = '0';
            if (i >= 0) {
                ++rounded[i];
            } else {
                std::memmove(rounded + 1, rounded, static_cast<std::size_t>(length));
                rounded[0] = '1';
                ++length;
            }
        }
    } else if (kept == 0 && digits[0] >= '5') {
        rounded[length++] = '1';
    }
    // rounded holds the value in millionths, without leading zeros.
    const int integerDigits = length - DECIMALS;
    for (int pad = integerDigits < 0 ? 0 : integerDigits; pad < MIN_INTEGER_DIGITS; ++pad)
        *out++ = '0';
    for (int i = 0; i < integerDigits; ++i)
        *out++ = rounded[i];
    *out++ = '.';
    for (int i = 0; i < DECIMALS; ++i) {
        const int index = length - DECIMALS + i;
        *out++ = index >= 0 ? rounded[index] : '0';
    }
    return out;
}

}  // namespace

char* formatNumber(double value, char* out)
{
    if (!std::isfinite(value))
        value = 0.0;
    *out++ = value < 0.0 ? '-' : '+';
    const double magnitude = std::fabs(value);
    std::uint64_t micros = 0;
    if (tryFastMicros(magnitude, micros))
        return writeMicros(micros, out);
    return writeFromDecimalDigits(magnitude, out);
}

std::string formatNumber(double value)
{
    char buffer[MAX_NUMBER_LENGTH];
    return std::string(buffer, formatNumber(value, buffer));
}

}  // namespace T3D
