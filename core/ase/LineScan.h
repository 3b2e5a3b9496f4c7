#pragma once

// Fast path of reading a mesh line with the cursor, one value at a time (the
// long way of readVertices, readFaces and the others in core/ase/Mesh.cpp);
// switched by FAST_PATHS in lineAt there.

#include <cstddef>
#include <string_view>

#include "core/ase/EightBytes.h"
#include "core/ase/NumberScan.h"
#include "core/ase/WhiteSpace.h"

namespace ASE {

// One pass over a line laid out as the 3ds Max exporter writes it, for the
// lines that make up nearly all of a file (vertices, faces, normals). Each
// step reads what the Cursor read it stands for reads from the same place,
// when that read succeeds in its common form; anything else (a read that
// would fail, a numeral beyond the short forms, a token that runs into the
// text's end) makes the step decline, and the caller then reads the line the
// long way from where the scan began. The scan holds no state but its
// position, so declining costs nothing to undo.
class LineScan {
public:
    // Precondition: at <= text.size().
    LineScan(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    std::size_t position() const { return at_; }

    // The next token is keyword, whole: the first token a keyword search
    // compares, found when keyword is not the search's stop.
    bool keyword(std::string_view keyword)
    {
        skipSpace();
        const std::size_t after = at_ + keyword.size();
        if (after >= text_.size() || !sameCharacters(text_.data() + at_, keyword) || !isSpace(text_[after]))
            return false;
        at_ = after;
        return true;
    }

    // Passes the next token whatever it holds, as readToken does.
    bool token()
    {
        skipSpace();
        const std::size_t start = at_;
        at_ = eight_bytes::endOfToken(text_, at_);
        return at_ > start && at_ < text_.size();
    }

    // Passes the next character that is not white space, as readChar does.
    bool character()
    {
        skipSpace();
        if (at_ == text_.size())
            return false;
        ++at_;
        return true;
    }

    // readInt, when it succeeds on up to seven digits.
    bool integer(int& value)
    {
        skipSpace();
        IntegerScan scan;
        if (!detail::scanShortInteger(rest(), scan) || !scan.valid)
            return false;
        at_ += scan.length;
        value = scan.value;
        return true;
    }

    // readDouble, when the numeral takes the short exact form.
    bool real(double& value)
    {
        skipSpace();
        RealScan scan;
        if (!detail::scanShortReal(rest(), scan))
            return false;
        at_ += scan.length;
        value = scan.value;
        return true;
    }

    // A keyword search over the tokens left on this line, or Unknown when
    // the line ends first (the search then has to go on the long way from
    // where this one began). A search that meets stop first ends at once,
    // not found, back where it began.
    enum class Search { Found, NotFound, Unknown };
    Search findOnLine(std::string_view keyword, std::string_view stop)
    {
        const std::size_t start = at_;
        for (int tokens = 0; tokens < MOST_TOKENS_SEARCHED; ++tokens) {
            while (at_ < text_.size() && isSpace(text_[at_])) {
                if (text_[at_] == '\n')
                    return Search::Unknown;
                ++at_;
            }
            const std::size_t first = at_;
            if (!token())
                return Search::Unknown;
            const std::size_t length = at_ - first;
            if (length == stop.size() && sameCharacters(text_.data() + first, stop)) {
                at_ = start;
                return Search::NotFound;
            }
            if (length == keyword.size() && sameCharacters(text_.data() + first, keyword))
                return Search::Found;
        }
        return Search::Unknown;
    }

private:
    // Far fewer than a keyword search compares before it turns to the index,
    // so that both compare the same tokens.
    static constexpr int MOST_TOKENS_SEARCHED = 8;

    void skipSpace()
    {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
    }
    std::string_view rest() const { return {text_.data() + at_, text_.size() - at_}; }
    // Precondition: word.size() characters stand at at.
    static bool sameCharacters(const char* at, std::string_view word)
    {
        return word.size() >= 8 ? eight_bytes::sameCharacters(at, word.data(), word.size())
                                : std::string_view(at, word.size()) == word;
    }

    std::string_view text_;
    std::size_t at_;
};

}  // namespace ASE
