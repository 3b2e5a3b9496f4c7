#pragma once

#include <cctype>
#include <string>

// A message written as a line of standard error ("kestrane: " and text that
// begins in lower case) as a box shows it: the text alone, as a sentence.
inline std::string asBoxText(std::string line)
{
    if (!line.empty())
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}
