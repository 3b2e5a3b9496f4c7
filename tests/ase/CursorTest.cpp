/*
 * Checks how numbers, tokens and line positions are read from ASE text, mostly by comparing one
 * reader with another. A std::istringstream in the classic locale is the reference for Cursor, and
 * Cursor in turn is the reference for LineScan, so the scan is tied to stream behaviour through
 * both links. One table of numerals feeds both number comparisons. The failed state, white space,
 * line counting and the search along one line are checked against expectations written by hand.
 */
#include "core/ase/Cursor.h"
#include "core/ase/LineScan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using ASE::Cursor;

// What one extraction gave: whether it succeeded, its value and the text it
// left behind.
template <class T>
struct Extraction {
    bool ok = false;
    T value{};
    std::string rest;
};

template <class T>
Extraction<T> throughStream(const std::string& text)
{
    std::istringstream in(text);
    // The classic locale groups no digits, so "1,5" stops at the comma whatever global locale the
    // process has set.
    in.imbue(std::locale::classic());
    Extraction<T> e;
    in >> e.value;
    // Asks fail() and not good(), because a number that ends with the text sets the end-of-file
    // bit although it was read.
    e.ok = !in.fail();
    in.clear();
    // Takes the raw characters, white space included, where an istream_iterator would skip blanks:
    // "  42 rest" has to leave " rest".
    e.rest.assign(std::istreambuf_iterator<char>(in), {});
    return e;
}

template <class T>
Extraction<T> throughCursor(const std::string& text)
{
    Cursor in(text);
    Extraction<T> e;
    // Only int is told apart here; any other T goes through readDouble.
    if constexpr (std::is_same_v<T, int>)
        e.value = in.readInt();
    else
        e.value = in.readDouble();
    e.ok = !in.failed();
    e.rest = std::string(in.text().substr(in.position()));
    return e;
}

// Every entry is read both as int and as double, so one that suits only one of them is still
// useful: "1.5x" gives the int 1 and leaves ".5x", but gives the double 1.5 and leaves "x".
const char* const NUMERALS[] = {
    "1.5x",
    "-",
    "+.5",
    "1e5",
    "1e",
    "0x10",
    "99999999999",
    "1,5",
    ".",
    "-0",
    "",
    "   ",
    "  42 rest",
    "\t\n\r\v\f7",
    "+",
    "+-1",
    "--1",
    "- 1",
    "1e+",
    "1e-",
    "1e-5",
    "1E5",
    "1.",
    ".5",
    "5.e3",
    "1.2.3",
    "1e5e3",
    "1e5.5",
    "inf",
    "nan",
    "-.e5",
    "e5",
    "-e5",
    "0e",
    "0e+x",
    "00012",
    "000",
    "0.000",
    "12abc",
    "1.5e+3x",
    "0:",
    ":5",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "1e400",
    "-1e400",
    "1e-400",
    "-1e-400",
    "1e-310",
    "4.9e-324",
    "0.0000000000000000000000000000001e-300",
    "123456789012345678901234567890e-10",
    "17976931348623157e292",
    "1797693134862316e293",
    "0.1",
    "-52.4931",
    "1e0400",
    "1e-0400",
    "0.000001e+99999999999999999999",
    "3e-99999999999999999999",
    // Around the edges of the exact path: 19 and 20 significant digits,
    // mantissas at 2^53 and past it, decimal exponents of +-22 and +-23.
    "1234567890123456789",
    "12345678901234567890",
    "0.0001234567890123456789",
    "9007199254740992",
    "9007199254740993",
    "9007199254740993e-5",
    "18014398509481985e-22",
    "1e22",
    "1e23",
    "1e-22",
    "1e-23",
    "4.5e22",
    "4.5e-23",
    "123e20",
    "0.000000000000000000000001",
    "-9007199254740991.5e10",
    "00000000000000000000123",
    "2.2250738585072011e-308",
    "2.2250738585072014e-308",
    "0e999",
    "-0.0e-999",
    "1.00000000000000011102230246251565",
};

TEST(CursorNumbers, IntReadsLikeAStream)
{
    for (const char* numeral : NUMERALS) {
        SCOPED_TRACE(std::string("numeral \"") + numeral + "\"");
        const auto expected = throughStream<int>(numeral);
        const auto actual = throughCursor<int>(numeral);
        EXPECT_EQ(actual.ok, expected.ok);
        EXPECT_EQ(actual.rest, expected.rest);
        // A stream stores the nearest limit when an int overflows, while a failed cursor read
        // gives 0. For "2147483648" the stream holds 2147483647 with its fail bit set, and the
        // value wanted from the cursor is 0.
        EXPECT_EQ(actual.value, expected.ok ? expected.value : 0);
    }
}

