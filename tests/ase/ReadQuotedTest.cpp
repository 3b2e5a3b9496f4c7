/*
 * Checks two text helpers: readQuoted, which takes the text between the next two quotes from a
 * Cursor and leaves the cursor behind the closing one, and stripDirectory, which cuts a path down
 * to its file name in place. The tables cover the odd inputs, such as missing quotes and mixed
 * separators.
 */
#include "core/ase/ReadQuoted.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ase/Cursor.h"
#include "core/ase/StripDirectory.h"

namespace {

using ASE::Cursor;

struct QuotedCase {
    const char* text;
    const char* expected;
    bool failed;
    const char* rest;
};

TEST(ReadQuoted, ReadsBetweenTheNextTwoQuotes)
{
    // A missing closing quote is no failure if some text follows the opening one: the text up to
    // the end is returned. A lone quote or no quote at all fails and uses up the input.
    const QuotedCase cases[] = {
        {" \"Box 01\" next", "Box 01", false, " next"},          {"\"\" next", "", false, " next"},
        {"junk before \"a\tb\r\"", "a\tb\r", false, ""},         {"no quote at all", "", true, ""},
        {"\"unterminated name", "unterminated name", false, ""}, {"\"", "", true, ""},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(c.text);
        Cursor in(c.text);
        EXPECT_EQ(ASE::readQuoted(in), c.expected);
        EXPECT_EQ(in.failed(), c.failed);
        EXPECT_EQ(in.text().substr(in.position()), c.rest);
    }
}

TEST(ReadQuoted, KeepsLongTextWholeAndSkipsFarToTheQuote)
{
    const std::string name(1000, 'n');
    const std::string text = std::string(2000, ' ') + "x\"" + name + "\" tail";
    Cursor in(text);
    EXPECT_EQ(ASE::readQuoted(in), name);
    EXPECT_EQ(in.readToken(), "tail");
}

TEST(StripDirectory, KeepsTheFileName)
{
    // The last separator of either kind counts, and a quote behind it ends the name. Without a
    // separator the text stays whole, quote included.
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\levels\\room.ase", "room.ase"},
        {"room.ase", "room.ase"},
        {"c:\\maps\\wall\\brick.bmp", "brick.bmp"},
        {"media/textures/wall.png", "wall.png"},
        {"/home/me/levels\\mixed/room.ase", "room.ase"},
        {"c:\\maps\\brick.bmp\" trailing", "brick.bmp"},
        {"no separator\" quote", "no separator\" quote"},
        {"folder\\", ""},
        {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        // A copy, because stripDirectory changes its argument.
        std::string text = path;
        ASE::stripDirectory(text);
        EXPECT_EQ(text, expected) << path;
    }
}

}  // namespace
