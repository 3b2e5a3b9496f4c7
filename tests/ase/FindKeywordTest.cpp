/*
 * Checks the two keyword searches, findKeyword and findKeywordBefore, for what they find and where
 * they leave the cursor. Small written cases fix the rules: whole tokens only, the stop wins, and
 * a search that fails goes back to its start. A long random text then compares both searches with
 * a plain token-by-token scan from thousands of starting places.
 */
#include "core/ase/FindKeyword.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/ase/Cursor.h"

namespace {

using ASE::Cursor;

struct SearchCase {
    const char* name;
    const char* text;
    const char* keyword;
    const char* stop;  // nullptr: bounded by the end of the text only
    bool found;
    const char* rest;  // what follows the cursor afterwards
};

// Picks the search from the case, so that one table covers both functions.
bool run(Cursor& in, const char* keyword, const char* stop)
{
    return stop ? ASE::findKeywordBefore(in, keyword, stop) : ASE::findKeyword(in, keyword);
}

TEST(FindKeyword, ComparesWholeTokensAndStopsFirst)
{
    const SearchCase cases[] = {
        {"passes a longer token", "*MESH_FACE_LIST { *MESH_FACE 0:", "*MESH_FACE", nullptr, true, " 0:"},
        {"passes _REF and _NAME", "*MATERIAL_NAME \"a\" *MATERIAL_REF 2 *MATERIAL 1", "*MATERIAL", nullptr, true, " 1"},
        {"stop passes longer tokens", "*MATERIAL_REF 0 *MATERIAL_NAME x *TARGET 5 *MATERIAL", "*TARGET", "*MATERIAL",
         true, " 5 *MATERIAL"},
        {"stop before keyword", "a *STOP b *KEY c", "*KEY", "*STOP", false, "a *STOP b *KEY c"},
        {"keyword equal to stop", "x *SAME y", "*SAME", "*SAME", false, "x *SAME y"},
        {"case sensitive", "*mesh_face 0", "*MESH_FACE", nullptr, false, "*mesh_face 0"},
        {"last token without white space", "a b *KEY", "*KEY", nullptr, true, ""},
        {"last token is the stop", "a *KEY", "*OTHER", "*KEY", false, "a *KEY"},
        {"prefix of a token", "*KEYWORD", "*KEY", nullptr, false, "*KEYWORD"},
        {"not at a token start", "x*KEY *KEY.", "*KEY", nullptr, false, "x*KEY *KEY."},
        {"empty text", "", "*KEY", nullptr, false, ""},
        {"white space only", " \r\n", "*KEY", "*STOP", false, " \r\n"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Cursor in(c.text);
        EXPECT_EQ(run(in, c.keyword, c.stop), c.found);
        // Running out of text during a search must not leave the cursor failed, whether or not the
        // keyword was found.
        EXPECT_FALSE(in.failed());
        EXPECT_EQ(in.text().substr(in.position()), c.rest);
    }
}

TEST(FindKeyword, ClearsTheFailedStateBeforeSearching)
{
    Cursor in("*A 1.5x *B 2");
    ASSERT_TRUE(ASE::findKeyword(in, "*A"));
    EXPECT_EQ(in.readDouble(), 1.5);
    // Fails on the "x" left behind by 1.5x, so the next search starts in the failed state and at
    // that "x".
    EXPECT_EQ(in.readInt(), 0);
    ASSERT_TRUE(in.failed());
    EXPECT_FALSE(ASE::findKeyword(in, "*MISSING"));
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.text().substr(in.position()), "x *B 2") << "a failed search goes back to where it began";
    EXPECT_TRUE(ASE::findKeyword(in, "*B"));
    EXPECT_EQ(in.readInt(), 2);
}

TEST(FindKeyword, FirstTokenStartsAtTheCursorEvenInsideAToken)
{
    Cursor in("1*KEY *KEY 7");
    EXPECT_EQ(in.readInt(), 1);
    ASSERT_TRUE(ASE::findKeyword(in, "*KEY")) << "the rest of the token, \"*KEY\", is a whole token";
    EXPECT_EQ(in.text().substr(in.position()), " *KEY 7");
}

// The searches as a plain token-by-token scan; the indexed searches must
// give the same result and leave the cursor at the same place.
bool referenceSearch(Cursor& in, std::string_view keyword, std::string_view stop)
{
    in.clear();
    const Cursor::Position start = in.save();
    while (true) {
        const std::string_view token = in.readToken();
        // The stop is tested before the keyword, so a search whose keyword equals its stop finds
        // nothing. An empty stop means there is none and is skipped.
        if (in.failed() || (!stop.empty() && token == stop)) {
            in.restore(start);
            return false;
        }
        if (token == keyword)
            return true;
    }
}

// Joins random words with random white space. Many words only contain a keyword, such as "x*A" or
// "*A_B", so a search that matched part of a token would stop too early.
std::string tokenSoup(std::mt19937& random, int tokens)
{
    static const char* const words[] = {"*A", "*B", "*C", "*A_B", "x*A", "*A:", "1.5", "{", "}", "*B*A"};
    static const char* const spaces[] = {" ", "\t", "\r\n", "  \n ", "\f"};
    std::string text;
    for (int i = 0; i < tokens; ++i) {
        // Long stretches without *A or *B, so that searches outrun the scan budget.
        const int pick = (i / 300) % 2 == 0 ? random() % 10 : 6 + random() % 4;
        // Blocks of 300 tokens alternate: even blocks draw from all ten words, odd ones only from
        // indices 6 to 9, which are "1.5", "{", "}" and "*B*A". Token 299 may be *A, but tokens
        // 300 to 599 cannot.
        text += words[pick];
        text += spaces[random() % 5];
    }
    return text;
}

TEST(FindKeyword, LongSearchesMatchAPlainScan)
{
    // The seed is fixed and the raw output is reduced with %, because the standard defines the
    // numbers of mt19937 but not those of its distributions. A failing trial therefore comes back
    // on every run.
    std::mt19937 random(12345);
    const std::string text = tokenSoup(random, 6000);
    // An empty stop selects findKeyword. *NONE is not among the words, so as a keyword it forces a
    // search to the end of the text and as a stop it never ends one.
    const std::pair<const char*, const char*> searches[] = {
        {"*A", ""}, {"*B", ""}, {"*A", "*B"}, {"*B", "*A"}, {"*C", "*A"}, {"*NONE", ""}, {"*A", "*NONE"}, {"*A", "*A"},
    };
    Cursor indexed(text);
    Cursor plain(text);
    for (int trial = 0; trial < 3000; ++trial) {
        // The + 1 allows a start at the very end of the text. Other starts may fall inside a
        // token, where the rest of it counts as the first token: starting at the "*" of "x*A"
        // finds *A.
        const auto from = static_cast<Cursor::Position>(random() % (text.size() + 1));
        const auto& [keyword, stop] = searches[random() % std::size(searches)];
        indexed.restore(from);
        plain.restore(from);
        const bool found = *stop ? ASE::findKeywordBefore(indexed, keyword, stop) : ASE::findKeyword(indexed, keyword);
        ASSERT_EQ(found, referenceSearch(plain, keyword, stop)) << keyword << " before " << stop << " from " << from;
        // Checked after failed searches too, where both cursors must be back at from.
        ASSERT_EQ(indexed.position(), plain.position()) << keyword << " before " << stop << " from " << from;
    }
}

}  // namespace
