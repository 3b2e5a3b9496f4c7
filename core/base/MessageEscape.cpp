#include "core/base/MessageEscape.h"

#include <cstddef>

namespace {

unsigned byteAt(std::string_view text, std::size_t at)
{
    // Goes through unsigned char because plain char may be signed: 0xC3 would then turn into a
    // huge unsigned value and miss the range tests.
    return static_cast<unsigned char>(text[at]);
}

// The length of the well-formed UTF-8 sequence that starts at text[at], or 0
// when the byte there starts none. The second byte's range excludes overlong
// forms, surrogates and code points past U+10FFFF.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    const unsigned lead = byteAt(text, at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned secondLow = 0x80;
    unsigned secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end. E2 82 at the end
    // of the text has 2 bytes left of 3, so the result is 0.
    if (text.size() - at < length)
        return 0;
    const unsigned second = byteAt(text, at + 1);
    if (second < secondLow || second > secondHigh)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byteAt(text, at + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

void appendHex(std::string& out, char kind, unsigned value, int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += '\\';
    out += kind;
    // Highest digit first: 0x85 with 4 digits is shifted by 12, 8, 4 and 0, which gives 0085.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

void appendAsciiControl(std::string& out, unsigned byte)
{
    switch (byte) {
    case '\t':
        out += "\\t";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    default:
        appendHex(out, 'x', byte, 2);
    }
}

bool isAsciiControl(unsigned byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
bool isC1Control(std::string_view sequence)
{
    return sequence.size() == 2 && byteAt(sequence, 0) == 0xC2 && byteAt(sequence, 1) <= 0x9F;
}

// The code point of a well-formed three-byte sequence.
unsigned threeByteCodePoint(std::string_view sequence)
{
    return (byteAt(sequence, 0) & 0x0Fu) << 12 | (byteAt(sequence, 1) & 0x3Fu) << 6 | (byteAt(sequence, 2) & 0x3Fu);
}

// The characters that change the order in which a terminal or a message box
// shows what follows them (embeddings, overrides, isolates), and the line and
// paragraph separators that break a line where no control character is: all
// three-byte sequences in UTF-8.
bool isLayoutControl(std::string_view sequence)
{
    if (sequence.size() != 3)
        return false;
    const unsigned codePoint = threeByteCodePoint(sequence);
    return (codePoint >= 0x2028 && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

}  // namespace

std::string escapeForMessage(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            appendHex(out, 'x', byteAt(text, at), 2);
            ++at;
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        if (length == 1 && isAsciiControl(byteAt(text, at)))
            appendAsciiControl(out, byteAt(text, at));
        else if (isC1Control(sequence))
            appendHex(out, 'u', byteAt(sequence, 1), 4);
        else if (isLayoutControl(sequence))
            appendHex(out, 'u', threeByteCodePoint(sequence), 4);
        else
            out += sequence;
        at += length;
    }
    return out;
}
