#pragma once

// Two fast paths of the cursor's number reads: the exact value of a real,
// which Cursor::readDouble (core/ase/Cursor.cpp) takes instead of
// Cursor::convertReal when FAST_PATHS is on; and the short forms read eight
// bytes at a time instead of the general loops below them, switched by
// EIGHT_AT_A_TIME (core/ase/EightBytes.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ase/EightBytes.h"

// One pass over the leading characters of a text that a formatted stream
// extraction in the classic locale takes for an int (decimal base) or for a
// double, gathering the value on the way. The length is what the stream
// consumes, whether or not the characters then convert.
// Precondition for both: leading white space has already been skipped.
namespace ASE {

struct IntegerScan {
    std::size_t length = 0;
    bool valid = false;  // the characters convert to an int
    int value = 0;
};

struct RealScan {
    std::size_t length = 0;
    // The characters convert whole and value is their correctly rounded
    // double. When false, the characters still have to be converted the long
    // way: they may be malformed, out of range, or beyond the exact path.
    bool exact = false;
    double value = 0.0;
};

namespace detail {

inline bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Steps n over a sign standing there; true when it is a minus.
inline bool skipSign(std::string_view text, std::size_t& n)
{
    if (n == text.size() || (text[n] != '+' && text[n] != '-'))
        return false;
    return text[n++] == '-';
}

// Every power of ten up to 10^22 is a double exactly.
inline constexpr double EXACT_POWERS_OF_TEN[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
inline constexpr int MAX_EXACT_POWER = 22;
inline constexpr std::uint64_t MAX_EXACT_MANTISSA = std::uint64_t{1} << 53;
inline constexpr int MAX_GATHERED_DIGITS = 19;  // they all fit a uint64
inline constexpr int EXPONENT_CAP = 100000;     // far past any exact case

// Each digit of word turned into its value; other bytes into something of
// ten or more.
inline std::uint64_t digitValues(std::uint64_t word)
{
    return word ^ (eight_bytes::EVERY_BYTE * '0');
}

// How many of the leading bytes of values (digitValues) are digits, 0 to 8.
// A byte past the first non-digit may be misjudged, which does not matter.
inline int leadingDigits(std::uint64_t values)
{
    using namespace eight_bytes;
    const std::uint64_t notDigit = ((values + EVERY_BYTE * 0x76) | values) & HIGH_BITS;
    return notDigit == 0 ? 8 : firstMarked(notDigit);
}

// The number eight digit values spell, the first one lowest in the word.
inline std::uint32_t valueOfEightDigits(std::uint64_t v)
{
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    return static_cast<std::uint32_t>(v * 10000 + (v >> 32));
}

// The first count digit values of values moved to the top of the word, with
// zero digits before them. Precondition: 1 <= count <= 8.
inline std::uint64_t lastDigitsOnTop(std::uint64_t values, int count)
{
    return values << (64 - 8 * count);
}

// The number the first count digits of values spell. Precondition: 1 <=
// count <= 8 and those bytes are digits.
inline std::uint32_t valueOfDigits(std::uint64_t values, int count)
{
    return valueOfEightDigits(lastDigitsOnTop(values, count));
}

struct ShortRun {
    int digits = 0;
    std::uint32_t value = 0;
};

// The run of digits at at, when it is shorter than eight (0 to 7 digits, the
// character after it standing within the text); false for a longer one.
// Precondition: at + 8 <= text.size().
inline bool shortRun(std::string_view text, std::size_t at, ShortRun& run)
{
    const std::uint64_t values = digitValues(eight_bytes::load(text, at));
    run.digits = leadingDigits(values);
    if (run.digits == 8)
        return false;
    run.value = run.digits == 0 ? 0 : valueOfDigits(values, run.digits);
    return true;
}

inline constexpr std::uint32_t POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// The common form [-]ddd.dddd, with at most seven digits on either side of
// the point and no exponent, read eight bytes at a time: what scanReal gives
// for it, or false to leave it to the general loop.
inline bool scanShortReal(std::string_view text, RealScan& scan)
{
    std::size_t n = 0;
    const bool negative = skipSign(text, n);
    // Both loads, at the first digit and after a point, stay within the text.
    if (!eight_bytes::EIGHT_AT_A_TIME || n + 16 > text.size())
        return false;
    const std::uint64_t integer = digitValues(eight_bytes::load(text, n));
    const int integerDigits = leadingDigits(integer);
    if (integerDigits == 8)
        return false;
    n += static_cast<std::size_t>(integerDigits);
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    if (text[n] == '.') {
        fraction = digitValues(eight_bytes::load(text, n + 1));
        fractionDigits = leadingDigits(fraction);
        if (fractionDigits == 8)
            return false;
        n += 1 + static_cast<std::size_t>(fractionDigits);
    }
    const int digits = integerDigits + fractionDigits;
    if (digits == 0 || text[n] == 'e' || text[n] == 'E')
        return false;
    // At most 14 digits: the mantissa is below 2^53 and the power within 22.
    // Up to eight of them are gathered side by side in one word.
    std::uint64_t mantissa = 0;
    if (digits <= 8) {
        const std::uint64_t integerPart = integerDigits == 0 ? 0 : lastDigitsOnTop(integer, integerDigits);
        const std::uint64_t fractionPart = fractionDigits == 0 ? 0 : lastDigitsOnTop(fraction, fractionDigits);
        mantissa = valueOfEightDigits((integerPart >> (8 * fractionDigits)) | fractionPart);
    } else {
        mantissa = std::uint64_t{valueOfDigits(integer, integerDigits)} * POWERS_OF_TEN[fractionDigits] +
                   valueOfDigits(fraction, fractionDigits);
    }
    const double value = static_cast<double>(mantissa) / EXACT_POWERS_OF_TEN[fractionDigits];
    scan.length = n;
    scan.exact = true;
    scan.value = negative ? -value : value;
    return true;
}

// scanInteger for up to seven digits, read eight bytes at a time, or false
// to leave the text to the general loop.
inline bool scanShortInteger(std::string_view text, IntegerScan& scan)
{
    std::size_t n = 0;
    const bool negative = skipSign(text, n);
    ShortRun run;
    if (!eight_bytes::EIGHT_AT_A_TIME || n + 8 > text.size() || !shortRun(text, n, run))
        return false;
    scan.length = n + static_cast<std::size_t>(run.digits);
    scan.valid = run.digits > 0;
    scan.value = negative ? -static_cast<int>(run.value) : static_cast<int>(run.value);
    return true;
}

}  // namespace detail

inline IntegerScan scanInteger(std::string_view text)
{
    using namespace detail;
    IntegerScan scan;
    if (scanShortInteger(text, scan))
        return scan;
    std::size_t n = 0;
    const bool negative = skipSign(text, n);
    const std::size_t firstDigit = n;
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    bool inRange = true;
    for (; n < text.size() && isDigit(text[n]); ++n) {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[n] - '0');
        if (magnitude > limit) {
            inRange = false;
            magnitude = limit;
        }
    }
    scan.length = n;
    scan.valid = n > firstDigit && inRange;
    if (scan.valid)
        scan.value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return scan;
}

// The stream accepts digits and one decimal point in any order, then one
// exponent letter once a digit has been seen, with an optional sign right
// after it; digits may follow the exponent but no second point.
// The value is exact when at most 19 significant digits give a mantissa of at
// most 2^53 and the decimal exponent is within +-22: the mantissa and the
// power of ten are then both doubles exactly, and one multiplication or
// division rounds correctly.
inline RealScan scanReal(std::string_view text)
{
    using namespace detail;
    RealScan scan;
    if (scanShortReal(text, scan))
        return scan;
    std::size_t n = 0;
    const bool negative = skipSign(text, n);
    std::uint64_t mantissa = 0;
    // Wide enough that no run of digits in memory can overflow them.
    std::int64_t significant = 0;
    std::int64_t exponent = 0;  // of the last digit gathered
    bool digitSeen = false;
    bool pointSeen = false;
    for (; n < text.size(); ++n) {
        const char c = text[n];
        if (isDigit(c)) {
            digitSeen = true;
            if (mantissa != 0 || c != '0')
                ++significant;
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            exponent -= pointSeen ? 1 : 0;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else {
            break;
        }
    }
    bool converts = digitSeen;
    int written = 0;
    if (digitSeen && n < text.size() && (text[n] == 'e' || text[n] == 'E')) {
        ++n;
        const bool negativeExponent = skipSign(text, n);
        const std::size_t firstDigit = n;
        for (; n < text.size() && isDigit(text[n]); ++n) {
            if (written < EXPONENT_CAP)
                written = written * 10 + (text[n] - '0');
        }
        converts = n > firstDigit;
        exponent += negativeExponent ? -written : written;
    }
    scan.length = n;
    scan.exact = converts && significant <= MAX_GATHERED_DIGITS && written < EXPONENT_CAP;
    if (!scan.exact)
        return scan;
    if (mantissa > MAX_EXACT_MANTISSA || exponent < -MAX_EXACT_POWER || exponent > MAX_EXACT_POWER) {
        scan.exact = false;
        return scan;
    }
    double value = static_cast<double>(mantissa);
    value = exponent < 0 ? value / EXACT_POWERS_OF_TEN[-exponent] : value * EXACT_POWERS_OF_TEN[exponent];
    scan.value = negative ? -value : value;
    return scan;
}

}  // namespace ASE
