#include "core/ase/KeywordIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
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

class XorShift {
public:
    std::uint64_t operator()()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

// Queries the index of text for each keyword from random places and from
// around each place it stands, against where a walk over the tokens of text
// finds it as a whole token.
void expectTheAnswersOfAWalk(const std::string& text, const std::vector<std::string_view>& keywords, XorShift& next)
{
    std::vector<std::vector<KeywordIndex::Position>> expected(keywords.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
        for (std::size_t k = 0; k < keywords.size(); ++k)
            if (std::string_view(text).substr(at, end - at) == keywords[k])
                expected[k].push_back(at);
        at = text.find_first_not_of(" \t\r\n", end);
    }

    KeywordIndex index(text);
    const auto expectAnswer = [&](std::size_t k, std::size_t from) {
        const auto found = std::lower_bound(expected[k].begin(), expected[k].end(), from);
        const KeywordIndex::Position wanted = found == expected[k].end() ? KeywordIndex::npos : *found;
        ASSERT_EQ(index.next(keywords[k], from), wanted) << keywords[k] << " from " << from;
    };
    for (int query = 0; query < 2000; ++query) {
        const std::size_t k = next() % keywords.size();
        // Half the queries look near the end, where absent keywords are common.
        expectAnswer(k, query % 2 ? next() % (text.size() + 1) : text.size() - next() % 200);
    }
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        for (std::size_t i = 0; i < expected[k].size(); i += 1 + next() % 64)
            for (const std::size_t from : {expected[k][i] - 1, expected[k][i], expected[k][i] + 1})
                expectAnswer(k, from);
    }
}

// Over 8 MiB the census is taken in stretches side by side: tokens glued,
// long and short, wherever the stretches happen to part, give the answers a
// plain walk over the tokens gives.
TEST(KeywordIndex, ALargeTextAnswersLikeAWalkOverItsTokens)
{
    static constexpr std::string_view PIECES[] = {"*A", "*B", "*AB", "x*A", "*A*B", "*LONG_KEYWORD_TOKEN", "1.5", "}"};
    std::string text;
    XorShift next;
    while (text.size() < (std::size_t{9} << 20)) {
        text += PIECES[next() % std::size(PIECES)];
        text += next() % 4 == 0 ? "\r\n" : "\t";
    }
    text += "*B";  // the very last token, with nothing after it
    expectTheAnswersOfAWalk(text, {"*A", "*B", "*AB", "*A*B", "*LONG_KEYWORD_TOKEN", "*C"}, next);
}

// With far more distinct keywords than the census has places, it can rule
// out hardly any keyword: every answer then comes from where the keyword
// stands, wherever that is in the text.
TEST(KeywordIndex, ACensusOfMoreDistinctKeywordsThanPlacesAnswersLikeAWalk)
{
    static constexpr std::string_view PIECES[] = {"*A", "*AB", "x*A", "*A*B", "*K12", "1.5"};
    std::string text;
    XorShift next;
    for (int distinct = 0; text.size() < (std::size_t{3} << 20); ++distinct) {
        text += "*K" + std::to_string(distinct);
        text += next() % 4 == 0 ? "\r\n" : "\t";
        if (next() % 8 == 0) {
            text += PIECES[next() % std::size(PIECES)];
            text += ' ';
        }
    }
    expectTheAnswersOfAWalk(text, {"*A", "*AB", "*A*B", "*K12", "*K7", "*K99999", "*C", "*K"}, next);
}

}  // namespace
