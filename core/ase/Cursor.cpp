/*
 * Walks a text held elsewhere with one forward position and a failed flag that sticks. The
 * formatted reads test the flag, skip white space, then advance; skipPast and readUntil test it
 * too but take characters as they stand. A real number is scanned first, and what the exact path
 * leaves goes to std::from_chars, whose out-of-range results are split into overflow, which fails,
 * and underflow, which gives zero. Cursors made from one another share a keyword index but not
 * position or flag.
 */
#include "core/ase/Cursor.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/ase/EightBytes.h"
#include "core/ase/NumberScan.h"
#include "core/ase/WhiteSpace.h"
#include "core/base/FastPaths.h"

namespace ASE {

namespace {

// A stream takes a leading '+' that the converter does not.
std::string_view withoutPlus(std::string_view number)
{
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    return number;
}

// Sign of the decimal exponent of a number that converted out of range:
// above zero it overflowed, otherwise it came out too small for a double.
bool overflowed(std::string_view number)
{
    // The power of ten when the number is written as 0.d... times it, d being the first nonzero
    // digit: 123 gives 3, 0.00123 gives -2. Adding the written exponent decides, so 123e400 gives
    // 403 and overflowed.
    long long magnitude = 0;
    std::size_t i = 0;
    if (i < number.size() && number[i] == '-')
        ++i;
    bool leading = true;
    bool afterPoint = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            afterPoint = true;
        } else if (leading && number[i] == '0') {
            if (afterPoint)
                --magnitude;
        } else {
            leading = false;
            if (!afterPoint)
                ++magnitude;
        }
    }
    long long exponent = 0;
    if (i + 1 < number.size()) {
        const char* first = number.data() + i + 1;
        if (*first == '+')
            ++first;
        const auto [end, ec] = std::from_chars(first, number.data() + number.size(), exponent);
        // The exponent itself did not fit and from_chars left it at 0, so its sign alone decides.
        if (ec == std::errc::result_out_of_range)
            return *first != '-';
    }
    return magnitude + exponent > 0;
}

}  // namespace

Cursor::Cursor(std::string_view text) : m_text(text) {}

Cursor::Cursor(Cursor& other, Position at) : m_text(other.m_text), m_pos(at), m_lenient(other.m_lenient)
{
    // Builds the index in other if it has none yet, which is why other is not const.
    m_index = other.m_index ? other.m_index : (other.m_index = std::make_shared<KeywordIndex>(m_text));
}

KeywordIndex& Cursor::index()
{
    if (!m_index)
        m_index = std::make_shared<KeywordIndex>(m_text);
    return *m_index;
}

void Cursor::skipSpace()
{
    while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
        ++m_pos;
}

std::string_view Cursor::readToken()
{
    if (m_failed)
        return {};
    skipSpace();
    const Position start = m_pos;
    m_pos = eight_bytes::endOfToken(m_text, m_pos);
    // After the white space, an empty token can only mean the end of the text.
    if (m_pos == start)
        m_failed = true;
    return m_text.substr(start, m_pos - start);
}

char Cursor::readChar()
{
    if (m_failed)
        return '\0';
    skipSpace();
    if (m_pos == m_text.size()) {
        m_failed = true;
        return '\0';
    }
    return m_text[m_pos++];
}

int Cursor::readInt()
{
    if (m_failed)
        return 0;
    skipSpace();
    const IntegerScan scan = scanInteger(m_text.substr(m_pos));
    // Moves before validity is checked, so a failed read may still change the position; save()
    // beforehand to return.
    m_pos += scan.length;
    if (!scan.valid) {
        m_failed = true;
        return 0;
    }
    return scan.value;
}

double Cursor::readDouble()
{
    if (m_failed)
        return 0.0;
    skipSpace();
    const RealScan scan = scanReal(m_text.substr(m_pos));
    const std::string_view number = m_text.substr(m_pos, scan.length);
    m_pos += scan.length;
    if (FAST_PATHS && scan.exact)
        return scan.value;
    return convertReal(withoutPlus(number));
}

double Cursor::convertReal(std::string_view number)
{
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
    // The whole numeral must convert: of 1e, from_chars takes only the 1, so it fails. Being
    // first, this also keeps front() below off an empty view.
    if (number.empty() || stop != end) {
        m_failed = true;
        return 0.0;
    }
    if (ec == std::errc::result_out_of_range) {
        if (overflowed(number)) {
            m_failed = true;
            return 0.0;
        }
        // Too small for a double is no failure: -1e-400 reads as -0.0.
        return number.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc()) {
        m_failed = true;
        return 0.0;
    }
    return value;
}

bool Cursor::skipPast(char c)
{
    if (m_failed)
        return false;
    const Position at = m_text.find(c, m_pos);
    if (at == std::string_view::npos) {
        m_pos = m_text.size();
        m_failed = true;
        return false;
    }
    m_pos = at + 1;
    return true;
}

std::string_view Cursor::readUntil(char c)
{
    if (m_failed)
        return {};
    if (m_pos == m_text.size()) {
        m_failed = true;
        return {};
    }
    const Position start = m_pos;
    const Position at = m_text.find(c, m_pos);
    // An unended last piece still succeeds. Adjacent separators give an empty piece, so callers
    // must test failed(), not emptiness.
    if (at == std::string_view::npos) {
        m_pos = m_text.size();
        return m_text.substr(start);
    }
    m_pos = at + 1;
    return m_text.substr(start, at - start);
}

Cursor::Position Cursor::nextTokenStart(Position at) const
{
    while (at < m_text.size() && isSpace(m_text[at]))
        ++at;
    return std::min(at, m_text.size());
}

std::int64_t Cursor::lineOf(Position at) const
{
    const Position end = std::min(at, m_text.size());
    // Counts from the start of the text on every call, so the cost grows with the position.
    return 1 + std::count(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
}

}  // namespace ASE
