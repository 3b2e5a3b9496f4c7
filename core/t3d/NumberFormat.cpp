#include "core/t3d/NumberFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/base/FastPaths.h"

namespace T3D {
namespace {

constexpr int DECIMALS = 6;
constexpr int MIN_INTEGER_DIGITS = 5;
static_assert(1 + MIN_INTEGER_DIGITS + 1 + DECIMALS == SHORT_NUMBER_LENGTH, "sign, digits, point, decimals");

constexpr std::uint64_t powerOfTen(int exponent)
{
    return exponent == 0 ? 1 : 10 * powerOfTen(exponent - 1);
}

constexpr std::uint64_t MICROS = powerOfTen(DECIMALS);
// Values below this many millionths have MIN_INTEGER_DIGITS integer digits.
constexpr std::uint64_t SHORT_MICROS = powerOfTen(MIN_INTEGER_DIGITS) * MICROS;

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

// Digits are put together in words whose lowest byte is stored first.
static_assert(std::endian::native == std::endian::little);

// x * 10486 >> 20 is x / 100 for every x < 10^4; x * 103 >> 10 is x / 10
// for every x < 100. Each lane of a word below is split by those into two
// lanes of half its width, the quotient in the lower one, so that the digit
// that comes first ends in the lowest byte.

// Lanes of 32 bits holding numbers below 10^4 as lanes of 16 bits below 100.
[[gnu::always_inline]] inline std::uint64_t splitHundreds(std::uint64_t fours)
{
    const std::uint64_t hundreds = (fours * 10486) >> 20 & 0x0000007F0000007Full;
    return (fours - 100 * hundreds) << 16 | hundreds;
}

// Lanes of 16 bits holding numbers below 100 as the digit characters, one a
// byte.
[[gnu::always_inline]] inline std::uint64_t digitCharacters(std::uint64_t twos)
{
    const std::uint64_t tens = (twos * 103) >> 10 & 0x000F000F000F000Full;
    return ((twos - 10 * tens) << 8 | tens) | 0x3030303030303030ull;
}

// The usual case, MIN_INTEGER_DIGITS integer digits: the eleven digits are
// cut into groups of three, four and four digits, the first two groups
// worked out in the lanes of one word (0ddddddd), the last in another
// (dddd). The leading zero is shifted out, the point put in after the last
// integer digit, and two stores write all twelve chars.
constexpr int SHORT_FIRST_WORD_DIGITS = 3 + 4;
constexpr int SHORT_SECOND_WORD_DIGITS = 4;
static_assert(SHORT_MICROS == powerOfTen(SHORT_FIRST_WORD_DIGITS + SHORT_SECOND_WORD_DIGITS),
              "the groups hold every digit of the short form");
static_assert(MIN_INTEGER_DIGITS < SHORT_FIRST_WORD_DIGITS, "the point falls into the first word");
constexpr int POINT_SHIFT = 8 * MIN_INTEGER_DIGITS;

[[gnu::always_inline]] inline char* writeShortMicros(std::uint64_t micros, char* out)
{
    const auto tenThousands = static_cast<std::uint32_t>(micros / 10000);  // below 10^7
    const std::uint64_t last = micros - std::uint64_t{tenThousands} * 10000;
    const std::uint32_t first = tenThousands / 10000;
    const std::uint32_t middle = tenThousands - first * 10000;
    const std::uint64_t leading = digitCharacters(splitHundreds(first | std::uint64_t{middle} << 32));
    const auto trailing = static_cast<std::uint32_t>(digitCharacters(splitHundreds(last)));
    constexpr std::uint64_t integerBytes = (std::uint64_t{1} << POINT_SHIFT) - 1;
    constexpr std::uint64_t decimalBytes = ~((std::uint64_t{1} << (POINT_SHIFT + 8)) - 1);
    const std::uint64_t toPoint =
        (leading >> 8 & integerBytes) | std::uint64_t{'.'} << POINT_SHIFT | (leading & decimalBytes);
    std::memcpy(out, &toPoint, sizeof toPoint);
    std::memcpy(out + sizeof toPoint, &trailing, sizeof trailing);
    return out + sizeof toPoint + sizeof trailing;
}
static_assert(sizeof(std::uint64_t) + sizeof(std::uint32_t) == SHORT_NUMBER_LENGTH - 1, "all but the sign");

// Six or more integer digits: numbers beyond the usual range of a scene.
[[gnu::noinline]] char* writeLongMicros(std::uint64_t micros, char* out)
{
    out = writeZeroPaddedInteger(micros / MICROS, out);
    *out++ = '.';
    const auto fraction = static_cast<std::uint32_t>(micros % MICROS);
    out = writePair(fraction / 10000, out);
    out = writePair(fraction / 100, out);
    return writePair(fraction, out);
}

[[gnu::always_inline]] inline char* writeMicros(std::uint64_t micros, char* out)
{
    if (micros < SHORT_MICROS)
        return writeShortMicros(micros, out);
    return writeLongMicros(micros, out);
}

__extension__ typedef unsigned __int128 U128;

// The rounding of value * 1e6 to an integer is done on the exact value; it
// can only differ from rounding the 17-digit form when the exact value lies
// just below a half (the 17-digit rounding may carry it onto the half). The
// 17th significant digit of a value below 10^(E+1) stands at 10^(E-16), so
// that band is at most 0.5 * 10^(E-10) of a millionth wide: below 5e-13 for
// values under 1e5, below 5e-6 under 1e6, below 5e-3 under 1e9. Each way
// below gives up in a wider band: 2^-20 under 1e5, 2^-17 under 2^17, 2^-7
// under 1e9.
constexpr int SHORT_MARGIN_SHIFT = 17;

int marginShift(double magnitude)
{
    return magnitude < 1e5 ? 20 : 7;
}

// Exact for magnitude < 1e9 with a finite binary expansion short enough for
// 128-bit arithmetic, where magnitude = mantissa * 2^-shift.
bool tryExactMicros(double magnitude, std::uint64_t mantissa, int shift, std::uint64_t& micros)
{
    if (shift > 127)
        return false;
    const U128 scaled = static_cast<U128>(mantissa) * MICROS;
    const U128 one = static_cast<U128>(1) << shift;
    const U128 remainder = scaled & (one - 1);
    const U128 half = one >> 1;
    micros = static_cast<std::uint64_t>(scaled >> shift);
    if (remainder >= half) {
        ++micros;
        return true;
    }
    return half - remainder > (one >> marginShift(magnitude));
}

// Exact for magnitude < 1e9 with a finite binary expansion short enough for
// 128-bit arithmetic. Precondition: magnitude is finite and not negative.
bool tryMicros(double magnitude, std::uint64_t& micros)
{
    if (!(magnitude < 1e9))
        return false;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>(bits >> 52);
    const std::uint64_t fieldMantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biasedExponent == 0) {
        micros = 0;
        return fieldMantissa == 0 || tryExactMicros(magnitude, fieldMantissa, 1074, micros);
    }
    // Below 1e9 the shift is at least 23: the value has bits below the point.
    return tryExactMicros(magnitude, fieldMantissa | std::uint64_t{1} << 52, 1075 - biasedExponent, micros);
}

// The general path: the 17-significant-digit form, rounded at the sixth
// decimal by hand on its digit string. Kept out of line, so that the fast
// path is small enough to be inlined wherever numbers are written.
[[gnu::noinline]] char* writeFromDecimalDigits(double magnitude, char* out)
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
    constexpr int significant = 17;

