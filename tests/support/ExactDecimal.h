#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// What the T3D writer must write for a number, worked out the slow way.
namespace testing_support {

// An independent reference: the exact decimal expansion of the double by long
// arithmetic, rounded to 17 significant digits (to nearest, ties to even),
// then at the sixth decimal half away from zero.
class ExactDecimal {
public:
    // Digits of |value| and how many of them stand before the point.
    explicit ExactDecimal(double value)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(std::fabs(value));
        const int biased = static_cast<int>(bits >> 52);
        std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
        int exponent = -1074;
        if (biased != 0) {
            mantissa |= std::uint64_t{1} << 52;
            exponent = biased - 1075;
        }
        std::vector<int> number = decimalDigits(mantissa);  // least significant first
        int fractionDigits = 0;
        for (; exponent > 0; --exponent)
            multiply(number, 2);
        for (; exponent < 0; ++exponent, ++fractionDigits)
            multiply(number, 5);  // m * 2^-k = m * 5^k / 10^k
        for (auto it = number.rbegin(); it != number.rend(); ++it)
            digits.push_back(static_cast<char>('0' + *it));
        integerDigits = static_cast<int>(digits.size()) - fractionDigits;
    }

    std::string formatted(bool negative) const
    {
        std::string d = digits;
        int point = integerDigits;
        const std::size_t first = d.find_first_not_of('0');
        if (first == std::string::npos)
            return "+00000.000000";
        d.erase(0, first);
        point -= static_cast<int>(first);
        roundAt(d, point, 17, true);
        // Now round at the sixth decimal, half away from zero.
        if (point + 6 < static_cast<int>(d.size()))
            roundAt(d, point, point + 6, false);
        // Lay out with at least 5 integer digits and exactly 6 decimals.
        std::string integer;
        std::string fraction;
        for (int i = 0; i < point + 6; ++i) {
            const char digit = i >= 0 && i < static_cast<int>(d.size()) ? d[static_cast<std::size_t>(i)] : '0';
            (i < point ? integer : fraction) += digit;
        }
        for (int i = point; i < 0; ++i)
            fraction.insert(0, 1, '0');
        fraction.resize(6, '0');
        fraction = fraction.substr(fraction.size() - 6);
        if (integer.size() < 5)
            integer.insert(0, 5 - integer.size(), '0');
        return std::string(negative ? "-" : "+") + integer + "." + fraction;
    }

private:
    static std::vector<int> decimalDigits(std::uint64_t n)
    {
        std::vector<int> result;
        do {
            result.push_back(static_cast<int>(n % 10));
            n /= 10;
        } while (n != 0);
        return result;
    }

    static void multiply(std::vector<int>& number, int factor)
    {
        int carry = 0;
        for (int& digit : number) {
            const int product = digit * factor + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry != 0; carry /= 10)
            number.push_back(carry % 10);
    }

    // Keeps `keep` leading digits of d (point tells where the point is),
    // rounding to nearest; ties go to even when tiesToEven, else up.
    static void roundAt(std::string& d, int& point, int keep, bool tiesToEven)
    {
        if (keep < 0) {
            d.assign(1, '0');
            point = 1;
            return;
        }
        if (static_cast<int>(d.size()) <= keep)
            return;
        const std::string rest = d.substr(static_cast<std::size_t>(keep));
        d.resize(static_cast<std::size_t>(keep));
        const bool above = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool tie = rest[0] == '5' && !above;
        const bool lastOdd = !d.empty() && (d.back() - '0') % 2 == 1;
        if (!(above || (tie && (!tiesToEven || lastOdd))))
            return;
        int i = static_cast<int>(d.size()) - 1;
        while (i >= 0 && d[static_cast<std::size_t>(i)] == '9')
            d[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d[static_cast<std::size_t>(i)];
        } else {
            d.insert(0, 1, '1');
            ++point;
        }
    }

    std::string digits;
    int integerDigits = 0;
};

// The text T3D::formatNumber must give for value.
inline std::string reference(double value)
{
    if (!std::isfinite(value))
        return "+00000.000000";
    return ExactDecimal(value).formatted(value < 0.0);
}

}  // namespace testing_support
