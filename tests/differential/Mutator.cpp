/*
 * Breaks a text in one to three random places and tells in words what it broke. mutate hands a
 * copy of the text to Damage, which splits it anew into byte spans of tokens before each round,
 * picks one way to damage it and edits the copy in place. Every choice is drawn in turn from one
 * generator state, so adding, dropping or reordering a draw changes what a given seed produces.
 * The damages that find nothing suitable fall back on simpler ones, ending at deleting a token.
 */
#include "tests/differential/Mutator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Reference {
namespace {

// Half-open byte range of one token. It holds offsets, not text, so an edit of the text makes the
// spans from there on stale.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// A fixed set, independent of the locale: a byte such as 0xA0 counts as part of a token.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Spans come in text order and are never empty, which lengthen relies on when it looks at the
// first character. A text of nothing but white space gives no spans.
std::vector<Span> tokens(const std::string& text)
{
    std::vector<Span> spans;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        std::size_t begin = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        if (i > begin)
            spans.push_back({begin, i});
    }
    return spans;
}

// A loose test on the first character after an optional sign: "1.5x" and "-.e" pass, "-" and "nan"
// do not. A numeral that an earlier round has spoiled can thus often be picked again.
bool isNumber(std::string_view token)
{
    if (token.empty())
        return false;
    std::size_t first = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    return first < token.size() && (std::isdigit(static_cast<unsigned char>(token[first])) || token[first] == '.');
}

// Numerals on which a hand-written number reader easily parts from
// std::istream: partial reads, overflow, forms istream does not accept.
constexpr std::array<std::string_view, 26> TRICKY_NUMERALS = {
    "1.5x",       "-",     "+.5",    "1e5",    "1e",       "0x10", "99999999999", "1,5",        ".",
    "-0",         "1e999", "-1e999", "1e-400", "4.9e-324", "nan",  "inf",         "2147483648", "-2147483649",
    "2147483647", "0.",    "-.e",    "+-1",    "1e+",      "007",  "1.2.3",       "\"5\"",
};

// Matched against whole tokens, so *MATERIAL does not also match *MATERIAL_COUNT.
constexpr std::array<std::string_view, 6> COUNT_KEYWORDS = {
    "*MESH_NUMVERTEX", "*MESH_NUMFACES", "*MESH_NUMTVERTEX", "*MATERIAL_COUNT", "*MATERIAL", "*MESH_FACE",
};

class Damage {
public:
    // The added 1 keeps seed 0 from starting at state 0, which the xorshift in next() would never
    // leave.
    Damage(std::string text, std::uint64_t seed) : text_(std::move(text)), state_(seed * 2654435761ULL + 1) {}

    void applyOne()
    {
        // Taken afresh on each call because the previous damage may have moved every later offset.
        std::vector<Span> spans = tokens(text_);
        // The damages below draw an index into spans, and below(0) would divide by zero. An
        // earlier cut at byte 0 is one way to get here.
        if (spans.empty()) {
            text_ = "*3DSMAX_ASCIIEXPORT";
            describe("replaced empty text");
            return;
        }
        // Cases 3 and 9 both corrupt a number, giving that damage two chances in ten.
        switch (below(10)) {
        case 0:
            deleteToken(spans);
            break;
        case 1:
            duplicateToken(spans);
            break;
        case 2:
            swapTokens(spans);
            break;
        case 3:
            corruptNumber(spans);
            break;
        case 4:
            changeCount(spans);
            break;
        case 5:
            deleteLine(spans);
            break;
        case 6:
            truncate();
            break;
        case 7:
            insertStray(spans);
            break;
        case 8:
            lengthen(spans);
            break;
        default:
            corruptNumber(spans);
            break;
        }
    }

    // Moves the text and description out, so this is the last call on the object.
    Mutation result() { return {std::move(text_), std::move(description_)}; }
    // Gives 0 to bound - 1 and advances the state; bound must not be 0.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

    void describe(const std::string& what)
    {
        if (!description_.empty())
            description_ += "; ";
        description_ += what;
    }

    std::string at(const Span& s) const { return text_.substr(s.begin, s.end - s.begin); }
    // The offset counts in the text as it stood when this damage was applied, not in the text
    // given to mutate.
    std::string where(const Span& s) const { return " at byte " + std::to_string(s.begin); }

    void replace(const Span& s, std::string_view with)
    {
        // Described first, since at(s) must still read the old token.
        describe("replaced '" + at(s) + "'" + where(s) + " by '" + std::string(with) + "'");
        text_.replace(s.begin, s.end - s.begin, with);
    }

    void deleteToken(const std::vector<Span>& spans)
    {
        const Span& s = spans[below(spans.size())];
        describe("deleted '" + at(s) + "'" + where(s));
        text_.erase(s.begin, s.end - s.begin);
    }

    void duplicateToken(const std::vector<Span>& spans)
    {
        const Span& s = spans[below(spans.size())];
        describe("duplicated '" + at(s) + "'" + where(s));
        text_.insert(s.end, ' ' + at(s));
    }

    void swapTokens(const std::vector<Span>& spans)
    {
        if (spans.size() < 2)
            return deleteToken(spans);
        std::size_t i = below(spans.size() - 1);
        // The partner lies one to eight tokens further on, held to the last token: with 10 tokens,
        // i = 8 and a draw of 5, j is min(9, 14) = 9.
        std::size_t j = std::min(spans.size() - 1, i + 1 + below(8));
        std::string first = at(spans[i]);
        std::string second = at(spans[j]);
        describe("swapped '" + first + "'" + where(spans[i]) + " and '" + second + "'" + where(spans[j]));
        // The later token is replaced first; the other way round, a change of length at i would
        // shift the span of j.
        text_.replace(spans[j].begin, spans[j].end - spans[j].begin, first);
        text_.replace(spans[i].begin, spans[i].end - spans[i].begin, second);
    }