TEST(CursorNumbers, DoubleReadsLikeAStream)
{
    for (const char* numeral : NUMERALS) {
        SCOPED_TRACE(std::string("numeral \"") + numeral + "\"");
        const auto expected = throughStream<double>(numeral);
        const auto actual = throughCursor<double>(numeral);
        EXPECT_EQ(actual.ok, expected.ok);
        EXPECT_EQ(actual.rest, expected.rest);
        const double wanted = expected.ok ? expected.value : 0.0;
        // Compares bits because == takes -0.0 and 0.0 as equal, which would hide a lost sign in
        // "-0".
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.value), std::bit_cast<std::uint64_t>(wanted))
            << actual.value << " vs " << wanted;
    }
}

// Where a line scan step reads, it reads what the cursor reads from the same
// place: the same value, the same end, and a read that succeeds.
TEST(LineScanSteps, ReadWhatTheCursorReadsOrDecline)
{
    // The tails put the numeral at the very end of the text, before more numbers, before a line
    // break, against an "e5" that can become its exponent ("1." turns into "1.e5"), and against a
    // letter that ends it without white space.
    const std::string tails[] = {"", "\t-12.5 7 8\r\n", "\r\n\t\t\t*MESH_VERTEX 1", "e5\t\t\t\t\t\t\t",
                                 "x\t\t\t\t\t\t\t\t"};
    // Counts the reads the scan accepted. The comparisons run only after an accepted read, so a
    // scan that declined everything would otherwise pass.
    int taken = 0;
    for (const char* numeral : NUMERALS) {
        for (const std::string& tail : tails) {
            const std::string text = std::string(" \t") + numeral + tail;
            SCOPED_TRACE("text \"" + text + "\"");
            Cursor cursor(text);
            ASE::LineScan scan(text, 0);
            int integer = 0;
            if (scan.integer(integer)) {
                ++taken;
                EXPECT_EQ(integer, cursor.readInt());
                EXPECT_FALSE(cursor.failed());
                EXPECT_EQ(scan.position(), cursor.position());
            }
            // An accepted integer has moved both readers past the numeral, so both go back to the
            // start before the same text is read as a double.
            cursor.restore(0);
            scan = ASE::LineScan(text, 0);
            double real = 0.0;
            if (scan.real(real)) {
                ++taken;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(real), std::bit_cast<std::uint64_t>(cursor.readDouble()));
                EXPECT_FALSE(cursor.failed());
                EXPECT_EQ(scan.position(), cursor.position());
            }
        }
    }
    EXPECT_GT(taken, 40) << "the common forms are taken";
}

