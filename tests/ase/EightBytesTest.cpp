#include "core/ase/EightBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ASE::eight_bytes;

// Lengths around the words compared, each with one character changed in
// every place in turn: the overlapping last word must see every one.
TEST(EightBytes, SameCharactersSeesADifferenceAnywhere)
{
    for (const std::size_t size : {8, 9, 15, 16, 17, 18, 24, 31}) {
        std::string a;
        for (std::size_t i = 0; i < size; ++i)
            a += static_cast<char>('A' + i % 26);
        EXPECT_TRUE(sameCharacters(a.data(), std::string(a).data(), size)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string b = a;
            b[at] ^= 0x20;
            EXPECT_FALSE(sameCharacters(a.data(), b.data(), size)) << size << " at " << at;
        }
    }
}

TEST(EightBytes, ATokenEndsAtItsFirstWhiteSpaceOrAtTheEnd)
{
    struct Case {
        std::string text;
        std::size_t from;
        std::size_t end;
    };
    const Case cases[] = {
        {"*MESH_VERTEXNORMAL 0", 0, 18},
        {"*MESH_FACE\t0", 0, 10},
        {"A:\x01\x1f!\x7f\xa0x\r\n", 0, 8},
        {"*MESH_SMOOTHING", 0, 15},
        {"abcdefgh", 0, 8},
        {"abcdefgh ", 0, 8},
        {"  x", 2, 3},
        {std::string("ab\0cdefghij\v", 12), 0, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(endOfToken(c.text, c.from), c.end) << c.text;
}

}  // namespace
