#include "core/ase/KeywordIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "core/ase/EightBytes.h"
#include "core/ase/WhiteSpace.h"
#include "core/base/SideBySide.h"

namespace ASE {

namespace {

// Hashes the length and the first and last eight bytes only: the census
// hashes every keyword token of the file, and keywords differ at their ends.
std::uint64_t hashOf(std::string_view token)
{
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (token.size() >= 8) {
        head = eight_bytes::load(token, 0);
        tail = eight_bytes::load(token, token.size() - 8);
    } else {
        std::memcpy(&head, token.data(), token.size());
        tail = head;
    }
    std::uint64_t hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ token.size();
    return hash ^ (hash >> 29);
}

// Nearly every token the census compares is the keyword already in the
// slot: whole words compare faster than a call to memcmp.
bool sameToken(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    return a.size() >= 8 ? eight_bytes::sameCharacters(a.data(), b.data(), a.size()) : a == b;
}

constexpr std::size_t FIRST_CENSUS_SLOTS = 256;
// A census of a text this large is taken in stretches side by side.
constexpr std::size_t PARALLEL_CENSUS_BYTES = std::size_t{8} << 20;
constexpr unsigned MAX_CENSUS_THREADS = 8;

}  // namespace

KeywordIndex::Census::Census() : slots_(FIRST_CENSUS_SLOTS) {}

std::size_t KeywordIndex::Census::slotOf(std::string_view token) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(token) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.token.data() == nullptr || sameToken(slot.token, token))
            return i;
    }
}

void KeywordIndex::Census::grow()
{
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& kept : old) {
        if (kept.token.data() != nullptr)
            slots_[slotOf(kept.token)] = kept;
    }
}

void KeywordIndex::Census::note(std::string_view token, Position at)
{
    Slot& slot = slots_[slotOf(token)];
    if (slot.token.data() == nullptr) {
        slot.token = token;
        ++used_;
    }
    slot.last = at;
    if (used_ * 2 > slots_.size())
        grow();
}

KeywordIndex::Position KeywordIndex::Census::last(std::string_view token) const
{
    const Slot& slot = slots_[slotOf(token)];
    return slot.token.data() == nullptr ? npos : slot.last;
}

void KeywordIndex::Census::take(std::string_view text, Position first, Position end)
{
    for (Position at = text.find('*', first); at < end; at = text.find('*', at)) {
        if (!startsToken(text, at)) {
            ++at;
            continue;
        }
        const Position tokenEnd = eight_bytes::endOfToken(text, at + 1);
        note(text.substr(at, tokenEnd - at), at);
        at = tokenEnd;
    }
}

void KeywordIndex::Census::add(const Census& other)
{
    for (const Slot& slot : other.slots_) {
        if (slot.token.data() != nullptr)
            note(slot.token, slot.last);
    }
}

// The census is only kept once it is whole. A stretch whose census could not
// be taken on a thread of its own (no memory) is taken here, where running
// out of memory again leaves the index as it was.
void KeywordIndex::takeCensus()
{
    const unsigned threads = text_.size() < PARALLEL_CENSUS_BYTES ? 1 : workerCount(MAX_CENSUS_THREADS);
    const std::size_t length = (text_.size() + threads - 1) / threads;
    const auto startOf = [&](std::size_t i) { return std::min(text_.size(), i * length); };
    std::vector<Census> stretches(threads);
    std::unique_ptr<bool[]> taken(new bool[threads]());
    runSideBySide(threads, [&](std::size_t i) {
        try {
            stretches[i].take(text_, startOf(i), startOf(i + 1));
            taken[i] = true;
        } catch (...) {
        }
    });
    Census& census = stretches[0];
    for (unsigned i = 0; i < threads; ++i) {
        if (!taken[i])
            census.take(text_, startOf(i), startOf(i + 1));
        else if (i > 0)
            census.add(stretches[i]);
    }
    census_ = std::move(census);
}

void KeywordIndex::takeCensusOnce()
{
    const std::lock_guard lock(censusMutex_);
    if (censusTaken_.load(std::memory_order_relaxed))
        return;
    takeCensus();
    censusTaken_.store(true, std::memory_order_release);
}

namespace {

// Every place where keyword stands as a whole token in text, in order.
std::vector<KeywordIndex::Position> listOccurrences(std::string_view text, std::string_view keyword)
{
    std::vector<KeywordIndex::Position> positions;
    const std::boyer_moore_horspool_searcher searcher(keyword.begin(), keyword.end());
    for (auto from = text.begin();;) {
        const auto found = std::search(from, text.end(), searcher);
        if (found == text.end())
            break;
        const auto at = static_cast<KeywordIndex::Position>(found - text.begin());
        if (standsAsToken(text, at, keyword.size()))
            positions.push_back(at);
        from = found + 1;
    }
    return positions;
}

}  // namespace

// A listing that runs out of memory leaves the keyword unlisted, for the next
// search to try again.
const std::vector<KeywordIndex::Position>& KeywordIndex::occurrencesOf(std::string_view keyword)
{
    Occurrences* list = nullptr;
    {
        const std::lock_guard lock(listsMutex_);
        for (Occurrences& known : lists_) {
            if (known.keyword == keyword)
                list = &known;
        }
        if (list == nullptr)
            list = &lists_.emplace_back(keyword);
    }
    const std::lock_guard lock(list->mutex);
    if (!list->listed) {
        list->positions = listOccurrences(text_, keyword);
        list->listed = true;
    }
    return list->positions;
}

KeywordIndex::Position KeywordIndex::next(std::string_view keyword, Position from)
{
    if (keyword.front() == '*') {
        if (!censusTaken_.load(std::memory_order_acquire))
            takeCensusOnce();
        const Position last = census_.last(keyword);
        if (last == npos || last < from)
            return npos;
    }
    const std::vector<Position>& positions = occurrencesOf(keyword);
    const auto next = std::lower_bound(positions.begin(), positions.end(), from);
    return next == positions.end() ? npos : *next;
}

}  // namespace ASE
