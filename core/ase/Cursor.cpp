/*
 * Reads tokens, characters and numbers from a text held elsewhere, moving pos_ forward. The
 * returned views point into that text, so it must outlive them. A failed read sets failed_, and
 * from then on the read calls and skipPast return empty, zero or false without moving, so several
 * reads can be made before one check. Numbers are scanned for their extent first, then converted
 * if need be. A keyword index for the text is built on first need and shared with cursors made
 * from this one.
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
    // Counts the digits before the point from the first nonzero one, or minus the zeros right
    // after the point, then adds the exponent. 123e307 gives 3 + 307, above zero; 0.001e-400 gives
    // -2 - 400, below.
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
        // An exponent too long for long long still has a readable sign, which settles the matter.
        if (ec == std::errc::result_out_of_range)
            return *first != '-';
    }
    return magnitude + exponent > 0;
}

}  // namespace

Cursor::Cursor(std::string_view text) : text_(text) {}

Cursor::Cursor(Cursor& other, Position at) : text_(other.text_), pos_(at), lenient_(other.lenient_)
{
    // other is not const because the index may have to be created in it here, so that both share
    // one. Its failed_ is not taken over.
    index_ = other.index_ ? other.index_ : (other.index_ = std::make_shared<KeywordIndex>(text_));
}

KeywordIndex& Cursor::index()
{
    if (!index_)
        index_ = std::make_shared<KeywordIndex>(text_);
    return *index_;
}

void Cursor::skipSpace()
{
    while (pos_ < text_.size() && isSpace(text_[pos_]))
        ++pos_;
}

std::string_view Cursor::readToken()
{
    if (failed_)
        return {};
    skipSpace();
    const Position start = pos_;
    pos_ = eight_bytes::endOfToken(text_, pos_);
    if (pos_ == start)
        failed_ = true;
    return text_.substr(start, pos_ - start);
}

char Cursor::readChar()
{
    if (failed_)
        return '\0';
    skipSpace();
    if (pos_ == text_.size()) {
        failed_ = true;
        return '\0';
    }
    return text_[pos_++];
}

int Cursor::readInt()
{
    if (failed_)
        return 0;
    skipSpace();
    const IntegerScan scan = scanInteger(text_.substr(pos_));
    pos_ += scan.length;
    if (!scan.valid) {
        failed_ = true;
        return 0;
    }
    return scan.value;
}

double Cursor::readDouble()
{
    if (failed_)
        return 0.0;
    skipSpace();
    const RealScan scan = scanReal(text_.substr(pos_));
    const std::string_view number = text_.substr(pos_, scan.length);
    pos_ += scan.length;
    // An exact scan already holds the value; otherwise the same characters go through the full
    // conversion.
    if (FAST_PATHS && scan.exact)
        return scan.value;
    return convertReal(withoutPlus(number));
}

double Cursor::convertReal(std::string_view number)
{
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
    if (number.empty() || stop != end) {
        failed_ = true;
        return 0.0;
    }
    if (ec == std::errc::result_out_of_range) {
        if (overflowed(number)) {
            failed_ = true;
            return 0.0;
        }
        // Too small for a double counts as zero with its sign kept, so -1e-400 reads as -0.0 and
        // does not fail.
        return number.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc()) {
        failed_ = true;
        return 0.0;
    }
    return value;
}

bool Cursor::skipPast(char c)
{
    if (failed_)
        return false;
    const Position at = text_.find(c, pos_);
    if (at == std::string_view::npos) {
        pos_ = text_.size();
        failed_ = true;
        return false;
    }
    pos_ = at + 1;
    return true;
}

std::string_view Cursor::readUntil(char c)
{
    if (failed_)
        return {};
    if (pos_ == text_.size()) {
        failed_ = true;
        return {};
    }
    const Position start = pos_;
    const Position at = text_.find(c, pos_);
    // Without c the rest of the text is returned and the read succeeds, unlike skipPast, which
    // fails. Only a start at the end of the text fails.
    if (at == std::string_view::npos) {
        pos_ = text_.size();
        return text_.substr(start);
    }
    pos_ = at + 1;
    return text_.substr(start, at - start);
}

Cursor::Position Cursor::nextTokenStart(Position at) const
{
    while (at < text_.size() && isSpace(text_[at]))
        ++at;
    return std::min(at, text_.size());
}

std::int64_t Cursor::lineOf(Position at) const
{
    // Positions past the end count as the end. Newlines are counted from the start on each call,
    // so the cost grows with the position.
    const Position end = std::min(at, text_.size());
    return 1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n');
}

}  // namespace ASE
