#include "core/ase/TextEncoding.h"

#include <cstddef>
#include <cstdint>

#include "core/ase/ReleaseBehind.h"

namespace ASE {

namespace {

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16BE_MARK = "\xFE\xFF";
constexpr char32_t REPLACEMENT = 0xFFFD;

// The UTF-8 form of c takes this many bytes.
std::size_t utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Hands each character of units to visit, in order, with the offset in
// units just past it.
template <class Visit>
void forEachCharacter(std::string_view units, bool bigEndian, Visit visit)
{
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(units[2 * i]);
        const auto second = static_cast<unsigned char>(units[2 * i + 1]);
        return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
    };
    const std::size_t count = units.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(unitAt(i + 1))) {
            ++i;
            visit(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i) - 0xDC00), 2 * i + 2);
        } else {
            visit(isHighSurrogate(unit) || isLowSurrogate(unit) ? REPLACEMENT : unit, 2 * i + 2);
        }
    }
    if (units.size() % 2 != 0)
        visit(REPLACEMENT, units.size());
}

// A character of two bytes takes at most three in UTF-8, a pair of four at
// most four: with the text reserved at its exact length and the pages of the
// file let go behind the decoding, the two together never take more than one
// and a half times the file.
std::string decode(std::string_view units, bool bigEndian, const MappedFile* mapped)
{
    std::size_t length = 0;
    forEachCharacter(units, bigEndian, [&](char32_t c, std::size_t) { length += utf8Length(c); });
    std::string out;
    out.reserve(length);
    ReleaseBehind behind(mapped, units);
    forEachCharacter(units, bigEndian, [&](char32_t c, std::size_t passed) {
        appendUtf8(out, c);
        behind.passed(passed);
    });
    return out;
}

}  // namespace

std::string_view withoutUtf8Mark(std::string_view text)
{
    if (text.starts_with(UTF8_MARK))
        text.remove_prefix(UTF8_MARK.size());
    return text;
}

std::optional<std::string> utf16AsUtf8(std::string_view bytes, const MappedFile* mapped)
{
    if (bytes.starts_with(UTF16LE_MARK))
        return decode(bytes.substr(UTF16LE_MARK.size()), false, mapped);
    if (bytes.starts_with(UTF16BE_MARK))
        return decode(bytes.substr(UTF16BE_MARK.size()), true, mapped);
    return std::nullopt;
}

}  // namespace ASE
