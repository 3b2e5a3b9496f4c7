#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ASE {

// Where keywords stand as whole tokens (white space or the text's edge on both
// sides) in a text, for searches that run far. Built lazily: the first query
// takes one census of every token that begins with '*', noting the last place
// of each, so that a keyword absent from the rest of the text is known at
// once; a keyword that does stand ahead gets its positions listed on first
// need, by one pass over the text, and is then found by binary search.
// Cursors reading the same text on several threads may share one index.
class KeywordIndex {
public:
    using Position = std::size_t;
    static constexpr Position npos = static_cast<Position>(-1);

    // Precondition: text outlives the index.
    explicit KeywordIndex(std::string_view text) : text_(text) {}

    KeywordIndex(const KeywordIndex&) = delete;
    KeywordIndex& operator=(const KeywordIndex&) = delete;

    // The first place at or after from where keyword stands as a whole token,
    // or npos. Precondition: keyword is not empty.
    Position next(std::string_view keyword, Position from);

private:
    // The last place of every keyword token of a stretch of the text: open
    // addressing, kept at most half full; a file may hold any number of
    // distinct tokens, so the table grows with it.
    class Census {
    public:
        Census();
        // Notes token at position at; a later note of the same token wins.
        void note(std::string_view token, Position at);
        // The last place noted for token, or npos.
        Position last(std::string_view token) const;
        // Notes every keyword token that starts in [first, end) of text.
        void take(std::string_view text, Position first, Position end);
        // Notes all that other noted, as if its stretch followed this one's.
        void add(const Census& other);

    private:
        struct Slot {
            std::string_view token;
            Position last = 0;
        };
        std::size_t slotOf(std::string_view token) const;
        void grow();

        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };
    struct Occurrences {
        explicit Occurrences(std::string_view word) : keyword(word) {}
        const std::string keyword;
        std::mutex mutex;  // held while the positions are listed
        bool listed = false;
        std::vector<Position> positions;  // read-only once listed
    };

    void takeCensus();
    void takeCensusOnce();
    const std::vector<Position>& occurrencesOf(std::string_view keyword);

    // The census is taken once, side by side, by the first far search, and is
    // read-only from then on: the searches that wait for it would each need
    // it anyway. The lock of the list of keywords is never held across a pass
    // over the text; a keyword's positions are listed once, under the lock
    // of that keyword alone, by whichever search needs them first, so only
    // searches for the same keyword wait for that pass.
    std::string_view text_;
    std::mutex censusMutex_;
    std::atomic<bool> censusTaken_{false};
    Census census_;  // read-only once taken
    std::mutex listsMutex_;
    std::deque<Occurrences> lists_;  // a deque: adding one moves no other
};

}  // namespace ASE
