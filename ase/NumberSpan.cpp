#include "ase/NumberSpan.h"

namespace ASE {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

} // namespace

std::size_t integerSpan(std::string_view text)
{
    std::size_t n = 0;
    if (n < text.size() && isSign(text[n]))
        ++n;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    return n;
}

// The stream accepts digits and one decimal point in any order, then one
// exponent letter once a digit has been seen, with an optional sign right
// after it; digits may follow the exponent but no second point.
std::size_t realSpan(std::string_view text)
{
    std::size_t n = 0;
    if (n < text.size() && isSign(text[n]))
        ++n;
    bool digitSeen = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    while (n < text.size()) {
        const char c = text[n];
        if (isDigit(c)) {
            digitSeen = true;
        } else if (c == '.' && !pointSeen && !exponentSeen) {
            pointSeen = true;
        } else if ((c == 'e' || c == 'E') && digitSeen && !exponentSeen) {
            exponentSeen = true;
            if (n + 1 < text.size() && isSign(text[n + 1]))
                ++n;
        } else {
            break;
        }
        ++n;
    }
    return n;
}

} // namespace ASE
