#pragma once

#include <cstdio>
#include <string>

// Prints one line of UTF-8 text and its line end on stream. On Windows a
// stream that is a console gets the text through the console's wide API, so
// that names in any script show as they are whatever the console's code
// page; a file or a pipe gets the UTF-8 bytes, as everywhere else.
void PrintLine(std::FILE* stream, const std::string& utf8);
