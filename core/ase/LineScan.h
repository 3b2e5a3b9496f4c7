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
    LineScan(std::string_view text, std::size_t at) : m_text(text), m_at(at) {}

    std::size_t position() const { return m_at; }

    // The next token is keyword, whole: the first token a keyword search
    // compares, found when keyword is not the search's stop.
    bool keyword(std::string_view keyword)
    {
        skipSpace();
        const std::size_t after = m_at + keyword.size();
        if (after >= m_text.size() || !sameCharacters(m_text.data() + m_at, keyword) || !isSpace(m_text[after]))
            return false;
        m_at = after;
        return true;
    }

    // Passes the next token whatever it holds, as readToken does.
    bool token()
    {
        skipSpace();
        const std::size_t start = m_at;
        m_at = eight_bytes::endOfToken(m_text, m_at);
        return m_at > start && m_at < m_text.size();
    }

    // Passes the next character that is not white space, as readChar does.
    bool character()
    {
        skipSpace();
        if (m_at == m_text.size())
            return false;
        ++m_at;
        return true;
    }

    // readInt, when it succeeds on up to seven digits.
    bool integer(int& value)
    {
        skipSpace();
        IntegerScan scan;
        if (!detail::scanShortInteger(rest(), scan) || !scan.valid)
            return false;
        m_at += scan.length;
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
        m_at += scan.length;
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
        const std::size_t start = m_at;
        for (int tokens = 0; tokens < MOST_TOKENS_SEARCHED; ++tokens) {
            while (m_at < m_text.size() && isSpace(m_text[m_at])) {
                if (m_text[m_at] == '\n')
                    return Search::Unknown;
                ++m_at;
            }
            const std::size_t first = m_at;
            if (!token())
                return Search::Unknown;
            const std::size_t length = m_at - first;
            if (length == stop.size() && sameCharacters(m_text.data() + first, stop)) {
                m_at = start;
                return Search::NotFound;
            }
            if (length == keyword.size() && sameCharacters(m_text.data() + first, keyword))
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
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
    }
    std::string_view rest() const { return {m_text.data() + m_at, m_text.size() - m_at}; }
    // Precondition: word.size() characters stand at at.
    static bool sameCharacters(const char* at, std::string_view word)
    {
        return word.size() >= 8 ? eight_bytes::sameCharacters(at, word.data(), word.size())
                                : std::string_view(at, word.size()) == word;
    }

    std::string_view m_text;
    std::size_t m_at;
};

}  // namespace ASE
