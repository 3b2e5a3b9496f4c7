// Fast path of the token-by-token keyword search of FindKeyword.cpp, which holds the switch.
#include "core/ase/KeywordIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>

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

// A scene has a few hundred distinct keywords: among this many buckets the
// two of a keyword that is not there are hardly ever both taken. A smaller
// text gets a bucket for every 64 of its bytes, down to the fewest.
constexpr std::size_t MOST_CENSUS_BUCKETS = std::size_t{1} << 15;
constexpr std::size_t FEWEST_CENSUS_BUCKETS = std::size_t{1} << 12;
constexpr std::size_t TEXT_BYTES_PER_BUCKET = 64;
// A census of a text this large is taken in stretches side by side.
constexpr std::size_t PARALLEL_CENSUS_BYTES = std::size_t{8} << 20;

std::size_t censusBuckets(std::size_t textSize)
{
    return std::clamp(std::bit_ceil(textSize / TEXT_BYTES_PER_BUCKET + 1), FEWEST_CENSUS_BUCKETS, MOST_CENSUS_BUCKETS);
}

// A keyword's places are marked by the block of the text they start in, and
// a search reads at most one block past its start that holds none of them.
constexpr std::size_t BLOCK_BYTES = 4096;
constexpr std::size_t BLOCKS_PER_WORD = 64;

}  // namespace

KeywordIndex::Census::Buckets KeywordIndex::Census::bucketsOf(std::string_view token) const
{
    const std::uint64_t spread = hashOf(token) * 0x9E3779B97F4A7C15ull;
    const std::size_t mask = m_bounds.size() - 1;
    return {static_cast<std::size_t>(spread >> 49) & mask, static_cast<std::size_t>(spread >> 34) & mask};
}

void KeywordIndex::Census::take(std::string_view text, Position first, Position end)
{
    for (Position at = text.find('*', first); at < end; at = text.find('*', at)) {
        if (!startsToken(text, at)) {
            ++at;
            continue;
        }
        const Position tokenEnd = eight_bytes::endOfToken(text, at + 1);
        const Buckets buckets = bucketsOf(text.substr(at, tokenEnd - at));
        m_bounds[buckets.first] = at + 1;
        m_bounds[buckets.second] = at + 1;
        at = tokenEnd;
    }
}

void KeywordIndex::Census::add(const Census& later)
{
    for (std::size_t i = 0; i < m_bounds.size(); ++i) {
        if (later.m_bounds[i] != 0)
            m_bounds[i] = later.m_bounds[i];
    }
}

KeywordIndex::Position KeywordIndex::Census::bound(std::string_view token) const
{
    const Buckets buckets = bucketsOf(token);
    return std::min(m_bounds[buckets.first], m_bounds[buckets.second]);
}

// The census is only kept once it is whole; running out of memory for the
// stretches' buckets leaves the index as it was.
void KeywordIndex::takeCensus()
{
    const unsigned threads = m_text.size() < PARALLEL_CENSUS_BYTES ? 1 : workerCount();
    const std::size_t length = (m_text.size() + threads - 1) / threads;
    const auto startOf = [&](std::size_t i) { return std::min(m_text.size(), i * length); };
    std::vector<Census> stretches;
    stretches.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        stretches.emplace_back(censusBuckets(m_text.size()));
    runSideBySide(threads, [&](std::size_t i) { stretches[i].take(m_text, startOf(i), startOf(i + 1)); });
    for (unsigned i = 1; i < threads; ++i)
        stretches[0].add(stretches[i]);
    m_census = std::move(stretches[0]);
}

void KeywordIndex::takeCensusOnce()
{
    const std::lock_guard lock(m_censusMutex);
    if (m_censusTaken.load(std::memory_order_relaxed))
        return;
    takeCensus();
    m_censusTaken.store(true, std::memory_order_release);
}

