#pragma once

#include <string>
#include <string_view>

// The text to put into a message (a line on standard error, a message box, a
// window title) in place of text that came from outside the program: a file
// name, an object or texture name, a warning or failure line built from them.
// What it returns never holds a control character and is always valid UTF-8,
// so a name can neither act on a terminal nor break a message into lines: a
// failure stays one line.
//
// - A tab, line feed and carriage return become "\t", "\n" and "\r"; every
//   other byte below 0x20 and 0x7F become "\x" and two lower-case hex digits
//   ("\x1b", "\x00", "\x7f").
// - A C1 control character, U+0080 to U+009F, written as UTF-8 becomes "\u"
//   and four hex digits ("\u0085"): it is one character, not two bytes.
// - So do the characters that reorder what a terminal or a message box shows
//   behind them, U+202A to U+202E (embeddings and overrides: U+202E shows the
//   rest of the line backwards) and U+2066 to U+2069 (isolates), and the line
//   and paragraph separators U+2028 and U+2029 ("\u202e", "\u2028").
// - A byte that is not part of a valid UTF-8 sequence (a stray continuation
//   byte, a cut-off, overlong or surrogate sequence, anything past U+10FFFF)
//   becomes "\x" and its two hex digits, and the bytes after it are read
//   afresh. Such a byte is usually a name in a legacy code page; shown as it
//   is, a lone 0x80 to 0x9F byte is a C1 control to a terminal that takes
//   eight-bit controls, and a cut-off sequence can swallow the message's own
//   characters behind it. Escaped, the text converts to the wide text of a
//   Windows console or message box and to a Qt string without loss.
// - A backslash stays a backslash. Paths on Windows are full of them, and the
//   messages about ordinary names stay as they are; a message is read, not
//   parsed back. So an escaped text escaped again is the same text.
// - Everything else, other characters of any script included, is copied.
//
// Throws std::bad_alloc when memory runs out.
std::string escapeForMessage(std::string_view text);
