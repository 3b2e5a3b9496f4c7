#pragma once

#include <cstdio>
#include <string>

// Prints one line of UTF-8 text and its line end on stream. On Windows a
// stream that is a console gets the text through the console's wide API, so
// that names in any script show as they are whatever the console's code
// page; a file or a pipe gets the UTF-8 bytes, as everywhere else.
void printLine(std::FILE* stream, const std::string& utf8);

// A write past the file-size limit, or into a pipe that nobody reads any
// more, ends a POSIX process by a signal before it can say a word. With
// those signals ignored the write fails instead (EFBIG, EPIPE), and the
// failure is reported like any other. Windows has no such signals: there
// this does nothing.
void turnWriteSignalsIntoErrors();