namespace {

// Marks the block of every place where keyword stands as a whole token in
// text; returns the last such place, or npos.
KeywordIndex::Position markOccurrences(std::string_view text, std::string_view keyword,
                                       std::vector<std::uint64_t>& blocks)
{
    KeywordIndex::Position last = KeywordIndex::npos;
    const std::boyer_moore_horspool_searcher searcher(keyword.begin(), keyword.end());
    for (auto from = text.begin();;) {
        const auto found = std::search(from, text.end(), searcher);
        if (found == text.end())
            return last;
        const auto at = static_cast<KeywordIndex::Position>(found - text.begin());
        if (standsAsToken(text, at, keyword.size())) {
            const std::size_t block = at / BLOCK_BYTES;
            blocks[block / BLOCKS_PER_WORD] |= std::uint64_t{1} << (block % BLOCKS_PER_WORD);
            last = at;
        }
        from = found + 1;
    }
}

// The first block from block on that blocks marks, or npos.
std::size_t nextMarkedBlock(const std::vector<std::uint64_t>& blocks, std::size_t block)
{
    std::size_t word = block / BLOCKS_PER_WORD;
    if (word >= blocks.size())
        return KeywordIndex::npos;
    std::uint64_t marks = blocks[word] & (~std::uint64_t{0} << (block % BLOCKS_PER_WORD));
    while (marks == 0) {
        if (++word == blocks.size())
            return KeywordIndex::npos;
        marks = blocks[word];
    }
    return word * BLOCKS_PER_WORD + static_cast<std::size_t>(std::countr_zero(marks));
}

// The first place in [first, limit) where keyword starts and stands as a
// whole token, or npos; reads no further than the keyword's length past
// limit.
KeywordIndex::Position firstStanding(std::string_view text, std::string_view keyword, KeywordIndex::Position first,
                                     KeywordIndex::Position limit)
{
    const std::string_view window = text.substr(0, std::min(text.size(), limit + keyword.size()));
    for (auto at = window.find(keyword, first); at < limit; at = window.find(keyword, at + 1)) {
        if (standsAsToken(text, at, keyword.size()))
            return at;
    }
    return KeywordIndex::npos;
}

}  // namespace

// A listing that runs out of memory leaves the keyword unlisted, for the next
// search to try again.
const KeywordIndex::Occurrences& KeywordIndex::occurrencesOf(std::string_view keyword)
{
    Occurrences* list = nullptr;
    {
        const std::lock_guard lock(m_listsMutex);
        for (Occurrences& known : m_lists) {
            if (known.keyword == keyword)
                list = &known;
        }
        if (list == nullptr)
            list = &m_lists.emplace_back(keyword);
    }
    const std::lock_guard lock(list->mutex);
    if (!list->listed) {
        const std::size_t blocks = (m_text.size() + BLOCK_BYTES - 1) / BLOCK_BYTES;
        list->blocks.assign((blocks + BLOCKS_PER_WORD - 1) / BLOCKS_PER_WORD, 0);
        list->last = markOccurrences(m_text, keyword, list->blocks);
        list->listed = true;
    }
    return *list;
}

KeywordIndex::Position KeywordIndex::next(std::string_view keyword, Position from)
{
    if (keyword.front() == '*') {
        if (!m_censusTaken.load(std::memory_order_acquire))
            takeCensusOnce();
        if (m_census.bound(keyword) <= from)
            return npos;
    }
    const Occurrences& list = occurrencesOf(keyword);
    if (list.last == npos || list.last < from)
        return npos;
    for (std::size_t block = nextMarkedBlock(list.blocks, from / BLOCK_BYTES); block != npos;
         block = nextMarkedBlock(list.blocks, block + 1)) {
        const Position found = firstStanding(m_text, keyword, std::max(from, block * BLOCK_BYTES),
                                             std::min(m_text.size(), (block + 1) * BLOCK_BYTES));
        if (found != npos)
            return found;
    }
    return npos;
}

}  // namespace ASE