TEST(LineScanSteps, TokensAndKeywordsEndWhereTheCursorsDo)
{
    struct Case {
        std::string text;
        bool keyword;  // *MESH_FACE stands first, whole, with more text after it
        bool token;    // a token stands first, with more text after it
    };
    // The scan must decline a keyword or token that touches the end of the text, although the
    // cursor would read it, as in "  *MESH_FACE". The zero byte is added through std::string(1,
    // '\0') because a plain literal would end there; it counts as part of the token, so the
    // keyword no longer matches.
    const Case cases[] = {
        {"\t*MESH_FACE 0", true, true},
        {"*MESH_FACE\r\n", true, true},
        {"  *MESH_FACE", false, false},
        {"*MESH_FACE_LIST {", false, true},
        {"*MESH_FAC 0", false, true},
        {"*mesh_face 0", false, true},
        {"*MESH_FACE" + std::string(1, '\0') + " 0", false, true},
        {" \r\n ", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        ASE::LineScan scan(c.text, 0);
        Cursor cursor(c.text);
        // Read once and left there: the end of this first token is the reference for both the
        // keyword step and the token step, and only the scan is started again between them.
        const std::string_view token = cursor.readToken();
        EXPECT_EQ(scan.keyword("*MESH_FACE"), c.keyword);
        if (c.keyword) {
            EXPECT_EQ(scan.position(), cursor.position());
        }
        scan = ASE::LineScan(c.text, 0);
        EXPECT_EQ(scan.token(), c.token);
        if (c.token) {
            EXPECT_EQ(scan.position(), cursor.position()) << token;
        }
    }
}

TEST(LineScanSteps, ASearchOnTheLineStopsAtItsEndOrAtTheStop)
{
    using Search = ASE::LineScan::Search;
    struct Case {
        std::string text;
        Search expected;
        std::size_t end;  // where the scan stands after it
    };
    // In the first case the blanks and "*MESH_SMOOTHING 1" fill places 0 to 20 and the 11
    // characters of *MESH_MTLID fill 21 to 31, so the scan ends at 32. Meeting the stop first
    // gives NotFound and leaves the scan at 0. Unknown covers a line that ends before either
    // keyword, a keyword with nothing after it, and a keyword behind eight other tokens.
    const Case cases[] = {
        {"\t *MESH_SMOOTHING 1 \t*MESH_MTLID 3\r\n", Search::Found, 32},
        {" *MESH_MTLID\t3", Search::Found, 12},
        {" 1 *MESH_FACE 2 *MESH_MTLID 3\r\n", Search::NotFound, 0},
        {" 1 2\r\n*MESH_MTLID 3", Search::Unknown, 0},
        {" 1 2\n*MESH_MTLID 3", Search::Unknown, 0},
        {" 1 2 *MESH_MTLID", Search::Unknown, 0},
        {" 1 2 3 4 5 6 7 8 *MESH_MTLID 3", Search::Unknown, 0},
        {"", Search::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        ASE::LineScan scan(c.text, 0);
        EXPECT_EQ(scan.findOnLine("*MESH_MTLID", "*MESH_FACE"), c.expected);
        // The place after Unknown is not checked, so nothing here promises that the scan has
        // stayed at its start.
        if (c.expected != Search::Unknown) {
            EXPECT_EQ(scan.position(), c.end);
        }
    }
}

TEST(CursorState, EveryReadInTheFailedStateGivesZeroAndConsumesNothing)
{
    Cursor in("1.5 x 2 3 word");
    EXPECT_EQ(in.readDouble(), 1.5);
    // The read fails on "x", which turns on the failed state that the next four reads must leave
    // alone.
    EXPECT_EQ(in.readDouble(), 0.0);
    ASSERT_TRUE(in.failed());
    const auto stuckAt = in.position();
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_EQ(in.readDouble(), 0.0);
    EXPECT_EQ(in.readToken(), "");
    EXPECT_EQ(in.readChar(), '\0');
    EXPECT_EQ(in.position(), stuckAt);

    // Clearing lifts the failed state without moving the cursor, so the "x" that stopped the
    // number is still there to be read as a token.
    in.clear();
    EXPECT_EQ(in.readToken(), "x");
    const auto saved = in.save();
    EXPECT_EQ(in.readInt(), 2);
    EXPECT_EQ(in.readToken(), "3");
    EXPECT_EQ(in.readToken(), "word");
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.readToken(), "");
    EXPECT_TRUE(in.failed()) << "nothing left to read";
    // Going back to a saved place also lifts a failed state entered after the save.
    in.restore(saved);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.readInt(), 2);
}

TEST(CursorTokens, TokensAndCharactersSkipClassicWhiteSpaceOnly)
{
    const std::string longToken(5000, 'K');
    // Covers the six classic white space characters. The colon after 0 ends the integer and is
    // read by itself, while the colon after A has no white space around it and stays inside its
    // token.
    const std::string text = " \t*MESH_FACE\r\n  0:\v\fA:" + std::string(1, '\xA0') + "x " + longToken;
    Cursor in(text);
    EXPECT_EQ(in.readToken(), "*MESH_FACE");
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_EQ(in.readChar(), ':');
    EXPECT_EQ(in.readToken(), "A:\xA0x") << "a non-breaking space byte is not white space";
    EXPECT_EQ(in.readToken(), longToken) << "tokens are kept whole however long";
    EXPECT_FALSE(in.failed()) << "the last token needs no white space after it";
    EXPECT_EQ(in.readToken(), "");
    EXPECT_TRUE(in.failed());
}

TEST(CursorLines, LineOfCountsLineFeeds)
{
    const Cursor in("a\r\nb\n\nc");
    EXPECT_EQ(in.lineOf(0), 1);
    EXPECT_EQ(in.lineOf(3), 2);
    EXPECT_EQ(in.lineOf(6), 4);
    EXPECT_EQ(in.lineOf(in.nextTokenStart(4)), 4);
}

}  // namespace
