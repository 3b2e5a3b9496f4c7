/*
 * Pins down which bytes escapeForMessage leaves alone and which it turns into visible ASCII
 * escapes. Each test walks a table of inputs and expected results and hands every row to one
 * shared check, which also escapes the result a second time. Ordinary text comes first, then
 * control characters, then characters that affect line layout together with their harmless
 * neighbours, and finally malformed UTF-8.
 */
#include "core/base/MessageEscape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

struct Case {
    const char* what;
    // A view carries its own length, so a row can hold a NUL, provided its literal ends in sv;
    // without that suffix the length would stop at the first NUL.
    std::string_view text;
    std::string_view shown;
};

void expectShownAs(const Case& c)
{
    // The rows of a table share the same check lines, so the trace is what tells which row failed.
    SCOPED_TRACE(c.what);
    const std::string shown = escapeForMessage(c.text);
    EXPECT_EQ(shown, c.shown);
    // Holds because a backslash is not doubled: ESC becomes the four plain characters \x1b, which
    // pass through unchanged.
    EXPECT_EQ(escapeForMessage(shown), shown) << "escaping again changes it";
}

TEST(MessageEscape, OrdinaryTextStaysAsItIs)
{
    const Case cases[] = {
        {"a plain name", "Crate01", "Crate01"},
        {"a Windows path", R"(C:\maps\room.ase)", R"(C:\maps\room.ase)"},
        {"a backslash before what reads as an escape", R"(a\x1b\n)", R"(a\x1b\n)"},
        {"two-byte UTF-8", "W\xc3\xbcrfel", "W\xc3\xbcrfel"},
        {"the first character after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
        {"three-byte UTF-8", "\xe6\x9c\xa8\xe7\xae\xb1", "\xe6\x9c\xa8\xe7\xae\xb1"},
        {"four-byte UTF-8", "\xf0\x9f\x93\xa6", "\xf0\x9f\x93\xa6"},
        {"the last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"tilde and blank", "~ ", "~ "},
        {"nothing", "", ""},
    };
    for (const Case& c : cases)
        expectShownAs(c);
}

TEST(MessageEscape, ControlCharactersBecomeVisibleEscapes)
{
    const Case cases[] = {
        {"clear screen", "\x1b[2J", R"(\x1b[2J)"},
        {"window title", "\x1b]0;title\x07", R"(\x1b]0;title\x07)"},
        {"line end", "a\r\nb", R"(a\r\nb)"},
        {"tab", "a\tb", R"(a\tb)"},
        {"NUL", "a\0b"sv, R"(a\x00b)"},
        {"unit separator", "\x1f", R"(\x1f)"},
        {"DEL", "\x7f", R"(\x7f)"},
        {"first C1 control", "\xc2\x80", R"(\u0080)"},
        {"next line",
         "a\xc2\x85"
         "b",
         R"(a\u0085b)"},
        {"eight-bit CSI",
         "\xc2\x9b"
         "2J",
         R"(\u009b2J)"},
        {"last C1 control", "\xc2\x9f", R"(\u009f)"},
    };
    for (const Case& c : cases)
        expectShownAs(c);
}

TEST(MessageEscape, CharactersThatReorderOrBreakTheLineBecomeEscapes)
{
    const Case cases[] = {
        {"right-to-left override",
         "evil\xe2\x80\xae"
         "txt.exe",
         R"(evil\u202etxt.exe)"},
        {"left-to-right embedding", "\xe2\x80\xaa", R"(\u202a)"},
        {"pop directional formatting", "\xe2\x80\xac", R"(\u202c)"},
        {"left-to-right isolate", "\xe2\x81\xa6", R"(\u2066)"},
        {"right-to-left isolate", "\xe2\x81\xa7", R"(\u2067)"},
        {"first strong isolate", "\xe2\x81\xa8", R"(\u2068)"},
        {"pop directional isolate",
         "a\xe2\x81\xa9"
         "b",
         R"(a\u2069b)"},
        {"line separator",
         "a\xe2\x80\xa8"
         "b",
         R"(a\u2028b)"},
        {"paragraph separator", "\xe2\x80\xa9", R"(\u2029)"},
    };
    for (const Case& c : cases)
        expectShownAs(c);
}

TEST(MessageEscape, CharactersBesideTheLayoutControlsStayAsTheyAre)
{
    // U+202F and U+206A directly follow the escaped U+202E and U+2069, so a range one too wide
    // fails here.
    const Case cases[] = {
        {"right-to-left mark", "\xe2\x80\x8f", "\xe2\x80\x8f"},
        {"narrow no-break space", "\xe2\x80\xaf", "\xe2\x80\xaf"},
        {"ellipsis", "\xe2\x80\xa6", "\xe2\x80\xa6"},
        {"word joiner", "\xe2\x81\xa0", "\xe2\x81\xa0"},
        {"inhibit symmetric swapping", "\xe2\x81\xaa", "\xe2\x81\xaa"},
        {"Hebrew text", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
    };
    for (const Case& c : cases)
        expectShownAs(c);
}

TEST(MessageEscape, BytesThatAreNotUtf8BecomeHexEscapesAndTheRestIsReadAfresh)
{
    // Bytes are escaped singly and reading resumes at the next one: after the bad e2, c3 bc is
    // still kept as a character. Overlong forms count as malformed: c0 9b would decode to 0x1b,
    // yet shows as two bytes, not as ESC.
    const Case cases[] = {
        {"a Latin-1 letter", "W\xfcrfel", R"(W\xfcrfel)"},
        {"a lone C1 byte",
         "\x9b"
         "2J",
         R"(\x9b2J)"},
        {"a stray continuation byte",
         "\x80"
         "a",
         R"(\x80a)"},
        {"a sequence cut off by a quote", "\xe2\x82\"", R"(\xe2\x82")"},
        {"a sequence cut off by the end", "ab\xf0\x9f\x93", R"(ab\xf0\x9f\x93)"},
        {"an overlong ESC", "\xc0\x9b", R"(\xc0\x9b)"},
        {"an overlong slash", "\xe0\x80\xaf", R"(\xe0\x80\xaf)"},
        {"a surrogate", "\xed\xa0\x80", R"(\xed\xa0\x80)"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", R"(\xf4\x90\x80\x80)"},
        {"bytes never in UTF-8", "\xfe\xff", R"(\xfe\xff)"},
        {"a valid character after a bad lead byte", "\xe2\xc3\xbc", "\\xe2\xc3\xbc"},
        {"a control character after a bad lead byte", "\xc3\x1b", R"(\xc3\x1b)"},
    };
    for (const Case& c : cases)
        expectShownAs(c);
}

}  // namespace
