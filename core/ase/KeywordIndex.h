#pragma once

// Fast path of the keyword search that compares token after token (search,
// core/ase/FindKeyword.cpp), which turns to this index after SCAN_BUDGET
// tokens unless FAST_PATHS is off.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ASE {

// Where keywords stand as whole tokens (white space or the text's edge on both
// sides) in a text, for searches that run far. Built lazily: the first query
// takes one census of every token that begins with '*', so that a keyword
// absent from the rest of the text is nearly always known at once; a keyword
// that may stand ahead gets the blocks of the text that hold it marked on
// first need, by one pass over the text, and is then found within those
// blocks. Neither keeps anything of a token but where it stands, and the
// census keeps a fixed number of places whatever the text holds, so a text
// of millions of distinct keywords costs the index no more than a scene does.
// Cursors reading the same text on several threads may share one index.
class KeywordIndex {
public:
    using Position = std::size_t;
    static constexpr Position npos = static_cast<Position>(-1);

    // Precondition: text outlives the index.
    explicit KeywordIndex(std::string_view text) : m_text(text) {}

    KeywordIndex(const KeywordIndex&) = delete;
    KeywordIndex& operator=(const KeywordIndex&) = delete;

    // The first place at or after from where keyword stands as a whole token,
    // or npos. Precondition: keyword is not empty.
    Position next(std::string_view keyword, Position from);

private:
    // For each of a fixed number of buckets, one past the start of the last
    // keyword token noted in it (0 for none). Every token is noted in two
    // buckets chosen by its hash, so a token is surely absent from a place
    // on when either of its buckets ends before it; a token that shares
    // both buckets with later ones is only maybe there, which its list of
    // blocks settles.
    class Census {
    public:
        // Precondition: buckets is a power of two.
        explicit Census(std::size_t buckets) : m_bounds(buckets, 0) {}
        // Notes every keyword token that starts in [first, end) of text.
        void take(std::string_view text, Position first, Position end);
        // Notes all that later noted, as if its stretch followed this one's.
        void add(const Census& later);
        // No token equal to token starts at or after the place returned.
        Position bound(std::string_view token) const;

    private:
        struct Buckets {
            std::size_t first;
            std::size_t second;
        };
        Buckets bucketsOf(std::string_view token) const;

        std::vector<Position> m_bounds;
    };
    struct Occurrences {
        explicit Occurrences(std::string_view word) : keyword(word) {}
        const std::string keyword;
        std::mutex mutex;  // held while the blocks are marked
        bool listed = false;
        // Read-only once listed: bit b of word w marks block 64 w + b of the
        // text as holding the start of a place where keyword stands.
        std::vector<std::uint64_t> blocks;
        Position last = npos;  // the last such place
    };

    void takeCensus();
    void takeCensusOnce();
    const Occurrences& occurrencesOf(std::string_view keyword);

    // The census is taken once, side by side, by the first far search, and is
    // read-only from then on: the searches that wait for it would each need
    // it anyway. The lock of the list of keywords is never held across a pass
    // over the text; a keyword's blocks are marked once, under the lock of
    // that keyword alone, by whichever search needs them first, so only
    // searches for the same keyword wait for that pass.
    std::string_view m_text;
    std::mutex m_censusMutex;
    std::atomic<bool> m_censusTaken{false};
    Census m_census{1};  // read-only once taken
    std::mutex m_listsMutex;
    std::deque<Occurrences> m_lists;  // a deque: adding one moves no other
};

}  // namespace ASE
