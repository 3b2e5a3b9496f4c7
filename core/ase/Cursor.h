#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ase/KeywordIndex.h"
#include "core/ase/Substitution.h"

namespace ASE {

// A read position over the whole text of an ASE file held in memory, with the
// behaviour of a formatted input stream in the classic locale: reads skip
// white space first, a read that fails puts the cursor in a failed state, and
// every read made in that state fails too, consuming nothing, until clear() or
// restore(). Failed number reads give 0. Tokens are views into the text; the
// cursor never copies them.
class Cursor {
public:
    using Position = std::size_t;
    static constexpr Position npos = KeywordIndex::npos;

    // Precondition: text outlives the cursor and every view it hands out.
    explicit Cursor(std::string_view text);
    // A cursor of its own at position at that shares other's keyword index,
    // so that far searches on either reuse what the other has found out, and
    // reads by other's rules.
    // Precondition: at is a position of other's text.
    Cursor(Cursor& other, Position at);

    std::string_view text() const { return m_text; }
    Position position() const { return m_pos; }
    bool failed() const { return m_failed; }
    void clear() { m_failed = false; }

    // A position to come back to; take it with the state cleared.
    Position save() const { return m_pos; }
    // Precondition: at is a position of this text (at most its size).
    void restore(Position at)
    {
        m_pos = at;
        m_failed = false;
    }

    // Where the cursor stands and whether it has failed: what a run of reads
    // leaves behind, for another cursor over the same text to take over.
    struct State {
        Position at = 0;
        bool failed = false;
    };
    State state() const { return {m_pos, m_failed}; }
    // Precondition: state.at is a position of this text.
    void resume(State state)
    {
        m_pos = state.at;
        m_failed = state.failed;
    }

    // The next run of non-white-space characters, whole; empty (and failed)
    // when only white space is left.
    std::string_view readToken();
    // The next non-white-space character; '\0' (and failed) at the end.
    char readChar();
    int readInt();
    double readDouble();

    // Moves just past the next occurrence of c; false (and failed, at the
    // end) when there is none. Skips no white space of its own.
    bool skipPast(char c);
    // The characters up to the next c, which is consumed; the rest of the
    // text when there is no c. Fails only when nothing at all is left.
    std::string_view readUntil(char c);

    // The first place at or after from where keyword stands as a whole token
    // (white space or the text's edge on both sides), or npos; see
    // KeywordIndex for its cost. Precondition: keyword is not empty.
    Position nextOccurrence(std::string_view keyword, Position from) { return index().next(keyword, from); }

    // The start of the next token from at, or the end of the text.
    Position nextTokenStart(Position at) const;
    // 1-based line of the character at position at.
    std::int64_t lineOf(Position at) const;

    // The rules of a lenient read, or nullptr under the strict ones.
    // Precondition: rules outlive the cursor and every cursor made from it.
    void readLeniently(const LenientRules* rules) { m_lenient = rules; }
    const LenientRules* lenient() const { return m_lenient; }
    // What a lenient read substituted since the list was last emptied.
    std::vector<Substitution>& substitutions() { return m_substitutions; }

private:
    void skipSpace();
    // Made on first need: most cursors never search far.
    KeywordIndex& index();
    // The long way for a numeral the exact path does not take.
    double convertReal(std::string_view number);

    std::string_view m_text;
    Position m_pos = 0;
    bool m_failed = false;
    std::shared_ptr<KeywordIndex> m_index;  // may be shared with other cursors
    const LenientRules* m_lenient = nullptr;
    std::vector<Substitution> m_substitutions;
};

}  // namespace ASE
