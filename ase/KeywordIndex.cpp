/*
 * Finds the next place at or after a position where a keyword stands as a whole token between
 * white space. Keywords beginning with a star are first checked against a census, built once, of
 * the last place of each such token, which rules out absent or finished ones without a search.
 * Otherwise a sorted list of positions is built on the keyword's first use and kept. Both are
 * filled on demand under the lock that next holds; the helpers take none themselves.
 */
#include "ase/KeywordIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "ase/WhiteSpace.h"

namespace ASE {

namespace {

// Hashes the length and the first and last eight bytes only: the census
// hashes every keyword token of the file, and keywords differ at their ends.
std::uint64_t hashOf(std::string_view token)
{
    // Capped at the token's length, so neither copy reads outside it. For *MESH_VERTEX the head is
    // *MESH_VE and the tail H_VERTEX.
    const std::size_t n = std::min<std::size_t>(token.size(), 8);
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::memcpy(&head, token.data(), n);
    std::memcpy(&tail, token.data() + token.size() - n, n);
    std::uint64_t hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ token.size();
    // Slots are picked by the low bits, so the high bits are folded into them.
    return hash ^ (hash >> 29);
}

// Must be a power of two, as slotOf masks with size minus one; doubling keeps it so.
constexpr std::size_t FIRST_CENSUS_SLOTS = 256;

} // namespace

KeywordIndex::CensusSlot& KeywordIndex::slotOf(std::string_view token)
{
    const std::size_t mask = census_.size() - 1;
    // Ends at the token or at the free slot where it belongs. The loop relies on a free slot being
    // there.
    for (std::size_t i = hashOf(token) & mask;; i = (i + 1) & mask) {
        CensusSlot& slot = census_[i];
        if (slot.token.data() == nullptr || slot.token == token)
            return slot;
    }
}

void KeywordIndex::growCensus()
{
    // The mask changes with the size, so each token is placed anew. References to slots are
    // invalid afterwards.
    std::vector<CensusSlot> old(census_.size() * 2);
    old.swap(census_);
    for (const CensusSlot& kept : old) {
        if (kept.token.data() != nullptr)
            slotOf(kept.token) = kept;
    }
}

// Open addressing, kept at most half full; a file may hold any number of
// distinct tokens, so the table grows with it.
void KeywordIndex::takeCensus()
{
    censusTaken_ = true;
    census_.assign(FIRST_CENSUS_SLOTS, {});
    for (Position at = text_.find('*'); at != std::string_view::npos; at = text_.find('*', at)) {
        // A star inside a token, as in A*B, starts no keyword.
        if (at > 0 && !isSpace(text_[at - 1])) {
            ++at;
            continue;
        }
        Position end = at + 1;
        while (end < text_.size() && !isSpace(text_[end]))
            ++end;
        const std::string_view token = text_.substr(at, end - at);
        CensusSlot& slot = slotOf(token);
        if (slot.token.data() == nullptr) {
            slot.token = token;
            ++censusUsed_;
        }
        slot.last = at;
        // With 256 slots the 129th distinct token doubles the table. This comes after the last use
        // of slot.
        if (censusUsed_ * 2 > census_.size())
            growCensus();
        at = end;
    }
}

const std::vector<KeywordIndex::Position>& KeywordIndex::occurrencesOf(std::string_view keyword)
{
    for (const Occurrences& list : lists_) {
        if (list.keyword == keyword)
            return list.positions;
    }
    Occurrences list{std::string(keyword), {}};
    const std::boyer_moore_horspool_searcher searcher(keyword.begin(), keyword.end());
    for (auto from = text_.begin();;) {
        const auto found = std::search(from, text_.end(), searcher);
        if (found == text_.end())
            break;
        const Position at = static_cast<Position>(found - text_.begin());
        const Position after = at + keyword.size();
        const bool startsToken = at == 0 || isSpace(text_[at - 1]);
        const bool endsToken = after == text_.size() || isSpace(text_[after]);
        if (startsToken && endsToken)
            list.positions.push_back(at);
        // Moves on by one character only, so the list comes out ascending, as the binary search in
        // next requires.
        from = found + 1;
    }
    lists_.push_back(std::move(list));
    return lists_.back().positions;
}

KeywordIndex::Position KeywordIndex::next(std::string_view keyword, Position from)
{
    const std::lock_guard lock(mutex_);
    if (keyword.front() == '*') {
        if (!censusTaken_)
            takeCensus();
        const CensusSlot& slot = slotOf(keyword);
        // If the last *MESH is at 500, a query from 501 ends here, while one from 500 still goes
        // to the list.
        if (slot.token.data() == nullptr || slot.last < from)
            return npos;
    }
    const std::vector<Position>& positions = occurrencesOf(keyword);
    const auto next = std::lower_bound(positions.begin(), positions.end(), from);
    return next == positions.end() ? npos : *next;
}

} // namespace ASE
