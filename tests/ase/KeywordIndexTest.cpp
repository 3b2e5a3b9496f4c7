#include "ase/KeywordIndex.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