    void corruptNumber(const std::vector<Span>& spans)
    {
        std::vector<Span> numbers;
        for (const Span& s : spans)
            if (isNumber(std::string_view(text_).substr(s.begin, s.end - s.begin)))
                numbers.push_back(s);
        if (numbers.empty())
            return deleteToken(spans);
        const Span& s = numbers[below(numbers.size())];
        // One time in three a single character changes, possibly to itself; otherwise the whole
        // numeral is replaced.
        if (below(3) == 0) {
            std::string digits = at(s);
            std::size_t k = below(digits.size());
            digits[k] = static_cast<char>("0123456789.-e+x"[below(15)]);
            replace(s, digits);
        } else {
            replace(s, TRICKY_NUMERALS[below(TRICKY_NUMERALS.size())]);
        }
    }

    void changeCount(const std::vector<Span>& spans)
    {
        // Indices of the tokens that follow a count keyword; a keyword at the very end of the text
        // has none and is passed over.
        std::vector<std::size_t> counts;
        for (std::size_t i = 0; i + 1 < spans.size(); ++i)
            for (std::string_view keyword : COUNT_KEYWORDS)
                if (at(spans[i]) == keyword)
                    counts.push_back(i + 1);
        if (counts.empty())
            return corruptNumber(spans);
        const Span& s = spans[counts[below(counts.size())]];
        // A token that does not start with a number reads as 0, and anything after the digits is
        // lost.
        long long old = std::atoll(at(s).c_str());
        static constexpr std::array<long long, 5> shifts = {-1, 1, -2, 2, 5};
        std::string value;
        switch (below(4)) {
        case 0:
            value = std::to_string(old + shifts[below(5)]);
            break;
        case 1:
            // Gives -8 to 1, mostly negative counts.
            value = std::to_string(static_cast<long long>(below(10)) - 8);
            break;
        case 2:
            value = below(2) ? "2000000000" : "-2147483648";
            break;
        default:
            // Roughly doubles the count: 12 becomes 25.
            value = std::to_string(old * 2 + 1);
            break;
        }
        replace(s, value);
    }

    void deleteLine(const std::vector<Span>& spans)
    {
        const Span& s = spans[below(spans.size())];
        // Takes the line with its line feed: in "a\nb c\nd" with the token c at byte 4, begin is 2
        // and end is 6, leaving "a\nd".
        std::size_t begin = text_.rfind('\n', s.begin);
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::size_t end = text_.find('\n', s.begin);
        end = end == std::string::npos ? text_.size() : end + 1;
        describe("deleted the line at byte " + std::to_string(begin));
        text_.erase(begin, end - begin);
    }

    void truncate()
    {
        // The cut can be 0, leaving nothing, or the full size, leaving the text whole.
        std::size_t cut = below(text_.size() + 1);
        describe("cut the text at byte " + std::to_string(cut));
        text_.resize(cut);
    }

    // A stray piece, sometimes glued to its neighbour with no white space
    // between, so that searches must start inside a token.
    void insertStray(const std::vector<Span>& spans)
    {
        static constexpr std::array<std::string_view, 20> strays = {
            "\"",
            "{",
            "}",
            "*MATERIAL",
            "*GEOMOBJECT",
            "*MESH_FACE",
            "*MESH_MTLID",
            "*MESH_NORMALS",
            "*MAP_DIFFUSE",
            "*MESH_FACENORMAL",
            "*MESH_VERTEXNORMAL",
            "*TIMEVALUE",
            "*BITMAP",
            "*MESH_NUMTVERTEX",
            "*MATERIAL_NAME",
            std::string_view("\0", 1),
            "\xA0",
            "\x85",
            "\v",
            "\xFF",
        };
        const Span& s = spans[below(spans.size())];
        std::size_t at = below(2) ? s.begin : s.end;
        // Built from the view's length, so the piece holding a single zero byte is kept.
        std::string piece(strays[below(strays.size())]);
        bool glued = below(2) == 0;
        describe("inserted '" + piece + "'" + (glued ? " glued" : "") + " at byte " + std::to_string(at));
        text_.insert(at, glued ? piece : " " + piece + " ");
    }

    // Past the fixed buffers of older readers: tokens and quoted texts of a
    // few hundred characters.
    void lengthen(const std::vector<Span>& spans)
    {
        const Span& s = spans[below(spans.size())];
        std::string longer = at(s);
        std::size_t extra = 100 + below(300);
        // A quoted token grows just behind its opening quote, so the filler lands inside the
        // quotes.
        if (longer.front() == '"')
            longer.insert(1, std::string(extra, 'q'));
        else
            longer.append(extra, below(2) ? 'Z' : '5');
        replace(s, longer);
    }

    std::string text_;
    std::uint64_t state_;
    std::string description_;
};

}  // namespace

Mutation mutate(std::string_view text, std::uint64_t seed)
{
    Damage damage{std::string(text), seed};
    // This draw comes before those of the damages, from the same state.
    std::size_t rounds = 1 + damage.below(3);
    for (std::size_t i = 0; i < rounds; ++i)
        damage.applyOne();
    return damage.result();
}

}  // namespace Reference