    // Digit i stands for 10^(exponent - i); keep those down to 10^-6.
    const int kept = exponent + 1 + DECIMALS;
    char rounded[significant + 1 + 320];
    int length = 0;
    if (kept > 0) {
        for (int i = 0; i < kept; ++i)
            rounded[length++] = i < significant ? digits[i] : '0';
        if (kept < significant && digits[kept] >= '5') {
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

// Every number but those of writeShortNumber.
[[gnu::noinline]] char* writeAnyNumber(double value, char* out)
{
    if (!std::isfinite(value))
        value = 0.0;
    *out++ = value < 0.0 ? '-' : '+';
    const double magnitude = std::fabs(value);
    std::uint64_t micros = 0;
    if (FAST_PATHS && tryMicros(magnitude, micros))
        return writeMicros(micros, out);
    return writeFromDecimalDigits(magnitude, out);
}

// Biased exponents of 2^-11 <= |value| < 2^17: nearly every number of a
// scene.
constexpr int SHORT_EXPONENT_FIRST = 1023 - 11;
constexpr int SHORT_EXPONENTS = 28;

// Inlined into each caller: a line of three numbers is one stretch of code.
// A value of 2^-11 <= |value| < 2^17 is m * 2^(k - 63) with m the 53-bit
// mantissa and k = exponent + 11 < 28, so value * 10^6 is m * (10^6 * 2^k)
// * 2^-63: the millionths are the product's bits above its 63rd, the
// fraction the 63 below, and a half is bit 62 alone.
[[gnu::always_inline]] inline char* writeNumber(double value, char* out)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const auto k = static_cast<unsigned>(static_cast<int>(bits >> 52 & 0x7FF) - SHORT_EXPONENT_FIRST);
    if (FAST_PATHS && k < SHORT_EXPONENTS) {
        const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
        const U128 scaled = static_cast<U128>(mantissa) * (MICROS << k);
        const auto low = static_cast<std::uint64_t>(scaled);
        const std::uint64_t fraction = low << 1;  // from the top
        const std::uint64_t micros = (static_cast<std::uint64_t>(scaled >> 63)) + (fraction >> 63);
        // Below a half by at most the margin: 2^63 - 1 - fraction wraps
        // round for a fraction at or above the half.
        const std::uint64_t belowHalf = (std::uint64_t{1} << 63) - 1 - fraction;
        if (belowHalf >= std::uint64_t{1} << (64 - SHORT_MARGIN_SHIFT)) {
            *out = bits >> 63 ? '-' : '+';
            return writeMicros(micros, out + 1);
        }
    }
    return writeAnyNumber(value, out);
}

}  // namespace

char* formatNumber(double value, char* out)
{
    return writeNumber(value, out);
}

char* formatTriple(double x, double y, double z, char* out)
{
    out = writeNumber(x, out);
    *out++ = ',';
    out = writeNumber(y, out);
    *out++ = ',';
    return writeNumber(z, out);
}

std::string formatNumber(double value)
{
    char buffer[MAX_NUMBER_LENGTH];
    return std::string(buffer, formatNumber(value, buffer));
}

}  // namespace T3D
