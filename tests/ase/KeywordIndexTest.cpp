#include "core/ase/KeywordIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ASE::KeywordIndex;

TEST(KeywordIndex, FindsWholeTokensOnly)
{
    const std::string text = "*K x*K *K_LONG\t*K\n*K: K *K";
    // whole "*K" at 0, 15 and 24; "*K_LONG" at 7, "*K:" at 18, "K" at 22
    KeywordIndex index(text);
    const std::pair<KeywordIndex::Position, KeywordIndex::Position> starKNext[] = {
        {0, 0}, {1, 15}, {15, 15}, {16, 24}, {24, 24}, {25, KeywordIndex::npos},
    };
    for (const auto& [from, expected] : starKNext)
        EXPECT_EQ(index.next("*K", from), expected) << "from " << from;
    EXPECT_EQ(index.next("*K:", 0), 18u);
    EXPECT_EQ(index.next("K", 0), 22u) << "a keyword without '*' is found too";
    EXPECT_EQ(index.next("*ABSENT", 0), KeywordIndex::npos);
    EXPECT_EQ(index.next("*K_LONG", 7), 7u);
    EXPECT_EQ(index.next("*K_LONG", 8), KeywordIndex::npos);
}

TEST(KeywordIndex, KeepsTrackOfManyDistinctTokens)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "*T" + std::to_string(i % 2500) + " 1.0\n";
    KeywordIndex index(text);
    const std::string late = "*T2499";
    const auto last = text.rfind(late + " ");
    EXPECT_EQ(index.next(late, 0), text.find(late + " "));
    EXPECT_EQ(index.next(late, last), last);
    EXPECT_EQ(index.next(late, last + 1), KeywordIndex::npos);
    EXPECT_EQ(index.next("*T2500", 0), KeywordIndex::npos);
    EXPECT_EQ(index.next("*T0", 1), text.find("*T0 ", 1));
}

// Over 8 MiB the census is taken in stretches side by side: tokens glued,
// long and short, wherever the stretches happen to part, give the answers a
// plain walk over the tokens gives.
TEST(KeywordIndex, ALargeTextAnswersLikeAWalkOverItsTokens)
{
    static constexpr std::string_view PIECES[] = {"*A", "*B", "*AB", "x*A", "*A*B", "*LONG_KEYWORD_TOKEN", "1.5", "}"};
    static constexpr std::string_view KEYWORDS[] = {"*A", "*B", "*AB", "*A*B", "*LONG_KEYWORD_TOKEN", "*C"};
    std::string text;
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    while (text.size() < (std::size_t{9} << 20)) {
        text += PIECES[next() % std::size(PIECES)];
        text += next() % 4 == 0 ? "\r\n" : "\t";
    }
    text += "*B";  // the very last token, with nothing after it

    // Where each keyword stands as a whole token, from a walk over the tokens.
    std::vector<std::vector<KeywordIndex::Position>> expected(std::size(KEYWORDS));
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\t\r\n", at), text.size());
        for (std::size_t k = 0; k < std::size(KEYWORDS); ++k)
            if (std::string_view(text).substr(at, end - at) == KEYWORDS[k])
                expected[k].push_back(at);
        at = text.find_first_not_of("\t\r\n", end);
    }

    KeywordIndex index(text);
    for (int query = 0; query < 2000; ++query) {
        const std::size_t k = next() % std::size(KEYWORDS);
        // Half the queries look near the end, where absent keywords are common.
        const std::size_t from = query % 2 ? next() % (text.size() + 1) : text.size() - next() % 200;
        const auto found = std::lower_bound(expected[k].begin(), expected[k].end(), from);
        const KeywordIndex::Position wanted = found == expected[k].end() ? KeywordIndex::npos : *found;
        ASSERT_EQ(index.next(KEYWORDS[k], from), wanted) << KEYWORDS[k] << " from " << from;
    }
}

}  // namespace
