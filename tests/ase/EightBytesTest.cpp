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

// Every byte value in every place, among bytes of every other value: no
// carry or borrow from one byte may mark or hide another.
TEST(EightBytes, WhiteSpaceBytesMarksTheWhiteSpaceOfEveryByteValueExactly)
{
    for (unsigned around = 0; around < 256; ++around) {
        for (unsigned value = 0; value < 256; ++value) {
            for (int place = 0; place < 8; ++place) {
                std::uint64_t word = EVERY_BYTE * around;
                word ^= std::uint64_t{(around ^ value) & 0xFF} << (8 * place);
                std::uint64_t expected = 0;
                for (int i = 0; i < 8; ++i) {
                    if (ASE::isSpace(static_cast<char>(word >> (8 * i))))
                        expected |= std::uint64_t{0x80} << (8 * i);
                }
                ASSERT_EQ(whiteSpaceBytes(word), expected) << around << " " << value << " at " << place;
            }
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
        {std::string(40, '\0') + " ", 0, 40},
        {std::string(21, '\x01') + "\f", 3, 21},
    };
    for (const Case& c : cases)
        EXPECT_EQ(endOfToken(c.text, c.from), c.end) << c.text;
}

}  // namespace
